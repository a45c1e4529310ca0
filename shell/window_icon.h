// The game window's icon: the ship, drawn from its own mesh at build time by
// tools/make_icons (the same picture as the desktop icons it installs), as RGBA bytes,
// four per pixel, rows from the top.
#pragma once

extern const int window_icon_size;
extern const unsigned char window_icon_rgba[];
