// Picture edit's second document: the frame list below the canvas, shown as pages of 24
// thumbnails, with its file commands and the copies between the canvas and the frames.
#include <QEvent>
#include <QFile>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <algorithm>
#include <limits>

#include "core/render/FrameThumbnail.h"
#include "core/textformats/FrameListFile.h"
#include "output/windows/MainWindow.h"
#include "picture_editor/windows/TForm1.h"
#include "platform/Paths.h"
#include "platform/StrictInt.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/ErrorBoundary.h"

namespace vantoro {

namespace {

constexpr int32_t kPerPage = 24;
const QString kNewListName = QStringLiteral("NewImage.ilf");

std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// A frame coordinate at canvas scale. Frames hold 0..255, but a file may hold any 32-bit
// value: doubled values beyond the range stop at its ends.
int32_t ToCanvas(int32_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{v} * 2, std::numeric_limits<int32_t>::min(),
                                                     std::numeric_limits<int32_t>::max()));
}

QString ShownPath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

// Sends a click on a thumbnail image to its click handler: the left button released over the
// image it was pressed on. The other buttons select nothing.
class ThumbnailClicks : public QObject {
    Q_OBJECT
public:
    ThumbnailClicks(TForm1* window) : QObject(window), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonRelease) return false;
        const auto& images = window_->FrameImages;
        const auto it = std::find(images.begin(), images.end(), watched);
        if (it == images.end()) return false;
        const auto* mouse = static_cast<const QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !(*it)->rect().contains(mouse->position().toPoint())) return false;
        const auto slot = static_cast<int32_t>(it - images.begin());
        RunGuarded([&] { window_->ImageClick(slot); });
        return true;
    }

private:
    TForm1* window_;
};

}  // namespace

void TForm1::ConnectFramePages() {
    auto* clicks = new ThumbnailClicks(this);
    for (QLabel* image : FrameImages) image->installEventFilter(clicks);
    const auto button = [this](QAbstractButton* b, void (TForm1::*handler)()) {
        connect(b, &QAbstractButton::clicked, this, Guarded(this, handler));
    };
    button(suiButton1, &TForm1::suiButton1Click);
    button(suiButton4, &TForm1::suiButton4Click);
    button(suiButton10, &TForm1::suiButton10Click);
    button(suiButton11, &TForm1::suiButton11Click);
    button(suiButton7, &TForm1::suiButton7Click);
    button(suiButton8, &TForm1::suiButton8Click);
    button(suiButton9, &TForm1::suiButton9Click);
    // The copies between the canvas and the frames read or replace the drawing's points.
    ConnectPointCommand(suiButton6, &TForm1::suiButton6Click);
    ConnectPointCommand(suiButton5, &TForm1::suiButton5Click);
    button(suiButton2, &TForm1::suiButton2Click);
    button(suiButton3, &TForm1::suiButton3Click);
}

int32_t TForm1::SelectedFrameIndex() const {
    const std::optional<int32_t> number = TryStrToInt(Label32->text().toStdString());
    if (!number || *number < 1 || *number > static_cast<int32_t>(FrameList.size())) return -1;
    return *number - 1;
}

// --- Pages ---------------------------------------------------------------------------------

void TForm1::HideFrameThumbnails() {
    for (QLabel* image : FrameImages) image->hide();
}

void TForm1::DrawFrameThumbnail(int32_t index) {
    const QImage thumbnail = FrameListPageThumbnail(FrameList[static_cast<size_t>(index)], index + 1);
    ThumbnailSlot %= kPerPage;
    QLabel* image = FrameImages[static_cast<size_t>(ThumbnailSlot)];
    image->setPixmap(QPixmap::fromImage(thumbnail));
    ThumbnailFrames[static_cast<size_t>(ThumbnailSlot)] = std::to_string(index);
    image->show();
    ++ThumbnailSlot;
}

void TForm1::ShowFramePage(int32_t page) {
    HideFrameThumbnails();
    ThumbnailSlot = 0;
    const auto count = static_cast<int32_t>(FrameList.size());
    for (int32_t i = page * kPerPage; i < page * kPerPage + kPerPage && i < count; ++i) DrawFrameThumbnail(i);
    // The mark goes on the slot that shows the selected frame, wherever Delete or the page
    // buttons have left it, and on no other.
    const int32_t selected = SelectedFrameIndex();
    if (selected < page * kPerPage || selected >= page * kPerPage + kPerPage) return;
    QLabel* image = FrameImages[static_cast<size_t>(selected - page * kPerPage)];
    QImage marked = image->pixmap().toImage();
    MarkThumbnail(marked);
    image->setPixmap(QPixmap::fromImage(marked));
    SelectedThumbnail = image;
    SelectedFramePage = page;
}

void TForm1::RefreshFrameCounters() {
    const auto count = static_cast<int32_t>(FrameList.size());
    FramePageCount = count / kPerPage + (count % kPerPage > 0 ? 1 : 0);
    Label30->setText(QString::number(count));
    Label40->setText(QString::number(FramePageCount));
    Label41->setText(QString::number(FramePage + 1));
    ShowFramePage(FramePage);
}

void TForm1::SelectFrameThumbnail(QLabel* image, const std::string& indexText) {
    const std::optional<int32_t> index = TryStrToInt(indexText);
    // A slot shows a frame only while it is visible; the list may also have shrunk under it.
    if (image->isHidden() || !index || *index < 0 || *index >= static_cast<int32_t>(FrameList.size())) return;
    SelectedThumbnail = image;
    SelectedFramePage = FramePage;
    Label32->setText(QString::number(*index + 1));
    qint64 points = 0;
    for (const TDrawObject& object : FrameList[static_cast<size_t>(*index)]) points += static_cast<qint64>(object.size());
    Label36->setText(QString::number(points));
    ShowFramePage(FramePage);
}

void TForm1::ImageClick(int32_t slot) {
    if (slot < 0 || slot >= kPerPage) return;
    SelectFrameThumbnail(FrameImages[static_cast<size_t>(slot)], ThumbnailFrames[static_cast<size_t>(slot)]);
}

void TForm1::suiButton2Click() {
    if (FramePage <= 0) return;
    --FramePage;
    ShowFramePage(FramePage);
    Label41->setText(QString::number(FramePage + 1));
}

void TForm1::suiButton3Click() {
    if (FramePage >= FramePageCount - 1) return;
    ++FramePage;
    ShowFramePage(FramePage);
    Label41->setText(QString::number(FramePage + 1));
}

// --- Frames ----------------------------------------------------------------------------------

void TForm1::suiButton1Click() {
    Label26->setText(kNewListName);
    FrameList.assign(kPerPage, TDrawing{});
    FramePage = 0;
    SelectedFramePage = 0;
    SelectedThumbnail = nullptr;
    Label32->setText(QStringLiteral("0"));
    RefreshFrameCounters();
}

void TForm1::suiButton7Click() {
    FrameList.emplace_back();
    RefreshFrameCounters();
}

void TForm1::suiButton8Click() {
    if (Label32->text() == QStringLiteral("0")) {
        FrameList.emplace_back();
        SelectedThumbnail = FrameImages[0];
        SelectedFramePage = 0;
        FramePage = 0;
        Label32->setText(QStringLiteral("1"));
    } else {
        const int32_t index = SelectedFrameIndex();
        if (index < 0) return;
        FrameList.insert(FrameList.begin() + index, TDrawing{});
    }
    RefreshFrameCounters();
}

void TForm1::suiButton9Click() {
    const int32_t index = SelectedFrameIndex();
    if (index < 0) return;
    const int32_t n = index + 1;
    FrameList.erase(FrameList.begin() + index);
    const auto count = static_cast<int32_t>(FrameList.size());
    FramePageCount = count / kPerPage + (count % kPerPage > 0 ? 1 : 0);
    Label30->setText(QString::number(count));
    Label40->setText(QString::number(FramePageCount));
    if (count < n) Label32->setText(QString::number(count));
    if (FramePage > FramePageCount - 1) FramePage = std::max(0, FramePageCount - 1);
    Label41->setText(QString::number(FramePage + 1));
    SelectedFramePage = FramePage;
    ShowFramePage(FramePage);
}

void TForm1::suiButton6Click() {
    const int32_t index = SelectedFrameIndex();
    if (index < 0) return;
    // The drawing is replaced: unsaved changes are asked about first, as New does.
    if (!AskToSaveChanges(QStringLiteral("File have been changed,Save it?"))) return;
    // Nothing may keep pointing into the drawing that goes: the selection, an open line, the
    // clicks of a figure being built.
    ClearSelection(Selection);
    PendingClicks.clear();
    EndOpenLine();
    Drawing.clear();
    for (const TDrawObject& object : FrameList[static_cast<size_t>(index)]) {
        TDrawObject copy;
        copy.reserve(object.size());
        for (TPointRecord p : object) {
            p.X = ToCanvas(p.X);
            p.Y = ToCanvas(p.Y);
            p.State = kStateNormal;
            copy.push_back(p);
        }
        Drawing.push_back(std::move(copy));
    }
    RedrawCanvas();
}

void TForm1::suiButton5Click() {
    const int32_t index = SelectedFrameIndex();
    if (index < 0) return;
    TDrawing frame;
    for (const TDrawObject& object : Drawing) {
        TDrawObject copy;
        copy.reserve(object.size());
        for (TPointRecord p : object) {
            if (p.State == kStateErased) continue;  // already removed from the drawing
            p.X = std::clamp(p.X, 0, 510) / 2;
            p.Y = std::clamp(p.Y, 0, 510) / 2;
            p.State = kStateNormal;
            copy.push_back(p);
        }
        frame.push_back(std::move(copy));
    }
    FrameList[static_cast<size_t>(index)] = std::move(frame);
    ShowFramePage(FramePage);
}

// --- Files -----------------------------------------------------------------------------------

void TForm1::suiButton4Click() {
    FileChooser chooser;
    chooser.filter = QStringLiteral("IDF files(*.ilf)|*.ilf");
    if (Form15) chooser.initialFolder = ShownPath(Form15->ProgramFolder + "Frames");
    const std::optional<QString> chosen = ChooseOpenFile(chooser);
    if (!chosen) return;
    FrameFileName = LocalPath(*chosen);
    if (FileExists(FrameFileName)) {
        try {
            ReadFrameListFile(FrameFileName, FrameList);
        } catch (...) {
            // The frames read so far stay; the pages and the selection are brought up to date
            // with them, so nothing names a frame that is no longer there. The list is no
            // longer any file's: Save asks for a name, so neither the file that could not be
            // read (whose later frames are not in the list) nor the list's former file is
            // written over with what was read.
            FrameFileName.clear();
            Label26->setText(kNewListName);
            FramePage = 0;
            SelectedFramePage = 0;
            SelectedThumbnail = nullptr;
            Label32->setText(QStringLiteral("0"));
            RefreshFrameCounters();
            throw;
        }
    }
    Label26->setText(ShownPath(ExtractFileName(FrameFileName)));
    FramePage = 0;
    SelectedFramePage = 0;
    SelectedThumbnail = nullptr;
    Label32->setText(QStringLiteral("0"));
    RefreshFrameCounters();
}

void TForm1::SaveFrameList(bool askName) {
    if (askName || Label26->text() == kNewListName || FrameFileName.empty()) {
        FileChooser chooser;
        chooser.filter = QStringLiteral("ILDA files(*.ilf)|*.ilf");
        chooser.defaultExt = QStringLiteral("ilf");
        if (Form15) chooser.initialFolder = ShownPath(Form15->ProgramFolder + "Frames");
        const std::optional<QString> chosen = ChooseSaveFile(chooser);
        if (!chosen || chosen->isEmpty()) return;
        FrameFileName = LocalPath(WithDefaultExt(*chosen, chooser.defaultExt));
    }
    WriteFrameListFile(FrameFileName, FrameList);
    Label26->setText(ShownPath(ExtractFileName(FrameFileName)));
}

void TForm1::suiButton10Click() { SaveFrameList(false); }

void TForm1::suiButton11Click() { SaveFrameList(true); }

}  // namespace vantoro

#include "TForm1FramePages.moc"
