#pragma once
// The program's windows by the role an operator knows them by. The shell registers each window
// as it creates it; a menu entry or a seam reaches another window through its role, without
// including that window's header.
#include <QWidget>

namespace vantoro {

enum class WindowId {
    Main,            // TForm15, "Vantoro": the main window
    PictureEdit,     // TForm1
    ImportPlt,       // TForm17
    Rotation,        // TForm3
    SegmentEdit,     // TForm5
    EffectEdit,      // TForm20
    DrawingPicker,   // TForm23
    ShowEdit,        // TForm8
    QuickPlay,       // TForm4
    QuickPlay2,      // TForm29
    TextEdit,        // TForm6
    Converter,       // TForm9
    IldToIlf,        // TForm22
    Setting,         // TForm13
    SelectDevice,    // TForm19
    Play,            // TForm21
    SerialDownload,  // TForm7
    About,           // TAboutBox
    Help,            // Thelquick
};

// Registers `window` under `id`, replacing the one registered before. The registry does not own
// the window and forgets it when it is destroyed.
void RegisterWindow(WindowId id, QWidget* window);

// The window registered under `id`; nullptr when none is (or it has been destroyed).
QWidget* RegisteredWindow(WindowId id);

// The registered window's part that `Seam` describes; nullptr when the window is missing or
// does not offer it.
template <typename Seam>
Seam* WindowSeam(WindowId id) {
    return dynamic_cast<Seam*>(RegisteredWindow(id));
}

}  // namespace vantoro
