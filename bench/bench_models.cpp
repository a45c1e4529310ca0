// The per-frame lighting pass over a full render list with the game's four lights, and
// the start-up colour lookup table for the game's all-zero palette and for a palette of
// distinct colours.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <string.h>

#include "display/display.h"
#include "models/models.h"

static RenderList bench_list;

static float Bench_Random(float lo, float hi) { return lo + (hi - lo) * (float)rand() / (float)RAND_MAX; }

// 32768 small flat triangles scattered over the game's field, lit by the start-up lights
// (ambient, infinite, point and spot), with the light positions the game moves them to.
static void Fill_Bench_List() {
    srand(7);
    bench_list.poly_count = RENDER_LIST_MAX_POLYS;
    for (int i = 0; i < RENDER_LIST_MAX_POLYS; i++) {
        RenderPoly* p = &bench_list.pool[i];
        memset(p, 0, sizeof(*p));
        p->state = POLY_STATE_ACTIVE;
        p->attr = POLY_ATTR_COLOR_RGB16 | (i & 1 ? POLY_ATTR_SHADE_FLAT : POLY_ATTR_SHADE_GOURAUD);
        p->color = (uint32_t)rand() & 0xFFFF;
        float x = Bench_Random(-4000, 4000), y = Bench_Random(0, 200), z = Bench_Random(-4000, 4000);
        for (int k = 0; k < 3; k++)
            Vector4_Set_Point(&p->verts[k], x + Bench_Random(-20, 20), y + Bench_Random(-20, 20),
                              z + Bench_Random(-20, 20));
        bench_list.order[i] = p;
    }
    Lights_Reset();
    Vector4 dir = {-1, 0, -1, 0}, pos = {300, 200, -250, 0};
    Light_Init(0, 1, LIGHT_AMBIENT, 0x64646400, 0, 0, nullptr, nullptr, 0, 0, 0, 0, 0, 0);
    Light_Init(1, 1, LIGHT_INFINITE, 0, 0x64646400, 0, nullptr, &dir, 0, 0, 0, 0, 0, 0);
    Light_Init(2, 1, LIGHT_POINT, 0, 0x00FF0000, 0, &pos, nullptr, 0, 0.001f, 0, 0, 0, 1);
    Light_Init(3, 1, LIGHT_SPOT, 0, 0xFF000000, 0, &pos, &dir, 0, 0.001f, 0, 0, 0, 1);
}

static void BM_Light_Render_List16(benchmark::State& state) {
    Pack_Rgb16 = Pack_Rgb565;
    pixel_format = 16;
    Fill_Bench_List();
    static uint32_t colors[RENDER_LIST_MAX_POLYS];
    for (int i = 0; i < RENDER_LIST_MAX_POLYS; i++) colors[i] = bench_list.pool[i].color;
    for (auto _ : state) {
        // Each frame lights the unlit colours afresh.
        state.PauseTiming();
        for (int i = 0; i < RENDER_LIST_MAX_POLYS; i++) bench_list.pool[i].color = colors[i];
        state.ResumeTiming();
        Light_Render_List16(&bench_list, lights, 4);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * RENDER_LIST_MAX_POLYS);
}
BENCHMARK(BM_Light_Render_List16)->Unit(benchmark::kMillisecond);

static void BM_Build_Rgb_Lookup(benchmark::State& state) {
    static unsigned char pal[256][4];
    memset(pal, 0, sizeof pal);
    if (state.range(0)) {
        srand(11);
        for (int i = 0; i < 256; i++)
            for (int c = 0; c < 3; c++) pal[i][c] = (unsigned char)(rand() & 255);
    }
    for (auto _ : state) {
        Build_Rgb_Lookup(16, pal, rgb_lookup);
        benchmark::ClobberMemory();
    }
    state.SetLabel(state.range(0) ? "random palette" : "all-zero palette");
}
BENCHMARK(BM_Build_Rgb_Lookup)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
