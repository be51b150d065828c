/*
 * Lets the user pick a master controller and, with multi-device output on, extra controllers that
 * get the same packets. The main window holds the state: its ComboBox1 gives the found controllers
 * and the master's index, ListBox1 the extras, and Memo1 one name per ComboBox1 row. The handlers
 * here read those lists afresh, change them and write them back, while SetSlaveDevices and
 * SetMasterDeviceName pass the result to the players. Form15 must therefore exist before
 * FormCreate, an activation or a scan's SyncDeviceChecks runs.
 */
#include "output/windows/TForm19.h"

#include <QApplication>
#include <QEvent>
#include <QSignalBlocker>
#include <algorithm>

#include "output/devices/DeviceReset.h"
#include "output/play/DeviceTargets.h"
#include "output/play/ExtraDevices.h"
#include "output/play/PlayState.h"
#include "output/windows/MainWindow.h"
#include "output/windows/WindowRegistry.h"
#include "output/windows/WindowSeams.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/ErrorBoundary.h"

namespace vantoro {

TForm19* Form19 = nullptr;

TForm19::TForm19(QWidget* parent) : QWidget(parent) {
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(size());
    // The boxes are found by object name, so setupUi has to run first and the form must hold
    // CheckBox0 to CheckBox127 as direct children; later loops use each pointer without a null
    // test. The clicked signal reports user clicks and not setChecked, so ticks set from code do
    // not reach DeviceCheckClicked.
    for (int n = 0; n < kDeviceCount; ++n) {
        QCheckBox* box =
            findChild<QCheckBox*>(QStringLiteral("CheckBox%1").arg(n), Qt::FindDirectChildrenOnly);
        DeviceChecks[static_cast<size_t>(n)] = box;
        connect(box, &QCheckBox::clicked, this, Guarded([this, box] { DeviceCheckClicked(box); }));
    }

    connect(ComboBox1, &QComboBox::activated, this, Guarded(this, &TForm19::suitempComboBox1Change));
    connect(CheckBox131, &QCheckBox::clicked, this, Guarded(this, &TForm19::suitempCheckBox131Click));
    connect(suiButton2, &QPushButton::clicked, this, Guarded(this, &TForm19::suiButton2Click));
    connect(suiButton3, &QPushButton::clicked, this, Guarded(this, &TForm19::suiButton3Click));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded(this, &TForm19::suitempBitBtn2Click));
    connect(suiButton1, &QPushButton::clicked, this, Guarded(this, &TForm19::suiButton1Click));
}

TForm19::~TForm19() = default;

bool TForm19::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) RunGuarded([this] { FormActivate(); });
    return QWidget::event(e);
}

void TForm19::FormCreate() {
    CopyMasterBox();
    HideDeviceChecks();
}

void TForm19::FormActivate() { CopyMasterBox(); }

void TForm19::CopyMasterBox() {
    const QSignalBlocker block(ComboBox1);
    ComboBox1->clear();
    for (int i = 0; i < Form15->ComboBox1->count(); ++i)
        ComboBox1->addItem(Form15->ComboBox1->itemText(i));
    ComboBox1->setCurrentIndex(Form15->ComboBox1->currentIndex());
    // This branch only switches off: with one entry left the box is disabled and the flag cleared,
    // but with two or more nothing is enabled here. SyncDeviceChecks does that after a scan.
    if (ComboBox1->count() < 2) {
        CheckBox131->setEnabled(false);
        MultiDevice = 0;
    }
}

// The order is that of the main window's ComboBox1, so position i in the result can be compared
// with a master index.
std::vector<std::string> TForm19::FoundCaptions() {
    std::vector<std::string> found;
    for (int i = 0; i < Form15->ComboBox1->count(); ++i)
        found.push_back(Form15->ComboBox1->itemText(i).toStdString());
    return found;
}

std::vector<std::string> TForm19::ExtraList() {
    std::vector<std::string> extras;
    for (int i = 0; i < Form15->ListBox1->count(); ++i)
        extras.push_back(Form15->ListBox1->item(i)->text().toStdString());
    return extras;
}

// List box and players are updated together, so a caller passes the complete new list and not just
// the change.
void TForm19::SetExtraList(const std::vector<std::string>& extras) {
    Form15->ListBox1->clear();
    for (const std::string& caption : extras) Form15->ListBox1->addItem(QString::fromStdString(caption));
    SetSlaveDevices(extras);
}

void TForm19::SetTicked(QCheckBox* box, bool ticked) {
    // BoxOf gives nullptr for a caption that matches none of the 128 boxes, and callers pass its
    // result straight in.
    if (!box) return;
    const QSignalBlocker block(box);
    box->setChecked(ticked);
}

QCheckBox* TForm19::BoxOf(const std::string& caption) const {
    const QString text = QString::fromStdString(caption);
    for (QCheckBox* box : DeviceChecks)
        if (box->text() == text) return box;
    return nullptr;
}

// Only visibility changes; the ticks stay, so the same choice is there when the boxes are shown
// again.
void TForm19::HideDeviceChecks() {
    for (QCheckBox* box : DeviceChecks) box->setVisible(false);
    suiButton2->setVisible(false);
    suiButton3->setVisible(false);
}

void TForm19::ShowDeviceChecks() {
    const std::vector<std::string> found = FoundCaptions();
    if (found.empty()) return;
    for (size_t i = 0; i < found.size(); ++i) {
        QCheckBox* box = BoxOf(found[i]);
        if (!box) continue;
        box->setVisible(true);
        // The master's box is ticked for display only: it is not added to the extras. The index
        // test relies on ComboBox1 having the same order as the main window's box.
        if (static_cast<int>(i) == ComboBox1->currentIndex()) SetTicked(box, true);
    }
    suiButton2->setVisible(true);
    suiButton3->setVisible(true);
}

void TForm19::SyncDeviceChecks() {
    const std::vector<std::string> extras = KeepFoundExtras(ExtraList(), FoundCaptions());
    Form15->ListBox1->clear();
    for (const std::string& caption : extras) Form15->ListBox1->addItem(QString::fromStdString(caption));
    // Each box is set from the surviving extras, which also clears the ticks of controllers that
    // are gone. The master is unticked here too unless it is listed; ShowDeviceChecks ticks it
    // again below when multi-device output is on.
    for (QCheckBox* box : DeviceChecks)
        SetTicked(box, std::find(extras.begin(), extras.end(), box->text().toStdString()) != extras.end());
    HideDeviceChecks();
    {
        // The entries follow the scan at once: a box still listing controllers that are gone
        // would keep multi-device output on for one controller and offer masters that are
        // no longer there.
        const QSignalBlocker block(ComboBox1);
        ComboBox1->clear();
        for (int i = 0; i < Form15->ComboBox1->count(); ++i)
            ComboBox1->addItem(Form15->ComboBox1->itemText(i));
        ComboBox1->setCurrentIndex(Form15->ComboBox1->currentIndex());
    }
    if (ComboBox1->count() < 2) MultiDevice = 0;
    CheckBox131->setEnabled(ComboBox1->count() > 1);
    if (MultiDevice.load() == 1) ShowDeviceChecks();
}

void TForm19::suitempCheckBox131Click() {
    if (CheckBox131->isChecked()) {
        ShowDeviceChecks();
        MultiDevice = 1;
    } else {
        HideDeviceChecks();
        MultiDevice = 0;
    }
}

void TForm19::DeviceCheckClicked(QCheckBox* box) {
    std::vector<std::string> extras = ExtraList();
    // The box has already toggled when clicked arrives, so isChecked() is the new state.
    TickExtra(extras, box->text().toStdString(), box->isChecked(), ComboBox1->currentText().toStdString());
    SetExtraList(extras);
}

void TForm19::suiButton2Click() {
    if (Form15->Memo1->Lines.Empty()) return;
    const std::vector<std::string> found = FoundCaptions();
    for (const std::string& caption : found) SetTicked(BoxOf(caption), true);
    // Every found box is ticked, the master's included, but the list is built without the master
    // because it already gets the output as master.
    SetExtraList(AllButMaster(found, Form15->ComboBox1->currentIndex()));
}

void TForm19::suiButton3Click() {
    if (Form15->Memo1->Lines.Empty()) return;
    const std::vector<std::string> found = FoundCaptions();
    const int master = Form15->ComboBox1->currentIndex();
    // The master keeps its tick: with three controllers and master index 1, boxes 0 and 2 are
    // cleared and box 1 is left alone.
    for (size_t i = 0; i < found.size(); ++i)
        if (static_cast<int>(i) != master) SetTicked(BoxOf(found[i]), false);
    SetExtraList({});
}

void TForm19::suitempComboBox1Change() {
    const int position = ComboBox1->currentIndex();
    if (Form15->ComboBox1->currentIndex() != position) {
        const QSignalBlocker block(Form15->ComboBox1);
        Form15->ComboBox1->setCurrentIndex(position);
    }
    // With no device names there is nothing to select: the plain title returns and the master name
    // stays as it was.
    if (Form15->Memo1->Lines.Empty()) {
        Form15->setWindowTitle(QString::fromStdString(Form15->BaseTitle));
        return;
    }
    SetMasterDeviceName(position >= 0 && position < Form15->Memo1->Lines.Count() ? Form15->Memo1->Lines[position]
                                                                                  : std::string());
    const QString title = QString::fromStdString(Form15->BaseTitle + "-" + std::to_string(position));
    QApplication::setApplicationName(title);
    Form15->setWindowTitle(title);
    if (MultiDevice.load() == 1) {
        const std::string caption = ComboBox1->currentText().toStdString();
        // A controller that was an extra and is now master must leave the extras, or it would be
        // listed in both roles. Its box stays ticked, as the master's does elsewhere.
        SetTicked(BoxOf(caption), true);
        std::vector<std::string> extras = ExtraList();
        RemoveExtra(extras, caption);
        SetExtraList(extras);
    }
}

void TForm19::suitempBitBtn2Click() {
    if (ComboBox1->count() == 0 || ComboBox1->currentIndex() < 0) return;
    // Extras are reset along with the master only while multi-device output is on; otherwise the
    // list may still hold captions, but they are ignored.
    const std::vector<std::string> extras = MultiDevice.load() == 1 ? SlaveDevices() : std::vector<std::string>{};
    // Each failure is shown as it happens, before the next device is reset.
    ResetControllers(ComboBox1->currentText().toStdString(), extras, [](const std::string& caption) {
        ShowMessage(QStringLiteral("Failed to reset ") + QString::fromStdString(caption));
    });
}

void TForm19::suiButton1Click() {
    hide();
    // The redraw is skipped when no picture edit window is registered.
    if (auto* canvas = WindowSeam<CanvasRedraw>(WindowId::PictureEdit)) canvas->RedrawCanvasPicture();
}

}  // namespace vantoro
