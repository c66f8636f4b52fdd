#include "bmp_writer.h"
// Implementation pending.
namespace bmpwrite {
std::vector<uint8_t> Encode(const Picture&, const Encoding&, std::string* error) {
  if (error) *error = "not implemented";
  return {};
}
Picture Expected(const Picture& p, const Encoding&) { return p; }
bool WriteFile(const std::string&, const std::vector<uint8_t>&) { return false; }
}  // namespace bmpwrite
