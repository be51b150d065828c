#include "output/windows/TForm19.h"

#include <QSignalBlocker>

#include "output/windows/MainWindow.h"
#include "output/play/PlayState.h"
#include "ui_TForm19.h"

namespace vantoro {

TForm19* Form19 = nullptr;

TForm19::TForm19(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TForm19>()) {
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(size());

    ComboBox1 = ui->ComboBox1;
    CheckBox131 = ui->CheckBox131;
    BitBtn2 = ui->BitBtn2;
    suiButton2 = ui->suiButton2;
    suiButton3 = ui->suiButton3;
    suiButton1 = ui->suiButton1;
    for (int n = 0; n < kDeviceCount; ++n)
        DeviceChecks[static_cast<size_t>(n)] =
            findChild<QCheckBox*>(QStringLiteral("CheckBox%1").arg(n), Qt::FindDirectChildrenOnly);
}

TForm19::~TForm19() = default;

void TForm19::FormCreate() {
    CopyMasterBox();
    HideDeviceChecks();
}

void TForm19::CopyMasterBox() {
    const QSignalBlocker block(ComboBox1);
    ComboBox1->clear();
    for (int i = 0; i < Form15->ComboBox1->count(); ++i)
        ComboBox1->addItem(Form15->ComboBox1->itemText(i));
    ComboBox1->setCurrentIndex(Form15->ComboBox1->currentIndex());
    if (ComboBox1->count() < 2) {
        CheckBox131->setEnabled(false);
        MultiDevice = 0;
    }
}

void TForm19::HideDeviceChecks() {
    for (QCheckBox* box : DeviceChecks) box->setVisible(false);
    suiButton2->setVisible(false);
    suiButton3->setVisible(false);
}

}  // namespace vantoro
