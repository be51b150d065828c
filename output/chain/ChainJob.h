#pragma once
// What one play job keeps for the chain, and its job start and pass start.
//
// A player, on its worker thread, does in this order:
//   job start:  header := job.Start(ReadChainSettings(..), ReadHeaderSettings());
//               preview flag := 0; send the header (master, then each extra device)
//   each pass:  r := job.BeginPass(ReadChainSettings(..), ReadHeaderSettings(), cycle);
//               r.SettingsChanged: raise the preview flag; r.Header: send it to every device;
//               (BeginPlayPass in output/play/FrameSend.h does these two steps, and keeps
//               the header for the controller that appears while no device is there)
//               build the frame through job.Chain (or nothing, while the preview has not taken
//               the last one); send job.Chain.Frame() (an empty write when nothing was built)
// PlayActive and StopPlay are not the player's: the play controller raises PlayActive and
// clears StopPlay before the worker runs and drops PlayActive once the body has returned
// (output/play/PlayWorkers.h). A player that cleared StopPlay itself after its header would
// lose a Stop given between the start of the worker and that moment.
// Pause: the player copies PausePlay into ChainSettings::Paused at each pass start (the effect
// stage sees it and holds its counters) and passes it to CountFrameTick; the chain itself goes
// on building and sending frames with the settings in force.
#include <optional>
#include <string>
#include <vector>

#include "output/chain/ChainSettings.h"
#include "output/chain/PassSteps.h"
#include "output/chain/PointChain.h"

namespace vantoro {

struct PassStartResult {
    bool SettingsChanged = false;       // the preview must be drawn again
    std::optional<ScanHeader> Header;   // a header to send before the next frame
};

class ChainJob {
public:
    PointChain Chain;           // frame buffer and the per-pass counters
    HeaderCopy Header;          // the last header sent
    AppliedSettingsT Applied;   // the placement and inversion last applied
    // Names of the devices that could be opened at the last pass start (none before the
    // first): a device not among them has not had the header yet.
    std::optional<std::vector<std::string>> DevicesAtLastPass;

    // Job start: the applied settings and the header copy become the current ones; returns
    // the ScanHeader {BlankDelay, ScanSpeed} to send to every device.
    ScanHeader Start(const ChainSettings& settings, HeaderSettings header) {
        Applied = AppliedSettingsOf(settings);
        Chain.UseSettings(settings);
        return Header.Start(header);
    }

    // Pass start: settings check, header check, then frame length, point number and Rnd3
    // counter back to their start, with `settings` in force for the whole pass.
    PassStartResult BeginPass(const ChainSettings& settings, HeaderSettings header, int cycle) {
        PassStartResult r;
        r.SettingsChanged = SettingsCheck(Applied, AppliedSettingsOf(settings));
        r.Header = Header.Check(header);
        Chain.BeginPass(settings, cycle);
        return r;
    }
};

}  // namespace vantoro
