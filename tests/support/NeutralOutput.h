#pragma once
// Output settings that leave a frame's points as they are, for tests that compare the bytes a
// player sends: no offset, rotation or inversion, sizes unchanged (20), every level at 100 %,
// header {BlankDelay 7, ScanSpeed 30} on pipe 2, and `master` as the only play device.
#include <string>

#include "core/settings/OutputSettings.h"
#include "output/play/DeviceTargets.h"
#include "output/play/PlayState.h"

namespace vantoro::test {

inline void UseNeutralOutput(const std::string& master = "ezusb-0") {
    SetMasterDeviceName(master);
    SetSlaveDevices({});
    MultiDevice.store(0);
    InvertX.store(0);
    InvertY.store(0);
    OutputSettings.ScanSpeed.store(30);
    OutputSettings.BlankDelay.store(7);
    OutputSettings.PipeNumber.store(2);
    for (auto* level : {&OutputSettings.RedDepth, &OutputSettings.GreenDepth, &OutputSettings.BlueDepth,
                        &OutputSettings.Brightness})
        level->store(100);
    OutputSettings.OffsetX.store(0);
    OutputSettings.OffsetY.store(0);
    OutputSettings.LocateAngle.store(0);
    OutputSettings.SizeX.store(20);
    OutputSettings.SizeY.store(20);
}

}  // namespace vantoro::test
