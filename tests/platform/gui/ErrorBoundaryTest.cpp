// The error boundary: exceptions leaving handlers are shown in the error box and the program
// goes on; a create handler stops at its failing statement.
#include <QKeyEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include "platform/Errors.h"
#include "platform/StrictInt.h"
#include "platform/gui/ErrorBoundary.h"
#include "platform/gui/ScriptedDialogs.h"

using namespace vantoro;

namespace {

// A window whose key handler converts strictly, as the windows do with typed numbers.
class KeyWindow : public QWidget {
    Q_OBJECT
public:
    int handled = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        StrToInt(event->text().toStdString());
        ++handled;
    }
};

// A window with a create handler of three statements.
struct CreatedWindow {
    std::vector<int> ran;
    std::string line = "12x";
    void FormCreate() {
        ran.push_back(1);
        ran.push_back(StrToInt(line));
        ran.push_back(3);
    }
};

}  // namespace

class ErrorBoundaryTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        dialogs.Clear();
        QCoreApplication::setApplicationName(QStringLiteral("Vantoro 2"));
    }

    void guardedHandlerShowsTheBoxAndTheProgramGoesOn() {
        DialogsOverride use(dialogs);
        QPushButton failing, working;
        int worked = 0;
        connect(&failing, &QPushButton::clicked, &failing, Guarded([] { StrToInt("abc"); }));
        connect(&working, &QPushButton::clicked, &working, Guarded([&] { ++worked; }));
        failing.show();
        working.show();

        QTest::mouseClick(&failing, Qt::LeftButton);
        QTest::mouseClick(&working, Qt::LeftButton);
        QTest::mouseClick(&failing, Qt::LeftButton);

        QCOMPARE(dialogs.Errors(), QStringList({"'abc' is not a valid integer value",
                                                "'abc' is not a valid integer value"}));
        QCOMPARE(dialogs.Records().front().title, QStringLiteral("Vantoro 2"));
        QCOMPARE(worked, 1);
    }

    void guardedPassesSignalArgumentsAndMemberHandlers() {
        DialogsOverride use(dialogs);
        QSpinBox box;
        box.setRange(0, 1000);
        std::vector<int> seen;
        connect(&box, &QSpinBox::valueChanged, &box, Guarded([&](int v) {
            seen.push_back(v);
            if (v == 13) throw ListIndexError(v);
        }));
        struct Handler {
            int calls = 0;
            void Click() { ++calls; }
        } handler;
        QPushButton button;
        connect(&button, &QPushButton::clicked, &button, Guarded(&handler, &Handler::Click));

        box.setValue(12);
        box.setValue(13);
        box.setValue(14);
        button.click();

        QCOMPARE(seen, (std::vector<int>{12, 13, 14}));
        QCOMPARE(dialogs.Errors(), QStringList({"List index out of bounds (13)"}));
        QCOMPARE(handler.calls, 1);
    }

    // Handlers not wrapped (plain slots, virtual event handlers, timers) are caught by the
    // application's own dispatch, and the event loop keeps running.
    void exceptionsReachingTheEventLoopAreShown() {
        DialogsOverride use(dialogs);
        QPushButton button;
        connect(&button, &QPushButton::clicked, &button, [] { throw FileOpenError("/lib/x.ilf"); });
        button.show();
        QTest::mouseClick(&button, Qt::LeftButton);

        KeyWindow window;
        window.show();
        QTest::keyClick(&window, Qt::Key_Q, Qt::NoModifier);
        QTest::keyClick(&window, Qt::Key_7, Qt::NoModifier);

        bool later = false;
        QTimer::singleShot(0, this, [] { throw std::runtime_error("timer failed"); });
        QTimer::singleShot(5, this, [&] { later = true; });
        QTRY_VERIFY(later);

        QCOMPARE(dialogs.Errors(), QStringList({"Cannot open file \"/lib/x.ilf\".", "'q' is not a valid integer value",
                                                "timer failed"}));
        QCOMPARE(window.handled, 1);
    }

    void createHandlerStopsAtTheFailingStatementAndStartUpGoesOn() {
        DialogsOverride use(dialogs);
        CreatedWindow first, second;
        second.line = "42";
        const bool firstDone = RunGuarded([&] { first.FormCreate(); });
        const bool secondDone = RunGuarded([&] { second.FormCreate(); });

        QVERIFY(!firstDone);
        QCOMPARE(first.ran, std::vector<int>{1});
        QVERIFY(secondDone);
        QCOMPARE(second.ran, (std::vector<int>{1, 42, 3}));
        QCOMPARE(dialogs.Errors(), QStringList({"'12x' is not a valid integer value"}));
    }

    void errorTextsAreShownAsText() {
        DialogsOverride use(dialogs);
        // GBK bytes (a name typed by the operator), UTF-8 (a file name), and no std::exception.
        RunGuarded([] { throw PlatformError("\xCE\xC4\xBC\xFE"); });
        RunGuarded([] { throw FileOpenError("/m/\xE6\x96\x87.mp3"); });
        RunGuarded([] { throw 42; });
        QCOMPARE(dialogs.Errors(), QStringList({QString::fromUtf8("\xE6\x96\x87\xE4\xBB\xB6"),
                                                QString::fromUtf8("Cannot open file \"/m/\xE6\x96\x87.mp3\"."),
                                                "Unknown error"}));
    }

    // A failure in an object living on a worker thread never shows a box on that thread: the
    // box comes on the interface thread.
    void workerThreadFailureIsShownOnTheInterfaceThread() {
        DialogsOverride use(dialogs);
        QThread worker;
        worker.start();
        QObject onWorker;
        onWorker.moveToThread(&worker);
        QMetaObject::invokeMethod(&onWorker, [] { throw PlatformError("worker failed"); }, Qt::QueuedConnection);
        QTRY_COMPARE(dialogs.Errors(), QStringList({"worker failed"}));
        QMetaObject::invokeMethod(&onWorker, [&] { onWorker.moveToThread(qApp->thread()); },
                                  Qt::BlockingQueuedConnection);
        worker.quit();
        worker.wait();
    }

private:
    ScriptedDialogs dialogs;
};

int main(int argc, char** argv) {
    VantoroApplication app(argc, argv);
    ErrorBoundaryTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ErrorBoundaryTest.moc"
