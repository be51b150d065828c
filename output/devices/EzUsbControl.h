#pragma once
// The control requests of the EZ-USB controller interface: their codes and their buffers,
// byte for byte (all integers little-endian).
#include <array>
#include <cstdint>
#include <span>

namespace vantoro {

// Control codes of the four requests.
inline constexpr std::uint32_t kIoctlGetDeviceDescriptor = 0x222004;
inline constexpr std::uint32_t kIoctlVendorRequest = 0x222014;
inline constexpr std::uint32_t kIoctlAbortPipe = 0x22203D;
inline constexpr std::uint32_t kIoctlBulkWrite = 0x222051;

// The standard 18-byte USB device descriptor.
using DeviceDescriptor = std::array<std::uint8_t, 18>;

// Identifiers every laser controller reports in its device descriptor.
inline constexpr std::uint16_t kControllerVendorId = 0x9999;
inline constexpr std::uint16_t kControllerProductId = 0x6666;

// Vendor and product identifier of a descriptor (bytes 8-9 and 10-11).
std::uint16_t DescriptorVendorId(const DeviceDescriptor& descriptor);
std::uint16_t DescriptorProductId(const DeviceDescriptor& descriptor);
// True when the descriptor shows the controller's vendor and product identifiers.
bool IsControllerDescriptor(const DeviceDescriptor& descriptor);

// The 10-byte vendor request block.
struct VendorRequestBlock {
    std::uint8_t Request = 0;
    std::uint16_t Value = 0;
    std::uint16_t Index = 0;
    std::uint16_t Length = 0;
    std::uint8_t Direction = 0;  // 0: host to device
    std::uint8_t Data = 0;

    friend bool operator==(const VendorRequestBlock&, const VendorRequestBlock&) = default;
};
using VendorRequestBuffer = std::array<std::uint8_t, 10>;

VendorRequestBuffer PackVendorRequest(const VendorRequestBlock& block);
VendorRequestBlock UnpackVendorRequest(std::span<const std::uint8_t, 10> buffer);

// The 8051 reset request: request 0xA0 writing one byte to the control and status
// register at 0x7F92; data 1 holds the processor in reset, 0 lets it run.
VendorRequestBlock ResetRequest(bool holdInReset);

// The 4-byte pipe buffer of abort pipe and bulk write.
using PipeBuffer = std::array<std::uint8_t, 4>;
PipeBuffer PackPipeNumber(std::uint32_t pipe);
std::uint32_t UnpackPipeNumber(std::span<const std::uint8_t, 4> buffer);

}  // namespace vantoro
