#include "picture_editor/windows/TForm1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalBlocker>
#include <algorithm>

#include "core/files/DrawingFile.h"
#include "core/render/ColorTable.h"
#include "core/render/GridBackgroundImage.h"
#include "core/render/PointListDrawing.h"
#include "core/settings/OutputSettings.h"
#include "core/settings/SettingsFile.h"
#include "output/windows/TForm13.h"
#include "output/windows/WindowMenu.h"
#include "output/play/MusicPlayer.h"
#include "output/play/PlayController.h"
#include "output/play/PlayJobs.h"
#include "output/play/PlayState.h"
#include "output/windows/TForm19.h"
#include "picture_editor/DrawingPlayer.h"
#include "picture_editor/UndoHistory.h"
#include "picture_editor/commands/NumberSettings.h"
#include "picture_editor/windows/TForm17.h"
#include "picture_editor/windows/TForm3.h"
#include "platform/Errors.h"
#include "platform/Paths.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/ErrorBoundary.h"

// The toolbar's pictures live in a resource of the static windows library, which must be
// registered by name (Q_INIT_RESOURCE is called outside any namespace).
static void InitTForm1Resources() { Q_INIT_RESOURCE(TForm1); }

namespace vantoro {

TForm1* Form1 = nullptr;

namespace {

constexpr int kCanvasSize = 512;
constexpr int kFramesPerPage = 24;
constexpr int kDrawingScale = 2;  // drawing files hold half the canvas coordinates
const QString kNoFileName = QStringLiteral("newdrawing");
const QString kDrawingFilter = QStringLiteral("drawing files(*.ddr)|*.ddr");

std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString ShownPath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

// A copy of `object` for the object buffer: points as they are, State 0, erased ones left out.
TDrawObject BufferCopy(const TDrawObject& object) {
    TDrawObject copy;
    copy.reserve(object.size());
    for (const TPointRecord& p : object) {
        if (p.State == kStateErased) continue;
        TPointRecord q = p;
        q.State = kStateNormal;
        copy.push_back(q);
    }
    return copy;
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    InitTForm1Resources();
    setupUi(this);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(size());
    FrameImages = {Image2,  Image3,  Image4,  Image5,  Image6,  Image7,
                   Image8,  Image9,  Image10, Image11, Image12, Image13,
                   Image14, Image15, Image16, Image17, Image18, Image19,
                   Image20, Image21, Image22, Image23, Image24, Image25};

    Timer3 = new QTimer(this);
    Timer3->setInterval(1000);
    connect(Timer3, &QTimer::timeout, this, Guarded([this] { Timer3Timer(); }));

    // The canvas exists from the start, black until the first redraw paints it.
    CanvasBitmap = QImage(kCanvasSize, kCanvasSize, QImage::Format_RGB32);
    CanvasBitmap.fill(Qt::black);
    Image90->setPixmap(QPixmap::fromImage(CanvasBitmap));

    // The canvas's mouse events come here. The confinement filter is installed after this
    // window's, so it sees every event first and hands on positions clamped to the canvas.
    Image90->setMouseTracking(true);
    Image90->installEventFilter(this);
    confinement_ = new PointerConfinement(Image90);

    ConnectWindowCommands();
    ConnectDocumentCommands();
    ConnectToolsAndCommands();
    ConnectFramePages();
}

TForm1::~TForm1() {
    // The application-wide key preview goes first, so no key reaches a window being torn down.
    delete findChild<QObject*>(QString::fromLatin1(kKeyPreviewName), Qt::FindDirectChildrenOnly);
    // The focus leaves the window's controls now, as when the window goes inactive, while the
    // whole window still exists: not from the base class's destructor, where this window's
    // handlers could no longer run.
    if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        QApplication::setActiveWindow(nullptr);
    hide();
    FormDestroy();
}

void TForm1::ConnectWindowCommands() {
    // Dialogs of the editor.
    connect(BitBtn9, &QPushButton::clicked, this, Guarded([this] { BitBtn9Click(); }));
    connect(R2, &QAction::triggered, this, Guarded([this] { BitBtn9Click(); }));
    connect(BitBtn5, &QPushButton::clicked, this, Guarded([this] { BitBtn5Click(); }));
    connect(N13, &QAction::triggered, this, Guarded([this] { BitBtn5Click(); }));
    connect(ToolButton2, &QToolButton::clicked, this, Guarded([this] { ToolButton2Click(); }));
    connect(O4, &QAction::triggered, this, Guarded([this] { O4Click(); }));
    connect(N41, &QAction::triggered, this, Guarded([this] { N41Click(); }));

    // Other windows of the program.
    ConnectMenu(this, {{A4, ShowsAboutBox()},
                       {AboutVantoro1, ShowsAboutBox()},
                       {R4, ShowsWindow(WindowId::QuickPlay)},
                       {Y1, ShowsWindow(WindowId::SegmentEdit)},
                       {N31, ShowsWindow(WindowId::ShowEdit)},
                       {N32, ShowsWindow(WindowId::Converter)},
                       {TextEdit1, ShowsWindow(WindowId::TextEdit)},
                       {K2, ShowsWindow(WindowId::Main)},
                       {D4, DetectsDevice()},
                       {N42, ShowsWindow(WindowId::SelectDevice)},
                       {X2, ExitsProgram()}});
}

void TForm1::ConnectPointCommand(QAbstractButton* button, void (TForm1::*handler)()) {
    connect(button, &QAbstractButton::clicked, this, Guarded([this, handler] {
                EndMoveOrScale();
                (this->*handler)();
            }));
}

void TForm1::ConnectPointCommand(QAction* item, void (TForm1::*handler)()) {
    connect(item, &QAction::triggered, this, Guarded([this, handler] {
                EndMoveOrScale();
                (this->*handler)();
            }));
}

void TForm1::ConnectDocumentCommands() {
    const auto button = [this](QAbstractButton* b, void (TForm1::*handler)()) {
        connect(b, &QAbstractButton::clicked, this, Guarded(this, handler));
    };
    const auto item = [this](QAction* a, void (TForm1::*handler)()) {
        connect(a, &QAction::triggered, this, Guarded(this, handler));
    };
    // Commands that read, change or replace the drawing.
    ConnectPointCommand(suiButton32, &TForm1::suiButton32Click);
    ConnectPointCommand(U1, &TForm1::U1Click);
    ConnectPointCommand(suiButton33, &TForm1::suiButton33Click);
    ConnectPointCommand(R1, &TForm1::R1Click);
    ConnectPointCommand(BitBtn1, &TForm1::suitempBitBtn1Click);
    ConnectPointCommand(N1, &TForm1::N1Click);
    ConnectPointCommand(BitBtn3, &TForm1::BitBtn3Click);
    ConnectPointCommand(O1, &TForm1::O1Click);
    ConnectPointCommand(BitBtn4, &TForm1::BitBtn4Click);
    ConnectPointCommand(S1, &TForm1::S1Click);
    ConnectPointCommand(BitBtn31, &TForm1::BitBtn31Click);
    ConnectPointCommand(A1, &TForm1::A1Click);
    ConnectPointCommand(suiButton30, &TForm1::suiButton30Click);
    ConnectPointCommand(W1, &TForm1::W1Click);
    ConnectPointCommand(suiButton31, &TForm1::suiButton31Click);
    ConnectPointCommand(N3, &TForm1::N3Click);
    ConnectPointCommand(ToolButton1, &TForm1::ToolButton1Click);
    ConnectPointCommand(P2, &TForm1::P2Click);

    button(BitBtn21, &TForm1::BitBtn21Click);
    item(N39, &TForm1::N39Click);
    button(BitBtn11, &TForm1::BitBtn11Click);
    item(N12, &TForm1::N12Click);
    button(ToolButton8, &TForm1::ToolButton8Click);
    item(S2, &TForm1::S2Click);
    button(ToolButton9, &TForm1::ToolButton9Click);
    item(H3, &TForm1::H3Click);
    button(ToolButton3, &TForm1::ToolButton3Click);
    item(N35, &TForm1::N35Click);
    // Every move of the slider by the operator (drag, keys, clicks on the groove).
    connect(TrackBar1, &QAbstractSlider::actionTriggered, this, Guarded([this] { TrackBar1Change(); }));
}

void TForm1::FormCreate() {
    Tool = 0;
    Label1->setText(QStringLiteral("Auto create a new drawing"));
    Label8->setText(kNoFileName);

    PltScratch.clear();
    Drawing.clear();
    PendingClicks.clear();
    Selection.clear();
    MoveOrigins.clear();
    ObjectBuffer.clear();
    UndoSteps.clear();
    NewObject = -1;
    DrawingPlayList.clear();
    RegisterDrawingPlayer([window = QPointer<TForm1>(this)] {
        if (window) window->Label1->setText(QStringLiteral("Over..."));
    });

    {
        const QSignalBlocker block(suiDrawGrid1);
        suiDrawGrid1->setCurrentCell(4, 0);
    }
    CurrentColor = 4;

    FramePage = 0;
    SelectedFramePage = -1;
    SelectedThumbnail = nullptr;
    FrameList.assign(kFramesPerPage, TDrawing{});
    ShowFramePage(0);

    ShowPoints = true;
    ShowBackground = false;
    LineStarted = false;
    BackgroundFileName.clear();
    BackgroundPicture = QImage();
    RedrawPending = false;
    Modified = false;
    MayClose = true;
    StartHistory();  // the empty drawing is the first step
    modalResult_ = kAnswerCancel;
    Timer3->start();

    // Last, so that an unreadable line leaves an otherwise complete window.
    ReadSettingsLines(Form15->Memo2->Lines);

    CanvasBitmap.fill(PaletteRgb(static_cast<uint8_t>(BackColorIndex)));
    DrawGridBackground(CanvasBitmap, nullptr, GridStepX, GridStepY, static_cast<uint8_t>(BackColorIndex));
    Image90->setPixmap(QPixmap::fromImage(CanvasBitmap));
}

void TForm1::ReadSettingsLines(const StringList& lines) {
    BackColorIndex = SettingsInt(lines, SettingsLine::BackColorIndex);
    BlankColorIndex = SettingsInt(lines, SettingsLine::BlankColorIndex);
    // The grid is drawn every GridStep pixels: zero or a negative step would never advance.
    GridStepX = std::max(1, SettingsInt(lines, SettingsLine::GridStepX));
    GridStepY = std::max(1, SettingsInt(lines, SettingsLine::GridStepY));

    // Point space and polygon sides are kept within their spinners' ranges: the point
    // generators need a step of at least 1, a polygon at least three sides, and a value the
    // operator could not set is neither used nor written back.
    PointSpace = ClampToRange(SettingsInt(lines, SettingsLine::PointSpace), kPointSpaceRange);
    Edit2->setText(QString::number(PointSpace));
    {
        const QSignalBlocker block(UpDown2);
        UpDown2->setValue(PointSpace);
    }

    PolygonSides = ClampToRange(SettingsInt(lines, SettingsLine::PolygonSides), kPolygonSidesRange);
    Edit1->setText(QString::number(PolygonSides));
    {
        const QSignalBlocker block(UpDown1);
        UpDown1->setValue(PolygonSides);
    }
}

void TForm1::FormDestroy() {
    // No worker may still read the play list when it goes.
    EndMusicPlayer();
    StopAllWorkers();
    UnregisterDrawingPlayer();
    if (Timer3) Timer3->stop();
    ReleaseCursorClip();
    PltScratch.clear();
    Drawing.clear();
    UndoSteps.clear();
    UndoIndex = -1;
    ObjectBuffer.clear();
    DrawingPlayList.clear();
    FrameList.clear();
    PendingClicks.clear();
    Selection.clear();
    MoveOrigins.clear();
}

// --- Undo history ------------------------------------------------------------------------

void TForm1::RecordUndoStep() {
    vantoro::RecordUndoStep(UndoSteps, UndoIndex, Drawing);
    Modified = true;
}

void TForm1::DropUndoSteps(int32_t first, int32_t end) { vantoro::DropUndoSteps(UndoSteps, first, end); }

void TForm1::CopyDrawingToUndo() {
    vantoro::CopyDrawingToUndo(UndoSteps, Drawing);
    Modified = true;
}

void TForm1::RestoreUndoStep(int32_t n) {
    if (!vantoro::RestoreUndoStep(UndoSteps, n, Drawing)) return;
    // The selection and an open line referred to the objects that were just replaced.
    ClearSelection(Selection);
    EndOpenLine();
}

void TForm1::FreeUndoStep(int32_t n) { vantoro::FreeUndoStep(UndoSteps, n); }

void TForm1::EndOpenLine() {
    LineStarted = false;
    NewObject = -1;
    ReleaseCursorClip();
    // A move or scale snapshot named points of the drawing that was just replaced.
    ForgetMoveOrigins(MoveOrigins, MoveOriginRefs);
}

void TForm1::EndMoveOrScale() {
    ToolDocument document = MouseToolDocument();
    AbandonMoveOrScale(document);
}

void TForm1::StartHistory() { StartUndoHistory(UndoSteps, UndoIndex, Drawing); }

void TForm1::suiButton32Click() {
    if (UndoIndex < 1) return;
    ClearSelection(Selection);
    PendingClicks.clear();
    --UndoIndex;
    RestoreUndoStep(UndoIndex);
    RedrawCanvas();
    Label1->setText(QStringLiteral("undo a action!"));
}

void TForm1::U1Click() { suiButton32Click(); }

void TForm1::suiButton33Click() {
    if (UndoIndex + 1 >= static_cast<int32_t>(UndoSteps.size())) return;
    ++UndoIndex;
    ClearSelection(Selection);
    PendingClicks.clear();
    RestoreUndoStep(UndoIndex);
    RedrawCanvas();
}

void TForm1::R1Click() { suiButton33Click(); }

// --- Redraw --------------------------------------------------------------------------------

void TForm1::PaintCanvas() {
    const QImage* picture = nullptr;
    if (ShowBackground) {
        // The picture is read once, when it is chosen. One that was never read (a path set
        // from elsewhere) is read now; when that fails, it is reported once and dropped.
        if (BackgroundPicture.isNull()) {
            try {
                BackgroundPicture = LoadBackgroundPicture(BackgroundFileName);
            } catch (const PlatformError& e) {
                DropBackgroundPicture();
                ShowErrorBox(e.what());
            }
        }
        if (ShowBackground) picture = &BackgroundPicture;
    }
    DrawGridBackground(CanvasBitmap, picture, GridStepX, GridStepY, static_cast<uint8_t>(BackColorIndex));

    qint64 points = 0;
    for (TDrawObject& object : Drawing) {
        DrawEditorPointList(CanvasBitmap, object, true, ShowPoints, BlankColorIndex);
        points += static_cast<qint64>(object.size());
    }
    Label6->setText(QString::number(points));
}

void TForm1::RedrawCanvas() {
    PaintCanvas();
    Image90->setPixmap(QPixmap::fromImage(CanvasBitmap));
    Image90->repaint();  // seen at once, not at the next repaint
}

void TForm1::RedrawCanvasPicture() {
    PaintCanvas();
    Image90->setPixmap(QPixmap::fromImage(CanvasBitmap));
}

void TForm1::Timer3Timer() {
    if (!RedrawPending) return;
    RedrawPending = false;
    RedrawCanvasPicture();
}

void TForm1::DropBackgroundPicture() {
    BackgroundFileName.clear();
    BackgroundPicture = QImage();
    ShowBackground = false;
}

void TForm1::BitBtn11Click() {
    DropBackgroundPicture();
    RedrawCanvas();
}

void TForm1::N12Click() { BitBtn11Click(); }

void TForm1::BitBtn21Click() {
    FileChooser chooser;
    chooser.filter = QStringLiteral("Bitmaps (*.bmp)|*.bmp");
    const std::optional<QString> chosen = ChooseOpenPicture(chooser);
    if (!chosen) return;
    const std::string path = LocalPath(*chosen);
    if (!FileExists(path)) return;
    // Read and checked here, once: a picture that cannot be read raises its error now and
    // changes nothing.
    QImage picture = LoadBackgroundPicture(path);
    BackgroundPicture = std::move(picture);
    BackgroundFileName = path;
    ShowBackground = true;
    RedrawCanvas();
    Label1->setText(QStringLiteral("BackgroundPicture import a background picture..."));
}

void TForm1::N39Click() { BitBtn21Click(); }

// --- Files -----------------------------------------------------------------------------------

void TForm1::ShowFileName() { Label8->setText(ShownPath(ExtractFileName(DrawingFileName))); }

bool TForm1::AskToSaveChanges(const QString& text) {
    if (!Modified) return true;
    switch (AskYesNoCancel(windowTitle(), text)) {
        case kAnswerYes:
            // A save that did not happen (its dialog cancelled, the file not written) keeps
            // the drawing: the command does not go on.
            return SaveDrawing(false);
        case kAnswerNo:
            return true;
        default:
            return false;
    }
}

bool TForm1::SaveDrawing(bool askName) {
    // A move or scale under way is not saved half done; the save is also reached without a
    // command of this window (the close question, Segment Edit handing over a frame).
    EndMoveOrScale();
    std::string path = DrawingFileName;
    if (askName || Label8->text() == kNoFileName || path.empty()) {
        FileChooser chooser;
        chooser.filter = kDrawingFilter;
        chooser.defaultExt = QStringLiteral("ddr");
        if (Form15) chooser.initialFolder = ShownPath(Form15->ProgramFolder + "Drawing");
        chooser.confirmOverwrite = true;
        const std::optional<QString> chosen = ChooseSaveFile(chooser);
        if (!chosen || chosen->isEmpty()) return false;
        path = LocalPath(WithDefaultExt(*chosen, chooser.defaultExt));
    }
    try {
        WriteDrawingFile(path, Drawing, kDrawingScale);
    } catch (const PlatformError& e) {
        // Nothing was saved: the name, the changes and the undo history stay.
        ShowErrorBox(e.what());
        return false;
    }
    DrawingFileName = path;
    StartHistory();
    ShowFileName();
    Modified = false;
    RedrawPending = true;
    return true;
}

void TForm1::suitempBitBtn1Click() {
    if (!AskToSaveChanges(QStringLiteral("File have been changed,Save it?"))) return;
    Drawing.clear();
    ClearSelection(Selection);
    PendingClicks.clear();
    EndOpenLine();
    StartHistory();
    RedrawCanvas();
    DrawingFileName.clear();
    Label8->setText(kNoFileName);
    Label1->setText(QStringLiteral("Create a new drawing"));
    Modified = false;
}

void TForm1::N1Click() { suitempBitBtn1Click(); }

void TForm1::BitBtn3Click() {
    if (!AskToSaveChanges(QStringLiteral("the drawing have been change, do you want to save it?"))) return;
    FileChooser chooser;
    chooser.filter = kDrawingFilter;
    const std::optional<QString> chosen = ChooseOpenFile(chooser);
    if (!chosen) return;
    const std::string path = LocalPath(*chosen);
    if (!FileExists(path)) return;
    TDrawing read;
    if (!ReadDrawingFile(path, read, kDrawingScale)) {
        // The drawing on the canvas stays, under its own name.
        ShowErrorBox(FileOpenError(path).what());
        return;
    }
    Drawing = std::move(read);
    DrawingFileName = path;
    ShowFileName();
    ClearSelection(Selection);
    EndOpenLine();
    StartHistory();
    RedrawCanvas();
    Modified = false;
    RedrawPending = true;
}

void TForm1::O1Click() { BitBtn3Click(); }

void TForm1::BitBtn4Click() { SaveDrawing(false); }

void TForm1::S1Click() { BitBtn4Click(); }

void TForm1::BitBtn31Click() { SaveDrawing(true); }

void TForm1::A1Click() { BitBtn31Click(); }

// --- Object buffer ---------------------------------------------------------------------------

void TForm1::suiButton30Click() {
    if (Drawing.empty()) return;
    // The objects that hold a selected point, each whole; every object when nothing is
    // selected.
    std::vector<bool> chosen(Drawing.size(), Selection.empty());
    for (const PointRef& ref : Selection)
        if (PointAt(Drawing, ref)) chosen[static_cast<size_t>(ref.Object)] = true;
    ObjectBuffer.clear();
    for (size_t i = 0; i < Drawing.size(); ++i)
        if (chosen[i]) ObjectBuffer.push_back(BufferCopy(Drawing[i]));
    Label1->setText(QStringLiteral("Save selected objects to buffer success!"));
}

void TForm1::W1Click() { suiButton30Click(); }

void TForm1::suiButton31Click() {
    ReleaseSelection(Drawing, Selection);
    for (const TDrawObject& object : ObjectBuffer) {
        const auto index = static_cast<int32_t>(Drawing.size());
        TDrawObject& copy = Drawing.emplace_back(object);
        for (size_t j = 0; j < copy.size(); ++j) {
            copy[j].State = kStateSelected;
            Selection.push_back({index, static_cast<int32_t>(j)});
        }
    }
    RedrawCanvas();
    Label1->setText(QStringLiteral("load object from buffer!"));
    RecordUndoStep();
}

void TForm1::N3Click() { suiButton31Click(); }

// --- Close and modal use -----------------------------------------------------------------------

bool TForm1::FormCloseQuery() {
    MayClose = true;
    modalResult_ = kAnswerCancel;
    if (!Modified) return true;
    switch (AskYesNoCancel(windowTitle(), QStringLiteral("the drawing have been change, do you want to save it??"))) {
        case kAnswerYes:
            if (SaveDrawing(false)) {
                modalResult_ = kAnswerYes;
                return true;
            }
            // Not saved (the dialog cancelled, the file not written): as Cancel, so nothing is
            // lost and the program does not end.
            break;
        case kAnswerNo:
            Modified = false;
            modalResult_ = kAnswerNo;
            return true;
        default:
            break;
    }
    MayClose = false;
    modalResult_ = kAnswerCancel;
    return false;
}

void TForm1::closeEvent(QCloseEvent* event) {
    bool mayClose = false;
    if (!RunGuarded([&] { mayClose = FormCloseQuery(); })) MayClose = false;
    if (!mayClose) {
        event->ignore();
        return;
    }
    event->accept();  // a closed Picture edit is only hidden
    if (modalLoop_) modalLoop_->quit();
}

int TForm1::ExecModal() {
    if (modalLoop_) return kAnswerCancel;  // already shown modally
    if (isVisible()) hide();
    setWindowModality(Qt::ApplicationModal);
    modalResult_ = kAnswerCancel;
    show();
    raise();
    activateWindow();
    QEventLoop loop;
    modalLoop_ = &loop;
    if (isVisible()) loop.exec(QEventLoop::DialogExec);
    modalLoop_ = nullptr;
    setWindowModality(Qt::NonModal);
    return modalResult_;
}

bool TForm1::TakeFrameToEdit(TDrawing frame, const std::string& path) {
    if (!AskToSaveChanges(QStringLiteral("the drawing have been change, do you want to save it?"))) return false;
    if (isVisible()) hide();
    ClearSelection(Selection);
    PendingClicks.clear();
    EndOpenLine();
    Drawing = std::move(frame);
    DrawingFileName = path;
    ShowFileName();
    StartHistory();
    RedrawCanvas();
    Modified = false;
    RedrawPending = true;
    return true;
}

// --- Mouse on the canvas ---------------------------------------------------------------------

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched != Image90) return QMainWindow::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = mouse->position().toPoint();
    const Qt::KeyboardModifiers shift = mouse->modifiers();
    RunGuarded([&] {
        switch (type) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:  // a second press is a press too
                Image90MouseDown(mouse->button(), shift, at.x(), at.y());
                break;
            case QEvent::MouseMove:
                Image90MouseMove(shift, at.x(), at.y());
                break;
            default:
                Image90MouseUp(mouse->button(), shift, at.x(), at.y());
                break;
        }
    });
    return true;
}

ToolDocument TForm1::MouseToolDocument() {
    return ToolDocument{Drawing,   Selection,   PendingClicks, MoveOrigins,  MoveOriginRefs, NewObject,
                        LineStarted, CurrentColor, PointSpace,  PolygonSides, CopyObjects,    Tool};
}

void TForm1::Image90MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) {
    Label2->setText(QString::number(X));
    Label3->setText(QString::number(Y));
    const MouseButton button = Button == Qt::LeftButton    ? MouseButton::Left
                               : Button == Qt::RightButton ? MouseButton::Right
                                                           : MouseButton::Middle;
    ToolDocument document = MouseToolDocument();
    const ClickOutcome outcome = ToolMouseDown(document, button, Shift.testFlag(Qt::ControlModifier), X, Y);
    if (outcome.Confine) ClipCursorToCanvas();
    if (outcome.RecordUndo) RecordUndoStep();
    if (outcome.Release) ReleaseCursorClip();
    if (outcome.Redraw) RedrawCanvas();
    if (outcome.ShowColour) ShowCurrentColour();
}

void TForm1::Image90MouseMove(Qt::KeyboardModifiers Shift, int X, int Y) {
    Label17->setText(QString::number(X));
    Label18->setText(QString::number(Y));
    ToolDocument document = MouseToolDocument();
    PreviewCanvas canvas{CanvasBitmap, [this] { PaintCanvas(); },
                         [this] {
                             DrawGridBackground(CanvasBitmap, ShowBackground ? &BackgroundPicture : nullptr,
                                                GridStepX, GridStepY, static_cast<uint8_t>(BackColorIndex));
                         },
                         ShowPoints, BlankColorIndex};
    const PreviewOutcome outcome = ToolMouseMove(document, canvas, Shift.testFlag(Qt::ControlModifier), X, Y);
    if (outcome.PointCount) Label6->setText(QString::number(*outcome.PointCount));
    if (outcome.Show) {
        Image90->setPixmap(QPixmap::fromImage(CanvasBitmap));
        Image90->repaint();
    }
}

void TForm1::Image90MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) {}

void TForm1::ClipCursorToCanvas() {
    if (confinement_) confinement_->Begin();
}

void TForm1::ReleaseCursorClip() {
    if (confinement_) confinement_->End();
}

// --- Play --------------------------------------------------------------------------------------

void TForm1::ToolButton1Click() {
    EndMusicPlayer();
    // Stops the running play and waits until its worker has ended, so the play list is
    // never refilled while a worker reads it.
    const std::optional<PlayTicket> ticket = Players().BeginPlay();
    if (!ticket) return;  // a later command came in meanwhile and wins
    InvertX.store(ToolButton9->isChecked() ? 1 : 0);
    InvertY.store(ToolButton3->isChecked() ? 1 : 0);
    DrawingPlayList.clear();
    if (Drawing.empty()) return;
    Label1->setText(QStringLiteral("start to play drawing..."));
    DrawingPlayList = PlayListOf(Drawing);
    mythread& worker = Players().CreatePlayThread(*ticket);
    worker.PlayJob = PlayJobCode::DrawingStream;
    Players().Resume(worker);
}

void TForm1::P2Click() { ToolButton1Click(); }

void TForm1::ToolButton8Click() {
    Players().Stop();
    EndMusicPlayer();
}

void TForm1::S2Click() { ToolButton8Click(); }

void TForm1::ToolButton9Click() {
    const bool down = ToolButton9->isChecked();
    InvertX.store(down ? 1 : 0);
    H3->setChecked(down);
}

void TForm1::H3Click() {
    const bool checked = H3->isChecked();
    InvertX.store(checked ? 1 : 0);
    const QSignalBlocker block(ToolButton9);
    ToolButton9->setChecked(checked);
}

void TForm1::ToolButton3Click() {
    const bool down = ToolButton3->isChecked();
    InvertY.store(down ? 1 : 0);
    N35->setChecked(down);
}

void TForm1::N35Click() {
    const bool checked = N35->isChecked();
    InvertY.store(checked ? 1 : 0);
    const QSignalBlocker block(ToolButton3);
    ToolButton3->setChecked(checked);
}

void TForm1::TrackBar1Change() {
    const int position = TrackBar1->sliderPosition();
    OutputSettings.ScanSpeed.store(static_cast<uint8_t>(250 - position));
    Label21->setText(QString::number(position * 240));
}

// --- Windows shown from here ---------------------------------------------------------------------

void TForm1::BitBtn5Click() { ShowWindow(Form17); }

void TForm1::BitBtn9Click() { ShowWindow(Form3); }

void TForm1::ToolButton2Click() { ShowWindow(Form13); }

void TForm1::O4Click() { ToolButton2Click(); }

void TForm1::N41Click() { close(); }

}  // namespace vantoro
