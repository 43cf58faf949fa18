#pragma once

// A value box holding one point (x then y). Nothing in the program draws with it;
// it is kept for whatever a layout or script wants to hold.
class PointModel {
  public:
    struct Point {
        float x = 0;
        float y = 0;
        bool operator==(const Point&) const = default;
    };

    explicit PointModel(Point point) : thePoint_(point) {}
    static PointModel pointModelWithPoint(Point point) { return PointModel(point); }

    Point point() const { return thePoint_; }

  private:
    Point thePoint_;
};
