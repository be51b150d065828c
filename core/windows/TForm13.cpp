/*
 * Builds the settings window in two stages. The constructor sets up the layout, fixes the window
 * size, copies the widget pointers into the fields and prepares a black preview image and a
 * stopped timer. `FormCreate`, which needs `Form15` to exist with its lines loaded, then resets
 * the owner and the name label and copies the stored settings into the shared `OutputSettings`.
 */
#include "core/windows/TForm13.h"

#include <QPixmap>

#include "core/settings/OutputSettings.h"
#include "core/settings/SettingsFile.h"
#include "core/windows/TForm15.h"
#include "ui_TForm13.h"

namespace vantoro {

TForm13* Form13 = nullptr;

namespace {

// A byte setting keeps the low 8 bits of the value read (356 -> 100, -1 -> 255).
uint8_t LowByte(int32_t value) { return static_cast<uint8_t>(static_cast<uint32_t>(value) & 0xFFu); }

}  // namespace

TForm13::TForm13(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TForm13>()) {
    // Must come before the pointer copies below: the widgets they point to exist only after this
    // call.
    ui->setupUi(this);
    // Close is the only button asked for, so the title bar offers no minimise or maximise.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(size());

    Image1 = ui->Image1;
    Label3 = ui->Label3;
    Label4 = ui->Label4;
    suiButton2 = ui->suiButton2;
    TrackBar6 = ui->TrackBar6;
    Label6 = ui->Label6;
    TrackBar7 = ui->TrackBar7;
    Label41 = ui->Label41;
    suiTrackBar1 = ui->suiTrackBar1;
    Label9 = ui->Label9;
    suiTrackBar2 = ui->suiTrackBar2;
    Label13 = ui->Label13;
    suiCheckBox1 = ui->suiCheckBox1;
    suiTrackBar3 = ui->suiTrackBar3;
    Label14 = ui->Label14;
    TrackBar1 = ui->TrackBar1;
    Label19 = ui->Label19;
    suiTrackBar4 = ui->suiTrackBar4;
    Label27 = ui->Label27;
    suiTrackBar5 = ui->suiTrackBar5;
    Label32 = ui->Label32;
    suiTrackBar6 = ui->suiTrackBar6;
    Label33 = ui->Label33;
    suiTrackBar7 = ui->suiTrackBar7;
    Label37 = ui->Label37;
    suiEdit4 = ui->suiEdit4;
    suiButton12 = ui->suiButton12;
    ToolButton1 = ui->ToolButton1;
    ToolButton5 = ui->ToolButton5;
    ToolButton8 = ui->ToolButton8;
    ToolButton9 = ui->ToolButton9;
    ToolButton3 = ui->ToolButton3;
    ToolButton10 = ui->ToolButton10;
    ToolButton2 = ui->ToolButton2;
    // The index is the panel number less one: Panels[0] is Panel1 and Panels[11] is Panel12.
    Panels = {ui->Panel1, ui->Panel2, ui->Panel3,  ui->Panel4,  ui->Panel5,  ui->Panel6,
              ui->Panel7, ui->Panel8, ui->Panel9, ui->Panel10, ui->Panel11, ui->Panel12};
    Image2 = ui->Image2;
    Label46 = ui->Label46;
    Label50 = ui->Label50;


    // The window is the timer's parent and deletes it. Only the interval is set here, so it does
    // not tick until started.
    Timer1 = new QTimer(this);
    Timer1->setInterval(90);

    PreviewBitmap = QImage(256, 256, QImage::Format_RGB32);
    // A new QImage of a given size holds uninitialised pixels, so it is filled before being shown.
    PreviewBitmap.fill(Qt::black);
    Image2->setPixmap(QPixmap::fromImage(PreviewBitmap));
}

// Defined here, where `Ui::TForm13` is a complete type; `unique_ptr` cannot delete it through the
// header's forward declaration.
TForm13::~TForm13() = default;

void TForm13::FormCreate() {
    SettingsOwner = -1;
    Label50->clear();
    ReadSettingsLines(Form15->Memo2->Lines);
}

void TForm13::ReadSettingsLines(const StringList& lines) {
    OutputSettingsT& s = OutputSettings;
    s.OffsetX = SettingsInt(lines, SettingsLine::OffsetX);
    s.OffsetY = SettingsInt(lines, SettingsLine::OffsetY);
    s.LocateAngle = SettingsInt(lines, SettingsLine::LocateAngle);
    // Byte settings out of range wrap rather than clamp: 300 is stored as 44, since 300 - 256 =
    // 44.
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

}  // namespace vantoro
