#include "segment_editor/windows/TForm23.h"

#include "output/windows/MainWindow.h"
#include "segment_editor/windows/EditorWindowSupport.h"
#include "ui_TForm23.h"

namespace vantoro {

TForm23* Form23 = nullptr;

TForm23::TForm23(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TForm23>()) {
    ui->setupUi(this);
    setFixedSize(size());

    FileListBox1 = ui->FileListBox1;
    ListBox1 = ui->ListBox1;
    Label5 = ui->Label5;
    Label6 = ui->Label6;
    Image1 = ui->Image1;
    Label1 = ui->Label1;
    Label3 = ui->Label3;
    Image2 = ui->Image2;
    Label2 = ui->Label2;
    Label4 = ui->Label4;
    RadioButton1 = ui->RadioButton1;
    RadioButton2 = ui->RadioButton2;
    Button1 = ui->Button1;
    Button2 = ui->Button2;
    suiButton5 = ui->suiButton5;
    suiButton6 = ui->suiButton6;
    BitBtn2 = ui->BitBtn2;
    BitBtn15 = ui->BitBtn15;
    BitBtn1 = ui->BitBtn1;
    suiButton1 = ui->suiButton1;
    suiPopupMenu1 = ui->suiPopupMenu1;
    N1 = ui->N1;
    N2 = ui->N2;
    N3 = ui->N3;
    suiPopupMenu2 = ui->suiPopupMenu2;
    N4 = ui->N4;
    N5 = ui->N5;
    N6 = ui->N6;
    N7 = ui->N7;

    AttachPopup(FileListBox1, suiPopupMenu1);
    AttachPopup(ListBox1, suiPopupMenu2);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
}

TForm23::~TForm23() = default;

void TForm23::FormCreate() {
    PreviewDrawing.clear();
    PreviewBitmap = QImage(128, 128, QImage::Format_RGB32);
    PreviewBitmap.fill(Qt::black);
    FileListBox1->SetFolder(Form15->ProgramPath("Drawing"));
    if (FileListBox1->Count() > 0) FileListBox1->SetItemIndex(0);
}

void TForm23::Button1Click() { done(1); }

void TForm23::Button2Click() { done(2); }

void TForm23::reject() { done(2); }

}  // namespace vantoro
