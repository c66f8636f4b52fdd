// A small deflate compressor (RFC 1951) for the icon's PNG files: one block
// with the fixed Huffman codes, and matches of earlier bytes found through a
// hash of the next three. The icon's flat faces and outline compress well
// with it; nothing here aims at zlib's ratios.
#pragma once

#include <cstdint>
#include <vector>

namespace icon {

// The raw deflate stream of `data` (no zlib header or checksum).
std::vector<uint8_t> Deflate(const std::vector<uint8_t>& data);

}  // namespace icon
