#pragma once
// The list of extra devices (captions "Usb-N") that receive a copy of every packet, as the
// Select device window edits it. The master is never among them.
#include <string>
#include <string_view>
#include <vector>

namespace vantoro {

// Whether two captions name the same device (letter case ignored).
bool SameCaption(std::string_view a, std::string_view b);

// The entries of `extras` that are among `found`, in their order (after a scan).
std::vector<std::string> KeepFoundExtras(const std::vector<std::string>& extras,
                                         const std::vector<std::string>& found);

// Every found controller but the one at `masterPosition`, in order (the All button).
std::vector<std::string> AllButMaster(const std::vector<std::string>& found, int masterPosition);

// A device box ticked or unticked: a ticked caption is appended unless it is listed already,
// an unticked one loses its first entry. The master's own box changes nothing.
void TickExtra(std::vector<std::string>& extras, const std::string& caption, bool ticked,
               const std::string& masterCaption);

// Removes the first entry equal to `caption`.
void RemoveExtra(std::vector<std::string>& extras, const std::string& caption);

}  // namespace vantoro
