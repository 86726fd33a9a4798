#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::agent {

// CRC-32 (IEEE 802.3, as in zip and PNG) of a buffer; it guards a character file's payload.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size);

} // namespace platform::agent
