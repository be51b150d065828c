#pragma once
// Quick play: the live-play desk. A page of thirty drawing thumbnails beside the ILDA,
// segment and show libraries, the "Select play" choice, the play tool bar with the live
// preview, the live effect sliders, the "Point" box, the scan-rate slider and the colour
// panels. Its tick and preview timers and its bitmaps also serve the text players.
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <array>
#include <cstdint>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/model/Ilda.h"
#include "core/model/Point.h"
#include "core/render/FrameThumbnail.h"
#include "platform/StringList.h"
#include "platform/gui/FileListBox.h"
#include "live_play/TextPlayPreview.h"
#include "output/chain/ChainSettings.h"
#include "output/play/PlayController.h"
#include "output/play/PreviewWaiter.h"
#include "output/quick/QuickPlayers.h"
#include "output/quick/QuickPreview.h"
#include "output/quick/QuickSectionPlayer.h"
#include "output/windows/WindowSeams.h"
#include "ui_TForm4.h"

namespace vantoro {

class TForm4 : public QMainWindow, public Ui::TForm4, public PlayToggleButtons, public LivePicture {
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr);
    ~TForm4() override;

    // Create handler, run by start-up once the window exists.
    void FormCreate();

    // Image1 shows `picture`: what Show Edit's preview draws of a show.
    void ShowLivePicture(const QImage& picture) override;

    // The Loop, invert, vert and pause buttons its Play reads, for the Setting and Play windows.
    Buttons ToggleButtons() override { return {ToolButton5, ToolButton9, ToolButton3, ToolButton10}; }
    // The window became active: the scan-rate slider shows the scan speed in force (another
    // window may have changed it), then the ILDA list is re-read and previewed.
    void FormActivate();
    // The window is hidden: the ILDA preview animation stops; output that runs goes on.
    void FormClose();

    // ---- Libraries ----
    // FileListBox1: drawings ("*.ddr"), hidden: the grid's order
    // FileListBox2: ILDA files ("*.ild"), "ILDA lib"
    // FileListBox3: segments (every file), "Segment lib"
    // FileListBox4: shows ("*.seq"), "Show lib"
    // suiButton3: ILDA "Find"
    // Label24: size of the selected ILDA file

    // ---- Play choice and tool bar ----
    // suiRadioGroup1: "Select play": Drawing 0, ILDA 1, segment 2, show 3
    // ComboBox1: play mode: single, single loop, in order, Loop in order

    // Item index of "Select play"; setting it raises no click.
    int SelectPlayIndex() const;
    void SetSelectPlayIndex(int index);

    // ---- Live preview ----
    // Image1: 256 x 256 preview of the frame being output
    // Label50: point count of the frame being output
    // Label126: name of the item being played
    // Label18: status line ("Ready")

    // ---- Thumbnail grid ----
    // Cell c (0..29) is Image4 + c with its caption Label96 + c.
    std::array<QLabel*, 30> CellImages{};
    std::array<QLabel*, 30> CellLabels{};
    // suiButton4: previous page
    // suiButton5: next page
    // suiButton2: drawing "Find"
    // Label87: current page, from 1
    // Label86: page count
    // Label29: point count of the selected drawing
    // Label94: file name of the selected drawing

    // ---- ILDA preview ----
    // Image3: 128 x 128
    // Label6: point count of the frame shown

    // ---- Live effects ----
    // TrackBar2: "Rotation", value in Label10
    // TrackBar5: "Slow-Draw", Label15
    // TrackBar10: "H-strech", Label49
    // TrackBar7: "V-strech", Label45
    // TrackBar4: "H-rotate", Label12
    // TrackBar3: "V-rorate", Label11
    // TrackBar8: "H-move", Label41
    // TrackBar9: "V-move", Label37
    // TrackBar6: "Zoom", Label52
    // suiTrackBar3: "CH speed", Label61
    // suiTrackBar9: scan rate, 20..250
    // Label92: scan rate in points per second

    // Colour panels: Panel1..Panel8 the fixed colours 0..7, Panel9..Panel12 Auto, Rnd1..Rnd3.
    std::array<QLabel*, 12> Panels{};

    // ---- Menus ----
    // AboutVantoro1: Help > item with an empty caption
    // suiPopupMenu1: thumbnail cells
    // N1: "refresh": open the selected drawing in Picture edit
    // suiPopupMenu2: ILDA list
    // suiPopupMenu3: segment list

    // Live preview (25 ms) and ILDA preview (20 ms) timers; stopped. The frame ticks come from
    // the play controller's tick source, which takes their period by PlayKind at every tick.
    QTimer* Timer2 = nullptr;
    QTimer* Timer3 = nullptr;

    // ---- Fields ----
    std::vector<QImage> Thumbnails;        // 64 x 64, one per entry of FileListBox1
    StringList ThumbnailPointCounts;       // point count of each drawing, parallel
    TDrawing DrawingObjects;               // the drawing read last
    int CurrentPage = 0;                   // from 0
    int SelectedCell = 0;                  // 0..29
    int LastPageIndex = 0;                 // number of drawings div 30
    QLabel* SelectedImage = nullptr;       // the cell that carries the selection frame
    QImage EmptyThumbnail;                 // 64 x 64 grey: a cell without a drawing
    QImage PreviewBitmap;                  // 256 x 256: drawings and ILDA
    QImage SectionPreviewBitmap;           // 256 x 256: segments
    FrameNumberWriter FrameNumbers;        // the frame or row number written on the preview
    QuickPreviewPlacer PreviewPlacer;      // where the preview draws a drawing's or frame's points
    QImage SparePreview;                   // a picture the previews draw into when it is free
    QImage TextBitmap;                     // 256 x 256: text
    QImage IldaPreviewBitmap;              // 128 x 128, the picture of Image3
    TILDAimage IldaImage;                  // the ILDA file read last
    TILDAimage* IldaPreviewImage = nullptr;  // what the ILDA preview shows and ILDA play outputs
    bool IldaPreviewOn = false;
    bool IldaPreviewStepping = false;  // the window is open: Timer3 steps while there is something to show
    int IldaPreviewFrame = 0;
    uint8_t TextColorIndex = 0;            // palette index of outlined text points

    // ---- Handlers ----
    void TrackBar2Change();
    void TrackBar5Change();
    void TrackBar10Change();
    void TrackBar7Change();
    void TrackBar4Change();
    void TrackBar3Change();
    void TrackBar8Change();
    void TrackBar9Change();
    void TrackBar6Change();
    void suiTrackBar3Change();
    void suiTrackBar9Change();
    void suiCheckBox3Click();
    // ---- Play (TForm4Play.cpp) ----
    void ToolButton1Click();  // "Play": plays the selection of the "Select play" kind
    void ToolButton8Click();  // "Stop"
    // The toggles "Loop", "invert", "vert", "pause" and their Run menu twins: each sets its
    // play flag and moves its twin.
    void ToolButton5Click();
    void ToolButton9Click();
    void ToolButton3Click();
    void ToolButton10Click();
    void L1Click();
    void H1Click();
    void V1Click();
    void N16Click();
    // Live preview of what Quick play and the Text window play.
    void Timer2Timer();
    // Starts the frame ticks (first after 100 ms, then at the period of PlayKind) and the
    // preview for the play of `worker`, created and not yet resumed; PlayKind is set first.
    // The Text window's Play uses it too.
    void StartQuickTimers(const PlayWorker& worker);
    // Between the preview's runs: waits for the player's next frame or its end.
    std::unique_ptr<PreviewWaiter> PreviewWait;
    // What follows the natural end of an ILDA file or a segment: the next item by play mode.
    void PlayNextItem(int playKind);
    // What follows a show Quick play started: the next show of the show list by play mode.
    void PlayNextShow();
    TickedPlay FollowedPlay;                   // the play the tick and preview follow
    int FollowedKind = 0;                      // its PlayKind
    int ShownIldaFrame = -1;                   // the ILDA frame the preview drew last (index)
    std::optional<PlayTicket> ShowTicket;      // the show play Quick play started last
    SectionEffectList SectionEffects;          // effects of the segment being played
    // "Read Error!" once per damaged file in a play chain, whether the preview or a play read
    // it.
    IldaReadErrorNotice IldaReadErrors;
    // Shows `reports` "Read Error!" boxes one after another, never over another box of the
    // program: while one is shown (its modal loop runs a play chain's next item), they wait
    // until it has closed (TForm4Ilda.cpp).
    void ReportIldaReadErrors(int reports);
    // Colour panels and the Color menu (TForm4Effects.cpp): panel 0..11 as Panel1..Panel12.
    void PanelClick(int panel);
    // The preview's text branch: the text frame into TextBitmap and the Text window's picture.
    void PreviewTextPlay();
    // The text picture shown last: the frame and what it was drawn with.
    struct TextPreviewShown {
        std::shared_ptr<const TDrawing> Frame;
        TextPreviewLook Look;
        LevelSettings Levels;
        friend bool operator==(const TextPreviewShown&, const TextPreviewShown&) = default;
    };
    TextPreviewShown TextShown;
    // ---- Text play of the Text edit and play window ----
    // Starts the frame ticks of `worker`'s text play (QuickFrameTick, the first after 100 ms,
    // then every 10 ms) and the preview timer (first run after 100 ms), and makes PlayKind text.
    void StartTextPlayTimers(const PlayWorker& worker);

    // ---- Thumbnail grid and the segment and show lists ----
    // Reads every drawing of the Drawing library into its thumbnail (create and Refresh).
    void BuildThumbnails();
    // Paints the 30 cells and captions of CurrentPage and frames SelectedImage.
    void ShowThumbnailPage();
    // Repaints the previous and the new cell, frames the new one, chooses Drawing and selects
    // the cell's drawing when the cell holds one.
    void SelectThumbnailCell(int previous, int cell);
    void ImageClick(int cell);     // Image4Click .. Image33Click: cell 0..29
    void ImageDblClick(int cell);  // Image4DblClick .. Image33DblClick: Stop, then Play
    void suiButton4Click();        // previous page
    void suiButton5Click();        // next page
    void suiButton6Click();        // "Refresh": re-reads the drawing library
    void suiButton2Click();        // "Find" a drawing
    void suiButton1Click();        // "Refresh Seg"
    void N1Click();                // thumbnail popup "refresh": the drawing into Picture edit
    void N2Click();                // thumbnail popup "play"
    void N8Click();                // thumbnail popup "stop"
    void suiRadioGroup1Click(int index);  // the operator chose a "Select play" item
    void N10Click();               // File "&Drawing"
    void ILDI1Click();             // File "&ILD"
    void T1Click();                // File "&Text"
    void FileListBox3Enter();
    void FileListBox3Click();
    void FileListBox3DblClick();
    void FileListBox4Enter();
    void FileListBox4Click();
    void FileListBox4DblClick();

    // ---- ILDA list and preview ----
    // Reads the selected ILDA file into IldaImage, which the preview then shows from frame 0.
    void LoadIldaPreview();
    // Draws frame IldaPreviewFrame of the preview image into Image3 and its count into Label6.
    void DrawIldaPreviewFrame();
    // The selected file's size in Label24 and the list's hint.
    void ShowIldaSizeText();
    void FileListBox2Change();
    void FileListBox2Click();
    void FileListBox2Enter();
    void FileListBox2DblClick();
    void FileListBox2KeyDown(int key);  // 46: Delete
    void Timer3Timer();
    // Timer3 runs exactly while the window is open and the ILDA preview is on with frames.
    void KeepIldaPreviewStepping();
    void suiCheckBox1Click();   // "ILD Preview"
    void suiButton3Click();     // ILDA "Find"
    void MenuItem2Click();      // ILDA popup "Preview"
    void N4Click();             // ILDA popup "Stop Preview"
    void MenuItem1Click();      // ILDA popup "Edit"
    void MenuItem3Click();      // ILDA popup "Refresh"
    void U1Click();             // Find "refresh ILDA Lis&t"
    void ILDP1Click();          // Find "Enable ILD&A Preview"
    // The ILDA list's part of the window's activation: re-read, load, animation on.
    void FormActivateIlda();

    void ToolButton2Click();  // "play setting": shows the Setting window
    void O1Click();           // "Se&t and Play...": the same
    void Close1Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ConnectCommands();
    void ConnectPlay();       // TForm4Play.cpp
    void DisconnectPlay();
    void ConnectColorMenu();  // TForm4Effects.cpp
    // Prepares the selected item of the kind's list and starts its worker; false, starting
    // nothing, when it has nothing to play. A damaged ILDA file due a report adds one to
    // `readErrors`.
    bool StartItem(const PlayTicket& ticket, int playKind, int& readErrors);
    // Plays the selected item of the kind's list, going on past items with nothing to play by
    // the play mode; then shows the reports of damaged ILDA files.
    void PlayFromSelection(const PlayTicket& ticket, int playKind);
    // The play ends with no worker started: the preview stops and the end text shows.
    void EndWithNothingPlaying(int playKind);
    void PlayShowEntry(bool fromPlay);
    void CopyToggles();  // the Loop, invert, vert and pause buttons into the play flags
    // Image1 shows `picture`. While the picture covers the whole label, painting the label
    // paints only the picture: the window's background under it is not filled first.
    void ShowPreviewPicture(const QImage& picture);

    void ConnectGrid();
    void ConnectIlda();
    // Re-reads the ILDA list keeping its selection by name (entry 0 when it is gone).
    void RereadIldaList();
    // The file IldaImage was last read from, for the preview or a play ("" before the first).
    std::string ildaPreviewPath_;
    TILDAimage emptyPreviewImage_;  // what the ILDA preview holds before the first load
    QButtonGroup* selectPlayButtons_ = nullptr;
};

extern TForm4* Form4;

}  // namespace vantoro
