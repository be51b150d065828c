#pragma once
// The device writes every play job shares: the scan header (at the job start, and whenever
// the chain's header check at a pass start asks for it), the pass start, and the frame send
// at each pass end.
//
// A send goes to the master device (`MasterDeviceName`) and, while MultiDevice is set, to
// every extra device in list order, each by one bulk write on the PipeNumber setting. The
// targets, the flag and the pipe are read afresh at every send. A failed write is not
// reported to the job; it goes on with its next pass, and that pass start sends the header
// again to the device whose write failed if it is there (see BeginPlayPass).
//
// With no controller to send to (none plugged in, none chosen, or one whose write fails) a
// play goes on as if a controller at the scan rate in force took its frames: frames are built,
// ticks counted and previews shown, rows and plays end as they would, and each frame send
// waits the time the frame's points would take to scan (FrameSend). So every player can be
// previewed without hardware, and a controller that appears takes the header first.
//
// A job's pass:
//   const PassStartResult pass = BeginPlayPass(job, settings, ReadHeaderSettings(), cycle);
//   ... pass.SettingsChanged: raise the preview flag; build the frame through job.Chain ...
//   FrameSend(job.Chain.Frame().Bytes());
#include <chrono>
#include <cstdint>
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

// Within a pass (after BeginPlayPass on this thread): writes `data` to the play devices that
// were there at the pass start and took its header, as the frame send does. For packets a job
// sends between its pass start and its frame. True when at least one device took it.
bool SendToPassDevices(std::span<const std::uint8_t> data);

// Writes `data` to the one device named (a show track's own controller); true when it took a
// write of at least one byte.
bool SendToDevice(std::string_view deviceName, std::span<const std::uint8_t> data);

// Job start: sends the current header to the play devices and returns it, to be kept as the
// job's header copy.
ScanHeader SendScanHeader();

// Frame send: one bulk write of the frame buffer (possibly empty) to the play devices (within
// a pass, those that were there at its start and took its header); it ends the pass.
// Returns true when a device took a non-empty write; the device's scan then paced the pass.
// Otherwise (an empty frame, no device to send to, a failed write) it waits the time the
// frame's points take to scan at the rate of the header in force (the job's last pass start;
// ScanSpeed for a thread that began none), and at least kIdlePassWait, so a job that has
// nothing to send or nowhere to send it keeps its pace and never spins a core.
bool FrameSend(std::span<const std::uint8_t> frame);

// The shortest wait of a pass that no device paced.
inline constexpr std::chrono::milliseconds kIdlePassWait{1};

// Waits kIdlePassWait: for job loops that pass without writing anything.
void PaceIdlePass();

// How long FrameSend waits for a frame of `length` bytes that no device took, at `speedByte`.
std::chrono::nanoseconds UntakenFrameWait(std::size_t length, std::uint8_t speedByte);

// Pass start of a job that sends to the play devices: job.BeginPass (settings check, header
// check, counters) and the header send when the check asks for one. A controller that was not
// there at the job's last pass start (plugged in, or chosen as master or extra device
// meanwhile), or whose write failed since then (pulled out, perhaps already back), gets the
// header in force (with any ScanSpeed or BlankDelay change made meanwhile) before its first
// frame; the header then goes to every play device. While no device is there the pass goes
// on all the same and its header, sent nowhere, is not in the result. While the same devices
// stay, the packets and their order are those of BeginPass and the sends alone.
PassStartResult BeginPlayPass(ChainJob& job, const ChainSettings& settings, HeaderSettings header, int cycle);

}  // namespace vantoro
