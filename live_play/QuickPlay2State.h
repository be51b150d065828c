#pragma once
// What Quick play II keeps apart from its widgets: the key of each grid slot, the pages of
// 46 slots, the playlist and its play modes, quick-list files, the frame lists it plays and
// the thumbnails and preview it draws.
#include <QImage>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/model/Point.h"
#include "output/play/ColorModes.h"
#include "platform/StringList.h"
#include "output/quick/QuickPlayModes.h"

namespace vantoro {

// Frames of the quick-frame file being played, 0..255. Replaced only by Quick play II's Play,
// on the interface thread, after every worker has ended; the worker and the preview read it.
extern TFrameList QuickPlay2Frames;

// ---- Keyboard grid --------------------------------------------------------------------------

inline constexpr int kQuickSlots = 46;

// The text drawn into slot `slot`'s picture: "1".."0", "-", "=", "Q".."]", "\" (slot 24), "A"..
// "'", "Z".."/". Empty for a slot outside 0..45.
std::string_view QuickSlotKeyLabel(int slot);
// Slot 24's label when it is redrawn because the selection left it.
inline constexpr std::string_view kSlot24LeftLabel = "|";

// What a key does in the window.
enum class QuickKeyAction { None, Slot, Play, PageUp, PageDown };
struct QuickKey {
    QuickKeyAction Action = QuickKeyAction::None;
    int Slot = -1;  // for Slot
};

// The action of a Qt key code: the 46 keys of the four character rows of a US keyboard pick
// their slots whatever the shift state (a shifted key arrives as its shifted character, "!" for
// 1, "{" for "[" ...), Enter plays, Page Up and Page Down turn the page. Digits of the numeric
// keypad (`keypad`) do nothing; its Enter plays.
QuickKey QuickKeyOf(int qtKey, bool keypad);

// Index of the last page of `fileCount` files (0 without files).
constexpr int LastQuickPageOf(int fileCount) { return fileCount <= 0 ? 0 : (fileCount - 1) / kQuickSlots; }
// The file index of slot `slot` on page `page`.
constexpr int QuickFileIndex(int page, int slot) { return page * kQuickSlots + slot; }
// How many slots of page `page` hold a file.
constexpr int QuickFilesOnPage(int fileCount, int page) {
    const int n = fileCount - page * kQuickSlots;
    return n < 0 ? 0 : n > kQuickSlots ? kQuickSlots : n;
}

// The frame a thumbnail shows: the point line (line 2) of the file when it has at least three
// lines, read from the head of the file only. A file that cannot be opened, has fewer lines or
// holds a field that is no integer gives an empty frame (a black thumbnail); a page never stops
// at one bad file.
TDrawing QuickThumbnailFrame(const std::string& path);
// A 64 x 64 thumbnail: black, every object of `frame` drawn at a quarter of its size.
QImage QuickThumbnail(TDrawing frame);

// ---- Playlist -------------------------------------------------------------------------------

// A playlist entry: a sub-folder of the quickframe folder, "\" and a file name.
std::string QuickListEntry(std::string_view tabName, std::string_view fileName);

// The file an entry names below `quickFrameFolder` ("\" read as a separator, letter case found
// as on disk), or nothing when the entry would leave that folder ("..", an absolute path).
std::optional<std::string> QuickEntryPath(const std::string& quickFrameFolder, std::string_view entry);


// Where Quick play II's play took its file.
namespace QuickPlaySource {
inline constexpr uint8_t None = 0;
inline constexpr uint8_t Grid = 1;
inline constexpr uint8_t Playlist = 2;
}  // namespace QuickPlaySource

// The playlist entry to play when a play ends by itself (not stopped), or nothing: only a
// playlist play (`source` Playlist) without Loop goes on; "single" ends; "single loop" plays the
// selected entry again; "in order" the next one, ending after the last; "Loop in order" the
// next one, the first after the last. No entry selected counts as before the first.
std::optional<int> QuickNextEntry(int mode, bool loop, uint8_t source, int selected, int count);

// Moving an entry: the index it goes to, or nothing when it stays (no selection, first entry
// up, last entry down).
std::optional<int> QuickEntryMovedUp(int selected, int count);
std::optional<int> QuickEntryMovedDown(int selected, int count);

// ---- Quick-list files (.qst) ----------------------------------------------------------------

inline constexpr std::string_view kNewQuickListName = "newquick.qst";

// The entries of a quick list: one per line, ended by CR, LF or CR LF, a last line without an
// end read all the same, every line an entry unchanged ("\" kept). FileOpenError when it
// cannot be read.
StringList ReadQuickList(const std::string& path);
// Writes the entries, each ended by CR LF, replacing the file as a whole; FileWriteError
// when it cannot be written (the old file then stays).
void WriteQuickList(const std::string& path, const StringList& entries);

// Where Save writes: the quickList folder and the name in the name box, unchanged; nothing
// when Save must ask for a name (the box is empty, holds "newquick.qst", or a name that would
// leave the folder).
std::optional<std::string> QuickListSavePath(const std::string& quickListFolder, std::string_view name);

// ---- Frames ---------------------------------------------------------------------------------

// The frames of a frame-list file as Quick play II plays them, into a new list: line 2k + 2
// is frame k. FileOpenError when the file cannot be read, ListIndexError (at the missing
// line) when a last name line has no point line, that is when the file has an even number of
// lines, ConvertError for a field that is no integer; the caller's list is never touched.
TFrameList LoadQuickFrames(const std::string& path);

// The preview of one frame as stored (not mirrored, without placement) in the colours of
// `mode` and `cycle` at the channel levels of the output settings: `bitmap` (256 x 256) is
// filled black; each point is clamped to 0..255; a blanked point moves the pen and draws a
// small dot, any other point a line to it; the 1-based frame number in white at the top left.
void DrawQuickPreview(QImage& bitmap, const TDrawing& frame, int frameNumber, int mode, int cycle);

}  // namespace vantoro
