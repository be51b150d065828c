#include "output/text/TextPlayers.h"

#include <algorithm>
#include <cstdint>

#include "core/geometry/BorderClip.h"
#include "core/geometry/Coordinates.h"
#include "core/settings/OutputSettings.h"
#include "output/chain/ChainJob.h"
#include "output/devices/Packets.h"
#include "output/play/ColorModes.h"
#include "output/play/FrameSend.h"
#include "output/play/PlayJobs.h"
#include "output/play/PlayState.h"
#include "output/quick/QuickEffects.h"
#include "output/quick/QuickPlayers.h"  // QuickModeInForce
#include "output/text/TextPlayState.h"

namespace vantoro {

namespace {

int32_t InRange(int32_t v, int32_t low, int32_t high) { return v < low ? low : v > high ? high : v; }

int32_t ToInt(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Where a point lies across `edge`, in the walk's terms.
struct EdgeSide {
    bool Outside = false;
    bool OnEdge = false;
    bool StrictlyInside = false;
};

int64_t PositionOf(const TPointRecord& p, TextEdge edge, int32_t shift) {
    const int32_t v = edge == TextEdge::Left || edge == TextEdge::Right ? p.X : p.Y;
    return int64_t{v} + shift;
}

EdgeSide SideOf(int64_t position, TextEdge edge) {
    const bool low = edge == TextEdge::Left || edge == TextEdge::Top;
    const int64_t border = low ? 0 : 255;
    const bool outside = low ? position < border : position > border;
    return {outside, position == border, !outside && position != border};
}

// The crossing of the stroke p-q with the edge, from the points' positions across it.
TPointI Crossing(const TPointRecord& p, const TPointRecord& q, TextEdge edge, int32_t shift) {
    const int32_t pp = ToInt(PositionOf(p, edge, shift));
    const int32_t qp = ToInt(PositionOf(q, edge, shift));
    switch (edge) {
        case TextEdge::Left: return ClipToBorderX0(pp, p.Y, qp, q.Y);
        case TextEdge::Right: return ClipToBorderX255(pp, p.Y, qp, q.Y);
        case TextEdge::Top: return ClipToBorderY0(p.X, pp, q.X, qp);
        case TextEdge::Bottom: return ClipToBorderY255(p.X, pp, q.X, qp);
    }
    return {};
}

TPointRecord BorderPoint(const TPointRecord& p, TPointI at, bool blank) {
    TPointRecord b;
    b.X = at.X;
    b.Y = at.Y;
    b.Kind = 0;
    b.Color = p.Color;
    b.State = 0;
    b.Blank = blank ? 1 : 0;
    return b;
}

size_t PointCount(const TDrawing& frame) {
    size_t n = 0;
    for (const TDrawObject& o : frame) n += o.size();
    return n;
}

// The depth and brightness values of the output settings, as the roll sends them.
DepthPacket CurrentDepthPacket() {
    return {OutputSettings.RedDepth.load(), OutputSettings.GreenDepth.load(), OutputSettings.BlueDepth.load(),
            OutputSettings.Brightness.load()};
}

// One text play: the job's chain and header copy, the depth packet last sent (roll), and the
// frame send.
class TextJob {
public:
    explicit TextJob(TextPlayerKind kind) : kind_(kind) {}

    // Job start: the applied settings, the header (and for the roll the depth packet) to the
    // play devices, the preview flag down, the effect phases and the colour cycle at 0.
    void Start() {
        const ScanHeader header = job_.Start(CurrentSettings(), ReadHeaderSettings());
        ClearPreviewDirty();
        SendToPlayDevices(header.Bytes());
        if (kind_ == TextPlayerKind::Roll) SendDepth(CurrentDepthPacket());
        QuickEffectPhaseValues zero;
        zero.ZoomAmount = 0;
        QuickEffectPhases.Store(zero);
        ColorCycle.store(0);
    }

    // One frame: the header check, the depth check (roll), the chain over every point and one
    // bulk write. Returns when a device has taken the frame, or after the time its points take
    // to scan.
    void Send(const TDrawing& frame) {
        const ChainSettings settings = CurrentSettings();
        const HeaderSettings header = ReadHeaderSettings();
        const HeaderSettings before = job_.Header.Copy();
        const int cycle = ColorCycle.load();
        const PassStartResult pass = BeginPlayPass(job_, settings, header, cycle);
        if (pass.SettingsChanged) RaisePreviewDirty();
        if (kind_ == TextPlayerKind::Roll) {
            const DepthPacket depth = CurrentDepthPacket();
            // A controller that missed the header (it came meanwhile) has missed the depths too.
            const bool deviceMissedIt = pass.Header && header == before;
            if (depth != depth_ || depthUnsent_ || deviceMissedIt) SendDepth(depth, true);
        }
        const int mode = QuickModeInForce(QuickColorMode.load());
        for (const TDrawObject& list : frame)
            for (const TPointRecord& p : list) job_.Chain.Run(p, mode, cycle);
        const size_t total = PointCount(frame);
        if (QuickEffects.SlowDraw.load() <= 0) QuickSlowDrawCount.store(QuickFramePointTotal.load());
        // The preview is asked for a frame once, and again when its colour mode changes, not
        // at every send of a frame held for its stay time.
        if (total > 0 && (fresh_ || mode != shownMode_)) {
            fresh_ = false;
            shownMode_ = mode;
            RaisePreviewDirty();
        }
        FrameSend(job_.Chain.Frame().Bytes());
    }

    // The frame to send from now on is a new one (published to the preview).
    void NewFrame() { fresh_ = true; }

private:
    static ChainSettings CurrentSettings() {
        return ReadChainSettings(InvertX.load() != 0, InvertY.load() != 0, ForcePointFlag.load() != 0);
    }

    // `withinPass`: after the pass start, to the devices that took its header.
    void SendDepth(const DepthPacket& depth, bool withinPass = false) {
        const auto bytes = depth.Bytes();
        depth_ = depth;
        // Sent nowhere: the controller that appears gets it before its first frame.
        depthUnsent_ = !(withinPass ? SendToPassDevices(bytes) : SendToPlayDevices(bytes));
    }

    TextPlayerKind kind_;
    ChainJob job_;
    DepthPacket depth_;
    bool depthUnsent_ = false;
    bool fresh_ = true;
    int shownMode_ = 0;
};

void RunTextPlayer(TextPlayerKind kind, const TextEntries& glyphs) {
    TextJob job(kind);
    job.Start();
    TDrawing window;
    TDrawing frame;
    do {
        TextStepWalk walk(kind, glyphs.size());
        TextStep step;
        bool sentAny = false;
        while (!StopRequested()) {
            const TextStepSettings s = ReadTextStepSettings();
            if (!walk.Next(s, step)) break;
            if (step.NewWindow)
                window = kind == TextPlayerKind::Scroll ? ScrollWindowOf(glyphs, step.Entry, s)
                                                        : RollWindowOf(glyphs, step.Entry, s);
            if (kind == TextPlayerKind::Scroll)
                BuildScrollWindowFrame(window, frame, step.Offset, s.WindowChars);
            else
                BuildRollWindowFrame(window, frame, step.Offset, s.WindowChars);
            TextWindowFrame.Publish(frame);
            job.NewFrame();
            const size_t total = PointCount(frame);
            QuickFramePointTotal.store(total > INT32_MAX ? INT32_MAX : static_cast<int32_t>(total));
            if (QuickEffects.SlowDraw.load() <= 0) QuickSlowDrawCount.store(QuickFramePointTotal.load());

            // Hold the step for its ticks, sending the frame again and again.
            bool sent = false;
            for (int32_t count = 0; count < InRange(TextStayTime.load(), 0, 100) && !StopRequested();) {
                job.Send(frame);
                sent = true;
                if (QuickFrameTick.exchange(0, std::memory_order_acq_rel) != 0 && PausePlay.load() == 0) ++count;
            }
            // A step held for no tick sends nothing; it still takes a moment, so a stay time of
            // 0 (with a roll step of 0, or with Loop) never spins a core.
            if (!sent) PaceIdlePass();
            sentAny = sentAny || sent;
        }
        // No text at all, with Loop on: the passes circle until stopped, at an idle pace.
        if (!sentAny && glyphs.empty() && !StopRequested()) PaceIdlePass();
    } while (!StopRequested() && LoopPlay.load() != 0);
}

}  // namespace

TextStepSettings ReadTextStepSettings() {
    TextStepSettings s;
    s.WindowChars = InRange(TextWindowChars.load(), 1, 20);
    s.RollStep = InRange(TextRollStep.load(), 0, 64);
    s.StayTime = InRange(TextStayTime.load(), 0, 100);
    s.HeightFactor = InRange(TextHeightFactor.load(), 1, 20);
    s.LargeSize = OutputSettings.QuickTextLargeSize.load() != 0;
    return s;
}

bool TextStepWalk::Next(const TextStepSettings& s, TextStep& step) {
    const int32_t wc = InRange(s.WindowChars, 1, 20);
    const int32_t reach = 256 / wc;
    const bool scroll = kind_ == TextPlayerKind::Scroll;
    for (;;) {
        if (entry_ >= entries_) return false;
        bool fresh = false;
        if (!inEntry_) {
            offset_ = scroll ? 0 : reach;
            inEntry_ = true;
            fresh = true;
        } else {
            offset_ = scroll ? offset_ + s.RollStep : offset_ - s.RollStep;
        }
        if (scroll ? offset_ < reach : offset_ > -reach) {
            step = {entry_, offset_, fresh};
            return true;
        }
        ++entry_;
        inEntry_ = false;
    }
}

TDrawing ScrollWindowOf(const TextEntries& glyphs, std::size_t first, const TextStepSettings& s) {
    TDrawing window;
    if (first >= glyphs.size()) return window;
    const std::size_t last = std::min(first + static_cast<std::size_t>(InRange(s.WindowChars, 1, 20)),
                                      glyphs.size() - 1);
    const int32_t rowTop = 128 - 128 / InRange(s.HeightFactor, 1, 20);
    for (std::size_t c = first; c <= last; ++c) {
        TDrawObject& entry = window.emplace_back();
        entry.reserve(glyphs[c].size());
        for (const TPointRecord& p : glyphs[c]) {
            double x = p.X;
            double y = p.Y;
            if (!s.LargeSize) {
                x /= 12.0;
                y /= 9.0;
            }
            TPointRecord q = p;
            q.X = TruncToInt(x);
            q.Y = TruncToInt(rowTop + y);
            entry.push_back(q);
        }
    }
    return window;
}

TDrawing RollWindowOf(const TextEntries& glyphs, std::size_t first, const TextStepSettings& s) {
    TDrawing window;
    const std::size_t end = std::min(first + static_cast<std::size_t>(InRange(s.WindowChars, 1, 20)), glyphs.size());
    for (std::size_t k = first; k < end; ++k) window.push_back(glyphs[k]);
    return window;
}

void ClipAtEdge(TDrawObject& entry, TextEdge edge, int32_t shift) {
    TDrawObject out;
    out.reserve(entry.size() + 8);
    bool blankNext = false;  // the point came back exactly onto the edge
    for (size_t k = 0; k < entry.size(); ++k) {
        TPointRecord p = entry[k];
        if (blankNext) p.Blank = 1;
        blankNext = false;
        const EdgeSide ps = SideOf(PositionOf(p, edge, shift), edge);
        if (!ps.Outside) out.push_back(p);
        if (k + 1 == entry.size()) break;
        const TPointRecord& q = entry[k + 1];
        const EdgeSide qs = SideOf(PositionOf(q, edge, shift), edge);
        if (ps.Outside && qs.StrictlyInside && q.Blank == 0) {
            out.push_back(BorderPoint(p, Crossing(p, q, edge, shift), true));
        } else if (ps.StrictlyInside && qs.Outside && q.Blank == 0) {
            out.push_back(BorderPoint(p, Crossing(p, q, edge, shift), false));
        } else if (ps.Outside && qs.OnEdge) {
            blankNext = true;
        }
    }
    entry = std::move(out);
}

namespace {

// Both frames: entry i placed at (i x pitch) / WindowChars + offset along the moving axis,
// the first entry cut at the near edge, the last (with two or more) at the far edge.
void BuildWindowFrame(const TDrawing& window, TDrawing& frame, int32_t offset, int32_t windowChars, bool across) {
    const int64_t wc = InRange(windowChars, 1, 20);
    const int64_t pitch = across ? 256 : 512;
    frame.clear();
    frame.reserve(window.size());
    for (size_t i = 0; i < window.size(); ++i) {
        TDrawObject& entry = frame.emplace_back();
        entry.reserve(window[i].size());
        const int64_t base = static_cast<int64_t>(i) * pitch / wc;
        for (const TPointRecord& p : window[i]) {
            TPointRecord q = p;
            if (across)
                q.X = ToInt(base + p.X - offset);
            else
                q.Y = ToInt(base + p.Y + offset);
            entry.push_back(q);
        }
    }
    if (frame.empty()) return;
    ClipAtEdge(frame.front(), across ? TextEdge::Left : TextEdge::Top, 0);
    const size_t m = frame.size();
    if (m >= 2) {
        const int64_t last = static_cast<int64_t>(m - 1);
        // The far edge's walk takes the pitch divided first, which may differ by a unit or
        // two from where the entry was placed.
        const int32_t shift = ToInt(pitch / wc * last - last * pitch / wc);
        ClipAtEdge(frame.back(), across ? TextEdge::Right : TextEdge::Bottom, shift);
    }
}

}  // namespace

void BuildScrollWindowFrame(const TDrawing& window, TDrawing& frame, int32_t offset, int32_t windowChars) {
    if (window.empty()) return;
    BuildWindowFrame(window, frame, offset, windowChars, true);
}

void BuildRollWindowFrame(const TDrawing& window, TDrawing& frame, int32_t offset, int32_t windowChars) {
    BuildWindowFrame(window, frame, offset, windowChars, false);
}

void TextScrollPlayerRun(const TextEntries& glyphs) { RunTextPlayer(TextPlayerKind::Scroll, glyphs); }

void VerticalRollPlayerRun(const TextEntries& glyphs) { RunTextPlayer(TextPlayerKind::Roll, glyphs); }

void RegisterTextPlayers() {
    RegisterPlayJob(PlayJobCode::TextScroll, [](const PlayJobContext&) { TextScrollPlayerRun(TextGlyphs); });
    RegisterPlayJob(PlayJobCode::VerticalRoll, [](const PlayJobContext&) { VerticalRollPlayerRun(TextGlyphs); });
}

void UnregisterTextPlayers() {
    RegisterPlayJob(PlayJobCode::TextScroll, {});
    RegisterPlayJob(PlayJobCode::VerticalRoll, {});
}

}  // namespace vantoro
