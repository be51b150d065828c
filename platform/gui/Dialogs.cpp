#include "platform/gui/Dialogs.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <QEvent>
#include <QMetaObject>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <deque>

#include "platform/gui/ErrorBoundary.h"
#include "platform/gui/QtDialogs.h"

namespace vantoro {

namespace {

Dialogs*& Installed() {
    static Dialogs* dialogs = nullptr;
    return dialogs;
}

// The boxes shown and the reports waiting for them to close.
struct Boxes {
    int shown = 0;
    std::deque<std::function<void()>> waiting;
};

Boxes& TheBoxes() {
    static Boxes boxes;
    return boxes;
}

void RunWaitingReports();

// A modal window up that is none of this layer's boxes: a window's own dialog (Effect Edit, the
// drawing picker, ILD to ilf), a long work's stop dialog, or a window shown modally (Picture
// edit opened by Segment Edit).
QWidget* ModalWindowShown() {
    QWidget* window = QApplication::activeModalWidget();
    if (!window || window->isVisible()) return window;
    // Qt may keep a window on its list of modal windows once it is hidden (one whose modality
    // was reset while it was shown): such a window keeps no report waiting, a modal window
    // still shown does.
    for (QWidget* shown : QApplication::topLevelWidgets())
        if (shown->isVisible() && shown->isModal()) return shown;
    return nullptr;
}

// Lets the waiting reports run again once the modal window they wait for is hidden or gone.
// One window is watched at a time: the one on top of the modal windows, which the waiting
// reports look at again when it goes.
class ModalWindowWatch : public QObject {
    Q_OBJECT
public:
    static void On(QWidget* window) {
        static QPointer<ModalWindowWatch> watch;
        if (!watch) watch = new ModalWindowWatch(qApp);
        watch->Watch(window);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Hide) Gone();
        return false;
    }

private:
    using QObject::QObject;

    void Watch(QWidget* window) {
        if (window_ == window) return;
        Release();
        window_ = window;
        window->installEventFilter(this);
        connect(window, &QObject::destroyed, this, &ModalWindowWatch::Gone);
    }

    void Release() {
        if (!window_) return;
        window_->removeEventFilter(this);
        disconnect(window_, nullptr, this, nullptr);
        window_ = nullptr;
    }

    // From the event loop: the code that hid the window goes on first.
    void Gone() {
        Release();
        QMetaObject::invokeMethod(qApp, [] { RunWaitingReports(); }, Qt::QueuedConnection);
    }

    QPointer<QWidget> window_;
};

// Whether a report may open its box now; when a modal window keeps it waiting, the window's
// close lets it try again.
bool NoBoxInTheWay() {
    if (TheBoxes().shown > 0) return false;
    QWidget* window = ModalWindowShown();
    if (!window) return true;
    ModalWindowWatch::On(window);
    return false;
}

void RunWaitingReports() {
    Boxes& boxes = TheBoxes();
    while (!boxes.waiting.empty() && NoBoxInTheWay()) {
        const std::function<void()> report = std::move(boxes.waiting.front());
        boxes.waiting.pop_front();
        RunGuarded(report);
    }
}

// Counts a box as shown for its lifetime. The last box to close lets the waiting reports run,
// from the event loop: the code that showed the box goes on with its answer first.
class BoxShown {
public:
    BoxShown() { ++TheBoxes().shown; }
    ~BoxShown() {
        Boxes& boxes = TheBoxes();
        if (--boxes.shown > 0 || boxes.waiting.empty()) return;
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [] { RunWaitingReports(); }, Qt::QueuedConnection);
        else
            RunWaitingReports();
    }
    BoxShown(const BoxShown&) = delete;
    BoxShown& operator=(const BoxShown&) = delete;
};

}  // namespace

int Dialogs::AskYesNo(const QString& title, const QString& text) {
    const BoxShown box;
    return RunAskYesNo(title, text);
}

int Dialogs::AskYesNoCancel(const QString& caption, const QString& text) {
    const BoxShown box;
    return RunAskYesNoCancel(caption, text);
}

std::optional<QString> Dialogs::InputBox(const QString& caption, const QString& prompt, const QString& value) {
    const BoxShown box;
    return RunInputBox(caption, prompt, value);
}

std::optional<QString> Dialogs::OpenFile(const FileChooser& chooser) {
    const BoxShown box;
    return RunOpenFile(chooser);
}

std::optional<QString> Dialogs::SaveFile(const FileChooser& chooser) {
    const BoxShown box;
    return RunSaveFile(chooser);
}

std::optional<QString> Dialogs::OpenPicture(const FileChooser& chooser) {
    const BoxShown box;
    return RunOpenPicture(chooser);
}

std::optional<QFont> Dialogs::ChooseFont(const QFont& current) {
    const BoxShown box;
    return RunChooseFont(current);
}

void Dialogs::ShowError(const QString& title, const QString& text) {
    const BoxShown box;
    RunShowError(title, text);
}

void Dialogs::ShowInformation(const QString& title, const QString& text) {
    const BoxShown box;
    RunShowInformation(title, text);
}

int BoxesShown() { return TheBoxes().shown; }

void WhenNoBoxIsShown(std::function<void()> report) {
    Boxes& boxes = TheBoxes();
    boxes.waiting.push_back(std::move(report));
    RunWaitingReports();
}

size_t ReportsWaiting() { return TheBoxes().waiting.size(); }

void DropWaitingReports() { TheBoxes().waiting.clear(); }

Dialogs& CurrentDialogs() {
    if (Dialogs* d = Installed()) return *d;
    static QtDialogs qt;
    return qt;
}

Dialogs* SetDialogs(Dialogs* dialogs) {
    Dialogs* previous = Installed();
    Installed() = dialogs;
    return previous;
}

QString ApplicationTitle() { return QCoreApplication::applicationName(); }

int AskYesNo(const QString& text) { return CurrentDialogs().AskYesNo(QStringLiteral("Confirm"), text); }

int AskYesNoCancel(const QString& caption, const QString& text) {
    return CurrentDialogs().AskYesNoCancel(caption, text);
}

std::optional<QString> InputBox(const QString& caption, const QString& prompt, const QString& value) {
    return CurrentDialogs().InputBox(caption, prompt, value);
}

std::optional<QString> ChooseOpenFile(const FileChooser& chooser) { return CurrentDialogs().OpenFile(chooser); }
std::optional<QString> ChooseSaveFile(const FileChooser& chooser) { return CurrentDialogs().SaveFile(chooser); }
std::optional<QString> ChooseOpenPicture(const FileChooser& chooser) {
    return CurrentDialogs().OpenPicture(chooser);
}
std::optional<QFont> ChooseFont(const QFont& current) { return CurrentDialogs().ChooseFont(current); }

void ShowMessage(const QString& text) { CurrentDialogs().ShowInformation(ApplicationTitle(), text); }

void ShowMessageBox(const QString& caption, const QString& text) {
    CurrentDialogs().ShowInformation(caption, text);
}

QString WithDefaultExt(const QString& path, const QString& defaultExt) {
    QString ext = defaultExt;
    while (ext.startsWith(QLatin1Char('.'))) ext.remove(0, 1);
    if (ext.isEmpty()) return path;
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const QString name = path.mid(slash + 1);
    if (name.isEmpty() || name.contains(QLatin1Char('.'))) return path;
    return path + QLatin1Char('.') + ext;
}

namespace {

// The patterns of a stored pattern list or of a description's parentheses, split at ";", ","
// and blanks.
QStringList PatternsOf(const QString& list) {
    static const QRegularExpression separators(QStringLiteral("[;,\\s]+"));
    return list.split(separators, Qt::SkipEmptyParts);
}

bool SamePatterns(const QStringList& a, const QStringList& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].compare(b[i], Qt::CaseInsensitive) != 0) return false;
    return true;
}

}  // namespace

QStringList QtNameFilters(const QString& storedFilter) {
    QStringList filters;
    const QStringList parts = storedFilter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QStringList stored = PatternsOf(parts[i + 1]);
        QStringList patterns;
        for (const QString& p : stored) patterns << (p == QLatin1String("*.*") ? QStringLiteral("*") : p);
        if (patterns.isEmpty()) patterns << QStringLiteral("*");
        const QString shown = QLatin1Char('(') + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');

        // A description that already ends with its patterns in parentheses, as "drawing
        // files(*.ddr)", keeps them there, written as Qt reads them; other descriptions get
        // the patterns appended.
        const QString description = parts[i].trimmed();
        const qsizetype open = description.lastIndexOf(QLatin1Char('('));
        if (open >= 0 && description.endsWith(QLatin1Char(')')) && !stored.isEmpty() &&
            SamePatterns(PatternsOf(description.mid(open + 1, description.size() - open - 2)), stored)) {
            filters << description.left(open) + shown;
        } else {
            filters << description + QLatin1Char(' ') + shown;
        }
    }
    return filters;
}

}  // namespace vantoro

#include "Dialogs.moc"
