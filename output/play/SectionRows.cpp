#include "output/play/SectionRows.h"

#include <algorithm>
#include <string>

#include "output/chain/ChainJob.h"
#include "output/chain/PassSteps.h"
#include "output/chain/PreviewLine.h"
#include "output/play/FrameSend.h"
#include "output/play/PlayState.h"

namespace vantoro {

namespace {

// The usual length of a point's preview text ("255,255,1,255,0,0|").
constexpr size_t kPreviewPointChars = 18;

// Tick stage, counting half: whether the tick flag is raised now, and the tick counted unless
// play is paused. Only a tick seen here is cleared after the run's effect stage, so a tick
// raised in between is left for the next run instead of being lost.
bool TakeTick(const std::atomic<uint8_t>& tick, bool paused, int& ticks) {
    const bool raised = tick.load(std::memory_order_acquire) == 1;
    if (raised && !paused) ++ticks;
    return raised;
}

// The rows of one job.
class RowLoop {
public:
    explicit RowLoop(const SectionRowsPlayer& player) : p_(player), preview_(PreviewDirty) { run_.reserve(kSectionRowRun); }

    void Play(const std::vector<TSectionRecord>& rows) {
        preview_.Reset();
        SendToPlayDevices(job_.Start(p_.Settings(), ReadHeaderSettings()).Bytes());
        for (;;) {
            for (size_t r = 0; r < rows.size() && !StopRequested(); ++r) Row(r, rows[r]);
            if (LoopPlay.load() == 0 || StopRequested()) break;
            if (rows.empty()) PaceIdlePass();  // an empty segment circles until stopped
        }
    }

private:
    void Publish() {
        preview_.Publish();
        WakePreviews();
        if (p_.Published) p_.Published();
    }

    void Row(size_t index, const TSectionRecord& row) {
        EffectState& state = *p_.Effects;
        std::atomic<uint8_t>& tick = *p_.Tick;
        const TDrawing& frame = *row.FrameDrawing;
        const int32_t points = DrawingPointCount(frame);
        state.RowStart(points);
        if (p_.RowStarted) p_.RowStarted(index, points);
        Publish();
        int ticks = 0;

        while (!StopRequested()) {
            const ChainSettings settings = p_.Settings();
            if (BeginPlayPass(job_, settings, ReadHeaderSettings(), state.ColorPhase).SettingsChanged) Publish();
            const bool paused = settings.Paused;

            if (frame.empty()) {
                const bool raised = TakeTick(tick, paused, ticks);
                if (ticks > row.Time) break;
                if (raised) ClearFrameTick(tick);
            }

            if (preview_.MayBuild()) {
                StringList text;
                bool rowOver = false;
                for (const TDrawObject& object : frame) {
                    if (rowOver) break;
                    // Each point's mode is the one the point before it left (slow draw sets it;
                    // otherwise it stays the row's).
                    int objectMode = row.Color;
                    std::string line;
                    line.reserve(object.size() * kPreviewPointChars);
                    for (size_t begin = 0; begin < object.size(); begin += kSectionRowRun) {
                        const bool raised = TakeTick(tick, paused, ticks);
                        if (ticks > row.Time) {
                            rowOver = true;  // the tick stays raised for the next row
                            break;
                        }
                        const size_t end = std::min(object.size(), begin + kSectionRowRun);
                        run_.clear();
                        uint32_t number = job_.Chain.PointNumber();
                        for (size_t i = begin; i < end; ++i) {
                            const TPointD o = StartOrientation(object[i]);
                            run_.push_back(EffectPoint{o.X, o.Y, objectMode, state.ColorPhase, number++, paused});
                        }
                        if (const EffectProgram* steps = p_.Steps(row)) RunEffectProgram(*steps, state, run_);
                        if (p_.EffectRan) p_.EffectRan();
                        objectMode = run_.back().ColorMode;
                        if (raised) ClearFrameTick(tick);
                        const int windowMode = p_.WindowMode();
                        for (size_t i = begin; i < end; ++i) {
                            const EffectPoint& e = run_[i - begin];
                            const ChainOutput out =
                                job_.Chain.Finish({e.X, e.Y}, object[i], p_.PointMode(windowMode, e.ColorMode), e.Cycle);
                            AppendPreviewPoint(line, out, object[i]);
                        }
                    }
                    text.Add(std::move(line));
                }
                p_.FrameText(std::move(text));
                Publish();
            }

            if (ticks > row.Time) break;  // the frame cut short is not sent
            FrameSend(job_.Chain.Frame().Bytes());
        }
    }

    const SectionRowsPlayer& p_;
    ChainJob job_;
    PreviewHandshake preview_;
    std::vector<EffectPoint> run_;
};

}  // namespace

int32_t DrawingPointCount(const TDrawing& drawing) {
    size_t n = 0;
    for (const TDrawObject& o : drawing) n += o.size();
    return n > INT32_MAX ? INT32_MAX : static_cast<int32_t>(n);
}

void PlaySectionRows(const std::vector<TSectionRecord>& rows, const SectionRowsPlayer& player) {
    RowLoop(player).Play(rows);
}

}  // namespace vantoro
