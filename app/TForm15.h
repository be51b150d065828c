#pragma once
// "Vantoro" — the main window: the launcher of every window, the controls of the laser
// controllers, and (from `TMainWindow`) the hidden stores the whole program shares and the
// program folder.
#include <QPushButton>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "output/windows/MainWindow.h"
#include "ui_TForm15.h"

namespace vantoro {

class TForm15 : public TMainWindow, public Ui::TForm15 {
    Q_OBJECT
public:
    explicit TForm15(QWidget* parent = nullptr);
    ~TForm15() override;

    // Create handler, run by start-up after the window exists and `Form15` is set.
    void FormCreate();

    // The form's stores and master device box are the ones the main window shows the others.
    using TMainWindow::ComboBox1;
    using TMainWindow::ListBox1;
    using TMainWindow::Memo1;
    using TMainWindow::Memo2;

    // Fields.
    std::array<uint8_t, 2> PacketBuffer{};
    bool SettingsWriteFailed = false;   // an exit has already failed to write the settings

    // Handlers.
    void suitempBitBtn1Click();  // Picture Edit
    void BitBtn5Click();         // Quick Play
    void suiButton3Click();      // Quick Play2
    void BitBtn2Click();         // Segment Edit
    void BitBtn4Click();         // Show Edit
    void BitBtn3Click();         // Converter
    void suiButton2Click();      // Text play
    void suiButton1Click() override;  // Detect Device
    void ShowAboutBox() override;
    void ComboBox1Change();
    void suitempBitBtn7Click();  // Select Device
    void Timer1Timer();

    // Close question, close and destruction. FormClose returns false when the settings
    // could not be written for the first time: the program then keeps running. When they
    // cannot be written at a later exit either, the program ends after showing the error.
    bool FormCloseQuery();
    bool FormClose();

    // Refills Memo1 and ComboBox1 with the controllers found, in ascending device number.
    void ScanDevices();
    // Device file name of the entry selected in ComboBox1; empty without a selection.
    std::string SelectedDeviceFileName() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ScanControllersAtStart();
};

// The main window as the shell created it.
inline TForm15* MainForm() { return static_cast<TForm15*>(Form15); }

}  // namespace vantoro
