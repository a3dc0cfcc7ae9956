#include "app/frontend/EmbeddedFont.h"

// The build passes the font's path as SPELLRAIL_FONT_FILE; the assembler copies the file into
// read-only data, which is quicker to build than a generated array of 700 kB.
#if defined(__EMSCRIPTEN__)
// WebAssembly objects name their data sections and size their symbols.
__asm__(
    ".section .rodata.spellrail_embedded_font,\"\",@\n"
    ".p2align 4\n"
    ".globl spellrail_embedded_font_begin\n"
    "spellrail_embedded_font_begin:\n"
    ".incbin \"" SPELLRAIL_FONT_FILE
    "\"\n"
    ".globl spellrail_embedded_font_end\n"
    "spellrail_embedded_font_end:\n"
    ".byte 0\n"
    ".size spellrail_embedded_font_begin, spellrail_embedded_font_end - spellrail_embedded_font_begin\n"
    ".size spellrail_embedded_font_end, 1\n");
#else
__asm__(
    ".section .rodata\n"
    ".balign 16\n"
    "spellrail_embedded_font_begin:\n"
    ".incbin \"" SPELLRAIL_FONT_FILE
    "\"\n"
    "spellrail_embedded_font_end:\n"
    ".byte 0\n"
    ".previous\n");
#endif

extern "C" const uint8_t spellrail_embedded_font_begin[];
extern "C" const uint8_t spellrail_embedded_font_end[];

namespace Frontend {

std::span<const uint8_t> EmbeddedFontData() {
    return {spellrail_embedded_font_begin, spellrail_embedded_font_end};
}

}  // namespace Frontend
