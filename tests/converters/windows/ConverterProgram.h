#pragma once
// The program started over a folder the test fills, with the Converter window at hand.
#include <functional>
#include <string>

#include "converters/windows/TForm9.h"
#include "core/settings/SettingsFile.h"
#include "support/AppFixture.h"

namespace vantoro::test {

class ConverterProgram {
public:
    explicit ConverterProgram(std::function<void(const std::string&)> fill) : app_(Options(std::move(fill))), form(Form9) {}
    std::string Path(const std::string& relative) const { return app_.Path(relative); }
    ScriptedDialogs& Dialogs() { return app_.Dialogs(); }

private:
    static AppFixture::Options Options(std::function<void(const std::string&)> fill) {
        AppFixture::Options options;
        options.Settings = DefaultSettingsLines().Text();
        options.BeforeStart = std::move(fill);
        return options;
    }
    AppFixture app_;

public:
    TForm9* form;
};

}  // namespace vantoro::test
