#pragma once
// The main window as every other window sees it: the hidden stores the whole program shares
// (settings lines, device files of the found controllers, chosen extra devices, the master
// device box, the device timer), the program folder, Detect Device and the About box.
// The program's shell builds the main window itself (`TForm15`) on these; the editors and
// live windows reach it through `Form15` without depending on the shell.
#include <QComboBox>
#include <QListWidget>
#include <QTimer>
#include <QWidget>
#include <string>

#include "platform/gui/ByteMemo.h"

namespace vantoro {

class TMainWindow : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    ByteMemo* Memo2 = nullptr;        // hidden: the lines of the settings file
    ByteMemo* Memo1 = nullptr;        // hidden: device files of the found controllers
    QListWidget* ListBox1 = nullptr;  // hidden: captions of the chosen extra devices
    QComboBox* ComboBox1 = nullptr;   // master device choice ("Usb-N")
    QTimer* Timer1 = nullptr;         // the 2-second device timer

    std::string ProgramFolder;  // folder of the program, ending in "/"
    std::string BaseTitle;      // application title when the window was created

    // Path of a file or folder in the program folder.
    std::string ProgramPath(const std::string& relative) const;

    // "Detect Device": scans for controllers again.
    virtual void suiButton1Click() = 0;
    // Shows the About box.
    virtual void ShowAboutBox() = 0;
};

extern TMainWindow* Form15;

// Shows a window: it becomes visible and comes to the front. Does nothing without a window.
void ShowWindow(QWidget* window);

}  // namespace vantoro
