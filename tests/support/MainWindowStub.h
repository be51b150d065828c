#pragma once
// The main window as the other windows see it, for tests that create a few windows by hand
// without the program's shell: empty stores, a counted Detect Device and an About box of its own.
#include <QComboBox>
#include <QListWidget>
#include <QTimer>
#include <QWidget>

#include "output/windows/MainWindow.h"
#include "output/windows/WindowRegistry.h"

namespace vantoro::test {

class MainWindowStub : public TMainWindow {
    Q_OBJECT
public:
    MainWindowStub() {
        Memo2 = new ByteMemo(this);
        Memo1 = new ByteMemo(this);
        ListBox1 = new QListWidget(this);
        ComboBox1 = new QComboBox(this);
        Timer1 = new QTimer(this);
        RegisterWindow(WindowId::Main, this);
    }
    void suiButton1Click() override { ++DetectDeviceCount; }
    void ShowAboutBox() override { ShowWindow(&About); }

    int DetectDeviceCount = 0;
    QWidget About;
};

}  // namespace vantoro::test
