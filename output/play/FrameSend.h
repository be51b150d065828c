#pragma once
// The device writes every play job shares: the scan header (at the job start, and whenever
// the chain's header check at a pass start asks for it) and the frame send at each pass end.
//
// A send goes to the master device (`MasterDeviceName`) and, while MultiDevice is set, to
// every extra device in list order, each by one bulk write on the PipeNumber setting. The
// targets, the flag and the pipe are read afresh at every send. A failed write is not
// reported to the job; it goes on with its next pass.
#include <cstdint>
#include <span>
#include <string_view>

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

}  // namespace vantoro
