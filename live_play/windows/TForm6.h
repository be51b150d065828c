#pragma once
// Text edit and play: typed lines laid out as outlined characters from a font, previewed,
// handed to Picture edit as selected objects, or played live as scrolling or vertically
// rolling text through Quick play's text players.
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/model/Point.h"
#include "live_play/TextFont.h"

namespace Ui {
class TForm6;
}

namespace vantoro {

class TForm6 : public QWidget {
    Q_OBJECT
public:
    explicit TForm6(QWidget* parent = nullptr);
    ~TForm6() override;

    // Create handler, run by start-up once the window exists (after the Setting window's).
    void FormCreate();

    // ---- Text and layout ----
    QPlainTextEdit* suiMemo1 = nullptr;  // the text lines
    QPushButton* BitBtn1 = nullptr;      // "Font"
    QPushButton* BitBtn2 = nullptr;      // "Preview"
    QPushButton* BitBtn3 = nullptr;      // "&OK"
    QPushButton* BitBtn4 = nullptr;      // "&Cancel"
    QSlider* TrackBar1 = nullptr;        // fine/coarse factor 0..40, value in Label4
    QSlider* TrackBar2 = nullptr;        // character width factor 1..20, Label10 (Label7: 256 div it)
    QSlider* suiTrackBar1 = nullptr;     // character height factor 1..20, Label9 (Label18: 256 div it)
    QSlider* suiTrackBar2 = nullptr;     // width interval factor 1..20, Label19
    QSlider* suiTrackBar3 = nullptr;     // height interval factor 1..20, Label25
    QLabel* Label4 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label18 = nullptr;
    QLabel* Label19 = nullptr;
    QLabel* Label25 = nullptr;
    QCheckBox* suiCheckBox1 = nullptr;   // "Auto preview"
    QCheckBox* suiCheckBox2 = nullptr;   // "Large size", follows TextLargeSize
    QLabel* Image1 = nullptr;            // 255 x 255 layout preview
    QLabel* Label6 = nullptr;            // its point count

    // ---- Live play ----
    QSlider* TrackBar3 = nullptr;        // "Rolling step" 0..64, Label36
    QSlider* TrackBar4 = nullptr;        // "Stay time" 0..100, Label37
    QSlider* TrackBar5 = nullptr;        // "Rows or columns" 1..20, Label38
    QLabel* Label36 = nullptr;
    QLabel* Label37 = nullptr;
    QLabel* Label38 = nullptr;
    QCheckBox* CheckBox1 = nullptr;      // "Vertical roll"
    QToolBar* suiToolBar1 = nullptr;
    QToolButton* ToolButton1 = nullptr;   // "Play"
    QToolButton* ToolButton5 = nullptr;   // "Loop" (check)
    QToolButton* ToolButton8 = nullptr;   // "Stop"
    QToolButton* ToolButton9 = nullptr;   // "Invert" (check)
    QToolButton* ToolButton3 = nullptr;   // "vert" (check)
    QToolButton* ToolButton10 = nullptr;  // "Pause" (check)
    QToolButton* ToolButton2 = nullptr;   // "Play setting"
    QLabel* Image2 = nullptr;             // 249 x 257 picture of the text being played
    QLabel* Label40 = nullptr;            // its point count
    // Colour panels: Panel1..Panel8 the fixed colours 0..7, Panel9..Panel12 Auto, Rnd1..Rnd3.
    std::array<QLabel*, 12> Panels{};

    // The font the text is outlined with (the dialog's last choice).
    TextFontDialog FontDialog1;

    // ---- Fields ----
    std::vector<TDrawObject> CharOutlines;  // one point list per laid-out character
    QImage PreviewBitmap;                   // 256 x 256, the picture of Image1
    int32_t FineFactor = 0;
    int32_t CharWidthFactor = 0;
    int32_t CharHeightFactor = 0;
    int32_t WidthIntervalFactor = 0;
    int32_t HeightIntervalFactor = 0;

    // ---- Handlers ----
    void suitempTrackBar1Change();  // fine/coarse
    void suitempTrackBar2Change();  // character width
    void suiTrackBar1Change();      // character height
    void suiTrackBar2Change();      // width interval
    void suiTrackBar3Change();      // height interval
    void suiCheckBox2Click();       // "Large size"
    void TrackBar3Change();         // "Rolling step"
    void TrackBar4Change();         // "Stay time"
    void TrackBar5Change();         // "Rows or columns"
    void ToolButton2Click();        // "Play setting": shows the Setting window

private:
    void ConnectCommands();
    std::unique_ptr<Ui::TForm6> ui;
};

extern TForm6* Form6;

}  // namespace vantoro
