#pragma once
// Show Edit's preview of what the three tracks output: one 256 x 256 picture of all tracks
// and a 64 x 64 picture per track. Each tick takes the segment tracks' texts (releasing them
// for their next frame) and draws the frame-list tracks' frames as stored, placed by the
// output settings. Interface thread.
#include <array>
#include <cstdint>

#include <QImage>

#include "output/play/PlayJobs.h"

namespace vantoro {

struct ShowPreviewResult {
    bool Drawn = false;        // PreviewDirty was raised: the pictures are new
    bool Running = false;      // a track is still running
    int32_t PointCount = 0;    // points drawn over all tracks
};

// Draws the tracks of PlayingShow into `all` (256 x 256) and `tracks` (64 x 64 each) when a new
// frame waits (PreviewDirty), clearing the flag.
ShowPreviewResult DrawShowPreview(QImage& all, std::array<QImage, kShowTrackCount>& tracks);

}  // namespace vantoro
