#pragma once
// Select device: the master controller, multi-device output, the extra devices that receive
// a copy of every packet (kept in the main window's ListBox1) and the controller reset.
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <memory>

namespace Ui {
class TForm19;
}

namespace vantoro {

class TForm19 : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDeviceCount = 128;

    explicit TForm19(QWidget* parent = nullptr);
    ~TForm19() override;

    // Copies the main window's master box and hides the device boxes.
    void FormCreate();

    // Hides every device box and the All and None buttons.
    void HideDeviceChecks();

    QComboBox* ComboBox1 = nullptr;     // master device, same entries as Form15->ComboBox1
    QCheckBox* CheckBox131 = nullptr;   // "Enable mutiple device"
    QPushButton* BitBtn2 = nullptr;     // "Reset device"
    // CheckBox0..CheckBox127, indexed by device number, captioned "Usb-" and the number.
    std::array<QCheckBox*, kDeviceCount> DeviceChecks{};
    QPushButton* suiButton2 = nullptr;  // "All "
    QPushButton* suiButton3 = nullptr;  // "None"
    QPushButton* suiButton1 = nullptr;  // "&OK"

private:
    // The master box gets the main window's entries and selection; with fewer than two
    // controllers there is no extra device, so multi-device output goes off.
    void CopyMasterBox();

    std::unique_ptr<Ui::TForm19> ui;
};

extern TForm19* Form19;

}  // namespace vantoro
