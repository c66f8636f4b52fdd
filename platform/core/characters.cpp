// The characters TranslateMessage makes from a virtual key and the modifiers
// held, as the US layout has them: letters (Caps Lock swapping their case),
// digits and punctuation with and without Shift, the keypad's, and the
// control characters Ctrl makes. Differences from Windows: no other layout,
// no dead keys or input methods.
#include "characters.h"

namespace {

struct CharacterEntry {
  UINT virtualKey;
  char plain;    // 0: no character
  char shifted;
  char control;  // with Ctrl (and without Alt)
};

// One key a line; letters are computed below.
const CharacterEntry kCharacters[] = {
    {'0', '0', ')', 0},
    {'1', '1', '!', 0},
    {'2', '2', '@', 0},
    {'3', '3', '#', 0},
    {'4', '4', '$', 0},
    {'5', '5', '%', 0},
    {'6', '6', '^', 0},
    {'7', '7', '&', 0},
    {'8', '8', '*', 0},
    {'9', '9', '(', 0},
    {VK_OEM_1, ';', ':', 0},
    {VK_OEM_PLUS, '=', '+', 0},
    {VK_OEM_COMMA, ',', '<', 0},
    {VK_OEM_MINUS, '-', '_', 0},
    {VK_OEM_PERIOD, '.', '>', 0},
    {VK_OEM_2, '/', '?', 0},
    {VK_OEM_3, '`', '~', 0},
    {VK_OEM_4, '[', '{', 0x1B},
    {VK_OEM_5, '\\', '|', 0x1C},
    {VK_OEM_6, ']', '}', 0x1D},
    {VK_OEM_7, '\'', '"', 0},
    {VK_BACK, '\b', '\b', 0x7F},
    {VK_TAB, '\t', '\t', 0},
    {VK_RETURN, '\r', '\r', '\n'},
    {VK_ESCAPE, 0x1B, 0x1B, 0x1B},
    {VK_SPACE, ' ', ' ', ' '},
    {VK_MULTIPLY, '*', '*', 0},
    {VK_ADD, '+', '+', 0},
    {VK_SUBTRACT, '-', '-', 0},
    {VK_DECIMAL, '.', '.', 0},
    {VK_DIVIDE, '/', '/', 0},
    {VK_NUMPAD0, '0', '0', 0},
    {VK_NUMPAD1, '1', '1', 0},
    {VK_NUMPAD2, '2', '2', 0},
    {VK_NUMPAD3, '3', '3', 0},
    {VK_NUMPAD4, '4', '4', 0},
    {VK_NUMPAD5, '5', '5', 0},
    {VK_NUMPAD6, '6', '6', 0},
    {VK_NUMPAD7, '7', '7', 0},
    {VK_NUMPAD8, '8', '8', 0},
    {VK_NUMPAD9, '9', '9', 0},
};

}  // namespace

namespace varngl_platform {

int CharacterForKey(UINT virtualKey, bool shift, bool capsLock, bool control) {
  if (virtualKey >= 'A' && virtualKey <= 'Z') {
    if (control) return static_cast<int>(virtualKey - 'A' + 1);  // Ctrl+A is 0x01
    return static_cast<int>(shift != capsLock ? virtualKey : virtualKey - 'A' + 'a');
  }
  for (const CharacterEntry& entry : kCharacters) {
    if (entry.virtualKey != virtualKey) continue;
    char character = control ? entry.control : shift ? entry.shifted : entry.plain;
    return character != 0 ? static_cast<unsigned char>(character) : -1;
  }
  return -1;
}

}  // namespace varngl_platform
