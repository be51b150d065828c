#pragma once
// The Setting window: the projection and output settings (offset pad, scan rate, blank
// delay, size, angle, colour depths, ILDA frame interval, media player), the common play
// console of the program and its live preview.
#include <QCheckBox>
#include <QEvent>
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

#include "output/play/OwnerPlay.h"
#include "platform/StringList.h"
#include "ui_TForm13.h"

namespace vantoro {

class TForm13 : public QWidget, public Ui::TForm13 {
    Q_OBJECT
public:
    explicit TForm13(QWidget* parent = nullptr);
    ~TForm13() override;

    // Create handler, run by start-up once `Form15` has loaded the settings lines: no owner,
    // a black preview, the output settings read from the settings lines, then the offset
    // labels, the media player path and the sliders set from them.
    void FormCreate();
    // Each time the window becomes the active one: the pad is redrawn 90 ms later, and the
    // scan-rate and blank-delay sliders show the current values (other windows change them).
    void FormActivate();
    // The pad's delayed redraw.
    void Timer1Timer();

    // Reads settings lines 13 to 43 into `OutputSettings`, in line order: a value for a byte
    // member keeps the low 8 bits of the 32-bit value, line 35 is taken as text into
    // MediaPlayerPath. A line that is no integer raises ConvertError (a missing line
    // ListIndexError); the members read before it keep their new values.
    static void ReadSettingsLines(const StringList& lines);

    // --- Offset pad: one pad pixel is two output units, pixel 128 is offset 0 ----------------
    void Image1MouseDown(int x, int y);
    void Image1MouseMove(int x, int y);
    void Image1MouseUp();
    void suiButton2Click();  // "Reset to 0"
    // The pad's picture (255 x 255): black, grey dashed centre lines, a red circle around
    // the marker at (markerX, markerY).
    static QImage PadPicture(int32_t markerX, int32_t markerY);

    // --- Sliders: each writes its setting from its position and shows it in its label -----
    void TrackBar6Change();      // scan rate: ScanSpeed := 250 - position, label position x 240
    void TrackBar7Change();      // BlankDelay
    void suiTrackBar1Change();   // SizeX (and SizeY with "Lock XY size")
    void suiTrackBar2Change();   // SizeY (and SizeX with "Lock XY size")
    void suiTrackBar3Change();   // LocateAngle
    void TrackBar1Change();      // IldaFrameInterval
    void suiTrackBar4Change();   // RedDepth
    void suiTrackBar5Change();   // GreenDepth
    void suiTrackBar6Change();   // BlueDepth
    void suiTrackBar7Change();   // Brightness
    void suiCheckBox1Click();    // "Lock XY size": when checked, SizeY := SizeX

    // --- Media player path ------------------------------------------------------------------
    void suiEdit4Change();       // MediaPlayerPath := the box's text
    void suiButton12Click();     // "Find": an existing file chosen goes into the box

    // --- Toolbar ----------------------------------------------------------------------------
    // Repeats the play of the window that played last (SettingsOwner), with this toolbar's
    // Loop, invert, vert and pause states; nothing before any window has played.
    void ToolButton1Click();
    void ToolButton5Click();   // Loop: LoopPlay, and Quick play's Loop button
    void ToolButton8Click();   // Stop: stop request, music player ended
    void ToolButton9Click();   // invert: InvertX
    void ToolButton3Click();   // vert: InvertY
    void ToolButton10Click();  // pause: PausePlay

    // --- Colour palette: each panel sets the colour mode of every player ------------------
    // Sets SegmentColorMode, ShowColorMode, QuickColorMode and QuickPlay2ColorMode.
    static void SetAllColorModes(int32_t mode);

    // --- Live preview ----------------------------------------------------------------------
    // Shows a preview bitmap in Image2: one of PreviewBitmap's size and format becomes
    // PreviewBitmap (shared, not copied), any other is drawn into it at its origin. Image2 is
    // painted as soon as the event loop is back.
    void ShowPreview(const QImage& bitmap);

    // The toolbar's Loop, invert, vert and pause states.
    PlayToggles Toggles() const;

    // --- Fields -------------------------------------------------------------------------
    int32_t SettingsOwner = -1;  // whose play the toolbar's Play restarts (0..5), -1 none
    bool PadDragging = false;    // the mouse went down on the offset pad and is held
    int32_t PadX = 128;          // pad pixel of the offset marker
    int32_t PadY = 128;
    QImage PreviewBitmap;        // 256 x 256 live preview shown in Image2

    // --- Controls -----------------------------------------------------------------------
    // Image1: the 255 x 255 offset pad
    // Label3: horizontal offset
    // Label4: vertical offset
    // TrackBar6: scan rate 20..250
    // TrackBar7: blank delay 0..255
    // suiTrackBar1: horizontal size 0..40
    // suiTrackBar2: vertical size 0..40
    // suiTrackBar3: locate angle 0..360
    // TrackBar1: ILDA frame interval 2..1000
    // suiTrackBar4: red depth 0..200
    // suiTrackBar5: green depth
    // suiTrackBar6: blue depth
    // suiTrackBar7: brightness
    // suiEdit4: media player path
    // ToolButton1: play
    // ToolButton5: Loop (toggle)
    // ToolButton8: Stop
    // ToolButton9: invert (toggle)
    // ToolButton3: vert (toggle)
    // ToolButton10: pause (toggle)
    // ToolButton2: play setting
    std::array<QLabel*, 12> Panels{};     // colour-mode panels Panel1..Panel12, in number order
    // Image2: the 256 x 256 live preview
    // Label46: point count of the frame being output
    // Label50: name of the item being played
    QTimer* Timer1 = nullptr;   // the pad's delayed redraw, 90 ms, off

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Offsets from a pad pixel, shown in the labels; the pad redrawn with the marker there.
    void MoveOffsetMarker(int x, int y);
    void ShowOffsets();
    void DrawPad(int32_t markerX, int32_t markerY);
    void ShowScanRate();
    void ShowBlankDelay();
};

// The Play relay of the play consoles: when `owner` is one of 0..`highestOwner` (an owner
// value of PlayOwner), copies the console's toggles into the play flags, then into the
// Loop, invert, vert and pause buttons of Quick play, Text edit and play or Quick play II
// when one of them is the owner (their Play reads their own buttons), and runs the owner's
// registered Play command (OwnerPlay.h). Any other owner: nothing happens.
void RelayOwnerPlay(int32_t owner, int32_t highestOwner, const PlayToggles& toggles);

// Sets a slider's position by program, without raising its change handler: the value is
// brought into the slider's range. Returns the position.
int SetSliderPosition(QSlider* slider, int value);

extern TForm13* Form13;

}  // namespace vantoro
