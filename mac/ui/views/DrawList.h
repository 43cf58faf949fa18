#pragma once

// The drawing primitives that every painted view of fixwatch produces. A view is a
// pure function from its state and size to a DrawList; a widget replays the list
// onto a QPainter. Coordinates are those of the view: origin at the bottom left,
// y growing upward, in points (one point is one device-independent pixel).

#include <QString>

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <variant>
#include <vector>

struct PointF {
    float x = 0;
    float y = 0;
    bool operator==(const PointF&) const = default;
};

struct SizeF {
    float width = 0;
    float height = 0;
    bool operator==(const SizeF&) const = default;
};

struct RectF {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    bool operator==(const RectF&) const = default;
};

struct Colour {
    // A fixed colour, or one the painter takes from the view's palette, so that
    // texts and backgrounds read well in a dark theme too. r, g, b and a of a
    // palette colour hold what a light theme gives (black text on white), for a
    // painter that has no palette.
    enum class Role : std::uint8_t {
        Fixed,
        Text,       // texts and lines on the view's background
        Background, // a background the view fills itself
    };

    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;
    Role role = Role::Fixed;
    bool operator==(const Colour&) const = default;

    static constexpr Colour text() { return {0, 0, 0, 255, Role::Text}; }
    static constexpr Colour background() { return {255, 255, 255, 255, Role::Background}; }

    static constexpr Colour black() { return {0, 0, 0, 255}; }
    static constexpr Colour white() { return {255, 255, 255, 255}; }
    static constexpr Colour red() { return {255, 0, 0, 255}; }
    static constexpr Colour yellow() { return {255, 255, 0, 255}; }
    static constexpr Colour green() { return {0, 255, 0, 255}; }
    // The grey of a control's shadow edge, used for frames.
    static constexpr Colour controlShadow() { return {128, 128, 128, 255}; }
};

struct Font {
    enum class Face {
        Default, // the plain text style: 12-point Helvetica unless a size is given
        Label,   // the system's label font
    };
    Face face = Face::Default;
    float size = 12;
    bool operator==(const Font&) const = default;
};

// How a stroke or fill is painted. lineWidth matters only for strokes.
struct Paint {
    Colour colour;
    bool fill = true;
    float lineWidth = 1;
    bool operator==(const Paint&) const = default;

    static Paint filled(Colour c) { return {c, true, 1}; }
    static Paint stroked(Colour c, float width) { return {c, false, width}; }
};

struct FillRect {
    RectF rect;
    Colour colour;
    bool operator==(const FillRect&) const = default;
};

// A polyline or polygon; a filled path is always closed.
struct Path {
    std::vector<PointF> points;
    bool closed = false;
    Paint paint;
    bool operator==(const Path&) const = default;
};

// The ellipse inscribed in a rectangle.
struct Oval {
    RectF rect;
    Paint paint;
    bool operator==(const Oval&) const = default;
};

// A circular arc, counterclockwise from startDegrees to endDegrees (0 along +x).
// Filled, the chord from its end back to its start closes it.
struct Arc {
    PointF centre;
    float radius = 0;
    float startDegrees = 0;
    float endDegrees = 0;
    Paint paint;
    bool operator==(const Arc&) const = default;
};

// A one-line text whose line box has its lower-left corner at `at`.
struct Text {
    QString text;
    PointF at;
    Font font;
    Colour colour = Colour::black();
    bool operator==(const Text&) const = default;
};

using Primitive = std::variant<FillRect, Path, Oval, Arc, Text>;
using DrawList = std::vector<Primitive>;

// The size of a one-line text in a font: advance width and line height.
using TextMeasure = std::function<SizeF(const QString& text, const Font& font)>;

// Moves every primitive of the list by (dx, dy).
void translateDrawList(DrawList& list, float dx, float dy);

// Readable forms, so that a failing test shows what was drawn.
std::ostream& operator<<(std::ostream& out, const PointF& p);
std::ostream& operator<<(std::ostream& out, const RectF& r);
std::ostream& operator<<(std::ostream& out, const Colour& c);
std::ostream& operator<<(std::ostream& out, const Paint& p);
std::ostream& operator<<(std::ostream& out, const FillRect& p);
std::ostream& operator<<(std::ostream& out, const Path& p);
std::ostream& operator<<(std::ostream& out, const Oval& p);
std::ostream& operator<<(std::ostream& out, const Arc& p);
std::ostream& operator<<(std::ostream& out, const Text& p);
std::ostream& operator<<(std::ostream& out, const Primitive& p);
