#pragma once
// Show Edit: three track grids (file name, time, start) built from the segment, frame-list
// and show libraries, the device of each track, the music file, the show colour mode, the
// animated frame-list preview and the play tool bar.
//
// Grid rows: each grid's column headers ("文件名", "时间", "开始时间") are the header row 0
// of the track; track row r (from 1) is table row r - 1.
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <array>
#include <memory>

#include "core/model/Point.h"
#include "core/model/Section.h"
#include "platform/StringList.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/FileListBox.h"

namespace Ui {
class TForm8;
}

namespace vantoro {

class TForm8 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm8(QWidget* parent = nullptr);
    ~TForm8() override;

    // Create handler, run by start-up once the window exists.
    void FormCreate();

    // ---- Tracks ----
    QTableWidget* SsuiStringGrid1 = nullptr;
    QTableWidget* SsuiStringGrid2 = nullptr;
    QTableWidget* SsuiStringGrid3 = nullptr;
    // Device of track 1, 2, 3: "usb-0" .. "usb-128", so the position is the device number;
    // -1 when none is chosen.
    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QComboBox* ComboBox3 = nullptr;
    QLabel* Image1 = nullptr;  // live preview of track 1 (64 x 64)
    QLabel* Image2 = nullptr;  // track 2
    QLabel* Image4 = nullptr;  // track 3
    // "Edit track": the grid the edit commands act on; ids 0, 1, 2 ("Track1".."Track3").
    QGroupBox* suiRadioGroup1 = nullptr;
    QButtonGroup* suiRadioGroup1Items = nullptr;

    // ---- Show document ----
    QLineEdit* suiEdit1 = nullptr;  // show name, read-only ("NewSequence" until named)
    QLineEdit* suiEdit3 = nullptr;  // music file: a bare name of the Music folder or a full path
    QLineEdit* Edit1 = nullptr;     // start of added rows ("0"), beside "Start time"
    QLineEdit* suiEdit2 = nullptr;  // frame hold in ticks ("2"), beside "invert time"
    QPushButton* suiButton4 = nullptr;  // "Find" (music)
    QPushButton* BitBtn4 = nullptr;     // "New"
    QPushButton* BitBtn17 = nullptr;    // "Open"
    QPushButton* BitBtn5 = nullptr;     // "Save"
    QPushButton* BitBtn16 = nullptr;    // "Save As"
    QPushButton* suiButton7 = nullptr;   // "Add Seg"
    QPushButton* suiButton8 = nullptr;   // "Insert seg"
    QPushButton* suiButton5 = nullptr;   // "Add ILD"
    QPushButton* suiButton6 = nullptr;   // "Insert ILD"
    QPushButton* BitBtn2 = nullptr;      // "remove"
    QPushButton* suiButton9 = nullptr;   // "Up"
    QPushButton* suiButton10 = nullptr;  // "down"
    QLabel* Label18 = nullptr;  // status line, beside "message:"

    // ---- Libraries and the frame-list preview ----
    FileListBox* FileListBox2 = nullptr;  // segments (*.sec) of the Section folder
    FileListBox* FileListBox3 = nullptr;  // frame lists (*.ilf) of the Frames folder
    FileListBox* FileListBox4 = nullptr;  // shows (*.SEQ) of the Sequence folder
    QPushButton* suiButton2 = nullptr;    // "Find Seg"
    QPushButton* suiButton3 = nullptr;    // "Find Ilda"
    QLabel* Image3 = nullptr;             // frame-list preview (128 x 128)
    QCheckBox* suiCheckBox1 = nullptr;    // "Pre ILD"
    QLabel* Label5 = nullptr;             // file size
    QLabel* Label6 = nullptr;             // point count

    // ---- Colour panels ----
    QLabel* Panel1 = nullptr;   // "Black" 0
    QLabel* Panel2 = nullptr;   // "Whilte" 1
    QLabel* Panel3 = nullptr;   // "Red" 2
    QLabel* Panel4 = nullptr;   // "Yellow" 3
    QLabel* Panel5 = nullptr;   // "Green" 4
    QLabel* Panel6 = nullptr;   // "Cyan" 5
    QLabel* Panel7 = nullptr;   // "Blue" 6
    QLabel* Panel8 = nullptr;   // "Mage" 7
    QLabel* Panel9 = nullptr;   // "Auto" 257
    QLabel* Panel10 = nullptr;  // "Rnd1" 258
    QLabel* Panel11 = nullptr;  // "Rnd2" 259
    QLabel* Panel12 = nullptr;  // "Rnd3" 260

    // ---- Play tool bar ----
    QToolBar* suiToolBar1 = nullptr;
    QToolButton* ToolButton2 = nullptr;   // "播放" (play)
    QToolButton* ToolButton5 = nullptr;   // "循环" (loop, check)
    QToolButton* ToolButton8 = nullptr;   // "停止" (stop)
    QToolButton* ToolButton9 = nullptr;   // "水平反向" (invert X, check)
    QToolButton* ToolButton3 = nullptr;   // "垂直反向" (invert Y, check)
    QToolButton* ToolButton10 = nullptr;  // "暂停" (pause, check)
    QToolButton* ToolButton4 = nullptr;   // "播放设定" (setting)
    QToolButton* ToolButton1 = nullptr;   // hidden; play as well

    // ---- Popup menus ----
    QMenu* suiPopupMenu1 = nullptr;  // segment library
    QAction* N3 = nullptr;           // "Add segment"
    QAction* N4 = nullptr;           // "insert segment"
    QAction* N16 = nullptr;          // "refresgh segment"
    QAction* N30 = nullptr;          // "remove"
    QMenu* suiPopupMenu2 = nullptr;  // frame-list library
    QAction* N5 = nullptr;           // "Add ILD"
    QAction* N6 = nullptr;           // "Insert ILD"
    QAction* N13 = nullptr;          // "preview"
    QAction* N14 = nullptr;          // "Stop pre"
    QAction* N18 = nullptr;          // "Refresh"
    QAction* N28 = nullptr;          // "Remove"
    QMenu* suiPopupMenu3 = nullptr;  // show library
    QAction* N8 = nullptr;           // "play"
    QAction* MenuItem1 = nullptr;    // "open"
    QAction* MenuItem3 = nullptr;    // "refresh"
    QAction* N24 = nullptr;          // "remove"
    QMenu* suiPopupMenu4 = nullptr;  // the three grids
    QAction* MenuItem4 = nullptr;    // "Remove"

    // ---- Main menu ----
    QMenuBar* suiMainMenu1 = nullptr;
    QAction* MenuItem5 = nullptr;  // File > "&New show"
    QAction* ILDI1 = nullptr;      // File > "&Open show" (check)
    QAction* T1 = nullptr;         // File > "&Save show" (check)
    QAction* A2 = nullptr;         // File > "Save &as show"
    QAction* C2 = nullptr;         // File > "close(&C)"
    QAction* MenuItem7 = nullptr;  // Color > "original color:&Auto"
    QAction* Rnd1R1 = nullptr;
    QAction* Rnd2E1 = nullptr;
    QAction* Rnd31 = nullptr;
    QAction* BlackB1 = nullptr;
    QAction* White1 = nullptr;
    QAction* Red1 = nullptr;
    QAction* YellowY1 = nullptr;
    QAction* GreenG1 = nullptr;
    QAction* CyanC1 = nullptr;
    QAction* BlueL1 = nullptr;
    QAction* MagentaM1 = nullptr;
    QAction* P1 = nullptr;          // Run > "&Play"
    QAction* MenuItem10 = nullptr;  // Run > "Pa&use" (check)
    QAction* L1 = nullptr;          // Run > "&Loop" (check)
    QAction* H1 = nullptr;          // Run > "Invert &X" (check)
    QAction* V1 = nullptr;          // Run > "Invert &Y" (check)
    QAction* S1 = nullptr;          // Run > "&Stop"
    QAction* O1 = nullptr;          // Run > "S&etting..."
    QAction* D1 = nullptr;          // Search > "Find &drawing"
    QAction* MenuItem13 = nullptr;  // Search > "&Refresh drawing"
    QAction* ILD1 = nullptr;        // Search > "Find &ILD"
    QAction* U1 = nullptr;          // Search > "Re&fresh ILD"
    QAction* N22 = nullptr;         // Search > "Find &Seg "
    QAction* E1 = nullptr;          // Search > "Refres&h Seg"
    QAction* A1 = nullptr;          // Help > "&About..."
    QAction* N2 = nullptr;          // Help > item with an empty caption
    QAction* Y2 = nullptr;          // "&Quick Play"
    QAction* N25 = nullptr;         // "Quick Play &2   "
    QAction* Y1 = nullptr;          // "&Pic Edit"
    QAction* U2 = nullptr;          // "Seg &Edit"
    QAction* N21 = nullptr;         // "&Converter"
    QAction* N1 = nullptr;          // "&Text Play"
    QAction* K1 = nullptr;          // "&Main window"
    QAction* D2 = nullptr;          // System > "&Detect device"
    QAction* E2 = nullptr;          // System > "&Select device"
    QAction* X1 = nullptr;          // System > "E&xit"

    // Show player's tick, preview and loop timers (50, 1000, 1000 ms) and the frame-list
    // preview step (20 ms); all stopped at start.
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    QTimer* Timer3 = nullptr;
    QTimer* Timer4 = nullptr;

    // ---- Fields ----
    TSequence EditedShow;  // the show read by Open before it goes into the grids
    QImage PreviewBitmap;  // 256 x 256 preview of all tracks
    std::array<QImage, 3> TrackPreviewBitmap;  // 64 x 64 preview of each track
    TFrameList FramesPreviewFrames;  // frames of the previewed frame list, 0..255
    int FramesPreviewIndex = 0;      // next frame to draw
    bool FramesPreviewOn = false;
    QImage FramesPreviewBitmap;      // 128 x 128, the picture of Image3

    // File chooser of the music file (no filter).
    FileChooser OpenDialog1{};

    // Handlers.
    void ToolButton4Click();  // "播放设定" (also Run > "S&etting...")

private:
    void ConnectMenus();
    std::unique_ptr<Ui::TForm8> ui;
};

extern TForm8* Form8;

}  // namespace vantoro
