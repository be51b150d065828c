/*
 * Builds and wires the show editing window and puts it in its starting state. The constructor
 * creates what must exist before signals are connected, namely the radio group and three stopped
 * timers, then calls the Connect methods. FormCreate runs later and fills the window from the
 * settings lines held by Form15, so Form15 must exist by then. Device choices and the colour mode
 * leave the window through shared atomics, written by PublishTrackDevices and PanelClick.
 * Activation and close events switch the frame-list preview on and off, and the destructor ends
 * show play.
 */
#include "show_editor/windows/TForm8.h"

#include <QCloseEvent>
#include <QPixmap>
#include <optional>
#include <utility>

#include "core/settings/SettingsFile.h"
#include "output/windows/ColorPanels.h"
#include "output/windows/EditorWindowSupport.h"
#include "output/windows/TForm13.h"
#include "output/windows/TForm19.h"
#include "output/windows/WindowMenu.h"
#include "platform/StrictInt.h"
#include "platform/gui/ErrorBoundary.h"
#include "show_editor/ShowEditState.h"

// Stands outside the namespace because Q_INIT_RESOURCE declares an external function where it is
// used; inside vantoro that would name a different symbol and fail to link.
static void InitTForm8Resources() { Q_INIT_RESOURCE(TForm8); }

namespace vantoro {

TForm8* Form8 = nullptr;

namespace {
// Pixels for file name, time and start, in that order: 124 + 56 + 60 = 240 for a whole row.
constexpr int kGridColumnWidths[3] = {124, 56, 60};
constexpr int kDeviceEntries = 129;  // "usb-0" .. "usb-128"

// The device stored in a settings line: its number, or none (-1) when the line is missing,
// holds no integer or names no entry of the list.
int32_t StoredDevice(const StringList& lines, int line) {
    const std::optional<int32_t> n = line < lines.Count() ? TryStrToInt(lines[line]) : std::nullopt;
    // The text "128" gives 128, the last entry; "129", "-5" and "abc" all give -1.
    return n && *n >= 0 && *n < kDeviceEntries ? *n : -1;
}
}  // namespace

TForm8::TForm8(QWidget* parent) : QMainWindow(parent) {
    InitTForm8Resources();
    setupUi(this);
    // The ids 0, 1 and 2 equal the track indexes, so the checked id can pick the grid directly.
    suiRadioGroup1Items = new QButtonGroup(this);
    suiRadioGroup1Items->setObjectName(QStringLiteral("suiRadioGroup1Items"));
    suiRadioGroup1Items->addButton(RadioTrack1, 0);
    suiRadioGroup1Items->addButton(RadioTrack2, 1);
    suiRadioGroup1Items->addButton(RadioTrack3, 2);
    // A widget on a tool bar is hidden through its action.
    for (QAction* a : suiToolBar1->actions())
        if (suiToolBar1->widgetForAction(a) == ToolButton1) a->setVisible(false);
    // The timers come before the Connect calls because ConnectPlay connects Timer2 and Timer4 and
    // hands Timer2 to the preview waiter. The window is their parent and deletes them.
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(1000);
    Timer3 = new QTimer(this);
    Timer3->setObjectName(QStringLiteral("Timer3"));
    Timer3->setTimerType(Qt::PreciseTimer);
    Timer3->setInterval(20);
    Timer4 = new QTimer(this);
    Timer4->setObjectName(QStringLiteral("Timer4"));
    Timer4->setInterval(1000);

    for (ShowTrackGrid* grid : {SsuiStringGrid1, SsuiStringGrid2, SsuiStringGrid3}) {
        for (int c = 0; c < 3; ++c) grid->setColumnWidth(c, kGridColumnWidths[c]);
        AttachPopup(grid, suiPopupMenu4);
    }
    FileListBox2->SetMask("*.sec");
    FileListBox3->SetMask("*.ilf");
    FileListBox4->SetMask("*.SEQ");
    AttachPopup(FileListBox2, suiPopupMenu1);
    AttachPopup(FileListBox3, suiPopupMenu2);
    AttachPopup(FileListBox4, suiPopupMenu3);
    // Fixes the window at the size setupUi gave it, so this has to follow setupUi.
    setFixedSize(size());

    ConnectMenus();
    ConnectTracks();
    ConnectDocument();
    ConnectPreview();
    ConnectPlay();
}

// Runs while the members and child timers still exist. StopShowPlay also drops the play callback
// that captured this window, which would otherwise point at a destroyed object.
TForm8::~TForm8() { StopShowPlay(); }

void TForm8::ConnectMenus() {
    connect(C2, &QAction::triggered, this, [this] { close(); });
    connect(ToolButton4, &QToolButton::clicked, this, Guarded(this, &TForm8::ToolButton4Click));
    connect(O1, &QAction::triggered, this, Guarded(this, &TForm8::ToolButton4Click));
    ConnectMenu(this, {{A1, ShowsAboutBox()},
                       {N2, ShowsAboutBox()},
                       {Y2, ShowsWindow(WindowId::QuickPlay)},
                       {N25, ShowsQuickPlay2AtItsTab()},
                       {Y1, ShowsWindow(WindowId::PictureEdit)},
                       {U2, ShowsWindow(WindowId::SegmentEdit)},
                       {N21, ShowsWindow(WindowId::Converter)},
                       {N1, ShowsWindow(WindowId::TextEdit)},
                       {E2, ShowsWindow(WindowId::SelectDevice)},
                       {K1, ShowsWindow(WindowId::Main)},
                       {D2, DetectsDevice()},
                       {X1, ExitsProgram()}});

    // The panels, and the Color menu with its entries in panel order.
    ConnectColorChoices({Panel1, Panel2, Panel3, Panel4, Panel5, Panel6, Panel7, Panel8, Panel9, Panel10, Panel11, Panel12},
                        {BlackB1, White1, Red1, YellowY1, GreenG1, CyanC1, BlueL1, MagentaM1, MenuItem7, Rnd1R1, Rnd2E1,
                         Rnd31},
                        [this](int panel) { PanelClick(panel); });

    // The track devices reach the show player as the operator picks them.
    for (QComboBox* box : {ComboBox1, ComboBox2, ComboBox3})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { PublishTrackDevices(); });
}

void TForm8::FormCreate() {
    for (auto& ready : PreviewReady) ready.store(0, std::memory_order_release);
    for (int t = 0; t < kShowTrackCount; ++t) {
        TrackEffectSteps[t].clear();
        TrackPreviewText[t].Clear();
        TrackEffectNames[t].Clear();
    }

    // A settings line that is missing or holds no device leaves its box without selection.
    QStringList devices;
    // Entry n is "usb-n", so a box position can be used as the device number without any lookup.
    for (int n = 0; n < kDeviceEntries; ++n) devices << QStringLiteral("usb-%1").arg(n);
    const StringList& settings = Form15->Memo2->Lines;
    const std::pair<QComboBox*, int> boxes[] = {{ComboBox1, SettingsLine::Track1DeviceIndex},
                                                {ComboBox2, SettingsLine::Track2DeviceIndex},
                                                {ComboBox3, SettingsLine::Track3DeviceIndex}};
    for (const auto& [box, line] : boxes) {
        // Clearing and filling a box changes its index, and each change would publish a half-built
        // state. The block lasts for one box, to the end of the loop pass.
        const QSignalBlocker block(box);
        box->clear();
        box->addItems(devices);
        // Needed even for -1: filling an empty combo box selects entry 0, which would pass for a
        // choice of "usb-0".
        box->setCurrentIndex(StoredDevice(settings, line));
    }
    // The signals were blocked above, so the restored devices are published here once.
    PublishTrackDevices();

    EditedShow = TSequence{};
    PlayingShow = TSequence{};

    PreviewBitmap = QImage(256, 256, QImage::Format_RGB32);
    PreviewBitmap.fill(Qt::black);
    for (QImage& track : TrackPreviewBitmap) {
        track = QImage(64, 64, QImage::Format_RGB32);
        track.fill(Qt::black);
    }
    FramesPreviewFrames.clear();
    FramesPreviewIndex = 0;
    FramesPreviewOn = false;
    FramesPreviewBitmap = QImage(128, 128, QImage::Format_RGB32);
    FramesPreviewBitmap.fill(Qt::black);
    // The label gets its own pixmap, so later drawing into FramesPreviewBitmap shows only after
    // another setPixmap.
    Image3->setPixmap(QPixmap::fromImage(FramesPreviewBitmap));

    const std::pair<FileListBox*, const char*> libraries[] = {
        {FileListBox2, "Section"}, {FileListBox3, "Frames"}, {FileListBox4, "Sequence"}};
    for (const auto& [library, folder] : libraries) {
        library->SetFolder(Form15->ProgramPath(folder));
        // Selects the first file if nothing is selected. An empty library stays at -1, which Play
        // takes as nothing to play.
        if (library->ItemIndex() < 0 && library->Count() > 0) library->SetItemIndex(0);
    }

    // Save compares the name box with this same constant and asks for a name while they match.
    SetEditBytes(suiEdit1, kUnnamedShow);
    // The grids' header cells ("文件名", "时间", "开始时间") are their own.
    for (ShowTrackGrid* grid : {SsuiStringGrid1, SsuiStringGrid2, SsuiStringGrid3}) grid->SetRows({{"", "0", ""}});
    PublishFrameHold(suiEdit2->text().toStdString());

    ShowColorMode = 257;
    // Panel numbers start at 0, so 8 is Panel9. Going through PanelClick keeps the stored colour
    // mode and the lowered panel in agreement.
    PanelClick(8);
    Label18->setText(QStringLiteral("auto create show"));

    const MediaPlayerRegistry player = ReadMediaPlayerRegistry();
    RegistryPlayerPath = player.Path;
    RegistryPlayerName = player.Name;
    RegistryPlayerFolder = player.Folder;
    // Comes after the greeting is set, so a missing media player replaces it in the status line.
    if (!player.Found) Label18->setText(QString::fromLatin1(kNoMediaPlayerText));
}

void TForm8::PublishTrackDevices() {
    ShowTrackDevice[0].store(ComboBox1->currentIndex());
    ShowTrackDevice[1].store(ComboBox2->currentIndex());
    ShowTrackDevice[2].store(ComboBox3->currentIndex());
}

void TForm8::ToolButton4Click() { ShowWindow(Form13); }

void TForm8::PanelClick(int panel) {
    // Guards the table lookup below, which has no range check; a number outside 0..11 leaves the
    // mode and the panels as they were.
    if (panel < 0 || panel >= 12) return;
    ShowColorMode.store(kPanelColorModes[static_cast<size_t>(panel)]);
    ShowPanelLowered({Panel1, Panel2, Panel3, Panel4, Panel5, Panel6, Panel7, Panel8, Panel9, Panel10, Panel11, Panel12},
                     panel);
}

void TForm8::changeEvent(QEvent* event) {
    // The frame-list preview steps while the window is open, from its activation on.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        // Set before the call, since KeepFramesPreviewStepping decides from this flag whether
        // Timer3 runs. Losing activation does not clear it, so the preview goes on stepping behind
        // other windows.
        FramesPreviewStepping = true;
        KeepFramesPreviewStepping();
    }
    QMainWindow::changeEvent(event);
}

void TForm8::closeEvent(QCloseEvent* event) {
    // Stopping the timer alone would not last: with the flag still set, the next
    // KeepFramesPreviewStepping could start it again. A running show is left alone here; its
    // timers and music are ended by the destructor.
    FramesPreviewStepping = false;
    Timer3->stop();
    QMainWindow::closeEvent(event);
}

}  // namespace vantoro
