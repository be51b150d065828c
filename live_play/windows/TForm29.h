#pragma once
// Quick play II: fires quick-frame files from the computer keyboard. Every sub-folder of
// the quickframe folder is a tab; its files lie on 46 slots, one per key of the four
// character rows, in pages of 46. A playlist beside the grid plays files one after another
// and is kept in quick-list files.
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/StringList.h"
#include "platform/gui/FileListBox.h"

namespace Ui {
class TForm29;
}

namespace vantoro {

class TForm29 : public QWidget {
    Q_OBJECT
public:
    explicit TForm29(QWidget* parent = nullptr);
    ~TForm29() override;

    // Create handler, run by start-up once the window exists.
    void FormCreate();

    static constexpr int kSlotCount = 46;

    // ---- Keyboard grid ----
    QTabWidget* PageControl2 = nullptr;  // one tab per sub-folder of the quickframe folder
    FileListBox* FileListBox1 = nullptr;  // hidden: the files of the current tab's folder
    // Slot s: its image (Image1..Image36, Image38..Image47) and its name label
    // (Label4..Label39, Label41..Label50).
    std::array<QLabel*, kSlotCount> SlotImages{};
    std::array<QLabel*, kSlotCount> SlotLabels{};
    QLabel* Label1 = nullptr;  // current page, from 0
    QLabel* Label2 = nullptr;  // "/"
    QLabel* Label3 = nullptr;  // last page, from 0
    QPushButton* Button1 = nullptr;  // "Up Page"
    QPushButton* Button2 = nullptr;  // "Down Page"
    QPushButton* Button3 = nullptr;  // "Refresh"
    QMenu* suiPopupMenu1 = nullptr;  // slot images: "play", "stop", "Add", "Insert"

    // ---- Play ----
    QToolBar* suiToolBar1 = nullptr;
    QToolButton* ToolButton1 = nullptr;   // "Play": plays the playlist's selected entry
    QToolButton* ToolButton5 = nullptr;   // "Loop" (check)
    QToolButton* ToolButton8 = nullptr;   // "Stop"
    QToolButton* ToolButton9 = nullptr;   // "Invert" (check)
    QToolButton* ToolButton3 = nullptr;   // "vert" (check)
    QToolButton* ToolButton10 = nullptr;  // pause (check, hint "Stop")
    QToolButton* ToolButton2 = nullptr;   // "Play setting"
    QLabel* Image37 = nullptr;            // 256 x 256 preview
    QLabel* Label56 = nullptr;            // point count, beside "PointCount"
    QLabel* Label40 = nullptr;            // status line
    QGroupBox* GroupBox1 = nullptr;       // "Color Palette"
    // Colour panels: Panel1..Panel8 the fixed colours 0..7, Panel9..Panel12 Auto, Rnd1..Rnd3.
    std::array<QLabel*, 12> Panels{};
    QLabel* Label59 = nullptr;            // colour mode chosen here, beside "Color index"
    QSlider* TrackBar1 = nullptr;         // "Time Fade" 0..50: frame ticks each frame is held, less one
    QLabel* Label51 = nullptr;            // "0"
    QLabel* Label52 = nullptr;            // "50"
    QLabel* Label53 = nullptr;            // position of "Time Fade"

    // ---- Playlist ----
    QListWidget* ListBox1 = nullptr;      // entries relative to the quickframe folder
    QComboBox* suiComboBox1 = nullptr;    // play mode: single, single loop, in order, Loop in order
    QLineEdit* Edit1 = nullptr;           // quick-list name ("newquick.qst")
    QPushButton* suiButton1 = nullptr;    // "Add"
    QPushButton* suiButton2 = nullptr;    // "Insert"
    QPushButton* suiButton3 = nullptr;    // "Up"
    QPushButton* suiButton4 = nullptr;    // "Down"
    QPushButton* suiButton5 = nullptr;    // "Remove"
    QPushButton* suiButton6 = nullptr;    // "Clear"
    QPushButton* suiButton7 = nullptr;    // "New"
    QPushButton* suiButton8 = nullptr;    // "Open"
    QPushButton* suiButton9 = nullptr;    // "Save"
    QPushButton* suiButton10 = nullptr;   // "Save AS"
    QMenu* suiPopupMenu2 = nullptr;       // playlist: "Play", "Stop", "Up", "Down", "Remove", "Clear"

    // Frame tick and preview timers of the quick-frame player (1000 ms until a play sets them).
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;

    // ---- Fields ----
    StringList TabFolders;        // sub-folder names; tab k shows entry k
    StringList QuickListLines;    // quick lists are read and written through these lines
    std::string QuickListFolder;  // where the quick-list dialogs start: program folder + "quickList/"
    int QuickPage = 0;            // page shown, from 0
    int LastQuickPage = 0;        // (number of files - 1) / 46, truncated toward zero
    int SelectedSlot = 0;         // 0..45
    QLabel* SelectedImage = nullptr;  // image of the selected slot
    std::vector<QImage> Thumbnails;   // 64 x 64, slot s of the current page is entry s
    QImage EmptySlotBitmap;       // 64 x 64 grey: a slot without a file
    QImage PreviewBitmap;         // 256 x 256, the picture of Image37
    uint8_t PlaySource = 0;       // 0 nothing chosen, 1 grid file, 2 playlist entry

    // The folder of the current tab (quickframe folder + the sub-folder's name as stored on
    // disk), or "" when there is no tab.
    std::string CurrentTabFolder() const;

    // ---- Handlers ----
    void TrackBar1Change();   // "Time Fade": shows the position
    void ToolButton2Click();  // "Play setting": shows the Setting window

private:
    void ConnectCommands();
    std::unique_ptr<Ui::TForm29> ui;
};

extern TForm29* Form29;

}  // namespace vantoro
