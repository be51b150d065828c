#include "output/devices/SimulatedBackend.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "output/devices/DeviceName.h"
#include "output/devices/EzUsbControl.h"
#include "output/devices/Packets.h"
#include "platform/FileIO.h"

namespace vantoro {

// Controllers are known by their folder path; one plugged in again keeps its speed byte.
struct SimulatedDeviceBackend::State {
    Pacer pacer;
    std::mutex mutex;
    std::map<std::string, std::uint8_t> speeds;  // guarded by mutex

    std::uint8_t SpeedByte(const std::string& id) {
        std::lock_guard lock(mutex);
        const auto it = speeds.find(id);
        return it == speeds.end() ? 0 : it->second;
    }
    void SetSpeedByte(const std::string& id, std::uint8_t speed) {
        std::lock_guard lock(mutex);
        speeds[id] = speed;
    }
    void Pace(std::chrono::nanoseconds duration) {
        if (duration.count() <= 0) return;
        if (pacer) {
            pacer(duration);
        } else {
            std::this_thread::sleep_for(duration);
        }
    }
};

namespace {

// Sequence numbers of logged requests, shared by every simulated controller of the process.
// Numbering and appending happen under one lock so each log holds its lines in number order.
std::mutex gLogMutex;
std::uint64_t gLogSequence = 0;  // guarded by gLogMutex

bool IsFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void AppendHex(std::string& text, std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    for (std::uint8_t b : bytes) {
        text += kDigits[b >> 4];
        text += kDigits[b & 0x0F];
    }
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Appends "seq " + the body `describe` writes + "\n" when the log file exists; never creates
// it. The body is put together only for a log that is there: a play writes a frame of several
// thousand bytes many times a second, and its hex text is wasted work when nothing logs.
template <typename Describe>
void LogRequest(const std::string& folder, Describe&& describe) {
    const std::string path = folder + "/requests.log";
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) return;
    std::string body;
    describe(body);
    {
        std::lock_guard lock(gLogMutex);
        const std::string line = std::to_string(++gLogSequence) + " " + body + "\n";
        WriteAll(fd, line);
    }
    ::close(fd);
}

std::optional<DeviceDescriptor> ReadDescriptorFile(const std::string& folder) {
    const auto bytes = TryReadWholeFile(folder + "/descriptor");
    DeviceDescriptor descriptor{};
    // A descriptor file is exactly 18 bytes; anything else is a broken fixture.
    if (!bytes || bytes->size() != descriptor.size()) return std::nullopt;
    std::copy(bytes->begin(), bytes->end(), descriptor.begin());
    return descriptor;
}

class SimulatedConnection : public DeviceConnection {
public:
    SimulatedConnection(std::shared_ptr<SimulatedDeviceBackend::State> state, std::string folder)
        : state_(std::move(state)), folder_(std::move(folder)) {}

    bool Control(const ControlRequest& request) override {
        // A controller unplugged since it was opened fails its requests.
        if (!IsFolder(folder_)) return false;
        switch (request.Code) {
            case kIoctlGetDeviceDescriptor: return Descriptor(request);
            case kIoctlVendorRequest: return Vendor(request);
            case kIoctlAbortPipe: return Abort(request);
            case kIoctlBulkWrite: return Write(request);
            default: return false;
        }
    }

private:
    bool Descriptor(const ControlRequest& request) {
        LogRequest(folder_, [](std::string& body) { body = "D"; });
        const auto descriptor = ReadDescriptorFile(folder_);
        if (!descriptor || request.Receive.size() != descriptor->size()) return false;
        std::copy(descriptor->begin(), descriptor->end(), request.Receive.begin());
        return true;
    }

    bool Vendor(const ControlRequest& request) {
        if (request.Input.size() != sizeof(VendorRequestBuffer)) return false;
        LogRequest(folder_, [&](std::string& body) {
            body = "V ";
            AppendHex(body, request.Input);
        });
        return true;
    }

    bool Abort(const ControlRequest& request) {
        if (request.Input.size() != sizeof(PipeBuffer)) return false;
        const std::uint32_t pipe = UnpackPipeNumber(request.Input.first<4>());
        LogRequest(folder_, [&](std::string& body) { body = "A " + std::to_string(pipe); });
        return true;
    }

    bool Write(const ControlRequest& request) {
        if (request.Input.size() != sizeof(PipeBuffer)) return false;
        const std::uint32_t pipe = UnpackPipeNumber(request.Input.first<4>());
        LogRequest(folder_, [&](std::string& body) {
            body = "W " + std::to_string(pipe) + " ";
            body.reserve(body.size() + 2 * request.Send.size());
            AppendHex(body, request.Send);
        });
        if (request.Send.size() == 2) state_->SetSpeedByte(folder_, request.Send[1]);
        state_->Pace(SimulatedWriteDuration(request.Send.size(), state_->SpeedByte(folder_)));
        return true;
    }

    std::shared_ptr<SimulatedDeviceBackend::State> state_;
    std::string folder_;
};

}  // namespace

std::uint32_t SimulatedPointRate(std::uint8_t speedByte) { return ScanPointRate(speedByte); }

std::chrono::nanoseconds SimulatedWriteDuration(std::size_t length, std::uint8_t speedByte) {
    return FrameScanDuration(length, speedByte);
}

SimulatedDeviceBackend::SimulatedDeviceBackend(std::string folder, Pacer pacer)
    : folder_(std::move(folder)), state_(std::make_shared<State>()) {
    state_->pacer = std::move(pacer);
}

std::unique_ptr<DeviceConnection> SimulatedDeviceBackend::Open(int number) {
    if (number < 0) return nullptr;
    const std::string path = folder_ + "/" + DeviceFileName(number);
    if (!IsFolder(path)) return nullptr;
    return std::make_unique<SimulatedConnection>(state_, path);
}

}  // namespace vantoro
