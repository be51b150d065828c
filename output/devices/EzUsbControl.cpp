/*
 * Converts between request values and the little-endian byte layouts the controller interface
 * uses. Bytes are placed and read one by one, so the result does not depend on the byte order of
 * the host. A pack function and its unpack partner must agree on every offset, since a connection
 * reads with one what a caller wrote with the other. No state is kept and no device is touched
 * here.
 */
#include "output/devices/EzUsbControl.h"

namespace vantoro {

namespace {

// The bytes are promoted to int before the shift, so the high byte survives: 0x92, 0x7F gives
// 0x7F92.
std::uint16_t Le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

void PutLe16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v & 0xFF);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

}  // namespace

std::uint16_t DescriptorVendorId(const DeviceDescriptor& descriptor) { return Le16(&descriptor[8]); }

std::uint16_t DescriptorProductId(const DeviceDescriptor& descriptor) {
    return Le16(&descriptor[10]);
}

bool IsControllerDescriptor(const DeviceDescriptor& descriptor) {
    return DescriptorVendorId(descriptor) == kControllerVendorId &&
           DescriptorProductId(descriptor) == kControllerProductId;
}

VendorRequestBuffer PackVendorRequest(const VendorRequestBlock& block) {
    VendorRequestBuffer buffer{};
    buffer[0] = block.Request;
    buffer[1] = 0;  // padding
    PutLe16(&buffer[2], block.Value);
    PutLe16(&buffer[4], block.Index);
    PutLe16(&buffer[6], block.Length);
    buffer[8] = block.Direction;
    buffer[9] = block.Data;
    return buffer;
}

// Byte 1 is skipped, so whatever the padding holds has no effect on the block.
VendorRequestBlock UnpackVendorRequest(std::span<const std::uint8_t, 10> buffer) {
    VendorRequestBlock block;
    block.Request = buffer[0];
    block.Value = Le16(&buffer[2]);
    block.Index = Le16(&buffer[4]);
    block.Length = Le16(&buffer[6]);
    block.Direction = buffer[8];
    block.Data = buffer[9];
    return block;
}

// Packed, the hold request is A0 00 92 7F 00 00 01 00 00 01; the run request differs in the last
// byte.
VendorRequestBlock ResetRequest(bool holdInReset) {
    VendorRequestBlock block;
    block.Request = 0xA0;
    block.Value = 0x7F92;
    block.Index = 0;
    block.Length = 1;
    block.Direction = 0;
    block.Data = holdInReset ? 1 : 0;
    return block;
}

PipeBuffer PackPipeNumber(std::uint32_t pipe) {
    return {static_cast<std::uint8_t>(pipe & 0xFF), static_cast<std::uint8_t>((pipe >> 8) & 0xFF),
            static_cast<std::uint8_t>((pipe >> 16) & 0xFF), static_cast<std::uint8_t>(pipe >> 24)};
}

// Each byte is widened to unsigned 32 bits first; shifted by 24 as an int, a byte from 0x80 up
// would reach the sign bit.
std::uint32_t UnpackPipeNumber(std::span<const std::uint8_t, 4> buffer) {
    return static_cast<std::uint32_t>(buffer[0]) | (static_cast<std::uint32_t>(buffer[1]) << 8) |
           (static_cast<std::uint32_t>(buffer[2]) << 16) | (static_cast<std::uint32_t>(buffer[3]) << 24);
}

}  // namespace vantoro
