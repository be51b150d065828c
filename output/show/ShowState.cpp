/*
 * Holds what the show's track workers and the interface thread share, and changes the parts for
 * which a plain store is not enough. ShowStarted goes up and down under one lock that also covers
 * the stop test. Preview text passes from worker to preview under a lock per track, followed by a
 * ready byte.
 */
#include "output/show/ShowState.h"

#include "output/play/PlayState.h"
#include "platform/StrictInt.h"

namespace vantoro {

TSequence PlayingShow;
std::atomic<int32_t> ShowOwner{0};
std::atomic<uint8_t> ShowStarted{0};
std::array<StringList, kShowTrackCount> TrackEffectNames;
std::array<std::vector<StringList>, kShowTrackCount> TrackEffectSteps;
std::array<StringList, kShowTrackCount> TrackPreviewText;
std::array<std::mutex, kShowTrackCount> TrackPreviewLock;
std::array<std::atomic<uint8_t>, kShowTrackCount> PreviewReady{};
std::atomic<uint8_t> ShowPreviewRunning{0};
std::string RegistryPlayerPath;
std::string RegistryPlayerName;
std::string RegistryPlayerFolder;
std::string TrackDevicePrefix = "ezusb-";
std::array<std::string, kShowTrackCount> TrackDeviceName;
std::array<std::atomic<int32_t>, kShowTrackCount> ShowTrackDevice{-1, -1, -1};
std::atomic<int32_t> ShowFrameHold{2};

namespace {

// Makes a beginning track's test of the stop and its raise of ShowStarted one step as the
// interface thread sees it.
std::mutex ShowStartedLock;

}  // namespace

bool MarkShowStarted() {
    const std::lock_guard<std::mutex> lock(ShowStartedLock);
    // Were this tested outside the lock, a stop and its clear could both fall between test and
    // store, leaving ShowStarted raised after the stop.
    if (StopRequested()) return false;
    ShowStarted.store(1);
    return true;
}

void ClearShowStarted() {
    const std::lock_guard<std::mutex> lock(ShowStartedLock);
    ShowStarted.store(0);
}

bool PublishFrameHold(std::string_view text) {
    const std::optional<int32_t> hold = TryStrToInt(text);
    if (hold) ShowFrameHold.store(*hold);
    return hold.has_value();
}

void PublishTrackPreview(int track, StringList text) {
    {
        const std::lock_guard<std::mutex> lock(TrackPreviewLock[track]);
        TrackPreviewText[track] = std::move(text);
    }
    // Raised only once the text is in place, so a set byte never announces a text still being
    // stored.
    PreviewReady[track].store(1, std::memory_order_release);
}

void TakeTrackPreview(int track, StringList& out) {
    {
        const std::lock_guard<std::mutex> lock(TrackPreviewLock[track]);
        // Copied, not moved, so a preview drawn because of another track's frame still finds this
        // track's last text.
        out = TrackPreviewText[track];
    }
    // Lowered after the copy, so a worker waiting for 0 cannot replace a text before it was taken.
    PreviewReady[track].store(0, std::memory_order_release);
}

}  // namespace vantoro
