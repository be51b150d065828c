#include "converters/windows/TForm9.h"

#include <QPixmap>

#include "output/windows/WindowMenu.h"
#include "live_play/windows/TForm4.h"
#include "live_play/windows/TForm6.h"
#include "output/windows/TForm19.h"
#include "picture_editor/windows/TForm1.h"
#include "segment_editor/windows/TForm5.h"
#include "show_editor/windows/TForm8.h"
#include "ui_TForm9.h"

namespace vantoro {

TForm9* Form9 = nullptr;

namespace {

QImage BlackImage(int size) {
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

// Focuses the first entry of a library box that has none focused.
void FocusFirstWhenNone(FileListBox* box) {
    if (box->ItemIndex() < 0 && box->Count() > 0) box->SetItemIndex(0);
}

}  // namespace

TForm9::TForm9(QWidget* parent) : QMainWindow(parent), ui(std::make_unique<Ui::TForm9>()) {
    ui->setupUi(this);
    setFixedSize(size());

    FileListBox1 = ui->FileListBox1;
    FileListBox2 = ui->FileListBox2;
    FileListBox3 = ui->FileListBox3;
    DriveComboBox1 = ui->DriveComboBox1;
    DirectoryListBox1 = ui->DirectoryListBox1;
    ListBox1 = ui->ListBox1;
    ListBox2 = ui->ListBox2;

    Image2 = ui->Image2;
    Image1 = ui->Image1;
    Image3 = ui->Image3;
    Label29 = ui->Label29;
    Label6 = ui->Label6;
    Label5 = ui->Label5;
    Label15 = ui->Label15;
    Label18 = ui->Label18;
    suiCheckBox1 = ui->suiCheckBox1;
    suiCheckBox2 = ui->suiCheckBox2;

    suiTrackBar1 = ui->suiTrackBar1;
    Label7 = ui->Label7;
    Label4 = ui->Label4;
    Label9 = ui->Label9;
    Label14 = ui->Label14;
    suiEdit3 = ui->suiEdit3;
    suiEdit4 = ui->suiEdit4;
    suiEdit1 = ui->suiEdit1;
    suiButton9 = ui->suiButton9;
    suiButton7 = ui->suiButton7;
    suiButton16 = ui->suiButton16;
    suiButton2 = ui->suiButton2;
    suiButton4 = ui->suiButton4;

    suiButton1 = ui->suiButton1;
    suiButton3 = ui->suiButton3;
    BitBtn2 = ui->BitBtn2;
    BitBtn15 = ui->BitBtn15;
    BitBtn1 = ui->BitBtn1;
    suiButton5 = ui->suiButton5;
    suiButton6 = ui->suiButton6;
    suiButton10 = ui->suiButton10;
    suiButton12 = ui->suiButton12;
    suiButton11 = ui->suiButton11;
    suiButton13 = ui->suiButton13;
    suiButton14 = ui->suiButton14;
    suiButton15 = ui->suiButton15;
    suiButton17 = ui->suiButton17;

    suiPopupMenu0 = ui->suiPopupMenu0;
    MenuItem8 = ui->MenuItem8;
    MenuItem9 = ui->MenuItem9;
    N8 = ui->N8;
    rename2 = ui->rename2;
    suiPopupMenu1 = ui->suiPopupMenu1;
    MenuItem1 = ui->MenuItem1;
    MenuItem2 = ui->MenuItem2;
    suiPopupMenu2 = ui->suiPopupMenu2;
    explosion1 = ui->explosion1;
    remove1 = ui->remove1;
    rename1 = ui->rename1;
    suiPopupMenu3 = ui->suiPopupMenu3;
    N5 = ui->N5;
    N6 = ui->N6;
    N13 = ui->N13;
    N14 = ui->N14;
    N10 = ui->N10;
    rename3 = ui->rename3;
    suiPopupMenu4 = ui->suiPopupMenu4;
    MenuItem3 = ui->MenuItem3;
    MenuItem6 = ui->MenuItem6;
    MenuItem7 = ui->MenuItem7;
    MenuItem4 = ui->MenuItem4;

    MainMenu1 = ui->MainMenu1;
    Close1 = ui->Close1;
    D1 = ui->D1;
    ILD1 = ui->ILD1;
    MenuItem19 = ui->MenuItem19;
    U1 = ui->U1;
    FindSegment1 = ui->FindSegment1;
    Refreshsegment1 = ui->Refreshsegment1;
    Y2 = ui->Y2;
    Y1 = ui->Y1;
    U2 = ui->U2;
    N21 = ui->N21;
    Textedie1 = ui->Textedie1;
    K1 = ui->K1;
    D2 = ui->D2;
    E2 = ui->E2;
    N17 = ui->N17;
    A1 = ui->A1;
    AboutVantoro1 = ui->AboutVantoro1;

    Timer3 = new QTimer(this);
    Timer3->setInterval(20);
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);

    ConnectCommands();
}

TForm9::~TForm9() = default;

void TForm9::ConnectCommands() {
    connect(suiTrackBar1, &QSlider::actionTriggered, this, [this] { suiTrackBar1Change(); });

    ConnectMenu(this, {{Y2, ShowsWindow(Form4)},
                       {Y1, ShowsWindow(Form1)},
                       {U2, ShowsWindow(Form5)},
                       {N21, ShowsWindow(Form8)},
                       {Textedie1, ShowsWindow(Form6)},
                       {K1, ShowsWindow(Form15)},
                       {D2, DetectsDevice()},
                       {E2, ShowsWindow(Form19)},
                       {N17, ExitsProgram()},
                       {A1, ShowsAboutBox()},
                       {AboutVantoro1, ShowsAboutBox()}});
}

void TForm9::FormCreate() {
    FramesPreviewLines.Clear();
    DrawingPolylines.clear();
    ConvertPolylines.clear();
    IldaPreviewImage = TILDAimage{};
    FrameListDrawing.clear();

    ConvertPreviewBitmap = BlackImage(128);
    DrawingPreviewBitmap = BlackImage(128);
    IldaPreviewBitmap = BlackImage(128);
    FramesPreviewBitmap = BlackImage(128);
    Image2->setPixmap(QPixmap::fromImage(DrawingPreviewBitmap));
    Image3->setPixmap(QPixmap::fromImage(IldaPreviewBitmap));
    Image1->setPixmap(QPixmap::fromImage(FramesPreviewBitmap));

    FileListBox1->SetMask("*.ddr");
    FileListBox1->SetFolder(Form15->ProgramPath("Drawing"));
    FileListBox2->SetMask("");
    FileListBox2->SetFolder(Form15->ProgramPath("Frames"));
    FileListBox3->SetMask("*.ild");
    FileListBox3->SetFolder(Form15->ProgramPath("ILDAimage"));
    FocusFirstWhenNone(FileListBox1);
    FocusFirstWhenNone(FileListBox3);
}

void TForm9::suiTrackBar1Change() { Label7->setText(QString::number(suiTrackBar1->sliderPosition())); }

}  // namespace vantoro
