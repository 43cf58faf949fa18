/*
 * Text forms for draw-list values, plus a function that shifts a whole list. Each operator writes
 * one value on one line, so test output shows what was drawn. Palette colours print by their role,
 * not by their light-theme fallback numbers. translateDrawList changes the list in place.
 */
#include "DrawList.h"

#include <ostream>
#include <type_traits>
#include <variant>

std::ostream& operator<<(std::ostream& out, const PointF& p) {
    return out << '(' << p.x << ", " << p.y << ')';
}

std::ostream& operator<<(std::ostream& out, const RectF& r) {
    return out << '(' << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ')';
}

std::ostream& operator<<(std::ostream& out, const Colour& c) {
    if (c.role == Colour::Role::Text) return out << "text";
    if (c.role == Colour::Role::Background) return out << "background";
    // std::uint8_t would print as characters; int() prints numbers such as rgba(128,128,128,255).
    // Only Role::Fixed colours reach this line.
    return out << "rgba(" << int(c.r) << ',' << int(c.g) << ',' << int(c.b) << ',' << int(c.a)
               << ')';
}

std::ostream& operator<<(std::ostream& out, const Paint& p) {
    // A fill ignores lineWidth, so only a stroke prints it.
    if (p.fill) return out << "fill " << p.colour;
    return out << "stroke " << p.lineWidth << ' ' << p.colour;
}

std::ostream& operator<<(std::ostream& out, const FillRect& p) {
    return out << "FillRect " << p.rect << ' ' << p.colour;
}

std::ostream& operator<<(std::ostream& out, const Path& p) {
    out << "Path " << p.paint << (p.closed ? " closed" : "");
    for (const PointF& point : p.points)
        out << ' ' << point;
    return out;
}

std::ostream& operator<<(std::ostream& out, const Oval& p) {
    return out << "Oval " << p.rect << ' ' << p.paint;
}

std::ostream& operator<<(std::ostream& out, const Arc& p) {
    return out << "Arc centre " << p.centre << " r " << p.radius << " from " << p.startDegrees
               << " to " << p.endDegrees << ' ' << p.paint;
}

std::ostream& operator<<(std::ostream& out, const Text& p) {
    // QString has no stream operator, so the text is converted to a std::string first.
    return out << "Text \"" << p.text.toStdString() << "\" at " << p.at << " size " << p.font.size
               << (p.font.face == Font::Face::Label ? " label " : " default ") << p.colour;
}

std::ostream& operator<<(std::ostream& out, const Primitive& p) {
    // std::visit calls the overload for whichever alternative the variant holds.
    std::visit([&out](const auto& v) { out << v; }, p);
    return out;
}

void translateDrawList(DrawList& list, float dx, float dy) {
    const auto move = [dx, dy](PointF& p) {
        p.x += dx;
        p.y += dy;
    };
    const auto moveRect = [dx, dy](RectF& r) {
        r.x += dx;
        r.y += dy;
    };
    // An empty list is left as it is.
    for (Primitive& primitive : list)
        std::visit(
            [&](auto& p) {
                using T = std::decay_t<decltype(p)>;
                // FillRect and Oval are placed by a rectangle's corner, Path by each point, Arc by
                // its centre, and the remaining Text by `at`. Sizes, radii and angles are kept.
                // For example, dy 10 moves an Arc centred at (5,5) to (5,15).
                if constexpr (std::is_same_v<T, FillRect> || std::is_same_v<T, Oval>)
                    moveRect(p.rect);
                else if constexpr (std::is_same_v<T, Path>)
                    for (PointF& point : p.points)
                        move(point);
                else if constexpr (std::is_same_v<T, Arc>)
                    move(p.centre);
                else
                    move(p.at);
            },
            primitive);
}
