#pragma once
// The play modes of Quick play's and Quick play II's play-mode boxes (the items' indexes): what
// follows when an item of a list has played to its end.

namespace vantoro::QuickPlayMode {
inline constexpr int Single = 0;        // "single": play ends
inline constexpr int SingleLoop = 1;    // "single loop": the same item again
inline constexpr int InOrder = 2;       // "in order": the next item; after the last, play ends
inline constexpr int LoopInOrder = 3;   // "Loop in order": the next item; after the last, the first
}  // namespace vantoro::QuickPlayMode
