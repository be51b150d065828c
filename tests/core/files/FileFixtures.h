/*
 * Gives tests a scratch folder that vanishes with its object, reads and writes whole files in it,
 * and builds ILDA data in memory. Sections are plain byte vectors: a header comes first, its point
 * or palette records follow, and joining such pieces gives a complete file, or a deliberately
 * broken one. The header and point builders do not check that counts, records and last-point bits
 * agree, so a caller can make them contradict each other. One helper changes process-wide state,
 * the file size limit and its signal handler, and puts both back when it is destroyed.
 */
#pragma once
// Helpers for the file tests: a temporary folder, whole-file access, and ILDA sections
// assembled byte by byte.
#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace vantoro::testing {

using Bytes = std::vector<uint8_t>;

// Owns its folder and everything in it. Copying is disabled because the first copy destroyed would
// delete the folder under the other.
class TempDir {
public:
    TempDir() {
        std::string templ = (std::filesystem::temp_directory_path() / "vantoro-files-XXXXXX").string();
        // mkdtemp creates the folder and writes the chosen name over the X characters in place, so
        // it needs a writable buffer.
        path_ = ::mkdtemp(templ.data());
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload reports failure without throwing, which matters inside a
        // destructor.
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Joins the path without creating anything. An empty name yields the folder itself, which some
    // tests use as a path that is no file.
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    // Names of everything in the folder.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path_)) names.push_back(e.path().filename());
        return names;
    }

private:
    std::filesystem::path path_;
};

inline Bytes ReadBytes(const std::string& path) {
    // A file that can't be opened also gives an empty result, so this can't tell a missing file
    // from an empty one.
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::string AsString(const Bytes& b) { return std::string(b.begin(), b.end()); }

// Appends sections to a buffer.
inline void Append(Bytes& to, const Bytes& part) { to.insert(to.end(), part.begin(), part.end()); }

inline Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) Append(out, p);
    return out;
}

// A 32-byte section header. `name` and `company` are padded with zero bytes to 8.
struct Header {
    uint8_t format = 0;
    std::string name;
    std::string company;
    uint16_t count = 0;
    uint16_t number = 0;
    uint16_t total = 0;
    uint8_t projector = 0;
    uint8_t reserved = 0;
    Bytes unused{0, 0, 0};  // bytes 4..6

    Bytes Encode() const {
        Bytes h{'I', 'L', 'D', 'A'};
        Append(h, unused);
        h.push_back(format);
        Bytes n(8, 0), c(8, 0);
        // Longer names are cut at 8 bytes, and a name of exactly 8 has no zero byte after it.
        std::copy_n(name.begin(), std::min<size_t>(8, name.size()), n.begin());
        std::copy_n(company.begin(), std::min<size_t>(8, company.size()), c.begin());
        Append(h, n);
        Append(h, c);
        // 16-bit fields go high byte first: 0x1234 is stored as 0x12, 0x34.
        for (uint16_t v : {count, number, total}) {
            h.push_back(static_cast<uint8_t>(v >> 8));
            h.push_back(static_cast<uint8_t>(v));
        }
        h.push_back(projector);
        h.push_back(reserved);
        return h;
    }
};

inline Bytes FrameHeader(uint8_t format, uint16_t count, uint16_t number = 0, uint16_t total = 1) {
    Header h;
    h.format = format;
    h.name = "frame";
    h.company = "maker";
    h.count = count;
    h.number = number;
    h.total = total;
    return h.Encode();
}

// A frame header with a count of zero marks the end of the file's sections.
inline Bytes EndHeader(uint8_t format = 0) { return FrameHeader(format, 0); }

// Point records with full 16-bit coordinates.
inline Bytes Point0(uint16_t x, uint16_t y, uint16_t z, uint8_t status, uint8_t color) {
    return {static_cast<uint8_t>(x >> 8), static_cast<uint8_t>(x), static_cast<uint8_t>(y >> 8),
            static_cast<uint8_t>(y), static_cast<uint8_t>(z >> 8), static_cast<uint8_t>(z),
            status, color};
}
// Format 1 has no Z, so its record is six bytes against eight for format 0.
inline Bytes Point1(uint16_t x, uint16_t y, uint8_t status, uint8_t color) {
    return {static_cast<uint8_t>(x >> 8), static_cast<uint8_t>(x), static_cast<uint8_t>(y >> 8),
            static_cast<uint8_t>(y), status, color};
}

// A format-0 frame of `n` points at (i, -i) with the last-point bit on the last one.
inline Bytes SimpleFrame0(uint16_t n, uint16_t number = 0, uint16_t total = 1) {
    Bytes out = FrameHeader(0, n, number, total);
    for (uint16_t i = 0; i < n; ++i) {
        // The index sits in the high byte, the part the reader keeps: for i = 1, Y is 0xFF00 and
        // reads back as -1. Colours start at 1.
        Append(out, Point0(static_cast<uint16_t>(i << 8), static_cast<uint16_t>(-i << 8), 0,
                           i + 1 == n ? 0x80 : 0x00, static_cast<uint8_t>(i + 1)));
    }
    return out;
}

// Lowers the file size limit for its lifetime, so that writes fail part way (EFBIG).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        // By default SIGXFSZ ends the process; with it ignored, the write returns an error that
        // the code under test can handle.
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lim = old_;
        // Just the soft limit is lowered. The hard limit stays as it was, so the destructor may
        // raise the soft one again.
        lim.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

}  // namespace vantoro::testing
