#pragma once
// The Setting window: the projection and output settings (offset pad, scan rate, blank
// delay, size, angle, colour depths, ILDA frame interval, media player), the common play
// console of the program and its live preview.
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>

#include "platform/StringList.h"

namespace Ui {
class TForm13;
}

namespace vantoro {

class TForm13 : public QWidget {
    Q_OBJECT
public:
    explicit TForm13(QWidget* parent = nullptr);
    ~TForm13() override;

    // Create handler, run by start-up once `Form15` has loaded the settings lines.
    void FormCreate();

    // Reads settings lines 13 to 43 into `OutputSettings`, in line order: a value for a byte
    // member keeps the low 8 bits of the 32-bit value, line 35 is taken as text into
    // MediaPlayerPath. A line that is no integer raises ConvertError (a missing line
    // ListIndexError); the members read before it keep their new values.
    static void ReadSettingsLines(const StringList& lines);

    // --- Fields -------------------------------------------------------------------------
    int32_t SettingsOwner = -1;  // whose play the toolbar's Play restarts (0..5), -1 none
    bool PadDragging = false;    // the mouse went down on the offset pad and is held
    int32_t PadX = 128;          // pad pixel of the offset marker
    int32_t PadY = 128;
    QImage PreviewBitmap;        // 256 x 256 live preview shown in Image2

    // --- Controls -----------------------------------------------------------------------
    QLabel* Image1 = nullptr;  // the 255 x 255 offset pad
    QLabel* Label3 = nullptr;  // horizontal offset
    QLabel* Label4 = nullptr;  // vertical offset
    QPushButton* suiButton2 = nullptr;  // "Reset to 0"
    QSlider* TrackBar6 = nullptr;       // scan rate 20..250
    QLabel* Label6 = nullptr;
    QSlider* TrackBar7 = nullptr;       // blank delay 0..255
    QLabel* Label41 = nullptr;
    QSlider* suiTrackBar1 = nullptr;    // horizontal size 0..40
    QLabel* Label9 = nullptr;
    QSlider* suiTrackBar2 = nullptr;    // vertical size 0..40
    QLabel* Label13 = nullptr;
    QCheckBox* suiCheckBox1 = nullptr;  // "Lock XY size"
    QSlider* suiTrackBar3 = nullptr;    // locate angle 0..360
    QLabel* Label14 = nullptr;
    QSlider* TrackBar1 = nullptr;       // ILDA frame interval 2..1000
    QLabel* Label19 = nullptr;
    QSlider* suiTrackBar4 = nullptr;    // red depth 0..200
    QLabel* Label27 = nullptr;
    QSlider* suiTrackBar5 = nullptr;    // green depth
    QLabel* Label32 = nullptr;
    QSlider* suiTrackBar6 = nullptr;    // blue depth
    QLabel* Label33 = nullptr;
    QSlider* suiTrackBar7 = nullptr;    // brightness
    QLabel* Label37 = nullptr;
    QLineEdit* suiEdit4 = nullptr;      // media player path
    QPushButton* suiButton12 = nullptr; // "Find"
    QToolButton* ToolButton1 = nullptr;   // play
    QToolButton* ToolButton5 = nullptr;   // Loop (toggle)
    QToolButton* ToolButton8 = nullptr;   // Stop
    QToolButton* ToolButton9 = nullptr;   // invert (toggle)
    QToolButton* ToolButton3 = nullptr;   // vert (toggle)
    QToolButton* ToolButton10 = nullptr;  // pause (toggle)
    QToolButton* ToolButton2 = nullptr;   // play setting
    std::array<QLabel*, 12> Panels{};     // colour-mode panels Panel1..Panel12, in number order
    QLabel* Image2 = nullptr;   // the 256 x 256 live preview
    QLabel* Label46 = nullptr;  // point count of the frame being output
    QLabel* Label50 = nullptr;  // name of the item being played
    QTimer* Timer1 = nullptr;   // the pad's delayed redraw, 90 ms, off

private:
    std::unique_ptr<Ui::TForm13> ui;
};

extern TForm13* Form13;

}  // namespace vantoro
