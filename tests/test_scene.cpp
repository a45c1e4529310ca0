// End to end without a window: meshes loaded from PLG files, placed in front of the
// game's camera, culled, inserted, marked for back faces, lit, moved to camera space,
// sorted, projected and drawn solid and as wireframe into a memory buffer, in both
// pixel formats. The checks are the pixels a player would see.
#include <gtest/gtest.h>

#include <vector>

#include "display/display.h"
#include "models/models.h"
#include "pipeline/pipeline.h"

namespace {

const int W = 1024, H = 768;
const uint16_t BACKGROUND = 0x1234;

MeshObject red, green, away;
RenderList list;
Camera camera;

class Scene : public ::testing::TestWithParam<int> {
protected:
    std::vector<uint16_t> image;

    void SetUp() override {
        pixel_format = GetParam();
        Pack_Rgb16 = Packer_For_Format(pixel_format);
        Build_Trig_Tables();
        // The image stands for the display's: lines are plotted on a surface of its size.
        display_width = W;
        display_height = H;
        clip_min_x = 0;
        clip_max_x = W - 1;
        clip_min_y = 0;
        clip_max_y = H - 1;
        Vector4 scale = {1, 1, 1, 1}, origin = {0, 0, 0, 1};
        ASSERT_EQ(Load_Mesh_PLG(&red, TAVRELO_FIXTURES "/scene_quad_red.plg", &scale, &origin), 1);
        ASSERT_EQ(Load_Mesh_PLG(&green, TAVRELO_FIXTURES "/scene_quad_green.plg", &scale, &origin), 1);
        ASSERT_EQ(Load_Mesh_PLG(&away, TAVRELO_FIXTURES "/scene_quad_away.plg", &scale, &origin), 1);
        // The game's camera, at the origin looking along +z.
        Vector4 pos = {0, 0, 0, 1}, angles = {0, 0, 0, 1};
        Camera_Init(&camera, 8, &pos, &angles, nullptr, 200, 12000, 120, W, H);
        Camera_Build_Euler_Matrix(&camera, EULER_ZYX);
        // Ambient grey 100 alone, so the lit colours are exact.
        Lights_Reset();
        Light_Init(0, LIGHT_ON, LIGHT_AMBIENT, 0x64646400, 0, 0, nullptr, nullptr, 0, 0, 0, 0, 0, 0);
        Render_List_Reset(&list);
        image.assign((size_t)W * H, BACKGROUND);
    }

    // Places the mesh at (x, y, z), culls it and inserts it when kept.
    int Submit(MeshObject* mesh, float x, float y, float z) {
        Reset_Mesh(mesh);
        mesh->position = {x, y, z, 1};
        if (Cull_Mesh(mesh, &camera, CULL_TEST_X | CULL_TEST_Y | CULL_TEST_Z)) return 0;
        Mesh_To_World(mesh, VERTS_MODEL_TO_WORK);
        return Render_List_Add_Mesh(&list, mesh, 0, 0);
    }

    void Render(int backfaces, int lighting, int sort, int wire) {
        if (backfaces) Render_List_Mark_Back_Faces(&list, &camera);
        if (lighting) Light_Render_List16(&list, lights, 4);
        Render_List_To_Camera(&list, &camera);
        if (sort) Render_List_Sort(&list, SORT_MEAN_Z);
        Render_List_Project(&list, &camera);
        Render_List_To_Screen(&list, &camera);
        triangle_calls = 0;
        if (wire) {
            Render_List_Draw_Wire(&list, image.data(), W * 2);
        } else {
            Render_List_Draw_Solid(&list, image.data(), W * 2);
        }
    }

    uint16_t At(int x, int y) { return image[(size_t)y * W + x]; }
    int Changed() {
        int n = 0;
        for (uint16_t p : image) n += p != BACKGROUND;
        return n;
    }
    // The colour a 4-bit PLG component of 15 (240) gets from the ambient grey 100.
    uint16_t Lit(int r, int g, int b) { return (uint16_t)Pack_Rgb16(r * 100 >> 8, g * 100 >> 8, b * 100 >> 8); }
};

TEST_P(Scene, LitFaceColourFillsTheScreenCentre) {
    ASSERT_EQ(Submit(&red, 0, 0, 500), 1);
    Render(1, 1, 1, 0);
    // 100 units at depth 500 span about 100 * 1.732 / 500 * 511.5 = 177 pixels.
    EXPECT_EQ(At(511, 383), Lit(240, 0, 0));
    EXPECT_EQ(At(511 - 80, 383 - 80), Lit(240, 0, 0));
    EXPECT_EQ(At(511 - 100, 383), BACKGROUND);
    EXPECT_EQ(At(0, 0), BACKGROUND);
    EXPECT_EQ(triangle_calls, 2);
    // Without lighting the face keeps its own packed colour.
    Render_List_Reset(&list);
    image.assign(image.size(), BACKGROUND);
    ASSERT_EQ(Submit(&red, 0, 0, 500), 1);
    Render(1, 0, 1, 0);
    EXPECT_EQ(At(511, 383), (uint16_t)Pack_Rgb16(240, 0, 0));
}

TEST_P(Scene, CulledMeshesDrawNothing) {
    struct Place {
        float x, y, z;
    } outside[] = {{0, 0, -500}, {0, 0, 100}, {0, 0, 13000}, {2000, 0, 500}, {0, 2000, 500}};
    for (const Place& p : outside) {
        EXPECT_EQ(Submit(&red, p.x, p.y, p.z), 0) << p.x << " " << p.y << " " << p.z;
    }
    EXPECT_EQ(list.poly_count, 0);
    Render(1, 1, 1, 0);
    EXPECT_EQ(Changed(), 0);
}

TEST_P(Scene, BackFaceIsNotDrawnUnlessMarkingIsOff) {
    ASSERT_EQ(Submit(&away, 0, 0, 500), 1);
    Render(1, 1, 1, 0);
    EXPECT_EQ(Changed(), 0);
    EXPECT_EQ(triangle_calls, 0);
    Render_List_Reset(&list);
    ASSERT_EQ(Submit(&away, 0, 0, 500), 1);
    Render(0, 1, 1, 0);
    EXPECT_EQ(At(511, 383), Lit(240, 0, 0));
}

TEST_P(Scene, DepthSortPaintsTheNearerFaceLast) {
    // The near red square goes in first, the far green one after it (larger on screen
    // so it shows around the red one).
    green.model_verts[0] = {-150, -150, 0, 1};
    green.model_verts[1] = {-150, 150, 0, 1};
    green.model_verts[2] = {150, 150, 0, 1};
    green.model_verts[3] = {150, -150, 0, 1};
    green.bound_radius = Compute_Mesh_Radius(&green);
    ASSERT_EQ(Submit(&red, 0, 0, 400), 1);
    ASSERT_EQ(Submit(&green, 0, 0, 800), 1);
    Render(1, 1, 0, 0);
    EXPECT_EQ(At(511, 383), Lit(0, 240, 0)) << "unsorted: the later, farther square covers";
    Render_List_Reset(&list);
    image.assign(image.size(), BACKGROUND);
    ASSERT_EQ(Submit(&red, 0, 0, 400), 1);
    ASSERT_EQ(Submit(&green, 0, 0, 800), 1);
    Render(1, 1, 1, 0);
    EXPECT_EQ(At(511, 383), Lit(240, 0, 0)) << "sorted: the nearer square is painted last";
    EXPECT_EQ(At(511 - 150, 383), Lit(0, 240, 0));
}

TEST_P(Scene, WireframeDrawsEdgesOnly) {
    ASSERT_EQ(Submit(&red, 0, 0, 500), 1);
    Render(1, 1, 1, 1);
    EXPECT_EQ(triangle_calls, 2);
    EXPECT_EQ(At(511 - 40, 383 - 60), BACKGROUND) << "inside a triangle";
    // The square's left edge runs down column 511.5 - 177.2 / 2 = 422.9 on screen.
    int lit = 0;
    for (int y = 320; y < 440; y++) lit += At(422, y) == Lit(240, 0, 0);
    EXPECT_GT(lit, 100);
    // Only a few hundred pixels: three edges a triangle, nothing filled.
    EXPECT_GT(Changed(), 500);
    EXPECT_LT(Changed(), 1500);
}

INSTANTIATE_TEST_SUITE_P(BothPixelFormats, Scene, ::testing::Values(16, 15),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 15 ? std::string("Rgb555") : std::string("Rgb565");
                         });

}  // namespace
