#pragma once
// Coordinate pairs, and the real-to-integer conversion used throughout the geometry:
// truncation toward zero, as the point formats and the output space expect. Values beyond the
// 32-bit range saturate and NaN gives 0, so a runaway coordinate never makes it undefined.
#include <cstdint>
#include <limits>

namespace vantoro {

struct TPointD {
    double X = 0;
    double Y = 0;
    friend bool operator==(const TPointD&, const TPointD&) = default;
};

struct TPointI {
    int32_t X = 0;
    int32_t Y = 0;
    friend bool operator==(const TPointI&, const TPointI&) = default;
};

inline int32_t TruncToInt(double v) {
    if (v >= 2147483648.0) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483649.0) return std::numeric_limits<int32_t>::min();
    if (v != v) return 0;  // NaN
    return static_cast<int32_t>(v);
}

}  // namespace vantoro
