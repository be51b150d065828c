/*
 * Edits caption lists in their given order, without sorting them or removing duplicates already
 * there. Two functions build a new list, while RemoveExtra and TickExtra change the caller's. Only
 * the check against the master ignores letter case; list searches compare exactly, so unticking
 * "usb-1" leaves "Usb-1" in place.
 */
#include "output/play/ExtraDevices.h"

#include <algorithm>

namespace vantoro {

bool SameCaption(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // Lowers A to Z only, whatever the locale: 'A' (65) becomes 'a' (97).
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        return lower(x) == lower(y);
    });
}

std::vector<std::string> KeepFoundExtras(const std::vector<std::string>& extras,
                                         const std::vector<std::string>& found) {
    std::vector<std::string> kept;
    for (const std::string& extra : extras)
        if (std::find(found.begin(), found.end(), extra) != found.end()) kept.push_back(extra);
    return kept;
}

std::vector<std::string> AllButMaster(const std::vector<std::string>& found, int masterPosition) {
    std::vector<std::string> extras;
    // Position 1 of three leaves entries 0 and 2; a position outside the list, such as -1, leaves
    // out none.
    for (size_t i = 0; i < found.size(); ++i)
        if (static_cast<int>(i) != masterPosition) extras.push_back(found[i]);
    return extras;
}

void RemoveExtra(std::vector<std::string>& extras, const std::string& caption) {
    const auto it = std::find(extras.begin(), extras.end(), caption);
    if (it != extras.end()) extras.erase(it);
}

void TickExtra(std::vector<std::string>& extras, const std::string& caption, bool ticked,
               const std::string& masterCaption) {
    if (SameCaption(caption, masterCaption)) return;
    if (!ticked) {
        RemoveExtra(extras, caption);
        return;
    }
    if (std::find(extras.begin(), extras.end(), caption) == extras.end()) extras.push_back(caption);
}

}  // namespace vantoro
