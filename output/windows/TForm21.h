#pragma once
// The Play window: a small play console that nothing shows. The players write the point
// count of the frame being output into Label1 and the name of the item into Label3.
#include <QImage>
#include <QLabel>
#include <QToolButton>
#include <QWidget>
#include <cstdint>
#include <memory>

#include "ui_TForm21.h"

namespace vantoro {

class TForm21 : public QWidget, public Ui::TForm21 {
    Q_OBJECT
public:
    explicit TForm21(QWidget* parent = nullptr);
    ~TForm21() override;

    // No owner; a black preview.
    void FormCreate();

    // Toolbar. Play relays to the play of PlayOwner (Quick play, Segment Edit, Show Edit or
    // Text edit and play; not Quick play II) with this toolbar's toggles, like the Setting
    // window's Play; PlayOwner stays -1, so it does nothing.
    void ToolButton1Click();
    void ToolButton5Click();   // Loop: LoopPlay, and Quick play's Loop button
    void ToolButton8Click();   // Stop: stop request, music player ended
    void ToolButton9Click();   // Invert: InvertX
    void ToolButton3Click();   // vert: InvertY
    void ToolButton10Click();  // pause: PausePlay
    void ToolButton2Click();   // Play setting: shows the Setting window

    int32_t PlayOwner = -1;  // whose play the toolbar's Play would restart; stays -1
    QImage PreviewBitmap;    // 256 x 256, shown in Image1

    // Label1: point count ("Pointcount")
    // Label3: name of the item being played
};

extern TForm21* Form21;

}  // namespace vantoro
