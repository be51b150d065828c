#pragma once
// An ordered list of 8-bit text lines, kept byte for byte.
// Loading splits at CR, LF or CR LF; a final line break adds no empty line.
// Saving ends every line with CR LF. Indexed access is checked (ListIndexError).
// Tag search compares whole lines without regard to ASCII letter case.
#include <string>
#include <string_view>
#include <vector>

namespace vantoro {

class StringList {
public:
    StringList() = default;
    explicit StringList(std::vector<std::string> lines) : lines_(std::move(lines)) {}

    static StringList FromText(std::string_view text);
    static StringList LoadFromFile(const std::string& path);  // throws FileOpenError
    void SaveToFile(const std::string& path) const;           // throws FileWriteError; atomic
    std::string Text() const;                                 // every line closed by CR LF

    int Count() const { return static_cast<int>(lines_.size()); }
    bool Empty() const { return lines_.empty(); }
    const std::string& operator[](int index) const;  // throws ListIndexError
    std::string& operator[](int index);              // throws ListIndexError
    void Set(int index, std::string value) { (*this)[index] = std::move(value); }

    void Add(std::string line) { lines_.push_back(std::move(line)); }
    void Insert(int index, std::string line);  // index 0..Count()
    void Delete(int index);
    void Clear() { lines_.clear(); }

    // First line equal to `tag` ignoring ASCII case, or -1.
    int IndexOf(std::string_view tag) const;

    const std::vector<std::string>& Lines() const { return lines_; }
    std::vector<std::string>& Lines() { return lines_; }

private:
    std::vector<std::string> lines_;
};

bool SameTextIgnoringCase(std::string_view a, std::string_view b);

}  // namespace vantoro
