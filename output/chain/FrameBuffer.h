#pragma once
// The packets of one frame, collected for the one bulk write that sends it. The buffer is
// allocated once (per job) and reused by every pass; it holds at most 16,384 points. Points
// beyond that are not stored: the frame is cut there, and the count of points that did not
// fit is kept so a player can tell.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "output/devices/Packets.h"

namespace vantoro {

class FrameBuffer {
public:
    FrameBuffer() : bytes_(std::make_unique<uint8_t[]>(kMaxFrameBytes)) {}

    // Frame length := 0 (at every pass).
    void Clear() {
        length_ = 0;
        cut_ = 0;
    }

    // Appends one packet; false (and nothing stored) when the frame is full.
    bool Append(const PointPacket& p) {
        if (length_ >= kMaxFrameBytes) {
            ++cut_;
            return false;
        }
        p.Put(bytes_.get() + length_);
        length_ += kPointPacketSize;
        return true;
    }

    // The bytes to send and their number (the frame length).
    const uint8_t* Data() const { return bytes_.get(); }
    std::size_t Length() const { return length_; }
    std::span<const uint8_t> Bytes() const { return {bytes_.get(), length_}; }
    std::size_t PointCount() const { return length_ / kPointPacketSize; }
    // Points of this frame that did not fit.
    std::size_t CutPoints() const { return cut_; }

private:
    std::unique_ptr<uint8_t[]> bytes_;
    std::size_t length_ = 0;
    std::size_t cut_ = 0;
};

}  // namespace vantoro
