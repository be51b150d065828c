#pragma once
// The Select device window's "Reset device": every pipe transfer of a controller is aborted,
// then its 8051 is held in reset and let run again.
#include <functional>
#include <string>
#include <vector>

namespace vantoro {

// Resets the master (its pipes 1, 3 and 5 aborted first) and then each extra device in order
// (pipes 1, 2 and 3). Controllers are named by their captions ("Usb-N"). The pipe aborts'
// results are not looked at. A failed reset is handed to `failed` at once, before the next
// device is touched. Returns the captions whose reset failed, in order.
std::vector<std::string> ResetControllers(const std::string& masterCaption,
                                          const std::vector<std::string>& extraCaptions,
                                          const std::function<void(const std::string& caption)>& failed = {});

}  // namespace vantoro
