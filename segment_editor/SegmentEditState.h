#pragma once
// What Segment Edit shares with the players: its colour mode, the preview its last play
// asked for, the rows and the single frame being played, the effect list as the players see
// it, the preview text, and the media player found when the window was created. The
// window's create handler sets the start values.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/Point.h"
#include "core/model/Section.h"
#include "output/chain/EffectSteps.h"
#include "output/play/ColorModes.h"
#include "platform/StringList.h"

namespace vantoro {

// 0 after the segment play, 1 after the single-frame play; read by the preview timer.
extern std::atomic<int32_t> SegmentPreviewKind;
// The rows of the segment being played, in grid order, with their pictures (0..255).
// Rebuilt only by a Play once the previous worker has ended.
extern std::vector<TSectionRecord> SectionPlayList;
// The single frame being played (0..255).
extern TDrawing SegmentDrawingPlayList;
// The media player found at start-up: its path, its file name and its folder (with the
// trailing separator). Empty when none was found.
extern std::string SegmentRegistryPlayerPath;
extern std::string SegmentRegistryPlayerName;
extern std::string SegmentRegistryPlayerFolder;

// Points of the frame being played and the 0-based row being played, for the preview labels.
extern std::atomic<int32_t> FramePointTotal;
extern std::atomic<int32_t> PreviewFrameIndex;

// The text of the frame last built, one line per object (output/chain/PreviewLine.h). The
// worker writes it only while PreviewDirty is 0; the preview timer reads it only while
// PreviewDirty is 1 (the handshake orders the two).
extern StringList SegmentPreviewText;

// The interpreter's phases, shifts and values, kept from one play to the next (the zoom
// state carries over). Only the running worker touches them; a play starts after the
// previous worker has been joined.
extern EffectState SegmentEffectState;

// The segment's effect list as the players read it: names and step lines in list order and
// the selected entry (-1 none). Publishing parses and decodes the lines once into Parsed.
struct EffectListSnapshot {
    std::vector<std::string> Names;
    std::vector<std::vector<std::string>> Steps;
    int Selected = -1;
    std::vector<EffectProgram> Parsed;  // filled by SharedEffectList::Publish

    // The steps of the first effect named `name`, ignoring letter case; nothing when the
    // name is not listed or has no step list.
    const EffectProgram* Find(std::string_view name) const;
    // The steps of the selected entry; nothing when none is selected.
    const EffectProgram* SelectedSteps() const;
};

// The window publishes a new snapshot whenever its effect list or selection changes; the
// workers look at the version at every point and take the new snapshot when it changed, so
// an edit takes effect at the next point.
class SharedEffectList {
public:
    SharedEffectList();
    void Publish(EffectListSnapshot snapshot);
    std::shared_ptr<const EffectListSnapshot> Current() const;
    uint64_t Version() const { return version_.load(std::memory_order_acquire); }

private:
    mutable std::mutex mutex_;
    std::shared_ptr<const EffectListSnapshot> current_;  // guarded by mutex_
    std::atomic<uint64_t> version_{0};
};

extern SharedEffectList SegmentEffects;

// A worker's view of a shared effect list.
class EffectListReader {
public:
    explicit EffectListReader(const SharedEffectList& list) : list_(list) { Refresh(); }
    // The snapshot in force now.
    const EffectListSnapshot& Get() {
        if (list_.Version() != seen_) Refresh();
        return *snapshot_;
    }

private:
    void Refresh() {
        seen_ = list_.Version();
        snapshot_ = list_.Current();
    }
    const SharedEffectList& list_;
    uint64_t seen_ = 0;
    std::shared_ptr<const EffectListSnapshot> snapshot_;
};

}  // namespace vantoro
