/*
 * Walks a drawing object by object through the chain, whose frame buffer collects the packets, and
 * writes preview text from the same results.
 */
#include "output/chain/FrameBuild.h"

#include <string>

#include "output/chain/PreviewLine.h"

namespace vantoro {

bool BuildFrame(PointChain& chain, const TDrawing& frame, int mode, int cycle, StringList* preview,
                const std::atomic<uint8_t>* stop) {
    for (const TDrawObject& object : frame) {
        // A stop leaves the objects already walked in the chain's frame buffer.
        if (stop && stop->load(std::memory_order_acquire) != 0) return false;
        if (preview) {
            std::string line;
            line.reserve(object.size() * 16);
            for (const TPointRecord& p : object) AppendPreviewPoint(line, chain.Run(p, mode, cycle), p);
            preview->Add(std::move(line));
        } else {
            for (const TPointRecord& p : object) chain.Run(p, mode, cycle);
        }
    }
    return true;
}

}  // namespace vantoro
