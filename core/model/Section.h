#pragma once
// A segment row as built for playing, and a show with its three tracks.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/model/Point.h"
#include "core/model/SharedDrawing.h"

namespace vantoro {

struct TSectionRecord {
    std::string Num;             // frame number in the segment's frame list, as text; empty: none
    int32_t Time = 0;            // duration in frame ticks
    std::string EffectName;      // "null" for none
    int32_t Color = 0;           // the row's colour mode
    SharedDrawing FrameDrawing;  // the row's picture, 0..255, one copy for every row naming its frame
};

struct TSequenceRecord {
    std::string FileName;                 // "*.sec" (Section folder) or "*.ilf" (Frames folder)
    int32_t Time = 0;                     // show clock ticks the row plays
    int32_t Start = 0;                    // tick at which the row starts
    std::vector<TSectionRecord> Sections;  // loaded rows of a segment
    TFrameList IlfFrames;                  // loaded frames of a frame list
};

using TSequenceTrack = std::vector<TSequenceRecord>;

struct TSequence {
    std::string MusicFile;  // full path, or a bare name looked up in the Music folder
    TSequenceTrack Track1;
    TSequenceTrack Track2;
    TSequenceTrack Track3;

    TSequenceTrack& Track(int n) { return n == 1 ? Track1 : n == 2 ? Track2 : Track3; }
    const TSequenceTrack& Track(int n) const { return n == 1 ? Track1 : n == 2 ? Track2 : Track3; }
};

}  // namespace vantoro
