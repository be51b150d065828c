#pragma once
// Segment Edit: the segment grid (rows of frame number, duration, effect and colour mode),
// the segment's own frame list with its page of twenty thumbnails, the segment's effect
// list beside the effect library, the colour panels, the play tool bar and the music file.
//
// Grid rows: the grid's column headers ("NUM", "Time", "effect", "color") are the header
// row 0 of the segment; segment row r (from 1) is table row r - 1.
#include <QAction>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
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
#include <optional>
#include <string>
#include <vector>

#include "core/model/Point.h"
#include "core/model/Section.h"
#include "output/play/InterfaceQueue.h"
#include "output/play/PlayController.h"
#include "output/play/PreviewWaiter.h"
#include "platform/StringList.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/FileListBox.h"
#include "segment_editor/SegmentDocument.h"
#include "segment_editor/SegmentFrames.h"
#include "output/windows/EditorWindowSupport.h"
#include "ui_TForm5.h"

namespace vantoro {

class TForm5 : public QMainWindow, public Ui::TForm5 {
    Q_OBJECT
public:
    explicit TForm5(QWidget* parent = nullptr);
    ~TForm5() override;

    // Create handler, run by start-up once the window exists.
    void FormCreate();

    // ---- Segment document ----
    // suiEdit1: segment name, read-only ("NewSection" until named)
    // suiEdit2: duration of rows made by Add to Seg / Insert to Seg
    // suiEdit3: music file of the segment play
    // suiStringGrid1: the segment rows
    // Label18: status line, beside "message:"

    // ---- Effect list and effect library ----
    // Label1: file name of the effect list ("neweffect.ecl")
    // Label2: "Effect list" above ListBox1
    // Label5: "Effect list" above FileListBox1
    // ListBox1: names of the segment's effects, parallel to EffectSteps
    // FileListBox1: files of the Effect folder

    // ---- Colour panels (group "color palette") ----
    // Label50: the colour mode last chosen, beside "color index:"

    // ---- Frame list: tool bar with its menu, page line and thumbnail cells ----
    // suiMainMenu2: "Frame list" and "Edit"
    // Cell c (0..19) is Image3 + c with its number label Label70 + c.
    std::array<QLabel*, 20> CellImages{};
    std::array<QLabel*, 20> CellLabels{};
    // Label91: current page, from 1
    // Label93: page total
    // suiButton5: previous page
    // suiButton6: next page

    // ---- Popup menus ----
    // suiPopupMenu1: on ListBox1
    // suiPopupMenu2: on FileListBox1
    // suiPopupMenu3: on the grid
    // suiPopupMenu4: on the thumbnail cells

    // ---- Main menu ----
    // N26: Help > item with an empty caption

    // Preview timer of the Segment Edit players (stopped until a play starts it). Their frame
    // ticks come from the play controller's tick source (FollowedPlay). After its first run it
    // waits for the players' news (PreviewWait) instead of polling.
    QTimer* Timer2 = nullptr;
    std::unique_ptr<PreviewWaiter> PreviewWait;
    QTimer* PreviewPaintTimer = nullptr;  // single shot: paints a frame no later frame painted

    // File choosers: segment files, music file, frame-list files, effect-list files.
    FileChooser OpenDialog3 = MakeFileChooser("SEC|*.sec", "sec");
    FileChooser SaveDialog2 = MakeFileChooser("SEC|*.sec", "sec");
    FileChooser OpenDialog4{};
    FileChooser SaveDialog1 = MakeFileChooser("ilf|*.ilf", "ilf");
    FileChooser OpenDialog2 = MakeFileChooser("ilf|*.ilf", "ilf");
    FileChooser OpenDialog5 = MakeFileChooser("ecl|*.ecl", "ecl");
    FileChooser SaveDialog3 = MakeFileChooser("ecl|*.ecl", "ECl");

    // ---- Fields ----
    StringList FrameStrings;       // entry i: point string of frame i; entry 0 the empty placeholder
    StringList DrawingListLines;   // "[DrawingList]" section of the segment file last opened
    std::vector<QImage> PageBitmaps;  // thumbnails of the entries on the current page
    int LastPage = 0;
    int SelectedCell = 0;   // 0..19
    int CurrentPage = 0;    // from 0
    QLabel* SelectedImage = nullptr;  // image of the selected cell
    TDrawing CurrentDrawing;  // picture of the selected frame, 0..255
    TDrawing ParsedDrawing;   // scratch of the row selection
    std::vector<TSectionRecord> LoadedRows;  // rows of the segment file last opened
    QImage PreviewBitmap;    // 256 x 256 canvas of the players' preview
    QImage FrameNumberPicture;   // the row number written over the preview, drawn once per number
    int FrameNumberDrawn = -1;   // the number FrameNumberPicture shows
    QImage EmptyThumbnail;   // 64 x 64 grey: a cell without a frame
    std::string SegmentPath;     // segment file being edited; empty until named
    std::string EffectListPath;  // effect list file
    std::vector<StringList> EffectSteps;  // step lines of each effect of ListBox1, same order
    StringList PreviewText;  // the frame being output, written by the players
    bool PreviewFollowing = false;  // Timer2 has run since the Play: the players' news wakes it
    TickedPlay FollowedPlay;        // the play this window started frame ticks for; Timer2 follows it
    int PreviewNumber = 0;          // the row number of the frame taken last; 0: drawing play, none
    QElapsedTimer PreviewPainted;   // since the preview was last painted

    // Handlers.
    void ToolButton2Click();     // "Setting" (also Run > "S&etting...")

    // Segment document.
    void BitBtn4Click();   // "New"
    void BitBtn17Click();  // "Open"
    void BitBtn5Click();   // "Save"
    void BitBtn16Click();  // "Save As"
    void BitBtn2Click();   // "remove" (also the grid popup "Remove")
    void MenuItem1Click();
    void suiButton3Click();  // "Up"
    void suiButton4Click();  // "Down"
    void Button3Click();     // "Add to Seg" (also "加入片段")
    void Button2Click();     // "Insert to Seg" (also "插入片段")
    // Grid cell selected: the row's frame and effect become the selected ones.
    void suiStringGrid1SelectCell(int column, int row);
    // Writes the segment document to `path` (refusing a document that would not read back).
    void WriteSectionFile(const std::string& path);
    // Rebuilds FrameStrings from DrawingListLines.
    void LoadDrawingList();

    // Play controls.
    void suiButton1Click();   // play the segment ("Playing", Search > "&Find drawing")
    void BitBtn28Click();     // play the selected frame (thumbnail popup "播放")
    void ToolButton8Click();  // "Stop" (also Run > "&Stop")
    void ToolButton5Click();  // "Loop"
    void L1Click();
    void ToolButton9Click();  // "Invert X"
    void H1Click();
    void ToolButton3Click();  // "Invert Y"
    void V1Click();
    void ToolButton10Click();  // "Pause"
    void MenuItem7Click();
    void Button1Click();       // music "Search"
    void Timer2Timer();        // live preview and the end of play
    // Paints PreviewText (with PreviewNumber) and shows it in the Setting window, unless that
    // window shows the picture painted last and the same would be painted (PreviewPaintTimer).
    void PaintPreview();

    // ---- Frame list, thumbnails and colour panels (TForm5Frames.cpp) ----
    // Renders the current page of twenty thumbnails (CurrentPage clamped to LastPage), the
    // page line and the cell numbers, and frames the selected cell in red.
    void ShowSegmentFramePage();
    // A thumbnail click moved the selection from cell `oldCell` to `newCell`.
    void SelectFrameCell(int oldCell, int newCell);
    void ImageClick(int cell);  // Image3Click .. Image22Click: cells 0..19
    void suiButton5Click();     // previous page
    void suiButton6Click();     // next page
    void Button4Click();        // edit the selected frame in Picture edit ("Edit", "编辑")
    void N32Click();            // "Open or insert drawings" (also "在当前帧加入或插入图案")
    void N27Click();            // "New Frame list"
    void N34Click();            // "Delete frame" (also "删除帧")
    void N30Click();            // Save > "All"
    void N37Click();            // Save > "CCut to end"
    void N38Click();            // Save > "Cur"
    void N29Click();            // "Open Frame file"
    void N36Click();            // "Add frame"
    // Panel1Click .. Panel12Click (panel 0..11; the Color menu calls them too): the panel's
    // colour mode becomes SegmentColorMode and is shown in Label50; that panel alone is lowered.
    void PanelClick(int panel);

    // A row dragged from segment row `from` and dropped on row `to` moves there; the rows
    // between close up. The cursor follows the row.
    void MoveGridRow(int from, int to);

    // The grid rows 1..n as text, and their replacement.
    std::vector<SegmentGridRow> GridRows() const;
    void SetGridRows(const std::vector<SegmentGridRow>& rows);
    // Hands ListBox1, EffectSteps and the selection to the players. Adding, removing and
    // selecting effects in ListBox1 publish by themselves; a command that changes the step
    // lines of EffectSteps alone calls it.
    void PublishEffects();

    // Effect list and effect library (TForm5Effects.cpp).
    void Button5Click();      // "load default effect  list"
    void Button6Click();      // "Open effect list"
    void Button7Click();      // "Save effect list"
    void Button8Click();      // "Save AS"
    void N3Click();           // effect list popup "New add effect"
    void suiButton9Click();   // effect list popup "Edit effect"
    void suiButton8Click();   // effect list popup "Remove effect"
    void suiButton2Click();   // effect file popup "Add effect"
    void N7Click();           // effect file popup "New effect"
    void N6Click();           // effect file popup "Edit effect"
    void suiButton11Click();  // effect file popup "Refrect"
    void N9Click();           // effect file popup "Delete"
    // Position of the first effect named `name` ignoring letter case, or -1.
    int IndexOfEffect(const std::string& name) const;
    // The names of ListBox1, in list order.
    std::vector<std::string> EffectNames() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int dragRow_ = 0;        // segment row under the mouse when the left button went down
    bool dragging_ = false;  // the mouse has left that row with the button down
    void ConnectMenus();
    void ConnectFrames();  // TForm5Frames.cpp
    void SaveFrames(FrameSaveKind kind);
    QImage CellPicture(int cell) const;  // the page thumbnail of a cell, grey beyond the list
    void FrameCell(int cell);            // shows the cell's picture with the red frame
    void ConnectDocument();
    void ConnectPlay();
    SegmentGridRow GridRow(int row) const;      // segment row `row` (from 1)
    void SetGridRow5(int row, const SegmentGridRow& cells);
    SegmentGridRow NewRowCells() const;          // what Add to Seg and Insert to Seg write
    bool SelectedFrameAvailable() const;
    void MoveCursorTo(int row);
    void DrawPreview(const StringList& lines, const std::array<uint32_t, 256>& pens);
    // What the picture last painted was drawn from: a picture drawn from the same is the same
    // picture, and is not drawn or shown again while the Setting window still shows it.
    struct PreviewSource {
        StringList Text;
        int Number = 0;
        std::array<uint32_t, 256> Pens{};
    };
    std::optional<PreviewSource> ShownPreviewKey;
    // The row number as white text on a clear ground, as it is laid over the preview.
    const QImage& FrameNumberImage(int number);
    // PaintPreview at once when the last paint is a paint period ago, otherwise later (see
    // kPreviewPaintPeriodMs).
    void PaintPreviewSoon();
    // The selected frame index (CurrentPage x 20 + SelectedCell).
    int SelectedFrame() const { return CurrentPage * 20 + SelectedCell; }

    // Effect list changes: each keeps ListBox1 and EffectSteps in step, so the players never
    // see a name beside another effect's steps (TForm5Effects.cpp).
    void ConnectEffects();
    void ReplaceEffects(std::vector<std::string> names, std::vector<StringList> steps);
    void AppendEffect(const std::string& name, StringList steps);
    void RemoveEffectAt(int index);
    void WriteEffectList(const std::string& path);
    void RefreshEffectFiles();  // reads the Effect folder again, keeping the selected file
};

extern TForm5* Form5;

}  // namespace vantoro
