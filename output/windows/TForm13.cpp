/*
 * Runs the output settings window, whose sliders, offset pad, player path, toolbar and colour
 * panels write straight into the shared OutputSettings and play flags. FormCreate needs Form15
 * with its settings lines: it loads OutputSettings from them and then sets the controls. After
 * that a control's handler stores the value and refreshes the label, while code that moves a
 * slider does so silently and calls the handler itself. FormActivate picks up values changed by
 * other windows, and RelayOwnerPlay passes Play on to the window that SettingsOwner names.
 */
#include "output/windows/TForm13.h"

#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <algorithm>
#include <optional>

#include "core/settings/OutputSettings.h"
#include "core/settings/SettingsFile.h"
#include "output/windows/MainWindow.h"
#include "output/play/ColorModes.h"
#include "output/windows/ColorPanels.h"
#include "output/windows/WindowRegistry.h"
#include "output/windows/WindowSeams.h"
#include "output/play/PlayState.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/ErrorBoundary.h"
#include "platform/gui/Silently.h"
#include "platform/gui/Text8.h"

// The toolbar pictures live in a resource of the static windows library, which must be
// registered by name (Q_INIT_RESOURCE is called outside any namespace).
static void InitTForm13Resources() { Q_INIT_RESOURCE(TForm13); }

namespace vantoro {

TForm13* Form13 = nullptr;

namespace {

// A byte setting keeps the low 8 bits of the value read (356 -> 100, -1 -> 255).
uint8_t LowByte(int32_t value) { return static_cast<uint8_t>(static_cast<uint32_t>(value) & 0xFFu); }

// With the centre at 128, the pad's pixels 0..254 stand for the offsets -256..252 in steps of two.
constexpr int kPadSize = 255;
constexpr int kPadCentre = 128;

// Pad pixel of an offset: offset 0 is pixel 128, one pixel is two output units; the division
// truncates toward zero. Computed wide so that any stored offset is safe.
int32_t PadPixelOf(int32_t offset) { return static_cast<int32_t>((int64_t{offset} + 256) / 2); }

// The Find dialog's filter. Players on this system usually carry no extension, so every
// file can be chosen beside the executables named as on the stored layout.
constexpr const char* kPlayerFilter = "Execute File(*.exe)|*.exe|All files(*.*)|*.*";

// The live windows whose Play reads their own toggle buttons, by their play owner.
PlayToggleButtons* OwnToggleButtons(int32_t owner) {
    // Null tells RelayOwnerPlay that the owner has no buttons of its own to set; the play flags
    // alone then carry the toggles.
    switch (owner) {
        case PlayOwner::QuickPlay: return WindowSeam<PlayToggleButtons>(WindowId::QuickPlay);
        case PlayOwner::TextPlay: return WindowSeam<PlayToggleButtons>(WindowId::TextEdit);
        case PlayOwner::QuickPlay2: return WindowSeam<PlayToggleButtons>(WindowId::QuickPlay2);
        default: return nullptr;
    }
}

}  // namespace

TForm13::TForm13(QWidget* parent) : QWidget(parent) {
    // Comes before setupUi, so that pictures the form asks for are already registered.
    InitTForm13Resources();
    setupUi(this);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(size());
    // The order must match kPanelColorModes, because a panel's position here selects its mode:
    // Panel9 at index 8 gives 257.
    Panels = {Panel1, Panel2, Panel3,  Panel4,  Panel5,  Panel6,
              Panel7, Panel8, Panel9, Panel10, Panel11, Panel12};
    // The preview covers the whole label: nothing under it needs painting first.
    Image2->setAttribute(Qt::WA_OpaquePaintEvent);
    // Acts once per activation: FormActivate starts it and Timer1Timer stops it at the first tick.
    Timer1 = new QTimer(this);
    Timer1->setInterval(90);
    connect(Timer1, &QTimer::timeout, this, Guarded(this, &TForm13::Timer1Timer));

    Image1->installEventFilter(this);
    ConnectColorPanels(Panels, [this](int32_t mode) { SetAllColorModes(mode); });
    connect(suiButton2, &QPushButton::clicked, this, Guarded(this, &TForm13::suiButton2Click));

    // Code sets the sliders' positions through SetSliderPosition, with their signals blocked,
    // so a value change here is the operator's.
    const auto onMove = [this](QSlider* slider, void (TForm13::*handler)()) {
        connect(slider, &QSlider::valueChanged, this, Guarded(this, handler));
    };
    onMove(TrackBar6, &TForm13::TrackBar6Change);
    onMove(TrackBar7, &TForm13::TrackBar7Change);
    onMove(suiTrackBar1, &TForm13::suiTrackBar1Change);
    onMove(suiTrackBar2, &TForm13::suiTrackBar2Change);
    onMove(suiTrackBar3, &TForm13::suiTrackBar3Change);
    onMove(TrackBar1, &TForm13::TrackBar1Change);
    onMove(suiTrackBar4, &TForm13::suiTrackBar4Change);
    onMove(suiTrackBar5, &TForm13::suiTrackBar5Change);
    onMove(suiTrackBar6, &TForm13::suiTrackBar6Change);
    onMove(suiTrackBar7, &TForm13::suiTrackBar7Change);
    connect(suiCheckBox1, &QCheckBox::clicked, this, Guarded(this, &TForm13::suiCheckBox1Click));

    // textEdited reports the operator's typing but not setText, so filling the box from code does
    // not rewrite the stored path.
    connect(suiEdit4, &QLineEdit::textEdited, this, Guarded(this, &TForm13::suiEdit4Change));
    connect(suiButton12, &QPushButton::clicked, this, Guarded(this, &TForm13::suiButton12Click));

    connect(ToolButton1, &QToolButton::clicked, this, Guarded(this, &TForm13::ToolButton1Click));
    connect(ToolButton5, &QToolButton::clicked, this, Guarded(this, &TForm13::ToolButton5Click));
    connect(ToolButton8, &QToolButton::clicked, this, Guarded(this, &TForm13::ToolButton8Click));
    connect(ToolButton9, &QToolButton::clicked, this, Guarded(this, &TForm13::ToolButton9Click));
    connect(ToolButton3, &QToolButton::clicked, this, Guarded(this, &TForm13::ToolButton3Click));
    connect(ToolButton10, &QToolButton::clicked, this, Guarded(this, &TForm13::ToolButton10Click));

    PreviewBitmap = QImage(256, 256, QImage::Format_RGB32);
    PreviewBitmap.fill(Qt::black);
    Image2->setPixmap(QPixmap::fromImage(PreviewBitmap));
}

TForm13::~TForm13() = default;

// Loads the settings first and then brings the controls in line with them. Form15 and its Memo2
// are used without a check, so both must exist by now. BlankDelay is loaded here as well, but its
// slider is set in FormActivate.
void TForm13::FormCreate() {
    // -1 stands for no owner: RelayOwnerPlay turns it away, so Play does nothing until a window
    // has set its own number.
    SettingsOwner = -1;
    PreviewBitmap = QImage(256, 256, QImage::Format_RGB32);
    PreviewBitmap.fill(Qt::black);
    Image2->setPixmap(QPixmap::fromImage(PreviewBitmap));
    Label50->clear();
    ReadSettingsLines(Form15->Memo2->Lines);

    const OutputSettingsT& s = OutputSettings;
    ShowOffsets();
    // The pixel is derived for drawing and the offset is not written back. An offset of 5 gives (5
    // + 256) / 2 = 130, which as a click would mean 4, yet 5 stays stored until the marker is
    // moved.
    PadX = PadPixelOf(s.OffsetX);
    PadY = PadPixelOf(s.OffsetY);

    // The path keeps its stored bytes; the box shows them.
    SetTextSilently(suiEdit4, FromText8(s.MediaPlayerPath));

    // Every slider-backed value is written back from its slider, so a stored value outside a
    // slider's range takes the nearest end of it even where the slider did not move (an ILDA
    // frame interval of 0 must not become a 0 ms tick).
    SetSliderPosition(suiTrackBar3, s.LocateAngle);
    suiTrackBar3Change();
    SetSliderPosition(TrackBar1, s.IldaFrameInterval);
    TrackBar1Change();
    // The slider runs against the setting: a ScanSpeed of 50 asks for position 200, and
    // TrackBar6Change turns that back into 250 - 200 = 50.
    SetSliderPosition(TrackBar6, 250 - int{s.ScanSpeed});
    TrackBar6Change();
    SetSliderPosition(suiTrackBar1, s.SizeX);
    suiTrackBar1Change();
    SetSliderPosition(suiTrackBar2, s.SizeY);
    suiTrackBar2Change();
    SetSliderPosition(suiTrackBar4, s.RedDepth);
    suiTrackBar4Change();
    SetSliderPosition(suiTrackBar5, s.GreenDepth);
    suiTrackBar5Change();
    SetSliderPosition(suiTrackBar6, s.BlueDepth);
    suiTrackBar6Change();
    SetSliderPosition(suiTrackBar7, s.Brightness);
    suiTrackBar7Change();
}

// Runs each time the window becomes active. A drag whose button release never arrived ends here,
// so the marker does not follow a pointer that is no longer held down, and the timer redraws the
// pad shortly afterwards.
void TForm13::FormActivate() {
    PadDragging = false;
    Timer1->start();
    // Picture edit's and Quick play's scan-rate sliders write ScanSpeed by the same rule.
    SetSliderPosition(TrackBar6, 250 - int{OutputSettings.ScanSpeed});
    // The slider was moved with its signals blocked, so the handler is called to refresh the label
    // and to store the value the slider's range allows.
    TrackBar6Change();
    SetSliderPosition(TrackBar7, OutputSettings.BlankDelay);
    TrackBar7Change();
}

void TForm13::Timer1Timer() {
    // Stopping first makes the repeating timer a single shot; the next activation starts it again.
    Timer1->stop();
    DrawPad(PadX, PadY);
}

void TForm13::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // ActivationChange also comes when the window stops being the active one; isActiveWindow sorts
    // that case out.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) RunGuarded([this] { FormActivate(); });
}

bool TForm13::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Image1) {
        switch (event->type()) {
            case QEvent::MouseButtonPress: {
                const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
                RunGuarded([this, at] { Image1MouseDown(at.x(), at.y()); });
                // Returning true ends the event here, so the label does not handle it as well.
                return true;
            }
            case QEvent::MouseMove: {
                const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
                RunGuarded([this, at] { Image1MouseMove(at.x(), at.y()); });
                return true;
            }
            case QEvent::MouseButtonRelease:
                RunGuarded([this] { Image1MouseUp(); });
                return true;
            default:
                break;
        }
        return QWidget::eventFilter(watched, event);
    }
    return QWidget::eventFilter(watched, event);
}

// Copies the settings lines into OutputSettings without range checks. Byte settings keep their low
// 8 bits, and the slider-backed values are brought into range later, when FormCreate and
// FormActivate pass them through their sliders.
void TForm13::ReadSettingsLines(const StringList& lines) {
    OutputSettingsT& s = OutputSettings;
    s.OffsetX = SettingsInt(lines, SettingsLine::OffsetX);
    s.OffsetY = SettingsInt(lines, SettingsLine::OffsetY);
    s.LocateAngle = SettingsInt(lines, SettingsLine::LocateAngle);
    s.ScanSpeed = LowByte(SettingsInt(lines, SettingsLine::ScanSpeed));
    s.SizeX = SettingsInt(lines, SettingsLine::SizeX);
    s.SizeY = SettingsInt(lines, SettingsLine::SizeY);
    s.BlankDelay = LowByte(SettingsInt(lines, SettingsLine::BlankDelay));
    s.PipeNumber = LowByte(SettingsInt(lines, SettingsLine::PipeNumber));
    s.IldaFrameInterval = SettingsInt(lines, SettingsLine::IldaFrameInterval);
    s.TextLargeSize = SettingsInt(lines, SettingsLine::TextLargeSize);
    s.QuickTextLargeSize = SettingsInt(lines, SettingsLine::QuickTextLargeSize);
    s.MediaPlayerPath = lines[SettingsLine::MediaPlayerPath];
    s.RedDepth = LowByte(SettingsInt(lines, SettingsLine::RedDepth));
    s.GreenDepth = LowByte(SettingsInt(lines, SettingsLine::GreenDepth));
    s.BlueDepth = LowByte(SettingsInt(lines, SettingsLine::BlueDepth));
    s.Brightness = LowByte(SettingsInt(lines, SettingsLine::Brightness));
}

// --- Offset pad --------------------------------------------------------------------------

QImage TForm13::PadPicture(int32_t markerX, int32_t markerY) {
    QImage pad(kPadSize, kPadSize, QImage::Format_RGB32);
    pad.fill(Qt::black);
    QPainter painter(&pad);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Width 0 makes a cosmetic pen, which draws one pixel wide under any transform.
    painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 0, Qt::DashLine));
    // The last pixel of the picture is 254, so the end point 255 is clipped. A marker lying wholly
    // off the pad is clipped in the same way, and the cross alone is seen.
    painter.drawLine(kPadCentre, 0, kPadCentre, 255);
    painter.drawLine(0, kPadCentre, 255, kPadCentre);
    painter.setPen(QPen(QColor(0xFF, 0, 0), 0, Qt::SolidLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPoint(markerX, markerY), 3, 3);
    return pad;
}

void TForm13::DrawPad(int32_t markerX, int32_t markerY) {
    Image1->setPixmap(QPixmap::fromImage(PadPicture(markerX, markerY)));
    // repaint draws at once instead of waiting for the event loop, so the marker keeps up with a
    // drag.
    Image1->repaint();
}

void TForm13::ShowOffsets() {
    Label3->setText(QString::number(OutputSettings.OffsetX.load()));
    Label4->setText(QString::number(OutputSettings.OffsetY.load()));
}

// Turns a pad pixel into offsets, the reverse of PadPixelOf: x = 128 gives 0, x = 0 gives -256 and
// x = 200 gives 144. Nothing is clamped, so a drag that leaves the pad goes on changing the
// offsets: x = 300 gives 344, with the marker out of sight.
void TForm13::MoveOffsetMarker(int x, int y) {
    OutputSettings.OffsetX = 2 * x - 256;
    OutputSettings.OffsetY = 2 * y - 256;
    ShowOffsets();
    DrawPad(x, y);
    // Kept for Timer1Timer, which redraws the marker here after the next activation.
    PadX = x;
    PadY = y;
}

void TForm13::Image1MouseDown(int x, int y) {
    PadDragging = true;
    MoveOffsetMarker(x, y);
}

void TForm13::Image1MouseMove(int x, int y) {
    // The pad keeps the mouse while the button is held, so the pointer may be off the pad.
    if (PadDragging) MoveOffsetMarker(x, y);
}

void TForm13::Image1MouseUp() { PadDragging = false; }

void TForm13::suiButton2Click() {
    OutputSettings.OffsetX = 0;
    OutputSettings.OffsetY = 0;
    ShowOffsets();
    // PadPixelOf(0) is (0 + 256) / 2 = 128, so the centre can be used without a conversion.
    DrawPad(kPadCentre, kPadCentre);
    PadX = kPadCentre;
    PadY = kPadCentre;
}

// --- Sliders -----------------------------------------------------------------------------

int SetSliderPosition(QSlider* slider, int value) {
    // The clamped position is also the result, so a caller can store what the slider really shows
    // and not the value it asked for.
    const int position = std::clamp(value, slider->minimum(), slider->maximum());
    // With the signals blocked, valueChanged does not call the handler, so the two linked size
    // sliders cannot set each other off.
    Silently(slider, [position](QSlider* s) { s->setValue(position); });
    return position;
}

// One step of the slider counts 240 in the label: position 100 shows 24000.
void TForm13::ShowScanRate() { Label6->setText(QString::number(TrackBar6->value() * 240)); }
void TForm13::ShowBlankDelay() { Label41->setText(QString::number(TrackBar7->value())); }

void TForm13::TrackBar6Change() {
    // Undoes the 250 - ScanSpeed that placed the slider, so a higher position stores a smaller
    // ScanSpeed. The cast needs positions of 0..250; at 251 the difference of -1 would wrap to
    // 255.
    OutputSettings.ScanSpeed = static_cast<uint8_t>(250 - TrackBar6->value());
    ShowScanRate();
}

void TForm13::TrackBar7Change() {
    OutputSettings.BlankDelay = static_cast<uint8_t>(TrackBar7->value());
    ShowBlankDelay();
}

void TForm13::suiTrackBar1Change() {
    const int size = suiTrackBar1->value();
    OutputSettings.SizeX = size;
    Label9->setText(QString::number(size));
    if (suiCheckBox1->isChecked()) {
        // SizeY takes the position that was reached, not the size asked for: should the other
        // slider's range end earlier, its setting, slider and label still agree.
        OutputSettings.SizeY = SetSliderPosition(suiTrackBar2, size);
        Label13->setText(QString::number(suiTrackBar2->value()));
    }
}

void TForm13::suiTrackBar2Change() {
    const int size = suiTrackBar2->value();
    OutputSettings.SizeY = size;
    Label13->setText(QString::number(size));
    if (suiCheckBox1->isChecked()) {
        OutputSettings.SizeX = SetSliderPosition(suiTrackBar1, size);
        Label9->setText(QString::number(suiTrackBar1->value()));
    }
}

// Ticking the box makes Y take over X at once, without waiting for a slider to move. Unticking
// leaves both sizes as they are and just ends the link.
void TForm13::suiCheckBox1Click() {
    if (!suiCheckBox1->isChecked()) return;
    OutputSettings.SizeY = SetSliderPosition(suiTrackBar2, OutputSettings.SizeX);
    Label13->setText(QString::number(suiTrackBar2->value()));
}

void TForm13::suiTrackBar3Change() {
    OutputSettings.LocateAngle = suiTrackBar3->value();
    Label14->setText(QString::number(suiTrackBar3->value()));
}

void TForm13::TrackBar1Change() {
    OutputSettings.IldaFrameInterval = TrackBar1->value();
    Label19->setText(QString::number(TrackBar1->value()));
}

void TForm13::suiTrackBar4Change() {
    // The cast leaves positions 0..255 unchanged; a slider with a wider range would wrap, 256
    // becoming 0. The same holds for the three handlers below.
    OutputSettings.RedDepth = static_cast<uint8_t>(suiTrackBar4->value());
    Label27->setText(QString::number(suiTrackBar4->value()));
}

void TForm13::suiTrackBar5Change() {
    OutputSettings.GreenDepth = static_cast<uint8_t>(suiTrackBar5->value());
    Label32->setText(QString::number(suiTrackBar5->value()));
}

void TForm13::suiTrackBar6Change() {
    OutputSettings.BlueDepth = static_cast<uint8_t>(suiTrackBar6->value());
    Label33->setText(QString::number(suiTrackBar6->value()));
}

void TForm13::suiTrackBar7Change() {
    OutputSettings.Brightness = static_cast<uint8_t>(suiTrackBar7->value());
    Label37->setText(QString::number(suiTrackBar7->value()));
}

// --- Media player path -------------------------------------------------------------------

void TForm13::suiEdit4Change() { OutputSettings.MediaPlayerPath = ToText8(suiEdit4->text()); }

// Puts the path of a chosen player into the box and the settings. Cancel, an empty answer, a file
// that does not exist and a folder all leave the stored path as it was.
void TForm13::suiButton12Click() {
    FileChooser chooser;
    chooser.filter = QString::fromLatin1(kPlayerFilter);
    const std::optional<QString> chosen = ChooseOpenFile(chooser);
    if (!chosen || chosen->isEmpty()) return;
    const QFileInfo file(*chosen);
    if (!file.exists() || file.isDir()) return;
    SetTextSilently(suiEdit4, file.absoluteFilePath());
    // Code has filled the box, so the edit does not call this handler; without the call the new
    // path would be shown but not stored.
    suiEdit4Change();
}

// --- Toolbar -----------------------------------------------------------------------------

PlayToggles TForm13::Toggles() const {
    // Filled by position, so two swapped entries would still compile and quietly mix up, say,
    // invert and pause.
    return PlayToggles{ToolButton5->isChecked(), ToolButton9->isChecked(), ToolButton3->isChecked(),
                       ToolButton10->isChecked()};
}

// Starts play for the given owner with this window's toggles. Owners below 0, above the caller's
// limit or refused by IsPlayOwner are ignored. The flags and the owner's own buttons are set
// before RunOwnerPlay, because the Play command reads them as it starts; set afterwards, they
// would come too late for that start.
void RelayOwnerPlay(int32_t owner, int32_t highestOwner, const PlayToggles& toggles) {
    if (owner < 0 || owner > highestOwner || !IsPlayOwner(owner)) return;
    CopyTogglesToPlayFlags(toggles);
    // These windows' Play commands read their own Loop, invert, vert and pause buttons.
    if (PlayToggleButtons* own = OwnToggleButtons(owner)) own->SetPlayToggles(toggles);
    RunOwnerPlay(owner);
}

void TForm13::ToolButton1Click() { RelayOwnerPlay(SettingsOwner, PlayOwner::QuickPlay2, Toggles()); }

void TForm13::ToolButton5Click() {
    LoopPlay = ToolButton5->isChecked() ? 1 : 0;
    // Quick play's Loop button follows at the click, if that window can be reached; the other
    // windows' buttons are set when Play is relayed to them.
    if (auto* quickPlay = WindowSeam<PlayToggleButtons>(WindowId::QuickPlay))
        quickPlay->SetLoopToggle(ToolButton5->isChecked());
}

void TForm13::ToolButton8Click() { StopPlayAndMusic(); }

// The flag changes at the click, without waiting for Play. Windows with buttons of their own get
// the new state when Play is relayed to them.
void TForm13::ToolButton9Click() { InvertX = ToolButton9->isChecked() ? 1 : 0; }
void TForm13::ToolButton3Click() { InvertY = ToolButton3->isChecked() ? 1 : 0; }
void TForm13::ToolButton10Click() { PausePlay = ToolButton10->isChecked() ? 1 : 0; }

// --- Colour palette ----------------------------------------------------------------------

void TForm13::SetAllColorModes(int32_t mode) {
    // Four separate modes take the same value, so a click on a panel here replaces whatever colour
    // each of them had before.
    SegmentColorMode = mode;
    ShowColorMode = mode;
    QuickColorMode = mode;
    QuickPlay2ColorMode = mode;
}


// --- Live preview ------------------------------------------------------------------------

void TForm13::ShowPreview(const QImage& bitmap) {
    if (bitmap.size() == PreviewBitmap.size() && bitmap.format() == PreviewBitmap.format()) {
        PreviewBitmap = bitmap;  // the whole picture: shared, not copied
    } else {
        // A picture of another size or format is drawn unscaled from the top left corner, and
        // whatever it does not cover keeps the earlier preview. Painting detaches PreviewBitmap
        // from a picture it shared before, so the sender's image is not drawn on.
        QPainter painter(&PreviewBitmap);
        painter.drawImage(0, 0, bitmap);
    }
    Image2->setPixmap(QPixmap::fromImage(PreviewBitmap));
    // setPixmap schedules the label's paint: it comes as soon as the event loop is back.
}

}  // namespace vantoro
