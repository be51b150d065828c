#pragma once
// The Play window: a small play console that nothing shows. The players write the point
// count of the frame being output into Label1 and the name of the item into Label3.
#include <QImage>
#include <QLabel>
#include <QToolButton>
#include <QWidget>
#include <cstdint>
#include <memory>

namespace Ui {
class TForm21;
}

namespace vantoro {

class TForm21 : public QWidget {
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

    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;  // point count ("Pointcount")
    QLabel* Label3 = nullptr;  // name of the item being played
    QToolButton* ToolButton1 = nullptr;   // "play "
    QToolButton* ToolButton5 = nullptr;   // "Loop" (toggle)
    QToolButton* ToolButton8 = nullptr;   // "Stop"
    QToolButton* ToolButton9 = nullptr;   // "Invert" (toggle)
    QToolButton* ToolButton3 = nullptr;   // "vert" (toggle)
    QToolButton* ToolButton10 = nullptr;  // "pause" (toggle)
    QToolButton* ToolButton2 = nullptr;   // "Play setting"

private:
    std::unique_ptr<Ui::TForm21> ui;
};

extern TForm21* Form21;

}  // namespace vantoro
