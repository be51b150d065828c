/*
 * Answers each registry query as missing without looking at its arguments; nothing is stored.
 */
#include "platform/Registry.h"

namespace vantoro {

bool RegistryKeyExists(RegistryRoot, std::string_view) { return false; }

std::optional<std::string> ReadRegistryString(RegistryRoot, std::string_view, std::string_view) {
    return std::nullopt;
}

}  // namespace vantoro
