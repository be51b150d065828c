/*
 * Plays the edited drawing as a repeating frame. PlayListOf makes the scaled copy, and the
 * registered job streams DrawingPlayList through the output chain until a stop is requested, then
 * reports back through its context.
 */
#include "picture_editor/DrawingPlayer.h"

#include "output/chain/ChainJob.h"
#include "output/chain/ColorIndex.h"
#include "output/chain/FrameBuild.h"
#include "output/play/FrameSend.h"
#include "output/play/PlayJobs.h"
#include "output/play/PlayState.h"

namespace vantoro {

TDrawing DrawingPlayList;

namespace {

// Canvas 511 gives 255, 600 gives 300 and is clamped to 255, and -3 gives -1 and becomes 0.
int32_t HalfClamped(int32_t v) {
    const int32_t half = v / 2;  // toward zero
    return half < 0 ? 0 : half > 255 ? 255 : half;
}

// Called anew for each pass, so a change of InvertX or InvertY takes effect while the drawing
// plays.
ChainSettings CurrentChainSettings() {
    return ReadChainSettings(InvertX.load() != 0, InvertY.load() != 0);
}

}  // namespace

TPointRecord PlayListPoint(const TPointRecord& p) {
    TPointRecord q;
    q.X = HalfClamped(p.X);
    q.Y = HalfClamped(p.Y);
    q.Kind = p.Kind;
    q.Color = p.Color;
    // Overwrites the editor's State, so a point's selection mark does not reach the play list.
    q.State = p.Color;
    q.Blank = p.Blank != 0 ? 1 : 0;
    return q;
}

TDrawing PlayListOf(const TDrawing& drawing) {
    TDrawing list;
    list.reserve(drawing.size());
    for (const TDrawObject& object : drawing) {
        TDrawObject& to = list.emplace_back();
        to.reserve(object.size());
        for (const TPointRecord& p : object) to.push_back(PlayListPoint(p));
    }
    return list;
}

void DrawingStreamRun(const TDrawing& playList) {
    ChainJob job;
    const ScanHeader header = job.Start(CurrentChainSettings(), ReadHeaderSettings());
    // The header goes out before the loop, ahead of the first frame.
    SendToPlayDevices(header.Bytes());

    while (!StopRequested()) {
        BeginPlayPass(job, CurrentChainSettings(), ReadHeaderSettings(), 0);
        const bool whole = BuildFrame(job.Chain, playList, kColorModeAuto, 0, nullptr, &StopPlay);
        // A frame cut short, or finished just as the stop came, is not sent.
        if (!whole || StopRequested()) break;
        FrameSend(job.Chain.Frame().Bytes());
    }
}

void RegisterDrawingPlayer(std::function<void()> reportOver) {
    RegisterPlayJob(PlayJobCode::DrawingStream, [reportOver = std::move(reportOver)](const PlayJobContext& context) {
        DrawingStreamRun(DrawingPlayList);
        // Runs once the stream has returned; an empty `reportOver` is skipped.
        if (reportOver) context.Show(reportOver);
    });
}

// Replaces the job with an empty function.
void UnregisterDrawingPlayer() { RegisterPlayJob(PlayJobCode::DrawingStream, {}); }

}  // namespace vantoro
