// The text players' windows, offsets and the clipping walk at the edges of the square.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "output/text/TextPlayState.h"
#include "output/text/TextPlayers.h"

namespace vantoro::test {
namespace {

// A set blank means the stroke leading to this point is dark. The default kind of 2 differs from
// the 0 that ClipAtEdge gives the points it adds, so an added point can be told from one that was
// passed in.
TPointRecord Pt(int32_t x, int32_t y, uint8_t blank = 0, int32_t kind = 2, uint8_t color = 3) {
    return TPointRecord{x, y, kind, color, 0, blank};
}

// x, y and blank of each point, the way the cases below are written.
struct P {
    int32_t X, Y;
    int Blank;
    friend bool operator==(const P&, const P&) = default;
};

// Drops kind, colour and state, so a comparison of shapes covers position and blanking alone.
// Tests that care about the colour or kind must check them on the records themselves.
std::vector<P> Shape(const TDrawObject& list) {
    std::vector<P> out;
    for (const TPointRecord& p : list) out.push_back({p.X, p.Y, p.Blank});
    return out;
}

// P has no stream operator, so gtest would print its raw bytes on a failure. This gives readable
// text instead: {0, 50, 1} becomes "(0,50,b) ", with the b marking a blanked point.
std::string Show(const std::vector<P>& points) {
    std::string s;
    for (const P& p : points) s += "(" + std::to_string(p.X) + "," + std::to_string(p.Y) + (p.Blank ? ",b) " : ") ");
    return s;
}

// The reach is 256 / WindowChars in whole units. A scroll offset climbs from 0 while it is below
// the reach; a roll offset falls from the reach while it is above its negative. Passing the limit
// moves the walk to the next entry.
TEST(TextStepWalk, OffsetsOfEachWindow) {
    struct Case {
        const char* Name;
        TextPlayerKind Kind;
        int32_t WindowChars, Step;
        size_t Entries;
        std::vector<std::pair<size_t, int32_t>> Steps;  // (entry, offset) in order
    };
    // The end value is included, and the sign of the step picks the direction. The step must not
    // be 0, or the loop would not end.
    auto run = [](size_t entry, int32_t from, int32_t to, int32_t by) {
        std::vector<std::pair<size_t, int32_t>> v;
        for (int32_t a = from; by > 0 ? a <= to : a >= to; a += by) v.emplace_back(entry, a);
        return v;
    };
    auto join = [](std::vector<std::pair<size_t, int32_t>> a, const std::vector<std::pair<size_t, int32_t>>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // For 3 columns the reach is 256 / 3 = 85, so step 20 gives 0 to 80, as 100 is past it. For a
    // roll of 4 lines at step 5, 64 - 25 * 5 = -61 is the last offset, because -66 lies beyond
    // -64.
    const std::vector<Case> cases = {
        {"scroll, 4 columns, step 5: 0 .. 60 per character", TextPlayerKind::Scroll, 4, 5, 2,
         join(run(0, 0, 60, 5), run(1, 0, 60, 5))},
        {"scroll, step 16: the reach itself is not a step", TextPlayerKind::Scroll, 4, 16, 1, run(0, 0, 48, 16)},
        {"roll, step 16: down to above the negative reach", TextPlayerKind::Roll, 4, 16, 1, run(0, 64, -48, -16)},
        {"scroll, 3 columns, step 20: below 85", TextPlayerKind::Scroll, 3, 20, 1, run(0, 0, 80, 20)},
        {"scroll, step larger than the reach: one step per character", TextPlayerKind::Scroll, 20, 64, 3,
         {{0, 0}, {1, 0}, {2, 0}}},
        {"roll, 4 lines, step 5: 64 down to -61", TextPlayerKind::Roll, 4, 5, 1, run(0, 64, -61, -5)},
        {"roll, 1 line, step 64: 256 down to -192", TextPlayerKind::Roll, 1, 64, 1, run(0, 256, -192, -64)},
        {"no text: no step", TextPlayerKind::Scroll, 4, 5, 0, {}},
    };
    for (const Case& c : cases) {
        TextStepSettings s;
        s.WindowChars = c.WindowChars;
        s.RollStep = c.Step;
        TextStepWalk walk(c.Kind, c.Entries);
        std::vector<std::pair<size_t, int32_t>> seen;
        std::vector<bool> fresh;
        TextStep step;
        // The cap of 1000 turns a walk that does not end into a failed comparison instead of a
        // hanging test. The longest expected list here has 26 steps.
        while (seen.size() < 1000 && walk.Next(s, step)) {
            seen.emplace_back(step.Entry, step.Offset);
            fresh.push_back(step.NewWindow);
        }
        EXPECT_EQ(seen, c.Steps) << c.Name;
        // NewWindow must be set on the first step and wherever the entry changes, and be clear on
        // the steps in between, so a player can tell when to build another window.
        for (size_t i = 0; i < seen.size(); ++i)
            EXPECT_EQ(fresh[i], i == 0 || seen[i].first != seen[i - 1].first) << c.Name << " step " << i;
    }
}

// The settings are handed to each Next call, while the walk itself keeps the entry and offset.
// That is why a changed step carries on from the current offset instead of starting the character
// again.
TEST(TextStepWalk, AStepOfZeroStandsStillAndChangesTakeEffectAtTheNextStep) {
    TextStepSettings s;
    s.RollStep = 0;
    TextStepWalk walk(TextPlayerKind::Scroll, 2);
    TextStep step;
    for (int i = 0; i < 500; ++i) {
        ASSERT_TRUE(walk.Next(s, step));
        ASSERT_EQ(step.Entry, 0u);
        ASSERT_EQ(step.Offset, 0);
    }
    s.RollStep = 30;  // the next steps move on: 30, 60, then the window's reach (64) is passed
    std::vector<int32_t> offsets;
    while (walk.Next(s, step) && step.Entry == 0) offsets.push_back(step.Offset);
    // The loop above also ends on the first step of entry 1. Next has already filled that step in,
    // so the two checks below read it without another call.
    EXPECT_EQ(offsets, (std::vector<int32_t>{30, 60}));
    EXPECT_EQ(step.Entry, 1u);
    EXPECT_EQ(step.Offset, 0);
}

// A scroll window holds up to WindowChars + 1 entries, because a further character comes in while
// the first one leaves. The row starts at 128 minus half of 256 / HeightFactor: for factor 4 that
// is 128 - 32 = 96.
TEST(TextWindows, ScrollWindowHoldsTheNextCharactersCentredInTheRow) {
    // The coordinates are multiples of 12 and 9, so the small-text scale divides evenly and
    // rounding plays no part: (24, 18) becomes (2, 2), and the row start of 96 makes it (2, 98).
    const std::vector<TDrawObject> glyphs = {{Pt(24, 18)}, {Pt(36, 27)}, {Pt(48, 36)}};
    struct Case {
        const char* Name;
        size_t First;
        int32_t WindowChars, HeightFactor;
        bool Large;
        std::vector<std::vector<P>> Window;
    };
    const std::vector<Case> cases = {
        {"large: as prepared, row at 128 - 32", 0, 4, 4, true, {{{24, 114, 0}}, {{36, 123, 0}}, {{48, 132, 0}}}},
        {"small: 1/12 across, 1/9 down", 0, 4, 4, false, {{{2, 98, 0}}, {{3, 99, 0}}, {{4, 100, 0}}}},
        {"height factor 1 puts the row at the top", 0, 4, 1, true, {{{24, 18, 0}}, {{36, 27, 0}}, {{48, 36, 0}}}},
        {"the window shrinks towards the end", 1, 4, 4, true, {{{36, 123, 0}}, {{48, 132, 0}}}},
        {"the last character alone", 2, 4, 4, true, {{{48, 132, 0}}}},
        {"one column shows the character and the next", 0, 1, 4, true, {{{24, 114, 0}}, {{36, 123, 0}}}},
    };
    for (const Case& c : cases) {
        TextStepSettings s;
        s.WindowChars = c.WindowChars;
        s.HeightFactor = c.HeightFactor;
        s.LargeSize = c.Large;
        const TDrawing window = ScrollWindowOf(glyphs, c.First, s);
        std::vector<std::vector<P>> shapes;
        for (const TDrawObject& e : window) shapes.push_back(Shape(e));
        EXPECT_EQ(shapes, c.Window) << c.Name;
    }
    // A roll window takes WindowChars entries with no extra one, so 2 of the 3 here, and fewer
    // near the end. X stays 48, as prepared.
    TextStepSettings s;
    s.WindowChars = 2;
    EXPECT_EQ(RollWindowOf(glyphs, 0, s).size(), 2u);
    EXPECT_EQ(RollWindowOf(glyphs, 2, s).size(), 1u);
    EXPECT_EQ(RollWindowOf(glyphs, 2, s)[0][0].X, 48);
}

TEST(TextClipping, TheWalkCutsStrokesAtEachEdge) {
    struct Case {
        const char* Name;
        TextEdge Edge;
        // Added to the coordinate only for the edge test; the stored points keep their own values.
        // With -1, a point at 256 is tested as 255 and so counts as inside the right edge.
        int32_t Shift;
        TDrawObject In;
        std::vector<P> Out;
    };
    // Inside runs from 0 to 255, both included. A lit stroke that crosses an edge gains a point
    // there: from (-10, 0) to (10, 20), x reaches 0 halfway, at y 10. The point is blanked when
    // the stroke comes in, so the beam moves there dark, and lit when it goes out. Where the
    // crossing falls on a point already kept, no second one is added.
    const std::vector<Case> cases = {
        {"a lit stroke coming in gets a dark border point", TextEdge::Left, 0, {Pt(-10, 50, 1), Pt(20, 50)},
         {{0, 50, 1}, {20, 50, 0}}},
        {"a lit stroke going out gets a lit border point", TextEdge::Left, 0, {Pt(20, 50, 1), Pt(-10, 50)},
         {{20, 50, 1}, {0, 50, 0}}},
        {"out and back in crosses twice", TextEdge::Left, 0, {Pt(10, 40, 1), Pt(-10, 40), Pt(30, 40)},
         {{10, 40, 1}, {0, 40, 0}, {0, 40, 1}, {30, 40, 0}}},
        {"a slanted stroke meets the edge on its line", TextEdge::Left, 0, {Pt(-10, 0), Pt(10, 20)},
         {{0, 10, 1}, {10, 20, 0}}},
        {"coming back exactly onto the edge blanks the point", TextEdge::Left, 0, {Pt(-10, 50), Pt(0, 50)},
         {{0, 50, 1}}},
        {"a dark move in gains no border point", TextEdge::Left, 0, {Pt(-10, 50), Pt(20, 50, 1)}, {{20, 50, 1}}},
        {"a dark move out gains no border point", TextEdge::Left, 0, {Pt(20, 50), Pt(-10, 50, 1)}, {{20, 50, 0}}},
        {"a point on the edge is inside", TextEdge::Left, 0, {Pt(0, 5, 1), Pt(8, 5)}, {{0, 5, 1}, {8, 5, 0}}},
        {"everything outside goes", TextEdge::Left, 0, {Pt(-5, 1, 1), Pt(-3, 1)}, {}},
        {"right edge, going out", TextEdge::Right, 0, {Pt(250, 10, 1), Pt(260, 10)}, {{250, 10, 1}, {255, 10, 0}}},
        {"right edge, coming in", TextEdge::Right, 0, {Pt(300, 10, 1), Pt(200, 10)}, {{255, 10, 1}, {200, 10, 0}}},
        {"right edge walked one unit to the left keeps 256", TextEdge::Right, -1, {Pt(256, 10, 1), Pt(266, 10)},
         {{256, 10, 1}}},
        {"top edge", TextEdge::Top, 0, {Pt(50, -10, 1), Pt(50, 20)}, {{50, 0, 1}, {50, 20, 0}}},
        {"bottom edge", TextEdge::Bottom, 0, {Pt(50, 250, 1), Pt(50, 300)}, {{50, 250, 1}, {50, 255, 0}}},
    };
    for (const Case& c : cases) {
        // ClipAtEdge changes the list in place, so it works on a copy of the constant case.
        TDrawObject entry = c.In;
        ClipAtEdge(entry, c.Edge, c.Shift);
        EXPECT_EQ(Shape(entry), c.Out) << c.Name << ": got " << Show(Shape(entry));
        // Border points are plain points with the colour of the point before them.
        for (const TPointRecord& p : entry) EXPECT_EQ(p.Color, 3) << c.Name;
    }
    // Two colours show which neighbour the border point takes after. It gets 7 from the dropped
    // point outside, not 9 from the point inside, and its kind is 0 although both inputs have 2.
    TDrawObject in{Pt(-10, 50, 1, 2, 7), Pt(20, 50, 0, 2, 9)};
    ClipAtEdge(in, TextEdge::Left, 0);
    ASSERT_EQ(in.size(), 2u);
    EXPECT_EQ(in[0].Color, 7);
    EXPECT_EQ(in[0].Kind, 0);
    EXPECT_EQ(in[0].State, 0);
}

// A scroll entry i stands at i * (256 / WindowChars) minus the offset. A roll entry stands at
// twice that pitch times i, plus the offset, so the two directions use opposite signs.
TEST(TextClipping, FramesPlaceTheEntriesAndCutOnlyTheOuterOnes) {
    const TDrawObject stroke{Pt(0, 10, 1), Pt(10, 10)};
    struct Case {
        const char* Name;
        bool Roll;
        int32_t WindowChars, Offset;
        size_t Entries;
        std::vector<std::vector<P>> Frame;
    };
    // Scrolled by 5, the first stroke spans -5 to 5 and is cut to 0 to 5, and the fifth spans 251
    // to 261 and is cut to 255. With 3 columns the pitch is 85, yet the fourth entry is placed at
    // 256 rather than 255. In the 3-line roll the second stroke lands at 10 + 170 + 100 = 280,
    // below the square, and is dropped.
    const std::vector<Case> cases = {
        {"scroll, 4 columns: 5 characters 64 apart, the fifth beyond the edge", false, 4, 0, 5,
         {{{0, 10, 1}, {10, 10, 0}},
          {{64, 10, 1}, {74, 10, 0}},
          {{128, 10, 1}, {138, 10, 0}},
          {{192, 10, 1}, {202, 10, 0}},
          {}}},
        {"scroll moved by 5: cut on both sides", false, 4, 5, 5,
         {{{0, 10, 1}, {5, 10, 0}},
          {{59, 10, 1}, {69, 10, 0}},
          {{123, 10, 1}, {133, 10, 0}},
          {{187, 10, 1}, {197, 10, 0}},
          {{251, 10, 1}, {255, 10, 0}}}},
        {"scroll, 3 columns: the fourth placed at 256, cut as if at 255", false, 3, 0, 4,
         {{{0, 10, 1}, {10, 10, 0}}, {{85, 10, 1}, {95, 10, 0}}, {{170, 10, 1}, {180, 10, 0}}, {{256, 10, 1}}}},
        {"roll, 4 lines: 128 apart", true, 4, 0, 2, {{{0, 10, 1}, {10, 10, 0}}, {{0, 138, 1}, {10, 138, 0}}}},
        {"roll moved up out of the top", true, 4, -20, 2, {{}, {{0, 118, 1}, {10, 118, 0}}}},
        {"roll, 3 lines: the second at 170, its walk at 170 too", true, 3, 100, 2,
         {{{0, 110, 1}, {10, 110, 0}}, {}}},
    };
    for (const Case& c : cases) {
        // Each entry is the same stroke, so differences between the entries of the frame come from
        // placing and cutting alone.
        const TDrawing window(c.Entries, stroke);
        TDrawing frame{{Pt(1, 1)}};  // what was there before goes
        if (c.Roll)
            BuildRollWindowFrame(window, frame, c.Offset, c.WindowChars);
        else
            BuildScrollWindowFrame(window, frame, c.Offset, c.WindowChars);
        std::vector<std::vector<P>> shapes;
        for (const TDrawObject& e : frame) shapes.push_back(Shape(e));
        // The loop below indexes the expected entries by the frame's size, so the counts must
        // agree before it runs. An entry cut away entirely still keeps its empty place.
        ASSERT_EQ(shapes.size(), c.Frame.size()) << c.Name;
        for (size_t i = 0; i < shapes.size(); ++i)
            EXPECT_EQ(shapes[i], c.Frame[i]) << c.Name << " entry " << i << ": got " << Show(shapes[i]);
    }
    // A single character is cut at the left edge only.
    TDrawing frame;
    // Moved by 5, the stroke runs from -5 to 295. The left end is cut to 0, but 295 stays although
    // it lies past 255.
    BuildScrollWindowFrame({{Pt(0, 10, 1), Pt(300, 10)}}, frame, 5, 4);
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_EQ(Shape(frame[0]), (std::vector<P>{{0, 10, 1}, {295, 10, 0}}));
    frame = {{Pt(1, 1)}};
    BuildScrollWindowFrame({}, frame, 0, 4);
    EXPECT_EQ(frame.size(), 1u) << "an empty window leaves the frame as it was";
}

// The preview takes whole frames only: while a worker publishes frame after frame, every
// frame the preview sees is one that was published, never a mix of two.
TEST(PublishedTextFrame, ThePreviewNeverSeesAHalfBuiltFrame) {
    PublishedTextFrame published;
    // Before anything is published, a snapshot is an empty drawing and not a null pointer, so a
    // reader can use it without a check.
    EXPECT_TRUE(published.Snapshot()->empty());
    std::atomic<bool> done{false};
    std::thread worker([&] {
        TDrawing frame(4);
        for (int32_t k = 1; k <= 3000; ++k) {
            // Every point of frame k is (k, k), so one differing value reveals a mix. The worker
            // refills the same drawing after each Publish, which would also show if a snapshot
            // still shared its points.
            for (TDrawObject& list : frame) list.assign(64, Pt(k, k));
            published.Publish(frame);
        }
        done.store(true);
    });
    int checked = 0;
    // The worker may finish before this thread has looked at a frame. The second condition keeps
    // the loop going until one was checked, and it ends because the last frame stays published.
    while (!done.load() || checked == 0) {
        // Holding the shared pointer keeps this frame alive while the worker publishes newer ones.
        const std::shared_ptr<const TDrawing> seen = published.Snapshot();
        if (seen->empty()) continue;
        const int32_t k = (*seen)[0][0].X;
        for (const TDrawObject& list : *seen) {
            ASSERT_EQ(list.size(), 64u);
            for (const TPointRecord& p : list) ASSERT_TRUE(p.X == k && p.Y == k) << "frame " << k << " torn";
        }
        ++checked;
    }
    // Joining first makes sure that the last Publish is over, so the snapshot below must be frame
    // 3000.
    worker.join();
    EXPECT_EQ((*published.Snapshot())[0][0].X, 3000);
    published.Clear();
    EXPECT_TRUE(published.Snapshot()->empty());
}

}  // namespace
}  // namespace vantoro::test
