#include "platform/gui/Jpeg.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>
#include <jerror.h>

namespace vantoro {

namespace {

constexpr unsigned long long kMaxPixels = 64ull * 1024 * 1024;

// libjpeg reports errors through its error manager; its error_exit must not return. It jumps
// back to DecodeRaw's setjmp, which sits in a frame holding only plain C data, so no C++
// object is skipped by the jump (only libjpeg's own C frames are).
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void OnError(j_common_ptr info) {
    auto* err = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, err->message);
    std::longjmp(err->jump, 1);
}

// Warnings are not printed; a stream that ends early is an error (libjpeg would otherwise
// fill the rest of the picture with grey and carry on).
void OnMessage(j_common_ptr info, int level) {
    if (level >= 0) return;
    if (info->err->msg_code == JWRN_JPEG_EOF) {
        OnError(info);
    }
    ++info->err->num_warnings;
}

struct RawImage {
    unsigned char* pixels;  // malloc'd RGB rows, width * 3 bytes each
    unsigned width;
    unsigned height;
};

// Plain C data only between setjmp and the end of the function.
bool DecodeRaw(const unsigned char* data, unsigned long size, RawImage* out, char* message) {
    jpeg_decompress_struct info;
    ErrorManager err;
    std::memset(&info, 0, sizeof info);
    info.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = OnError;
    err.pub.emit_message = OnMessage;
    err.message[0] = '\0';
    unsigned char* volatile pixels = nullptr;

    if (setjmp(err.jump)) {
        std::free(pixels);
        jpeg_destroy_decompress(&info);
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", err.message);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, size);
    jpeg_read_header(&info, TRUE);
    // Refused before libjpeg sizes its buffers after the picture.
    if (static_cast<unsigned long long>(info.image_width) * info.image_height > kMaxPixels) {
        std::snprintf(err.message, sizeof err.message, "%s", "picture too large");
        std::longjmp(err.jump, 1);
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    const unsigned long long count = static_cast<unsigned long long>(info.output_width) * info.output_height;
    if (info.output_components != 3 || count == 0 || count > kMaxPixels) {
        std::snprintf(err.message, sizeof err.message, "%s",
                      count > kMaxPixels ? "picture too large" : "unsupported picture");
        std::longjmp(err.jump, 1);
    }
    const size_t stride = static_cast<size_t>(info.output_width) * 3;
    pixels = static_cast<unsigned char*>(std::malloc(stride * info.output_height));
    if (!pixels) {
        std::snprintf(err.message, sizeof err.message, "%s", "out of memory");
        std::longjmp(err.jump, 1);
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    out->pixels = pixels;
    out->width = info.output_width;
    out->height = info.output_height;
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

std::optional<QImage> TryDecodeJpeg(std::string_view bytes, std::string* error) {
    // An empty buffer is refused before libjpeg sees it (it would read no data pointer).
    if (bytes.empty()) {
        if (error) *error = "JPEG error: empty input";
        return std::nullopt;
    }
    RawImage raw{};
    char message[JMSG_LENGTH_MAX] = {};
    if (!DecodeRaw(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()),
                   &raw, message)) {
        if (error) *error = std::string("JPEG error: ") + message;
        return std::nullopt;
    }
    QImage image(static_cast<int>(raw.width), static_cast<int>(raw.height), QImage::Format_RGB888);
    if (image.isNull()) {
        std::free(raw.pixels);
        if (error) *error = "JPEG error: out of memory";
        return std::nullopt;
    }
    const size_t stride = static_cast<size_t>(raw.width) * 3;
    for (unsigned y = 0; y < raw.height; ++y)
        std::memcpy(image.scanLine(static_cast<int>(y)), raw.pixels + stride * y, stride);
    std::free(raw.pixels);
    return image;
}

QImage DecodeJpeg(std::string_view bytes) {
    std::string error;
    if (auto image = TryDecodeJpeg(bytes, &error)) return std::move(*image);
    throw JpegError(error);
}

QImage DecodeJpeg(const QByteArray& bytes) {
    return DecodeJpeg(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

}  // namespace vantoro
