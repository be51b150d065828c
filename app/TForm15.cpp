#include "app/TForm15.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QScreen>
#include <QSignalBlocker>
#include <QTabWidget>

#include "converters/windows/TForm9.h"
#include "app/AllWindows.h"
#include "app/TAboutBox.h"
#include "core/settings/OutputSettings.h"
#include "core/settings/SettingsFile.h"
#include "live_play/windows/TForm29.h"
#include "live_play/windows/TForm4.h"
#include "live_play/windows/TForm6.h"
#include "output/devices/DeviceScan.h"
#include "output/devices/EzUsbDevice.h"
#include "output/play/DeviceTargets.h"
#include "output/play/MusicPlayer.h"
#include "output/play/PlayState.h"
#include "output/windows/TForm19.h"
#include "picture_editor/windows/TForm1.h"
#include "platform/Errors.h"
#include "platform/Paths.h"
#include "platform/gui/ErrorBoundary.h"
#include "platform/gui/FileListBox.h"
#include "platform/gui/ProgramLoop.h"
#include "platform/gui/Text8.h"
#include "segment_editor/windows/TForm5.h"
#include "show_editor/windows/TForm8.h"

namespace vantoro {

TForm15::TForm15(QWidget* parent) : TMainWindow(parent) {
    setupUi(this);
    // A normal top-level window with a fixed size and only a close button. Not a dialog: a
    // parentless dialog is made transient for the whole application, so window managers keep
    // it above every other window of the program and leave it off the taskbar.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint |
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The hidden stores and the master device box, as the other windows see them.
    TMainWindow::ComboBox1 = Ui::TForm15::ComboBox1;
    TMainWindow::ListBox1 = Ui::TForm15::ListBox1;
    TMainWindow::Memo2 = Ui::TForm15::Memo2;
    TMainWindow::Memo1 = Ui::TForm15::Memo1;
    ListBox1->hide();
    Memo2->hide();
    Memo1->hide();
    Memo1->setReadOnly(true);

    if (QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());

    Timer1 = new QTimer(this);
    Timer1->setInterval(2000);

    connect(BitBtn1, &QPushButton::clicked, this, Guarded(this, &TForm15::suitempBitBtn1Click));
    connect(BitBtn5, &QPushButton::clicked, this, Guarded(this, &TForm15::BitBtn5Click));
    connect(suiButton3, &QPushButton::clicked, this, Guarded(this, &TForm15::suiButton3Click));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded(this, &TForm15::BitBtn2Click));
    connect(BitBtn4, &QPushButton::clicked, this, Guarded(this, &TForm15::BitBtn4Click));
    connect(BitBtn3, &QPushButton::clicked, this, Guarded(this, &TForm15::BitBtn3Click));
    connect(suiButton2, &QPushButton::clicked, this, Guarded(this, &TForm15::suiButton2Click));
    connect(suiButton1, &QPushButton::clicked, this, Guarded(this, &TForm15::suiButton1Click));
    connect(ComboBox1, &QComboBox::activated, this, Guarded(this, &TForm15::ComboBox1Change));
    connect(BitBtn7, &QPushButton::clicked, this, Guarded(this, &TForm15::suitempBitBtn7Click));
    connect(Timer1, &QTimer::timeout, this, Guarded(this, &TForm15::Timer1Timer));
}

TForm15::~TForm15() = default;

void TForm15::ShowAboutBox() { ShowWindow(AboutBox); }

void TForm15::FormCreate() {
    // 1. The program folder, with its trailing separator.
    std::string folder = ProgramFolderOverride();
    if (folder.empty()) folder = QCoreApplication::applicationDirPath().toStdString();
    if (folder.empty() || folder.back() != '/') folder += '/';
    ProgramFolder = folder;

    // 2. The settings lines. A missing, short or damaged file does not stop start-up:
    //    missing lines and value lines that are no integer take their start values, and the
    //    close writes a complete file.
    SettingsLoadReport report;
    Memo2->Lines = LoadSettingsLines(ProgramPath(kSettingsFileName), &report);
    Memo2->ShowLines();
    // A file that is there but cannot be read is not quietly replaced by the start values:
    // the operator is told that the projection runs on them.
    if (report.FileUnreadable) ShowErrorBox(FileOpenError(ProgramPath(kSettingsFileName)).what());

    // 3. The media player path.
    OutputSettings.MediaPlayerPath = Memo2->Lines[SettingsLine::MediaPlayerPath];

    // 4. The base title.
    BaseTitle = QApplication::applicationName().toStdString();

    // 5.-7. The extra-device list, the controller scan and the master device.
    ScanControllersAtStart();

    // 8. The device timer.
    Timer1->start();
}

void TForm15::ScanControllersAtStart() {
    SetSlaveDevices({});
    MultiDevice.store(0);
    ScanDevices();
    if (Memo1->Lines.Empty()) {
        SetMasterDeviceName({});
        QApplication::setApplicationName(QString::fromStdString(BaseTitle));
        return;
    }
    {
        QSignalBlocker quiet(ComboBox1);
        ComboBox1->setCurrentIndex(0);
    }
    SetMasterDeviceName(Memo1->Lines[0]);
    const QString title = QString::fromStdString(BaseTitle + "-0");
    QApplication::setApplicationName(title);
    setWindowTitle(title);
}

void TForm15::ScanDevices() {
    const ControllerList found = ListControllers(ScanControllers());
    Memo1->Lines = StringList(found.FileNames);
    Memo1->ShowLines();
    SetDetectedDevices(found.FileNames);
    QSignalBlocker quiet(ComboBox1);
    ComboBox1->clear();
    for (const std::string& caption : found.Captions) ComboBox1->addItem(QString::fromStdString(caption));
    ComboBox1->setCurrentIndex(-1);
}

std::string TForm15::SelectedDeviceFileName() const {
    const int position = ComboBox1->currentIndex();
    return position >= 0 && position < Memo1->Lines.Count() ? Memo1->Lines[position] : std::string();
}

void TForm15::suitempBitBtn1Click() { ShowWindow(Form1); }
void TForm15::BitBtn5Click() { ShowWindow(Form4); }
void TForm15::BitBtn2Click() { ShowWindow(Form5); }
void TForm15::BitBtn4Click() { ShowWindow(Form8); }
void TForm15::BitBtn3Click() { ShowWindow(Form9); }
void TForm15::suiButton2Click() { ShowWindow(Form6); }
void TForm15::suitempBitBtn7Click() { ShowWindow(Form19); }

void TForm15::suiButton3Click() { Form29->ShowAtCurrentTab(); }

void TForm15::suiButton1Click() {
    const int remembered = ComboBox1->currentIndex();
    ScanDevices();
    const int found = ComboBox1->count();
    {
        QSignalBlocker quiet(ComboBox1);
        if (found > 1)
            ComboBox1->setCurrentIndex(remembered < found ? remembered : -1);
        else if (found == 1)
            ComboBox1->setCurrentIndex(0);
    }
    if (found == 0) QApplication::setApplicationName(QString::fromStdString(BaseTitle));
    SetMasterDeviceName(SelectedDeviceFileName());
    // The Select device window drops extra devices that were not found again and brings its
    // boxes, its master box and the multi-device switch up to date.
    if (Form19) Form19->SyncDeviceChecks();
    std::vector<std::string> slaves;
    for (int i = 0; i < ListBox1->count(); ++i) slaves.push_back(ListBox1->item(i)->text().toStdString());
    SetSlaveDevices(std::move(slaves));
}

void TForm15::ComboBox1Change() {
    if (Memo1->Lines.Empty()) {
        QApplication::setApplicationName(QString::fromStdString(BaseTitle));
        SetMasterDeviceName({});
        return;
    }
    const int position = ComboBox1->currentIndex();
    SetMasterDeviceName(SelectedDeviceFileName());
    const QString title = QString::fromStdString(BaseTitle + "-" + std::to_string(position));
    QApplication::setApplicationName(title);
    setWindowTitle(title);
    if (Form19 && Form19->ComboBox1->currentIndex() != position) {
        QSignalBlocker quiet(Form19->ComboBox1);
        Form19->ComboBox1->setCurrentIndex(position);
    }
}

void TForm15::Timer1Timer() {
    if (ComboBox1->count() > 0) return;
    suiButton1Click();
    // Greet the master: the init packet, then the scan header, back to back. With no master
    // the writes fail silently.
    const std::string master = MasterDeviceName();
    const uint8_t pipe = OutputSettings.PipeNumber.load();
    PacketBuffer[0] = 0;
    EzUsbDevice::BulkWrite(PacketBuffer.data(), 1, master, pipe);
    PacketBuffer[0] = OutputSettings.BlankDelay.load();
    PacketBuffer[1] = OutputSettings.ScanSpeed.load();
    EzUsbDevice::BulkWrite(PacketBuffer.data(), 2, master, pipe);
}

bool TForm15::FormCloseQuery() {
    // Picture edit asks about unsaved changes first; its Cancel cancels the whole exit.
    Form1->close();
    return Form1->MayClose;
}

bool TForm15::FormClose() {
    // Output stops and every worker has ended before anything else goes.
    StopAllWorkers();
    EndMusicPlayer();

    PictureEditSettings pe;
    pe.BackColorIndex = Form1->BackColorIndex;
    pe.BlankColorIndex = Form1->BlankColorIndex;
    pe.GridStepX = Form1->GridStepX;
    pe.GridStepY = Form1->GridStepY;
    pe.PointSpace = Form1->PointSpace;
    pe.PolygonSides = Form1->PolygonSides;
    const int32_t tracks[3] = {Form8->ComboBox1->currentIndex(), Form8->ComboBox2->currentIndex(),
                               Form8->ComboBox3->currentIndex()};
    StoreSettingsValues(Memo2->Lines, pe, OutputSettings, tracks);
    Memo2->ShowLines();
    try {
        Memo2->Lines.SaveToFile(ProgramPath(kSettingsFileName));
    } catch (const PlatformError& e) {
        ShowErrorBox(e.what());
        // The first failure stops the exit: the program keeps running, so the operator can
        // free the folder and exit again. A second failure ends the program all the same,
        // so a folder that stays unwritable never keeps it from being quit.
        if (!SettingsWriteFailed) {
            SettingsWriteFailed = true;
            return false;
        }
    }
    Timer1->stop();
    return true;
}

void TForm15::closeEvent(QCloseEvent* event) {
    bool closing = false;
    RunGuarded([&] { closing = FormCloseQuery() && FormClose(); });
    if (!closing) {
        event->ignore();
        return;
    }
    event->accept();
    // The program ends whatever else is up: a long work stops (a save under way is finished
    // first) and its stop dialog goes, a box or a dialog is left as by its close box.
    EndProgramLoop();
}

}  // namespace vantoro
