#pragma once
// Dialogs for tests: answers are queued beforehand (one queue per kind of dialog), and every
// dialog shown is recorded with its texts. A question with no queued answer gets the answer
// that changes nothing (No, Cancel, nothing chosen) and is counted as unanswered.
#include <deque>
#include <functional>
#include <vector>

#include "platform/gui/Dialogs.h"

namespace vantoro {

class ScriptedDialogs : public Dialogs {
public:
    enum class Kind { YesNo, YesNoCancel, Input, OpenFile, SaveFile, OpenPicture, Font, Error, Information };

    // One dialog as shown. Input box: title = caption, text = prompt, detail = the start value.
    // File choosers: title, text = the filter, detail = the initial folder. Questions carry
    // the answer they got.
    struct Record {
        Kind kind;
        QString title;
        QString text;
        QString detail;
        int answer = 0;
    };

    void AnswerYesNo(int answer) { yesNo_.push_back(answer); }
    void AnswerYesNoCancel(int answer) { yesNoCancel_.push_back(answer); }
    void AnswerInput(std::optional<QString> text) { input_.push_back(std::move(text)); }
    void AnswerOpenFile(std::optional<QString> path) { openFile_.push_back(std::move(path)); }
    void AnswerSaveFile(std::optional<QString> path) { saveFile_.push_back(std::move(path)); }
    void AnswerOpenPicture(std::optional<QString> path) { openPicture_.push_back(std::move(path)); }
    void AnswerFont(std::optional<QFont> font) { font_.push_back(std::move(font)); }

    const std::vector<Record>& Records() const { return records_; }
    std::vector<Record> RecordsOf(Kind kind) const;
    // The texts of the error boxes shown, in order.
    QStringList Errors() const;
    // The texts of the plain messages shown, in order.
    QStringList Messages() const;
    // Dialogs shown with no answer queued for them.
    int Unanswered() const { return unanswered_; }
    // Whether every queued answer has been used.
    bool AllAnswersUsed() const;
    // Forgets the records and the queued answers.
    void Clear();
    // Runs `observer` on every dialog as it is shown, before the program goes on (none: stop).
    // The dialog counts as shown (BoxesShown) while the observer runs: an observer that
    // processes events stands for the box's modal loop.
    void OnShown(std::function<void(const Record&)> observer) { shown_ = std::move(observer); }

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

private:
    template <typename T>
    T Next(std::deque<T>& queue, T fallback);
    std::optional<QString> Choose(Kind kind, std::deque<std::optional<QString>>& queue, const FileChooser& chooser);

    std::deque<int> yesNo_, yesNoCancel_;
    std::deque<std::optional<QString>> input_, openFile_, saveFile_, openPicture_;
    std::deque<std::optional<QFont>> font_;
    void Add(Record record);

    std::vector<Record> records_;
    std::function<void(const Record&)> shown_;
    int unanswered_ = 0;
};

}  // namespace vantoro
