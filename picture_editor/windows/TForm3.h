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

namespace Ui {
class TForm3;
}

namespace vantoro {

class TForm3 : public QDialog {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);
    ~TForm3() override;

    // Angle 0, centre in the middle of the preview, no preview points.
    void FormCreate();

    double RotationAngle = 0.0;  // degrees; negative when "Anticlockwise" is ticked
    int32_t CentreX = 128;       // preview pixel of the centre; canvas point is twice it
    int32_t CentreY = 128;
    std::vector<TPointRecord> PreviewPoints;  // rotated copies of the selected points
    QImage PreviewBitmap;                     // 256 x 256

    QLabel* Image1 = nullptr;      // the 255 x 255 preview; a click sets the centre
    QSlider* TrackBar1 = nullptr;  // angle 0..360
    QLabel* Label1 = nullptr;      // angle, in blue
    QCheckBox* suiCheckBox1 = nullptr;  // "Anticlockwise"
    QPushButton* BitBtn1 = nullptr;  // "&OK", the default button
    QPushButton* BitBtn2 = nullptr;  // "&Cancel"

private:
    std::unique_ptr<Ui::TForm3> ui;
};

extern TForm3* Form3;

}  // namespace vantoro
