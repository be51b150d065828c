#pragma once
// The system registry. This platform has none: every key reads as missing, so callers take
// their "key not found" course (for the media player: the configured player path alone).
#include <optional>
#include <string>
#include <string_view>

namespace vantoro {

enum class RegistryRoot { LocalMachine, CurrentUser };

// Whether `key` can be opened for reading. Always false.
bool RegistryKeyExists(RegistryRoot root, std::string_view key);

// The string value `name` of `key`, or nothing when the key or value is missing. Always nothing.
std::optional<std::string> ReadRegistryString(RegistryRoot root, std::string_view key,
                                              std::string_view name);

}  // namespace vantoro
