#pragma once
// What the play benchmarks share: the process's CPU time, a fresh program folder, and a folder
// holding simulated controllers "ezusb-0", "ezusb-1", ... that answer as laser controllers,
// without request logs.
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

// A new program folder under the temporary folder, with its empty library folders; the path
// ends in "/".
inline std::string MakeProgramFolder(const std::string& tag = "vantoro-bench") {
    std::string pattern = (std::filesystem::temp_directory_path() / (tag + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) std::abort();
    for (const char* sub : {"Drawing", "ILDAimage", "Frames", "Section", "Effect", "EffectLIST", "Sequence", "Music",
                            "quickframe/Default", "quickList"})
        std::filesystem::create_directories(std::filesystem::path(pattern) / sub);
    return pattern + "/";
}

inline std::string MakeControllers(int count) {
    std::string pattern = (std::filesystem::temp_directory_path() / "vantoro-bench-dev-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    const unsigned char descriptor[18] = {18, 1, 0x10, 1, 0xFF, 0xFF, 0xFF, 64, 0x99, 0x99,
                                          0x66, 0x66, 1, 0, 0, 0, 0, 1};
    for (int n = 0; n < count; ++n) {
        const std::string folder = pattern + "/ezusb-" + std::to_string(n);
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/descriptor", std::ios::binary)
            .write(reinterpret_cast<const char*>(descriptor), sizeof descriptor);
    }
    return pattern;
}

inline std::string MakeController() { return MakeControllers(1); }

// A folder of `count` controllers for the whole run (the count of the first call), installed
// as VANTORO_DEVICES: the device backend is chosen once, from the environment at its first use.
// Removed at exit.
inline const std::string& ControllerForTheRun(int count = 1) {
    static const struct Folder {
        std::string path;
        explicit Folder(int n) : path(MakeControllers(n)) { ::setenv("VANTORO_DEVICES", path.c_str(), 1); }
        ~Folder() { std::filesystem::remove_all(path); }
    } folder(count);
    return folder.path;
}

}  // namespace vantoro::bench
