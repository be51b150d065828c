#include "output/show/ShowTracks.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <optional>
#include <span>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "core/render/ColorTable.h"
#include "core/textformats/SectionFile.h"
#include "core/textformats/ShowFile.h"
#include "output/chain/ChainJob.h"
#include "output/chain/PassSteps.h"
#include "output/chain/PreviewLine.h"
#include "output/play/DeviceTargets.h"
#include "output/play/FrameSend.h"
#include "output/play/PlayState.h"
#include "output/show/ShowState.h"
#include "platform/Errors.h"

namespace vantoro {

std::array<ShowTrackState, kShowTrackCount> ShowTracks;
std::string ShowProgramFolder;

namespace {

// The wait of a write no controller took: a sleep, unless SetShowTrackWait installed another.
ShowTrackWait UntakenWriteWait;
// What a track calls as it begins (SetShowTrackBegin).
ShowTrackBegin TrackBegins;

}  // namespace

void SetShowTrackWait(ShowTrackWait wait) { UntakenWriteWait = std::move(wait); }
void SetShowTrackBegin(ShowTrackBegin begin) { TrackBegins = std::move(begin); }

void RaiseShowTicks() {
    for (ShowTrackState& t : ShowTracks) {
        t.ClockTick.store(1, std::memory_order_release);
        t.FrameTick.store(1, std::memory_order_release);
    }
}

void ClearShowTicks() {
    for (ShowTrackState& t : ShowTracks) {
        t.ClockTick.store(0, std::memory_order_release);
        t.FrameTick.store(0, std::memory_order_release);
    }
}

bool AnyTrackRunning() {
    return std::any_of(ShowTracks.begin(), ShowTracks.end(), [](const ShowTrackState& t) { return t.Running.load() != 0; });
}

namespace {

// The speed bytes of the track headers.
constexpr uint8_t kSegmentHeaderSpeed = 21;
constexpr uint8_t kFrameListHeaderSpeed = 0;

// One effect of the segment file being played, decoded once when its row starts.
struct TrackEffect {
    std::string Name;
    EffectProgram Program;
};

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string LowerExtension(const std::string& fileName) {
    const size_t dot = fileName.rfind('.');
    if (dot == std::string::npos) return {};
    std::string ext = fileName.substr(dot);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

ChainSettings CurrentChainSettings() {
    ChainSettings s = ReadChainSettings(InvertX.load() != 0, InvertY.load() != 0);
    s.Paused = PausePlay.load() != 0;
    return s;
}

// Everything one track's worker works with while it plays.
class Track {
public:
    explicit Track(int index) : t_(index), s_(ShowTracks[index]) {}

    void Run() {
        if (TrackBegins) TrackBegins(t_);
        // A track whose thread runs only after a Stop (or after a newer Play, which stops this
        // play before it starts its own) has nothing to play: it leaves ShowStarted as the
        // stop left it and plays no row. StopPlay is cleared again only once this play's
        // workers are joined, so a stop seen here is this play's.
        if (!MarkShowStarted()) {
            s_.Running.store(0);
            return;
        }
        s_.Running.store(1);
        applied_ = AppliedSettingsOf(CurrentChainSettings());
        // PreviewDirty is not cleared here: the show's start cleared it before any track ran,
        // and a track that starts later must not take away a picture another track handed
        // over, or that track would wait for the preview for ever.
        s_.Clock.store(0);
        const TSequenceTrack& rows = PlayingShow.Track(t_ + 1);
        for (size_t i = 0; i < rows.size() && !StopRequested(); ++i) {
            const TSequenceRecord& row = rows[i];
            s_.RowIndex.store(static_cast<int32_t>(i));
            const std::string kind = LowerExtension(row.FileName);
            const int64_t clock = s_.Clock.load();
            int64_t end = clock + row.Time;
            if (i + 1 < rows.size()) end = std::max<int64_t>(rows[i + 1].Start, end);
            s_.RowEnd = end;
            s_.RowStart = clock;
            RaisePreviewDirty();
            while (s_.Clock.load() < s_.RowEnd && !StopRequested()) {
                if (kind == ".ilf") {
                    FrameListRow(row);
                } else if (kind == ".sec") {
                    SegmentRow(row);
                } else {
                    ClockTickStage();
                    PaceIdlePass();
                }
            }
        }
        s_.Running.store(0);
    }

private:
    // Clock-tick stage: a raised clock tick advances the clock unless play is paused.
    void ClockTickStage() {
        if (s_.ClockTick.load(std::memory_order_acquire) == 1) {
            s_.ClockTick.store(0, std::memory_order_release);
            if (PausePlay.load() == 0) s_.Clock.fetch_add(1);
        }
    }

    bool ClockPast(int64_t length) const { return length + s_.RowStart < s_.Clock.load(); }

    // The track's device, worked out before every header and newly built frame: the device
    // chosen for the track when the last controller scan found it, else none (the track then
    // plays on without output, and never writes to a controller the operator has not seen).
    const std::string& WorkOutDevice() {
        const int32_t n = ShowTrackDevice[t_].load();
        std::string name = n >= 0 ? TrackDevicePrefix + std::to_string(n) : std::string();
        if (!name.empty() && !CurrentDeviceTargets()->Detected(name)) name.clear();
        TrackDeviceName[t_] = std::move(name);
        return TrackDeviceName[t_];
    }

    // One write to the track device, an empty one included. A write that no controller took
    // (none there, or nothing in it) waits the time its points would take to scan at the speed
    // byte of the track's own header (at least kIdlePassWait), so the track keeps the pace a
    // controller would give it, in step with the other tracks and the music.
    void Send(std::span<const uint8_t> bytes) {
        const std::string& name = TrackDeviceName[t_];
        if (!name.empty() && SendToDevice(name, bytes)) return;
        const std::chrono::nanoseconds wait = UntakenFrameWait(bytes.size(), speedInForce_);
        if (UntakenWriteWait) {
            UntakenWriteWait(t_, wait);
        } else {
            std::this_thread::sleep_for(wait);
        }
    }

    void SendHeader(ScanHeader header) {
        WorkOutDevice();
        speedInForce_ = header.Speed;
        const auto bytes = header.Bytes();
        if (!TrackDeviceName[t_].empty()) SendToDevice(TrackDeviceName[t_], bytes);
    }

    void HeaderCheck(uint8_t speed) {
        if (const std::optional<ScanHeader> h = header_.Check(ReadHeaderSettings(), speed)) SendHeader(*h);
    }

    // Settings check and pass start of the chain.
    ChainSettings BeginPass(int cycle) {
        const ChainSettings settings = CurrentChainSettings();
        if (SettingsCheck(applied_, AppliedSettingsOf(settings))) RaisePreviewDirty();
        chain_.BeginPass(settings, cycle);
        return settings;
    }

    // The segment's effects, from its file in the Section folder, found as the row's content
    // was (letter case ignored; a name that would leave the folder finds nothing). A file that
    // cannot be found or read, or holds no effect list, plays its rows without effects.
    void ReadEffects(const std::string& fileName) {
        effects_.clear();
        StringList names;
        std::vector<StringList> steps;
        try {
            const std::string path = FindLibraryFile(ShowProgramFolder, "Section", fileName);
            if (path.empty()) return;
            const StringList lines = StringList::LoadFromFile(path);
            int at = -1;
            for (int i = 0; i < lines.Count(); ++i) {
                if (EqualIgnoringCase(lines[i], kEffectListTag)) {
                    at = i;
                    break;
                }
            }
            if (at >= 0) {
                for (int i = at + 1; i < lines.Count(); ++i) {
                    const std::string& line = lines[i];
                    if (line.find(kEffectNamePrefix) != std::string::npos) {
                        names.Add(line.size() > kEffectNamePrefix.size() ? line.substr(kEffectNamePrefix.size()) : std::string());
                        steps.emplace_back();
                    } else if (!steps.empty()) {
                        steps.back().Add(line);
                    }
                }
            }
        } catch (const std::exception&) {
            names.Clear();
            steps.clear();
        }
        for (int i = 0; i < names.Count(); ++i) {
            std::vector<std::string> lines;
            for (int k = 0; k < steps[i].Count(); ++k) lines.push_back(steps[i][k]);
            effects_.push_back({names[i], DecodeEffectSteps(ParseEffectSteps(lines))});
        }
    }

    const EffectProgram* FindEffect(const std::string& name) const {
        for (const TrackEffect& e : effects_)
            if (EqualIgnoringCase(e.Name, name)) return &e.Program;
        return nullptr;
    }

    // Waits until the preview took the last text; ends at a stop or when no preview runs.
    void WaitForPreview() {
        while (PreviewReady[t_].load(std::memory_order_acquire) != 0 && !StopRequested() &&
               ShowPreviewRunning.load(std::memory_order_acquire) != 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

    // Row start of the effect state: phases, colour cycle and move offsets back to 0; the zoom
    // and the counters keep their values.
    void EffectRowStart(int32_t points) {
        EffectState& e = s_.Effects;
        e.RoAngle = 0;
        e.HsPhase = e.VsPhase = e.HrPhase = e.VrPhase = e.HbPhase = e.VbPhase = 0;
        e.ColorPhase = 0;
        e.MoveOffsetX = e.MoveOffsetY = 0;
        e.FramePointTotal = points;
        e.SlowDrawCount = points;
        s_.ColorCycle.store(0);
    }

    void SegmentRow(const TSequenceRecord& showRow) {
        PreviewReady[t_].store(0, std::memory_order_release);
        ClockTickStage();
        ReadEffects(showRow.FileName);
        StringList lastComplete;
        bool rowOver = false;
        for (size_t k = 0; k < showRow.Sections.size() && !rowOver; ++k) {
            if (StopRequested()) return;
            ClockTickStage();
            if (ClockPast(showRow.Time)) break;
            const TSectionRecord& row = showRow.Sections[k];
            const TDrawing& frame = *row.FrameDrawing;
            s_.SegmentRowIndex.store(static_cast<int32_t>(k));
            size_t total = 0;
            for (const TDrawObject& o : frame) total += o.size();
            const int32_t points = static_cast<int32_t>(std::min<size_t>(total, INT32_MAX));
            int ticks = 0;
            RaisePreviewDirty();
            EffectRowStart(points);
            SendHeader(header_.Start(ReadHeaderSettings(), kSegmentHeaderSpeed));
            const EffectProgram* steps = FindEffect(row.EffectName);

            while (!StopRequested() && ticks < row.Time) {
                ClockTickStage();
                if (ClockPast(showRow.Time)) {
                    rowOver = true;
                    break;
                }
                HeaderCheck(kSegmentHeaderSpeed);
                const ChainSettings settings = BeginPass(s_.Effects.ColorPhase);
                const bool paused = settings.Paused;
                if (frame.empty()) {
                    if (s_.FrameTick.load(std::memory_order_acquire) == 1 && !paused) ++ticks;
                    s_.FrameTick.store(0, std::memory_order_release);
                    if (ticks > row.Time) break;
                }
                WaitForPreview();
                if (StopRequested()) return;
                StringList text;
                bool cut = false;
                for (const TDrawObject& object : frame) {
                    int objectMode = row.Color;
                    if (ticks > row.Time) {
                        cut = true;
                        break;
                    }
                    std::string line;
                    for (const TPointRecord& p : object) {
                        ClockTickStage();
                        if (s_.FrameTick.load(std::memory_order_acquire) == 1 && !paused) ++ticks;
                        const TPointD o = StartOrientation(p);
                        EffectPoint e{o.X, o.Y, objectMode, s_.Effects.ColorPhase, chain_.PointNumber(), paused};
                        if (steps) RunEffectProgram(*steps, s_.Effects, e);
                        objectMode = e.ColorMode;
                        s_.FrameTick.store(0, std::memory_order_release);
                        if (ticks > row.Time) {
                            cut = true;
                            break;
                        }
                        const int mode = ModeInForce(ShowColorMode.load(), e.ColorMode);
                        const ChainOutput out = chain_.Finish({e.X, e.Y}, p, mode, e.Cycle);
                        AppendPreviewPoint(line, out, p);
                    }
                    text.Add(std::move(line));
                    if (cut) break;
                }
                s_.ColorCycle.store(s_.Effects.ColorPhase);
                if (!cut) lastComplete = text;
                PublishTrackPreview(t_, std::move(text));
                RaisePreviewDirty();
                WorkOutDevice();
                Send(chain_.Frame().Bytes());
            }
        }
        if (StopRequested()) return;
        EndOfRowHold(lastComplete);
    }

    // Keeps the last complete frame on the controller until the row's end; the clock counts
    // the writes.
    void EndOfRowHold(const StringList& lastComplete) {
        if (s_.Clock.load() >= s_.RowEnd || StopRequested()) return;
        // The hold sends a frame it builds: to the track's device as chosen now, also when the
        // row built no frame of its own (a segment without rows).
        WorkOutDevice();
        WaitForPreview();
        PublishTrackPreview(t_, lastComplete);
        RaisePreviewDirty();
        std::vector<uint8_t> frame;
        std::vector<PreviewPoint> points;
        for (int i = 0; i < lastComplete.Count(); ++i) {
            ParsePreviewLine(lastComplete[i], points);
            for (const PreviewPoint& p : points) {
                const uint32_t c = PaletteColor(static_cast<uint8_t>(p.Index));
                const PointPacket packet{PointColourBits(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF),
                                         PointStatusBits(p.Blank, 0), static_cast<uint8_t>(p.X),
                                         static_cast<uint8_t>(p.Y)};
                const auto b = packet.Bytes();
                frame.insert(frame.end(), b.begin(), b.end());
            }
        }
        while (s_.Clock.load() < s_.RowEnd && !StopRequested()) {
            s_.Clock.fetch_add(1);
            Send(frame);
        }
    }

    // Colour pacing of frame-list rows: the cycle steps once every 121 points.
    void ColourPacing() {
        std::array<int32_t, 2>& c = s_.CycleCounters;
        if (c[0] > 10) {
            c[0] = 0;
            ++c[1];
            if (c[1] > 10) {
                c[1] = 0;
                s_.ColorCycle.store((s_.ColorCycle.load() + 1) % 232);
                RaisePreviewDirty();
            }
        }
        ++c[0];
    }

    void FrameListRow(const TSequenceRecord& showRow) {
        s_.ColorCycle.store(0);
        ClockTickStage();
        SendHeader(header_.Start(ReadHeaderSettings(), kFrameListHeaderSpeed));
        chain_.Frame().Clear();
        bool over = false;
        for (size_t j = 0; j < showRow.IlfFrames.size() && !over; ++j) {
            ClockTickStage();
            s_.FrameIndex.store(static_cast<int32_t>(j));
            RaisePreviewDirty();
            int64_t hold = 0;
            s_.FrameTick.store(0, std::memory_order_release);
            HeaderCheck(kFrameListHeaderSpeed);
            const TDrawing& frame = showRow.IlfFrames[j];
            while (!StopRequested()) {
                ClockTickStage();
                // FrameHold x Time can pass 32 bits.
                const int64_t frameHold = ShowFrameHold.load();
                if (ClockPast(frameHold * showRow.Time)) {
                    over = true;
                    break;
                }
                if (s_.FrameTick.load(std::memory_order_acquire) == 1) {
                    s_.FrameTick.store(0, std::memory_order_release);
                    if (PausePlay.load() == 0) ++hold;
                }
                if (hold > frameHold - 1) break;
                const ChainSettings settings = BeginPass(s_.ColorCycle.load());
                for (const TDrawObject& object : frame) {
                    for (const TPointRecord& p : object) {
                        ClockTickStage();
                        if (!settings.Paused) ColourPacing();
                        chain_.Run(p, ShowColorMode.load(), s_.ColorCycle.load());
                    }
                }
                WorkOutDevice();
                Send(chain_.Frame().Bytes());
            }
            if (StopRequested()) return;
        }
        while (s_.Clock.load() < s_.RowEnd && !StopRequested()) {
            s_.Clock.fetch_add(1);
            Send(chain_.Frame().Bytes());
        }
    }

    int t_;
    ShowTrackState& s_;
    PointChain chain_;
    HeaderCopy header_;
    AppliedSettingsT applied_{};
    // The speed byte of the header the track sent last: the rate its controller scans at.
    // A controller that has had no header yet scans at speed byte 0.
    uint8_t speedInForce_ = 0;
    std::vector<TrackEffect> effects_;
};

}  // namespace

void TrackSequencer(int track) {
    if (track < 1 || track > kShowTrackCount) return;
    Track(track - 1).Run();
}

void RegisterShowTracks() {
    for (uint8_t t = 1; t <= kShowTrackCount; ++t) {
        RegisterShowJob(t, [](const PlayJobContext& context) { TrackSequencer(context.PlayJob); });
    }
}

}  // namespace vantoro
