#pragma once
// A fresh folder below the system's temporary folder, removed with the object.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace vantoro::test {

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vantoro-text-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder with a trailing "/", as the program folder is passed around.
    std::string Folder() const { return path_ + "/"; }

    // Writes `bytes` exactly to folder/relative, creating the sub-folders; returns the path.
    std::string Write(const std::string& relative, const std::string& bytes) const {
        const std::filesystem::path file = std::filesystem::path(path_) / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
        return file.string();
    }

private:
    std::string path_;
};

}  // namespace vantoro::test
