/*
 * Makes a temporary program folder, fills it as the options ask, and creates the application's
 * windows over it. The folder, the scripted dialogs and the folder override are all in place
 * before the windows are created. Teardown starts with the windows and removes the folder last.
 */
#include "support/AppFixture.h"

#include <QApplication>
#include <cstdlib>
#include <filesystem>

#include "app/AllWindows.h"
#include "platform/FileIO.h"

namespace vantoro::test {

std::string AppFixture::MakeProgramFolder(const Options& options) {
    std::string pattern = (std::filesystem::temp_directory_path() / "vantoro-app-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so pattern holds the real path afterwards.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary program folder");
    const std::filesystem::path root(pattern);
    if (options.LibraryFolders) {
        for (const char* sub : {"Drawing", "ILDAimage", "Frames", "Section", "Effect", "EffectLIST",
                                "Sequence", "Music", "quickframe/Default", "quickList"})
            std::filesystem::create_directories(root / sub);
    }
    if (options.Settings) WriteFileAtomic((root / "Vantoro02.ini").string(), *options.Settings);
    if (options.BeforeStart) options.BeforeStart(pattern + "/");
    return pattern + "/";
}

AppFixture::AppFixture() : AppFixture(Options{}) {}

AppFixture::AppFixture(Options options)
    : folder_(MakeProgramFolder(options)),
      dialogs_(std::make_unique<ScriptedDialogs>()),
      override_(std::make_unique<DialogsOverride>(*dialogs_)) {
    SetProgramFolderOverride(folder_);
    QApplication::setApplicationName(QString::fromLatin1(kApplicationTitle));
    CreateAllWindows();
}

AppFixture::~AppFixture() {
    DestroyAllWindows();
    SetProgramFolderOverride({});
    override_.reset();
    // With an error_code a failed removal is reported, not thrown; an exception leaving a
    // destructor would end the process.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

}  // namespace vantoro::test
