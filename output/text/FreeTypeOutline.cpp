#include "output/text/FreeTypeOutline.h"

#include <algorithm>
#include <limits>

namespace vantoro {

namespace {

struct Pos {
    int64_t X;
    int64_t Y;
};

FixedPoint ToFixed(const Pos& p) { return {FixedFrom26Dot6(p.X), FixedFrom26Dot6(p.Y)}; }

enum class Tag { On, Conic, Cubic };

Tag TagOf(char tag) {
    switch (FT_CURVE_TAG(tag)) {
        case FT_CURVE_TAG_ON: return Tag::On;
        case FT_CURVE_TAG_CUBIC: return Tag::Cubic;
        default: return Tag::Conic;
    }
}

// Builds the records of one contour from its points in outline order after the start point,
// the last of them the start point itself (closing the contour).
class ContourBuilder {
public:
    explicit ContourBuilder(const Pos& start) : current_(start) { contour_.Start = ToFixed(start); }

    void Add(const Pos& p, Tag tag, bool closing) {
        switch (tag) {
            case Tag::On:
                if (!cubic_.empty()) {
                    EndCubic(p);
                } else if (!spline_.empty()) {
                    spline_.push_back(ToFixed(p));
                    Flush(spline_, kGlyphQSpline);
                } else if (!closing) {
                    line_.push_back(ToFixed(p));  // the closing straight segment is implied
                }
                current_ = p;
                break;
            case Tag::Conic:
                Flush(line_, kGlyphLine);
                if (!cubic_.empty()) {  // a stray cubic point: taken as a conic one
                    for (const Pos& c : cubic_) spline_.push_back(ToFixed(c));
                    cubic_.clear();
                }
                spline_.push_back(ToFixed(p));
                break;
            case Tag::Cubic:
                if (!spline_.empty()) {  // a cubic point among conic ones: taken as a conic one
                    spline_.push_back(ToFixed(p));
                    break;
                }
                Flush(line_, kGlyphLine);
                cubic_.push_back(p);
                break;
        }
    }

    GlyphContour Finish() {
        Flush(line_, kGlyphLine);
        Flush(spline_, kGlyphQSpline);
        return std::move(contour_);
    }

private:
    void Flush(std::vector<FixedPoint>& points, uint16_t type) {
        if (points.empty()) return;
        contour_.Curves.push_back({type, std::move(points)});
        points.clear();
    }

    // A cubic piece from the current point through its control points to `end`, as the
    // quadratic piece with the control point (3 (c1 + c2) - p0 - p3) / 4.
    void EndCubic(const Pos& end) {
        if (cubic_.size() == 2) {
            const Pos& c1 = cubic_[0];
            const Pos& c2 = cubic_[1];
            const Pos control{(3 * (c1.X + c2.X) - current_.X - end.X) / 4,
                              (3 * (c1.Y + c2.Y) - current_.Y - end.Y) / 4};
            spline_.push_back(ToFixed(control));
        } else {
            for (const Pos& c : cubic_) spline_.push_back(ToFixed(c));
        }
        cubic_.clear();
        spline_.push_back(ToFixed(end));
        Flush(spline_, kGlyphQSpline);
    }

    GlyphContour contour_;
    Pos current_;
    std::vector<FixedPoint> line_;
    std::vector<FixedPoint> spline_;
    std::vector<Pos> cubic_;
};

}  // namespace

FixedValue FixedFrom26Dot6(FT_Pos value) {
    const int64_t raw = std::clamp<int64_t>(static_cast<int64_t>(value), -(int64_t{1} << 21), (int64_t{1} << 21) - 1) * 1024;
    return FixedFromRaw(static_cast<int32_t>(raw));
}

GlyphOutline NativeOutlineOf(const FT_Outline& outline) {
    GlyphOutline contours;
    if (outline.n_points <= 0 || outline.n_contours <= 0 || !outline.points || !outline.tags || !outline.contours)
        return contours;
    int first = 0;
    for (int c = 0; c < outline.n_contours; ++c) {
        const int last = outline.contours[c];
        if (last < first || last >= outline.n_points) break;  // a malformed outline ends here
        const int n = last - first + 1;
        const auto at = [&](int i) {
            const FT_Vector& v = outline.points[first + i];
            return Pos{v.x, v.y};
        };
        const auto tagAt = [&](int i) { return TagOf(outline.tags[first + i]); };

        int s = -1;
        for (int i = 0; i < n && s < 0; ++i)
            if (tagAt(i) == Tag::On) s = i;
        if (s >= 0) {
            ContourBuilder builder(at(s));
            for (int k = 1; k <= n; ++k) {
                const int i = (s + k) % n;
                builder.Add(at(i), tagAt(i), k == n);
            }
            contours.push_back(builder.Finish());
        } else {
            // No on-curve point: the contour starts where its last and first points meet.
            const Pos a = at(n - 1);
            const Pos b = at(0);
            const Pos start{(a.X + b.X) / 2, (a.Y + b.Y) / 2};
            ContourBuilder builder(start);
            for (int i = 0; i < n; ++i) builder.Add(at(i), tagAt(i), false);
            builder.Add(start, Tag::On, true);
            contours.push_back(builder.Finish());
        }
        first = last + 1;
    }
    return contours;
}

}  // namespace vantoro
