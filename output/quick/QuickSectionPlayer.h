#pragma once
// Quick play's section player (job 9): the rows of a stored segment (.sec) one after another,
// each for its Time in ticks of QuickFrameTick, through the output chain with the segment's
// own effects as the effect stage, and a frame built only after the preview took the last one.
//
// The window (interface thread) stops the previous play and waits for its worker, loads the
// file with LoadSectionForPlay into the play list and effect list, then starts a worker of
// job 9, which only reads them. A row ends at the first counted tick that brings its tick
// count above its Time; that tick stays raised for the next row, so the first row of a play
// lasts Time + 1 ticks and every later row Time.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/model/Section.h"
#include "output/chain/EffectSteps.h"
#include "platform/StringList.h"

namespace vantoro {

// The effects of a segment's "[EffectList]", decoded for the player. The keys "upm",
// "downm", "leftm" and "rightm" have no meaning in this player and are left out.
struct SectionEffectList {
    std::vector<std::string> Names;        // in file order
    std::vector<EffectProgram> Programs;   // parallel to Names
    std::vector<int> ColorSpeeds;          // the last "co" value of each effect, -1 when none

    // The index of the effect named `name` (letter case ignored), or -1.
    int Find(const std::string& name) const;
};

// The effects of the lines of a segment file: the lines after "[EffectList]" (all lines when
// there is none); a line containing "EffectName=" starts an effect named by the line without
// its first 11 characters; other lines are its steps; lines before the first effect are dropped.
SectionEffectList SectionEffectsOfLines(const StringList& lines);

// Loads the segment at `path` into `rows` and `effects`. A missing file (or an empty path)
// leaves `rows` empty and `effects` as they were, and returns false. A row that is no decimal
// integer raises the reader's conversion error (the window shows it), with the rows before it
// kept. True when the file was read (the window shows "Section starting").
bool LoadSectionForPlay(const std::string& path, std::vector<TSectionRecord>& rows, SectionEffectList& effects);

// What the section player shares with Quick play's preview: the preview text of the frame
// last built (one line per object), valid while PreviewDirty is raised, and the row played.
extern StringList SectionPreviewText;
extern std::atomic<int32_t> QuickSectionRowIndex;

// The body of job 9. Returns true when the rows played to their end without a stop (without
// LoopPlay) and there was at least one row: the natural end, after which the window goes on
// by play mode. `published`, when given, is called each time PreviewDirty is raised.
bool SectionPlayerRun(const std::vector<TSectionRecord>& rows, const SectionEffectList& effects,
                      const std::function<void()>& published = {});

// Registers job 9 over `rows` and `effects` (which must outlive every play); `naturalEnd`
// runs on the interface thread at the natural end, unless a later Play or a Stop came first.
void RegisterSectionPlayer(const std::vector<TSectionRecord>& rows, const SectionEffectList& effects,
                           std::function<void()> naturalEnd);
void UnregisterSectionPlayer();

}  // namespace vantoro
