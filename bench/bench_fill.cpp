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

// The yardstick: the same spans, stored 16 bytes at a time once the row is aligned.
static inline void Plain_Span(uint16_t* p, uint16_t color, int n) {
    while (n > 0 && ((uintptr_t)p & 15)) {
        *p++ = color;
        n--;
    }
    __m128i v = _mm_set1_epi16((short)color);
    while (n >= 8) {
        _mm_store_si128((__m128i*)p, v);
        p += 8;
        n -= 8;
    }
    while (n-- > 0) *p++ = color;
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
