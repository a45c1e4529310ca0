// The notice the volume and mute keys show over the picture for a second: a dark box at
// the picture's top right with the volume in words and as a bar. It is composed from a
// copy of the part of the game's image it covers and goes only into what is sent to the
// screen, so the game's image (kept for screenshots) stays exactly as the game drew it.
#pragma once
#include <stdint.h>

enum {
    SDL_OVERLAY_WIDTH = 216,
    SDL_OVERLAY_HEIGHT = 38,
    SDL_OVERLAY_MARGIN = 16,   // from the picture's top and right edges
    SDL_OVERLAY_SHOW_MS = 1000
};

struct SdlOverlay {
    int x, y;   // where the box covers the picture, in picture pixels
    uint16_t pixels[SDL_OVERLAY_WIDTH * SDL_OVERLAY_HEIGHT];   // rows of SDL_OVERLAY_WIDTH
};

// Composes the box for the volume (per cent) and mute over the image (pitch in bytes,
// format 15 or 16). 0 when the image is too small to hold it.
int Platform_Sdl_Compose_Overlay(const uint16_t* image, int pitch, int width, int height, int format,
                                 int volume, int muted, SdlOverlay* out);
