/*
 * Splits text into lines, joins them again and checks indexes before touching a line. LoadFromFile
 * and SaveToFile only put a whole-file read or write around FromText and Text, so the rules for
 * line breaks live in those two. A round trip therefore turns each line break into CR LF and adds
 * one after a last line that had none.
 */
#include "platform/StringList.h"

#include "platform/Errors.h"
#include "platform/FileIO.h"

namespace vantoro {

bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

StringList StringList::FromText(std::string_view text) {
    StringList list;
    size_t start = 0;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            list.lines_.emplace_back(text.substr(start, i - start));
            // CR LF counts as one break: in "a\r\nb" i steps from 1 to 2 and start becomes 3, so
            // no empty line appears between a and b.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            start = i + 1;
        }
        ++i;
    }
    // Keeps a last line that has no break; after "a\n" start is 2, the size of the text, and
    // nothing is added.
    if (start < text.size()) list.lines_.emplace_back(text.substr(start));
    return list;
}

StringList StringList::LoadFromFile(const std::string& path) {
    return FromText(ReadWholeFile(path));
}

std::string StringList::Text() const {
    size_t size = 0;
    for (const auto& l : lines_) size += l.size() + 2;
    std::string out;
    out.reserve(size);
    for (const auto& l : lines_) {
        out += l;
        out += "\r\n";
    }
    return out;
}

void StringList::SaveToFile(const std::string& path) const { WriteFileAtomic(path, Text()); }

const std::string& StringList::operator[](int index) const {
    if (index < 0 || index >= Count()) throw ListIndexError(index);
    return lines_[static_cast<size_t>(index)];
}

std::string& StringList::operator[](int index) {
    if (index < 0 || index >= Count()) throw ListIndexError(index);
    return lines_[static_cast<size_t>(index)];
}

void StringList::Insert(int index, std::string line) {
    // Count() itself is allowed here and appends the line, unlike in Delete and operator[].
    if (index < 0 || index > Count()) throw ListIndexError(index);
    lines_.insert(lines_.begin() + index, std::move(line));
}

void StringList::Delete(int index) {
    if (index < 0 || index >= Count()) throw ListIndexError(index);
    lines_.erase(lines_.begin() + index);
}

int StringList::IndexOf(std::string_view tag) const {
    for (int i = 0; i < Count(); ++i)
        if (SameTextIgnoringCase(lines_[static_cast<size_t>(i)], tag)) return i;
    return -1;
}

}  // namespace vantoro
