#pragma once
// Test fixture: a temporary folder of simulated laser controllers, installed as the device
// backend for the life of the fixture, with helpers to add, unplug and read controllers.
//
//   SimulatedDevices devices;              // empty folder, installed
//   devices.AddController(3);              // "ezusb-3", controller ids, logging requests
//   ... code under test writes to "ezusb-3" ...
//   auto log = devices.Requests(3);        // parsed request lines, in call order
//
// VANTORO_DEVICES is set to the folder as well (and restored afterwards), for code that
// chooses its backend from the environment.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "output/devices/DeviceBackend.h"
#include "output/devices/DeviceName.h"
#include "output/devices/EzUsbControl.h"
#include "output/devices/SimulatedBackend.h"

namespace vantoro::test {

// One line of a controller's request log.
struct LoggedRequest {
    std::uint64_t Seq = 0;
    char Kind = 0;                   // 'W' bulk write, 'V' vendor request, 'A' abort pipe, 'D' descriptor
    std::uint32_t Pipe = 0;          // W and A
    std::vector<std::uint8_t> Bytes; // W: the data sent; V: the 10-byte request block
    std::string Line;                // the line as written
};

inline std::vector<std::uint8_t> ParseHexBytes(const std::string& hex) {
    if (hex.size() % 2 != 0) throw std::runtime_error("odd hex length: " + hex);
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

// Parses one log line; throws std::runtime_error on a malformed line.
inline LoggedRequest ParseRequestLine(const std::string& line) {
    LoggedRequest r;
    r.Line = line;
    std::istringstream in(line);
    std::string kind;
    if (!(in >> r.Seq >> kind) || kind.size() != 1) throw std::runtime_error("bad log line: " + line);
    r.Kind = kind[0];
    std::string hex;
    switch (r.Kind) {
        case 'W':
            if (!(in >> r.Pipe)) throw std::runtime_error("bad log line: " + line);
            in >> hex;  // empty for an empty write
            r.Bytes = ParseHexBytes(hex);
            break;
        case 'V':
            if (!(in >> hex)) throw std::runtime_error("bad log line: " + line);
            r.Bytes = ParseHexBytes(hex);
            break;
        case 'A':
            if (!(in >> r.Pipe)) throw std::runtime_error("bad log line: " + line);
            break;
        case 'D': break;
        default: throw std::runtime_error("bad log line: " + line);
    }
    std::string rest;
    if (in >> rest) throw std::runtime_error("bad log line: " + line);
    return r;
}

// A device descriptor with the given identifiers (the controller's by default).
inline DeviceDescriptor MakeDescriptor(std::uint16_t vendor = kControllerVendorId,
                                       std::uint16_t product = kControllerProductId) {
    return {18,   1,    0x10, 0x01, 0xFF, 0xFF, 0xFF, 64,
            static_cast<std::uint8_t>(vendor & 0xFF), static_cast<std::uint8_t>(vendor >> 8),
            static_cast<std::uint8_t>(product & 0xFF), static_cast<std::uint8_t>(product >> 8),
            0x01, 0x00, 0, 0, 0, 1};
}

class SimulatedDevices {
public:
    // `pacer` replaces the controllers' real-time pacing (for example to record the
    // durations instead of sleeping); empty keeps the real pacing.
    explicit SimulatedDevices(SimulatedDeviceBackend::Pacer pacer = {}) {
        std::string pattern = (std::filesystem::temp_directory_path() / "vantoro-devices-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        folder_ = pattern;
        if (const char* old = std::getenv("VANTORO_DEVICES")) oldEnv_ = old;
        ::setenv("VANTORO_DEVICES", folder_.c_str(), 1);
        backend_ = std::make_shared<SimulatedDeviceBackend>(folder_, std::move(pacer));
        SetDeviceBackend(backend_);
    }

    ~SimulatedDevices() {
        SetDeviceBackend(nullptr);  // the next use chooses again from the environment
        if (oldEnv_) {
            ::setenv("VANTORO_DEVICES", oldEnv_->c_str(), 1);
        } else {
            ::unsetenv("VANTORO_DEVICES");
        }
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    SimulatedDevices(const SimulatedDevices&) = delete;
    SimulatedDevices& operator=(const SimulatedDevices&) = delete;

    const std::string& Folder() const { return folder_; }
    std::string DeviceFolder(int number) const { return folder_ + "/" + DeviceFileName(number); }
    std::string LogPath(int number) const { return DeviceFolder(number) + "/requests.log"; }

    // A device at `number` answering the descriptor request with `descriptor` (no file when
    // nothing), logging its requests when `logRequests`. A new device is made complete beside
    // the folder and then renamed into place, so code running meanwhile sees it plugged in
    // with its descriptor and log already there, never half made.
    void AddDevice(int number, std::optional<DeviceDescriptor> descriptor, bool logRequests = true) {
        const std::string target = DeviceFolder(number);
        const bool plugIn = !std::filesystem::exists(target);
        const std::string folder = plugIn ? folder_ + "/.plugging-" + DeviceFileName(number) : target;
        std::filesystem::create_directories(folder);
        if (descriptor) {
            std::ofstream out(folder + "/descriptor", std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(descriptor->data()),
                      static_cast<std::streamsize>(descriptor->size()));
        }
        if (logRequests) std::ofstream(folder + "/requests.log", std::ios::app);
        if (plugIn) std::filesystem::rename(folder, target);
    }

    // A laser controller at `number`.
    void AddController(int number, bool logRequests = true) { AddDevice(number, MakeDescriptor(), logRequests); }

    // Unplugs the device.
    void Remove(int number) { std::filesystem::remove_all(DeviceFolder(number)); }

    // Empties the device's request log.
    void ClearLog(int number) { std::ofstream(LogPath(number), std::ios::trunc); }

    // The complete lines of the device's log as it was when the read began; a last line still
    // being written (no line break yet) is left out, so the log can be read while a worker
    // writes to it. Reading only what was there keeps every read finite: a worker that appends
    // faster than the log is read would otherwise keep the read from ever reaching the end.
    std::vector<std::string> LogLines(int number) const {
        const std::string text = LogText(number);
        std::vector<std::string> lines;
        for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
            lines.push_back(text.substr(start, end - start));
        }
        return lines;
    }

    // The number of bulk writes in the device's log so far, without decoding their bytes:
    // cheap enough to poll while a play writes large frames.
    std::size_t WriteCount(int number) const {
        const std::string text = LogText(number);
        std::size_t count = 0;
        for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
            const std::size_t kind = text.find(' ', start) + 1;  // "seq W pipe ..."
            if (kind > 0 && kind < end && text[kind] == 'W') ++count;
        }
        return count;
    }

    std::vector<LoggedRequest> Requests(int number) const {
        std::vector<LoggedRequest> requests;
        for (const std::string& line : LogLines(number)) requests.push_back(ParseRequestLine(line));
        return requests;
    }

    // The data of the device's bulk writes, in order.
    std::vector<std::vector<std::uint8_t>> Writes(int number) const {
        std::vector<std::vector<std::uint8_t>> writes;
        for (const LoggedRequest& r : Requests(number)) {
            if (r.Kind == 'W') writes.push_back(r.Bytes);
        }
        return writes;
    }

private:
    // The bytes the device's log holds now (empty when there is none).
    std::string LogText(int number) const {
        std::ifstream in(LogPath(number), std::ios::binary | std::ios::ate);
        if (!in) return {};
        const std::streamoff size = in.tellg();
        if (size <= 0) return {};
        std::string text(static_cast<std::size_t>(size), '\0');
        in.seekg(0);
        in.read(text.data(), size);
        text.resize(static_cast<std::size_t>(in.gcount()));  // emptied meanwhile: what was read
        return text;
    }

    std::string folder_;
    std::optional<std::string> oldEnv_;
    std::shared_ptr<SimulatedDeviceBackend> backend_;
};

}  // namespace vantoro::test
