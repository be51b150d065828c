#pragma once
// Picture edit: the drawing editor. One drawing on a 512 x 512 canvas at twice the scale of
// drawing files (0..510 on both axes, Y growing downward), with its selection, undo steps,
// object buffer and the frame-list document shown as pages of thumbnails below the canvas.
#include <QAction>
#include <QCheckBox>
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
#include "platform/StringList.h"

namespace Ui {
class TForm1;
}

namespace vantoro {

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Create handler, run by start-up once `Form15` has loaded the settings lines.
    void FormCreate();

    // Reads settings lines 1, 3, 5, 7, 9 and 11 into the fields below, in that order, and
    // shows point space and polygon sides in their edits and spinners. A value the editor
    // cannot work with is raised to the smallest usable one: grid steps and point space to 1,
    // polygon sides to 3. A line that is no integer raises ConvertError; the fields read
    // before it keep their new values.
    void ReadSettingsLines(const StringList& lines);

    // Close question: sets MayClose and answers whether the window may close. Closing the
    // window (close box, File "&Close", the main window's exit) asks it and then hides it.
    bool FormCloseQuery();

    // --- Document ---------------------------------------------------------------------
    TDrawing Drawing;                      // the drawing being edited, canvas coordinates
    TSelection Selection;                  // selected points of Drawing (State 1), each once
    std::vector<TPointRecord> PendingClicks;  // clicks of the figure under construction
    std::vector<TPointRecord> MoveOrigins;    // selected points' positions when a move starts
    int32_t NewObject = -1;                // index in Drawing of the open line's object, -1 none
    std::vector<TDrawObject> ObjectBuffer; // objects kept by "Save to buff"
    std::vector<TDrawing> UndoSteps;       // deep copies of the drawing, at most 400
    int32_t UndoIndex = -1;                // step matching the drawing, -1 none
    std::vector<TDrawObject> PltScratch;   // objects of the last HPGL parse
    TFrameList FrameList;                  // the frame-list document, 0..255

    // --- Settings and state -----------------------------------------------------------
    int32_t CurrentColor = 4;     // palette index given to new points
    int32_t BackColorIndex = 0;   // settings line 1: canvas background palette index
    int32_t BlankColorIndex = 0;  // settings line 3: colour of blanked moves, 0 = not drawn
    int32_t GridStepX = 16;       // settings line 5, at least 1
    int32_t GridStepY = 16;       // settings line 7, at least 1
    int32_t PointSpace = 20;      // settings line 9, at least 1
    int32_t PolygonSides = 5;     // settings line 11, at least 3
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

    // --- Controls others use ----------------------------------------------------------
    QLabel* Image90 = nullptr;  // the 512 x 512 drawing image
    QLabel* Label1 = nullptr;   // message line
    QLabel* Label8 = nullptr;   // drawing name, "newdrawing" while it has no file
    QLabel* Label6 = nullptr;   // point count
    QLineEdit* Edit1 = nullptr;  // polygon sides
    QLineEdit* Edit2 = nullptr;  // point space
    QSpinBox* UpDown1 = nullptr;  // polygon sides spinner, 3..100
    QSpinBox* UpDown2 = nullptr;  // point space spinner, 1..100
    QCheckBox* suiCheckBox1 = nullptr;  // "Copy object flag"
    QTableWidget* suiDrawGrid1 = nullptr;  // palette grid, 4 x 64 cells
    QSlider* TrackBar1 = nullptr;  // scan rate, 20..250
    QToolButton* ToolButton9 = nullptr;  // "invert"
    QToolButton* ToolButton3 = nullptr;  // "vert "
    std::array<QLabel*, 24> FrameImages{};  // thumbnail slots: Image2..Image13, Image14..Image25
    QTimer* Timer3 = nullptr;  // redraw timer, 1000 ms

    // Menu entries that show windows.
    void BitBtn5Click();   // "ImportPLT": Import PLT dialog
    void BitBtn9Click();   // "Rotate": Rotation dialog
    void ToolButton2Click();  // "Play setting": Setting window
    void O4Click();
    void A4Click();        // About box
    void TextEdit1Click(); // Text edit and play, without a message
    void N41Click();       // "&Close"

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ConnectWindowCommands();

    std::unique_ptr<Ui::TForm1> ui;
};

extern TForm1* Form1;

}  // namespace vantoro
