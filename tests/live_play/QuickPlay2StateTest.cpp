// Quick play II's widget-free rules: keys and slots, pages, the play modes, quick-list files,
// thumbnails and the frame lists it plays.
#include <gtest/gtest.h>

#include <Qt>
#include <filesystem>
#include <string>
#include <vector>

#include "core/settings/OutputSettings.h"
#include "live_play/QuickPlay2State.h"
#include "platform/Errors.h"
#include "platform/FileIO.h"

namespace vantoro {
namespace {

namespace fs = std::filesystem;

// Table-driven checks of Quick play II's rules: most tests walk a list of cases, call one free
// function for each and compare what it returns or throws. Tests that need files create a
// TempFolder first, write the input below it, and hand the functions plain string paths built with
// its operator/. The folder gets a unique name from mkdtemp, and its destructor removes it with
// all its contents, so it must outlive every path made from it. Only the preview test touches
// shared state, the global output levels, which it sets before drawing.
class TempFolder {
public:
    // mkdtemp replaces the six X's inside the string it is given, so the pattern has to be a
    // writable string and path_ may be taken from it only after the call. A failed call throws,
    // which fails the test before it can write anywhere else.
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "vantoro-quick2-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    // The error_code form keeps a failed removal from throwing out of the destructor, which would
    // end the whole test run.
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string Folder() const { return path_.string() + "/"; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

TEST(QuickKeys, EveryCharacterKeyPicksItsSlotWithOrWithoutShift) {
    // Slot by slot: the key, the character the key gives with shift, the label.
    struct Case {
        int key;
        int shifted;
        const char* label;
    };
    // The row number is the slot, counted along the keyboard from left to right and top to bottom:
    // "1" is slot 0, "Q" 12, "A" 25, "Z" 36 and "/" 45. Letters repeat their key because Qt
    // reports the same code with and without shift; digits and signs change to the character of a
    // US layout, so both codes must be known.
    const Case table[kQuickSlots] = {
        {Qt::Key_1, Qt::Key_Exclam, "1"},           {Qt::Key_2, Qt::Key_At, "2"},
        {Qt::Key_3, Qt::Key_NumberSign, "3"},       {Qt::Key_4, Qt::Key_Dollar, "4"},
        {Qt::Key_5, Qt::Key_Percent, "5"},          {Qt::Key_6, Qt::Key_AsciiCircum, "6"},
        {Qt::Key_7, Qt::Key_Ampersand, "7"},        {Qt::Key_8, Qt::Key_Asterisk, "8"},
        {Qt::Key_9, Qt::Key_ParenLeft, "9"},        {Qt::Key_0, Qt::Key_ParenRight, "0"},
        {Qt::Key_Minus, Qt::Key_Underscore, "-"},   {Qt::Key_Equal, Qt::Key_Plus, "="},
        {Qt::Key_Q, Qt::Key_Q, "Q"},                {Qt::Key_W, Qt::Key_W, "W"},
        {Qt::Key_E, Qt::Key_E, "E"},                {Qt::Key_R, Qt::Key_R, "R"},
        {Qt::Key_T, Qt::Key_T, "T"},                {Qt::Key_Y, Qt::Key_Y, "Y"},
        {Qt::Key_U, Qt::Key_U, "U"},                {Qt::Key_I, Qt::Key_I, "I"},
        {Qt::Key_O, Qt::Key_O, "O"},                {Qt::Key_P, Qt::Key_P, "P"},
        {Qt::Key_BracketLeft, Qt::Key_BraceLeft, "["}, {Qt::Key_BracketRight, Qt::Key_BraceRight, "]"},
        {Qt::Key_Backslash, Qt::Key_Bar, "\\"},     {Qt::Key_A, Qt::Key_A, "A"},
        {Qt::Key_S, Qt::Key_S, "S"},                {Qt::Key_D, Qt::Key_D, "D"},
        {Qt::Key_F, Qt::Key_F, "F"},                {Qt::Key_G, Qt::Key_G, "G"},
        {Qt::Key_H, Qt::Key_H, "H"},                {Qt::Key_J, Qt::Key_J, "J"},
        {Qt::Key_K, Qt::Key_K, "K"},                {Qt::Key_L, Qt::Key_L, "L"},
        {Qt::Key_Semicolon, Qt::Key_Colon, ";"},    {Qt::Key_Apostrophe, Qt::Key_QuoteDbl, "'"},
        {Qt::Key_Z, Qt::Key_Z, "Z"},                {Qt::Key_X, Qt::Key_X, "X"},
        {Qt::Key_C, Qt::Key_C, "C"},                {Qt::Key_V, Qt::Key_V, "V"},
        {Qt::Key_B, Qt::Key_B, "B"},                {Qt::Key_N, Qt::Key_N, "N"},
        {Qt::Key_M, Qt::Key_M, "M"},                {Qt::Key_Comma, Qt::Key_Less, ","},
        {Qt::Key_Period, Qt::Key_Greater, "."},     {Qt::Key_Slash, Qt::Key_Question, "/"},
    };
    for (int s = 0; s < kQuickSlots; ++s) {
        SCOPED_TRACE(table[s].label);
        EXPECT_EQ(QuickSlotKeyLabel(s), table[s].label);
        for (const int key : {table[s].key, table[s].shifted}) {
            const QuickKey k = QuickKeyOf(key, false);
            EXPECT_EQ(k.Action, QuickKeyAction::Slot);
            EXPECT_EQ(k.Slot, s);
        }
    }
    // Slots outside 0 to 45 have an empty label instead of failing; 46 is the first one past the
    // end.
    EXPECT_EQ(QuickSlotKeyLabel(-1), "");
    EXPECT_EQ(QuickSlotKeyLabel(46), "");
}

TEST(QuickKeys, EnterPlaysPagingKeysTurnAndTheKeypadAndOtherKeysDoNothing) {
    struct Case {
        int key;
        bool keypad;
        QuickKeyAction action;
    };
    // The keypad flag decides between equal key codes: Key_1 picks slot 0 in the test above with
    // the flag off, and does nothing here with it on. Enter is the exception and plays from the
    // keypad too.
    const Case cases[] = {
        {Qt::Key_Return, false, QuickKeyAction::Play},   {Qt::Key_Enter, true, QuickKeyAction::Play},
        {Qt::Key_PageUp, false, QuickKeyAction::PageUp}, {Qt::Key_PageDown, false, QuickKeyAction::PageDown},
        {Qt::Key_1, true, QuickKeyAction::None},         {Qt::Key_0, true, QuickKeyAction::None},
        {Qt::Key_Slash, true, QuickKeyAction::None},     {Qt::Key_Minus, true, QuickKeyAction::None},
        {Qt::Key_Space, false, QuickKeyAction::None},    {Qt::Key_F1, false, QuickKeyAction::None},
        {Qt::Key_QuoteLeft, false, QuickKeyAction::None}, {Qt::Key_Shift, false, QuickKeyAction::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(QuickKeyOf(c.key, c.keypad).Action, c.action);
    }
}

TEST(QuickPages, PagesHoldFortySixFilesEach) {
    struct Case {
        int files, last;
        std::vector<int> onPage;  // files on pages 0, 1, ...
    };
    // A full page does not open another one: 46 files end on page 0 and the 47th starts page 1,
    // unlike the grid of Quick play, where 30 drawings already give last page 1. No files still
    // means page 0, and a page past the last holds 0 files, as page 2 of 92 does.
    const Case cases[] = {
        {0, 0, {0, 0}}, {1, 0, {1, 0}}, {46, 0, {46, 0}}, {47, 1, {46, 1}}, {92, 1, {46, 46, 0}}, {93, 2, {46, 46, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.files);
        EXPECT_EQ(LastQuickPageOf(c.files), c.last);
        for (size_t p = 0; p < c.onPage.size(); ++p) EXPECT_EQ(QuickFilesOnPage(c.files, static_cast<int>(p)), c.onPage[p]);
    }
    // 1 * 46 + 30 = 76: page and slot both count from 0.
    EXPECT_EQ(QuickFileIndex(1, 30), 76);
}

TEST(QuickPlayModes, TheNextEntryFollowsTheModeOnlyForAPlaylistPlayWithoutLoop) {
    using namespace QuickPlayMode;
    constexpr uint8_t kList = QuickPlaySource::Playlist, kGrid = QuickPlaySource::Grid;
    struct Case {
        int mode;
        bool loop;
        uint8_t source;
        int selected, count;
        // The entry to play next; nullopt means that the play does not go on.
        std::optional<int> next;
    };
    // With three entries the last is 2: InOrder stops there, while LoopInOrder wraps to 0. A
    // selection of -1 means no entry is selected, and the three modes that go on then begin at 0.
    // The empty list must be caught before that rule, or index 0 would be returned for a list
    // without entries.
    const Case cases[] = {
        {Single, false, kList, 1, 3, std::nullopt},
        {SingleLoop, false, kList, 1, 3, 1},
        {SingleLoop, false, kList, -1, 3, 0},
        {InOrder, false, kList, 0, 3, 1},
        {InOrder, false, kList, 1, 3, 2},
        {InOrder, false, kList, 2, 3, std::nullopt},
        {InOrder, false, kList, -1, 3, 0},
        {LoopInOrder, false, kList, 1, 3, 2},
        {LoopInOrder, false, kList, 2, 3, 0},
        {LoopInOrder, false, kList, -1, 3, 0},
        {LoopInOrder, false, kList, 0, 1, 0},
        // An empty playlist, a grid play, nothing played yet, and Loop never go on.
        {LoopInOrder, false, kList, -1, 0, std::nullopt},
        {SingleLoop, false, kList, -1, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " selected " << c.selected << " of " << c.count);
        EXPECT_EQ(QuickNextEntry(c.mode, c.loop, c.source, c.selected, c.count), c.next);
    }
    // Entry 1 of 3 is chosen because three of the modes do go on from it in the table above. A
    // nullopt here therefore comes from the loop flag or the source, not from the end of the list.
    for (int mode = 0; mode <= 3; ++mode) {
        for (const bool loop : {false, true}) {
            for (const uint8_t source : {QuickPlaySource::None, kGrid, kList}) {
                if (!loop && source == kList) continue;  // the table above
                SCOPED_TRACE(::testing::Message() << "mode " << mode << " loop " << loop << " source " << int(source));
                EXPECT_EQ(QuickNextEntry(mode, loop, source, 1, 3), std::nullopt);
            }
        }
    }
}

TEST(QuickPlaylist, EntriesMoveWithinTheList) {
    // The result is the entry's new index. Moving the first up, the last down, or nothing at all
    // (-1) gives nullopt, so a caller has no swap to make.
    EXPECT_EQ(QuickEntryMovedUp(1, 3), 0);
    EXPECT_EQ(QuickEntryMovedUp(0, 3), std::nullopt);
    EXPECT_EQ(QuickEntryMovedUp(-1, 3), std::nullopt);
    EXPECT_EQ(QuickEntryMovedDown(1, 3), 2);
    EXPECT_EQ(QuickEntryMovedDown(2, 3), std::nullopt);
    EXPECT_EQ(QuickEntryMovedDown(-1, 3), std::nullopt);
    // The separator is a backslash on every platform, the form that quick-list files store and
    // QuickEntryPath turns back into a path.
    EXPECT_EQ(QuickListEntry("B", "jeep.ilf"), "B\\jeep.ilf");
}

TEST(QuickPlaylist, EntriesResolveBelowTheQuickframeFolderAndNeverLeaveIt) {
    TempFolder tmp;
    fs::create_directories(tmp / "quickframe/B");
    WriteFileAtomic(tmp / "quickframe/B/Jeep.ilf", "[DrawingList]\r\n");
    // This file exists outside quickframe, so the nullopt expected for it below is due to the
    // folder rule and not to a missing file.
    WriteFileAtomic(tmp / "secret.ilf", "[DrawingList]\r\n");
    const std::string quick = tmp / "quickframe";

    EXPECT_EQ(QuickEntryPath(quick, "B\\Jeep.ilf"), tmp / "quickframe/B/Jeep.ilf");
    EXPECT_EQ(QuickEntryPath(quick, "b\\jeep.ILF"), tmp / "quickframe/B/Jeep.ilf");  // letter case as on disk
    EXPECT_EQ(QuickEntryPath(quick, "B/Jeep.ilf"), tmp / "quickframe/B/Jeep.ilf");
    // The second entry starts inside the folder and climbs out later, so looking only at how an
    // entry begins would not be enough. Absolute paths are refused with either separator, and an
    // empty entry names no file.
    for (const std::string entry : {"..\\secret.ilf", "B\\..\\..\\secret.ilf", "\\etc\\passwd", "/etc/passwd", ""}) {
        SCOPED_TRACE(entry);
        EXPECT_EQ(QuickEntryPath(quick, entry), std::nullopt);
    }
}

TEST(QuickListFile, ReadsEveryLineEndAndWritesCrLf) {
    TempFolder tmp;
    // The empty entry in the middle must survive reading and writing, since dropping it would
    // shift the index of each entry after it.
    const std::vector<std::string> entries{"A\\cashireg.ilf", "", "B\\jeep.ilf"};
    struct Case {
        const char* name;
        std::string bytes;
    };
    // All four spellings give the same three entries. CR LF counts as one line end, not two, and
    // an end after the last entry adds no empty fourth one.
    const Case cases[] = {
        {"CR LF", "A\\cashireg.ilf\r\n\r\nB\\jeep.ilf\r\n"},
        {"LF", "A\\cashireg.ilf\n\nB\\jeep.ilf\n"},
        {"CR", "A\\cashireg.ilf\r\rB\\jeep.ilf\r"},
        {"no final end", "A\\cashireg.ilf\r\n\r\nB\\jeep.ilf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileAtomic(tmp / "list.qst", c.bytes);
        EXPECT_EQ(ReadQuickList(tmp / "list.qst").Lines(), entries);
    }
    // The last entry gets a line end as well, whereas an empty list gives a file of zero bytes and
    // not a lone CR LF.
    WriteQuickList(tmp / "out.qst", StringList(entries));
    EXPECT_EQ(ReadWholeFile(tmp / "out.qst"), "A\\cashireg.ilf\r\n\r\nB\\jeep.ilf\r\n");
    WriteQuickList(tmp / "empty.qst", StringList());
    EXPECT_EQ(ReadWholeFile(tmp / "empty.qst"), "");
    EXPECT_THROW(ReadQuickList(tmp / "missing.qst"), FileOpenError);
    // Writing does not create a missing folder; the failure reaches the caller as an exception.
    EXPECT_THROW(WriteQuickList(tmp / "no-folder/x.qst", StringList(entries)), FileWriteError);
}

TEST(QuickListFile, SaveWritesTheTypedNameUnchangedOrAsksForOne) {
    const std::string folder = "/p/quickList/";
    EXPECT_EQ(QuickListSavePath(folder, "show1"), "/p/quickList/show1");
    EXPECT_EQ(QuickListSavePath(folder, "Show1.QST"), "/p/quickList/Show1.QST");
    // These names give no path: the empty one, "newquick.qst", which counts as not yet named, and
    // those that hold a separator of either kind or are "..". A plain name is taken as typed, so
    // "show1" above gets no extension.
    for (const char* name : {"", "newquick.qst", "../x.qst", "a/b.qst", "a\\b.qst", "/tmp/x.qst", ".."}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(QuickListSavePath(folder, name), std::nullopt);
    }
}

TEST(QuickFrames, ALoadReadsEveryFrameAndRefusesMalformedOrIncompleteFiles) {
    TempFolder tmp;
    // The sixth field loses its 128 on loading: 128 becomes 0 and 129 becomes 1, while a plain 1
    // stays. The expected drawings below hold the values after that step.
    const std::string a = "10,20,0,4,0,1|30,40,0,4,0,128|";
    const std::string b = "1,2,0,2,0,129|";
    struct Case {
        const char* name;
        std::string bytes;
        size_t frames;
    };
    // After the tag line each frame takes two lines, its name and its points, so a complete file
    // has an odd number of lines: 3 for one frame, 5 for two. An empty file is accepted as a list
    // without frames.
    const Case cases[] = {
        {"tag only", "[DrawingList]\r\n", 0},
        {"one frame", "[DrawingList]\r\nDrawingName=a\r\n" + a + "\r\n", 1},
        {"two frames", "[DrawingList]\r\nDrawingName=a\r\n" + a + "\r\nDrawingName=b\r\n" + b + "\r\n", 2},
        {"empty file", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileAtomic(tmp / "f.ilf", c.bytes);
        const TFrameList frames = LoadQuickFrames(tmp / "f.ilf");
        ASSERT_EQ(frames.size(), c.frames);
        if (c.frames > 0) {
            EXPECT_EQ(frames[0], (TDrawing{TDrawObject{{10, 20, 0, 4, 0, 1}, {30, 40, 0, 4, 0, 0}}}));
        }
        if (c.frames > 1) {
            EXPECT_EQ(frames[1], (TDrawing{TDrawObject{{1, 2, 0, 2, 0, 1}}}));
        }
    }
    // The first frame is good and the second has a letter in a number field: the load throws as a
    // whole and returns no partial list.
    WriteFileAtomic(tmp / "bad.ilf", "[DrawingList]\r\nDrawingName=a\r\n" + a + "\r\nDrawingName=b\r\n1,x,0,2,0,0|\r\n");
    EXPECT_THROW(LoadQuickFrames(tmp / "bad.ilf"), ConvertError);
    EXPECT_THROW(LoadQuickFrames(tmp / "missing.ilf"), FileOpenError);

    // An even number of lines: the last name has no point line, the line after the end.
    const struct {
        // The number in the message is the zero-based index of the absent point line, which equals
        // the count of lines present: 2 for a tag and one name, 4 once a full frame and a second
        // name are there. A missing final line end does not change that count.
        std::string bytes;
        const char* error;
    } even[] = {
        {"[DrawingList]\r\nDrawingName=a\r\n", "List index out of bounds (2)"},
        {"[DrawingList]\r\nDrawingName=a\r\n" + a + "\r\nDrawingName=b\r\n", "List index out of bounds (4)"},
        {"[DrawingList]\r\nDrawingName=a\r\n" + a + "\r\nDrawingName=b", "List index out of bounds (4)"},
    };
    for (const auto& c : even) {
        SCOPED_TRACE(c.error);
        WriteFileAtomic(tmp / "even.ilf", c.bytes);
        // Caught by hand because the message is compared as well as the type; ADD_FAILURE covers a
        // load that returns normally.
        try {
            (void)LoadQuickFrames(tmp / "even.ilf");
            ADD_FAILURE() << "no error";
        } catch (const ListIndexError& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    }
}

TEST(QuickThumbnails, ThePointLineIsDrawnAndAnythingUnreadableIsBlack) {
    TempFolder tmp;
    const std::string big(1 << 20, '7');  // a huge later line is never read
    struct Case {
        const char* name;
        std::string bytes;
        bool drawn;
    };
    // Only the third line matters: the last two three-line cases have no tag and still get as far
    // as their points. The faults that make LoadQuickFrames throw, a missing point line or a
    // letter in a number, give an empty frame here, so one bad file cannot stop a page of
    // thumbnails.
    const Case cases[] = {
        {"frame list", "[DrawingList]\r\nDrawingName=a\r\n0,0,0,2,0,1|252,252,0,2,0,128|\r\nDrawingName=b\r\n" + big, true},
        {"two lines", "[DrawingList]\r\nDrawingName=a\r\n", false},
        {"no bar on line 3", "a\r\nb\r\nplain text\r\n", false},
        {"field no integer", "a\r\nb\r\n1,x,0,2,0,0|5,5,0,2,0,128|\r\n", false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileAtomic(tmp / "t.ilf", c.bytes);
        const TDrawing frame = QuickThumbnailFrame(tmp / "t.ilf");
        EXPECT_EQ(!frame.empty(), c.drawn);
        // An empty frame must still give a full 64 by 64 picture, all black, so the size is
        // checked in every case.
        const QImage thumb = QuickThumbnail(frame);
        ASSERT_EQ(thumb.size(), QSize(64, 64));
        bool lit = false;
        for (int y = 0; y < 64; ++y) {
            // The mask drops the alpha byte, which is set on opaque pixels and would make black
            // look lit.
            for (int x = 0; x < 64; ++x) lit = lit || (thumb.pixel(x, y) & 0xFFFFFF) != 0;
        }
        EXPECT_EQ(lit, c.drawn);
    }
    EXPECT_TRUE(QuickThumbnailFrame(tmp / "missing.ilf").empty());
    // A folder with a file's name exists but cannot be read as one; it is treated like a missing
    // file.
    fs::create_directories(tmp / "folder.ilf");
    EXPECT_TRUE(QuickThumbnailFrame(tmp / "folder.ilf").empty());
}

TEST(QuickPreview, DrawsTheStoredFrameInTheColourOfTheMode) {
    // These levels are global and scale the colours drawn, so they are set before the checks for
    // lit pixels.
    for (auto* level : {&OutputSettings.RedDepth, &OutputSettings.GreenDepth, &OutputSettings.BlueDepth,
                        &OutputSettings.Brightness})
        level->store(100);
    QImage bitmap(256, 256, QImage::Format_RGB32);
    // Any red left over would count as lit, so the black pixels checked below also prove that the
    // old picture is cleared.
    bitmap.fill(Qt::red);
    // A blanked start at (200, 100), a line to (220, 100), and a point past the edge, clamped.
    const TDrawing frame{TDrawObject{{200, 100, 0, 7, 0, 1}, {220, 100, 0, 7, 0, 0}, {300, 100, 0, 7, 0, 0}}};
    DrawQuickPreview(bitmap, frame, 3, 2, 0);  // fixed colour 2 for every lit point
    const QRgb line = bitmap.pixel(210, 100);
    EXPECT_NE(line & 0xFFFFFF, 0u);
    EXPECT_EQ(bitmap.pixel(255, 100), line);   // clamped to the edge
    EXPECT_EQ(bitmap.pixel(210, 101) & 0xFFFFFF, 0u);  // filled black around it
    EXPECT_EQ(bitmap.pixel(128, 200) & 0xFFFFFF, 0u);
    // Under another fixed colour the same line changes colour; the frame is not mirrored.
    DrawQuickPreview(bitmap, frame, 3, 4, 0);
    // Only the fixed colour differs between the two calls, 2 and then 4.
    EXPECT_NE(bitmap.pixel(210, 100), line);
    // A mirrored frame would light (45, 155), the opposite of (210, 100).
    EXPECT_EQ(bitmap.pixel(255 - 210, 255 - 100) & 0xFFFFFF, 0u);
}

}  // namespace
}  // namespace vantoro
