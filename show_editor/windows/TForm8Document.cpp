// Show Edit's documents: New, Open, Save and Save As, and the writing of the show file.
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
    const std::string path = SelectedLibraryFile(FileListBox4);
    if (path.empty() || !FileExists(path)) return;
    // The whole file is read first: a file that cannot be read leaves the show as it was.
    TSequence show;
    ReadShowHeader(path, show);

    SetEditBytes(suiEdit1, WithoutLastFour(FileListBox4->Name(FileListBox4->ItemIndex())));
    EditedShow = std::move(show);
    SetEditBytes(suiEdit3, EditedShow.MusicFile);
    for (int t = 0; t < 3; ++t) SetGridRows(TrackGrid(t), TrackRowsOf(EditedShow.Track(t + 1)));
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
