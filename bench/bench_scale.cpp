// Scale: render lists of 1,000, 4,000, 16,000 and 32,768 lit triangles through every
// stage — back faces, lighting with the game's four lights, camera, depth sort,
// projection and screen mapping, drawing solid and wireframe — with the time of each
// stage reported apart (medians over the iterations, in microseconds).
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <vector>

#include "bench/triangle_sets.h"
#include "models/models.h"
#include "pipeline/pipeline.h"

namespace {

RenderList scene;     // the list as inserted, copied into `work` before every pass
RenderList work;
Camera camera;
std::vector<uint16_t> frame(BENCH_W * BENCH_H);

double Now_Us() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e6 + ts.tv_nsec / 1e3;
}

void Setup_World() {
    static int done = 0;
    if (done) return;
    done = 1;
    Build_Trig_Tables();
    pixel_format = 16;
    Pack_Rgb16 = Pack_Rgb565;
    // The frame stands for the display's: lines are plotted on a surface of its size.
    display_width = BENCH_W;
    display_height = BENCH_H;
    clip_min_x = 0;
    clip_max_x = BENCH_W - 1;
    clip_min_y = 0;
    clip_max_y = BENCH_H - 1;
    Vector4 pos = {0, 40, 0, 1}, ang = {0, 0, 0, 1}, target = {0, 0, 0, 1};
    Camera_Init(&camera, 8, &pos, &ang, &target, 200, 12000, 120, 1024, 768);
    Camera_Build_Euler_Matrix(&camera, EULER_ZYX);
    Lights_Reset();
    Vector4 dir = {-1, 0, -1, 0}, lpos = {0, 200, 0, 0};
    Light_Init(0, 1, LIGHT_AMBIENT, 0x64646400, 0, 0, nullptr, nullptr, 0, 0, 0, 0, 0, 0);
    Light_Init(1, 1, LIGHT_INFINITE, 0, 0x64646400, 0, nullptr, &dir, 0, 0, 0, 0, 0, 0);
    Light_Init(2, 1, LIGHT_POINT, 0, 0x00FF0000, 0, &lpos, nullptr, 0, 0.001f, 0, 0, 0, 1);
    Light_Init(3, 1, LIGHT_SPOT, 0, 0xFF000000, 0, &lpos, &dir, 0, 0.001f, 0, 0, 0, 1);

    // Triangles of a few tens of pixels scattered through the view volume, about half
    // facing the eye, like the game's meshes.
    BenchRandom rnd{777};
    Render_List_Reset(&scene);
    MeshPoly poly;
    Vector4 v[3];
    while (scene.poly_count < RENDER_LIST_MAX_POLYS) {
        float z = (float)rnd.Range(400, 6000);
        float half = z / 1.7320509f;
        float cx = (float)rnd.Range(-1000, 1000) / 1000.0f * half;
        float cy = 40.0f + (float)rnd.Range(-1000, 1000) / 1000.0f * half * 0.75f;
        float size = z * 0.015f;   // about 13 pixels across on screen, like the game's meshes
        for (int k = 0; k < 3; k++) {
            v[k].x = cx + (float)rnd.Range(-100, 100) / 100.0f * size;
            v[k].y = cy + (float)rnd.Range(-100, 100) / 100.0f * size;
            v[k].z = z + (float)rnd.Range(-100, 100) / 100.0f * size;
            v[k].w = 1;
        }
        poly.state = POLY_STATE_ACTIVE;
        poly.attr = POLY_ATTR_COLOR_RGB16 | ((rnd.Next() & 1) ? POLY_ATTR_SHADE_FLAT : POLY_ATTR_SHADE_GOURAUD);
        poly.color = (uint32_t)Pack_Rgb16(rnd.Range(64, 255), rnd.Range(64, 255), rnd.Range(64, 255)) & 0xFFFF;
        poly.verts = v;
        poly.vert_indices[0] = 0;
        poly.vert_indices[1] = 1;
        poly.vert_indices[2] = 2;
        Render_List_Add_Poly(&scene, &poly);
    }
}

// Copies the first n inserted polygons into the working list, as a fresh frame would.
void Fresh_List(int n) {
    memcpy(work.pool, scene.pool, sizeof(RenderPoly) * (size_t)n);
    for (int i = 0; i < n; i++) work.order[i] = &work.pool[i];
    work.poly_count = n;
}

enum { ST_BACKFACE, ST_LIGHT, ST_CAMERA, ST_SORT, ST_PROJECT, ST_DRAW, ST_TOTAL, ST_COUNT };
const char* stage_names[ST_COUNT] = {"backface_us", "lighting_us", "camera_us", "sort_us",
                                     "project_screen_us", "draw_us", "total_us"};

void BM_Scale(benchmark::State& state) {
    Setup_World();
    int n = (int)state.range(0);
    int wire = (int)state.range(1);
    std::vector<double> times[ST_COUNT];
    for (auto _ : state) {
        state.PauseTiming();
        Fresh_List(n);
        state.ResumeTiming();
        double t0 = Now_Us();
        Render_List_Mark_Back_Faces(&work, &camera);
        double t1 = Now_Us();
        Light_Render_List16(&work, lights, 4);
        double t2 = Now_Us();
        Render_List_To_Camera(&work, &camera);
        double t3 = Now_Us();
        Render_List_Sort(&work, SORT_MEAN_Z);
        double t4 = Now_Us();
        Render_List_Project(&work, &camera);
        Render_List_To_Screen(&work, &camera);
        double t5 = Now_Us();
        if (wire) {
            Render_List_Draw_Wire(&work, frame.data(), BENCH_PITCH);
        } else {
            Render_List_Draw_Solid(&work, frame.data(), BENCH_PITCH);
        }
        double t6 = Now_Us();
        benchmark::ClobberMemory();
        times[ST_BACKFACE].push_back(t1 - t0);
        times[ST_LIGHT].push_back(t2 - t1);
        times[ST_CAMERA].push_back(t3 - t2);
        times[ST_SORT].push_back(t4 - t3);
        times[ST_PROJECT].push_back(t5 - t4);
        times[ST_DRAW].push_back(t6 - t5);
        times[ST_TOTAL].push_back(t6 - t0);
    }
    for (int s = 0; s < ST_COUNT; s++) {
        std::vector<double>& v = times[s];
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        state.counters[stage_names[s]] = v[v.size() / 2];
    }
    state.SetLabel(wire ? "wire" : "solid");
}

}  // namespace

BENCHMARK(BM_Scale)
    ->ArgsProduct({{1000, 4000, 16000, 32768}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);

BENCHMARK_MAIN();
