#include "show_editor/windows/TForm8.h"

#include <QPixmap>
#include <utility>

#include "core/settings/SettingsFile.h"
#include "output/windows/TForm13.h"
#include "output/windows/WindowMenu.h"
#include "output/windows/TForm19.h"
#include "platform/gui/ErrorBoundary.h"
#include "output/windows/EditorWindowSupport.h"
#include "show_editor/ShowEditState.h"

static void InitTForm8Resources() { Q_INIT_RESOURCE(TForm8); }

namespace vantoro {

TForm8* Form8 = nullptr;

namespace {
constexpr int kGridColumnWidths[3] = {124, 56, 60};
constexpr int kDeviceEntries = 129;  // "usb-0" .. "usb-128"

// Selects the entry of a stored device number; a number outside the list selects none.
void SelectDevice(QComboBox* box, int32_t device) {
    const QSignalBlocker block(box);
    box->setCurrentIndex(device >= 0 && device < box->count() ? device : -1);
}
}  // namespace

TForm8::TForm8(QWidget* parent) : QMainWindow(parent) {
    InitTForm8Resources();
    setupUi(this);
    suiRadioGroup1Items = new QButtonGroup(this);
    suiRadioGroup1Items->setObjectName(QStringLiteral("suiRadioGroup1Items"));
    suiRadioGroup1Items->addButton(RadioTrack1, 0);
    suiRadioGroup1Items->addButton(RadioTrack2, 1);
    suiRadioGroup1Items->addButton(RadioTrack3, 2);
    // A widget on a tool bar is hidden through its action.
    for (QAction* a : suiToolBar1->actions())
        if (suiToolBar1->widgetForAction(a) == ToolButton1) a->setVisible(false);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(50);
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

    for (QTableWidget* grid : {SsuiStringGrid1, SsuiStringGrid2, SsuiStringGrid3}) {
        for (int c = 0; c < 3; ++c) grid->setColumnWidth(c, kGridColumnWidths[c]);
        AttachPopup(grid, suiPopupMenu4);
    }
    FileListBox2->SetMask("*.sec");
    FileListBox3->SetMask("*.ilf");
    FileListBox4->SetMask("*.SEQ");
    AttachPopup(FileListBox2, suiPopupMenu1);
    AttachPopup(FileListBox3, suiPopupMenu2);
    AttachPopup(FileListBox4, suiPopupMenu3);
    setFixedSize(size());

    ConnectMenus();
}

TForm8::~TForm8() = default;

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
}

void TForm8::FormCreate() {
    for (auto& ready : PreviewReady) ready.store(0, std::memory_order_release);
    for (int t = 0; t < kShowTrackCount; ++t) {
        TrackEffectSteps[t].clear();
        TrackPreviewText[t].Clear();
        TrackEffectNames[t].Clear();
    }

    QStringList devices;
    for (int n = 0; n < kDeviceEntries; ++n) devices << QStringLiteral("usb-%1").arg(n);
    for (QComboBox* box : {ComboBox1, ComboBox2, ComboBox3}) {
        const QSignalBlocker block(box);
        box->clear();
        box->addItems(devices);
        box->setCurrentIndex(-1);
    }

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
    Image3->setPixmap(QPixmap::fromImage(FramesPreviewBitmap));

    const std::pair<FileListBox*, const char*> libraries[] = {
        {FileListBox2, "Section"}, {FileListBox3, "Frames"}, {FileListBox4, "Sequence"}};
    for (const auto& [library, folder] : libraries) {
        library->SetFolder(Form15->ProgramPath(folder));
        if (library->ItemIndex() < 0 && library->Count() > 0) library->SetItemIndex(0);
    }

    suiEdit1->setText(QStringLiteral("NewSequence"));
    for (QTableWidget* grid : {SsuiStringGrid1, SsuiStringGrid2, SsuiStringGrid3}) {
        grid->setHorizontalHeaderLabels({QStringLiteral("文件名"), QStringLiteral("时间"), QStringLiteral("开始时间")});
        grid->setRowCount(1);
        SetGridRow(grid, 0, {"", "0", ""});
    }

    ShowColorMode = 257;
    Label18->setText(QStringLiteral("auto create show"));

    const MediaPlayerRegistry player = ReadMediaPlayerRegistry();
    RegistryPlayerPath = player.Path;
    RegistryPlayerName = player.Name;
    RegistryPlayerFolder = player.Folder;
    if (!player.Found) Label18->setText(QString::fromLatin1(kNoMediaPlayerText));

    // The stored device of each track comes last, so that a settings line that is no
    // integer stops nothing but the boxes that follow it.
    SelectDevice(ComboBox1, SettingsInt(Form15->Memo2->Lines, SettingsLine::Track1DeviceIndex));
    SelectDevice(ComboBox2, SettingsInt(Form15->Memo2->Lines, SettingsLine::Track2DeviceIndex));
    SelectDevice(ComboBox3, SettingsInt(Form15->Memo2->Lines, SettingsLine::Track3DeviceIndex));
}

void TForm8::ToolButton4Click() { ShowWindow(Form13); }


}  // namespace vantoro
