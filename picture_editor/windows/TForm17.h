#pragma once
// Import PLT: picks an HPGL plotter file, sets the thinning distance and the size, previews
// the result and merges it into Picture edit's drawing as new, selected objects. Shown
// modelessly; closing it only hides it, so its settings stay for the next showing.
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <memory>

#include "ui_TForm17.h"

namespace vantoro {

class TForm17 : public QDialog, public Ui::TForm17 {
    Q_OBJECT
public:
    explicit TForm17(QWidget* parent = nullptr);
    ~TForm17() override;

    // Shows both slider values and a black preview.
    void FormCreate();

    void suitempTrackBar1Change();  // the thinning value label follows its slider
    void suitempTrackBar2Change();  // the size value label follows its slider
    void suitempButton1Click();     // "Find....": the open dialog fills Edit1
    // "Preview": parses the file named in Edit1 into Picture edit's PltScratch and draws it at
    // half scale with its point count. Nothing when no such file exists.
    void suitempBitBtn3Click();
    // "OK": parses the file again and merges its objects into Picture edit's drawing as the
    // new selection, with an undo step; closes the dialog and redraws Picture edit.
    void suitempBitBtn1Click();
    void suitempBitBtn2Click();     // "Cancel": closes the dialog and redraws Picture edit

    QImage PreviewBitmap;  // 256 x 256, drawn at half the canvas scale

    // Edit1: path of the plotter file
    // Image1: the 255 x 255 preview
    // Label5: point count
    // TrackBar1: "Fine/Coarse factor" 0..40: thinning distance
    // TrackBar2: "Size factor" 0..20: 20 is full size
    // BitBtn1: "OK", the default button

protected:
    // Esc (and the close box) act as Cancel.
    void reject() override;

private:
    // Parses the file named in Edit1 with the dialog's settings into Form1->PltScratch; false
    // when no such file exists.
    bool ParseChosenFile();
};

extern TForm17* Form17;

}  // namespace vantoro
