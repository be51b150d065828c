/*
 * Runs a rotation dialog for the points selected in Form1. The slider gives the angle and a click
 * on the image gives the centre; either one rebuilds the preview from Form1's drawing. BitBtn1
 * applies the turn to that drawing, while BitBtn2 drops the preview points. Both hide the dialog
 * and have Form1 redraw its canvas. Form1 must exist before the dialog is activated, since
 * activation already reads its drawing and selection.
 */
#include "picture_editor/windows/TForm3.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>

#include "core/render/PointListDrawing.h"
#include "picture_editor/Rotation.h"
#include "picture_editor/windows/TForm1.h"
#include "platform/gui/ErrorBoundary.h"

namespace vantoro {

TForm3* Form3 = nullptr;

TForm3::TForm3(QWidget* parent) : QDialog(parent) {
    setupUi(this);
    // A dialog border without a close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(size());
    PreviewBitmap = QImage(256, 256, QImage::Format_RGB32);
    PreviewBitmap.fill(Qt::black);

    Image1->installEventFilter(this);
    // actionTriggered arrives when sliderPosition is already new but value is not, so the handlers
    // read sliderPosition(); value() would lag one step behind.
    connect(TrackBar1, &QAbstractSlider::actionTriggered, this, Guarded(this, &TForm3::suitempTrackBar1Change));
    connect(BitBtn1, &QPushButton::clicked, this, Guarded(this, &TForm3::suitempBitBtn1Click));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded(this, &TForm3::suitempBitBtn2Click));
}

TForm3::~TForm3() = default;

bool TForm3::event(QEvent* e) {
    // Activation also happens when the user comes back from another window, so the slider then
    // returns to 0, while the chosen centre stays.
    if (e->type() == QEvent::WindowActivate) RunGuarded([this] { FormActivate(); });
    return QDialog::event(e);
}

bool TForm3::eventFilter(QObject* watched, QEvent* e) {
    if (watched == Image1 && e->type() == QEvent::MouseButtonPress) {
        const QPoint at = static_cast<QMouseEvent*>(e)->position().toPoint();
        RunGuarded([&] { Image1MouseDown(at.x(), at.y()); });
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void TForm3::FormCreate() {
    {
        const QSignalBlocker block(TrackBar1);
        TrackBar1->setValue(0);
    }
    Label1->setText(QStringLiteral("0"));
    PreviewPoints.clear();
    CentreX = 128;
    // The middle of the 256 by 256 preview.
    CentreY = 128;
}

void TForm3::TakeAngle() {
    const int position = TrackBar1->sliderPosition();
    // The check box reverses the turn: slider position 30 gives -30.
    RotationAngle = suiCheckBox1->isChecked() ? -position : position;
}

void TForm3::RefreshPreview() {
    // The selection is previewed where its points are, not where a move or scale under way in
    // Picture edit shows them.
    Form1->EndMoveOrScale();
    TakeAngle();
    const RotationCentre centre{CentreX, CentreY};
    // Computed from the drawing each time, not from the last preview, so angles do not add up: 10
    // followed by 20 shows 20, not 30.
    PreviewPoints = RotatedSelection(Form1->Drawing, Form1->Selection, RotationAngle, centre);
    PreviewBitmap.fill(Qt::black);
    // With copying on, the originals remain in the drawing, so they are shown beneath the turned
    // points.
    if (Form1->CopyObjects) {
        TDrawObject selected = SelectedPoints(Form1->Drawing, Form1->Selection);
        DrawPointList(PreviewBitmap, selected, 0, 2);
    }
    DrawPointList(PreviewBitmap, PreviewPoints, 0, 2);
    {
        QPainter painter(&PreviewBitmap);
        painter.setPen(QColor(255, 0, 0));
        painter.setBrush(Qt::black);
        // The one-pixel outline adds to the size 3, so the mark covers 4 by 4 pixels: 126 to 129
        // for a centre of 128.
        painter.drawRect(CentreX - 2, CentreY - 2, 3, 3);
    }
    Image1->setPixmap(QPixmap::fromImage(PreviewBitmap));
}

void TForm3::FormActivate() {
    {
        const QSignalBlocker block(TrackBar1);
        TrackBar1->setValue(0);
    }
    Label1->setText(QString::number(TrackBar1->sliderPosition()));
    RefreshPreview();
}

void TForm3::suitempTrackBar1Change() {
    Label1->setText(QString::number(TrackBar1->sliderPosition()));
    RefreshPreview();
}

void TForm3::Image1MouseDown(int X, int Y) {
    CentreX = X;
    CentreY = Y;
    RefreshPreview();
}

void TForm3::suitempBitBtn1Click() {
    Label1->setText(QString::number(TrackBar1->sliderPosition()));
    TakeAngle();
    PreviewPoints.clear();
    // Turned from where the points are; and a move or scale under way must not take the turn
    // back at the next pointer movement.
    Form1->EndMoveOrScale();
    const RotationCentre centre{CentreX, CentreY};
    // Both calls return a count; at zero no undo step is recorded.
    const bool changed = Form1->CopyObjects
                             ? AppendRotatedCopies(Form1->Drawing, RotationAngle, centre) > 0
                             : RotateSelection(Form1->Drawing, Form1->Selection, RotationAngle, centre) > 0;
    // The rotation can be undone like every other change, and counts as an unsaved change.
    if (changed) Form1->RecordUndoStep();
    hide();
    Form1->RedrawCanvasPicture();
}

void TForm3::suitempBitBtn2Click() {
    PreviewPoints.clear();
    hide();
    Form1->update();
    Form1->RedrawCanvasPicture();
}

// QDialog calls this on Escape, which therefore ends the dialog as BitBtn2 does.
void TForm3::reject() { RunGuarded([this] { suitempBitBtn2Click(); }); }

}  // namespace vantoro
