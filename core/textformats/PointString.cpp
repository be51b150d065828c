#include "core/textformats/PointString.h"

#include <charconv>
#include <cstring>
#include <vector>

#include "platform/StrictInt.h"

namespace vantoro {

namespace {

// Wrapping multiply: a huge coordinate times the canvas scale must not be undefined.
int32_t Scaled(int32_t value, int32_t scale) {
    return static_cast<int32_t>(static_cast<uint32_t>(value) * static_cast<uint32_t>(scale));
}

const char* FindByte(const char* from, const char* end, char c) {
    return static_cast<const char*>(std::memchr(from, c, static_cast<size_t>(end - from)));
}

// Collects the points of the open object in one buffer sized for the whole text, and moves them
// into the drawing's object (one allocation of the exact size) when the object closes, when the
// text ends and when a field fails to convert.
class ObjectBuilder {
public:
    ObjectBuilder(TDrawing& drawing, size_t textSize) : drawing_(drawing) {
        // The shortest point text "0,0,0,0,|" has 9 characters.
        points_.reserve(textSize / 9 + 1);
    }

    void Add(const TPointRecord& point, bool closes) {
        if (!open_) {
            drawing_.emplace_back();
            index_ = drawing_.size() - 1;
            open_ = true;
        }
        points_.push_back(point);
        if (closes) Flush();
    }

    void Flush() {
        if (!open_) return;
        drawing_[index_].insert(drawing_[index_].end(), points_.begin(), points_.end());
        points_.clear();
        open_ = false;
    }

private:
    TDrawing& drawing_;
    std::vector<TPointRecord> points_;
    size_t index_ = 0;
    bool open_ = false;
};

// Reads the four leading number fields and the status of the points of one text.
class PointParser {
public:
    explicit PointParser(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

    bool AtEnd() const { return p_ >= end_; }

    // Parses the next point. Returns false when the rest of the text holds no "|", which ends
    // the parse without an error. Throws ConvertError for a field that is no integer.
    bool Next(int32_t (&fields)[4], std::string_view& status) {
        for (int f = 0; f < 4; ++f) {
            if (!NumberField(fields[f])) return false;
        }
        // State: skipped; the status follows its comma, or is the field itself.
        const char* start = p_;
        const char* q = p_;
        while (q < end_ && *q != ',' && *q != '|') ++q;
        if (q == end_) {
            p_ = end_;
            return false;
        }
        if (*q == ',') {
            start = q + 1;
            q = FindByte(start, end_, '|');
            if (!q) {
                p_ = end_;
                return false;
            }
        }
        status = std::string_view(start, static_cast<size_t>(q - start));
        p_ = q + 1;
        return true;
    }

private:
    // One of X, Y, Kind, Color: the text before the next comma of the point.
    bool NumberField(int32_t& value) {
        const char* const start = p_;
        const char* q = p_;
        const bool negative = q < end_ && *q == '-';
        if (negative) ++q;
        uint32_t acc = 0;
        const char* const digits = q;
        while (q < end_ && static_cast<unsigned char>(*q - '0') < 10) {
            acc = acc * 10 + static_cast<uint32_t>(*q - '0');
            ++q;
        }
        const long count = q - digits;
        if (q < end_ && *q == ',' && count > 0 && count <= 9) {
            value = negative ? -static_cast<int32_t>(acc) : static_cast<int32_t>(acc);
            p_ = q + 1;
            return true;
        }
        return SlowNumberField(start, value);
    }

    // Anything the fast path does not take: a sign "+", ten digits, leading blanks, a missing
    // comma, garbage. The point must be closed by "|" to count at all.
    bool SlowNumberField(const char* start, int32_t& value) {
        const char* bar = FindByte(start, end_, '|');
        if (!bar) {
            p_ = end_;
            return false;
        }
        const char* comma = FindByte(start, bar, ',');
        // Without a comma the field is empty, which StrToInt refuses.
        const std::string_view field =
            comma ? std::string_view(start, static_cast<size_t>(comma - start)) : std::string_view();
        value = StrToInt(field);
        p_ = comma + 1;  // StrToInt has thrown when there is no comma
        return true;
    }

    const char* p_;
    const char* end_;
};

// The status codes compared exactly: "1", "128", "129".
bool IsOne(std::string_view s) { return s.size() == 1 && s[0] == '1'; }
bool Is128(std::string_view s) { return s.size() == 3 && s[0] == '1' && s[1] == '2' && s[2] == '8'; }
bool Is129(std::string_view s) { return s.size() == 3 && s[0] == '1' && s[1] == '2' && s[2] == '9'; }

// Room for one 32-bit number in decimal and the separator after it.
constexpr size_t kNumberRoom = 12;

char* PutNumber(char* q, int32_t value, char separator) {
    q = std::to_chars(q, q + kNumberRoom - 1, value).ptr;
    *q++ = separator;
    return q;
}

}  // namespace

void ReadPointString(std::string_view text, TDrawing& drawing, const PointStringOptions& options) {
    if (text.empty()) return;
    ObjectBuilder builder(drawing, text.size());
    PointParser parser(text);
    try {
        int32_t f[4];
        std::string_view status;
        while (!parser.AtEnd() && parser.Next(f, status)) {
            TPointRecord point;
            point.X = Scaled(f[0], options.Scale);
            point.Y = Scaled(f[1], options.Scale);
            point.Kind = f[2];
            point.Color = static_cast<uint8_t>(f[3]);
            point.State = options.State == PointStateRule::CopyColor ? point.Color : 0;
            const bool blanked129 = Is129(status);
            const bool ends = blanked129 || Is128(status);
            point.Blank = blanked129 || IsOne(status) ? 1 : 0;
            builder.Add(point, ends);
        }
    } catch (...) {
        builder.Flush();
        throw;
    }
    builder.Flush();
}

TDrawing PointStringToDrawing(std::string_view text, const PointStringOptions& options) {
    TDrawing drawing;
    ReadPointString(text, drawing, options);
    return drawing;
}

void AppendPointString(std::string& out, const TDrawing& drawing, int32_t divisor) {
    if (divisor < 1) divisor = 1;
    size_t points = 0;
    for (const auto& object : drawing) points += object.size();
    out.reserve(out.size() + points * 20);
    // Longest point: three 11-character numbers, three of 3 digits, five commas and "|" (48).
    char buffer[6 * kNumberRoom];
    for (const auto& object : drawing) {
        for (size_t i = 0; i < object.size(); ++i) {
            const TPointRecord& pt = object[i];
            const int32_t status = (i + 1 == object.size() ? 128 : 0) + (pt.Blank ? 1 : 0);
            char* q = buffer;
            q = PutNumber(q, pt.X / divisor, ',');
            q = PutNumber(q, pt.Y / divisor, ',');
            q = PutNumber(q, pt.Kind, ',');
            q = PutNumber(q, pt.Color, ',');
            q = PutNumber(q, pt.State, ',');
            q = PutNumber(q, status, '|');
            out.append(buffer, static_cast<size_t>(q - buffer));
        }
    }
}

std::string WritePointString(const TDrawing& drawing, int32_t divisor) {
    std::string out;
    AppendPointString(out, drawing, divisor);
    return out;
}

}  // namespace vantoro
