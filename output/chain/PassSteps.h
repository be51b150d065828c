#pragma once
// The frame-level steps around the chain: the settings check and the header check of every
// pass start, the preview handshake with the window's preview timer, and the tick stage.
// The flags live with the player (play state, or a show track's own); these steps take them
// by reference so that the chain knows nothing of where they are kept. Sending is the
// player's: the header check only says which ScanHeader to send.
#include <atomic>
#include <cstdint>
#include <optional>

#include "output/chain/ChainSettings.h"
#include "output/devices/Packets.h"

namespace vantoro {

// Settings check: true when any of the seven applied values differs from `now`; the copies
// are then renewed (the player raises its preview flag, so the preview is drawn again).
constexpr bool SettingsCheck(AppliedSettingsT& applied, const AppliedSettingsT& now) {
    if (applied == now) return false;
    applied = now;
    return true;
}

// The ScanSpeed and BlankDelay of the last ScanHeader a job sent, and the header check.
// The header normally carries ScanSpeed as its speed byte; the show's tracks send a constant
// in its place but still watch ScanSpeed for changes, hence the overloads with `speedByte`.
class HeaderCopy {
public:
    // Job start (or a show row start): the header to send now; the copy becomes `now`.
    ScanHeader Start(HeaderSettings now) { return Start(now, now.ScanSpeed); }
    ScanHeader Start(HeaderSettings now, uint8_t speedByte) {
        copy_ = now;
        unsent_ = false;
        return {now.BlankDelay, speedByte};
    }

    // Header check: when ScanSpeed or BlankDelay differs from the copy, or the last header
    // reached no device, the header to send (and the copy is renewed); nothing otherwise.
    std::optional<ScanHeader> Check(HeaderSettings now) { return Check(now, now.ScanSpeed); }
    std::optional<ScanHeader> Check(HeaderSettings now, uint8_t speedByte) {
        if (now == copy_ && !unsent_) return std::nullopt;
        return Start(now, speedByte);
    }

    // The player found no device to send to: the header it sent may have reached none, so
    // the next check asks for it again, for the controller that then is there.
    void MarkUnsent() { unsent_ = true; }

    const HeaderSettings& Copy() const { return copy_; }

private:
    HeaderSettings copy_{};
    bool unsent_ = false;
};

// The preview handshake on one flag (PreviewDirty, or a show track's ready byte). The worker
// writes the preview text only while the flag is 0 and raises it after the text is complete;
// the preview timer reads the text only while the flag is 1 and clears it when done. Each
// side publishes with a release store and looks with an acquire load, so neither ever sees
// the other's half-written text.
class PreviewHandshake {
public:
    explicit PreviewHandshake(std::atomic<uint8_t>& flag) : flag_(flag) {}

    // Worker: the preview has taken the last frame, so a new frame may be built.
    bool MayBuild() const { return flag_.load(std::memory_order_acquire) == 0; }
    // Worker: the frame's text is complete (or settings changed): the preview should draw.
    void Publish() { flag_.store(1, std::memory_order_release); }
    // Worker or player: forget any waiting frame (job start).
    void Reset() { flag_.store(0, std::memory_order_release); }

    // Preview timer: a frame waits to be drawn.
    bool Waiting() const { return flag_.load(std::memory_order_acquire) != 0; }
    // Preview timer: the text has been copied; the worker may write the next one.
    void Taken() { flag_.store(0, std::memory_order_release); }

private:
    std::atomic<uint8_t>& flag_;
};

// Tick stage, counting half: when the tick flag is raised and play is not paused, the
// player's tick count grows by one. True when a tick was counted.
inline bool CountFrameTick(const std::atomic<uint8_t>& tick, bool paused, int& tickCount) {
    if (paused || tick.load(std::memory_order_acquire) != 1) return false;
    ++tickCount;
    return true;
}

// Tick stage, clearing half (after the point's effect stage, or once per empty pass).
inline void ClearFrameTick(std::atomic<uint8_t>& tick) { tick.store(0, std::memory_order_release); }

}  // namespace vantoro
