// Writes the default settings file into the program folder at build time.
#include <cstdio>

#include "core/settings/SettingsFile.h"
#include "platform/Errors.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_default_ini PATH\n");
        return 2;
    }
    try {
        vantoro::DefaultSettingsLines().SaveToFile(argv[1]);
    } catch (const vantoro::PlatformError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
