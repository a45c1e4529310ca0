// The browser backend's keyboard table: the physical key of a browser key event
// (KeyboardEvent.code) to the PC set-1 scan code the game reads, for every key the
// game reads. The codes come from input/input.h, so the two cannot drift apart.
#pragma once

struct WebKeyPair {
    const char* code;   // KeyboardEvent.code, e.g. "ArrowUp"
    int scan_code;      // PC set-1 scan code, e.g. 200
};

extern const WebKeyPair web_key_pairs[];
extern const int WEB_KEY_PAIR_COUNT;
