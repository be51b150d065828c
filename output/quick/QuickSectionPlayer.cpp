/*
 * Loads a stored segment as rows plus decoded effects and plays the rows by filling in the hooks
 * of a SectionRowsPlayer. The effect lines are parsed and decoded once, at load, so playing only
 * has to find an effect by its name when a row starts. That row start chooses the steps and colour
 * speed which the later hooks of the same row use. The registered job borrows the loaded lists and
 * asks for the natural end when the run reports one.
 */
#include "output/quick/QuickSectionPlayer.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "core/textformats/SectionFile.h"
#include "output/chain/ColorIndex.h"
#include "output/play/ColorModes.h"
#include "output/play/PlayJobs.h"
#include "output/play/PlayState.h"
#include "output/play/SectionRows.h"
#include "output/quick/QuickEffects.h"
#include "output/quick/QuickPlayers.h"

namespace vantoro {

StringList SectionPreviewText;
std::atomic<int32_t> QuickSectionRowIndex{0};

namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    // The sizes are compared first because this form of std::equal reads as many characters of b
    // as a has. The characters are taken as unsigned char since tolower is undefined for negative
    // values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

bool IsMoveKey(EffectKey k) {
    return k == EffectKey::upm || k == EffectKey::downm || k == EffectKey::leftm || k == EffectKey::rightm;
}

EffectState SectionEffectState;

ChainSettings CurrentSectionSettings() {
    // SectionRowsPlayer gets this function rather than a value, so each call reads the switches
    // and levels as they stand at that moment.
    ChainSettings s = ReadChainSettings(InvertX.load() != 0, InvertY.load() != 0, ForcePointFlag.load() != 0);
    s.Paused = PausePlay.load() != 0;
    return s;
}

}  // namespace

// When two effects share a name the first in file order is found.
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
            // The heading must match the whole line exactly. Without one, from stays 0 and the
            // scan below covers the file from its first line.
            from = i + 1;
            break;
        }
    std::vector<std::vector<std::string>> steps;
    SectionEffectList list;
    for (size_t i = from; i < all.size(); ++i) {
        const std::string& line = all[i];
        if (line.find("EffectName=") != std::string::npos) {
            // "EffectName=" is 11 characters long, so "EffectName=Spin" gives "Spin", and a line
            // of just those 11 characters gives an empty name.
            list.Names.push_back(line.size() > 11 ? line.substr(11) : std::string());
            steps.emplace_back();
        } else if (!steps.empty()) {
            steps.back().push_back(line);
        }
    }
    for (const std::vector<std::string>& lines : steps) {
        std::vector<EffectStep> parsed = ParseEffectSteps(lines);
        std::erase_if(parsed, [](const EffectStep& s) { return IsMoveKey(s.Key); });
        // With "co" values 3 and then 7 the effect keeps 7. One colour speed and one program are
        // added per name, which keeps the three lists equally long and lets an index from Find
        // serve them all.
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
    // The rows are already empty here, so a failed load cannot leave the previous segment's rows
    // to be played. Passing an error code makes a failed file query return false instead of
    // throwing.
    if (path.empty() || !std::filesystem::is_regular_file(path, error)) return false;
    ReadSectionFile(path, rows);
    // Reached only when the rows were read without an exception; otherwise the effects of the
    // earlier load stay.
    effects = SectionEffectsOfLines(StringList::LoadFromFile(path));
    return true;
}

bool SectionPlayerRun(const std::vector<TSectionRecord>& rows, const SectionEffectList& effects,
                      const std::function<void()>& published) {
    // Points into effects.Programs, so that list must not change while the rows play. The hooks
    // below capture these two locals by reference, and each row start sets both again.
    const EffectProgram* steps = nullptr;
    int colorSpeed = -1;
    SectionRowsPlayer player;
    player.Tick = &QuickFrameTick;
    player.Effects = &SectionEffectState;
    player.Settings = CurrentSectionSettings;
    player.RowStarted = [&](size_t row, int32_t points) {
        QuickFramePointTotal.store(points);
        QuickSlowDrawCount.store(SectionEffectState.SlowDrawCount);
        QuickSectionRowIndex.store(static_cast<int32_t>(row));
        const int effect = effects.Find(rows[row].EffectName);
        // A row whose effect name is not in the list plays with no steps, and the colour speed of
        // the row before does not carry over.
        steps = effect >= 0 ? &effects.Programs[effect] : nullptr;
        colorSpeed = effect >= 0 ? effects.ColorSpeeds[effect] : -1;
    };
    player.Steps = [&](const TSectionRecord&) { return steps; };
    player.EffectRan = [&] {
        // Stored after the effect has run, and only for an effect with its own "co" value; 0
        // counts as a value, -1 does not.
        if (steps && colorSpeed >= 0) QuickEffects.ColorSpeed.store(colorSpeed);
        QuickSlowDrawCount.store(SectionEffectState.SlowDrawCount);
    };
    player.WindowMode = [] { return QuickColorMode.load(); };
    player.PointMode = [](int windowMode, int pointMode) { return QuickModeInForce(ModeInForce(windowMode, pointMode)); };
    player.FrameText = [](StringList text) { SectionPreviewText = std::move(text); };
    player.Published = published;
    PlaySectionRows(rows, player);
    // A stop is looked at after the rows return, so one that arrives during the last row still
    // prevents the natural end.
    return !StopRequested() && !rows.empty();
}

void RegisterSectionPlayer(const std::vector<TSectionRecord>& rows, const SectionEffectList& effects,
                           std::function<void()> naturalEnd) {
    // The rows and effects are captured by reference and read when the job runs, so a segment
    // loaded into the same lists later needs no new registration. The end callback is owned by the
    // job.
    RegisterPlayJob(PlayJobCode::Section, [&rows, &effects, naturalEnd = std::move(naturalEnd)](
                                              const PlayJobContext& context) {
        if (SectionPlayerRun(rows, effects) && naturalEnd) context.RequestNaturalEnd(naturalEnd);
    });
}

void UnregisterSectionPlayer() { RegisterPlayJob(PlayJobCode::Section, {}); }

}  // namespace vantoro
