#pragma once
// The device writes every play job shares: the scan header (at the job start, and whenever
// the chain's header check at a pass start asks for it), the pass start that waits while there
// is nowhere to send, and the frame send at each pass end.
//
// A send goes to the master device (`MasterDeviceName`) and, while MultiDevice is set, to
// every extra device in list order, each by one bulk write on the PipeNumber setting. The
// targets, the flag and the pipe are read afresh at every send. A failed write is not
// reported to the job; it goes on with its next pass, and that pass start sends the header
// again to the device whose write failed if it is there (see BeginPlayPass).
//
// A job's pass:
//   auto pass = BeginPlayPass(job, settings, ReadHeaderSettings(), cycle);
//   if (!pass) continue;              // no device: nothing was built or sent, about 10 ms went by
//   ... pass->SettingsChanged: raise the preview flag; build the frame through job.Chain ...
//   FrameSend(job.Chain.Frame().Bytes());
// A job with its own pass start (a show track on its own controller) calls AwaitDevice first,
// and marks its header copy unsent (HeaderCopy::MarkUnsent) when that finds no device.
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "output/chain/ChainJob.h"
#include "output/devices/Packets.h"

namespace vantoro {

// The header the output settings ask for now: {BlankDelay, ScanSpeed}.
ScanHeader CurrentScanHeader();

// Writes `data` to the master and, with MultiDevice set, to every extra device. True when at
// least one device took a write of at least one byte.
bool SendToPlayDevices(std::span<const std::uint8_t> data);

// Writes `data` to the one device named (a show track's own controller); true when it took a
// write of at least one byte.
bool SendToDevice(std::string_view deviceName, std::span<const std::uint8_t> data);

// Job start: sends the current header to the play devices and returns it, to be kept as the
// job's header copy.
ScanHeader SendScanHeader();

// Frame send: one bulk write of the frame buffer (possibly empty) to the play devices.
// Returns true when a device took a non-empty write; the device's scan then paced the pass.
// Otherwise (an empty frame, no master, a failed write) it waits about a millisecond before
// returning, so a job that has nothing to send or nowhere to send it never spins a core.
bool FrameSend(std::span<const std::uint8_t> frame);

// Waits about a millisecond: for job loops that pass without writing anything.
void PaceIdlePass();

// How long a pass start waits when there is no device to send to, before the job checks
// StopPlay and tries again.
inline constexpr std::chrono::milliseconds kNoDeviceWait{10};

// True when a play device can be opened now: the master, or with MultiDevice set one of the
// extra devices.
bool PlayDevicePresent();

// The device check of a pass start: true at once when a play device is present; otherwise
// waits kNoDeviceWait and returns false, and the pass builds and sends nothing. A large
// drawing played with no controller plugged in thus costs next to nothing, and output
// resumes at the first pass after a controller appears.
bool AwaitPlayDevice();
// The same for a job that sends to the one device named.
bool AwaitDevice(std::string_view deviceName);

// Pass start of a job that sends to the play devices: the device check, then job.BeginPass
// (settings check, header check, counters) and the header send when the check asks for one.
// Nothing when no device is present. A controller that was not there at the job's last pass
// start (plugged in, or chosen as master or extra device meanwhile), or whose write failed
// since then (pulled out, perhaps already back), gets the header in force
// (with any ScanSpeed or BlankDelay change made meanwhile) before its first frame; the header
// then goes to every play device. While the same devices stay, the packets and their order are
// those of BeginPass and the sends alone.
std::optional<PassStartResult> BeginPlayPass(ChainJob& job, const ChainSettings& settings, HeaderSettings header,
                                             int cycle);

}  // namespace vantoro
