/*
 * Turns key codes, files and playlist positions into plain values for a 46-slot grid, and draws
 * the thumbnails and the preview of a play. For a thumbnail, the frame read by QuickThumbnailFrame
 * goes on to QuickThumbnail. An entry joined by QuickListEntry becomes a path again in
 * QuickEntryPath, and LoadQuickFrames reads a whole file into a new list. No function here touches
 * QuickPlay2Frames or keeps state between calls, so putting a loaded list in place is the caller's
 * step.
 */
#include "live_play/QuickPlay2State.h"

#include <QFont>
#include <QPainter>
#include <Qt>
#include <array>

#include "core/render/PixelSurface.h"
#include "core/render/PointListDrawing.h"
#include "core/textformats/PointString.h"
#include "output/chain/ChainSettings.h"
#include "output/chain/ChannelLevels.h"
#include "output/chain/ColorIndex.h"
#include "platform/Errors.h"
#include "platform/FileIO.h"
#include "platform/Paths.h"

namespace vantoro {

TFrameList QuickPlay2Frames;

namespace {

// Slot by slot: the label, the key's Qt code and the code of its shifted character.
struct SlotKey {
    std::string_view Label;
    int Key;
    int Shifted;
};

// A row's position is its slot number for both QuickSlotKeyLabel and QuickKeyOf, so moving a row
// changes the label and the key together. Letters repeat one code because Qt reports the same key
// for either case. A missing row would still compile and leave a last slot with an empty label and
// key code 0.
constexpr std::array<SlotKey, kQuickSlots> kSlotKeys{{
    {"1", Qt::Key_1, Qt::Key_Exclam},
    {"2", Qt::Key_2, Qt::Key_At},
    {"3", Qt::Key_3, Qt::Key_NumberSign},
    {"4", Qt::Key_4, Qt::Key_Dollar},
    {"5", Qt::Key_5, Qt::Key_Percent},
    {"6", Qt::Key_6, Qt::Key_AsciiCircum},
    {"7", Qt::Key_7, Qt::Key_Ampersand},
    {"8", Qt::Key_8, Qt::Key_Asterisk},
    {"9", Qt::Key_9, Qt::Key_ParenLeft},
    {"0", Qt::Key_0, Qt::Key_ParenRight},
    {"-", Qt::Key_Minus, Qt::Key_Underscore},
    {"=", Qt::Key_Equal, Qt::Key_Plus},
    {"Q", Qt::Key_Q, Qt::Key_Q},
    {"W", Qt::Key_W, Qt::Key_W},
    {"E", Qt::Key_E, Qt::Key_E},
    {"R", Qt::Key_R, Qt::Key_R},
    {"T", Qt::Key_T, Qt::Key_T},
    {"Y", Qt::Key_Y, Qt::Key_Y},
    {"U", Qt::Key_U, Qt::Key_U},
    {"I", Qt::Key_I, Qt::Key_I},
    {"O", Qt::Key_O, Qt::Key_O},
    {"P", Qt::Key_P, Qt::Key_P},
    {"[", Qt::Key_BracketLeft, Qt::Key_BraceLeft},
    {"]", Qt::Key_BracketRight, Qt::Key_BraceRight},
    {"\\", Qt::Key_Backslash, Qt::Key_Bar},
    {"A", Qt::Key_A, Qt::Key_A},
    {"S", Qt::Key_S, Qt::Key_S},
    {"D", Qt::Key_D, Qt::Key_D},
    {"F", Qt::Key_F, Qt::Key_F},
    {"G", Qt::Key_G, Qt::Key_G},
    {"H", Qt::Key_H, Qt::Key_H},
    {"J", Qt::Key_J, Qt::Key_J},
    {"K", Qt::Key_K, Qt::Key_K},
    {"L", Qt::Key_L, Qt::Key_L},
    {";", Qt::Key_Semicolon, Qt::Key_Colon},
    {"'", Qt::Key_Apostrophe, Qt::Key_QuoteDbl},
    {"Z", Qt::Key_Z, Qt::Key_Z},
    {"X", Qt::Key_X, Qt::Key_X},
    {"C", Qt::Key_C, Qt::Key_C},
    {"V", Qt::Key_V, Qt::Key_V},
    {"B", Qt::Key_B, Qt::Key_B},
    {"N", Qt::Key_N, Qt::Key_N},
    {"M", Qt::Key_M, Qt::Key_M},
    {",", Qt::Key_Comma, Qt::Key_Less},
    {".", Qt::Key_Period, Qt::Key_Greater},
    {"/", Qt::Key_Slash, Qt::Key_Question},
}};

}  // namespace

// The range is tested while the slot is still signed, since -1 cast to size_t would index far past
// the table. The view points at a string literal and stays valid for the whole run.
std::string_view QuickSlotKeyLabel(int slot) {
    if (slot < 0 || slot >= kQuickSlots) return {};
    return kSlotKeys[static_cast<size_t>(slot)].Label;
}

QuickKey QuickKeyOf(int qtKey, bool keypad) {
    // These keys are matched before the keypad test, so that test cannot swallow the keypad's
    // Enter.
    switch (qtKey) {
        case Qt::Key_Return:
        case Qt::Key_Enter: return {QuickKeyAction::Play, -1};
        case Qt::Key_PageUp: return {QuickKeyAction::PageUp, -1};
        case Qt::Key_PageDown: return {QuickKeyAction::PageDown, -1};
        default: break;
    }
    // The keypad has digits, operators and a decimal point; none of them is a slot key.
    if (keypad) return {};
    // No code stands in two rows, so the first match is the only one: "{" is found as the shifted
    // code of row 22 and gives slot 22, as "[" does.
    for (int s = 0; s < kQuickSlots; ++s) {
        const SlotKey& k = kSlotKeys[static_cast<size_t>(s)];
        if (qtKey == k.Key || qtKey == k.Shifted) return {QuickKeyAction::Slot, s};
    }
    return {};
}

TDrawing QuickThumbnailFrame(const std::string& path) {
    TDrawing frame;
    const std::optional<std::string> head = TryReadFileHead(ResolveCaseInsensitive(path), 3);
    if (!head) return frame;
    const StringList lines = StringList::FromText(*head);
    if (lines.Count() < 3) return frame;
    try {
        ReadPointString(lines[2], frame);
    } catch (const PlatformError&) {
        // Parsing writes straight into the frame, so points read before the bad field may already
        // be there.
        frame.clear();  // a malformed file shows black
    }
    return frame;
}

// Takes its own copy because DrawPointList is handed each object as non-const; the caller's frame
// stays as it was.
QImage QuickThumbnail(TDrawing frame) {
    QImage bitmap(64, 64, QImage::Format_RGB32);
    bitmap.fill(Qt::black);
    for (TDrawObject& object : frame) DrawPointList(bitmap, object, 0, 4);
    return bitmap;
}

std::string QuickListEntry(std::string_view tabName, std::string_view fileName) {
    std::string entry(tabName);
    entry += '\\';
    entry += fileName;
    return entry;
}

std::optional<std::string> QuickEntryPath(const std::string& quickFrameFolder, std::string_view entry) {
    if (!IsSafeRelativePath(entry)) return std::nullopt;
    return ResolveCaseInsensitive(JoinPath(quickFrameFolder, NormalizePath(entry)));
}

std::optional<int> QuickNextEntry(int mode, bool loop, uint8_t source, int selected, int count) {
    if (loop || source != QuickPlaySource::Playlist || count <= 0) return std::nullopt;
    // A selection outside the list counts as none. With -1, "in order" and "Loop in order" both
    // reach entry 0, and count is at least 1 here, so -1 never equals count - 1.
    if (selected < 0 || selected >= count) selected = -1;
    switch (mode) {
        case QuickPlayMode::SingleLoop: return selected < 0 ? 0 : selected;
        case QuickPlayMode::InOrder:
            if (selected == count - 1) return std::nullopt;
            return selected + 1;
        // With 3 entries and entry 2 selected, (2 + 1) % 3 gives 0, where "in order" ends.
        case QuickPlayMode::LoopInOrder: return (selected + 1) % count;
        default: return std::nullopt;
    }
}

std::optional<int> QuickEntryMovedUp(int selected, int count) {
    if (selected < 1 || selected >= count) return std::nullopt;
    return selected - 1;
}

std::optional<int> QuickEntryMovedDown(int selected, int count) {
    // In an empty list count - 1 is -1, so an index of 0 is refused too.
    if (selected < 0 || selected >= count - 1) return std::nullopt;
    return selected + 1;
}

StringList ReadQuickList(const std::string& path) { return StringList::LoadFromFile(path); }

void WriteQuickList(const std::string& path, const StringList& entries) { entries.SaveToFile(path); }

std::optional<std::string> QuickListSavePath(const std::string& quickListFolder, std::string_view name) {
    if (name.empty() || name == kNewQuickListName || !IsSafeLibraryName(name)) return std::nullopt;
    return JoinPath(quickListFolder, name);
}

TFrameList LoadQuickFrames(const std::string& path) {
    const StringList lines = StringList::LoadFromFile(ResolveCaseInsensitive(path));
    TFrameList frames;
    frames.reserve(static_cast<size_t>(lines.Count() / 2));
    // Line 0 is the list's tag and the odd lines are names; neither is looked at. A last name
    // without its point line (an even number of lines) raises the list-index error.
    for (int i = 1; i < lines.Count(); i += 2) {
        frames.emplace_back();
        ReadPointString(lines[i + 1], frames.back());
    }
    return frames;
}

void DrawQuickPreview(QImage& bitmap, const TDrawing& frame, int frameNumber, int mode, int cycle) {
    bitmap.fill(Qt::black);
    // Read once per picture, so all its points share the same levels.
    const LevelSettings levels = ReadChainSettings(false, false).Levels;
    {
        PixelSurface surface(bitmap);
        // Starts at the wrapped cycle and steps once per point, blanked ones included, while
        // `cycle` itself stays fixed for the picture.
        int rnd3 = WrapCycle(cycle);
        int64_t penX = 0, penY = 0;  // the pen goes on from object to object
        for (const TDrawObject& object : frame) {
            for (const TPointRecord& p : object) {
                // The pen keeps the clamped position, so after a point at X 300 the next line
                // starts from 255.
                const int64_t x = p.X < 0 ? 0 : p.X > 255 ? 255 : p.X;
                const int64_t y = p.Y < 0 ? 0 : p.Y > 255 ? 255 : p.Y;
                const uint8_t index = ColorIndexStage(mode, p.Color, cycle, rnd3);
                if (++rnd3 == kColorCycleLength) rnd3 = 0;
                const ChannelLevels l = ChannelLevelStage(index, levels);
                const uint32_t pen = qRgb(l.Red, l.Green, l.Blue);
                if (p.Blank != 0) {
                    surface.EllipseDot(x, y, pen);
                } else {
                    surface.Line(penX, penY, x, y, pen);
                }
                penX = x;
                penY = y;
            }
        }
    }
    QPainter painter(&bitmap);
    QFont font = painter.font();
    font.setPointSize(5);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // drawText places the baseline, so the ascent brings the digits down inside the picture. The
    // number is drawn as passed; a caller holding a 0-based frame adds the one.
    painter.drawText(QPoint(0, painter.fontMetrics().ascent()), QString::number(frameNumber));
}

}  // namespace vantoro
