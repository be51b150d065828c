#pragma once
// Select device: the master controller, multi-device output, the extra devices that receive
// a copy of every packet (kept in the main window's ListBox1) and the controller reset.
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "ui_TForm19.h"

namespace vantoro {

class TForm19 : public QWidget, public Ui::TForm19 {
    Q_OBJECT
public:
    static constexpr int kDeviceCount = 128;

    explicit TForm19(QWidget* parent = nullptr);
    ~TForm19() override;

    // Copies the main window's master box and hides the device boxes.
    void FormCreate();
    // Each time the window becomes active: the master box is copied again.
    void FormActivate();

    // Hides every device box and the All and None buttons.
    void HideDeviceChecks();
    // Shows the boxes of the found controllers (the master's ticked) and All and None.
    void ShowDeviceChecks();
    // After a scan: drops extra devices no longer found, ticks the boxes of those left, and
    // brings the master box and the multi-device switch up to date.
    void SyncDeviceChecks();

    void suitempComboBox1Change();     // master chosen here
    void suitempCheckBox131Click();    // multi-device on or off
    void DeviceCheckClicked(QCheckBox* box);  // a device box, after its tick toggled
    void suiButton2Click();            // All
    void suiButton3Click();            // None
    void suitempBitBtn2Click();        // Reset device
    void suiButton1Click();            // OK

    // ComboBox1: master device, same entries as Form15->ComboBox1
    // CheckBox0..CheckBox127, indexed by device number, captioned "Usb-" and the number.
    std::array<QCheckBox*, kDeviceCount> DeviceChecks{};

protected:
    bool event(QEvent* event) override;

private:
    // The master box gets the main window's entries and selection; with fewer than two
    // controllers there is no extra device, so multi-device output goes off.
    void CopyMasterBox();
    // The box whose caption is `caption`, or nullptr.
    QCheckBox* BoxOf(const std::string& caption) const;
    // The main window's found captions, and its list of extra devices.
    static std::vector<std::string> FoundCaptions();
    static std::vector<std::string> ExtraList();
    // Replaces the main window's list of extra devices and publishes it to the players.
    static void SetExtraList(const std::vector<std::string>& extras);
    static void SetTicked(QCheckBox* box, bool ticked);
};

extern TForm19* Form19;

}  // namespace vantoro
