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
#include <memory>
#include <vector>

#include "core/model/Ilda.h"
#include "core/model/Point.h"
#include "platform/StringList.h"
#include "platform/gui/FileListBox.h"

namespace Ui {
class TForm4;
}

namespace vantoro {

class TForm4 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr);
    ~TForm4() override;

    // Create handler, run by start-up once the window exists.
    void FormCreate();
    // The window is hidden: the ILDA preview animation stops; output that runs goes on.
    void FormClose();

    // ---- Libraries ----
    FileListBox* FileListBox1 = nullptr;  // drawings ("*.ddr"), hidden: the grid's order
    FileListBox* FileListBox2 = nullptr;  // ILDA files ("*.ild"), "ILDA lib"
    FileListBox* FileListBox3 = nullptr;  // segments (every file), "Segment lib"
    FileListBox* FileListBox4 = nullptr;  // shows ("*.seq"), "Show lib"
    QPushButton* suiButton1 = nullptr;    // "Refresh Seg"
    QPushButton* suiButton3 = nullptr;    // ILDA "Find"
    QLabel* Label24 = nullptr;            // size of the selected ILDA file
    QLabel* Label78 = nullptr;            // "ILDA lib"

    // ---- Play choice and tool bar ----
    QGroupBox* suiRadioGroup1 = nullptr;  // "Select play": Drawing 0, ILDA 1, segment 2, show 3
    QComboBox* ComboBox1 = nullptr;       // play mode: single, single loop, in order, Loop in order
    QToolBar* suiToolBar1 = nullptr;
    QToolButton* ToolButton1 = nullptr;   // "Play"
    QToolButton* ToolButton5 = nullptr;   // "Loop" (check)
    QToolButton* ToolButton8 = nullptr;   // "Stop"
    QToolButton* ToolButton9 = nullptr;   // "invert" (check)
    QToolButton* ToolButton3 = nullptr;   // "vert" (check)
    QToolButton* ToolButton10 = nullptr;  // "pause" (check)
    QToolButton* ToolButton2 = nullptr;   // "play setting"

    // Item index of "Select play"; setting it raises no click.
    int SelectPlayIndex() const;
    void SetSelectPlayIndex(int index);

    // ---- Live preview ----
    QLabel* Image1 = nullptr;    // 256 x 256 preview of the frame being output
    QLabel* Label1 = nullptr;    // "Point count"
    QLabel* Label50 = nullptr;   // point count of the frame being output
    QLabel* Label126 = nullptr;  // name of the item being played
    QLabel* Label30 = nullptr;   // "Message"
    QLabel* Label18 = nullptr;   // status line ("Ready")

    // ---- Thumbnail grid ----
    // Cell c (0..29) is Image4 + c with its caption Label96 + c.
    std::array<QLabel*, 30> CellImages{};
    std::array<QLabel*, 30> CellLabels{};
    QPushButton* suiButton4 = nullptr;  // previous page
    QPushButton* suiButton5 = nullptr;  // next page
    QPushButton* suiButton6 = nullptr;  // "Refresh"
    QPushButton* suiButton2 = nullptr;  // drawing "Find"
    QLabel* Label84 = nullptr;  // "Page:"
    QLabel* Label87 = nullptr;  // current page, from 1
    QLabel* Label85 = nullptr;  // "/"
    QLabel* Label86 = nullptr;  // page count
    QLabel* Label88 = nullptr;  // "Point count:"
    QLabel* Label29 = nullptr;  // point count of the selected drawing
    QLabel* Label89 = nullptr;  // "FileName:"
    QLabel* Label94 = nullptr;  // file name of the selected drawing

    // ---- ILDA preview ----
    QLabel* Image3 = nullptr;          // 128 x 128
    QLabel* Label95 = nullptr;         // "P count:"
    QLabel* Label6 = nullptr;          // point count of the frame shown
    QCheckBox* suiCheckBox1 = nullptr;  // "ILD Preview"

    // ---- Live effects ----
    QSlider* TrackBar2 = nullptr;     // "Rotation", value in Label10
    QSlider* TrackBar5 = nullptr;     // "Slow-Draw", Label15
    QSlider* TrackBar10 = nullptr;    // "H-strech", Label49
    QSlider* TrackBar7 = nullptr;     // "V-strech", Label45
    QSlider* TrackBar4 = nullptr;     // "H-rotate", Label12
    QSlider* TrackBar3 = nullptr;     // "V-rorate", Label11
    QSlider* TrackBar8 = nullptr;     // "H-move", Label41
    QSlider* TrackBar9 = nullptr;     // "V-move", Label37
    QSlider* TrackBar6 = nullptr;     // "Zoom", Label52
    QSlider* suiTrackBar3 = nullptr;  // "CH speed", Label61
    QLabel* Label10 = nullptr;
    QLabel* Label15 = nullptr;
    QLabel* Label49 = nullptr;
    QLabel* Label45 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label41 = nullptr;
    QLabel* Label37 = nullptr;
    QLabel* Label52 = nullptr;
    QLabel* Label61 = nullptr;
    QCheckBox* suiCheckBox3 = nullptr;  // "Point"
    QSlider* suiTrackBar9 = nullptr;    // scan rate, 20..250
    QLabel* Label90 = nullptr;  // "Scan rate"
    QLabel* Label91 = nullptr;  // "4800"
    QLabel* Label92 = nullptr;  // scan rate in points per second
    QLabel* Label93 = nullptr;  // "60000"

    // Colour panels: Panel1..Panel8 the fixed colours 0..7, Panel9..Panel12 Auto, Rnd1..Rnd3.
    std::array<QLabel*, 12> Panels{};

    // ---- Menus ----
    QMenuBar* MainMenu1 = nullptr;
    QAction* N10 = nullptr;     // File > "&Drawing" (check)
    QAction* ILDI1 = nullptr;   // File > "&ILD" (check)
    QAction* T1 = nullptr;      // File > "&Text" (check)
    QAction* Close1 = nullptr;  // File > "&Close"
    QAction* N13 = nullptr;     // Color > "Original color (&Auto)"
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
    QAction* P1 = nullptr;   // Run > "&Play"
    QAction* N16 = nullptr;  // Run > "Pa&use" (check)
    QAction* S1 = nullptr;   // Run > "&Stop"
    QAction* L1 = nullptr;   // Run > "&Loop" (check)
    QAction* H1 = nullptr;   // Run > "&Horizontal invert" (check)
    QAction* V1 = nullptr;   // Run > "&Vertical invert" (check)
    QAction* O1 = nullptr;   // Run > "Se&t and Play..."
    QAction* FindDrawing1 = nullptr;     // Find > "Find &drawing"
    QAction* RefreshDrawing1 = nullptr;  // Find > "R&efresh Drawing"
    QAction* ILD1 = nullptr;   // Find > "Find &ILD"
    QAction* U1 = nullptr;     // Find > "refresh ILDA Lis&t"
    QAction* ILDP1 = nullptr;  // Find > "Enable ILD&A Preview" (check)
    QAction* PicEdit1 = nullptr;      // "Pic E&dit"
    QAction* SegmentEdit1 = nullptr;  // "Segmen&t Edit"
    QAction* ShowEdit1 = nullptr;     // "Sho&w Edit"
    QAction* Converter1 = nullptr;    // "C&onverter"
    QAction* TextEdit1 = nullptr;     // "&Text Edit"
    QAction* Mainwindow1 = nullptr;   // "&Main window"
    QAction* Detectdevice1 = nullptr;  // System > "&Detect device"
    QAction* Selectdevice1 = nullptr;  // System > "&Select device"
    QAction* Exitsystem1 = nullptr;    // System > "E&xit system"
    QAction* About1 = nullptr;         // Help > "&About..."
    QAction* AboutVantoro1 = nullptr;  // Help > item with an empty caption
    QMenu* suiPopupMenu1 = nullptr;    // thumbnail cells
    QAction* N2 = nullptr;             // "play"
    QAction* N8 = nullptr;             // "stop"
    QAction* N1 = nullptr;             // "refresh": open the selected drawing in Picture edit
    QMenu* suiPopupMenu2 = nullptr;    // ILDA list
    QAction* N7 = nullptr;             // "Play"
    QAction* N9 = nullptr;             // "Stop"
    QAction* MenuItem2 = nullptr;      // "Preview"
    QAction* N4 = nullptr;             // "Stop Preview"
    QAction* MenuItem1 = nullptr;      // "Edit"
    QAction* MenuItem3 = nullptr;      // "Refresh"
    QMenu* suiPopupMenu3 = nullptr;    // segment list
    QAction* Play1 = nullptr;          // "Play"
    QAction* Stop1 = nullptr;          // "Stop"

    // Frame tick (50 ms), live preview (25 ms) and ILDA preview (20 ms) timers; stopped.
    QTimer* Timer1 = nullptr;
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
    QImage TextBitmap;                     // 256 x 256: text
    QImage IldaPreviewBitmap;              // 128 x 128, the picture of Image3
    std::vector<StringList> SectionEffectSteps;  // effects of the segment being played
    StringList SectionEffectNames;
    StringList SectionPreviewText;
    TILDAimage IldaImage;                  // the ILDA file read last
    TILDAimage* IldaPreviewImage = nullptr;  // what the ILDA preview shows and ILDA play outputs
    bool IldaPreviewOn = false;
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
    void ToolButton2Click();  // "play setting": shows the Setting window
    void O1Click();           // "Se&t and Play...": the same
    void Close1Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ConnectCommands();

    TILDAimage emptyPreviewImage_;  // what the ILDA preview holds before the first load
    QButtonGroup* selectPlayButtons_ = nullptr;
    std::unique_ptr<Ui::TForm4> ui;
};

extern TForm4* Form4;

}  // namespace vantoro
