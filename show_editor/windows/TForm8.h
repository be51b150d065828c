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
#include "ui_TForm8.h"

namespace vantoro {

class TForm8 : public QMainWindow, public Ui::TForm8 {
    Q_OBJECT
public:
    explicit TForm8(QWidget* parent = nullptr);
    ~TForm8() override;

    // Create handler, run by start-up once the window exists.
    void FormCreate();

    // ---- Tracks ----
    // SsuiStringGrid1..3: the track grids.
    // ComboBox1..3: device of track 1, 2, 3: "usb-0" .. "usb-128", so the position is the
    // device number; -1 when none is chosen.
    // Image1, Image2, Image4: live preview of track 1, 2, 3 (64 x 64)
    // suiRadioGroup1Items: "Edit track", the grid the edit commands act on; ids 0, 1, 2
    // ("Track1".."Track3").
    QButtonGroup* suiRadioGroup1Items = nullptr;

    // ---- Show document ----
    // suiEdit1: show name, read-only ("NewSequence" until named)
    // suiEdit3: music file: a bare name of the Music folder or a full path
    // Edit1: start of added rows ("0"), beside "Start time"
    // suiEdit2: frame hold in ticks ("2"), beside "invert time"
    // Label18: status line, beside "message:"

    // ---- Libraries and the frame-list preview ----
    // FileListBox2: segments (*.sec) of the Section folder
    // FileListBox3: frame lists (*.ilf) of the Frames folder
    // FileListBox4: shows (*.SEQ) of the Sequence folder
    // Image3: frame-list preview (128 x 128)
    // Label5: file size
    // Label6: point count

    // ---- Play tool bar ----
    // ToolButton1: hidden; play as well

    // ---- Popup menus ----
    // suiPopupMenu1: segment library
    // suiPopupMenu2: frame-list library
    // suiPopupMenu3: show library
    // suiPopupMenu4: the three grids

    // ---- Main menu ----
    // N2: Help > item with an empty caption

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
};

extern TForm8* Form8;

}  // namespace vantoro
