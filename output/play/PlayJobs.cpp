#include "output/play/PlayJobs.h"

#include <array>
#include <mutex>

namespace vantoro {

namespace {

struct JobTable {
    std::mutex mutex;
    std::array<PlayJobBody, PlayJobCode::Last + 1> play;  // guarded by mutex; by code
    std::array<PlayJobBody, kShowTrackCount + 1> show;    // guarded by mutex; by track
};

JobTable& Jobs() {
    static JobTable table;
    return table;
}

// A copy of the body, so that a registration during a play never changes a running body.
PlayJobBody BodyOf(std::uint8_t code, bool showTrack) {
    JobTable& jobs = Jobs();
    std::lock_guard lock(jobs.mutex);
    if (showTrack) return (code >= 1 && code <= kShowTrackCount) ? jobs.show[code] : PlayJobBody{};
    return (code >= PlayJobCode::First && code <= PlayJobCode::Last) ? jobs.play[code] : PlayJobBody{};
}

}  // namespace

bool RegisterPlayJob(std::uint8_t code, PlayJobBody body) {
    if (code < PlayJobCode::First || code > PlayJobCode::Last) return false;
    JobTable& jobs = Jobs();
    std::lock_guard lock(jobs.mutex);
    jobs.play[code] = std::move(body);
    return true;
}

bool RegisterShowJob(std::uint8_t track, PlayJobBody body) {
    if (track < 1 || track > kShowTrackCount) return false;
    JobTable& jobs = Jobs();
    std::lock_guard lock(jobs.mutex);
    jobs.show[track] = std::move(body);
    return true;
}

void RunPlayJob(const PlayJobContext& context) {
    if (const PlayJobBody body = BodyOf(context.PlayJob, false)) body(context);
}

void RunShowJob(const PlayJobContext& context) {
    if (const PlayJobBody body = BodyOf(context.PlayJob, true)) body(context);
}

}  // namespace vantoro
