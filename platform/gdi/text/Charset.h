// Byte strings to Unicode code points, as GDI converts the text of its
// ANSI calls.
#pragma once

#include <cstdint>

namespace platform::gdi::text {

// Windows-1252: bytes 0x80-0x9F through the code page's table, the bytes the
// code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) to the C1 control
// of the same value, every other byte to the Latin-1 code point.
uint32_t Windows1252ToUnicode(uint8_t byte);

// The code of `byte` in a face's Microsoft symbol cmap (U+F000 + byte).
constexpr uint32_t SymbolCode(uint8_t byte) { return 0xF000u + byte; }

// The character a code of the Symbol face's encoding stands for (Greek
// letters, mathematical signs, the pieces of tall brackets), for faces that
// draw it from Unicode. Controls keep their value; 0 for the codes the
// encoding leaves empty (0x7F-0x9F, 0xF0, 0xFF).
uint32_t SymbolToUnicode(uint8_t byte);

}  // namespace platform::gdi::text
