// Writes pictures as BMP files in every encoding the reader accepts. Used by
// the texture maker and by the tests' fixtures; plain C++, no platform API.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bmpwrite {

// A picture: width x height pixels of R,G,B bytes, bottom row first.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // 3 * width * height bytes
};

enum class Header { Core, Info };               // 12-byte or 40-byte bitmap header
enum class Compression { None, Rle8, Rle4, Bitfields };

struct Encoding {
  Header header = Header::Info;
  bool fileHeader = true;           // the 14-byte "BM" header in front
  int bitCount = 24;                // 1, 4, 8, 16, 24 or 32
  Compression compression = Compression::None;
  bool topDown = false;             // negative height (info header, uncompressed only)
  // Palette encodings: entries written to the colour table. 0 = 2^bitCount.
  // biClrUsed is written as this value (0 stays 0). At 16, 24 and 32 bits a
  // non-zero value puts that many (black) entries in front of the pixels.
  uint32_t colorsUsed = 0;
  // Bitfields masks (16 and 32 bits); 16-bit default is 5-6-5.
  uint32_t redMask = 0, greenMask = 0, blueMask = 0;
  // biSizeImage: true writes the real size, false writes 0.
  bool writeImageSize = true;
  // RLE only: black pixels are skipped with delta, end-of-line and
  // end-of-bitmap escapes instead of being written (a reader leaves pixels
  // the stream never sets black, so the picture is unchanged). Black is then
  // palette entry 0.
  bool rleDelta = false;
};

// An encoding with the other fields at their defaults.
Encoding EncodingOf(Header header, int bitCount, Compression compression = Compression::None);

// The file bytes, or an empty vector with *error set (e.g. more colours than
// the palette can hold, or an encoding the format does not allow).
// Palette encodings take their palette from the picture's distinct colours in
// order of first appearance; 16-bit without bitfields is 5-5-5; lossy
// encodings (16 bits, masks under 8 bits wide) keep the high bits of each channel.
std::vector<uint8_t> Encode(const Picture& picture, const Encoding& encoding, std::string* error = nullptr);

// The picture as the reader must deliver it after the encoding's losses: the
// 16-bit channels widened back by bit replication, everything else unchanged.
Picture Expected(const Picture& picture, const Encoding& encoding);

// Writes `bytes` to `path`; false on failure.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

// Appends a 16- or 32-bit value in little-endian order, as BMP, ICO and the
// hand-made fixtures store their fields.
void Put16(std::vector<uint8_t>& out, uint32_t v);
void Put32(std::vector<uint8_t>& out, uint32_t v);

}  // namespace bmpwrite
