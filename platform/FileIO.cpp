#include "platform/FileIO.h"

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

std::optional<std::string> TryReadWholeFile(const std::string& path) {
    struct stat st{};
    const int fd = OpenRegularFile(path, st);
    if (fd < 0) return std::nullopt;
    std::string data;
    data.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    for (;;) {
        if (got == data.size()) data.resize(data.size() + 65536);
        const ssize_t n = ::read(fd, data.data() + got, data.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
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

void WriteFileAtomic(const std::string& path, std::string_view bytes) {
    std::string temp = path + ".tmpXXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) throw FileWriteError(path, std::strerror(errno));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            ::unlink(temp.c_str());
            throw FileWriteError(path, std::strerror(err));
        }
        done += static_cast<size_t>(n);
    }
    // Keep the permissions of the file being replaced, else the usual 0644 less umask.
    struct stat st{};
    if (::stat(path.c_str(), &st) == 0) {
        ::fchmod(fd, st.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        throw FileWriteError(path, std::strerror(err));
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        throw FileWriteError(path, std::strerror(err));
    }
}

}  // namespace vantoro
