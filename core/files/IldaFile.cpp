#include "core/files/IldaFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/Paths.h"
#include "platform/FileIO.h"

namespace vantoro {

namespace {

uint16_t ReadBE16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

void WriteBE16(uint8_t* p, size_t value) {
    p[0] = static_cast<uint8_t>(value >> 8);
    p[1] = static_cast<uint8_t>(value);
}

// The high byte of a big-endian 16-bit coordinate, as a signed byte: the value divided by
// 256, rounded down.
int32_t HighByte(uint8_t b) { return static_cast<int8_t>(b); }

constexpr uint8_t kLastPoint = 0x80;
constexpr uint8_t kBlanked = 0x40;

// Reads the points of one frame, `records` starting at `r`, of which the last carries the
// last-point bit. Format 0 when `withZ`, else format 1.
template <bool withZ>
void DecodePoints(const uint8_t* r, std::vector<TPointRecord>& points, size_t count) {
    constexpr size_t size = withZ ? kIldaFormat0RecordSize : kIldaFormat1RecordSize;
    constexpr size_t status = withZ ? 6 : 4;
    points.resize(count);
    TPointRecord* out = points.data();
    for (size_t i = 0; i < count; ++i, r += size) {
        out[i].X = HighByte(r[0]);
        out[i].Y = HighByte(r[2]);
        out[i].Kind = withZ ? HighByte(r[4]) : 0;
        out[i].Color = r[status + 1];
        out[i].State = 0;
        out[i].Blank = (r[status] >> 6) & 1;
    }
}

// The number of records up to and including the first with the last-point bit, or 0 when
// none of the `available` records carries it.
size_t FrameLength(const uint8_t* r, size_t available, size_t recordSize, size_t status) {
    const uint8_t* s = r + status;
    for (size_t i = 0; i < available; ++i, s += recordSize) {
        if (*s & kLastPoint) return i + 1;
    }
    return 0;
}

}  // namespace

namespace {

// Parses into the image's lists, reusing the frames and palettes already there (and the
// capacity of their point and entry lists) so that an image read again and again does not
// go back to the allocator for every frame. `frames` and `palettes` count what was filled.
IldaReadResult ParseInto(const uint8_t* data, size_t size, TILDAimage& image, size_t& frames,
                         size_t& palettes) {
    size_t pos = 0;
    while (pos < size) {
        const size_t left = size - pos;
        if (left < 4 || std::memcmp(data + pos, "ILDA", 4) != 0) return IldaReadResult::ReadError;
        if (left < kIldaHeaderSize) return IldaReadResult::ReadError;
        const uint8_t* h = data + pos;
        const uint8_t* body = h + kIldaHeaderSize;
        const size_t bodyLeft = left - kIldaHeaderSize;
        const uint8_t format = h[7];
        const uint16_t count = ReadBE16(h + 24);

        if (format <= 1) {
            if (count == 0) return IldaReadResult::Ok;  // the end header
            const bool withZ = format == 0;
            const size_t recordSize = withZ ? kIldaFormat0RecordSize : kIldaFormat1RecordSize;
            const size_t n = FrameLength(body, bodyLeft / recordSize, recordSize, withZ ? 6 : 4);
            if (n == 0) return IldaReadResult::ReadError;  // the frame runs past the end
            if (frames == image.IldaFrames.size()) image.IldaFrames.emplace_back();
            TILDAframe& frame = image.IldaFrames[frames++];
            frame.Name.assign(reinterpret_cast<const char*>(h + 8), 8);
            frame.Company.assign(reinterpret_cast<const char*>(h + 16), 8);
            frame.PointCount = count;
            frame.FrameNumber = ReadBE16(h + 26);
            frame.FrameTotal = ReadBE16(h + 28);
            frame.Projector = h[30];
            frame.Reserved = h[31];
            if (withZ) {
                DecodePoints<true>(body, frame.Points, n);
            } else {
                DecodePoints<false>(body, frame.Points, n);
            }
            pos += kIldaHeaderSize + n * recordSize;
        } else {
            const size_t entries = count;
            if (bodyLeft / kIldaPaletteEntrySize < entries) return IldaReadResult::ReadError;
            if (palettes == image.IldaPalettes.size()) image.IldaPalettes.emplace_back();
            TILDAcolorplatte& palette = image.IldaPalettes[palettes++];
            palette.Name.assign(reinterpret_cast<const char*>(h + 8), 8);
            palette.Company.assign(reinterpret_cast<const char*>(h + 16), 8);
            palette.EntryCount = count;
            palette.PaletteNumber = ReadBE16(h + 26);
            palette.ReservedWord = ReadBE16(h + 28);
            palette.Projector = h[30];
            palette.Reserved = h[31];
            palette.Entries.resize(entries);
            for (size_t i = 0; i < entries; ++i) {
                const uint8_t* e = body + i * kIldaPaletteEntrySize;
                palette.Entries[i] = TILDAPaletteEntry{e[0], e[1], e[2]};
            }
            pos += kIldaHeaderSize + entries * kIldaPaletteEntrySize;
        }
    }
    return IldaReadResult::Ok;
}

}  // namespace

IldaReadResult ParseIldaFile(std::string_view bytes, TILDAimage& image) {
    size_t frames = 0;
    size_t palettes = 0;
    const IldaReadResult result =
        ParseInto(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), image, frames, palettes);
    image.IldaFrames.resize(frames);
    image.IldaPalettes.resize(palettes);
    return result;
}

IldaReadResult ReadIldaFile(const std::string& path, TILDAimage& image) {
    const auto bytes = TryReadWholeFile(ResolveCaseInsensitive(path));
    if (!bytes) {
        image.IldaFrames.clear();
        image.IldaPalettes.clear();
        return IldaReadResult::CannotOpen;
    }
    return ParseIldaFile(*bytes, image);
}

namespace {

void WriteFrameHeader(uint8_t* h, size_t points, size_t number, size_t total) {
    std::memcpy(h, "ILDA", 4);
    h[4] = h[5] = h[6] = 0;
    h[7] = 0;  // format 0
    std::memset(h + 8, 'I', 16);  // frame name and company
    WriteBE16(h + 24, points);
    WriteBE16(h + 26, number);
    WriteBE16(h + 28, total);
    h[30] = 0;
    h[31] = 0;
}

uint8_t ClampedHighByte(int32_t v) {
    return static_cast<uint8_t>(static_cast<int8_t>(std::clamp<int32_t>(v, -128, 127)));
}

}  // namespace

std::string BuildIldaFile(const TILDAimage& image) {
    const auto& frames = image.IldaFrames;
    if (frames.size() > kIldaMaxFrames) {
        throw IldaLimitError("The image has " + std::to_string(frames.size()) +
                             " frames; an ILDA file holds at most " +
                             std::to_string(kIldaMaxFrames) + ".");
    }
    size_t size = kIldaHeaderSize;  // the end header
    for (const TILDAframe& frame : frames)
        size += kIldaHeaderSize + std::max<size_t>(frame.Points.size(), 1) * kIldaFormat0RecordSize;
    IldaFileBuilder builder;
    builder.Reserve(size);
    for (const TILDAframe& frame : frames) builder.AddFrame(frame.Points);
    return builder.Finish();
}

void IldaFileBuilder::AddFrame(const std::vector<TPointRecord>& points) {
    const size_t n = points.size();
    if (n > kIldaMaxPointsPerFrame) {
        throw IldaLimitError("Frame " + std::to_string(frames_) + " has " + std::to_string(n) +
                             " points; an ILDA frame holds at most " +
                             std::to_string(kIldaMaxPointsPerFrame) + ".");
    }
    if (frames_ >= kIldaMaxFrames) {
        throw IldaLimitError("The image has more than " + std::to_string(kIldaMaxFrames) +
                             " frames; an ILDA file holds at most " +
                             std::to_string(kIldaMaxFrames) + ".");
    }
    const size_t at = out_.size();
    out_.resize(at + kIldaHeaderSize + std::max<size_t>(n, 1) * kIldaFormat0RecordSize, '\0');
    auto* p = reinterpret_cast<uint8_t*>(out_.data() + at);
    // The total is written by Finish, once it is known.
    WriteFrameHeader(p, std::max<size_t>(n, 1), frames_, 0);
    p += kIldaHeaderSize;
    if (n == 0) {
        // A count of 0 would end the file here: store one blanked point at the centre.
        p[6] = kLastPoint | kBlanked;
    } else {
        for (size_t i = 0; i < n; ++i, p += kIldaFormat0RecordSize) {
            const TPointRecord& pt = points[i];
            p[0] = ClampedHighByte(pt.X);
            p[2] = ClampedHighByte(pt.Y);
            p[6] = static_cast<uint8_t>((pt.Blank != 0 ? kBlanked : 0) | (i + 1 == n ? kLastPoint : 0));
            p[7] = pt.Color;
        }
    }
    ++frames_;
}

std::string IldaFileBuilder::Finish() {
    const size_t at = out_.size();
    out_.resize(at + kIldaHeaderSize, '\0');
    auto* data = reinterpret_cast<uint8_t*>(out_.data());
    WriteFrameHeader(data + at, 0, frames_, frames_);
    // Every frame header is followed by its points: walk them and fill in the total.
    for (size_t pos = 0; pos < at;) {
        WriteBE16(data + pos + 28, frames_);
        pos += kIldaHeaderSize + ReadBE16(data + pos + 24) * kIldaFormat0RecordSize;
    }
    std::string bytes = std::move(out_);
    out_.clear();
    frames_ = 0;
    return bytes;
}

void WriteIldaFile(const std::string& path, const TILDAimage& image) {
    std::string bytes;
    try {
        bytes = BuildIldaFile(image);
    } catch (const IldaLimitError& e) {
        throw FileWriteError(path, e.what());
    }
    WriteFileAtomic(path, bytes);
}

}  // namespace vantoro
