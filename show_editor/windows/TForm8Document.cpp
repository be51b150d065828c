// Show Edit's documents: New, Open, Save and Save As, and the writing of the show file.
#include <array>
#include <optional>
#include <utility>

#include "core/files/FileNames.h"
#include "core/textformats/ShowFile.h"
#include "output/windows/EditorWindowSupport.h"
#include "platform/Disposer.h"
#include "platform/FileIO.h"
#include "platform/Paths.h"
#include "platform/gui/ErrorBoundary.h"
#include "platform/gui/Text8.h"
#include "show_editor/windows/TForm8.h"

namespace vantoro {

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
    if (Work.Running()) return;
    const std::optional<QString> answer = InputBox(QStringLiteral("建立新序列"), QStringLiteral("新序列名"), QString());
    if (!answer || IsBlank(ToText8(*answer))) return;
    const std::string name = ToText8(*answer);
    if (!ShowNameAllowed(name)) return;
    // The library's names carry their ".seq": only a name typed with it can match.
    if (FileListBox4->IndexOfName(name) >= 0) {
        Label18->setText(QStringLiteral("show exit,false"));
        return;
    }
    for (int t = 0; t < 3; ++t) TrackGrid(t)->SetRows({{"", "0", "0"}});
    SetEditBytes(suiEdit1, name);
    Label18->setText(QStringLiteral("create a new show....."));
}

void TForm8::BitBtn17Click() {
    if (Work.Running()) return;
    const std::string path = SelectedLibraryFile(FileListBox4);
    if (path.empty() || !FileExists(path)) return;
    const std::string name = FileListBox4->Name(FileListBox4->ItemIndex());
    // What the operator typed into a cell counts, as leaving the cell would make it count:
    // a stopped Open leaves it in the grid.
    for (int t = 0; t < 3; ++t) TrackGrid(t)->CommitEdit();

    // The file is read and its rows made into cell texts off the interface thread; nothing of
    // the window changes until the whole show is read, so a stop (or a failure) leaves the
    // show being edited as it was. The rows then go into the grids without a copy.
    TSequence show;
    std::array<ShowTrackRows, 3> rows;
    const bool opened = Work.Run(QStringLiteral("Open show"), [&](WorkProgress& work) {
        const bool whole = ReadShowHeader(path, show, [&work](size_t done, size_t lines) {
            work.Report(done, lines);
            return !work.StopRequested();
        });
        if (!whole) return;
        for (int t = 0; t < 3; ++t) rows[static_cast<size_t>(t)] = TrackRowsOf(show.Track(t + 1));
    });
    if (!opened) {
        // What a stopped Open read so far may be large: it is freed off the interface thread.
        DisposeInBackground(std::move(show));
        return;
    }
    for (int t = 0; t < 3; ++t) TrackGrid(t)->SetRows(std::move(rows[static_cast<size_t>(t)]));
    SetEditBytes(suiEdit1, WithoutLastFour(name));
    // The show read before is freed off the interface thread, as the grids' old rows are.
    DisposeInBackground(std::exchange(EditedShow, std::move(show)));
    SetEditBytes(suiEdit3, EditedShow.MusicFile);
}

bool TForm8::WriteShowFile(const std::string& path) {
    // What the operator typed into a cell is saved, as leaving the cell would make it count.
    for (int t = 0; t < 3; ++t) TrackGrid(t)->CommitEdit();
    const std::string music = EditBytes(suiEdit3);
    const ShowDocumentView show(music, {&SsuiStringGrid1->Rows(), &SsuiStringGrid2->Rows(), &SsuiStringGrid3->Rows()});
    // The file is built and written off the interface thread. The job reads the grids' rows
    // where they are: while long work runs the window takes no input, and nothing else
    // changes the grids. The operator's Stop before the writing leaves the old file; the
    // program's end is no stop for a save: the file is written whole before the program ends.
    bool written = false;
    Work.RunKept(QStringLiteral("Save show"), [&](WorkProgress& work) {
        written = WriteShowDocument(path, show, [&work](size_t done, size_t total) {
            work.Report(done, total);
            return !work.StopRequested();
        });
    });
    return written;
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
    if (!WriteShowFile(ResolveCaseInsensitive(path))) return;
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
