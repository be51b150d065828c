#pragma once
// The ILDA Image Data Transfer file (".ild") as this program reads and writes it.
//
// A file is a run of sections, each a 32-byte header ("ILDA", 3 unused bytes, format code,
// 8-byte name, 8-byte company, then big-endian 16-bit count, number and total, projector
// byte, reserved byte) followed by its records:
//   format 0: 8-byte points  X, Y, Z (signed 16-bit), status, colour index
//   format 1: 6-byte points  X, Y, status, colour index
//   format 2 and above: count × 3-byte palette entries (red, green, blue)
// Status bit 7 marks a frame's last point, bit 6 a blanked point. A frame header with a
// count of 0 ends the file. Points keep only the high byte of each coordinate (-128..127,
// Y growing upward); Kind takes the high byte of Z (format 0) or 0 (format 1).
//
// The writer produces format 0 only: every frame named "IIIIIIII"/"IIIIIIII", numbered by
// its position, with the image's frame count as total, coordinates clamped to -128..127,
// followed by an end header (count 0, number and total = number of frames).
//
// Errors: the readers never throw for bad data and never read past its end; they report a
// bad or cut-short section through IldaReadResult::ReadError, for which callers show
// kIldaReadErrorMessage. `WriteIldaFile` throws FileWriteError (platform/Errors.h) and then
// leaves any old file exactly as it was.
#include <cstddef>
#include <string>
#include <string_view>

#include "core/model/Ilda.h"
#include "platform/Errors.h"

namespace vantoro {

inline constexpr size_t kIldaHeaderSize = 32;
inline constexpr size_t kIldaFormat0RecordSize = 8;
inline constexpr size_t kIldaFormat1RecordSize = 6;
inline constexpr size_t kIldaPaletteEntrySize = 3;
// The header's 16-bit fields bound what a file can hold.
inline constexpr size_t kIldaMaxPointsPerFrame = 65535;
inline constexpr size_t kIldaMaxFrames = 65535;

// The message callers show for IldaReadResult::ReadError.
inline constexpr const char* kIldaReadErrorMessage = "Read Error!";

enum class IldaReadResult {
    Ok,          // read up to the end header or the end of the data
    CannotOpen,  // the file is missing or unreadable: the image is empty; show nothing
    ReadError,   // a section that does not start with "ILDA", or one cut short (a header,
                 // a palette, or a frame whose last-point bit never comes): the complete
                 // sections before it are kept; show kIldaReadErrorMessage
};

// Empties both lists of `image` and fills them from the file (one missing under its exact name
// is found ignoring letter case). The image ends up holding
// exactly what the file gives; frames already in it are refilled in place, so an image that
// is read again and again keeps its memory instead of going back to the allocator.
IldaReadResult ReadIldaFile(const std::string& path, TILDAimage& image);

// The same from bytes already in memory.
IldaReadResult ParseIldaFile(std::string_view bytes, TILDAimage& image);

// An image that does not fit the format: a frame of more than kIldaMaxPointsPerFrame
// points, or more than kIldaMaxFrames frames.
class IldaLimitError : public PlatformError {
public:
    using PlatformError::PlatformError;
};

// The file's bytes for the frames of `image` (palettes are not written). A frame without
// points is written as one blanked point at the centre, so that it does not read as the
// end of the file. Throws IldaLimitError when the image does not fit the format.
std::string BuildIldaFile(const TILDAimage& image);

// Builds the same bytes frame by frame, for writers that never hold every frame at once (the
// Converter's conversions and merges): frames are numbered in the order they are added, and
// Finish() writes every frame's total and the end header.
class IldaFileBuilder {
public:
    // Room for `bytes` more bytes of output.
    void Reserve(size_t bytes) { out_.reserve(out_.size() + bytes); }
    // Appends one frame. Throws IldaLimitError for a frame of more than kIldaMaxPointsPerFrame
    // points or a frame beyond kIldaMaxFrames; the builder is then as it was before the call.
    void AddFrame(const std::vector<TPointRecord>& points);
    size_t Frames() const { return frames_; }
    // The file's bytes; the builder starts empty again.
    std::string Finish();

private:
    std::string out_;
    size_t frames_ = 0;
};

// Replaces the file with the frames of `image` (built in memory, written to a temporary
// file in the same folder and renamed over the old one). Throws FileWriteError, also for an
// image that does not fit the format; the old file then stays as it was.
void WriteIldaFile(const std::string& path, const TILDAimage& image);

}  // namespace vantoro
