// Quick play's ILDA library: the list with the selected file's size, the animated 128 x 128
// preview of its frames, Find, Refresh, deletion by the Delete key, and the list's plays. The
// preview and the ILDA play share one loaded image: IldaImage, owned by the window, which
// IldaPreviewImage points at from the first load on.
#include <QPixmap>
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/files/FileNames.h"
#include "core/files/IldaFile.h"
#include "core/render/FrameThumbnail.h"
#include "live_play/QuickGrid.h"
#include "live_play/windows/TForm4.h"
#include "output/quick/QuickPlayers.h"
#include "platform/Errors.h"
#include "platform/Paths.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/ErrorBoundary.h"
#include "platform/gui/ItemNames.h"

namespace vantoro {

namespace {

constexpr int kSelectIlda = 1;
constexpr int kDeleteKey = 46;

// The path of the list's selected file inside its folder, or "" when none is selected.
std::string SelectedFilePath(const FileListBox* list) {
    const int index = list->ItemIndex();
    if (index < 0 || index >= list->Count()) return {};
    return LibraryFilePath(list->Folder(), list->Name(index));
}

}  // namespace

void TForm4::ConnectIlda() {
    // Only the operator's choice raises it: code sets the selection without signals.
    connect(FileListBox2, &QListWidget::itemSelectionChanged, this, Guarded(this, &TForm4::FileListBox2Change));
    connect(FileListBox2, &QListWidget::itemDoubleClicked, this, Guarded(this, &TForm4::FileListBox2DblClick));
    connect(Timer3, &QTimer::timeout, this, Guarded(this, &TForm4::Timer3Timer));
    connect(suiCheckBox1, &QCheckBox::clicked, this, Guarded(this, &TForm4::suiCheckBox1Click));
    connect(suiButton3, &QPushButton::clicked, this, Guarded(this, &TForm4::suiButton3Click));
    connect(ILD1, &QAction::triggered, this, Guarded(this, &TForm4::suiButton3Click));
    connect(U1, &QAction::triggered, this, Guarded(this, &TForm4::U1Click));
    connect(ILDP1, &QAction::triggered, this, Guarded(this, &TForm4::ILDP1Click));
    connect(N7, &QAction::triggered, this, Guarded([this] {
                ToolButton8Click();
                ToolButton1Click();
            }));
    connect(N9, &QAction::triggered, this, Guarded(this, &TForm4::ToolButton8Click));
    connect(MenuItem2, &QAction::triggered, this, Guarded(this, &TForm4::MenuItem2Click));
    connect(N4, &QAction::triggered, this, Guarded(this, &TForm4::N4Click));
    connect(MenuItem1, &QAction::triggered, this, Guarded(this, &TForm4::MenuItem1Click));
    connect(MenuItem3, &QAction::triggered, this, Guarded(this, &TForm4::MenuItem3Click));
}

void TForm4::LoadIldaPreview() {
    const std::string path = SelectedFilePath(FileListBox2);
    IldaPreparation read;
    if (!path.empty() && FileExists(path)) {
        read.ReadError = ReadIldaFile(path, IldaImage) == IldaReadResult::ReadError;
    } else {
        // A file that is gone shows and plays nothing, not the frames of the file read before.
        IldaImage = TILDAimage{};
    }
    IldaPreviewImage = &IldaImage;
    ildaPreviewPath_ = path;
    IldaPreviewFrame = 0;
    read.HasFrames = !IldaImage.IldaFrames.empty();
    KeepIldaPreviewStepping();
    if (IldaReadErrors.Note(path, read, true)) ReportIldaReadErrors(1);
}

void TForm4::ReportIldaReadErrors(int reports) {
    for (int i = 0; i < reports; ++i)
        WhenNoBoxIsShown([] { ShowMessage(QString::fromLatin1(kIldaReadErrorMessage)); });
}

void TForm4::DrawIldaPreviewFrame() {
    IldaPreviewBitmap.fill(Qt::black);
    const auto& frames = IldaPreviewImage->IldaFrames;
    if (frames.empty()) return;
    if (IldaPreviewFrame < 0 || static_cast<size_t>(IldaPreviewFrame) >= frames.size()) IldaPreviewFrame = 0;
    const TILDAframe& frame = frames[static_cast<size_t>(IldaPreviewFrame)];
    IldaPreviewBitmap = IldaPreviewPicture(frame, IldaPreviewFrame + 1);
    Image3->setPixmap(QPixmap::fromImage(IldaPreviewBitmap));
    Label6->setText(QString::number(frame.Points.size()));
}

void TForm4::KeepIldaPreviewStepping() {
    // The steps run while the window is open and the preview has frames to show; with
    // nothing to show the timer does not wake the program.
    if (IldaPreviewStepping && IldaPreviewOn && IldaPreviewImage && !IldaPreviewImage->IldaFrames.empty()) {
        if (!Timer3->isActive()) Timer3->start();
    } else {
        Timer3->stop();
    }
}

void TForm4::Timer3Timer() {
    const int frames = static_cast<int>(IldaPreviewImage->IldaFrames.size());
    if (frames == 0 || !IldaPreviewOn) {
        Timer3->stop();  // started again when the preview has something to show
        return;
    }
    Timer3->stop();
    Timer3->setInterval(20);
    IldaPreviewFrame %= frames;
    DrawIldaPreviewFrame();
    ++IldaPreviewFrame;
    Timer3->start();
}

void TForm4::ShowIldaSizeText() {
    const int index = FileListBox2->ItemIndex();
    if (index < 0 || index >= FileListBox2->Count()) return;
    const std::string path = SelectedFilePath(FileListBox2);
    const int64_t bytes = path.empty() ? -1 : FileSizeOf(path);
    if (bytes >= 0) {
        const SizeText size = FileSizeText(bytes);
        Label24->setText(QString::fromStdString(size.Label));
        FileListBox2->setToolTip(QString::fromStdString(size.Hint));
        return;
    }
    // The file has gone since the list was read (or is no plain file any more): the size line
    // says so, and the list is read again, keeping the entry selected only while it is there.
    const std::string name = FileListBox2->Name(index);
    const QString shown = FileListBox2->item(index)->text();
    Label24->setText(QStringLiteral("Cannot open file"));
    FileListBox2->setToolTip(QStringLiteral("Cannot open file \"%1\".").arg(shown));
    FileListBox2->Update();
    const auto& names = FileListBox2->Names();
    const auto still = std::find(names.begin(), names.end(), name);
    if (still != names.end()) FileListBox2->SetItemIndex(static_cast<int>(still - names.begin()));
}

void TForm4::FileListBox2Change() {
    if (FileListBox2->ItemIndex() < 0 || FileListBox2->Count() == 0) return;
    IldaPreviewOn = suiCheckBox1->isChecked();
    ShowIldaSizeText();
    if (IldaPreviewOn) LoadIldaPreview();
    KeepIldaPreviewStepping();
}

void TForm4::FileListBox2Click() { SetSelectPlayIndex(kSelectIlda); }
void TForm4::FileListBox2Enter() { SetSelectPlayIndex(kSelectIlda); }

void TForm4::FileListBox2DblClick() {
    if (FileListBox2->ItemIndex() < 0) return;
    ToolButton8Click();
    ToolButton1Click();
}

void TForm4::FileListBox2KeyDown(int key) {
    if (key != kDeleteKey) return;
    const int index = FileListBox2->ItemIndex();
    const int count = FileListBox2->Count();
    if (index < 0 || index >= count) return;
    const int neighbour = NeighbourAfterDeletion(index, count);
    const std::string neighbourName = neighbour >= 0 ? FileListBox2->Name(neighbour) : std::string();
    // Only the listed file itself, under its exact name inside the library folder, is removed.
    const std::string path = SelectedFilePath(FileListBox2);
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
    if (!path.empty() && std::filesystem::is_symlink(status)) {
        // A link is not a file of the library: neither it nor what it points at is deleted, and
        // the entry stays listed and selected.
        const QString shown = FileListBox2->item(index)->text();
        FileListBox2->Refresh();
        ShowMessage(QStringLiteral("Cannot delete \"%1\": it is a link, not a file of the library.").arg(shown));
        return;
    }
    if (!path.empty() && std::filesystem::is_regular_file(status) && !std::filesystem::remove(path, error) && error) {
        FileListBox2->Refresh();
        throw FileWriteError(path, "cannot delete: " + error.message());
    }
    FileListBox2->Update();
    if (count == 1) {
        if (suiCheckBox1->isChecked()) {
            suiCheckBox1->setChecked(false);
            IldaPreviewOn = false;
            ILDP1->setChecked(false);
        }
        return;
    }
    FileListBox2->SelectName(neighbourName);
    if (suiCheckBox1->isChecked()) LoadIldaPreview();
}

void TForm4::suiCheckBox1Click() {
    IldaPreviewOn = suiCheckBox1->isChecked();
    ILDP1->setChecked(IldaPreviewOn);
    // Off: the animation stops and the last frame drawn stays.
    if (FileListBox2->ItemIndex() >= 0 && FileListBox2->Count() > 0 && IldaPreviewOn) LoadIldaPreview();
    KeepIldaPreviewStepping();
}

void TForm4::ILDP1Click() {
    IldaPreviewOn = ILDP1->isChecked();
    suiCheckBox1->setChecked(IldaPreviewOn);  // raises no click
    if (FileListBox2->ItemIndex() >= 0 && FileListBox2->Count() > 0 && IldaPreviewOn) LoadIldaPreview();
    KeepIldaPreviewStepping();
}

void TForm4::suiButton3Click() {
    const std::optional<QString> answer =
        InputBox(QStringLiteral("Find ILDA image"), QStringLiteral("Image filename"), QStringLiteral("Image1"));
    if (!answer) return;
    const std::string name = TrimBlanks(NameOfText(*answer));
    if (name.empty()) return;
    const int found = FileListBox2->IndexOfName(WithExtensionExact(name, ".ild"));
    if (found < 0) {
        Label18->setText(QStringLiteral("Image nothing!"));
        return;
    }
    FileListBox2->SetItemIndex(found);
    if (suiCheckBox1->isChecked()) LoadIldaPreview();
}

void TForm4::MenuItem2Click() {
    IldaPreviewOn = true;
    KeepIldaPreviewStepping();
    if (FileListBox2->ItemIndex() < 0 || FileListBox2->Count() == 0) return;
    ShowIldaSizeText();
    LoadIldaPreview();
}

void TForm4::N4Click() { IldaPreviewOn = false; }

// The popup's "Edit" entry is there and does nothing.
void TForm4::MenuItem1Click() {}

void TForm4::RereadIldaList() { FileListBox2->Refresh(); }

void TForm4::MenuItem3Click() {
    RereadIldaList();
    IldaPreviewOn = suiCheckBox1->isChecked();
    if (FileListBox2->Count() > 0 && IldaPreviewOn) LoadIldaPreview();
    KeepIldaPreviewStepping();
}

void TForm4::U1Click() { MenuItem3Click(); }

void TForm4::FormActivateIlda() {
    RereadIldaList();
    IldaPreviewStepping = true;
    if (FileListBox2->Count() > 0) LoadIldaPreview();
    KeepIldaPreviewStepping();
}

}  // namespace vantoro
