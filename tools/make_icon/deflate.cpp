/*
 * Compresses bytes in one greedy pass. At each position Deflate follows a chain of earlier
 * positions with the same three-byte hash, takes the longest match and writes it as a length and
 * distance, or else writes the byte as a literal. Both go through the fixed codes into a bit
 * buffer that appends whole bytes to the output, so the final flush must follow the end-of-block
 * symbol.
 */
#include "deflate.h"

#include <algorithm>
#include <cstddef>

namespace icon {
namespace {

// Writes bits least significant first, as deflate packs them.
class BitWriter {
 public:
  explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}
  // Bits of the value above `count` must be zero, or they would spill into the next field. At most
  // 7 bits wait between calls.
  void Put(uint32_t bits, int count) {
    buffer_ |= static_cast<uint64_t>(bits) << filled_;
    filled_ += count;
    while (filled_ >= 8) {
      out_.push_back(static_cast<uint8_t>(buffer_));
      buffer_ >>= 8;
      filled_ -= 8;
    }
  }
  // Huffman codes are defined most significant bit first.
  void PutCode(uint32_t code, int length) {
    // Put sends the lowest bit first, so the code is mirrored: 0x30 in 8 bits becomes 0x0C.
    uint32_t reversed = 0;
    for (int i = 0; i < length; ++i) reversed |= ((code >> i) & 1u) << (length - 1 - i);
    Put(reversed, length);
  }
  void Flush() {
    if (filled_ > 0) out_.push_back(static_cast<uint8_t>(buffer_));
    buffer_ = 0;
    filled_ = 0;
  }

 private:
  std::vector<uint8_t>& out_;
  uint64_t buffer_ = 0;
  int filled_ = 0;
};

// The fixed literal/length code (RFC 1951, 3.2.6).
void PutSymbol(BitWriter& bits, int symbol) {
  if (symbol < 144) {
    bits.PutCode(0x30 + symbol, 8);
  } else if (symbol < 256) {
    bits.PutCode(0x190 + symbol - 144, 9);
  } else if (symbol < 280) {
    bits.PutCode(symbol - 256, 7);
  } else {
    bits.PutCode(0xC0 + symbol - 280, 8);
  }
}

const int kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                             31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
const int kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
const int kDistanceBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                               193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
const int kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// The code of a value among `count` codes with these bases: the last base not above it.
int CodeOf(const int* base, int count, int value) {
  // For length 12 the first larger base is 13 at index 9, so the result is 8, base 11. A value
  // below the first base would give -1.
  return static_cast<int>(std::upper_bound(base, base + count, value) - base) - 1;
}

// Length 12 at distance 100 gives symbol 265 with one extra bit of 1, then distance code 13 (base
// 97) with 3 in five extra bits.
void PutMatch(BitWriter& bits, int length, int distance) {
  const int l = CodeOf(kLengthBase, 29, length);
  PutSymbol(bits, 257 + l);
  bits.Put(static_cast<uint32_t>(length - kLengthBase[l]), kLengthExtra[l]);
  const int d = CodeOf(kDistanceBase, 30, distance);
  bits.PutCode(static_cast<uint32_t>(d), 5);  // the fixed distance code: five bits
  bits.Put(static_cast<uint32_t>(distance - kDistanceBase[d]), kDistanceExtra[d]);
}

constexpr int kMinMatch = 3, kMaxMatch = 258;
constexpr size_t kWindow = 32768;
constexpr int kHashBits = 15;
constexpr int kChainLimit = 64;  // candidates tried per position

// Keeps the top 15 bits of the product, so the result always fits `head`. Different bytes may
// share a hash; the search compares the real bytes.
uint32_t Hash3(const uint8_t* p) {
  return ((static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2]) * 2654435761u) >>
         (32 - kHashBits);
}

}  // namespace

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& data) {
  std::vector<uint8_t> out;
  BitWriter bits(out);
  bits.Put(1, 1);  // BFINAL: the only block
  bits.Put(1, 2);  // BTYPE 01: fixed Huffman codes

  // head: the latest position + 1 with a hash, previous: the one before it.
  std::vector<size_t> head(size_t{1} << kHashBits, 0), previous(data.size(), 0);
  auto insert = [&](size_t at) {
    // The last two positions have no three bytes to hash.
    if (at + kMinMatch > data.size()) return;
    const uint32_t h = Hash3(&data[at]);
    // The old head must be saved before it is replaced, or the chain would be lost. The + 1 leaves
    // 0 to mean the end.
    previous[at] = head[h];
    head[h] = at + 1;
  };
  size_t at = 0;
  while (at < data.size()) {
    int bestLength = 0;
    size_t bestDistance = 0;
    if (at + kMinMatch <= data.size()) {
      const size_t limit = std::min<size_t>(kMaxMatch, data.size() - at);
      size_t candidate = head[Hash3(&data[at])];
      for (int tries = 0; candidate != 0 && tries < kChainLimit; ++tries, candidate = previous[candidate - 1]) {
        const size_t from = candidate - 1;
        // Positions only get older along a chain, so the rest are out of reach too.
        if (at - from > kWindow) break;
        // A match may run past `at` into the bytes it produces: "aaaa" becomes one literal and a
        // match of length 3 at distance 1.
        size_t length = 0;
        while (length < limit && data[from + length] == data[at + length]) ++length;
        if (static_cast<int>(length) > bestLength) {
          bestLength = static_cast<int>(length);
          bestDistance = at - from;
          if (length == limit) break;
        }
      }
    }
    if (bestLength >= kMinMatch) {
      PutMatch(bits, bestLength, static_cast<int>(bestDistance));
      // Positions inside the match are entered too, so later matches can start there.
      for (int i = 0; i < bestLength; ++i) insert(at + i);
      at += static_cast<size_t>(bestLength);
    } else {
      PutSymbol(bits, data[at]);
      insert(at);
      ++at;
    }
  }
  PutSymbol(bits, 256);  // end of block
  bits.Flush();
  return out;
}

}  // namespace icon
