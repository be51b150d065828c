#pragma once
// The ILD to ilf dialog: the frames of one ILDA file, already in drawing space, shown twenty
// to a page; their points can be thinned by a minimum distance, one frame or all, and the
// result is written as a frame list. Shown modally by the Converter; OK 1, Cancel 2.
#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/model/Point.h"
#include "platform/StringList.h"
#include "platform/gui/LongWork.h"
#include "ui_TForm22.h"

namespace vantoro {

class TForm22 : public QDialog, public Ui::TForm22 {
    Q_OBJECT
public:
    explicit TForm22(QWidget* parent = nullptr);
    ~TForm22() override;

    // Create handler, run by start-up once the window exists.
    void FormCreate();

    static constexpr int kSlotCount = 20;

    // Slot s: its image Image1 + s, its number label Label(2s + 1), its count label Label(2s + 2).
    std::array<QLabel*, kSlotCount> SlotImages{};
    std::array<QLabel*, kSlotCount> NumberLabels{};
    std::array<QLabel*, kSlotCount> CountLabels{};
    // Label45: current page, from 0
    // Label47: last page, from 0
    // BitBtn2: previous page
    // BitBtn1: next page
    // TrackBar1: reduce distance 0..300
    // Label43: position of TrackBar1
    // CheckBox1: "Create ddr files", read by the Converter after OK
    // Label49: name of the frame list to write, as shown

    // ---- Fields ----
    std::string FrameListName;  // the frame list "&Ok" writes in the Frames folder, its bytes
    TFrameList SourceFrames;   // frames as the Converter delivered them
    TFrameList WorkingFrames;  // frames "&Ok" writes: copies of the source, reduced or not
    int CurrentPage = 0;
    int LastPage = 0;
    int SelectedSlot = 0;
    QLabel* SelectedImage = nullptr;
    std::vector<QImage> PageBitmaps;  // 128 x 128 thumbnails of the current page
    StringList PagePointCounts;       // their point counts
    QImage EmptyThumbnail;            // 128 x 128 grey: a slot without a frame

    // "&Ok" writes a long frame list as long work: the dialog answers while it is written.
    LongWork Work{this};

    // The reduce distance: the position of TrackBar1.
    int ReduceDistance() const { return TrackBar1->value(); }

    // Replaces the working frames by copies of the source frames and shows the current page
    // (kept from the last use, brought back into the new page range).
    void LoadIlfFrames();
    // Renders the thumbnails of the current page and shows it.
    void BuildIlfPage();
    void ShowIlfPage();
    // Shows the pictures of the old and the new selected slot again (erasing the border).
    void SelectIlfSlot(int oldSlot, int newSlot);
    // The red border around the selected slot's image.
    void DrawSelectionBorder();

    // ---- Handlers ----
    void TrackBar1Change();      // shows the reduce distance
    void ImageClick(int slot);   // Image1Click .. Image20Click: selects the slot
    void BitBtn2Click();         // previous page
    void BitBtn1Click();         // next page
    void Button1Click();         // "Reduce points for this frame"
    void Button2Click();         // "Reduce points for  all frame"
    void Button3Click();         // "&Ok": writes the frame list, then closes with OK
    void Button4Click();         // "&Cancel": closes with Cancel, nothing written

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    // The close box and Escape answer Cancel (2).
    void reject() override;

private:
    void ShowSlotPicture(int slot);
};

extern TForm22* Form22;

}  // namespace vantoro
