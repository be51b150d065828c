#pragma once
// JPEG pictures (the splash and help windows' own), decoded with libjpeg.
#include <QByteArray>
#include <QImage>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Errors.h"

namespace vantoro {

// A JPEG stream that cannot be decoded: "JPEG error: <what libjpeg reports>".
class JpegError : public PlatformError {
public:
    using PlatformError::PlatformError;
};

// The picture in `bytes` (grey or colour, baseline or progressive) as an RGB image. Data that
// is not a complete JPEG picture, or a picture of more than 64 million pixels, throws
// JpegError; nothing is read outside `bytes`.
QImage DecodeJpeg(std::string_view bytes);
QImage DecodeJpeg(const QByteArray& bytes);
// The same without throwing: nothing on failure, with the reason in `error` when given.
std::optional<QImage> TryDecodeJpeg(std::string_view bytes, std::string* error = nullptr);

}  // namespace vantoro
