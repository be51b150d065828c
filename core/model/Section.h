#pragma once
// A segment row as built for playing, and a show with its three tracks.
#include <array>
#include <cstdint>
#include <memory>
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

// A list held once however many rows name the file it came from: the rows share one copy, and
// a row that changes its list (building one) gets its own copy first.
template <class T>
class SharedList {
public:
    SharedList() = default;
    SharedList(std::vector<T> items) : items_(std::make_shared<const std::vector<T>>(std::move(items))) {}

    std::size_t size() const { return items_ ? items_->size() : 0; }
    bool empty() const { return size() == 0; }
    const T& operator[](std::size_t i) const { return (*items_)[i]; }
    const T* begin() const { return items_ ? items_->data() : nullptr; }
    const T* end() const { return items_ ? items_->data() + items_->size() : nullptr; }
    const std::vector<T>& Items() const {
        static const std::vector<T> kNone;
        return items_ ? *items_ : kNone;
    }
    void push_back(T item) {
        std::vector<T> copy = Items();
        copy.push_back(std::move(item));
        *this = SharedList(std::move(copy));
    }
    // Whether both hold the very same list.
    bool SharesWith(const SharedList& other) const { return items_ && items_ == other.items_; }

private:
    std::shared_ptr<const std::vector<T>> items_;
};

struct TSequenceRecord {
    std::string FileName;                 // "*.sec" (Section folder) or "*.ilf" (Frames folder)
    int32_t Time = 0;                     // show clock ticks the row plays
    int32_t Start = 0;                    // tick at which the row starts
    SharedList<TSectionRecord> Sections;   // loaded rows of a segment, shared by the rows naming it
    SharedList<TDrawing> IlfFrames;        // loaded frames of a frame list, shared likewise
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
