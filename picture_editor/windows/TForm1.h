#pragma once
// Picture edit: the drawing editor. One drawing on a 512 x 512 canvas at twice the scale of
// drawing files (0..510 on both axes, Y growing downward), with its selection, undo steps,
// object buffer and the frame-list document shown as pages of thumbnails below the canvas.
#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QEventLoop>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/model/Point.h"
#include "picture_editor/Selection.h"
#include "picture_editor/UndoHistory.h"
#include "picture_editor/tools/MouseTools.h"
#include "platform/StringList.h"
#include "platform/gui/PointerConfinement.h"
#include "output/windows/WindowSeams.h"
#include "ui_TForm1.h"

namespace vantoro {

// Object name of the window's application-wide key preview (an event filter on the application).
inline constexpr const char* kKeyPreviewName = "KeyPreview";

class TForm1 : public QMainWindow,
              public Ui::TForm1,
              public FrameEditor,
              public CanvasRedraw,
              public TextObjectsReceiver {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Create handler, run by start-up once `Form15` has loaded the settings lines.
    void FormCreate();

    // Reads settings lines 1, 3, 5, 7, 9 and 11 into the fields below, in that order, and
    // shows point space and polygon sides in their edits and spinners. Grid steps below 1 are
    // raised to 1; point space and polygon sides are kept within their spinners' ranges
    // (1..100 and 3..100). A line that is no integer raises ConvertError; the fields read
    // before it keep their new values.
    void ReadSettingsLines(const StringList& lines);

    // Close question, asked whenever the window is closed (close box, File "&Close", the
    // main window's exit, also while the window is hidden): with unsaved changes, Yes saves
    // (closing only when the drawing was saved), No closes and forgets the changes, Cancel
    // keeps the window. Sets MayClose to the answer, which the main window reads, and answers
    // whether the window may close. A closed Picture edit is only hidden.
    bool FormCloseQuery();

    // --- Document ---------------------------------------------------------------------
    TDrawing Drawing;                      // the drawing being edited, canvas coordinates
    TSelection Selection;                  // selected points of Drawing (State 1), each once
    std::vector<TPointRecord> PendingClicks;  // clicks of the figure under construction
    std::vector<TPointRecord> MoveOrigins;    // selected points' positions when a move starts
    TSelection MoveOriginRefs;                // the selection MoveOrigins was taken of
    int32_t NewObject = -1;                // index in Drawing of the open line's object, -1 none
    std::vector<TDrawObject> ObjectBuffer; // objects kept by "Save to buff"
    TUndoSteps UndoSteps;                  // deep copies of the drawing, at most 400 (UndoHistory.h)
    int32_t UndoIndex = -1;                // step matching the drawing, -1 none
    std::vector<TDrawObject> PltScratch;   // objects of the last HPGL parse
    TFrameList FrameList;                  // the frame-list document, 0..255

    // --- Settings and state -----------------------------------------------------------
    int32_t CurrentColor = 4;     // palette index given to new points
    int32_t BackColorIndex = 0;   // settings line 1: canvas background palette index
    int32_t BlankColorIndex = 0;  // settings line 3: colour of blanked moves, 0 = not drawn
    int32_t GridStepX = 16;       // settings line 5, at least 1
    int32_t GridStepY = 16;       // settings line 7, at least 1
    int32_t PointSpace = 20;      // settings line 9, 1..100
    int32_t PolygonSides = 5;     // settings line 11, 3..100
    int32_t Tool = 0;             // current editor tool code
    bool MayClose = true;         // result of the last close question
    bool Modified = false;        // the drawing has unsaved changes
    bool RedrawPending = false;   // the redraw timer repaints at its next tick
    bool ShowPoints = true;       // point marks are drawn
    bool ShowBackground = false;  // the background picture is drawn
    bool CopyObjects = false;     // mirrors, move, scale and rotation make copies
    bool LineStarted = false;     // further line clicks extend NewObject
    std::string DrawingFileName;     // full path of the current drawing file
    std::string FrameFileName;       // path of the current frame-list file
    std::string BackgroundFileName;  // path of the background picture
    QImage CanvasBitmap;             // off-screen image of the canvas, 512 x 512

    // --- Frame-list pages -------------------------------------------------------------
    int32_t FramePage = 0;           // page shown, 0-based; page p shows frames 24p..24p+23
    int32_t FramePageCount = 0;
    int32_t SelectedFramePage = -1;  // page of the marked thumbnail
    QLabel* SelectedThumbnail = nullptr;
    std::array<std::string, 24> ThumbnailFrames;  // frame index shown by each slot
    int32_t ThumbnailSlot = 0;                     // next slot to fill while drawing a page
    // The selected frame is Label32's number (1-based, "0" for none). Label26 the list's
    // file name, Label36 the selected frame's point count, Label30 the frame count, Label41
    // the page shown (1-based) and Label40 the page count.

    // Draws the thumbnails of page p; the slot showing the frame named by Label32, if it lies
    // on that page, carries the mark.
    void ShowFramePage(int32_t page);
    // Draws frame `index` into the next free slot.
    void DrawFrameThumbnail(int32_t index);
    void HideFrameThumbnails();
    // A click on a thumbnail: the frame it shows becomes the selected one.
    void SelectFrameThumbnail(QLabel* image, const std::string& indexText);
    void ImageClick(int32_t slot);  // Image2 .. Image25 are slots 0 .. 23
    void suiButton1Click();   // "New": 24 empty frames
    void suiButton4Click();   // "Opwn"
    void suiButton10Click();  // "Save"
    void suiButton11Click();  // "Save As"
    void suiButton7Click();   // "Add": an empty frame at the end
    void suiButton8Click();   // "insert": an empty frame before the selected one
    void suiButton9Click();   // "Delete" the selected frame
    void suiButton6Click();   // "Send to Drawing"
    void suiButton5Click();   // "Get from Drawing"
    void suiButton2Click();   // previous page
    void suiButton3Click();   // next page

    // --- Controls others use ----------------------------------------------------------
    // Image90: the 512 x 512 drawing image
    // Label1: message line
    // Label8: drawing name, "newdrawing" while it has no file
    // Label6: point count
    // Edit1: polygon sides
    // Edit2: point space
    // UpDown1: polygon sides spinner, 3..100
    // UpDown2: point space spinner, 1..100
    // suiDrawGrid1: palette grid, 4 x 64 cells
    // TrackBar1: scan rate, 20..250
    std::array<QLabel*, 24> FrameImages{};  // thumbnail slots: Image2..Image13, Image14..Image25
    QTimer* Timer3 = nullptr;  // redraw timer, 1000 ms

    // Menu entries that show windows.
    void BitBtn5Click();   // "ImportPLT": Import PLT dialog
    void BitBtn9Click();   // "Rotate": Rotation dialog
    void ToolButton2Click();  // "Play setting": Setting window
    void O4Click();
    void N41Click();       // "&Close"

    // --- Services for the tools and for other windows -----------------------------------
    // Records the drawing as it now stands as the newest undo step (after every change) and
    // marks the drawing modified. Points marked erased are not recorded (UndoHistory.h).
    void RecordUndoStep();
    // Drops the undo steps first .. end - 1 (end cut to the number of steps); UndoIndex stays.
    void DropUndoSteps(int32_t first, int32_t end);
    // Appends a step copy of the drawing and marks the drawing modified.
    void CopyDrawingToUndo();
    // The drawing becomes a copy of step n; nothing happens when there is no step n.
    void RestoreUndoStep(int32_t n);
    // Removes step n; nothing happens when there is no step n.
    void FreeUndoStep(int32_t n);
    // Renders the canvas from the document (removing erased points) and shows it at once;
    // Label6 shows the number of points.
    void RedrawCanvas();
    // The same rendering, shown with the image's next repaint.
    void RedrawCanvasPicture() override;
    // Confines the mouse pointer to the canvas while a figure is drawn, and frees it.
    void ClipCursorToCanvas();
    void ReleaseCursorClip();
    // Ends a line left open by the line tools (as their right click does), so that a line is
    // never extended into an object of a replaced drawing. New, open, undo and redo call it.
    void EndOpenLine();
    // Puts back the points that a move or scale under way has displaced and forgets its
    // snapshot (Esc, a change of tool, the commands); the pending clicks stay, so the operation
    // goes on from the points' true places at the next pointer movement. Whatever reads or
    // changes the points or the selection from outside the mouse tools runs it first: this
    // window's commands through ConnectPointCommand, the Rotation and Import PLT dialogs by
    // calling it. Whatever replaces the drawing also calls EndOpenLine, which forgets the
    // snapshot.
    void EndMoveOrScale();
    // Shows the window modally (Segment Edit edits a frame so) and returns when it closes:
    // 6 when the close question was answered Yes and the drawing saved, 7 after No, 2 when
    // it closed without unsaved changes.
    int ExecModal() override;
    // Segment Edit hands over one of its frames to edit (canvas coordinates) under the name
    // `path`. With unsaved changes the unsaved-changes question comes first: Cancel, or a save
    // that did not happen, changes nothing and answers false. Otherwise the window is hidden
    // (it is shown modally next), the selection and any figure under way are dropped before
    // the old drawing goes, and the frame becomes the drawing with a fresh undo history and
    // no unsaved changes.
    bool TakeFrameToEdit(TDrawing frame, const std::string& path) override;
    const TDrawing& EditedFrame() const override { return Drawing; }

    // --- Undo, files, buffer, background picture, redraw ---------------------------------
    void suiButton32Click();     // "Undo"
    void U1Click();
    void suiButton33Click();     // "Redo"
    void R1Click();
    void suitempBitBtn1Click();  // "New"
    void N1Click();
    void BitBtn3Click();         // "Open"
    void O1Click();
    void BitBtn4Click();         // "Save"
    void S1Click();
    void BitBtn31Click();        // "Save As"
    void A1Click();
    void suiButton30Click();     // "Save to buff"
    void W1Click();
    void suiButton31Click();     // "load Buff"
    void N3Click();
    void BitBtn21Click();        // "Picture": the background picture
    void N39Click();
    void BitBtn11Click();        // "Redraw", which also drops the background picture
    void N12Click();
    void Timer3Timer();          // repaints once when RedrawPending is set
    // Destroy handler, run by the destructor: stops the drawing play and frees the document.
    void FormDestroy();

    // --- Mouse on the canvas -------------------------------------------------------------
    // Press, move and release on Image90, in canvas pixels (0..511). While the pointer is
    // confined, positions outside the canvas arrive clamped to its edge.
    void Image90MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void Image90MouseMove(Qt::KeyboardModifiers Shift, int X, int Y);
    void Image90MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    // The window's fields as the mouse tools see them (tools/MouseTools.h).
    ToolDocument MouseToolDocument();

    // --- Play ----------------------------------------------------------------------------
    void ToolButton1Click();  // "Play"
    void P2Click();
    void ToolButton8Click();  // "Stop"
    void S2Click();
    void ToolButton9Click();  // "invert": InvertX, kept in step with H3
    void H3Click();
    void ToolButton3Click();  // "vert ": InvertY, kept in step with N35
    void N35Click();
    void TrackBar1Change();   // scan rate: ScanSpeed := 250 - position, Label21 := position x 240

    QImage BackgroundPicture;  // the background picture as loaded when it was chosen
    // Label2: last click X
    // Label3: last click Y
    // Label17: pointer X
    // Label18: pointer Y
    // Label21: scan rate in points per second

    // Tools, keys, commands and menus
    // Connects the tool buttons, the immediate commands, the palette grid, the number edits,
    // the copy-object flag and their menu items, and installs the key preview. Called once by
    // the constructor.
    void ConnectToolsAndCommands();

    // Key preview: every key pressed anywhere in the window comes here first, by its
    // virtual-key code (Esc 0x1B, letters 'A'..'Z'), and then goes on to the focused control.
    void FormKeyDown(int virtualKey);

    // Tool buttons: each sets Tool and writes the tool's hint. The menu items call them.
    void BitBtn27Click();     // 1 "2P Line"
    void suiButton12Click();  // 2 "MP Line"
    void suiButton14Click();  // 3 "Arc"
    void suiButton15Click();  // 4 "Circle"
    void suiButton16Click();  // 5 "Rectangle"
    void suiButton17Click();  // 6 "4P Rect"
    void suiButton18Click();  // 7 "Polygon"
    void suiButton19Click();  // 8 "MPPolygon"
    void suiButton13Click();  // 9 "Point"
    void suiButton21Click();  // 20 "Select P"
    void suiButton22Click();  // 21 "Select O"
    void BitBtn12Click();     // 22 "Move Point"
    void BitBtn13Click();     // 23 "Add Point"
    void BitBtn15Click();     // 24 "Ch  L"
    void suiButton23Click();  // 25 "Blank L"
    void suitempBitBtn7Click();  // 26 "Move"
    void BitBtn8Click();      // 27 "Scale"
    void suiButton29Click();  // 28 "Dropper"
    void N5Click();
    void N6Click();
    void A2Click();
    void C2Click();
    void N7Click();
    void E1Click();
    void P1Click();
    void O2Click();
    void K1Click();
    void N16Click();
    void O3Click();
    void H1Click();
    void J1Click();
    void L1Click();
    void B2Click();
    void N18Click();
    void X1Click();
    void D2Click();

    // Immediate commands on the selection and the editor's colours; none changes the tool.
    void suiButton28Click();      // select all
    void suiButton24Click();      // cancel the selection
    void BitBtn14Click();         // erase the selection
    void suitempBitBtn17Click();  // horizontal mirror
    void suitempBitBtn18Click();  // vertical mirror
    void suiButton25Click();      // flip the blanking of the selection
    void BitBtn29Click();         // colour the selection
    void suiButton34Click();      // rainbow over the selection
    void suiButton26Click();      // current colour becomes the background colour
    void suiButton27Click();      // current colour becomes the blanking colour
    void suiButton20Click();      // point marks on or off

    // Copy-object flag: the check box and the check menu item show one setting.
    void suiCheckBox1Click();
    void N23Click();

    // Text edit and play window, with a message.
    void BitBtn22Click();
    void N14Click();
    // What that window reads and hands over (WindowSeams.h).
    int32_t NewPointColor() const override { return CurrentColor; }
    int32_t BlankedMoveColor() const override { return BlankColorIndex; }
    void AddTextObjects(std::vector<TDrawObject> characters) override;
    void RedrawSoon() override { RedrawPending = true; }

    // Palette grid: the cell in column c, row r stands for palette index c * 64 + r.
    void suiDrawGrid1DrawCell(QPainter& painter, int ACol, int ARow, const QRect& rect) const;
    void suiDrawGrid1SelectCell(int ACol, int ARow);
    // Shows CurrentColor's components, index and colour beside the palette (the dropper too).
    void ShowCurrentColour();

    // Point space (Edit2, UpDown2) and polygon sides (Edit1, UpDown1). The key filters answer
    // whether the character reaches the edit; Exit and Enter apply the edit's text.
    bool Edit2KeyPress(QChar key);
    bool Edit1KeyPress(QChar key);
    void Edit2Exit();
    void Edit1Exit();
    void UpDown2Click();
    void UpDown1Click();

    // Label13: red of the current colour
    // Label22: green
    // Label24: blue
    // Label34: current colour index
    // Panel1: swatch of the current colour
    // end of tools, keys, commands and menus

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Connects a command that reads or changes the drawing's points or the selection: a move or
    // scale under way is ended first (EndMoveOrScale), so the command neither reads nor keeps
    // the positions its preview has given the selected points, and the next pointer movement
    // does not take back what it did. Every such button and menu item of the window is
    // connected through here.
    void ConnectPointCommand(QAbstractButton* button, void (TForm1::*handler)());
    void ConnectPointCommand(QAction* item, void (TForm1::*handler)());
    void ConnectWindowCommands();
    // Frame-list pages: buttons and thumbnail clicks (TForm1FramePages.cpp).
    void ConnectFramePages();
    void RefreshFrameCounters();
    // The selected frame's index (Label32 - 1), or -1 when none or beyond the list.
    int32_t SelectedFrameIndex() const;
    // Save and Save As of the frame list.
    void SaveFrameList(bool askName);
    void ConnectDocumentCommands();
    // The unsaved-changes question of New, Open and the close: true when the command may go
    // on (no changes, No, or Yes and the drawing was saved).
    bool AskToSaveChanges(const QString& text);
    // Save and Save As: asks for a name when `askName` or while the drawing has no file;
    // true only when the file was written.
    bool SaveDrawing(bool askName);
    // Renders background and drawing into CanvasBitmap and shows the point count.
    void PaintCanvas();
    // Forgets the background picture (the redraw command, or a picture that cannot be read).
    void DropBackgroundPicture();
    // The undo history starts afresh with the drawing as it now stands as its first step, so
    // that the next change can be undone back to it (creation, new, open, save).
    void StartHistory();
    void ShowFileName();
    PointerConfinement* confinement_ = nullptr;
    QEventLoop* modalLoop_ = nullptr;  // while ExecModal runs
    int modalResult_ = 2;              // what ExecModal returns
};

extern TForm1* Form1;

}  // namespace vantoro
