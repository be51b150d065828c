#pragma once
// The projection and output settings every player reads while it plays. The interface
// thread writes them; workers read each member whole at every use, so members are atomic.
#include <atomic>
#include <cstdint>
#include <string>

namespace vantoro {

struct OutputSettingsT {
    std::atomic<uint8_t> ScanSpeed{0};    // speed byte of the scan header: 250 - slider position
    std::atomic<uint8_t> BlankDelay{0};   // first byte of the scan header
    std::atomic<uint8_t> PipeNumber{0};   // pipe of every bulk write
    std::atomic<uint8_t> RedDepth{0};     // channel gains in percent, 0..200
    std::atomic<uint8_t> GreenDepth{0};
    std::atomic<uint8_t> BlueDepth{0};
    std::atomic<uint8_t> Brightness{0};   // gain applied to all three channels
    std::atomic<int32_t> OffsetX{0};      // subtracted from x after rotation
    std::atomic<int32_t> OffsetY{0};
    std::atomic<int32_t> LocateAngle{0};  // whole degrees about (128, 128)
    std::atomic<int32_t> SizeX{0};        // 0..40, 20 = unchanged
    std::atomic<int32_t> SizeY{0};
    std::atomic<int32_t> IldaFrameInterval{0};  // ms per frame tick for ILDA play
    std::atomic<int32_t> TextLargeSize{0};
    std::atomic<int32_t> QuickTextLargeSize{0};
    std::string MediaPlayerPath;  // interface thread only
};

extern OutputSettingsT OutputSettings;

}  // namespace vantoro
