#pragma once
// The dialogs the operator sees: Qt message boxes, input dialog, file and font dialogs,
// each modal over the active window.
#include "platform/gui/Dialogs.h"

namespace vantoro {

class QtDialogs : public Dialogs {
public:
    int AskYesNo(const QString& title, const QString& text) override;
    int AskYesNoCancel(const QString& caption, const QString& text) override;
    std::optional<QString> InputBox(const QString& caption, const QString& prompt, const QString& value) override;
    std::optional<QString> OpenFile(const FileChooser& chooser) override;
    std::optional<QString> SaveFile(const FileChooser& chooser) override;
    std::optional<QString> OpenPicture(const FileChooser& chooser) override;
    std::optional<QFont> ChooseFont(const QFont& current) override;
    void ShowError(const QString& title, const QString& text) override;
    void ShowInformation(const QString& title, const QString& text) override;
};

}  // namespace vantoro
