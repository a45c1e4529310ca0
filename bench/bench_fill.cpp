// Fill rate: Fill_Triangle16 on large, medium and small triangles inside the screen and
// on medium ones crossing its edges, against a plain fill of exactly the same spans with
// 16-byte stores (the memory-bandwidth limit). The two run by turns in one loop, so that
// whatever else the machine does falls on both alike; each iteration times one pass of
// each, and the ratio is that of their medians.
#include <benchmark/benchmark.h>

#include "bench/triangle_sets.h"

static uint16_t* Frame() {
    static uint16_t* frame = nullptr;
    if (!frame) {
        frame = (uint16_t*)aligned_alloc(64, BENCH_PITCH * BENCH_H);
        memset(frame, 0, BENCH_PITCH * BENCH_H);
    }
    return frame;
}

static void Draw_Ours(const TriangleSet& set, uint16_t* frame) {
    for (const BenchTriangle& t : set.triangles) {
        Fill_Triangle16(t.x[0], t.y[0], t.x[1], t.y[1], t.x[2], t.y[2], t.color, frame, BENCH_PITCH);
    }
    benchmark::ClobberMemory();
}

static void Draw_Plain(const TriangleSet& set, uint16_t* frame) {
    const int words = BENCH_PITCH / 2;
    for (const BenchSpan& sp : set.spans) {
        Plain_Span(frame + sp.y * words + sp.x0, 0x1234, sp.count);
    }
    benchmark::ClobberMemory();
}

static void BM_Fill_Rate(benchmark::State& state) {
    const TriangleSet& set = Bench_Sets()[state.range(0)];
    uint16_t* frame = Frame();
    clip_min_x = 0;
    clip_max_x = BENCH_W - 1;
    clip_min_y = 0;
    clip_max_y = BENCH_H - 1;
    std::vector<double> ours, plain;
    int turn = 0;
    for (auto _ : state) {
        // Which of the two goes first alternates, so that neither always finds the
        // image just written by the other.
        for (int k = 0; k < 2; k++) {
            double t0 = Bench_Now_Us();
            if ((k ^ turn) == 0) {
                Draw_Ours(set, frame);
                ours.push_back(Bench_Now_Us() - t0);
            } else {
                Draw_Plain(set, frame);
                plain.push_back(Bench_Now_Us() - t0);
            }
        }
        turn ^= 1;
    }
    double ours_us = Bench_Median(ours), plain_us = Bench_Median(plain);
    state.SetLabel(set.name);
    state.counters["ours_us"] = ours_us;
    state.counters["plain_us"] = plain_us;
    state.counters["ratio"] = plain_us > 0 ? ours_us / plain_us : 0;
    state.counters["pixels"] = (double)set.pixels;
    state.counters["triangles"] = (double)set.triangles.size();
}

BENCHMARK(BM_Fill_Rate)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
