// Fuzzes the render path: a render list of polygons with arbitrary floats (NaN,
// infinities, huge values, vertices at or behind the eye) goes through back faces,
// lighting, the camera transform, the sort, projection, screen mapping and both drawing
// modes into a 1024 x 768 buffer fenced by inaccessible pages.
#include <math.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include "display/display.h"
#include "models/models.h"
#include "pipeline/pipeline.h"

static RenderList list;
static Camera camera;
static uint16_t* pixels;
static const int PITCH = 2048;

static void Setup() {
    size_t page = (size_t)sysconf(_SC_PAGESIZE);
    size_t bytes = (size_t)PITCH * 768;
    size_t body = (bytes + page - 1) / page * page;
    unsigned char* base = (unsigned char*)mmap(nullptr, body + 2 * page, PROT_READ | PROT_WRITE,
                                               MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) abort();
    mprotect(base, page, PROT_NONE);
    mprotect(base + page + body, page, PROT_NONE);
    // The image ends exactly at the upper fence, so a write one pixel past the last row faults.
    pixels = (uint16_t*)(base + page + body - bytes);
    // The image stands for the display's: lines are plotted on a surface of its size.
    display_width = 1024;
    display_height = 768;
    clip_min_x = 0;
    clip_max_x = 1023;
    clip_min_y = 0;
    clip_max_y = 767;
    Build_Trig_Tables();
    Vector4 pos = {0, 40, 0, 1}, ang = {0, 0, 0, 1}, target = {0, 0, 0, 1};
    Camera_Init(&camera, 8, &pos, &ang, &target, 200, 12000, 120, 1024, 768);
    Lights_Reset();
    Vector4 dir = {-1, 0, -1, 0}, lpos = {0, 200, 0, 0};
    Light_Init(0, 1, LIGHT_AMBIENT, 0x64646400, 0, 0, nullptr, nullptr, 0, 0, 0, 0, 0, 0);
    Light_Init(1, 1, LIGHT_INFINITE, 0, 0x64646400, 0, nullptr, &dir, 0, 0, 0, 0, 0, 0);
    Light_Init(2, 1, LIGHT_POINT, 0, 0x00FF0000, 0, &lpos, nullptr, 0, 0.001f, 0, 0, 0, 1);
    Light_Init(3, 1, LIGHT_SPOT, 0, 0xFF000000, 0, &lpos, &dir, 0, 0.001f, 0, 0, 0, 1);
    Light_Init(4, 1, LIGHT_SPOT_SIMPLE, 0, 0x80808000, 0, &lpos, &dir, 0, 0.001f, 0, 0, 0, 3.5f);
}

// Takes the next float from the input; values near the view are made common by scaling
// small integers, while raw bit patterns bring NaN, infinities and huge values.
static float Next_Float(const unsigned char*& data, size_t& size) {
    if (size < 4) return 0.0f;
    uint32_t bits;
    memcpy(&bits, data, 4);
    data += 4;
    size -= 4;
    if ((bits >> 30) == 0) return (float)(int16_t)(bits & 0xFFFF) * 0.5f;
    float f;
    memcpy(&f, &bits, 4);
    return f;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    static int ready = 0;
    if (!ready) {
        Setup();
        ready = 1;
    }
    if (size < 4) return 0;
    int mode = data[0];
    pixel_format = (mode & 1) ? 15 : 16;
    Pack_Rgb16 = (mode & 1) ? Pack_Rgb555 : Pack_Rgb565;
    camera.position.x = (float)(int8_t)data[1] * 50.0f;
    camera.position.z = (float)(int8_t)data[2] * 50.0f;
    camera.angles.y = (float)data[3] * 1.5f;
    data += 4;
    size -= 4;
    Camera_Build_Euler_Matrix(&camera, EULER_ZYX);
    lights[2].position.x = Next_Float(data, size);
    lights[3].position.z = Next_Float(data, size);

    Render_List_Reset(&list);
    static const int attrs[] = {POLY_ATTR_SHADE_FLAT, POLY_ATTR_SHADE_GOURAUD, POLY_ATTR_SHADE_PURE,
                                POLY_ATTR_SHADE_FLAT | POLY_ATTR_TWO_SIDED};
    MeshPoly poly;
    Vector4 verts[3];
    while (size >= 4 && list.poly_count < RENDER_LIST_MAX_POLYS) {
        uint32_t word;
        memcpy(&word, data, 4);
        data += 4;
        size -= 4;
        for (int k = 0; k < 3; k++) {
            verts[k].x = Next_Float(data, size);
            verts[k].y = Next_Float(data, size);
            verts[k].z = Next_Float(data, size);
            verts[k].w = 1.0f;
        }
        poly.state = POLY_STATE_ACTIVE | ((word >> 30) == 3 ? POLY_STATE_CLIPPED : 0);
        poly.attr = attrs[(word >> 16) & 3] | POLY_ATTR_COLOR_RGB16;
        poly.color = word & 0xFFFF;
        poly.verts = verts;
        poly.vert_indices[0] = 0;
        poly.vert_indices[1] = 1;
        poly.vert_indices[2] = 2;
        Render_List_Add_Poly(&list, &poly);
    }

    if (mode & 2) Render_List_Mark_Back_Faces(&list, &camera);
    if (mode & 4) Light_Render_List16(&list, lights, (mode & 32) ? MAX_LIGHTS : 4);
    Render_List_To_Camera(&list, &camera);
    if (mode & 8) Render_List_Sort(&list, (mode >> 6) & 3);
    Render_List_Project(&list, &camera);
    Render_List_To_Screen(&list, &camera);
    if (mode & 16) {
        Render_List_Draw_Wire(&list, pixels, PITCH);
    } else {
        Render_List_Draw_Solid(&list, pixels, PITCH);
    }
    return 0;
}
