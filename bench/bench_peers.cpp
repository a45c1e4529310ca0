// Peer rasterisers on the same triangle sets as the fill-rate benchmark: SDL2's own
// software renderer (SDL_RenderGeometry into a 1024 x 768 RGB565 surface) and Mesa's
// llvmpipe through OSMesa (an RGB565 buffer, flat-shaded triangles from a vertex array).
// llvmpipe reads LP_NUM_THREADS when its first context is made, so ./bench runs this
// program once with LP_NUM_THREADS=1 and once with the default.
#include <GL/gl.h>
#include <GL/osmesa.h>
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include "bench/triangle_sets.h"

// Both benchmarks turn the set picked by state.range(0) into vertex arrays before the timed loop,
// so that an iteration holds only the drawing and the call that completes it. Creation results go
// through Check, which ends the whole program at the first failure. The SDL surface and renderer
// last for one benchmark run, while the OSMesa context and its buffer are made once and reused by
// later runs.
static void Check(bool ok, const char* what) {
    if (!ok) {
        fprintf(stderr, "bench_peers: %s failed\n", what);
        exit(1);
    }
}

static void BM_SDL_RenderGeometry(benchmark::State& state) {
    const TriangleSet& set = Bench_Sets()[state.range(0)];
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, BENCH_W, BENCH_H, 16, SDL_PIXELFORMAT_RGB565);
    Check(surface != nullptr, "SDL_CreateRGBSurfaceWithFormat");
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    Check(renderer != nullptr, "SDL_CreateSoftwareRenderer");
    std::vector<SDL_Vertex> verts;
    for (const BenchTriangle& t : set.triangles) {
        // Widens RGB565 to 8 bits a channel with the low bits zero, so that 0x0821 (1, 1, 1)
        // becomes 8, 4, 8 and dropping those bits gives the same colour back.
        SDL_Color c = {(Uint8)((t.color >> 11) << 3), (Uint8)(((t.color >> 5) & 63) << 2), (Uint8)((t.color & 31) << 3), 255};
        for (int k = 0; k < 3; k++) {
            SDL_Vertex v;
            v.position.x = (float)t.x[k];
            v.position.y = (float)t.y[k];
            v.color = c;
            v.tex_coord.x = v.tex_coord.y = 0;
            verts.push_back(v);
        }
    }
    for (auto _ : state) {
        SDL_RenderGeometry(renderer, nullptr, verts.data(), (int)verts.size(), nullptr, 0);
        // SDL may only queue the geometry; the flush makes the drawing happen inside the timed
        // iteration.
        SDL_RenderFlush(renderer);
        benchmark::ClobberMemory();
    }
    state.SetLabel(set.name);
    state.counters["pixels"] = (double)set.pixels;
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

static void BM_OSMesa_llvmpipe(benchmark::State& state) {
    const TriangleSet& set = Bench_Sets()[state.range(0)];
    static OSMesaContext ctx = nullptr;
    // Static because the context keeps drawing into this memory after the function returns.
    static std::vector<uint16_t> buffer(BENCH_W * BENCH_H);
    if (!ctx) {
        ctx = OSMesaCreateContextExt(OSMESA_RGB_565, 0, 0, 0, nullptr);
        Check(ctx != nullptr, "OSMesaCreateContextExt");
        Check(OSMesaMakeCurrent(ctx, buffer.data(), GL_UNSIGNED_SHORT_5_6_5, BENCH_W, BENCH_H), "OSMesaMakeCurrent");
        glViewport(0, 0, BENCH_W, BENCH_H);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Bottom is BENCH_H and top is 0, so y grows downward as in the sets, one unit to a pixel.
        glOrtho(0, BENCH_W, BENCH_H, 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_DITHER);
        glShadeModel(GL_FLAT);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
    }
    std::vector<float> xy;
    std::vector<unsigned char> rgba;
    for (const BenchTriangle& t : set.triangles) {
        for (int k = 0; k < 3; k++) {
            // GL pixel centres lie at halves, so vertex (10, 20) goes to (10.5, 20.5).
            xy.push_back((float)t.x[k] + 0.5f);
            xy.push_back((float)t.y[k] + 0.5f);
            rgba.push_back((unsigned char)((t.color >> 11) << 3));
            rgba.push_back((unsigned char)(((t.color >> 5) & 63) << 2));
            rgba.push_back((unsigned char)((t.color & 31) << 3));
            rgba.push_back(255);
        }
    }
    // GL keeps only the pointers and reads them at each draw, so both vectors must stay unchanged
    // through the loop, and each run must set them anew.
    glVertexPointer(2, GL_FLOAT, 0, xy.data());
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, rgba.data());
    for (auto _ : state) {
        glDrawArrays(GL_TRIANGLES, 0, (GLsizei)(set.triangles.size() * 3));
        // Waits for the rasterising to end, which would otherwise escape the timing.
        glFinish();
    }
    const char* threads = getenv("LP_NUM_THREADS");
    std::string label = std::string(set.name) + (threads ? std::string(" threads=") + threads : " threads=default");
    state.SetLabel(label);
    state.counters["pixels"] = (double)set.pixels;
}

BENCHMARK(BM_SDL_RenderGeometry)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OSMesa_llvmpipe)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
