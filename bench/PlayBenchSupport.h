#pragma once
// What the play benchmarks share: the process's CPU time, and a folder holding one simulated
// controller "ezusb-0" that answers as a laser controller, without a request log.
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace vantoro::bench {

inline double ProcessCpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

inline std::string MakeController() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vantoro-bench-dev-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    std::filesystem::create_directories(pattern + "/ezusb-0");
    const unsigned char descriptor[18] = {18, 1, 0x10, 1, 0xFF, 0xFF, 0xFF, 64, 0x99, 0x99,
                                          0x66, 0x66, 1, 0, 0, 0, 0, 1};
    std::ofstream(pattern + "/ezusb-0/descriptor", std::ios::binary)
        .write(reinterpret_cast<const char*>(descriptor), sizeof descriptor);
    return pattern;
}

// One controller folder for the whole run, installed as VANTORO_DEVICES: the device backend
// is chosen once, from the environment at its first use. Removed at exit.
inline const std::string& ControllerForTheRun() {
    static const struct Folder {
        std::string path = MakeController();
        Folder() { ::setenv("VANTORO_DEVICES", path.c_str(), 1); }
        ~Folder() { std::filesystem::remove_all(path); }
    } folder;
    return folder.path;
}

}  // namespace vantoro::bench
