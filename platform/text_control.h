// Controls of the shared text renderer, for tests and tools: which font file to use
// and how many glyphs have been rasterised. Nothing in the game calls these.
#pragma once

// The font file the next Platform_Text_Open uses (after a Platform_Text_Close if one
// is already open), instead of searching for one; null goes back to the search. A
// path that does not open leaves the renderer without a font, as on a machine without
// fonts. The environment variable TAVRELO_FONT does the same for whole programs.
void Platform_Text_Set_Font(const char* path);

// Glyph rasterisations since the program started: drawing text that was drawn before
// leaves it unchanged.
int Platform_Text_Renders();
