/*
 * Defines the one shared object that holds the live output settings.
 */
#include "core/settings/OutputSettings.h"

namespace vantoro {

OutputSettingsT OutputSettings;

}  // namespace vantoro
