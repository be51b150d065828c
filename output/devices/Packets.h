#pragma once
// The packets the controllers take as the data of a bulk write.
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>

namespace vantoro {

inline constexpr std::size_t kPointPacketSize = 4;
inline constexpr std::size_t kMaxFramePoints = 16384;  // the players' send buffer
inline constexpr std::size_t kMaxFrameBytes = kMaxFramePoints * kPointPacketSize;

// One byte 0: greets a controller, followed by a ScanHeader.
struct InitPacket {
    static constexpr std::array<std::uint8_t, 1> Bytes() { return {0}; }
};

// Sent before the first frame of a play and whenever either value changes.
struct ScanHeader {
    std::uint8_t BlankDelay = 0;
    std::uint8_t Speed = 0;  // normally the scan speed setting

    constexpr std::array<std::uint8_t, 2> Bytes() const { return {BlankDelay, Speed}; }
    friend bool operator==(const ScanHeader&, const ScanHeader&) = default;
};

// The channel gains {RedDepth, GreenDepth, BlueDepth, Brightness}, sent by the vertical-roll
// text player after its ScanHeader and whenever one of the four changes.
struct DepthPacket {
    std::uint8_t RedDepth = 0;
    std::uint8_t GreenDepth = 0;
    std::uint8_t BlueDepth = 0;
    std::uint8_t Brightness = 0;

    constexpr std::array<std::uint8_t, 4> Bytes() const { return {RedDepth, GreenDepth, BlueDepth, Brightness}; }
    friend bool operator==(const DepthPacket&, const DepthPacket&) = default;
};

// Points per second a controller scans at the speed byte of the header in force:
// (250 - speed) x 240, at least 4,800. The simulated controllers take their time by it, and a
// play with no controller to take its frames waits by it.
constexpr std::uint32_t ScanPointRate(std::uint8_t speedByte) {
    const int rate = (250 - static_cast<int>(speedByte)) * 240;
    return static_cast<std::uint32_t>(rate < 4800 ? 4800 : rate);
}

// How long a controller at that speed takes to scan a write of `length` bytes (length / 4
// point packets).
constexpr std::chrono::nanoseconds FrameScanDuration(std::size_t length, std::uint8_t speedByte) {
    const std::uint64_t points = length / kPointPacketSize;
    return std::chrono::nanoseconds(points * 1'000'000'000ULL / ScanPointRate(speedByte));
}

// Colour bits of a point: 0 when no channel is lit, otherwise 1, plus 2 for blue, 4 for
// green and 8 for red when that channel is not 0.
constexpr std::uint8_t PointColourBits(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    if (red == 0 && green == 0 && blue == 0) return 0;
    return static_cast<std::uint8_t>(1 | (blue ? 2 : 0) | (green ? 4 : 0) | (red ? 8 : 0));
}

// Status bits of a point: 1 when the beam moves to it dark, plus 2 when its Kind is above 1.
constexpr std::uint8_t PointStatusBits(bool blank, std::int32_t kind) {
    return static_cast<std::uint8_t>((blank ? 1 : 0) | (kind > 1 ? 2 : 0));
}

// One point of a frame; a frame is the packets of its points in output order.
struct PointPacket {
    std::uint8_t Colour = 0;
    std::uint8_t Status = 0;
    std::uint8_t X = 0;
    std::uint8_t Y = 0;

    // The packet of a point whose output channels (after depth and brightness) are given.
    static constexpr PointPacket Make(std::uint8_t red, std::uint8_t green, std::uint8_t blue, bool blank,
                                      std::int32_t kind, std::uint8_t x, std::uint8_t y) {
        return {PointColourBits(red, green, blue), PointStatusBits(blank, kind), x, y};
    }
    constexpr std::array<std::uint8_t, 4> Bytes() const { return {Colour, Status, X, Y}; }
    // Writes the 4 bytes at `dest`.
    constexpr void Put(std::uint8_t* dest) const {
        dest[0] = Colour;
        dest[1] = Status;
        dest[2] = X;
        dest[3] = Y;
    }
    friend bool operator==(const PointPacket&, const PointPacket&) = default;
};

}  // namespace vantoro
