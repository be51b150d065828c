#include "live_play/windows/TForm29.h"

#include <QPixmap>
#include <QSignalBlocker>

#include "output/windows/TForm13.h"
#include "output/windows/MainWindow.h"
#include "live_play/QuickFrameFolders.h"
#include "live_play/QuickPlay2State.h"
#include "platform/Paths.h"
#include "platform/gui/Text8.h"
#include "ui_TForm29.h"

// The pictures of the window live in a resource of the static windows library, which must
// be registered by name (Q_INIT_RESOURCE is called outside any namespace).
static void InitTForm29Resources() { Q_INIT_RESOURCE(TForm29); }

namespace vantoro {

TForm29* Form29 = nullptr;

TForm29::TForm29(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TForm29>()) {
    InitTForm29Resources();
    ui->setupUi(this);
    setFixedSize(size());

    PageControl2 = ui->PageControl2;
    FileListBox1 = ui->FileListBox1;
    SlotImages = {ui->Image1,  ui->Image2,  ui->Image3,  ui->Image4,  ui->Image5,  ui->Image6,
                  ui->Image7,  ui->Image8,  ui->Image9,  ui->Image10, ui->Image11, ui->Image12,
                  ui->Image13, ui->Image14, ui->Image15, ui->Image16, ui->Image17, ui->Image18,
                  ui->Image19, ui->Image20, ui->Image21, ui->Image22, ui->Image23, ui->Image24,
                  ui->Image25, ui->Image26, ui->Image27, ui->Image28, ui->Image29, ui->Image30,
                  ui->Image31, ui->Image32, ui->Image33, ui->Image34, ui->Image35, ui->Image36,
                  ui->Image38, ui->Image39, ui->Image40, ui->Image41, ui->Image42, ui->Image43,
                  ui->Image44, ui->Image45, ui->Image46, ui->Image47};
    SlotLabels = {ui->Label4,  ui->Label5,  ui->Label6,  ui->Label7,  ui->Label8,  ui->Label9,
                  ui->Label10, ui->Label11, ui->Label12, ui->Label13, ui->Label14, ui->Label15,
                  ui->Label16, ui->Label17, ui->Label18, ui->Label19, ui->Label20, ui->Label21,
                  ui->Label22, ui->Label23, ui->Label24, ui->Label25, ui->Label26, ui->Label27,
                  ui->Label28, ui->Label29, ui->Label30, ui->Label31, ui->Label32, ui->Label33,
                  ui->Label34, ui->Label35, ui->Label36, ui->Label37, ui->Label38, ui->Label39,
                  ui->Label41, ui->Label42, ui->Label43, ui->Label44, ui->Label45, ui->Label46,
                  ui->Label47, ui->Label48, ui->Label49, ui->Label50};
    Label1 = ui->Label1;
    Label2 = ui->Label2;
    Label3 = ui->Label3;
    Button1 = ui->Button1;
    Button2 = ui->Button2;
    Button3 = ui->Button3;
    suiPopupMenu1 = ui->suiPopupMenu1;

    suiToolBar1 = ui->suiToolBar1;
    ToolButton1 = ui->ToolButton1;
    ToolButton5 = ui->ToolButton5;
    ToolButton8 = ui->ToolButton8;
    ToolButton9 = ui->ToolButton9;
    ToolButton3 = ui->ToolButton3;
    ToolButton10 = ui->ToolButton10;
    ToolButton2 = ui->ToolButton2;
    Image37 = ui->Image37;
    Label56 = ui->Label56;
    Label40 = ui->Label40;
    GroupBox1 = ui->GroupBox1;
    Panels = {ui->Panel1, ui->Panel2, ui->Panel3,  ui->Panel4,  ui->Panel5,  ui->Panel6,
              ui->Panel7, ui->Panel8, ui->Panel9, ui->Panel10, ui->Panel11, ui->Panel12};
    Label59 = ui->Label59;
    TrackBar1 = ui->TrackBar1;
    Label51 = ui->Label51;
    Label52 = ui->Label52;
    Label53 = ui->Label53;

    ListBox1 = ui->ListBox1;
    suiComboBox1 = ui->suiComboBox1;
    Edit1 = ui->Edit1;
    suiButton1 = ui->suiButton1;
    suiButton2 = ui->suiButton2;
    suiButton3 = ui->suiButton3;
    suiButton4 = ui->suiButton4;
    suiButton5 = ui->suiButton5;
    suiButton6 = ui->suiButton6;
    suiButton7 = ui->suiButton7;
    suiButton8 = ui->suiButton8;
    suiButton9 = ui->suiButton9;
    suiButton10 = ui->suiButton10;
    suiPopupMenu2 = ui->suiPopupMenu2;

    // Both timers run at the platform's default period until a play sets theirs.
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    Timer2 = new QTimer(this);
    Timer2->setInterval(1000);

    ConnectCommands();
}

TForm29::~TForm29() = default;

void TForm29::ConnectCommands() {
    connect(TrackBar1, &QSlider::actionTriggered, this, [this] { TrackBar1Change(); });
    connect(ToolButton2, &QToolButton::clicked, this, [this] { ToolButton2Click(); });
}

void TForm29::FormCreate() {
    const std::string quickFrameFolder = Form15->ProgramPath("quickframe/");
    QuickListFolder = Form15->ProgramPath("quickList/");
    QuickListLines.Clear();
    TabFolders.Clear();

    // One tab per sub-folder; without any the window has no tabs and an empty grid.
    for (std::string& name : ListSubFolders(quickFrameFolder)) TabFolders.Add(std::move(name));
    {
        const QSignalBlocker block(PageControl2);
        while (PageControl2->count() > 0) {
            QWidget* page = PageControl2->widget(0);
            PageControl2->removeTab(0);
            delete page;
        }
        for (const std::string& name : TabFolders.Lines())
            PageControl2->addTab(new QWidget, FromUtf8OrText8(name));
        if (PageControl2->count() > 0) PageControl2->setCurrentIndex(0);
    }
    if (TabFolders.Count() > 0) {
        FileListBox1->SetMask("");
        FileListBox1->SetFolder(CurrentTabFolder());
    }

    SelectedSlot = 0;
    QuickPage = 0;
    LastQuickPage = (FileListBox1->Count() - 1) / kSlotCount;

    Thumbnails.clear();
    EmptySlotBitmap = QImage(64, 64, QImage::Format_RGB32);
    EmptySlotBitmap.fill(QColor(0x80, 0x80, 0x80));
    PreviewBitmap = QImage(256, 256, QImage::Format_RGB32);
    PreviewBitmap.fill(Qt::black);
    QuickPlay2Frames.clear();
    Image37->setPixmap(QPixmap::fromImage(PreviewBitmap));

    SelectedImage = SlotImages[0];

    if (FileListBox1->Count() > 0) {
        FileListBox1->SetItemIndex(0);
        QuickPlay2ColorMode = 257;
        Label59->setText(QStringLiteral("257"));
    }
}

std::string TForm29::CurrentTabFolder() const {
    const int tab = PageControl2->currentIndex();
    if (tab < 0 || tab >= TabFolders.Count()) return {};
    return JoinPath(Form15->ProgramPath("quickframe"), TabFolders[tab]);
}

void TForm29::TrackBar1Change() { Label53->setText(QString::number(TrackBar1->sliderPosition())); }

void TForm29::ToolButton2Click() {
    if (Form13) ShowWindow(Form13);
}

}  // namespace vantoro
