// Show Edit's frame-list preview: the selected frame list of the Frames library stepped through
// every 20 ms at half scale, with its frame number, point count and file size.
#include <QPixmap>
#include <optional>

#include "core/files/FileNames.h"
#include "output/windows/EditorWindowSupport.h"
#include "core/render/FrameThumbnail.h"
#include "core/textformats/FrameListFile.h"
#include "platform/Paths.h"
#include "platform/gui/ErrorBoundary.h"
#include "platform/gui/Text8.h"
#include "show_editor/windows/TForm8.h"

namespace vantoro {

void TForm8::ConnectPreview() {
    connect(suiCheckBox1, &QCheckBox::clicked, this, Guarded(this, &TForm8::suiCheckBox1Click));
    connect(N13, &QAction::triggered, this, Guarded(this, &TForm8::N13Click));
    connect(N14, &QAction::triggered, this, Guarded(this, &TForm8::N14Click));
    connect(suiButton3, &QPushButton::clicked, this, Guarded(this, &TForm8::suiButton3Click));
    connect(ILD1, &QAction::triggered, this, Guarded(this, &TForm8::suiButton3Click));
    // Only the operator's choice raises it: the list changes no selection by code with signals.
    // (The selection, not the current row: the row becomes current before it is selected.)
    connect(FileListBox3, &QListWidget::itemSelectionChanged, this, Guarded(this, &TForm8::FileListBox3Change));
    connect(Timer3, &QTimer::timeout, this, Guarded(this, &TForm8::Timer3Timer));
}

void TForm8::LoadPreviewFrames(const std::string& path) {
    // A bad line stops the reading with the frames before it kept, and the index as it was.
    FramesPreviewFrames.clear();
    ReadFrameListFile(path, FramesPreviewFrames);
    FramesPreviewIndex = 0;
}

void TForm8::RestartPreview() {
    const std::string path = SelectedLibraryFile(FileListBox3);
    // A file that is gone keeps the frames shown so far.
    if (!path.empty() && FileExists(path)) LoadPreviewFrames(path);
    FramesPreviewIndex = 0;
}

void TForm8::DrawFrameListPreview() {
    if (FramesPreviewFrames.empty()) {
        FramesPreviewBitmap.fill(Qt::black);
        return;
    }
    if (FramesPreviewIndex < 0 || static_cast<size_t>(FramesPreviewIndex) >= FramesPreviewFrames.size())
        FramesPreviewIndex = 0;
    const TDrawing& frame = FramesPreviewFrames[static_cast<size_t>(FramesPreviewIndex)];
    FramesPreviewBitmap = FramePicture(frame, 128, 2);
    DrawFrameNumber(FramesPreviewBitmap, FramesPreviewIndex + 1);
    Image3->setPixmap(QPixmap::fromImage(FramesPreviewBitmap));
    size_t points = 0;
    for (const TDrawObject& object : frame) points += object.size();
    Label6->setText(QString::number(points));
}

void TForm8::KeepFramesPreviewStepping() {
    // The steps run while the window is open and the preview has frames to show; with
    // nothing to show the timer does not wake the program.
    if (FramesPreviewStepping && FramesPreviewOn && !FramesPreviewFrames.empty()) {
        if (!Timer3->isActive()) Timer3->start();
    } else {
        Timer3->stop();
    }
}

void TForm8::Timer3Timer() {
    if (FramesPreviewFrames.empty() || !FramesPreviewOn) {
        Timer3->stop();  // started again when the preview has something to show
        return;
    }
    Timer3->stop();
    Timer3->setInterval(20);
    FramesPreviewIndex %= static_cast<int>(FramesPreviewFrames.size());
    DrawFrameListPreview();
    ++FramesPreviewIndex;
    Timer3->start();
}

void TForm8::suiCheckBox1Click() {
    if (FileListBox3->ItemIndex() < 0 || FileListBox3->Count() == 0) return;
    FramesPreviewOn = suiCheckBox1->isChecked();
    // Off: the animation stops and the last frame drawn stays.
    if (FramesPreviewOn) RestartPreview();
    KeepFramesPreviewStepping();
}

void TForm8::N13Click() {
    const std::string path = SelectedLibraryFile(FileListBox3);
    if (path.empty() || !FileExists(path)) return;
    LoadPreviewFrames(path);
    FramesPreviewOn = true;
    KeepFramesPreviewStepping();
}

void TForm8::N14Click() { FramesPreviewOn = false; }

void TForm8::FileListBox3Change() {
    if (FileListBox3->ItemIndex() < 0 || FileListBox3->Count() == 0) return;
    FramesPreviewOn = suiCheckBox1->isChecked();
    const std::string path = SelectedLibraryFile(FileListBox3);
    const SizeText size = FileSizeText(path.empty() ? -1 : FileSizeOf(path));
    Label5->setText(QString::fromStdString(size.Label));
    FileListBox3->setToolTip(QString::fromStdString(size.Hint));
    if (FramesPreviewOn) RestartPreview();
    KeepFramesPreviewStepping();
}

void TForm8::suiButton3Click() {
    switch (FindLibraryEntry(FileListBox3, QStringLiteral("find  ILf image"), QStringLiteral("ILf name"),
                             QStringLiteral("IIL"), ".ilf")) {
        case LibraryFind::NotAsked: return;
        case LibraryFind::NotFound: Label18->setText(QStringLiteral("Image no find!")); return;
        case LibraryFind::Found:
            FramesPreviewOn = suiCheckBox1->isChecked();
            if (FramesPreviewOn) RestartPreview();
            KeepFramesPreviewStepping();
            return;
    }
}

void TForm8::PreviewAfterDeletion(bool wasOnly) {
    if (wasOnly) {
        FramesPreviewOn = false;
        KeepFramesPreviewStepping();
        return;
    }
    if (FramesPreviewOn) RestartPreview();
    KeepFramesPreviewStepping();
}

}  // namespace vantoro
