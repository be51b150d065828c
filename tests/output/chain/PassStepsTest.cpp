// Frame-level steps: job start, pass start (settings and header checks), the preview
// handshake and the tick stage.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "core/settings/OutputSettings.h"
#include "output/chain/ChainJob.h"
#include "output/chain/FrameBuild.h"
#include "output/chain/PassSteps.h"

namespace vantoro {
namespace {

TEST(HeaderCopy, HeaderIsSentAtStartAndAgainOnlyWhenAValueChangesOrItReachedNoDevice) {
    struct Step {
        HeaderSettings now;
        // An empty value means the pass must send no header.
        std::optional<ScanHeader> sent;
        bool noDeviceBefore = false;  // the player found no device before this pass
    };
    HeaderCopy copy;
    // The two types order their fields differently: settings are scan speed then blank delay,
    // while the header has the blank delay first.
    EXPECT_EQ(copy.Start({10, 5}), (ScanHeader{5, 10}));
    // The rows form one sequence, since each check compares with the copy left by the row before.
    // The last marked row has both a changed speed and an unsent header and must still give just
    // one header.
    const std::vector<Step> steps = {
        {{10, 5}, std::nullopt},       {{10, 5}, std::nullopt}, {{11, 5}, ScanHeader{5, 11}},
        {{11, 5}, std::nullopt},       {{11, 6}, ScanHeader{6, 11}}, {{11, 6}, std::nullopt},
        {{10, 5}, ScanHeader{5, 10}},  {{10, 5}, std::nullopt},
        {{10, 5}, ScanHeader{5, 10}, true}, {{10, 5}, std::nullopt},
        {{12, 5}, ScanHeader{5, 12}, true}, {{12, 5}, std::nullopt},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // Marking must come before the check, because it is what makes unchanged settings produce
        // a header again.
        if (steps[i].noDeviceBefore) copy.MarkUnsent();
        EXPECT_EQ(copy.Check(steps[i].now), steps[i].sent) << "pass " << i;
    }
}

TEST(HeaderCopy, ConstantSpeedByteStillFollowsScanSpeedChanges) {
    HeaderCopy copy;
    EXPECT_EQ(copy.Start({10, 5}, 21), (ScanHeader{5, 21}));
    EXPECT_EQ(copy.Check({10, 5}, 21), std::nullopt);
    // The comparison uses the scan speed setting, not the byte sent, so going from 10 to 12
    // repeats a header with identical bytes.
    EXPECT_EQ(copy.Check({12, 5}, 21), (ScanHeader{5, 21}));
    EXPECT_EQ(copy.Check({12, 5}, 21), std::nullopt);
    // A constant of 0 is sent as a real speed byte and does not mean that no constant is set.
    EXPECT_EQ(copy.Check({12, 9}, 0), (ScanHeader{9, 0}));
    // The copy keeps the settings themselves, here speed 12, and not the constant that replaced it
    // in the header.
    EXPECT_EQ(copy.Copy(), (HeaderSettings{12, 9}));
}

TEST(SettingsCheck, AnyOfTheSevenValuesRenewsAllCopies) {
    const AppliedSettingsT base{1, 2, 20, 20, 0, 0, 0};
    const std::vector<AppliedSettingsT> changed = {
        {9, 2, 20, 20, 0, 0, 0}, {1, 9, 20, 20, 0, 0, 0}, {1, 2, 9, 20, 0, 0, 0}, {1, 2, 20, 9, 0, 0, 0},
        {1, 2, 20, 20, 9, 0, 0}, {1, 2, 20, 20, 0, 1, 0}, {1, 2, 20, 20, 0, 0, 1},
    };
    for (const AppliedSettingsT& now : changed) {
        // Each case starts from a fresh base, because a check that finds a difference overwrites
        // the copy it is given.
        AppliedSettingsT applied = base;
        EXPECT_TRUE(SettingsCheck(applied, now));
        EXPECT_EQ(applied, now);
        // The first check has taken over the new values, so the same change is reported once.
        EXPECT_FALSE(SettingsCheck(applied, now));
    }
    AppliedSettingsT applied = base;
    EXPECT_FALSE(SettingsCheck(applied, base));
}

TEST(SettingsCheck, DepthsBrightnessAndPauseDoNotCount) {
    ChainSettings a;
    ChainSettings b;
    b.Levels = {1, 2, 3, 4};
    b.ForcePoint = true;
    b.Paused = true;
    // The applied settings have no field for levels, forced points or pause, so both snapshots
    // reduce to equal values.
    AppliedSettingsT applied = AppliedSettingsOf(a);
    EXPECT_FALSE(SettingsCheck(applied, AppliedSettingsOf(b)));
}

// Sets the output settings for one test and puts the old values back.
class WithOutputSettings : public ::testing::Test {
protected:
    // OutputSettings is shared by the whole program, so the old values are saved before the known
    // set is written. GoogleTest runs TearDown even after a failed assertion, which keeps the
    // changes out of later tests.
    void SetUp() override {
        saved_ = Read();
        Write({10, 5, 0, 0, 0, 20, 20, 100, 100, 100, 100});
    }
    void TearDown() override { Write(saved_); }

    // Values are filled by position, so this order must match the lists in SetUp and Read. A new
    // setting has to be added to Read and Write as well, or a test's change to it would outlive
    // the test.
    struct Values {
        uint8_t speed, blank;
        int32_t offX, offY, angle, sizeX, sizeY;
        uint8_t red, green, blue, bright;
    };
    static Values Read() {
        const OutputSettingsT& o = OutputSettings;
        return {o.ScanSpeed, o.BlankDelay, o.OffsetX, o.OffsetY, o.LocateAngle, o.SizeX,
                o.SizeY,     o.RedDepth,   o.GreenDepth, o.BlueDepth, o.Brightness};
    }
    static void Write(const Values& v) {
        OutputSettingsT& o = OutputSettings;
        o.ScanSpeed = v.speed;
        o.BlankDelay = v.blank;
        o.OffsetX = v.offX;
        o.OffsetY = v.offY;
        o.LocateAngle = v.angle;
        o.SizeX = v.sizeX;
        o.SizeY = v.sizeY;
        o.RedDepth = v.red;
        o.GreenDepth = v.green;
        o.BlueDepth = v.blue;
        o.Brightness = v.bright;
    }

private:
    Values saved_{};
};

TEST_F(WithOutputSettings, SnapshotsReadTheCurrentSettings) {
    OutputSettings.OffsetX = -3;
    OutputSettings.OffsetY = 4;
    OutputSettings.LocateAngle = 45;
    OutputSettings.SizeX = 11;
    OutputSettings.SizeY = 33;
    OutputSettings.RedDepth = 1;
    OutputSettings.GreenDepth = 2;
    OutputSettings.BlueDepth = 3;
    OutputSettings.Brightness = 4;
    // The arguments are invert X, invert Y and force point; different values for the first two
    // would expose a swap.
    const ChainSettings s = ReadChainSettings(true, false, true);
    EXPECT_EQ(s.Placement, (PlacementSettings{-3, 4, 45, 11, 33}));
    EXPECT_EQ(s.Levels, (LevelSettings{1, 2, 3, 4}));
    EXPECT_TRUE(s.InvertX);
    EXPECT_FALSE(s.InvertY);
    EXPECT_TRUE(s.ForcePoint);
    EXPECT_EQ(ReadHeaderSettings(), (HeaderSettings{10, 5}));
    // Here the sizes come before the angle, while the placement above has the angle before the
    // sizes.
    EXPECT_EQ(AppliedSettingsOf(s), (AppliedSettingsT{-3, 4, 11, 33, 45, 1, 0}));
}

TEST_F(WithOutputSettings, JobSendsOneNewHeaderWhenScanSpeedChangesDuringPlay) {
    ChainJob job;
    const TDrawing frame = {{TPointRecord{0, 0, 0, 1, 0, 0}}};
    std::vector<std::string> sent;  // what the player would write, in order
    // The span is just a view of bytes held elsewhere, so they are copied before the next pass
    // builds its frame.
    const auto send = [&](std::span<const uint8_t> bytes) {
        sent.push_back(std::string(bytes.begin(), bytes.end()));
    };
    const auto header = [](ScanHeader h) { return std::string{char(h.BlankDelay), char(h.Speed)}; };

    const ScanHeader first = job.Start(ReadChainSettings(false, false), ReadHeaderSettings());
    send(first.Bytes());
    for (int pass = 0; pass < 4; ++pass) {
        // The change falls between two passes, so the new header must come before the third frame.
        if (pass == 2) OutputSettings.ScanSpeed = 40;
        const PassStartResult r = job.BeginPass(ReadChainSettings(false, false), ReadHeaderSettings(), 0);
        // Scan speed is not among the seven applied values, so it is reported through the header
        // alone.
        EXPECT_FALSE(r.SettingsChanged);
        if (r.Header) send(r.Header->Bytes());
        BuildFrame(job.Chain, frame, 257, 0);
        send(job.Chain.Frame().Bytes());
    }
    const std::string pointPacket{char(15), char(0), char(255), char(255)};
    EXPECT_EQ(sent, (std::vector<std::string>{header({5, 10}), pointPacket, pointPacket, header({5, 40}), pointPacket,
                                              pointPacket}));
}

TEST_F(WithOutputSettings, PassStartSeesChangedPlacementAndUsesItForTheWholePass) {
    ChainJob job;
    job.Start(ReadChainSettings(false, false), ReadHeaderSettings());
    // The settings given at job start are the reference for the first pass, which therefore
    // reports no change.
    EXPECT_FALSE(job.BeginPass(ReadChainSettings(false, false), ReadHeaderSettings(), 0).SettingsChanged);
    OutputSettings.OffsetX = 5;
    PassStartResult r = job.BeginPass(ReadChainSettings(false, false), ReadHeaderSettings(), 0);
    EXPECT_TRUE(r.SettingsChanged);
    EXPECT_FALSE(r.Header.has_value());
    // A change after the pass start waits for the next pass.
    OutputSettings.OffsetX = 100;
    // The chain still works with the offset of 5 taken at the pass start: 255 - 5 = 250. After the
    // next pass start it is 255 - 100 = 155.
    EXPECT_EQ(job.Chain.Run(TPointRecord{0, 0, 0, 1, 0, 0}, 257, 0).X, 250);
    EXPECT_TRUE(job.BeginPass(ReadChainSettings(false, false), ReadHeaderSettings(), 0).SettingsChanged);
    EXPECT_EQ(job.Chain.Run(TPointRecord{0, 0, 0, 1, 0, 0}, 257, 0).X, 155);
    // Inversion is one of the checked values too.
    EXPECT_TRUE(job.BeginPass(ReadChainSettings(false, true), ReadHeaderSettings(), 0).SettingsChanged);
    EXPECT_FALSE(job.BeginPass(ReadChainSettings(false, true), ReadHeaderSettings(), 0).SettingsChanged);
}

TEST(PreviewHandshake, WorkerAndPreviewTakeTurns) {
    // A flag of 1 means a frame is waiting for the preview; 0 means the worker may build the next
    // one.
    std::atomic<uint8_t> flag{1};
    PreviewHandshake h(flag);
    EXPECT_FALSE(h.MayBuild());
    EXPECT_TRUE(h.Waiting());
    h.Taken();
    EXPECT_TRUE(h.MayBuild());
    EXPECT_FALSE(h.Waiting());
    h.Publish();
    EXPECT_EQ(flag.load(), 1);
    h.Reset();
    EXPECT_EQ(flag.load(), 0);
}

TEST(PreviewHandshake, PreviewOnlyEverSeesCompleteFrames) {
    // The worker writes frame n as n lines each holding n; the preview copies whenever a
    // frame waits. Every copy must be one whole frame, and no frame may be seen twice.
    constexpr int kFrames = 2000;
    std::atomic<uint8_t> flag{0};
    // The text has no lock of its own. The flag decides whose turn it is: the worker writes while
    // it is 0, the preview copies while it is 1.
    StringList text;
    std::atomic<bool> done{false};
    std::vector<int> seen;
    bool torn = false;

    std::thread preview([&] {
        PreviewHandshake h(flag);
        // Checking for a waiting frame after done is set keeps the last frame from being lost,
        // since it may be published just before the loop is told to end.
        while (!done.load() || h.Waiting()) {
            if (!h.Waiting()) {
                std::this_thread::yield();
                continue;
            }
            // The copy must be finished before Taken, which lets the worker clear and refill the
            // text.
            const StringList copy = text;
            h.Taken();
            const int n = copy.Count();
            for (int i = 0; i < n; ++i)
                if (copy.Lines()[i] != std::to_string(n)) torn = true;
            seen.push_back(n);
        }
    });
    PreviewHandshake h(flag);
    // The frame number moves on only after a publish, so a turn spent waiting retries the same
    // frame and skips none.
    for (int n = 1; n <= kFrames;) {
        if (!h.MayBuild()) {
            std::this_thread::yield();
            continue;
        }
        text.Clear();
        for (int i = 0; i < n; ++i) text.Add(std::to_string(n));
        // Publishing comes after the last line is added; any earlier and the preview could copy a
        // half-written frame.
        h.Publish();
        ++n;
    }
    done.store(true);
    // The preview thread writes seen and torn without a lock, so they may be read here only after
    // the join.
    preview.join();
    EXPECT_FALSE(torn);
    // The size is asserted first because the loop below indexes up to kFrames - 1.
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(kFrames));
    for (int n = 1; n <= kFrames; ++n) ASSERT_EQ(seen[n - 1], n);
}

TEST(TickStage, RaisedTickCountsOnceUnlessPaused) {
    std::atomic<uint8_t> tick{0};
    int count = 0;
    EXPECT_FALSE(CountFrameTick(tick, false, count));
    tick = 1;
    // The pause leaves the tick raised, so the next call without pause counts it.
    EXPECT_FALSE(CountFrameTick(tick, true, count));  // paused: time stands still
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(CountFrameTick(tick, false, count));
    EXPECT_EQ(count, 1);
    // Until it is cleared, every point counts the raised tick again.
    EXPECT_TRUE(CountFrameTick(tick, false, count));
    ClearFrameTick(tick);
    EXPECT_FALSE(CountFrameTick(tick, false, count));
    EXPECT_EQ(count, 2);
}

}  // namespace
}  // namespace vantoro
