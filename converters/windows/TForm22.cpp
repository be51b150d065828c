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

#include "ui_TForm22.h"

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

TForm22::TForm22(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TForm22>()) {
    InitTForm22Resources();
    ui->setupUi(this);
    setFixedSize(size());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    SlotImages = {ui->Image1,  ui->Image2,  ui->Image3,  ui->Image4,  ui->Image5,
                  ui->Image6,  ui->Image7,  ui->Image8,  ui->Image9,  ui->Image10,
                  ui->Image11, ui->Image12, ui->Image13, ui->Image14, ui->Image15,
                  ui->Image16, ui->Image17, ui->Image18, ui->Image19, ui->Image20};
    NumberLabels = {ui->Label1,  ui->Label3,  ui->Label5,  ui->Label7,  ui->Label9,
                    ui->Label11, ui->Label13, ui->Label15, ui->Label17, ui->Label19,
                    ui->Label21, ui->Label23, ui->Label25, ui->Label27, ui->Label29,
                    ui->Label31, ui->Label33, ui->Label35, ui->Label37, ui->Label39};
    CountLabels = {ui->Label2,  ui->Label4,  ui->Label6,  ui->Label8,  ui->Label10,
                   ui->Label12, ui->Label14, ui->Label16, ui->Label18, ui->Label20,
                   ui->Label22, ui->Label24, ui->Label26, ui->Label28, ui->Label30,
                   ui->Label32, ui->Label34, ui->Label36, ui->Label38, ui->Label40};
    Label44 = ui->Label44;
    Label45 = ui->Label45;
    Label46 = ui->Label46;
    Label47 = ui->Label47;
    BitBtn2 = ui->BitBtn2;
    BitBtn1 = ui->BitBtn1;
    TrackBar1 = ui->TrackBar1;
    Label41 = ui->Label41;
    Label42 = ui->Label42;
    Label43 = ui->Label43;
    Button1 = ui->Button1;
    Button2 = ui->Button2;
    CheckBox1 = ui->CheckBox1;
    Label48 = ui->Label48;
    Label49 = ui->Label49;
    Button3 = ui->Button3;
    Button4 = ui->Button4;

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
    // The name's own bytes: its shown text may have lost some, and may be another name's too.
    if (!IsSafeLibraryName(FrameListName))
        throw PlatformError("\"" + FrameListName + "\" is not a file name of the library.");
    const std::string path = JoinPath(Form15->ProgramPath("Frames"), FrameListName);
    FrameListLines(WorkingFrames).SaveToFile(path);
    if (Form9) Form9->FileListBox2->Update();
    done(kOk);
}

void TForm22::TrackBar1Change() { Label43->setText(QString::number(TrackBar1->sliderPosition())); }

void TForm22::Button4Click() { done(kCancel); }

void TForm22::reject() { done(kCancel); }

}  // namespace vantoro
