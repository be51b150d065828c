#pragma once
// What the Show Edit window tests share: a program folder made by the test with its Section,
// Frames, Sequence and Music libraries, the main window's stand-in pointing at it, scripted
// dialogs, and a freshly created Show Edit window for each test.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QDialog>
#include <QThread>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "core/settings/SettingsFile.h"
#include "output/windows/MainWindow.h"
#include "platform/FileIO.h"
#include "platform/gui/ScriptedDialogs.h"
#include "show_editor/windows/TForm8.h"
#include "support/MainWindowStub.h"

namespace vantoro::test {

// A segment whose rows last 100 and 50 ticks.
inline constexpr const char* kSegmentOf150 =
    "[SectionContent]\r\n1|100|null|257|\r\n1|50|null|257|\r\n[DrawingList]\r\nDrawingName=1\r\n"
    "10,20,2,1,0,128|\r\n[EffectList]\r\n";
// A frame list file of seven lines (three frames).
inline constexpr const char* kFrameListOf7Lines =
    "[DrawingList]\r\nDrawingName=0\r\n1,1,2,1,0,128|\r\nDrawingName=1\r\n\r\nDrawingName=2\r\n2,2,2,1,0,128|\r\n";

class ShowEditFixture {
public:
    ShowEditFixture() {
        QVERIFY(folder_.isValid());
        root_ = folder_.path().toStdString() + "/";
        for (const char* sub : {"Section", "Frames", "Sequence", "Music"}) QVERIFY(QDir(folder_.path()).mkpath(sub));
        Form15 = new MainWindowStub;
        Form15->ProgramFolder = root_;
        Form15->Memo2->Lines = DefaultSettingsLines();
        override_ = std::make_unique<DialogsOverride>(dialogs_);
    }
    ~ShowEditFixture() {
        window_.reset();
        Form8 = nullptr;
        override_.reset();
        delete Form15;
        Form15 = nullptr;
    }

    // A new window over the folder as it stands, created as start-up creates it.
    TForm8& NewWindow() {
        window_.reset();
        dialogs_.Clear();
        window_ = std::make_unique<TForm8>();
        Form8 = window_.get();
        window_->FormCreate();
        return *window_;
    }
    TForm8& W() { return *window_; }

    std::string Path(const std::string& relative) const { return root_ + relative; }
    void Write(const std::string& relative, const std::string& bytes) const {
        std::ofstream(Path(relative), std::ios::binary) << bytes;
    }
    std::string Read(const std::string& relative) const { return TryReadWholeFile(Path(relative)).value_or("<none>"); }
    bool Exists(const std::string& relative) const { return std::filesystem::exists(Path(relative)); }
    void Remove(const std::string& relative) const { std::filesystem::remove(Path(relative)); }

    ScriptedDialogs& Dialogs() { return dialogs_; }

private:
    QTemporaryDir folder_;
    std::string root_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<DialogsOverride> override_;
    std::unique_ptr<TForm8> window_;
};

// The cells of table row `row` (0-based) as the grid shows them.
inline QStringList RowText(const ShowTrackGrid* grid, int row) {
    QStringList cells;
    for (int c = 0; c < 3; ++c) cells << grid->model()->index(row, c).data().toString();
    return cells;
}

// Every row of a grid, rows joined by ";" and cells by "|" (as the show file joins them).
inline QString GridText(const ShowTrackGrid* grid) {
    QStringList rows;
    for (int r = 0; r < grid->model()->rowCount(); ++r) rows << RowText(grid, r).join('|');
    return rows.join(';');
}

// A grid's header cells.
inline QString HeaderText(const ShowTrackGrid* grid, int column) {
    return grid->model()->headerData(column, Qt::Horizontal).toString();
}

// Selects a library entry by name as the operator's click does (the list's handlers run).
inline void ClickEntry(FileListBox* list, const std::string& name) {
    const int index = list->IndexOfName(name);
    QVERIFY2(index >= 0, name.c_str());
    list->scrollToItem(list->item(index));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(index)).center());
    QCOMPARE(list->ItemIndex(), index);
}

// Gives `command` (a click or a menu entry whose work runs behind the stop dialog) and presses
// Stop with the mouse once the job has reached a report `holdAt` chooses and the stop dialog is
// up; the job waits at that report until then. Whether Stop was pressed.
inline bool StopsAtReport(TForm8& w, const std::function<void()>& command,
                          const std::function<bool(size_t done, size_t total)>& holdAt) {
    std::atomic<bool> held{false};
    std::atomic<bool> asked{false};
    w.Work.AfterReport = [&](size_t done, size_t total) {
        if (asked.load() || !holdAt(done, total)) return;
        held.store(true);
        QDeadlineTimer hang(30000);  // only against a hang
        while (!asked.load() && !hang.hasExpired()) QThread::msleep(1);
    };
    QTimer ticker;
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (asked.load() || !held.load() || !w.Work.StopDialog() || !w.Work.StopDialog()->isVisible()) return;
        QTest::mouseClick(w.Work.StopButton(), Qt::LeftButton);
        asked.store(true);
    });
    ticker.start();
    command();
    ticker.stop();
    w.Work.AfterReport = nullptr;
    return asked.load();
}

// Gives `command`, whose work runs behind the stop dialog, and holds the job at its first report
// until the stop dialog is up, so that the dialog comes up however quick the job is; then lets
// it go on to its end. Whether the dialog came up.
inline bool RunsBehindTheStopDialog(TForm8& w, const std::function<void()>& command) {
    std::atomic<bool> up{false};
    w.Work.AfterReport = [&](size_t, size_t) {
        QDeadlineTimer hang(30000);  // only against a hang
        while (!up.load() && !hang.hasExpired()) QThread::msleep(1);
    };
    QTimer look;
    look.setInterval(0);
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (w.Work.StopDialog() && w.Work.StopDialog()->isVisible()) up.store(true);
    });
    look.start();
    command();
    look.stop();
    w.Work.AfterReport = nullptr;
    return up.load();
}

}  // namespace vantoro::test
