#pragma once
// The dialogs the operator sees: Qt message boxes, input dialog, file and font dialogs,
// each modal over the active window.
#include "platform/gui/Dialogs.h"

namespace vantoro {

class QtDialogs : public Dialogs {
protected:
    int RunAskYesNo(const QString& title, const QString& text) override;
    int RunAskYesNoCancel(const QString& caption, const QString& text) override;
    std::optional<QString> RunInputBox(const QString& caption, const QString& prompt, const QString& value) override;
    std::optional<QString> RunOpenFile(const FileChooser& chooser) override;
    std::optional<QString> RunSaveFile(const FileChooser& chooser) override;
    std::optional<QString> RunOpenPicture(const FileChooser& chooser) override;
    std::optional<QFont> RunChooseFont(const QFont& current) override;
    void RunShowError(const QString& title, const QString& text) override;
    void RunShowInformation(const QString& title, const QString& text) override;
};

}  // namespace vantoro
