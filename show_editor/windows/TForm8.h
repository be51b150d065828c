#pragma once
// Show Edit: three track grids (file name, time, start) built from the segment, frame-list
// and show libraries, the device of each track, the music file, the show colour mode, the
// animated frame-list preview and the play tool bar.
//
// Grid rows: each grid's column headers ("文件名", "时间", "开始时间") are the header row 0
// of the track; track row r (from 1) is table row r - 1. A grid may have no row below its
// header (a show whose track is empty). The grids hold their rows themselves (ShowTrackGrid).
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
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <array>
#include <memory>
#include <string>

#include "core/model/Point.h"
#include "core/model/Section.h"
#include "platform/StringList.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/FileListBox.h"
#include "output/play/PreviewWaiter.h"
#include "platform/gui/LongWork.h"
#include "output/show/ShowStart.h"
#include "output/windows/WindowSeams.h"
#include "show_editor/ShowDocument.h"
#include "show_editor/windows/ShowTrackGrid.h"
#include "ui_TForm8.h"

namespace vantoro {

class TForm8 : public QMainWindow, public Ui::TForm8, public ShowFilePlayer {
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

    // Show player's preview and loop timers (1000, 1000 ms) and the frame-list preview step
    // (20 ms, running while the window is open); all stopped at start. The tracks' frame ticks
    // come from the play controller's tick source (StartShow).
    QTimer* Timer2 = nullptr;
    QTimer* Timer3 = nullptr;
    QTimer* Timer4 = nullptr;

    // ---- Fields ----
    TSequence EditedShow;  // the show read by Open before it goes into the grids
    QImage PreviewBitmap;  // 256 x 256 preview of all tracks
    std::array<QImage, 3> TrackPreviewBitmap;  // 64 x 64 preview of each track
    // The pictures last shown (in the Setting window and Image1, Image2, Image4): a tick whose
    // pictures are the same as these leaves the screen alone.
    QImage ShownPreview;
    std::array<QImage, 3> ShownTrackPreview;
    TFrameList FramesPreviewFrames;  // frames of the previewed frame list, 0..255
    int FramesPreviewIndex = 0;      // next frame to draw
    bool FramesPreviewOn = false;
    bool FramesPreviewStepping = false;  // the window is open: Timer3 steps while there is something to show
    QImage FramesPreviewBitmap;      // 128 x 128, the picture of Image3

    // File chooser of the music file (no filter).
    FileChooser OpenDialog1{};

    // Open and Play read a show file, and Save writes one, through this, which keeps the
    // program answering (with progress and Stop) when the show is large.
    LongWork Work{this};

    // Handlers.
    void ToolButton4Click();  // "播放设定" (also Run > "S&etting...")

    // ---- Track grids (TForm8Tracks.cpp) ----
    // The grid of track 0, 1, 2, and the grid the edit commands act on (nullptr when the
    // "Edit track" choice is none of the three).
    ShowTrackGrid* TrackGrid(int track) const;
    ShowTrackGrid* EditTrackGrid() const;

    // Row commands on a grid; the library is FileListBox2 or FileListBox3.
    void AddShowRow(ShowTrackGrid* grid, FileListBox* library);
    void InsertShowRow(ShowTrackGrid* grid, FileListBox* library);
    void RemoveShowRow(ShowTrackGrid* grid);
    void MoveShowRowUp(ShowTrackGrid* grid);
    void MoveShowRowDown(ShowTrackGrid* grid);

    void suiButton7Click();   // "Add Seg" (popup "Add segment", double click in FileListBox2)
    void suiButton8Click();   // "Insert seg" (popup "insert segment")
    void suiButton5Click();   // "Add ILD" (popup "Add ILD", double click in FileListBox3)
    void suiButton6Click();   // "Insert ILD" (popup "Insert ILD")
    void BitBtn2Click();      // "remove" (grid popup "Remove")
    void suiButton9Click();   // "Up"
    void suiButton10Click();  // "down"
    // A drag from `source` dropped on a track grid: rows from FileListBox2 or FileListBox3.
    void SsuiStringGridDragDrop(ShowTrackGrid* grid, const QObject* source);

    // Library lists.
    void DeleteLibraryFile(FileListBox* library);   // Delete key, popup "remove"/"Remove"
    void RefreshLibraryList(FileListBox* library);  // popup and Search menu refreshes
    void suiButton2Click();  // "Find Seg" (also Search > "Refres&h Seg")
    void suiButton4Click();  // music "Find"

    // Colour panels: Panel1Click .. Panel12Click (panel 0..11; the Color menu calls them too).
    void PanelClick(int panel);

    // ---- Show documents (TForm8Document.cpp) ----
    void BitBtn4Click();   // "New" (File > "&New show")
    void BitBtn17Click();  // "Open" (File > "&Open show", show popup "open")
    void BitBtn5Click();   // "Save" (File > "&Save show")
    void BitBtn16Click();  // "Save As" (File > "Save &as show")
    // Writes the music line and the three grids to `path` (off the interface thread, through
    // Work); false when nothing was written (other long work runs, or Stop was pressed before
    // the writing).
    bool WriteShowFile(const std::string& path);

    // ---- Frame-list preview (TForm8Preview.cpp) ----
    void LoadPreviewFrames(const std::string& path);
    void DrawFrameListPreview();
    void suiCheckBox1Click();  // "Pre ILD"
    void N13Click();           // popup "preview"
    void N14Click();           // popup "Stop pre"
    void suiButton3Click();    // "Find Ilda" (also Search > "Find &ILD")
    void FileListBox3Change();  // the operator selected another frame list
    void Timer3Timer();
    // Timer3 runs exactly while the window is open and the preview has frames and is on.
    void KeepFramesPreviewStepping();

    // ---- Show play (TForm8Play.cpp) ----
    void ToolButton1Click();  // Play (ToolButton2, Run > "&Play", show popup, double click in FileListBox4)
    void ToolButton8Click();  // Stop
    void Timer2Timer();       // the show preview
    void StartShowPreview();  // a show starts: its preview's first run after 50 ms
    // Between the preview's runs: waits for the tracks' next frame or their end.
    std::unique_ptr<PreviewWaiter> ShowPreviewWait;
    void Timer4Timer();       // after a show: loop restart, stop
    std::unique_ptr<ShowLoopCheck> ShowLoop;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ConnectMenus();
    void ConnectTracks();    // TForm8Tracks.cpp
    void ConnectDocument();  // TForm8Document.cpp
    void ConnectPreview();   // TForm8Preview.cpp
    void ConnectPlay();      // TForm8Play.cpp
    void StopShowPlay();     // the window goes: play and music end
public:
    // The show player of Quick play (TForm8Play.cpp).
    bool PlayShowFile(const PlayTicket& ticket, const std::string& path) override;
    void SetShowListContinuation(std::function<void()> next) override { ShowListNext = std::move(next); }
    std::function<void()> ShowListNext;  // Quick play's show list after a show it started

private:
    // Runs `command` on the edit-track grid unless the show is unnamed.
    void OnEditTrack(void (TForm8::*command)(ShowTrackGrid*));
    void OnEditTrack(void (TForm8::*command)(ShowTrackGrid*, FileListBox*), FileListBox* library);
    // The selected file of a library and the time a new row takes from it.
    std::string LibraryFileTime(const FileListBox* library, const std::string& name) const;
    // The path of a library's selected file; "" when none is selected or its name would leave
    // the folder.
    std::string SelectedLibraryFile(const FileListBox* library) const;
    // Writes the show to the library file of the name in suiEdit1, selects that file in the
    // show library and shows `status`.
    void SaveShow(const QString& status);
    // Whether a typed show name stays in the show library; if not, says so in Label18.
    bool ShowNameAllowed(const std::string& name);
    // The frame-list preview after a deletion in its library (`wasOnly`: it was the only file).
    void PreviewAfterDeletion(bool wasOnly);
    // Loads the selected frame list when it exists and starts again at frame 0.
    void RestartPreview();
    void PublishTrackDevices();

    QPoint dragStart_;              // where the left button went down in a library list
    FileListBox* dragList_ = nullptr;
};

extern TForm8* Form8;

}  // namespace vantoro
