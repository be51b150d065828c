/*
 * Stands in for the operator: a question takes the front answer of its queue, records the dialog
 * through Add and returns the answer. Answers are used in the order queued, separately for each
 * kind of question, and a missing one falls back to a refusal. Error and information boxes are
 * only recorded. The observer runs inside Add, after the answer has been taken, so an answer it
 * queues serves a later dialog.
 */
#include "platform/gui/ScriptedDialogs.h"

#include <QStringList>

namespace vantoro {

// A queued nullopt and an empty queue both give the caller nothing, but only the empty queue
// raises the unanswered count.
template <typename T>
T ScriptedDialogs::Next(std::deque<T>& queue, T fallback) {
    if (queue.empty()) {
        ++unanswered_;
        return fallback;
    }
    T answer = std::move(queue.front());
    queue.pop_front();
    return answer;
}

std::vector<ScriptedDialogs::Record> ScriptedDialogs::RecordsOf(Kind kind) const {
    std::vector<Record> out;
    for (const Record& r : records_)
        if (r.kind == kind) out.push_back(r);
    return out;
}

QStringList ScriptedDialogs::Errors() const {
    QStringList out;
    for (const Record& r : records_)
        if (r.kind == Kind::Error) out << r.text;
    return out;
}

QStringList ScriptedDialogs::Messages() const {
    QStringList out;
    for (const Record& r : records_)
        if (r.kind == Kind::Information) out << r.text;
    return out;
}

// Tells of leftovers only; a question that found its queue empty shows up in Unanswered instead.
bool ScriptedDialogs::AllAnswersUsed() const {
    return yesNo_.empty() && yesNoCancel_.empty() && input_.empty() && openFile_.empty() && saveFile_.empty() &&
           openPicture_.empty() && font_.empty();
}

void ScriptedDialogs::Add(Record record) {
    // Recorded before the observer runs, so Records already ends with this dialog. The observer
    // gets the local copy, which stays valid if it calls Clear or shows another dialog that makes
    // records_ grow.
    records_.push_back(record);
    if (shown_) shown_(record);
}

// The observer set by OnShown stays in place.
void ScriptedDialogs::Clear() {
    yesNo_.clear();
    yesNoCancel_.clear();
    input_.clear();
    openFile_.clear();
    saveFile_.clear();
    openPicture_.clear();
    font_.clear();
    records_.clear();
    unanswered_ = 0;
}

int ScriptedDialogs::RunAskYesNo(const QString& title, const QString& text) {
    const int answer = Next(yesNo_, kAnswerNo);
    Add({Kind::YesNo, title, text, {}, answer});
    return answer;
}

int ScriptedDialogs::RunAskYesNoCancel(const QString& caption, const QString& text) {
    const int answer = Next(yesNoCancel_, kAnswerCancel);
    Add({Kind::YesNoCancel, caption, text, {}, answer});
    return answer;
}

std::optional<QString> ScriptedDialogs::RunInputBox(const QString& caption, const QString& prompt, const QString& value) {
    auto answer = Next(input_, std::optional<QString>());
    // The recorded answer is 1 for a text, even an empty one, and 2 for none.
    Add({Kind::Input, caption, prompt, value, answer ? 1 : 2});
    return answer;
}

std::optional<QString> ScriptedDialogs::Choose(Kind kind, std::deque<std::optional<QString>>& queue,
                                               const FileChooser& chooser) {
    auto answer = Next(queue, std::optional<QString>());
    Add({kind, chooser.title, chooser.filter, chooser.initialFolder, answer ? 1 : 2});
    if (answer) *answer = WithDefaultExt(*answer, chooser.defaultExt);
    return answer;
}

std::optional<QString> ScriptedDialogs::RunOpenFile(const FileChooser& chooser) {
    return Choose(Kind::OpenFile, openFile_, chooser);
}

std::optional<QString> ScriptedDialogs::RunSaveFile(const FileChooser& chooser) {
    return Choose(Kind::SaveFile, saveFile_, chooser);
}

std::optional<QString> ScriptedDialogs::RunOpenPicture(const FileChooser& chooser) {
    return Choose(Kind::OpenPicture, openPicture_, chooser);
}

std::optional<QFont> ScriptedDialogs::RunChooseFont(const QFont& current) {
    auto answer = Next(font_, std::optional<QFont>());
    // The recorded text is the family of the font offered, not of the one chosen.
    Add({Kind::Font, {}, current.family(), {}, answer ? 1 : 2});
    return answer;
}

void ScriptedDialogs::RunShowError(const QString& title, const QString& text) {
    Add({Kind::Error, title, text, {}, 0});
}

void ScriptedDialogs::RunShowInformation(const QString& title, const QString& text) {
    Add({Kind::Information, title, text, {}, 0});
}

}  // namespace vantoro
