// Show Edit's documents: New, Open, Save and Save As, and the writing of the show file.
#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "core/files/FileNames.h"
#include "core/textformats/ShowFile.h"
#include "output/windows/EditorWindowSupport.h"
#include "platform/Paths.h"
#include "platform/gui/ErrorBoundary.h"
#include "platform/gui/Text8.h"
#include "show_editor/windows/TForm8.h"

namespace vantoro {

namespace {
// Rows put into the grids between two turns of the event loop while a show opens.
constexpr size_t kGridRowsPerSlice = 20000;
}  // namespace

void TForm8::ConnectDocument() {
    connect(BitBtn4, &QPushButton::clicked, this, Guarded(this, &TForm8::BitBtn4Click));
    connect(MenuItem5, &QAction::triggered, this, Guarded(this, &TForm8::BitBtn4Click));
    connect(BitBtn17, &QPushButton::clicked, this, Guarded(this, &TForm8::BitBtn17Click));
    connect(ILDI1, &QAction::triggered, this, Guarded(this, &TForm8::BitBtn17Click));
    connect(MenuItem1, &QAction::triggered, this, Guarded(this, &TForm8::BitBtn17Click));
    connect(BitBtn5, &QPushButton::clicked, this, Guarded(this, &TForm8::BitBtn5Click));
    connect(T1, &QAction::triggered, this, Guarded(this, &TForm8::BitBtn5Click));
    connect(BitBtn16, &QPushButton::clicked, this, Guarded(this, &TForm8::BitBtn16Click));
    connect(A2, &QAction::triggered, this, Guarded(this, &TForm8::BitBtn16Click));
}

bool TForm8::ShowNameAllowed(const std::string& name) {
    if (!ShowPathForName(FileListBox4->Folder(), name).empty()) return true;
    Label18->setText(QStringLiteral("show name not allowed"));
    return false;
}

void TForm8::BitBtn4Click() {
    const std::optional<QString> answer = InputBox(QStringLiteral("建立新序列"), QStringLiteral("新序列名"), QString());
    if (!answer || IsBlank(ToText8(*answer))) return;
    const std::string name = ToText8(*answer);
    if (!ShowNameAllowed(name)) return;
    // The library's names carry their ".seq": only a name typed with it can match.
    if (FileListBox4->IndexOfName(name) >= 0) {
        Label18->setText(QStringLiteral("show exit,false"));
        return;
    }
    for (int t = 0; t < 3; ++t) SetGridRows(TrackGrid(t), {{"", "0", "0"}});
    SetEditBytes(suiEdit1, name);
    Label18->setText(QStringLiteral("create a new show....."));
}

void TForm8::BitBtn17Click() {
    if (Work.Running()) return;
    const std::string path = SelectedLibraryFile(FileListBox4);
    if (path.empty() || !FileExists(path)) return;
    const std::string name = FileListBox4->Name(FileListBox4->ItemIndex());

    // The file is read and its rows made into cell texts off the interface thread; the grids
    // are then filled a slice at a time. Until the whole show is in the grids nothing else of
    // the window changes, and a stop (or a failure) puts back the rows the grids held before.
    TSequence show;
    std::array<ShowTrackRows, 3> rows;
    std::array<ShowTrackRows, 3> before;
    std::array<int, 3> currentBefore{};
    for (int t = 0; t < 3; ++t) {
        before[static_cast<size_t>(t)] = GridRows(TrackGrid(t));
        currentBefore[static_cast<size_t>(t)] = TrackGrid(t)->currentRow() + 1;
    }
    size_t total = 0;
    size_t filled = 0;
    int track = 0;      // the grid being filled
    size_t next = 0;    // its next row
    bool sized = false; // its row count is set
    bool began = false; // a grid has changed
    const auto read = [&](WorkProgress& work) {
        const bool whole = ReadShowHeader(path, show, [&work](size_t done, size_t lines) {
            work.Report(done, lines);
            return !work.StopRequested();
        });
        if (!whole) return;
        for (int t = 0; t < 3; ++t) {
            rows[static_cast<size_t>(t)] = TrackRowsOf(show.Track(t + 1));
            total += rows[static_cast<size_t>(t)].size();
        }
    };
    const auto fill = [&](WorkProgress& work) {
        began = true;
        size_t budget = kGridRowsPerSlice;
        for (; track < 3 && budget > 0; ++track, next = 0, sized = false) {
            QTableWidget* grid = TrackGrid(track);
            const ShowTrackRows& wanted = rows[static_cast<size_t>(track)];
            if (!sized) {
                const QSignalBlocker block(grid);
                grid->setRowCount(static_cast<int>(wanted.size()));
                sized = true;
            }
            const size_t last = std::min(wanted.size(), next + budget);
            FillGridRows(grid, wanted, next, last);
            budget -= last - next;
            filled += last - next;
            next = last;
            if (next < wanted.size()) break;
        }
        work.Report(filled, total);
        return track == 3;
    };
    const auto putBack = [&] {
        if (!began) return;
        for (int t = 0; t <= std::min(track, 2); ++t)
            SetGridRows(TrackGrid(t), before[static_cast<size_t>(t)], currentBefore[static_cast<size_t>(t)]);
    };
    bool opened = false;
    try {
        opened = Work.Run(QStringLiteral("Open show"), read, {}, fill);
    } catch (...) {
        putBack();
        throw;
    }
    if (!opened) {
        putBack();
        return;
    }
    SetEditBytes(suiEdit1, WithoutLastFour(name));
    EditedShow = std::move(show);
    SetEditBytes(suiEdit3, EditedShow.MusicFile);
}

void TForm8::WriteShowFile(const std::string& path) {
    ShowDocument show;
    show.MusicFile = EditBytes(suiEdit3);
    for (int t = 0; t < 3; ++t) show.Tracks[static_cast<size_t>(t)] = GridRows(TrackGrid(t));
    WriteShowDocument(path, show);
}

void TForm8::SaveShow(const QString& status) {
    const std::string name = EditBytes(suiEdit1);
    if (IsBlank(name)) return;
    const std::string path = ShowPathForName(FileListBox4->Folder(), name);
    if (path.empty()) {
        Label18->setText(QStringLiteral("show name not allowed"));
        return;
    }
    // The show file of that name whatever the letter case of the file that holds it.
    WriteShowFile(ResolveCaseInsensitive(path));
    FileListBox4->Update();
    FileListBox4->SetItemIndex(FileListBox4->IndexOfName(ExtractFileName(path)));
    Label18->setText(status);
}

void TForm8::BitBtn5Click() {
    if (suiEdit1->text() == FromText8(kUnnamedShow)) {
        const std::optional<QString> answer =
            InputBox(QStringLiteral("Save show"), QStringLiteral("show file name"), QString());
        if (!answer || IsBlank(ToText8(*answer))) return;
        if (!ShowNameAllowed(ToText8(*answer))) return;
        SetEditBytes(suiEdit1, ToText8(*answer));
    }
    SaveShow(QStringLiteral("Save......"));
}

void TForm8::BitBtn16Click() {
    const std::optional<QString> answer = InputBox(QStringLiteral("save As"), QStringLiteral("show name"), QString());
    if (!answer || IsBlank(ToText8(*answer))) return;
    if (!ShowNameAllowed(ToText8(*answer))) return;
    SetEditBytes(suiEdit1, ToText8(*answer));
    SaveShow(QStringLiteral("Save As"));
}

}  // namespace vantoro
