#pragma once
// Starts the program's windows as start-up does, over a temporary program folder, with
// scripted dialogs; ends them again when it goes.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/gui/ScriptedDialogs.h"

namespace vantoro::test {

class AppFixture {
public:
    struct Options {
        // Bytes of the settings file; none: no settings file at all.
        std::optional<std::string> Settings;
        // The library folders of a new program folder (with one quickframe tab "Default").
        bool LibraryFolders = true;
        // Runs on the new program folder (ending in "/") before the windows are created.
        std::function<void(const std::string& folder)> BeforeStart;
    };

    AppFixture();
    explicit AppFixture(Options options);
    ~AppFixture();
    AppFixture(const AppFixture&) = delete;
    AppFixture& operator=(const AppFixture&) = delete;

    // The program folder, ending in "/".
    const std::string& Folder() const { return folder_; }
    std::string Path(const std::string& relative) const { return folder_ + relative; }
    ScriptedDialogs& Dialogs() { return *dialogs_; }

    // The program folder is made before the windows; use this to fill it first.
    static std::string MakeProgramFolder(const Options& options);

private:
    std::string folder_;
    std::unique_ptr<ScriptedDialogs> dialogs_;
    std::unique_ptr<DialogsOverride> override_;
};

}  // namespace vantoro::test
