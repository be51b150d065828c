/*
 * Runs segment material on the play worker in two ways: section rows go to the shared row player
 * through callbacks, and a single drawing is looped here until a stop. In the drawing loop a pass
 * takes its settings and, when the preview can accept a new text, sends the points through the
 * effect steps and then the output chain, which yields both the preview text and the frame to
 * send. Both players work on the shared SegmentEffectState and leave their text in
 * SegmentPreviewText for the window.
 */
#include "segment_editor/SegmentPlayers.h"

#include <algorithm>
#include <span>
#include <string>

#include "output/chain/ChainJob.h"
#include "output/chain/EffectSteps.h"
#include "output/chain/PassSteps.h"
#include "output/chain/PreviewLine.h"
#include "output/play/FrameSend.h"
#include "output/play/PlayJobs.h"
#include "output/play/PlayState.h"
#include "output/play/PreviewWake.h"
#include "output/play/SectionRows.h"

namespace vantoro {

namespace {

// The settings of a pass, with PausePlay for the effect stage and the tick stage.
ChainSettings CurrentChainSettings() {
    // The globals are read afresh on each call, so a caller that needs one consistent set for a
    // pass keeps the returned copy.
    ChainSettings s = ReadChainSettings(InvertX.load() != 0, InvertY.load() != 0);
    s.Paused = PausePlay.load() != 0;
    return s;
}

int32_t Clamp255(int32_t v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// The effect stage of a run of points: the interpreter over `steps`, or nothing.
void EffectStage(const EffectProgram* steps, EffectState& state, std::span<EffectPoint> points) {
    if (steps) RunEffectProgram(*steps, state, points);
}

// The effect points of object points [begin, end): start orientation, the colour mode in
// force, the cycle and the chain's point numbers from `number` on.
void StartRun(const TDrawObject& object, size_t begin, size_t end, int mode, int cycle, uint32_t number,
              bool paused, std::vector<EffectPoint>& run) {
    // clear() keeps the capacity, so the caller's buffer is reused from run to run without a new
    // allocation.
    run.clear();
    for (size_t i = begin; i < end; ++i) {
        const TPointD o = StartOrientation(object[i]);
        // `number` is a local copy: from 40, three points get 40, 41 and 42, while the chain's own
        // count is not touched here.
        run.push_back(EffectPoint{o.X, o.Y, mode, cycle, number++, paused});
    }
}

// Raises PreviewDirty and wakes the preview that waits for it.
void Publish(PreviewHandshake& preview, const std::function<void()>& published) {
    // The flag goes up before the wake; the other way round, a woken preview could find it still
    // down and wait again.
    preview.Publish();
    WakePreviews();
    if (published) published();
}

// Hands the built text to the preview and raises PreviewDirty.
void PublishPreview(StringList& text, PreviewHandshake& preview, const std::function<void()>& published) {
    // The text must be in place before the flag is raised, as the flag tells the preview to read
    // it.
    SegmentPreviewText = std::move(text);
    Publish(preview, published);
}

// The usual length of a point's preview text ("255,255,1,255,0,0|").
constexpr size_t kPreviewPointChars = 18;

}  // namespace

TDrawing SegmentDrawingPlayListOf(const TDrawing& drawing) {
    TDrawing list;
    list.reserve(drawing.size());
    for (const TDrawObject& object : drawing) {
        // An empty object still gets an entry, so object indexes match those of the drawing.
        TDrawObject& to = list.emplace_back();
        to.reserve(object.size());
        for (const TPointRecord& p : object) {
            TPointRecord q;
            // For example, -7 becomes 0 and 300 becomes 255.
            q.X = Clamp255(p.X);
            q.Y = Clamp255(p.Y);
            q.Kind = p.Kind;
            q.Color = p.Color;
            // The source's own State is dropped.
            q.State = p.Color;
            q.Blank = p.Blank != 0 ? 1 : 0;
            to.push_back(q);
        }
    }
    return list;
}

// The callbacks capture this function's locals by reference, so `player` must not be used after it
// returns.
void SegmentPlayerRun(const std::vector<TSectionRecord>& rows, const SharedEffectList& effects,
                      const std::function<void()>& published) {
    EffectListReader effectList(effects);
    // The row's effect, looked up again only when the window published a new list.
    const EffectListSnapshot* stepsFrom = nullptr;
    const EffectProgram* steps = nullptr;
    SectionRowsPlayer player;
    player.Tick = &FrameTick;
    player.Effects = &SegmentEffectState;
    player.Settings = CurrentChainSettings;
    player.RowStarted = [&](size_t row, int32_t points) {
        FramePointTotal.store(points);
        PreviewFrameIndex.store(static_cast<int32_t>(row));
        // The next row may name another effect in the same list; without this reset it would keep
        // the steps of the row before.
        stepsFrom = nullptr;
    };
    player.Steps = [&](const TSectionRecord& row) {
        const EffectListSnapshot& list = effectList.Get();
        if (&list != stepsFrom) {
            stepsFrom = &list;
            steps = list.Find(row.EffectName);
        }
        return steps;
    };
    player.WindowMode = [] { return SegmentColorMode.load(); };
    player.PointMode = [](int windowMode, int pointMode) { return ModeInForce(windowMode, pointMode); };
    player.FrameText = [](StringList text) { SegmentPreviewText = std::move(text); };
    player.Published = published;
    PlaySectionRows(rows, player);
}

void SegmentDrawingPlayerRun(const TDrawing& frame, const SharedEffectList& effects,
                             const std::function<void()>& published) {
    ChainJob job;
    EffectState& state = SegmentEffectState;
    EffectListReader effectList(effects);
    PreviewHandshake preview(PreviewDirty);
    preview.Reset();
    SendToPlayDevices(job.Start(CurrentChainSettings(), ReadHeaderSettings()).Bytes());
    const int32_t points = DrawingPointCount(frame);
    FramePointTotal.store(points);
    state.DrawingJobStart(points);
    std::vector<EffectPoint> run;
    run.reserve(kSegmentEffectRun);

    while (!StopRequested()) {
        const ChainSettings settings = CurrentChainSettings();
        const PassStartResult pass = BeginPlayPass(job, settings, ReadHeaderSettings(), state.ColorPhase);
        // No new text is built for this: the preview is woken with SegmentPreviewText as it
        // stands.
        if (pass.SettingsChanged) Publish(preview, published);
        state.DrawingPassStart();
        const bool paused = settings.Paused;
        int mode = SegmentColorMode.load();

        // When the preview cannot take a text, no point is processed in this pass and the frame
        // the chain holds is sent.
        if (preview.MayBuild()) {
            StringList text;
            for (const TDrawObject& object : frame) {
                // Leaves only the object loop; the partial text is still published, and the check
                // after it keeps the frame from being sent.
                if (StopRequested()) break;
                std::string line;
                line.reserve(object.size() * kPreviewPointChars);
                for (size_t begin = 0; begin < object.size(); begin += kSegmentEffectRun) {
                    const size_t end = std::min(object.size(), begin + kSegmentEffectRun);
                    StartRun(object, begin, end, mode, state.ColorPhase, job.Chain.PointNumber(), paused, run);
                    EffectStage(effectList.Get().SelectedSteps(), state, run);
                    // The mode carries over into the next run, even across objects: if the last
                    // point leaves the steps with mode 2, the next run starts with 2 until a new
                    // pass reloads SegmentColorMode. The loop condition guarantees a run of at
                    // least one point, so back() is valid.
                    mode = run.back().ColorMode;
                    for (size_t i = begin; i < end; ++i) {
                        // `run` counts from 0 while `i` counts within the object, hence the shift
                        // by `begin`.
                        const EffectPoint& e = run[i - begin];
                        const ChainOutput out = job.Chain.Finish({e.X, e.Y}, object[i], e.ColorMode, e.Cycle);
                        AppendPreviewPoint(line, out, object[i]);
                    }
                }
                text.Add(std::move(line));
            }
            PublishPreview(text, preview, published);
        }
        if (StopRequested()) break;  // a frame cut short by the stop is not sent
        FrameSend(job.Chain.Frame().Bytes());
    }
}

void RegisterSegmentPlayers() {
    // The player gets a reference to the global list, not a copy, so the list must stay unchanged
    // while the job runs.
    RegisterPlayJob(PlayJobCode::Segment,
                    [](const PlayJobContext&) { SegmentPlayerRun(SectionPlayList, SegmentEffects); });
    RegisterPlayJob(PlayJobCode::SegmentDrawing,
                    [](const PlayJobContext&) { SegmentDrawingPlayerRun(SegmentDrawingPlayList, SegmentEffects); });
}

void UnregisterSegmentPlayers() {
    RegisterPlayJob(PlayJobCode::Segment, {});
    RegisterPlayJob(PlayJobCode::SegmentDrawing, {});
}

}  // namespace vantoro
