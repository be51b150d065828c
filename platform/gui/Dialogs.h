#pragma once
// Every dialog the program shows goes through one replaceable object, so that window tests
// can script the operator's answers and read back every question that was asked.
// Question answers use the platform's numbers: Yes 6, No 7, Cancel 2.
#include <QFont>
#include <QString>
#include <optional>

namespace vantoro {

inline constexpr int kAnswerYes = 6;
inline constexpr int kAnswerNo = 7;
inline constexpr int kAnswerCancel = 2;

// What a file chooser starts with. `filter` is in the stored form "Description|*.ext|..."
// ("ilf|*.ilf", "Binary Files(*.bin)|*.bin", patterns of one entry separated by ";").
// A chosen name without an extension gets `defaultExt` (given without the dot).
struct FileChooser {
    QString title;
    QString filter;
    QString defaultExt;
    QString initialFolder;
    QString fileName;
    bool confirmOverwrite = false;  // save chooser: ask before choosing an existing file
};

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A confirmation with Yes and No: 6 or 7 (closing the box is No).
    virtual int AskYesNo(const QString& title, const QString& text) = 0;
    // A question with Yes, No and Cancel, titled `caption`: 6, 7 or 2 (closing is Cancel).
    virtual int AskYesNoCancel(const QString& caption, const QString& text) = 0;
    // The typed text after OK; nothing after Cancel.
    virtual std::optional<QString> InputBox(const QString& caption, const QString& prompt,
                                            const QString& value) = 0;
    // The chosen path; nothing when cancelled.
    virtual std::optional<QString> OpenFile(const FileChooser& chooser) = 0;
    virtual std::optional<QString> SaveFile(const FileChooser& chooser) = 0;
    virtual std::optional<QString> OpenPicture(const FileChooser& chooser) = 0;
    // The chosen font; nothing when cancelled.
    virtual std::optional<QFont> ChooseFont(const QFont& current) = 0;
    // The error box (an exception that reached an event handler's end).
    virtual void ShowError(const QString& title, const QString& text) = 0;
    // A plain message with an OK button.
    virtual void ShowInformation(const QString& title, const QString& text) = 0;
};

// The dialogs in use: the Qt ones unless SetDialogs installed others.
Dialogs& CurrentDialogs();
// Installs `dialogs` (not owned; nullptr goes back to the Qt ones) and returns the previous.
Dialogs* SetDialogs(Dialogs* dialogs);

// Installs dialogs for the lifetime of the object and puts the previous ones back after.
class DialogsOverride {
public:
    explicit DialogsOverride(Dialogs& dialogs) : previous_(SetDialogs(&dialogs)) {}
    ~DialogsOverride() { SetDialogs(previous_); }
    DialogsOverride(const DialogsOverride&) = delete;
    DialogsOverride& operator=(const DialogsOverride&) = delete;

private:
    Dialogs* previous_;
};

// The application title: the title of the error box and of plain messages.
QString ApplicationTitle();

// Shortcuts through CurrentDialogs().
int AskYesNo(const QString& text);  // titled "Confirm"
int AskYesNoCancel(const QString& caption, const QString& text);
std::optional<QString> InputBox(const QString& caption, const QString& prompt, const QString& value);
std::optional<QString> ChooseOpenFile(const FileChooser& chooser);
std::optional<QString> ChooseSaveFile(const FileChooser& chooser);
std::optional<QString> ChooseOpenPicture(const FileChooser& chooser);
std::optional<QFont> ChooseFont(const QFont& current);
void ShowMessage(const QString& text);  // titled with the application title
void ShowMessageBox(const QString& caption, const QString& text);

// `path` with "." + `defaultExt` added when its file name has no extension (and is not empty).
QString WithDefaultExt(const QString& path, const QString& defaultExt);
// The stored filter form as Qt name filters: "ilf|*.ilf" -> "ilf (*.ilf)"; ";" between
// patterns becomes a blank, and "*.*" stands for every name. A description that ends with its
// own patterns in parentheses lists them once: "drawing files(*.ddr)|*.ddr" -> "drawing
// files(*.ddr)", "All files(*.*)|*.*" -> "All files(*)".
QStringList QtNameFilters(const QString& storedFilter);

}  // namespace vantoro
