// The triangle sets the fill-rate benchmarks draw: deterministic, built once, with the
// exact pixel spans our rasteriser writes for each triangle (so that a plain fill of the
// same spans is the memory-bandwidth yardstick).
#pragma once
#include <emmintrin.h>
#include <math.h>
#include <stdint.h>
#include <string.h>
#include <time.h>

#include <algorithm>
#include <vector>

#include "display/display.h"

struct BenchTriangle {
    int x[3], y[3];
    uint16_t color;
};

struct BenchSpan {
    int y, x0, count;
};

struct TriangleSet {
    const char* name;
    std::vector<BenchTriangle> triangles;
    std::vector<BenchSpan> spans;   // the spans of all triangles, in drawing order
    long pixels;                    // total span pixels (with repeats)
};

enum { BENCH_W = 1024, BENCH_H = 768, BENCH_PITCH = 2048 };

static inline double Bench_Now_Us() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e6 + ts.tv_nsec / 1e3;
}

static inline double Bench_Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

// The yardstick: n pixels written with 16-byte stores only — unaligned ones, the last
// overlapping the one before it — and one smaller overlapping pair for spans under
// eight pixels. No per-triangle or per-row work of any kind.
static inline void Plain_Span(uint16_t* p, uint16_t color, int n) {
    if (n >= 8) {
        __m128i v = _mm_set1_epi16((short)color);
        uint16_t* end = p + n - 8;
        for (; p < end; p += 8) _mm_storeu_si128((__m128i*)p, v);
        _mm_storeu_si128((__m128i*)end, v);
    } else if (n >= 4) {
        uint64_t v = color * 0x0001000100010001ull;
        memcpy(p, &v, 8);
        memcpy(p + n - 4, &v, 8);
    } else if (n >= 2) {
        uint32_t v = color * 0x00010001u;
        memcpy(p, &v, 4);
        memcpy(p + n - 2, &v, 4);
    } else if (n == 1) {
        *p = color;
    }
}

// A small fixed generator of our own, so that every run and machine draws the same sets.
struct BenchRandom {
    uint32_t state;
    uint32_t Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    int Range(int lo, int hi) { return lo + (int)(Next() % (uint32_t)(hi - lo + 1)); }
};

static inline double Edge(const BenchTriangle& t, int a, int b) {
    double dx = t.x[a] - t.x[b], dy = t.y[a] - t.y[b];
    return sqrt(dx * dx + dy * dy);
}

// Triangles whose three edges all lie within [min_edge, max_edge]. With inside set all
// vertices lie on the screen; otherwise every triangle crosses a screen edge.
static inline TriangleSet Make_Set(const char* name, int count, int min_edge, int max_edge, int inside,
                                   uint32_t seed) {
    TriangleSet set;
    set.name = name;
    BenchRandom rnd{seed};
    while ((int)set.triangles.size() < count) {
        BenchTriangle t;
        int cx, cy;
        if (inside) {
            cx = rnd.Range(0, BENCH_W - 1);
            cy = rnd.Range(0, BENCH_H - 1);
        } else {
            // A centre near one of the four screen edges.
            int side = rnd.Range(0, 3);
            cx = side < 2 ? rnd.Range(0, BENCH_W - 1) : (side == 2 ? rnd.Range(-20, 20) : BENCH_W - 1 + rnd.Range(-20, 20));
            cy = side >= 2 ? rnd.Range(0, BENCH_H - 1) : (side == 0 ? rnd.Range(-20, 20) : BENCH_H - 1 + rnd.Range(-20, 20));
        }
        for (int k = 0; k < 3; k++) {
            double a = (rnd.Next() % 36000) * 3.14159265358979 / 18000.0;
            double r = rnd.Range((int)(min_edge * 0.6), (int)(max_edge * 0.55) + 1);
            t.x[k] = cx + (int)(r * cos(a));
            t.y[k] = cy + (int)(r * sin(a));
        }
        double e0 = Edge(t, 0, 1), e1 = Edge(t, 1, 2), e2 = Edge(t, 2, 0);
        if (e0 < min_edge || e1 < min_edge || e2 < min_edge) continue;
        if (e0 > max_edge || e1 > max_edge || e2 > max_edge) continue;
        int all_in = 1, any_out = 0;
        for (int k = 0; k < 3; k++) {
            int in = t.x[k] >= 0 && t.x[k] < BENCH_W && t.y[k] >= 0 && t.y[k] < BENCH_H;
            all_in &= in;
            any_out |= !in;
        }
        if (inside ? !all_in : !any_out) continue;
        t.color = (uint16_t)(rnd.Next() | 0x0821);
        set.triangles.push_back(t);
    }
    // Record the spans by drawing each triangle alone and reading back its rows.
    std::vector<uint16_t> scratch(BENCH_W * BENCH_H, 0);
    clip_min_x = 0;
    clip_max_x = BENCH_W - 1;
    clip_min_y = 0;
    clip_max_y = BENCH_H - 1;
    set.pixels = 0;
    for (const BenchTriangle& t : set.triangles) {
        Fill_Triangle16(t.x[0], t.y[0], t.x[1], t.y[1], t.x[2], t.y[2], 0xFFFF, scratch.data(), BENCH_PITCH);
        int y0 = BENCH_H, y1 = -1;
        for (int k = 0; k < 3; k++) {
            if (t.y[k] < y0) y0 = t.y[k];
            if (t.y[k] > y1) y1 = t.y[k];
        }
        if (y0 < 0) y0 = 0;
        if (y1 > BENCH_H - 1) y1 = BENCH_H - 1;
        for (int y = y0; y <= y1; y++) {
            uint16_t* row = scratch.data() + y * BENCH_W;
            int a = -1, b = -1;
            for (int x = 0; x < BENCH_W; x++) {
                if (row[x]) {
                    if (a < 0) a = x;
                    b = x;
                    row[x] = 0;
                }
            }
            if (a >= 0) {
                set.spans.push_back(BenchSpan{y, a, b - a + 1});
                set.pixels += b - a + 1;
            }
        }
    }
    return set;
}

static inline std::vector<TriangleSet>& Bench_Sets() {
    static std::vector<TriangleSet> sets;
    if (sets.empty()) {
        sets.push_back(Make_Set("large", 60, 200, 600, 1, 12345));
        sets.push_back(Make_Set("medium", 3000, 20, 60, 1, 23456));
        sets.push_back(Make_Set("small", 20000, 2, 8, 1, 34567));
        sets.push_back(Make_Set("medium_offscreen", 3000, 20, 60, 0, 45678));
    }
    return sets;
}
