#pragma once
// Every dialog the program shows goes through one replaceable object, so that window tests
// can script the operator's answers and read back every question that was asked.
// Question answers use the platform's numbers: Yes 6, No 7, Cancel 2.
#include <QFont>
#include <QString>
#include <cstddef>
#include <functional>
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

// Each box counts as shown (BoxesShown) from the moment it is asked for until its answer is
// given, whichever dialogs are installed: the public calls count it and hand the box to the
// installed dialogs' Run... member.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A confirmation with Yes and No: 6 or 7 (closing the box is No).
    int AskYesNo(const QString& title, const QString& text);
    // A question with Yes, No and Cancel, titled `caption`: 6, 7 or 2 (closing is Cancel).
    int AskYesNoCancel(const QString& caption, const QString& text);
    // The typed text after OK; nothing after Cancel.
    std::optional<QString> InputBox(const QString& caption, const QString& prompt, const QString& value);
    // The chosen path; nothing when cancelled.
    std::optional<QString> OpenFile(const FileChooser& chooser);
    std::optional<QString> SaveFile(const FileChooser& chooser);
    std::optional<QString> OpenPicture(const FileChooser& chooser);
    // The chosen font; nothing when cancelled.
    std::optional<QFont> ChooseFont(const QFont& current);
    // The error box (an exception that reached an event handler's end).
    void ShowError(const QString& title, const QString& text);
    // A plain message with an OK button.
    void ShowInformation(const QString& title, const QString& text);

protected:
    virtual int RunAskYesNo(const QString& title, const QString& text) = 0;
    virtual int RunAskYesNoCancel(const QString& caption, const QString& text) = 0;
    virtual std::optional<QString> RunInputBox(const QString& caption, const QString& prompt,
                                               const QString& value) = 0;
    virtual std::optional<QString> RunOpenFile(const FileChooser& chooser) = 0;
    virtual std::optional<QString> RunSaveFile(const FileChooser& chooser) = 0;
    virtual std::optional<QString> RunOpenPicture(const FileChooser& chooser) = 0;
    virtual std::optional<QFont> RunChooseFont(const QFont& current) = 0;
    virtual void RunShowError(const QString& title, const QString& text) = 0;
    virtual void RunShowInformation(const QString& title, const QString& text) = 0;
};

// The boxes of the dialog layer shown now, a box shown inside another's modal loop counted
// too. Interface thread.
int BoxesShown();
// Runs `report` once no box is shown, so that it never opens a box over another: at once when
// none is shown; otherwise from the event loop after the last box has closed. Reports that
// wait run one after another in the order they came; one that comes while a waiting report's
// box is shown waits for that box too. Interface thread.
void WhenNoBoxIsShown(std::function<void()> report);
// The reports waiting for boxes to close. Interface thread.
size_t ReportsWaiting();
// Drops the reports still waiting: the program is ending, and no box comes up after its main
// window has closed. Interface thread.
void DropWaitingReports();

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
