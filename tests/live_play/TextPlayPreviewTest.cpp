// The picture Quick play's preview draws of the text being played.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <string>
#include <vector>

#include "core/settings/OutputSettings.h"
#include "live_play/TextPlayPreview.h"

namespace vantoro::test {
namespace {

// Draws one two-point frame under a series of looks and compares single pixels with the colours
// expected there. Each case gives a look, a brightness and its probes; the loop sets the global
// output levels, draws over a grey bitmap and reads the probes back. The levels outlast the test,
// so they are set again at its end.
void NeutralLevels(uint8_t brightness = 100) {
    OutputSettings.RedDepth.store(100);
    OutputSettings.GreenDepth.store(100);
    OutputSettings.BlueDepth.store(100);
    OutputSettings.Brightness.store(brightness);
}

// Without the alpha byte a pixel can be compared with a plain RGB number.
QRgb At(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

TEST(TextPlayPreview, DrawsTheFrameByTheLookInForce) {
    // A dark move to (10, 20), then a stroke to (50, 20), both white.
    const TDrawing frame{{TPointRecord{10, 20, 2, 1, 0, 1}, TPointRecord{50, 20, 2, 1, 0, 0}}};
    struct Probe {
        int X, Y;
        QRgb Rgb;
    };
    struct Case {
        const char* Name;
        TextPreviewLook Look;
        uint8_t Brightness;
        std::vector<Probe> Probes;
    };
    // Starts from the default look with a draw count far above the frame's two points, so a case
    // differs only in what it changes.
    auto look = [](auto change) {
        TextPreviewLook l;
        l.SlowDrawCount = 1000;
        change(l);
        return l;
    };
    // Inversion maps x to 255 - x, so 10 lands on 245 and 30 on 225. Half brightness gives 255 *
    // 50 / 100 = 127, rounded down. With a draw count of 0 the first point, numbered 0, stays and
    // the stroke to point 1 goes.
    const std::vector<Case> cases = {
        {"a dot for the dark move, a line for the stroke, where the frame holds them", look([](auto&) {}), 100,
         {{10, 20, 0xFFFFFF}, {30, 20, 0xFFFFFF}, {50, 20, 0xFFFFFF}, {30, 21, 0}}},
        {"the slow draw leaves out the points numbered above its count", look([](auto& l) { l.SlowDrawCount = 0; }),
         100, {{10, 20, 0xFFFFFF}, {30, 20, 0}, {50, 20, 0}}},
        {"the Point box rings every point and draws no line", look([](auto& l) { l.ForcePoint = true; }), 100,
         {{30, 20, 0}, {50, 18, 0xFFFFFF}}},
        {"inverted across", look([](auto& l) { l.Placement.InvertX = true; }), 100,
         {{245, 20, 0xFFFFFF}, {225, 20, 0xFFFFFF}, {30, 20, 0}}},
        {"moved by the offsets", look([](auto& l) { l.Placement.OffsetY = 10; }), 100,
         {{30, 30, 0xFFFFFF}, {30, 20, 0}}},
        {"a fixed colour at half brightness", look([](auto& l) { l.ColorMode = 2; }), 50,
         {{30, 20, qRgb(127, 0, 0) & 0xFFFFFF}}},
        {"a mode no rule covers draws unlit", look([](auto& l) { l.ColorMode = 300; }), 100,
         {{30, 20, 0}, {10, 20, 0}}},
    };
    for (const Case& c : cases) {
        NeutralLevels(c.Brightness);
        QImage bitmap(256, 256, QImage::Format_RGB32);
        bitmap.fill(Qt::gray);  // what was drawn before goes
        DrawTextPlayFrame(bitmap, frame, c.Look);
        for (const Probe& p : c.Probes)
            EXPECT_EQ(At(bitmap, p.X, p.Y), p.Rgb) << c.Name << " at (" << p.X << ", " << p.Y << ")";
        // No case draws near (200, 200), so black there shows that the grey was cleared.
        EXPECT_EQ(At(bitmap, 200, 200), 0u) << c.Name;
    }
    NeutralLevels();
}

}  // namespace
}  // namespace vantoro::test
