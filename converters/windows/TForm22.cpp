#include "converters/windows/TForm22.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

#include "converters/Conversions.h"
#include "converters/PointReduction.h"
#include "converters/windows/TForm9.h"
#include "core/render/PointListDrawing.h"
#include "output/windows/MainWindow.h"
#include "platform/Errors.h"
#include "platform/Paths.h"
#include "platform/gui/ErrorBoundary.h"
#include "platform/gui/Text8.h"


// The pictures of the window live in a resource of the static windows library, which must
// be registered by name (Q_INIT_RESOURCE is called outside any namespace).
static void InitTForm22Resources() { Q_INIT_RESOURCE(TForm22); }

namespace vantoro {

TForm22* Form22 = nullptr;

namespace {
constexpr int kOk = 1;
constexpr int kCancel = 2;

// A frame's thumbnail: black, every object drawn at half size, blanked moves not drawn.
QImage RenderIlfThumbnail(const TDrawing& frame, size_t& points) {
    QImage bitmap(128, 128, QImage::Format_RGB32);
    bitmap.fill(Qt::black);
    points = 0;
    for (const TDrawObject& object : frame) {
        TDrawObject copy = object;
        DrawPointList(bitmap, copy, 0, 2);
        points += object.size();
    }
    return bitmap;
}
}  // namespace

TForm22::TForm22(QWidget* parent) : QDialog(parent) {
    InitTForm22Resources();
    setupUi(this);
    setFixedSize(size());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    SlotImages = {Image1,  Image2,  Image3,  Image4,  Image5,
                  Image6,  Image7,  Image8,  Image9,  Image10,
                  Image11, Image12, Image13, Image14, Image15,
                  Image16, Image17, Image18, Image19, Image20};
    NumberLabels = {Label1,  Label3,  Label5,  Label7,  Label9,
                    Label11, Label13, Label15, Label17, Label19,
                    Label21, Label23, Label25, Label27, Label29,
                    Label31, Label33, Label35, Label37, Label39};
    CountLabels = {Label2,  Label4,  Label6,  Label8,  Label10,
                   Label12, Label14, Label16, Label18, Label20,
                   Label22, Label24, Label26, Label28, Label30,
                   Label32, Label34, Label36, Label38, Label40};
    connect(TrackBar1, &QSlider::actionTriggered, this, [this] { TrackBar1Change(); });
    connect(BitBtn2, &QPushButton::clicked, this, Guarded(this, &TForm22::BitBtn2Click));
    connect(BitBtn1, &QPushButton::clicked, this, Guarded(this, &TForm22::BitBtn1Click));
    connect(Button1, &QPushButton::clicked, this, Guarded(this, &TForm22::Button1Click));
    connect(Button2, &QPushButton::clicked, this, Guarded(this, &TForm22::Button2Click));
    connect(Button3, &QPushButton::clicked, this, Guarded(this, &TForm22::Button3Click));
    connect(Button4, &QPushButton::clicked, this, Guarded(this, &TForm22::Button4Click));
    for (QLabel* image : SlotImages) image->installEventFilter(this);
}

TForm22::~TForm22() = default;

void TForm22::FormCreate() {
    SourceFrames.clear();
    WorkingFrames.clear();
    PageBitmaps.clear();
    PagePointCounts.Clear();
    EmptyThumbnail = QImage(128, 128, QImage::Format_RGB32);
    EmptyThumbnail.fill(QColor(128, 128, 128));
    CurrentPage = 0;
    LastPage = 0;
    SelectedSlot = 0;
    SelectedImage = SlotImages[0];
}

bool TForm22::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (int s = 0; s < kSlotCount; ++s) {
            if (watched == SlotImages[s]) {
                RunGuarded([&] { ImageClick(s); });
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TForm22::LoadIlfFrames() {
    WorkingFrames.clear();
    WorkingFrames.reserve(SourceFrames.size());
    for (const TDrawing& frame : SourceFrames) WorkingFrames.push_back(CopyFrame(frame));
    LastPage = IlfLastPage(WorkingFrames.size());
    BuildIlfPage();
}

void TForm22::BuildIlfPage() {
    // With no frames the last page is 0, not -1, so no frame index is ever negative.
    CurrentPage = ClampIlfPage(CurrentPage, LastPage);
    PageBitmaps.clear();
    PagePointCounts.Clear();
    const size_t first = static_cast<size_t>(CurrentPage) * kSlotCount;
    for (size_t j = first; j < first + kSlotCount && j < WorkingFrames.size(); ++j) {
        size_t points = 0;
        PageBitmaps.push_back(RenderIlfThumbnail(WorkingFrames[j], points));
        PagePointCounts.Add(std::to_string(points));
    }
    ShowIlfPage();
}

void TForm22::ShowSlotPicture(int slot) {
    const bool hasFrame = slot < static_cast<int>(PageBitmaps.size());
    SlotImages[slot]->setPixmap(QPixmap::fromImage(hasFrame ? PageBitmaps[slot] : EmptyThumbnail));
}

void TForm22::ShowIlfPage() {
    for (int s = 0; s < kSlotCount; ++s) {
        ShowSlotPicture(s);
        const bool hasFrame = s < static_cast<int>(PageBitmaps.size());
        CountLabels[s]->setText(hasFrame ? QString::fromStdString(PagePointCounts[s]) : QString());
        NumberLabels[s]->setText(QString::number(CurrentPage * kSlotCount + s));
    }
    Label45->setText(QString::number(CurrentPage));
    Label47->setText(QString::number(LastPage));
}

void TForm22::SelectIlfSlot(int oldSlot, int newSlot) {
    if (oldSlot >= 0 && oldSlot < kSlotCount) ShowSlotPicture(oldSlot);
    if (newSlot >= 0 && newSlot < kSlotCount) ShowSlotPicture(newSlot);
}

void TForm22::DrawSelectionBorder() {
    if (!SelectedImage) return;
    QPixmap picture = SelectedImage->pixmap();
    if (picture.isNull()) return;
    QPainter painter(&picture);
    painter.setPen(QPen(QColor(255, 0, 0), 2));
    const QPoint corners[] = {{0, 0}, {0, 128}, {128, 128}, {128, 0}, {0, 0}};
    painter.drawPolyline(corners, 5);
    painter.end();
    SelectedImage->setPixmap(picture);
}

void TForm22::ImageClick(int slot) {
    SelectedImage = SlotImages[slot];
    const int old = SelectedSlot;
    SelectedSlot = slot;
    SelectIlfSlot(old, slot);
    DrawSelectionBorder();
}

void TForm22::BitBtn2Click() {
    if (CurrentPage <= 0) return;
    --CurrentPage;
    BuildIlfPage();
}

void TForm22::BitBtn1Click() {
    if (CurrentPage >= LastPage) return;
    ++CurrentPage;
    BuildIlfPage();
}

void TForm22::Button1Click() {
    const size_t i = static_cast<size_t>(CurrentPage) * kSlotCount + static_cast<size_t>(SelectedSlot);
    if (i >= SourceFrames.size() || i >= WorkingFrames.size()) return;
    WorkingFrames[i] = ReduceFrame(SourceFrames[i], ReduceDistance());
    size_t points = 0;
    QImage bitmap = RenderIlfThumbnail(WorkingFrames[i], points);
    if (SelectedSlot < static_cast<int>(PageBitmaps.size())) {
        PageBitmaps[SelectedSlot] = std::move(bitmap);
        PagePointCounts.Set(SelectedSlot, std::to_string(points));
    }
    NumberLabels[SelectedSlot]->setText(QString::number(i));
    CountLabels[SelectedSlot]->setText(QString::number(points));
    ShowSlotPicture(SelectedSlot);
    DrawSelectionBorder();
}

void TForm22::Button2Click() {
    Button2->setEnabled(false);
    const int distance = ReduceDistance();
    WorkingFrames.clear();
    WorkingFrames.reserve(SourceFrames.size());
    for (const TDrawing& frame : SourceFrames) WorkingFrames.push_back(ReduceFrame(frame, distance));
    BuildIlfPage();
    DrawSelectionBorder();
    Button2->setEnabled(true);
}

void TForm22::Button3Click() {
    // The Converter asked before showing the dialog; an existing file is replaced. A failed
    // write raises, and the dialog then stays open with nothing refreshed.
    if (Work.Running()) return;
    // The name's own bytes: its shown text may have lost some, and may be another name's too.
    if (!IsSafeLibraryName(FrameListName))
        throw PlatformError("\"" + FrameListName + "\" is not a file name of the library.");
    const std::string path = JoinPath(Form15->ProgramPath("Frames"), FrameListName);
    // The working frames are the job's to read while it runs: the stop dialog keeps the
    // operator from the dialog, and nothing else changes them. The operator's Stop before the
    // writing leaves the old file; the program's end is no stop for a save: the frame list is
    // written whole before the program ends.
    bool written = false;
    Work.RunKept(windowTitle(), [&](WorkProgress& work) {
        const StringList lines = FrameListLines(WorkingFrames);
        work.Report(1, 2);
        if (work.StopRequested()) return;
        lines.SaveToFile(path);
        written = true;
        work.Report(2, 2);
    });
    if (!written) return;  // stopped before the file was written: the dialog stays open
    if (Form9) Form9->FileListBox2->Update();
    done(kOk);
}

void TForm22::TrackBar1Change() { Label43->setText(QString::number(TrackBar1->sliderPosition())); }

void TForm22::Button4Click() { done(kCancel); }

void TForm22::reject() { done(kCancel); }

}  // namespace vantoro
