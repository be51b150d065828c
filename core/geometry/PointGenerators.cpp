#include "core/geometry/PointGenerators.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/geometry/BorderClip.h"
#include "core/geometry/Coordinates.h"

namespace vantoro {

namespace {

constexpr double kHalfPi = 1.5707963;
constexpr double kPi = 3.1415926;
constexpr double kThreeHalvesPi = 4.7123889;
constexpr double kArcStep = 0.001;      // radians between candidate points of arcs and polygons
constexpr double kPolygonPi = 3.1416;
constexpr double kPolygonTurn = 6.2832;

TPointRecord NewPoint(int32_t x, int32_t y) {
    TPointRecord p;
    p.X = x;
    p.Y = y;
    return p;
}

TPointRecord NewPoint(double x, double y) { return NewPoint(TruncToInt(x), TruncToInt(y)); }

double Square(double v) { return v * v; }

// Thinning: the first point is the reference; each following point closer to it than `spacing`
// is marked erased, and a point left unmarked becomes the new reference.
void MarkCrowded(TDrawObject::iterator first, TDrawObject::iterator last, int64_t spacing) {
    if (first == last) return;
    const double limit = Square(static_cast<double>(spacing));
    auto ref = first;
    for (auto it = first + 1; it != last; ++it) {
        const double d = Square(static_cast<double>(it->X) - ref->X) + Square(static_cast<double>(it->Y) - ref->Y);
        if (d < limit)
            it->State = kStateErased;
        else
            ref = it;
    }
}

// Marks every point equal to the one before it (position, colour and blanking).
void MarkRepeats(TDrawObject::iterator first, TDrawObject::iterator last) {
    if (first == last) return;
    for (auto it = first + 1; it != last; ++it) {
        const auto& prev = *(it - 1);
        if (it->X == prev.X && it->Y == prev.Y && it->Color == prev.Color && it->Blank == prev.Blank)
            it->State = kStateErased;
    }
}

// Removes the marked points from position `start` on; returns how many remain there.
size_t RemoveMarked(TDrawObject& list, size_t start) {
    const auto tail = std::remove_if(list.begin() + static_cast<std::ptrdiff_t>(start), list.end(),
                                     [](const TPointRecord& p) { return p.State == kStateErased; });
    list.erase(tail, list.end());
    return list.size() - start;
}

// Direction of (dx, dy), not both 0. The axis directions use the fixed constants (straight up
// is 3/2 pi, not -pi/2); every other direction is atan2's, between -pi and pi.
double DirectionAngle(int64_t dx, int64_t dy) {
    if (dy == 0) return dx > 0 ? 0.0 : kPi;
    if (dx == 0) return dy > 0 ? kHalfPi : kThreeHalvesPi;
    return std::atan2(static_cast<double>(dy), static_cast<double>(dx));
}

// Appends v0 + step, v0 + 2 step, ... strictly before v1 (step toward v1), as (v, fixed) or
// (fixed, v).
void AppendAxisRun(int64_t v0, int64_t v1, int64_t step, int32_t fixed, bool alongX, TDrawObject& list) {
    const int64_t dir = v1 > v0 ? 1 : -1;
    list.reserve(list.size() + static_cast<size_t>(std::llabs(v1 - v0) / step));
    for (int64_t v = v0 + dir * step; dir > 0 ? v < v1 : v > v1; v += dir * step) {
        const auto c = static_cast<int32_t>(v);
        list.push_back(alongX ? NewPoint(c, fixed) : NewPoint(fixed, c));
    }
}

}  // namespace

void LinePoints(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t spacing, TDrawObject& list) {
    const int64_t e = std::max<int32_t>(spacing, 1);
    const int64_t dx = int64_t{x2} - x1;
    const int64_t dy = int64_t{y2} - y1;
    const int64_t g = std::llabs(dx);
    const int64_t f = std::llabs(dy);

    if (f == 0) {
        if (g > e) AppendAxisRun(x1, x2, e, y1, true, list);
        return;
    }
    if (g == 0) {
        if (f > e) AppendAxisRun(y1, y2, e, x1, false, list);
        return;
    }
    if (f <= e && g <= e) return;

    const auto fit = geometry_detail::FitLine(x1, y1, x2, y2);
    const double length = static_cast<double>(dy) /
                          std::sin(std::atan2(static_cast<double>(dy), static_cast<double>(dx)));
    const double parts = length / static_cast<double>(e);
    // The length is at least the longer axis, which is longer than the spacing, so there is at
    // least one part; the guard only keeps rounding from ever giving 0.
    const int64_t n = parts >= 1 ? static_cast<int64_t>(parts) : 1;

    if (f > g) {
        // Steep: step along y. With spacing 1 and a slope near 45 degrees f / n comes out as 0,
        // which would never reach y2; a step of at least 1 always does.
        const int64_t u = std::max<int64_t>(f / n, 1);
        const int64_t dir = dy > 0 ? 1 : -1;
        list.reserve(list.size() + static_cast<size_t>(f / u));
        for (int64_t y = y1 + dir * u; dir > 0 ? y < y2 : y > y2; y += dir * u)
            list.push_back(NewPoint(TruncToInt((static_cast<float>(y) - fit.C) / fit.M), static_cast<int32_t>(y)));
    } else {
        const int64_t w = std::max<int64_t>(g / n, 1);
        const int64_t dir = dx > 0 ? 1 : -1;
        list.reserve(list.size() + static_cast<size_t>(g / w));
        for (int64_t x = x1 + dir * w; dir > 0 ? x < x2 : x > x2; x += dir * w)
            list.push_back(NewPoint(static_cast<int32_t>(x), TruncToInt(fit.M * static_cast<float>(x) + fit.C)));
    }
}

void EllipsePoints(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t spacing, TDrawObject& list) {
    const int64_t e = std::max<int32_t>(spacing, 1);
    const double a = std::fabs(static_cast<double>(int64_t{x2} - x1));  // full width
    const double b = std::fabs(static_cast<double>(int64_t{y2} - y1));  // full height
    if (a == 0 || b == 0) return;
    const int64_t cx = x1 + (int64_t{x2} - x1) / 2;
    const int64_t cy = y1 + (int64_t{y2} - y1) / 2;

    const auto n = static_cast<int64_t>(0.2 * std::sqrt(a * a + b * b) + 2);
    const double s = kHalfPi / static_cast<double>(n);

    // One quarter is computed; its mirror images go to the other three quadrants.
    const size_t start = list.size();
    std::vector<TPointRecord> q2, q3, q4;
    q2.reserve(static_cast<size_t>(n) + 1);
    q3.reserve(static_cast<size_t>(n) + 2);
    q4.reserve(static_cast<size_t>(n) + 1);
    list.reserve(start + 4 * (static_cast<size_t>(n) + 2));
    for (double t = 0; t < kHalfPi; t += s) {
        const double tn = std::tan(t);
        const double q = tn * tn / (b * b) + 1 / (a * a);
        const double h = 0.5 * std::sqrt(1 / q);
        const double k = h * tn;
        list.push_back(NewPoint(cx + h, cy + k));
        q2.push_back(NewPoint(cx - h, cy + k));
        q3.push_back(NewPoint(cx - h, cy - k));
        q4.push_back(NewPoint(cx + h, cy - k));
    }
    const int32_t bottom = y1 > cy ? y1 : y2;
    const int32_t top = y1 > cy ? y2 : y1;
    list.push_back(NewPoint(static_cast<int32_t>(cx), bottom));
    q3.push_back(NewPoint(static_cast<int32_t>(cx), top));

    list.insert(list.end(), q2.rbegin(), q2.rend());
    list.insert(list.end(), q3.begin(), q3.end());
    list.insert(list.end(), q4.rbegin(), q4.rend());

    const auto from = [&] { return list.begin() + static_cast<std::ptrdiff_t>(start); };
    if (list.size() - start < 2) return;
    MarkCrowded(from(), list.end(), e);
    MarkRepeats(from(), list.end());
    if (RemoveMarked(list, start) < 2) return;
    MarkRepeats(from(), list.end());
    RemoveMarked(list, start);

    if (list.size() > start) {
        const TPointRecord& first = list[start];
        const TPointRecord& last = list.back();
        if (last.X != first.X || last.Y != first.Y) list.push_back(NewPoint(first.X, first.Y));
    }
}

void ArcPoints(int32_t cx, int32_t cy, int32_t sx, int32_t sy, int32_t ex, int32_t ey, int32_t spacing,
               TDrawObject& list) {
    const int64_t e = std::max<int32_t>(spacing, 1);
    const int64_t sdx = int64_t{sx} - cx, sdy = int64_t{sy} - cy;
    const int64_t edx = int64_t{ex} - cx, edy = int64_t{ey} - cy;
    const double r2 = Square(static_cast<double>(sdx)) + Square(static_cast<double>(sdy));
    if (r2 == 0 || (edx == 0 && edy == 0)) return;
    const double r = std::sqrt(r2);
    const double alpha = DirectionAngle(sdx, sdy);
    const double beta = DirectionAngle(edx, edy);

    const size_t start = list.size();
    // At most about 2.5 turns of 0.001 radians: the loops always end.
    if (alpha < beta) {
        for (double t = alpha; t <= beta; t += kArcStep)
            list.push_back(NewPoint(cx + r * std::cos(t), cy + r * std::sin(t)));
    } else if (alpha > beta) {
        for (double t = alpha; t >= beta; t -= kArcStep)
            list.push_back(NewPoint(cx + r * std::cos(t), cy + r * std::sin(t)));
    }
    if (list.size() - start > 1) {
        MarkCrowded(list.begin() + static_cast<std::ptrdiff_t>(start), list.end(), e);
        RemoveMarked(list, start);
    }
}

void PolygonPoints(int32_t cx, int32_t cy, int32_t px, int32_t py, int32_t sides, TDrawObject& list) {
    sides = std::max<int32_t>(sides, 3);
    const double r2 = Square(static_cast<double>(cx) - px) + Square(static_cast<double>(cy) - py);
    if (r2 == 0) return;
    const double r = std::sqrt(r2);
    const double side = 2 * r * std::sin(kPolygonPi / sides);

    // Walk round the circle and take a corner as soon as the chord from the last corner comes
    // within 1 of the side length; the walk ends after one turn whatever the corners did.
    //
    // The chord after an angle a is 2r sin(a/2), which grows with a up to half a turn, so no
    // step can take a corner before the angle where the chord reaches side - 1. The walk steps
    // over those angles without evaluating them (the same sums of kArcStep, so the same angles
    // where it does evaluate); the margin keeps rounding in the evaluated chord on the safe side.
    const double reach = side - 1 - 1e-6 * (1 + r + std::abs(static_cast<double>(cx)) + std::abs(static_cast<double>(cy)));
    const double quiet = reach > 0 ? 2 * std::asin(std::min(1.0, reach / (2 * r))) : 0;
    double lastX = cx + r;
    double lastY = cy;
    double lastT = 0;
    const size_t start = list.size();
    for (double t = 0; t <= kPolygonTurn; t += kArcStep) {
        if (t - lastT < quiet) continue;
        const double x = cx + r * std::cos(t);
        const double y = cy + r * std::sin(t);
        const double d = std::sqrt(Square(x - lastX) + Square(y - lastY));
        if (TruncToInt(side - d) == 0) {
            lastX = x;
            lastY = y;
            lastT = t;
            list.push_back(NewPoint(x, y));
        }
    }
    if (list.size() > start) list.push_back(NewPoint(list[start].X, list[start].Y));
}

}  // namespace vantoro
