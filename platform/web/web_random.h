// The pseudo-random generator of the native builds' C library (an additive lagged
// Fibonacci generator, r[i] = r[i-3] + r[i-31], seeded through a multiplicative
// congruential one), for the web build. The game's placement and the clouds' phases
// come from rand(); the web's C library has another generator, so its rand() would
// lay out every level differently. With this one a seed gives the same levels in every
// build.
#pragma once
#include <stdint.h>

struct WebRandom {
    int32_t r[34];   // the last 34 values of the sequence, r[i % 34]
    int i;           // index of the next value
};

inline void Web_Random_Seed(WebRandom* g, unsigned seed) {
    int32_t word = (int32_t)(seed == 0 ? 1 : seed);
    int32_t r[34];
    r[0] = word;
    for (int k = 1; k < 31; k++) {
        // 16807 * word mod (2^31 - 1) without overflow.
        int32_t hi = word / 127773, lo = word % 127773;
        word = 16807 * lo - 2836 * hi;
        if (word < 0) word += 2147483647;
        r[k] = word;
    }
    for (int k = 31; k < 34; k++) r[k] = r[k - 31];
    for (int k = 0; k < 34; k++) g->r[k] = r[k];
    g->i = 34;
    // The first 310 values are thrown away.
    for (int k = 0; k < 310; k++) {
        int n = g->i;
        g->r[n % 34] = (int32_t)((uint32_t)g->r[(n - 31) % 34] + (uint32_t)g->r[(n - 3) % 34]);
        g->i = n + 1;
    }
}

// The next value, 0 ... 2^31 - 1.
inline int Web_Random_Next(WebRandom* g) {
    int n = g->i;
    uint32_t v = (uint32_t)g->r[(n - 31) % 34] + (uint32_t)g->r[(n - 3) % 34];
    g->r[n % 34] = (int32_t)v;
    g->i = n + 1 == 34 * 1000000 ? 34 : n + 1;   // keeps the index small; 34 | 34e6
    return (int)(v >> 1);
}
