/*
 * Runs each dialog modally and turns its outcome into the answer codes or optionals of the Dialogs
 * interface. The three file choosers share RunChooser and differ only in the ChooserKind they
 * pass. An empty optional means the operator cancelled, which callers can tell apart from an empty
 * text that was accepted.
 */
#include "platform/gui/QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace vantoro {

namespace {

// Null when no window of the application is active; the dialog then has no parent.
QWidget* Owner() { return QApplication::activeWindow(); }

enum class ChooserKind { Open, Save, Picture };

std::optional<QString> RunChooser(const FileChooser& chooser, ChooserKind kind) {
    QString title = chooser.title;
    if (title.isEmpty()) title = kind == ChooserKind::Save ? QStringLiteral("Save As") : QStringLiteral("Open");
    QFileDialog dialog(Owner(), title, chooser.initialFolder);
    dialog.setAcceptMode(kind == ChooserKind::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // AnyFile also accepts a typed name that does not exist, so an Open caller may get a path to
    // no file; a picture has to exist already.
    dialog.setFileMode(kind == ChooserKind::Picture ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (kind == ChooserKind::Save && !chooser.confirmOverwrite) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = QtNameFilters(chooser.filter);
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    // Leading dots are dropped for the suffix: ".abc" and "abc" both give "abc", and dots alone
    // set none.
    QString ext = chooser.defaultExt;
    while (ext.startsWith(QLatin1Char('.'))) ext.remove(0, 1);
    if (!ext.isEmpty()) dialog.setDefaultSuffix(ext);
    if (!chooser.fileName.isEmpty()) dialog.selectFile(chooser.fileName);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    // Only the first path is returned, completed with the untrimmed defaultExt by the same call
    // ScriptedDialogs makes on its queued paths.
    return WithDefaultExt(chosen.front(), chooser.defaultExt);
}

}  // namespace

int QtDialogs::RunAskYesNo(const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, Owner());
    box.setDefaultButton(QMessageBox::Yes);
    // Escape or closing the box counts as No, although Yes is the default button.
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes ? kAnswerYes : kAnswerNo;
}

int QtDialogs::RunAskYesNoCancel(const QString& caption, const QString& text) {
    // Like the system message box: not owned by any window.
    QMessageBox box(QMessageBox::Question, caption, text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
        case QMessageBox::Yes: return kAnswerYes;
        case QMessageBox::No: return kAnswerNo;
        // Cancel, Escape and closing the box all end here.
        default: return kAnswerCancel;
    }
}

std::optional<QString> QtDialogs::RunInputBox(const QString& caption, const QString& prompt, const QString& value) {
    QInputDialog dialog(Owner());
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(value);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
}

std::optional<QString> QtDialogs::RunOpenFile(const FileChooser& chooser) { return RunChooser(chooser, ChooserKind::Open); }

std::optional<QString> QtDialogs::RunSaveFile(const FileChooser& chooser) { return RunChooser(chooser, ChooserKind::Save); }

std::optional<QString> QtDialogs::RunOpenPicture(const FileChooser& chooser) {
    return RunChooser(chooser, ChooserKind::Picture);
}

std::optional<QFont> QtDialogs::RunChooseFont(const QFont& current) {
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, current, Owner());
    // On cancel getFont returns the font it was given, so only ok tells a cancel from choosing the
    // same font again.
    if (!ok) return std::nullopt;
    return font;
}

void QtDialogs::RunShowError(const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, Owner());
    box.exec();
}

void QtDialogs::RunShowInformation(const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, Owner());
    box.exec();
}

}  // namespace vantoro
