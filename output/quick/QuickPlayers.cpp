#include "output/quick/QuickPlayers.h"

#include <algorithm>
#include <cstdint>
#include <cstddef>

#include "core/files/DrawingFile.h"
#include "core/geometry/EffectPrimitives.h"
#include "output/chain/ChainJob.h"
#include "output/chain/ColorIndex.h"
#include "output/play/ColorModes.h"
#include "output/play/FrameSend.h"
#include "output/play/PlayJobs.h"
#include "output/play/PlayState.h"

namespace vantoro {

namespace {

int32_t Clamp255(int32_t v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

TPointRecord PlayPoint(const TPointRecord& p, int32_t x, int32_t y) {
    TPointRecord q;
    q.X = Clamp255(x);
    q.Y = Clamp255(y);
    q.Kind = p.Kind;
    q.Color = p.Color;
    q.State = p.Color;
    q.Blank = p.Blank != 0 ? 1 : 0;
    return q;
}

// `phase` moved by one unit up or down and brought into 0..modulo-1.
int Wrap(int phase, int modulo) {
    phase %= modulo;
    return phase < 0 ? phase + modulo : phase;
}

// The rule shared by rotation, the 3D rotations and the moves: a fixed amount in the low
// half, one way in 128..191, the other in 192..255.
void TwoWay(int v, int& counter, int& phase, int fixedScale, int modulo) {
    if (v <= 127) {
        phase = fixedScale * v;
    } else if (v <= 191) {
        if (counter > 191 - v) {
            ++phase;
            counter = 0;
        }
    } else if (counter > 255 - v) {
        --phase;
        counter = 0;
    }
    phase = Wrap(phase, modulo);
}

void OneWay(int v, int& counter, int& phase) {
    if (v <= 127) {
        phase = 4 * v;
    } else if (counter > 255 - v) {
        phase = (phase + 1) % 510;
        counter = 0;
    }
}

ChainSettings CurrentQuickSettings() {
    ChainSettings s = ReadChainSettings(InvertX.load() != 0, InvertY.load() != 0, ForcePointFlag.load() != 0);
    s.Paused = PausePlay.load() != 0;
    return s;
}

int32_t PointTotal(const TDrawing& frames) {
    size_t n = 0;
    for (const TDrawObject& o : frames) n += o.size();
    return n > INT32_MAX ? INT32_MAX : static_cast<int32_t>(n);
}

// What the preview of a drawing or ILDA frame is drawn with besides the frame itself.
struct PreviewLook {
    QuickEffectPhaseValues Phases;
    int Cycle = 0;
    int SlowDrawCount = 0;
    int Mode = 0;
    friend bool operator==(const PreviewLook&, const PreviewLook&) = default;
};

// One player's pass over some objects: live effects, slow-draw stop and the chain at every
// point. `upright` turns the stored y over (ILDA frames, whose y grows upward).
class QuickPass {
public:
    QuickPass(ChainJob& job, LiveEffects& effects) : job_(job), effects_(effects) {}

    // Returns false when the slow draw stopped the pass (what was built is sent).
    bool Object(const TDrawObject& object, bool upright, const ChainSettings& settings, int pointTotal) {
        for (const TPointRecord& p : object) {
            const QuickEffectValues v = ReadQuickEffects();
            effects_.Point(v, settings.Paused, pointTotal);
            QuickEffectPhases.Store(effects_.Phases);
            ColorCycle.store(effects_.Cycle, std::memory_order_relaxed);
            QuickSlowDrawCount.store(effects_.SlowDrawCount, std::memory_order_relaxed);
            const int mode = QuickModeInForce(QuickColorMode.load());
            // The preview is asked for only when what it draws the frame with has changed:
            // a frame that plays unchanged is drawn once, not at every point.
            const PreviewLook look{effects_.Phases, ColorModeUsesCycle(mode) ? effects_.Cycle : 0,
                                   effects_.SlowDrawCount, mode};
            if (!published_ || look != shown_) {
                shown_ = look;
                published_ = true;
                RaisePreviewDirty();
            }
            if (v.SlowDraw > 0 && static_cast<int64_t>(effects_.SlowDrawCount) < job_.Chain.PointNumber()) return false;
            TPointD xy{static_cast<double>(p.X), static_cast<double>(upright ? 255 - p.Y : p.Y)};
            xy = InversionStage(xy, settings.InvertX, settings.InvertY);
            xy = ApplyLiveEffects(effects_.Phases, xy);
            job_.Chain.FinishInverted(xy, p, mode, effects_.Cycle);
        }
        return true;
    }

private:
    ChainJob& job_;
    LiveEffects& effects_;
    PreviewLook shown_;
    bool published_ = false;
};

// Job start shared by both players: the header, and the effects from their start values.
void StartQuickJob(ChainJob& job, LiveEffects& effects) {
    SendToPlayDevices(job.Start(CurrentQuickSettings(), ReadHeaderSettings()).Bytes());
    effects.Phases = QuickEffectPhases.Load();  // the zoom carries over between plays
    effects.JobStart();
    QuickEffectPhases.Store(effects.Phases);
    ColorCycle.store(0);
}

}  // namespace

void LiveEffects::JobStart() {
    const int zoomAmount = Phases.ZoomAmount;
    const int zoomCounter = Phases.ZoomCounter;
    Phases = {};
    Phases.ZoomAmount = zoomAmount;
    Phases.ZoomCounter = zoomCounter;
    Cycle = 0;
    Counters.fill(0);
}

void LiveEffects::Point(const QuickEffectValues& v, bool paused, int pointTotal) {
    if (!paused)
        for (int& c : Counters) ++c;

    TwoWay(v.Rotation, Counters[kRotation], Phases.RotationAngle, 0, 360);
    if (v.Rotation <= 127) Phases.RotationAngle = v.Rotation * 360 / 127 % 360;

    if (v.SlowDraw == 0) {
        SlowDrawCount = pointTotal;
    } else {
        if (Counters[kSlowDraw] > 255 - v.SlowDraw) {
            ++SlowDrawCount;
            Counters[kSlowDraw] = 0;
        }
        if (SlowDrawCount > pointTotal) SlowDrawCount = 0;
    }

    OneWay(v.HStretch, Counters[kHStretch], Phases.HStretchPhase);
    OneWay(v.VStretch, Counters[kVStretch], Phases.VStretchPhase);
    TwoWay(v.HRotate, Counters[kHRotate], Phases.HRotatePhase, 2, 256);
    TwoWay(v.VRotate, Counters[kVRotate], Phases.VRotatePhase, 2, 256);
    TwoWay(v.HMove, Counters[kHMove], Phases.HMovePhase, 4, 510);
    TwoWay(v.VMove, Counters[kVMove], Phases.VMovePhase, 4, 510);

    if (Counters[kColorSpeed] > 255 - v.ColorSpeed) {
        Cycle = (Cycle + 1) % kColorCycleLength;
        Counters[kColorSpeed] = 0;
    }

    int& zc = Phases.ZoomCounter;
    int& zoomCounter = Counters[kZoom];
    if (v.Zoom >= 212) {
        if (zoomCounter > 255 - v.Zoom) {
            zc = (zc + 1) % 256;
            Phases.ZoomAmount = zc > 127 ? 256 - zc : zc;
            zoomCounter = 0;
        }
    } else if (v.Zoom >= 170) {
        if (zoomCounter > 211 - v.Zoom) {
            if (--zc < 0) zc += 127;
            Phases.ZoomAmount = zc;
            zoomCounter = 0;
        }
    } else if (v.Zoom >= 128) {
        if (zoomCounter > 169 - v.Zoom) {
            zc = (zc + 1) % 127;
            Phases.ZoomAmount = zc;
            zoomCounter = 0;
        }
    } else {
        Phases.ZoomAmount = v.Zoom == 0 ? 127 : v.Zoom;
    }
}

TPointD ApplyLiveEffects(const QuickEffectPhaseValues& ph, TPointD p) {
    p = ScaleAboutCentre(ph.ZoomAmount, p.X, p.Y);
    p = RotateAboutCentre(ph.RotationAngle, p.X, p.Y);
    p.X = FoldCoordX(ph.HRotatePhase, p.X);
    p.Y = FoldCoordY(ph.VRotatePhase, p.Y);
    p.X = BounceMoveX(ph.HMovePhase, p.X);
    p.Y = BounceMoveY(ph.VMovePhase, p.Y);
    p.X = StretchCoordX(ph.HStretchPhase, p.X);
    p.Y = StretchCoordY(ph.VStretchPhase, p.Y);
    return p;
}

int QuickModeInForce(int mode) { return mode < 0 || mode > kColorModeRnd3 ? 0 : mode; }

TDrawing QuickDrawingPlayListOf(const TDrawing& drawing) {
    TDrawing list;
    list.reserve(drawing.size());
    for (const TDrawObject& object : drawing) {
        TDrawObject& to = list.emplace_back();
        to.reserve(object.size());
        for (const TPointRecord& p : object) to.push_back(PlayPoint(p, p.X, p.Y));
    }
    return list;
}

std::vector<TDrawObject> QuickIldaPlayListOf(const TILDAimage& image) {
    std::vector<TDrawObject> list;
    list.reserve(image.IldaFrames.size());
    for (const TILDAframe& frame : image.IldaFrames) {
        TDrawObject& to = list.emplace_back();
        to.reserve(frame.Points.size());
        for (const TPointRecord& p : frame.Points) to.push_back(PlayPoint(p, p.X + 128, p.Y + 128));
    }
    return list;
}

bool PrepareDrawingFrames(const std::string& path, TDrawing& drawingObjects, TDrawing& frames) {
    frames.clear();
    if (path.empty()) return false;
    ReadDrawingFile(path, drawingObjects, 1);  // a missing file gives an empty drawing
    if (drawingObjects.empty()) return false;
    frames = QuickDrawingPlayListOf(drawingObjects);
    return true;
}

IldaPreparation PrepareIldaFrames(const std::string& path, bool usePreviewImage, TILDAimage& ildaImage,
                                  TILDAimage& previewImage, std::vector<TDrawObject>& frames) {
    IldaPreparation result;
    if (!usePreviewImage) {
        const IldaReadResult read = ReadIldaFile(path, ildaImage);  // missing: an empty image
        result.ReadError = read == IldaReadResult::ReadError;
        previewImage = ildaImage;
    }
    frames = QuickIldaPlayListOf(previewImage);
    result.HasFrames = !frames.empty();
    return result;
}

void IldaReadErrorNotice::BeginChain() {
    chainReported_ = std::move(previewReported_);
    previewReported_.clear();
}

bool IldaReadErrorNotice::Note(const std::string& path, const IldaPreparation& read, bool byPreview) {
    if (!read.ReadError) {
        chainReported_.erase(path);
        previewReported_.erase(path);
        if (lastPreviewReport_ == path) lastPreviewReport_.reset();
        return false;
    }
    if (byPreview) {
        if (lastPreviewReport_ == path || chainReported_.contains(path)) return false;
        lastPreviewReport_ = path;
        previewReported_.insert(path);
        return true;
    }
    if (previewReported_.contains(path)) {
        chainReported_.insert(path);
        return false;
    }
    return chainReported_.insert(path).second;
}

std::optional<int> NextPlayItem(int mode, int selected, int count) {
    if (count <= 0 || selected < 0 || selected >= count) return std::nullopt;
    switch (mode) {
        case QuickPlayMode::SingleLoop: return selected;
        case QuickPlayMode::InOrder:
            if (selected >= count - 1) return std::nullopt;
            return selected + 1;
        case QuickPlayMode::LoopInOrder: return selected >= count - 1 ? 0 : selected + 1;
        default: return std::nullopt;  // "single", nothing chosen, or no known mode
    }
}

void DrawingPlayerRun(const TDrawing& frames) {
    ChainJob job;
    LiveEffects effects;
    StartQuickJob(job, effects);
    const int32_t total = PointTotal(frames);
    QuickFramePointTotal.store(total);
    if (ReadQuickEffects().SlowDraw < 1) effects.SlowDrawCount = total;
    QuickSlowDrawCount.store(effects.SlowDrawCount);
    QuickPass pass(job, effects);

    while (!StopRequested()) {
        const ChainSettings settings = CurrentQuickSettings();
        if (BeginPlayPass(job, settings, ReadHeaderSettings(), effects.Cycle).SettingsChanged) RaisePreviewDirty();
        if (ReadQuickEffects().SlowDraw < 1) effects.SlowDrawCount = total;
        for (const TDrawObject& object : frames) {
            if (StopRequested() || !pass.Object(object, false, settings, total)) break;
        }
        if (StopRequested()) break;  // a frame cut short by the stop is not sent
        FrameSend(job.Chain.Frame().Bytes());
    }
}

bool IldaPlayerRun(const std::vector<TDrawObject>& frames) {
    ChainJob job;
    LiveEffects effects;
    StartQuickJob(job, effects);
    effects.SlowDrawCount = 0;
    QuickSlowDrawCount.store(0);
    QuickPass pass(job, effects);
    size_t shownFrame = SIZE_MAX;  // the frame the preview was last asked to show

    do {
        for (size_t n = 0; n < frames.size() && !StopRequested(); ++n) {
            const TDrawObject& frame = frames[n];
            const int32_t total = frame.size() > INT32_MAX ? INT32_MAX : static_cast<int32_t>(frame.size());
            QuickIldaFrameIndex.store(static_cast<int32_t>(n));
            QuickFramePointTotal.store(total);
            // A file of one frame starts that frame again at every tick: it is shown once. A new
            // frame lasts one tick: news the preview may not keep waiting.
            if (n != shownFrame) RaisePreviewDirty(PreviewNews::Pressing);
            shownFrame = n;
            // The header check belongs to the frame's start: a scan rate or blank delay changed
            // while a frame plays goes out with the next frame. The passes in between check the
            // settings only (against the header in force, which a controller that comes while
            // the frame plays still gets before its first frame).
            const HeaderSettings frameHeader = ReadHeaderSettings();
            bool frameStart = true;
            while (!StopRequested()) {
                if (QuickFrameTick.exchange(0, std::memory_order_acq_rel) != 0 && PausePlay.load() == 0) break;
                const ChainSettings settings = CurrentQuickSettings();
                const HeaderSettings header = frameStart ? frameHeader : job.Header.Copy();
                frameStart = false;
                if (BeginPlayPass(job, settings, header, effects.Cycle).SettingsChanged) RaisePreviewDirty();
                if (ReadQuickEffects().SlowDraw < 1) effects.SlowDrawCount = total;
                pass.Object(frame, true, settings, total);
                if (StopRequested()) break;
                FrameSend(job.Chain.Frame().Bytes());
            }
        }
        // An empty list with Loop on circles until stopped, without spinning a core.
        if (frames.empty() && LoopPlay.load() != 0 && !StopRequested()) PaceIdlePass();
    } while (LoopPlay.load() != 0 && !StopRequested());
    // A file without frames has no natural end: under the looping play modes it would start
    // the next worker at once, again and again.
    return !StopRequested() && !frames.empty();
}

void RegisterQuickPlayers(const TDrawing& drawingFrames, const std::vector<TDrawObject>& ildaFrames,
                          std::function<void()> ildaNaturalEnd) {
    RegisterPlayJob(PlayJobCode::QuickDrawing,
                    [&drawingFrames](const PlayJobContext&) { DrawingPlayerRun(drawingFrames); });
    RegisterPlayJob(PlayJobCode::QuickIlda,
                    [&ildaFrames, naturalEnd = std::move(ildaNaturalEnd)](const PlayJobContext& context) {
                        if (IldaPlayerRun(ildaFrames) && naturalEnd) context.RequestNaturalEnd(naturalEnd);
                    });
}

void UnregisterQuickPlayers() {
    RegisterPlayJob(PlayJobCode::QuickDrawing, {});
    RegisterPlayJob(PlayJobCode::QuickIlda, {});
}

}  // namespace vantoro
