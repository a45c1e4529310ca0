// The text renderer of a build without SDL2_ttf (TAVRELO_GAME off, as in the cross
// build for 64-bit ARM): it never finds a font, so text calls fail and the game plays
// without its text, exactly as on a machine without fonts. Everything else of the
// headless backend is the real one.
#include "platform/platform.h"
#include "platform/text_control.h"

void Platform_Text_Set_Font(const char*) {}

int Platform_Text_Renders() { return 0; }

int Platform_Text_Open() { return 0; }

const char* Platform_Text_Problem() { return nullptr; }

const PlatformGlyph* Platform_Text_Glyph(unsigned char) { return nullptr; }

void Platform_Text_Close() {}
