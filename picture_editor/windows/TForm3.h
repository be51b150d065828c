#pragma once
// Rotation: turns the points selected in Picture edit by whole degrees about a centre picked
// on a small preview, moving them or, with Picture edit's copy-object flag, adding rotated
// copies. Shown modelessly; it closes only through OK or Cancel.
#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/model/Point.h"
#include "ui_TForm3.h"

namespace vantoro {

class TForm3 : public QDialog, public Ui::TForm3 {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);
    ~TForm3() override;

    // Angle 0, centre in the middle of the preview, no preview points.
    void FormCreate();
    // Each time the dialog becomes active: angle back to 0, preview of the current selection.
    void FormActivate();
    void suitempTrackBar1Change();  // the angle label follows the slider; preview
    // A press on the preview (any button) puts the centre there; preview.
    void Image1MouseDown(int X, int Y);
    // "&OK": the selection turned in place, or turned copies added in copy mode, as one undo
    // step; the dialog closes and Picture edit redraws.
    void suitempBitBtn1Click();
    void suitempBitBtn2Click();  // "&Cancel": closes, the drawing unchanged

    double RotationAngle = 0.0;  // degrees; negative when "Anticlockwise" is ticked
    int32_t CentreX = 128;       // preview pixel of the centre; canvas point is twice it
    int32_t CentreY = 128;
    std::vector<TPointRecord> PreviewPoints;  // rotated copies of the selected points
    QImage PreviewBitmap;                     // 256 x 256

    // Image1: the 255 x 255 preview; a click sets the centre
    // TrackBar1: angle 0..360
    // Label1: angle, in blue
    // BitBtn1: "&OK", the default button

protected:
    // Esc (and the close box) act as Cancel.
    void reject() override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // RotationAngle from the slider and the "Anticlockwise" box.
    void TakeAngle();
    // Rebuilds the turned copies and draws the preview with the centre mark.
    void RefreshPreview();
};

extern TForm3* Form3;

}  // namespace vantoro
