/*
 * Pins the bytes sent to a controller: the one-byte init packet, the two-byte scan header and the
 * four-byte point packet, along with the colour and status bits that go into a point. Frames are
 * such points laid end to end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "output/devices/Packets.h"

using namespace vantoro;

TEST(Packets, InitAndScanHeaderBytes) {
    EXPECT_EQ(InitPacket::Bytes(), (std::array<std::uint8_t, 1>{0}));
    EXPECT_EQ((ScanHeader{7, 130}.Bytes()), (std::array<std::uint8_t, 2>{7, 130}));
    EXPECT_EQ((ScanHeader{0, 21}.Bytes()), (std::array<std::uint8_t, 2>{0, 21}));
}

TEST(Packets, ColourBitsSayOnlyWhichChannelsAreLit) {
    struct Case {
        std::uint8_t r, g, b, bits;
    };
    // Red counts 8, green 4 and blue 2, and any lit channel adds 1. So (200,0,7) gives 8 + 2 + 1 =
    // 11, and brightness plays no part.
    const Case cases[] = {
        {0, 0, 0, 0},   {255, 255, 255, 15}, {1, 0, 0, 9},   {0, 1, 0, 5},     {0, 0, 1, 3},
        {200, 0, 7, 11}, {0, 90, 90, 7},     {10, 20, 0, 13}, {128, 128, 128, 15},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PointColourBits(c.r, c.g, c.b), c.bits) << int(c.r) << "," << int(c.g) << "," << int(c.b);
    }
}

TEST(Packets, StatusBitsFromBlankAndKind) {
    struct Case {
        bool blank;
        std::int32_t kind;
        std::uint8_t bits;
    };
    // Blanking sets 1 and a kind of 2 or more sets 2; a negative kind such as -5 adds nothing.
    const Case cases[] = {{false, 0, 0}, {true, 0, 1},  {false, 1, 0}, {true, 1, 1},
                          {false, 2, 2}, {true, 2, 3},  {false, 3, 2}, {true, -5, 1},
                          {false, 255, 2}};
    for (const Case& c : cases) EXPECT_EQ(PointStatusBits(c.blank, c.kind), c.bits) << c.blank << " " << c.kind;
}

TEST(Packets, PointPacketLayoutAndFrameBuffer) {
    // An unlit point, a white point, a blanked anchor.
    const PointPacket points[] = {
        PointPacket::Make(0, 0, 0, false, 0, 10, 20),
        PointPacket::Make(255, 255, 255, false, 0, 255, 0),
        PointPacket::Make(0, 255, 0, true, 2, 0, 255),
    };
    EXPECT_EQ(points[0].Bytes(), (std::array<std::uint8_t, 4>{0, 0, 10, 20}));
    EXPECT_EQ(points[1].Bytes(), (std::array<std::uint8_t, 4>{15, 0, 255, 0}));
    EXPECT_EQ(points[2].Bytes(), (std::array<std::uint8_t, 4>{5, 3, 0, 255}));

    std::vector<std::uint8_t> frame(std::size(points) * kPointPacketSize);
    // Put writes four bytes at the address given, so the buffer is sized beforehand and point i
    // starts at 4 x i.
    for (std::size_t i = 0; i < std::size(points); ++i) points[i].Put(&frame[i * kPointPacketSize]);
    EXPECT_EQ(frame, (std::vector<std::uint8_t>{0, 0, 10, 20, 15, 0, 255, 0, 5, 3, 0, 255}));
    EXPECT_EQ(kMaxFrameBytes, 65536u);
}
