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
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/model/Point.h"
#include "output/text/FreeTypeGlyphSource.h"
#include "output/text/TextFont.h"
#include "output/text/TextPreparation.h"
#include "output/windows/WindowSeams.h"
#include "ui_TForm6.h"

namespace vantoro {

class TForm6 : public QWidget, public Ui::TForm6, public PlayToggleButtons {
    Q_OBJECT
public:
    explicit TForm6(QWidget* parent = nullptr);
    ~TForm6() override;

    // Create handler, run by start-up once the window exists (after the Setting window's).
    void FormCreate();

    // The Loop, invert, vert and pause buttons its Play reads, for the Setting and Play windows.
    Buttons ToggleButtons() override { return {ToolButton5, ToolButton9, ToolButton3, ToolButton10}; }

    // ---- Text and layout ----
    // suiMemo1: the text lines
    // TrackBar1: fine/coarse factor 0..40, value in Label4
    // TrackBar2: character width factor 1..20, Label10 (Label7: 256 div it)
    // suiTrackBar1: character height factor 1..20, Label9 (Label18: 256 div it)
    // suiTrackBar2: width interval factor 1..20, Label19
    // suiTrackBar3: height interval factor 1..20, Label25
    // suiCheckBox2: "Large size", follows TextLargeSize
    // Image1: 255 x 255 layout preview
    // Label6: its point count

    // ---- Live play ----
    // TrackBar3: "Rolling step" 0..64, Label36
    // TrackBar4: "Stay time" 0..100, Label37
    // TrackBar5: "Rows or columns" 1..20, Label38
    // CheckBox1: "Vertical roll": Play rolls lines upward instead of scrolling characters
    // ToolButton1 "Play", ToolButton8 "Stop"; check buttons ToolButton5 "Loop", ToolButton9
    // "Invert", ToolButton3 "vert", ToolButton10 "Pause"
    // Image2: 249 x 257 picture of the text being played (drawn by Quick play's preview)
    // Label40: its point count
    // Colour panels: Panel1..Panel8 the fixed colours 0..7, Panel9..Panel12 Auto, Rnd1..Rnd3.
    std::array<QLabel*, 12> Panels{};

    // The font the text is outlined with (the dialog's last choice).
    TextFontDialog FontDialog1;
    // Where the glyphs of a font come from: the system's fonts (tests give fonts of their own).
    std::function<std::shared_ptr<FreeTypeGlyphSource>(const TextFont&)> GlyphSources = GlyphSourceFor;

    // ---- Fields ----
    std::vector<TDrawObject> CharOutlines;  // one point list per laid-out character
    QImage PreviewBitmap;                   // 256 x 256, the picture of Image1
    int32_t FineFactor = 0;
    int32_t CharWidthFactor = 0;
    int32_t CharHeightFactor = 0;
    int32_t WidthIntervalFactor = 0;
    int32_t HeightIntervalFactor = 0;

    // The memo's lines as the program's 8-bit text (GBK).
    std::vector<std::string> MemoLines() const;
    // Lays the memo's text out into CharOutlines (replaced): nothing for blank text or a font
    // that gives no glyphs (whose reason is shown once per font). Lines laid out before with
    // the same text, row, font and factors are kept, so typing re-does the line typed in.
    void LayOutText();
    // Redraws the preview from a fresh layout and shows its point count in Label6. Only the
    // lines that reach the picture are drawn.
    void DrawTextPreview();

    // ---- Handlers ----
    void suitempBitBtn1Click();     // "Font": the font dialog; used from the next layout on
    void suitempBitBtn2Click();     // "Preview"
    void suitempBitBtn3Click();     // "&OK": the text into Picture edit as selected objects
    void suitempBitBtn4Click();     // "&Cancel"
    void suiCheckBox1Click();       // "Auto preview"
    void suiMemo1Change();          // the memo's text changed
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
    // Plays the memo's text as scrolling or vertically rolling text on the lasers, through
    // Quick play's frame tick and preview; also the Setting window's Play after a text play.
    void ToolButton1Click();
    void ToolButton8Click();   // "Stop"
    void ToolButton5Click();   // "Loop": LoopPlay
    void ToolButton9Click();   // "Invert": InvertX
    void ToolButton3Click();   // "vert": InvertY
    void ToolButton10Click();  // "Pause": PausePlay

protected:
    // Escape is Cancel; Enter or Return that no control takes is OK.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ConnectCommands();
    void PreviewIfAuto();
    // Shows why the font gives no glyphs, once until another font has been used.
    void ReportFontProblem(const TextFont& font, const std::string& message);
    std::string reportedFont_;  // name and height of the font whose problem was shown
    TextLayoutCache layoutCache_;  // what the last layout made, for the next one
};

extern TForm6* Form6;

}  // namespace vantoro
