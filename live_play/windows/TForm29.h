#pragma once
// Quick play II: fires quick-frame files from the computer keyboard. Every sub-folder of
// the quickframe folder is a tab; its files lie on 46 slots, one per key of the four
// character rows, in pages of 46. A playlist beside the grid plays files one after another
// and is kept in quick-list files.
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "output/chain/ChainSettings.h"
#include "output/play/PlayController.h"
#include "output/play/PreviewWaiter.h"
#include "platform/StringList.h"
#include "platform/gui/FileListBox.h"
#include "output/windows/WindowSeams.h"
#include "ui_TForm29.h"

namespace vantoro {

class TForm29 : public QWidget, public Ui::TForm29, public PlayToggleButtons, public QuickPlay2Opening {
    Q_OBJECT
public:
    explicit TForm29(QWidget* parent = nullptr);
    ~TForm29() override;

    // Create handler, run by start-up once the window exists.
    void FormCreate();

    // The Loop, invert, vert and pause buttons its Play reads, for the Setting and Play windows.
    Buttons ToggleButtons() override { return {ToolButton5, ToolButton9, ToolButton3, ToolButton10}; }

    // Opening from the main window and the editors: the file list at the folder of the current
    // tab (nothing without a tab), then shown.
    void ShowAtCurrentTab() override;

    static constexpr int kSlotCount = 46;

    // ---- Keyboard grid ----
    // PageControl2: one tab per sub-folder of the quickframe folder
    // FileListBox1: hidden: the files of the current tab's folder
    // Slot s: its image (Image1..Image36, Image38..Image47) and its name label
    // (Label4..Label39, Label41..Label50).
    std::array<QLabel*, kSlotCount> SlotImages{};
    std::array<QLabel*, kSlotCount> SlotLabels{};
    // Label1: current page, from 0
    // Label3: last page, from 0
    // suiPopupMenu1: slot images: "play", "stop", "Add", "Insert"

    // ---- Play ----
    // ToolButton1: "Play": plays the playlist's selected entry
    // ToolButton10: pause (check, hint "Stop")
    // Image37: 256 x 256 preview
    // Label56: point count, beside "PointCount"
    // Label40: status line
    // Colour panels: Panel1..Panel8 the fixed colours 0..7, Panel9..Panel12 Auto, Rnd1..Rnd3.
    std::array<QLabel*, 12> Panels{};
    // Label59: colour mode chosen here, beside "Color index"
    // TrackBar1: "Time Fade" 0..50: frame ticks each frame is held, less one
    // Label53: position of "Time Fade"

    // ---- Playlist ----
    // ListBox1: entries relative to the quickframe folder
    // suiComboBox1: play mode: single, single loop, in order, Loop in order
    // Edit1: quick-list name ("newquick.qst")
    // suiPopupMenu2: playlist: "Play", "Stop", "Up", "Down", "Remove", "Clear"

    // Preview timer of the quick-frame player: runs from the window's creation at 1000 ms
    // until it finds no play (showing the end) and again from each Play. The player's frame
    // ticks come from the play controller's tick source.
    QTimer* Timer2 = nullptr;

    // ---- Fields ----
    StringList TabFolders;        // sub-folder names; tab k shows entry k
    StringList QuickListLines;    // quick lists are read and written through these lines
    std::string QuickListFolder;  // where the quick-list dialogs start: program folder + "quickList/"
    int QuickPage = 0;            // page shown, from 0
    int LastQuickPage = 0;        // (number of files - 1) / 46, truncated toward zero
    int SelectedSlot = 0;         // 0..45
    QLabel* SelectedImage = nullptr;  // image of the selected slot
    std::vector<QImage> Thumbnails;   // 64 x 64, slot s of the current page is entry s
    QImage EmptySlotBitmap;       // 64 x 64 grey: a slot without a file
    QImage PreviewBitmap;         // 256 x 256, the picture of Image37
    uint8_t PlaySource = 0;       // 0 nothing chosen, 1 grid file, 2 playlist entry

    // The folder of the current tab (quickframe folder + the sub-folder's name as stored on
    // disk), or "" when there is no tab.
    std::string CurrentTabFolder() const;

    // What slot s of the current page shows, without the selection frame (its thumbnail or the
    // grey empty picture, with the key label written on it).
    std::array<QImage, kSlotCount> SlotPictures;

    // ---- Grid ----
    // Rebuilds the thumbnails of the current page, paints it, frames the selected slot and
    // selects its file.
    void LoadQuickPage();
    // Shows every slot of the page with its label and name, and the page indicator.
    void PaintQuickPage();
    // Moves the selection frame from slot `previous` to slot `slot` (SelectedSlot and
    // SelectedImage already name the new one) and selects the new slot's file when it has one.
    void SelectQuickSlot(int previous, int slot);
    void ImageClick(int slot);     // a click on a slot
    void Button1Click();           // "Up Page"
    void Button2Click();           // "Down Page"
    // A key pressed anywhere in the window, before the focused control gets it.
    void FormKeyDown(int qtKey, Qt::KeyboardModifiers modifiers);
    void PageControl2Change();     // another tab: its sub-folder's files, page 0, slot 0

    // ---- Play ----
    // Stops what plays, copies the toggles, loads the file of PlaySource (grid or playlist)
    // and starts the quick-frame player. A file that cannot be read starts nothing and
    // leaves the frames of the last play.
    void ToolButton1Click();
    void Image1DblClick();         // plays the grid's selected file
    void Playlistclick();          // plays the playlist's selected entry
    void ToolButton8Click();       // Stop
    void ToolButton5Click();       // Loop
    void ToolButton9Click();       // Invert (x)
    void ToolButton3Click();       // vert (y)
    void ToolButton10Click();      // pause
    void PanelClick(int panel);    // colour panel 0..11
    void Timer2Timer();            // preview, and the end of play
    // Between the preview's runs: waits for the player's next frame or its end.
    std::unique_ptr<PreviewWaiter> PreviewWait;
    // At the natural end of a playlist entry: the next entry by the play mode, played.
    void PlayNextEntry();

    // ---- Playlist ----
    void suiButton1Click();        // Add
    void suiButton2Click();        // Insert
    void suiButton3Click();        // Up
    void suiButton4Click();        // Down
    void suiButton5Click();        // Remove
    void suiButton6Click();        // Clear
    void suiButton7Click();        // New
    void suiButton8Click();        // Open (appends)
    void suiButton9Click();        // Save
    void suiButton10Click();       // Save AS

    // ---- Handlers ----
    void TrackBar1Change();   // "Time Fade": shows the position
    void ToolButton2Click();  // "Play setting": shows the Setting window

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ConnectCommands();
    // Slot s's picture with its key label (`label`, or the table's) written on it.
    QImage SlotPicture(int slot, std::string_view label);
    void ShowSlot(int slot, const QImage& picture, bool framed);
    int SlotOfImage(const QObject* image) const;
    // The entry the grid's selected file makes, or nothing when no file is selected.
    std::optional<std::string> SelectedGridEntry() const;
    void SetPlaylistRow(int row);
    StringList PlaylistEntries() const;
    // PageControl2 takes the height of its rows of tabs; the grid and the playlist under it
    // move down by the rows beyond the first, and the window grows by as much.
    void FitTabRows();
    int tabRowsExtra_ = 0;  // the height FitTabRows has added
    // The play this window started frame ticks for, which its preview follows. Once another
    // play has begun (of any window), the preview stops following and shows the end, so it
    // never takes the preview flag that belongs to another window's preview.
    TickedPlay followedPlay_;
    // What the preview picture shown last was drawn from (nothing before a play's first).
    struct ShownPreview {
        int Frame = -1;
        int Mode = 0;
        int Cycle = 0;
        LevelSettings Levels;
        friend bool operator==(const ShownPreview&, const ShownPreview&) = default;
    };
    std::optional<ShownPreview> shownPreview_;
};

extern TForm29* Form29;

}  // namespace vantoro
