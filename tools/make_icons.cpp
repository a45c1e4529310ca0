// Draws the game's desktop icon: the player's ship, from its own mesh, by the engine's
// own pipeline (placed, lit, sorted, projected and filled as flat triangles), seen from
// above and ahead at three quarters, on a transparent background. Each size is drawn
// at four times its width and averaged down, so that the edges are smooth.
//
//   make_icons SHIP.PLG OUT_DIR
//
// writes OUT_DIR/NxN/apps/tavrelo.png for every size of the desktop's icon theme
// layout, and
//
//   make_icons --window-icon SHIP.PLG OUT.cpp
//
// writes the 64 x 64 icon as a C++ source (shell/window_icon.h), which the game gives its
// window. Exit status 0, or 1 when the mesh does not load or a file cannot be written.
#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "display/display.h"
#include "models/models.h"
#include "pipeline/pipeline.h"
#include "platform/png_file.h"

namespace {

const int ICON_SIZES[] = {16, 24, 32, 48, 64, 128, 256};
const int SUPERSAMPLE = 4;
// Where the ship faces and how steeply it is seen, in degrees.
const float ICON_YAW = 215, ICON_PITCH = -28;
// The ship's share of the icon's width or height, whichever it fills first.
const float ICON_FILL = 0.94f;
const float ICON_LENS = 160;
// The two backgrounds: a pixel that shows its background in both pictures is empty.
const uint16_t BACKGROUND_A = 0x0000, BACKGROUND_B = 0xFFFF;

MeshObject ship;
RenderList list;
Camera camera;

void Set_Lights() {
    Lights_Reset();
    Vector4 direction = {-1, -1, 1, 0};
    Light_Init(0, LIGHT_ON, LIGHT_AMBIENT, 0x60606000, 0, 0, nullptr, nullptr, 0, 0, 0, 0, 0, 0);
    Light_Init(1, LIGHT_ON, LIGHT_INFINITE, 0, 0xD0D0D000, 0, nullptr, &direction, 0, 0, 0, 0, 0, 0);
}

// The ship turned and tilted, at `offset` in front of a camera looking along +z; the
// render list ends up projected onto a side x side screen.
void Project_Ship(int side, const Vector4& offset) {
    clip_min_x = clip_min_y = 0;
    clip_max_x = clip_max_y = side - 1;
    Vector4 origin = {0, 0, 0, 1}, angles = {0, 0, 0, 1};
    // A wide "field of view" value makes a long lens here: the ship fills the square from
    // far enough away that its near and far ends are drawn at nearly one scale.
    Camera_Init(&camera, 8, &origin, &angles, nullptr, 1, 100000, ICON_LENS, (float)side, (float)side);
    Camera_Build_Euler_Matrix(&camera, EULER_ZYX);

    Matrix4x4 yaw, pitch, turn;
    Build_Euler_Rotation(0, ICON_YAW, 0, &yaw);
    Build_Euler_Rotation(ICON_PITCH, 0, 0, &pitch);
    Matrix4x4_Multiply(&yaw, &pitch, &turn);
    Reset_Mesh(&ship);
    ship.position = offset;
    Transform_Mesh(&ship, &turn, VERTS_MODEL_TO_WORK, 1);
    Mesh_To_World(&ship, VERTS_WORK);
    Render_List_Reset(&list);
    Render_List_Add_Mesh(&list, &ship, 0, 0);
    Render_List_Mark_Back_Faces(&list, &camera);
    Light_Render_List16(&list, lights, 2);
    Render_List_To_Camera(&list, &camera);
    Render_List_Sort(&list, SORT_MEAN_Z);
    Render_List_Project(&list, &camera);
    Render_List_To_Screen(&list, &camera);
}

// The screen box of the triangles that will be drawn; its centre in cx, cy.
float Screen_Box(float* cx, float* cy) {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int i = 0; i < list.poly_count; i++) {
        const RenderPoly* poly = list.order[i];
        if (!Poly_Is_Eligible(poly->state)) continue;
        for (const Vector4& v : poly->verts) {
            if (v.x < x0) x0 = v.x;
            if (v.x > x1) x1 = v.x;
            if (v.y < y0) y0 = v.y;
            if (v.y > y1) y1 = v.y;
        }
    }
    *cx = (x0 + x1) / 2;
    *cy = (y0 + y1) / 2;
    return x1 - x0 > y1 - y0 ? x1 - x0 : y1 - y0;
}

// One icon: RGBA, size x size.
std::vector<unsigned char> Draw_Icon(int size) {
    const int side = size * SUPERSAMPLE;
    const float centre = (float)(side - 1) / 2;
    // Start far away, then move the ship sideways until its outline is centred and
    // nearer until it fills the square; a few rounds settle the perspective.
    Vector4 offset = {0, 0, ship.bound_radius * 100, 1};
    for (int round = 0; round < 6; round++) {
        Project_Ship(side, offset);
        float cx, cy;
        float span = Screen_Box(&cx, &cy);
        float units_per_pixel = offset.z / (centre * camera.view_distance);
        offset.x += (centre - cx) * units_per_pixel;
        offset.y += (cy - centre) * units_per_pixel;
        offset.z *= span / (ICON_FILL * (float)side);
    }
    Project_Ship(side, offset);

    std::vector<uint16_t> a((size_t)side * side, BACKGROUND_A), b((size_t)side * side, BACKGROUND_B);
    Render_List_Draw_Solid(&list, a.data(), side * 2);
    Render_List_Draw_Solid(&list, b.data(), side * 2);

    std::vector<unsigned char> rgba((size_t)size * size * 4);
    for (int y = 0; y < size; y++) {
        for (int x = 0; x < size; x++) {
            unsigned sum[3] = {0, 0, 0}, covered = 0;
            for (int sy = 0; sy < SUPERSAMPLE; sy++) {
                for (int sx = 0; sx < SUPERSAMPLE; sx++) {
                    size_t at = (size_t)(y * SUPERSAMPLE + sy) * side + x * SUPERSAMPLE + sx;
                    if (a[at] == BACKGROUND_A && b[at] == BACKGROUND_B) continue;
                    unsigned char rgb[3];
                    Png_Expand_Pixel(a[at], 16, rgb);
                    for (int c = 0; c < 3; c++) sum[c] += rgb[c];
                    covered++;
                }
            }
            unsigned char* out = &rgba[((size_t)y * size + x) * 4];
            for (int c = 0; c < 3; c++) out[c] = covered ? (unsigned char)((sum[c] + covered / 2) / covered) : 0;
            out[3] = (unsigned char)((covered * 255 + SUPERSAMPLE * SUPERSAMPLE / 2) / (SUPERSAMPLE * SUPERSAMPLE));
        }
    }
    return rgba;
}

int Make_Dirs(const std::string& path) {
    for (size_t at = 1; at <= path.size(); at++) {
        if (at == path.size() || path[at] == '/') {
            std::string part = path.substr(0, at);
            if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return 0;
        }
    }
    return 1;
}

}  // namespace

// The icon of size x size as the definitions shell/window_icon.h declares.
int Write_Source(const char* path, const std::vector<unsigned char>& rgba, int size) {
    FILE* f = fopen(path, "w");
    if (!f) return 0;
    fprintf(f, "// Written by tools/make_icons from the ship's mesh: the window's icon, RGBA.\n");
    fprintf(f, "#include \"shell/window_icon.h\"\n\n");
    fprintf(f, "const int window_icon_size = %d;\n", size);
    fprintf(f, "const unsigned char window_icon_rgba[%d * %d * 4] = {", size, size);
    for (size_t i = 0; i < rgba.size(); i++) fprintf(f, "%s%u,", i % 16 ? "" : "\n    ", rgba[i]);
    fprintf(f, "\n};\n");
    return fclose(f) == 0;
}

const int WINDOW_ICON_SIZE = 64;

int main(int argc, char** argv) {
    const int window_icon = argc == 4 && strcmp(argv[1], "--window-icon") == 0;
    if (argc != 3 && !window_icon) {
        fprintf(stderr, "usage: make_icons SHIP.PLG OUT_DIR\n       make_icons --window-icon SHIP.PLG OUT.cpp\n");
        return 2;
    }
    const char* mesh_path = argv[window_icon ? 2 : 1];
    const char* out = argv[window_icon ? 3 : 2];
    pixel_format = 16;
    Pack_Rgb16 = Pack_Rgb565;
    Build_Trig_Tables();
    Render_List_Commit(&list);
    Vector4 scale = {1, 1, 1, 1}, position = {0, 0, 0, 1};
    if (!Load_Mesh_PLG(&ship, mesh_path, &scale, &position)) {
        fprintf(stderr, "make_icons: can't load the mesh %s\n", mesh_path);
        return 1;
    }
    Set_Lights();
    if (window_icon) {
        if (!Write_Source(out, Draw_Icon(WINDOW_ICON_SIZE), WINDOW_ICON_SIZE)) {
            fprintf(stderr, "make_icons: can't write %s: %s\n", out, strerror(errno));
            return 1;
        }
        return 0;
    }
    for (int size : ICON_SIZES) {
        std::string dir = std::string(out) + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
        std::string path = dir + "/tavrelo.png";
        std::vector<unsigned char> rgba = Draw_Icon(size);
        if (!Make_Dirs(dir) || !Png_Write(path.c_str(), rgba.data(), size, size, 4)) {
            fprintf(stderr, "make_icons: can't write %s: %s\n", path.c_str(), strerror(errno));
            return 1;
        }
    }
    return 0;
}
