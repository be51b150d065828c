#pragma once
// One point, and the containers that own points: an object (one polyline), a drawing
// (one picture or frame) and a frame list. All are plain values; copying copies deeply.
#include <cstdint>
#include <vector>

namespace vantoro {

struct TPointRecord {
    int32_t X = 0;      // 0..510 in Picture edit, 0..255 for files and players, -128..127 in ILDA
    int32_t Y = 0;      // grows downward, except in ILDA frames
    int32_t Kind = 0;   // 2 anchor, 3 lone point, 0 other; ILDA: high byte of Z
    uint8_t Color = 0;  // index into the colour table; 0 is unlit
    uint8_t State = 0;  // editor: 0 normal, 1 selected, 2 erased; players: copy of Color
    uint8_t Blank = 0;  // 1: the beam moves to this point dark

    friend bool operator==(const TPointRecord&, const TPointRecord&) = default;
};

// Kind values set by the drawing tools.
inline constexpr int32_t kKindOther = 0;
inline constexpr int32_t kKindAnchor = 2;
inline constexpr int32_t kKindLone = 3;

// Editor states.
inline constexpr uint8_t kStateNormal = 0;
inline constexpr uint8_t kStateSelected = 1;
inline constexpr uint8_t kStateErased = 2;

using TDrawObject = std::vector<TPointRecord>;  // drawn as one polyline, in order
using TDrawing = std::vector<TDrawObject>;      // one picture or frame
using TFrameList = std::vector<TDrawing>;       // frames in play order

}  // namespace vantoro
