#pragma once

// A value box holding one rectangle (origin x, origin y, width, height). Nothing in
// the program draws with it; it is kept for whatever a layout or script wants to hold.
class RectModel {
  public:
    struct Rect {
        float x = 0;
        float y = 0;
        float width = 0;
        float height = 0;
        bool operator==(const Rect&) const = default;
    };

    explicit RectModel(Rect rect) : theRect_(rect) {}
    static RectModel rectModelWithRect(Rect rect) { return RectModel(rect); }

    Rect rect() const { return theRect_; }

  private:
    Rect theRect_;
};
