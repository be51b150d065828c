#include "platform/Gbk.h"

#include <cerrno>
#include <iconv.h>

namespace vantoro {

namespace {

// How many bytes of `in` (at least 1) make the bad sequence at its start. GBK: one byte, so a
// bad lead byte does not swallow the character after it. UTF-8: the lead byte and the
// continuation bytes that follow it, so one character GBK cannot hold becomes one mark.
using BadLength = size_t (*)(const char* in, size_t left);

size_t OneByte(const char*, size_t) { return 1; }

size_t Utf8Sequence(const char* in, size_t left) {
    const auto lead = static_cast<unsigned char>(in[0]);
    size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    size_t n = 1;
    while (n < length && n < left && (static_cast<unsigned char>(in[n]) & 0xC0) == 0x80) ++n;
    return n;
}

std::string Convert(const char* to, const char* from, std::string_view in, std::string_view bad,
                    BadLength badLength) {
    iconv_t cd = ::iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);
    std::string out;
    out.reserve(in.size() * 2 + 8);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char buffer[4096];
    while (srcLeft > 0) {
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        const size_t r = ::iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buffer, sizeof buffer - dstLeft);
        if (r == static_cast<size_t>(-1)) {
            if (errno == E2BIG) continue;
            // An invalid, incomplete or unconvertible sequence: mark it and go on.
            out.append(bad);
            const size_t skip = badLength(src, srcLeft);
            src += skip;
            srcLeft -= skip;
        }
    }
    ::iconv_close(cd);
    return out;
}

}  // namespace

std::string GbkToUtf8(std::string_view gbk) { return Convert("UTF-8", "GBK", gbk, "\xEF\xBF\xBD", OneByte); }

std::string Utf8ToGbk(std::string_view utf8) { return Convert("GBK", "UTF-8", utf8, "?", Utf8Sequence); }

bool IsValidUtf8(std::string_view bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        size_t length;
        char32_t min;
        char32_t code;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            length = 2, min = 0x80, code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3, min = 0x800, code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4, min = 0x10000, code = c & 0x07;
        } else {
            return false;
        }
        if (bytes.size() - i < length) return false;
        for (size_t k = 1; k < length; ++k) {
            const auto t = static_cast<unsigned char>(bytes[i + k]);
            if ((t & 0xC0) != 0x80) return false;
            code = (code << 6) | (t & 0x3F);
        }
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

namespace {

// One GBK to UCS-4 converter, opened on first use by the thread that uses it.
class GbkDecoder {
public:
    GbkDecoder() : cd_(::iconv_open("UCS-4LE", "GBK")) {}
    ~GbkDecoder() {
        if (Open()) ::iconv_close(cd_);
    }
    GbkDecoder(const GbkDecoder&) = delete;
    GbkDecoder& operator=(const GbkDecoder&) = delete;

    char32_t Decode(const char* bytes, size_t length) {
        if (!Open()) return 0;
        ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
        char* src = const_cast<char*>(bytes);
        size_t srcLeft = length;
        unsigned char out[8];
        char* dst = reinterpret_cast<char*>(out);
        size_t dstLeft = sizeof out;
        if (::iconv(cd_, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1)) return 0;
        // The whole code must be one character: a lead byte with a trail byte that is no
        // trail byte of GBK is no character, even when the trail byte alone would be one.
        if (srcLeft != 0 || sizeof out - dstLeft != 4) return 0;
        return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | static_cast<uint32_t>(out[3]) << 24);
    }

private:
    bool Open() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t cd_;
};

}  // namespace

char32_t GbkCodeToUnicode(uint32_t code) {
    if (code < 0x80) return code;  // the one-byte characters of GBK are ASCII
    if (code < 0x100 || code > 0xFFFF) return 0;
    const char bytes[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    thread_local GbkDecoder decoder;
    return decoder.Decode(bytes, 2);
}

}  // namespace vantoro
