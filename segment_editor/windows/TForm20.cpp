#include "segment_editor/windows/TForm20.h"

#include "ui_TForm20.h"

namespace vantoro {

TForm20* Form20 = nullptr;

namespace {
// Add and Insert buttons of the tabs, in tab order.
constexpr int kAddButtonNumbers[TForm20::kStepKinds] = {9, 5, 7, 3, 11, 13, 15, 17, 19, 27, 30, 31, 33, 35};
constexpr int kInsertButtonNumbers[TForm20::kStepKinds] = {10, 6, 8, 4, 12, 14, 16, 18, 20, 28, 29, 32, 34, 36};
// Value label of TrackBar1..TrackBar20.
constexpr int kValueLabelNumbers[20] = {19, 22, 25, 28, 31, 34, 35, 38, 41, 42,
                                        45, 48, 49, 52, 55, 58, 68, 71, 74, 77};
}  // namespace

TForm20::TForm20(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TForm20>()) {
    ui->setupUi(this);
    setFixedSize(size());

    ListBox1 = ui->ListBox1;
    Edit1 = ui->Edit1;
    Button21 = ui->Button21;
    Button22 = ui->Button22;
    Button23 = ui->Button23;
    Button24 = ui->Button24;
    Button25 = ui->Button25;
    Button26 = ui->Button26;
    Button1 = ui->Button1;
    Button2 = ui->Button2;
    PageControl1 = ui->PageControl1;
    suiDrawGrid1 = ui->suiDrawGrid1;
    Label14 = ui->Label14;
    Label11 = ui->Label11;
    Label12 = ui->Label12;
    Label13 = ui->Label13;
    Panel1 = ui->Panel1;

    for (int i = 0; i < 20; ++i) {
        TrackBars[i] = findChild<QSlider*>(QStringLiteral("TrackBar%1").arg(i + 1));
        ValueLabels[i] = findChild<QLabel*>(QStringLiteral("Label%1").arg(kValueLabelNumbers[i]));
    }
    for (int i = 0; i < 16; ++i) ValueEdits[i] = findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(i + 2));
    for (int k = 0; k < kStepKinds; ++k) {
        AddButtons[k] = findChild<QPushButton*>(QStringLiteral("Button%1").arg(kAddButtonNumbers[k]));
        InsertButtons[k] = findChild<QPushButton*>(QStringLiteral("Button%1").arg(kInsertButtonNumbers[k]));
    }

    connect(Button26, &QPushButton::clicked, this, [this] { Button26Click(); });
}

TForm20::~TForm20() = default;

void TForm20::FormCreate() {
    suiDrawGrid1->setCurrentCell(4, 0);
    SelectedColorIndex = 4;
}

void TForm20::Button26Click() { done(2); }

void TForm20::reject() { done(2); }

}  // namespace vantoro
