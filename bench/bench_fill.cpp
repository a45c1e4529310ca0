// Fill rate: Fill_Triangle16 on large, medium and small triangles inside the screen and
// on medium ones crossing its edges, against a plain fill of exactly the same spans with
// 16-byte stores (the memory-bandwidth limit), measured in the same run.
#include <benchmark/benchmark.h>
#include <emmintrin.h>

#include "bench/triangle_sets.h"

static uint16_t* Frame() {
    static uint16_t* frame = nullptr;
    if (!frame) {
        frame = (uint16_t*)aligned_alloc(64, BENCH_PITCH * BENCH_H);
        memset(frame, 0, BENCH_PITCH * BENCH_H);
    }
    return frame;
}

static void BM_Fill_Triangle16(benchmark::State& state) {
    const TriangleSet& set = Bench_Sets()[state.range(0)];
    uint16_t* frame = Frame();
    clip_min_x = 0;
    clip_max_x = BENCH_W - 1;
    clip_min_y = 0;
    clip_max_y = BENCH_H - 1;
    for (auto _ : state) {
        for (const BenchTriangle& t : set.triangles) {
            Fill_Triangle16(t.x[0], t.y[0], t.x[1], t.y[1], t.x[2], t.y[2], t.color, frame, BENCH_PITCH);
        }
        benchmark::ClobberMemory();
    }
    state.SetLabel(set.name);
    state.counters["pixels"] = (double)set.pixels;
    state.counters["triangles"] = (double)set.triangles.size();
    state.SetItemsProcessed(state.iterations() * (int64_t)set.pixels);
}

// The yardstick: the same spans, written with 16-byte stores only — unaligned ones,
// the last overlapping the one before it — and one smaller overlapping pair for spans
// under eight pixels. No per-triangle or per-row work of any kind.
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

static void BM_Plain_Fill(benchmark::State& state) {
    const TriangleSet& set = Bench_Sets()[state.range(0)];
    uint16_t* frame = Frame();
    const int words = BENCH_PITCH / 2;
    for (auto _ : state) {
        for (const BenchSpan& sp : set.spans) {
            Plain_Span(frame + sp.y * words + sp.x0, 0x1234, sp.count);
        }
        benchmark::ClobberMemory();
    }
    state.SetLabel(set.name);
    state.counters["pixels"] = (double)set.pixels;
    state.SetItemsProcessed(state.iterations() * (int64_t)set.pixels);
}

BENCHMARK(BM_Fill_Triangle16)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Plain_Fill)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
