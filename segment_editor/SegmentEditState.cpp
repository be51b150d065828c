/*
 * Holds the state a segment play shares between window and workers, and hands effect lists across.
 * Publish decodes a list's step lines, freezes the result as a const snapshot and swaps it in; the
 * lookups then read Parsed by list position. A worker holding the old pointer keeps a complete
 * list until it lets go.
 */
#include "segment_editor/SegmentEditState.h"


namespace vantoro {

std::atomic<int32_t> SegmentPreviewKind{0};
std::vector<TSectionRecord> SectionPlayList;
TDrawing SegmentDrawingPlayList;
std::string SegmentRegistryPlayerPath;
std::string SegmentRegistryPlayerName;
std::string SegmentRegistryPlayerFolder;
std::atomic<int32_t> FramePointTotal{0};
std::atomic<int32_t> PreviewFrameIndex{0};
StringList SegmentPreviewText;
EffectState SegmentEffectState;
SharedEffectList SegmentEffects;

const EffectProgram* EffectListSnapshot::Find(std::string_view name) const {
    // The first match settles the search, so a later duplicate name is not tried even when this
    // one has no steps.
    for (size_t i = 0; i < Names.size(); ++i)
        if (SameTextIgnoringCase(Names[i], name)) return i < Parsed.size() ? &Parsed[i] : nullptr;
    return nullptr;
}

const EffectProgram* EffectListSnapshot::SelectedSteps() const {
    if (Selected < 0 || static_cast<size_t>(Selected) >= Parsed.size()) return nullptr;
    return &Parsed[static_cast<size_t>(Selected)];
}

SharedEffectList::SharedEffectList() : current_(std::make_shared<const EffectListSnapshot>()) {}

void SharedEffectList::Publish(EffectListSnapshot snapshot) {
    snapshot.Parsed.clear();
    for (const std::vector<std::string>& lines : snapshot.Steps)
        snapshot.Parsed.push_back(DecodeEffectSteps(ParseEffectSteps(lines)));
    auto next = std::make_shared<const EffectListSnapshot>(std::move(snapshot));
    std::lock_guard lock(mutex_);
    current_ = std::move(next);
    // Raised after the swap, so a reader that sees the new version gets this snapshot or a later
    // one from Current.
    version_.fetch_add(1, std::memory_order_acq_rel);
}

std::shared_ptr<const EffectListSnapshot> SharedEffectList::Current() const {
    std::lock_guard lock(mutex_);
    return current_;
}

}  // namespace vantoro
