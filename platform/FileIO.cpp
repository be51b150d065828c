#include "platform/FileIO.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Errors.h"

namespace vantoro {

namespace {

// Opens a regular file for plain blocking reads, or returns -1.
int OpenRegularFile(const std::string& path, struct stat& st) {
    // Opening without blocking: a FIFO would otherwise wait here for a writer forever, and a
    // terminal would become our controlling one. Only a regular file is read; a FIFO, a device
    // or a folder is a file that cannot be opened.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    // Plain blocking reads from here on, whatever the file system makes of the flag.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

}  // namespace

namespace {

// Reads the opened regular file `fd` whole (`size`: its size as fstat told it) and closes it.
std::optional<std::string> ReadOpenedFile(int fd, size_t size) {
    // Whether a failed read may be tried again: interrupted, or opened without blocking on a
    // file system that honours the flag for files (it is cleared then).
    const auto mayRetry = [fd] {
        if (errno == EINTR) return true;
        if (errno != EAGAIN) return false;
        const int flags = ::fcntl(fd, F_GETFL);
        return flags >= 0 && (flags & O_NONBLOCK) && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
    };
    std::string data;
    data.resize(size);
    size_t got = 0;
    for (;;) {
        if (got == data.size()) {
            // The size is read; a small probe tells the end of the file from a file that grew,
            // so a file read whole costs no zero-filled room it does not need.
            char probe[512];
            const ssize_t n = ::read(fd, probe, sizeof probe);
            if (n < 0) {
                if (mayRetry()) continue;
                ::close(fd);
                return std::nullopt;
            }
            if (n == 0) break;
            // The file grew: read on into larger room.
            data.resize(got + static_cast<size_t>(n) + 65536);
            std::memcpy(data.data() + got, probe, static_cast<size_t>(n));
            got += static_cast<size_t>(n);
            continue;
        }
        const ssize_t n = ::read(fd, data.data() + got, data.size() - got);
        if (n < 0) {
            if (mayRetry()) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    data.resize(got);
    return data;
}

}  // namespace

std::optional<std::string> TryReadWholeFile(const std::string& path) {
    struct stat st{};
    const int fd = OpenRegularFile(path, st);
    if (fd < 0) return std::nullopt;
    return ReadOpenedFile(fd, static_cast<size_t>(st.st_size));
}

FolderReader::FolderReader(const std::string& folder)
    : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}

FolderReader::~FolderReader() {
    if (fd_ >= 0) ::close(fd_);
}

std::optional<std::string> FolderReader::TryRead(const std::string& name) const {
    if (fd_ < 0 || name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\\') != std::string::npos || name.find('\0') != std::string::npos)
        return std::nullopt;
    // Opened without blocking and read only when it is a regular file, as every read is.
    const int fd = ::openat(fd_, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    return ReadOpenedFile(fd, static_cast<size_t>(st.st_size));
}

std::optional<std::string> TryReadFileHead(const std::string& path, int lineCount) {
    struct stat st{};
    const int fd = OpenRegularFile(path, st);
    if (fd < 0) return std::nullopt;
    constexpr size_t kChunk = 4096;
    std::string data;
    int ends = 0;  // line ends seen; a CR LF pair counts once
    bool lastWasCr = false;
    while (ends < lineCount && data.size() < kFileHeadLimit) {
        const size_t got = data.size();
        data.resize(got + kChunk);
        const ssize_t n = ::read(fd, data.data() + got, kChunk);
        if (n < 0) {
            if (errno == EINTR) {
                data.resize(got);
                continue;
            }
            ::close(fd);
            return std::nullopt;
        }
        data.resize(got + static_cast<size_t>(n));
        if (n == 0) break;
        for (size_t i = got; i < data.size() && ends < lineCount; ++i) {
            const char c = data[i];
            if (c == '\r' || (c == '\n' && !lastWasCr)) ++ends;
            lastWasCr = c == '\r';
        }
    }
    ::close(fd);
    return data;
}

std::string ReadWholeFile(const std::string& path) {
    if (auto data = TryReadWholeFile(path)) return std::move(*data);
    throw FileOpenError(path);
}

namespace {

// The temporary file for `path`: a hidden file beside it, "dir/.name.tmpXXXXXX".
std::string TemporaryPattern(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(0, nameAt) + "." + path.substr(nameAt) + ".tmpXXXXXX";
}

// The process's file-creation mask, read once: reading it means setting it, which must not
// happen while another thread may be creating a file.
mode_t ProcessUmask() {
    static const mode_t mask = [] {
        const mode_t m = ::umask(0);
        ::umask(m);
        return m;
    }();
    return mask;
}
// Read at start-up, before any thread of the program runs.
[[maybe_unused]] const mode_t kUmaskAtStart = ProcessUmask();

// Writes `bytes` to a new temporary file beside `path` with the permissions `path` has (else
// 0666 less the umask, as a new file gets), flushed to disk when `flush` is set. Returns its name; on failure
// nothing is left and FileWriteError is thrown.
std::string WriteTemporary(const std::string& path, std::string_view bytes, bool flush) {
    std::string temp = TemporaryPattern(path);
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) throw FileWriteError(path, std::strerror(errno));
    const auto fail = [&](int err) {
        ::close(fd);
        ::unlink(temp.c_str());
        throw FileWriteError(path, std::strerror(err));
    };
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(errno);
        }
        done += static_cast<size_t>(n);
    }
    struct stat st{};
    ::fchmod(fd, ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0666 & ~ProcessUmask());
    if (flush && ::fsync(fd) != 0) fail(errno);
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        throw FileWriteError(path, std::strerror(err));
    }
    return temp;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

void WriteFileAtomic(const std::string& path, std::string_view bytes) {
    const std::string temp = WriteTemporary(path, bytes, true);
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        throw FileWriteError(path, std::strerror(err));
    }
}

AtomicFileBatch::~AtomicFileBatch() { Discard(); }

void AtomicFileBatch::Add(const std::string& path, std::string_view bytes) {
    std::string temp = WriteTemporary(path, bytes, false);
    pending_.push_back({path, std::move(temp)});
}

void AtomicFileBatch::Discard() {
    for (const Staged& file : pending_) ::unlink(file.Temporary.c_str());
    pending_.clear();
}

void AtomicFileBatch::Commit(const std::function<void(const std::string& path)>& committed) {
    // One flush per file system that holds a pending file: every byte is on disk before any
    // target is replaced.
    std::vector<std::string> folders;
    std::vector<dev_t> flushed;
    for (const Staged& file : pending_) {
        std::string folder = FolderOf(file.Temporary);
        if (std::find(folders.begin(), folders.end(), folder) != folders.end()) continue;
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        struct stat st{};
        int err = 0;
        if (fd < 0 || ::fstat(fd, &st) != 0) {
            err = errno;
        } else if (std::find(flushed.begin(), flushed.end(), st.st_dev) == flushed.end()) {
            if (::syncfs(fd) != 0) err = errno;
            else flushed.push_back(st.st_dev);
        }
        if (fd >= 0) ::close(fd);
        if (err != 0) {
            const std::string target = file.Target;
            Discard();
            throw FileWriteError(target, std::strerror(err));
        }
        folders.push_back(std::move(folder));
    }
    std::vector<Staged> files = std::move(pending_);
    pending_.clear();
    for (size_t i = 0; i < files.size(); ++i) {
        if (::rename(files[i].Temporary.c_str(), files[i].Target.c_str()) != 0) {
            const int err = errno;
            for (size_t k = i; k < files.size(); ++k) ::unlink(files[k].Temporary.c_str());
            throw FileWriteError(files[i].Target, std::strerror(err));
        }
        if (!committed) continue;
        try {
            committed(files[i].Target);
        } catch (...) {
            for (size_t k = i + 1; k < files.size(); ++k) ::unlink(files[k].Temporary.c_str());
            throw;
        }
    }
}

}  // namespace vantoro
