#include "output/quick/QuickSectionPlayer.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <span>

#include "core/textformats/SectionFile.h"
#include "output/chain/ChainJob.h"
#include "output/chain/ColorIndex.h"
#include "output/chain/PassSteps.h"
#include "output/chain/PreviewLine.h"
#include "output/play/ColorModes.h"
#include "output/play/FrameSend.h"
#include "output/play/PlayJobs.h"
#include "output/play/PlayState.h"
#include "output/quick/QuickEffects.h"
#include "output/quick/QuickPlayers.h"

namespace vantoro {

StringList SectionPreviewText;
std::atomic<int32_t> QuickSectionRowIndex{0};

namespace {

// The player looks at the tick flag before each run of at most this many points of an object
// and runs the effect over the whole run at once.
constexpr size_t kSectionEffectRun = 256;
constexpr size_t kPreviewPointChars = 18;

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

bool IsMoveKey(EffectKey k) {
    return k == EffectKey::upm || k == EffectKey::downm || k == EffectKey::leftm || k == EffectKey::rightm;
}

EffectState SectionEffectState;

ChainSettings CurrentSectionSettings() {
    ChainSettings s = ReadChainSettings(InvertX.load() != 0, InvertY.load() != 0, ForcePointFlag.load() != 0);
    s.Paused = PausePlay.load() != 0;
    return s;
}

bool TakeTick(bool paused, int& ticks) {
    const bool raised = QuickFrameTick.load(std::memory_order_acquire) == 1;
    if (raised && !paused) ++ticks;
    return raised;
}

}  // namespace

int SectionEffectList::Find(const std::string& name) const {
    for (size_t i = 0; i < Names.size(); ++i)
        if (SameIgnoringCase(Names[i], name)) return static_cast<int>(i);
    return -1;
}

SectionEffectList SectionEffectsOfLines(const StringList& lines) {
    const std::vector<std::string>& all = lines.Lines();
    size_t from = 0;
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i] == "[EffectList]") {
            from = i + 1;
            break;
        }
    std::vector<std::vector<std::string>> steps;
    SectionEffectList list;
    for (size_t i = from; i < all.size(); ++i) {
        const std::string& line = all[i];
        if (line.find("EffectName=") != std::string::npos) {
            list.Names.push_back(line.size() > 11 ? line.substr(11) : std::string());
            steps.emplace_back();
        } else if (!steps.empty()) {
            steps.back().push_back(line);
        }
    }
    for (const std::vector<std::string>& lines : steps) {
        std::vector<EffectStep> parsed = ParseEffectSteps(lines);
        std::erase_if(parsed, [](const EffectStep& s) { return IsMoveKey(s.Key); });
        int colorSpeed = -1;
        for (const EffectStep& s : parsed)
            if (s.Key == EffectKey::co) colorSpeed = s.V;
        list.ColorSpeeds.push_back(colorSpeed);
        list.Programs.push_back(DecodeEffectSteps(parsed));
    }
    return list;
}

bool LoadSectionForPlay(const std::string& path, std::vector<TSectionRecord>& rows, SectionEffectList& effects) {
    rows.clear();
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error)) return false;
    ReadSectionFile(path, rows);
    effects = SectionEffectsOfLines(StringList::LoadFromFile(path));
    return true;
}

bool SectionPlayerRun(const std::vector<TSectionRecord>& rows, const SectionEffectList& effects,
                      const std::function<void()>& published) {
    ChainJob job;
    EffectState& state = SectionEffectState;
    PreviewHandshake preview(PreviewDirty);
    preview.Reset();
    SendToPlayDevices(job.Start(CurrentSectionSettings(), ReadHeaderSettings()).Bytes());
    std::vector<EffectPoint> run;
    run.reserve(kSectionEffectRun);
    const auto publish = [&] {
        preview.Publish();
        if (published) published();
    };

    for (;;) {
        for (size_t r = 0; r < rows.size() && !StopRequested(); ++r) {
            const TSectionRecord& row = rows[r];
            const TDrawing& frame = *row.FrameDrawing;
            size_t count = 0;
            for (const TDrawObject& o : frame) count += o.size();
            const int32_t points = count > INT32_MAX ? INT32_MAX : static_cast<int32_t>(count);
            QuickFramePointTotal.store(points);
            state.RowStart(points);
            QuickSlowDrawCount.store(state.SlowDrawCount);
            QuickSectionRowIndex.store(static_cast<int32_t>(r));
            publish();
            int ticks = 0;
            const int effect = effects.Find(row.EffectName);
            const EffectProgram* steps = effect >= 0 ? &effects.Programs[effect] : nullptr;
            const int colorSpeed = effect >= 0 ? effects.ColorSpeeds[effect] : -1;

            while (!StopRequested()) {
                const ChainSettings settings = CurrentSectionSettings();
                if (BeginPlayPass(job, settings, ReadHeaderSettings(), state.ColorPhase).SettingsChanged) publish();
                const bool paused = settings.Paused;

                if (frame.empty()) {
                    const bool raised = TakeTick(paused, ticks);
                    if (ticks > row.Time) break;
                    if (raised) ClearFrameTick(QuickFrameTick);
                }

                if (preview.MayBuild()) {
                    StringList text;
                    bool rowOver = false;
                    for (const TDrawObject& object : frame) {
                        if (rowOver) break;
                        int objectMode = row.Color;
                        std::string line;
                        line.reserve(object.size() * kPreviewPointChars);
                        for (size_t begin = 0; begin < object.size(); begin += kSectionEffectRun) {
                            const bool raised = TakeTick(paused, ticks);
                            if (ticks > row.Time) {
                                rowOver = true;  // the tick stays raised for the next row
                                break;
                            }
                            const size_t end = std::min(object.size(), begin + kSectionEffectRun);
                            run.clear();
                            uint32_t number = job.Chain.PointNumber();
                            for (size_t i = begin; i < end; ++i) {
                                const TPointD o = StartOrientation(object[i]);
                                run.push_back(EffectPoint{o.X, o.Y, objectMode, state.ColorPhase, number++, paused});
                            }
                            if (steps) {
                                RunEffectProgram(*steps, state, run);
                                if (colorSpeed >= 0) QuickEffects.ColorSpeed.store(colorSpeed);
                            }
                            objectMode = run.back().ColorMode;
                            QuickSlowDrawCount.store(state.SlowDrawCount);
                            if (raised) ClearFrameTick(QuickFrameTick);
                            const int windowMode = QuickColorMode.load();
                            for (size_t i = begin; i < end; ++i) {
                                const EffectPoint& e = run[i - begin];
                                const int mode = QuickModeInForce(ModeInForce(windowMode, e.ColorMode));
                                const ChainOutput out = job.Chain.Finish({e.X, e.Y}, object[i], mode, e.Cycle);
                                AppendPreviewPoint(line, out, object[i]);
                            }
                        }
                        text.Add(std::move(line));
                    }
                    SectionPreviewText = std::move(text);
                    publish();
                }

                if (ticks > row.Time) break;  // the frame cut short is not sent
                FrameSend(job.Chain.Frame().Bytes());
            }
        }
        if (LoopPlay.load() == 0 || StopRequested()) break;
        if (rows.empty()) PaceIdlePass();  // an empty segment circles until stopped
    }
    return !StopRequested() && !rows.empty();
}

void RegisterSectionPlayer(const std::vector<TSectionRecord>& rows, const SectionEffectList& effects,
                           std::function<void()> naturalEnd) {
    RegisterPlayJob(PlayJobCode::Section, [&rows, &effects, naturalEnd = std::move(naturalEnd)](
                                              const PlayJobContext& context) {
        if (SectionPlayerRun(rows, effects) && naturalEnd) context.RequestNaturalEnd(naturalEnd);
    });
}

void UnregisterSectionPlayer() { RegisterPlayJob(PlayJobCode::Section, {}); }

}  // namespace vantoro
