// The COB loader: materials appended to the table, polygon colours and shade modes from
// them, every vertex flag, its account in the log, each failure message and the
// refusals of files that would overflow the mesh record or the material table.
#include <math.h>
#include <string.h>

#include <algorithm>
#include <string>

#include "display/display.h"
#include "models/models.h"
#include "models_support.h"

namespace {

// Shared by the tests here and never cleared between them, so after a failed load it can still
// hold data from earlier ones. Check its contents only after a load that returned 1, or, as the
// overflow test does, only that its counts are within bounds.
MeshObject mesh;

// Works on its own copy of text, so the fixtures two and small stay whole for the next case. If
// from is missing, the test is marked failed but the text comes back unchanged, so a case whose
// marker no longer matches the fixture is reported here first.
std::string Replace_First(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Keeps what stands before the first occurrence of marker, imitating a file that ends there. A
// missing marker fails the test and returns the whole text, because substr takes npos as "to the
// end".
std::string Cut_Before(const std::string& text, const std::string& marker) {
    size_t at = text.find(marker);
    EXPECT_NE(at, std::string::npos) << marker;
    return text.substr(0, at);
}

// The 1-based number of the line on which marker first appears.
int Line_Of(const std::string& text, const std::string& marker) {
    size_t at = text.find(marker);
    EXPECT_NE(at, std::string::npos) << marker;
    // The line number is one more than the newlines before the marker: a marker on the first line
    // has none before it and gives 1. For a missing marker the range is empty, which also gives 1
    // and keeps the iterator arithmetic within the text.
    return 1 + (int)std::count(text.begin(), text.begin() + (long)(at == std::string::npos ? 0 : at), '\n');
}

// The message must contain "%s": without it find returns npos and replace throws. Only the first
// one is filled in, with the path the loader was given.
std::string With_Path(std::string message, const std::string& path) {
    message.replace(message.find("%s"), 2, path);
    return message;
}

// Each test starts with an empty material table, a 16-bit display and an open log. Most tests edit
// one of the two fixture texts and pass it to Load_Text, then look at mesh, materials and the log.
// Loads within one test share the table and the log, so a test that wants slot 0 again sets
// num_materials back itself.
class CobLoader : public ::testing::Test {
protected:
    LogCapture log;
    std::string two;     // the two-material fixture
    std::string small;   // the one-material fixture
    // Path of the file Load_Text wrote last. Tests need it after the load because the loader puts
    // the path in its messages; it stays empty in a test that loads only fixture files.
    std::string scratch;

    void SetUp() override {
        // The expected polygon colours are computed with Pack_Rgb565, so the loader has to pack
        // 16-bit colours the same way.
        Pack_Rgb16 = Pack_Rgb565;
        pixel_format = 16;
        display_bpp = 16;
        // Loads append at num_materials and leave state, id and name alone, so the checks that
        // these are zero or empty hold only if the table was wiped first.
        memset(materials, 0, sizeof(materials));
        num_materials = 0;
        two = Read_Whole_File(Fixture_Path("cob_two_materials.cob"));
        small = Read_Whole_File(Fixture_Path("cob_small.cob"));
        ASSERT_FALSE(two.empty());
        ASSERT_FALSE(small.empty());
        log.Open("cob.err");
    }
    void TearDown() override {
        log.Close();
        if (!scratch.empty()) unlink(scratch.c_str());
    }

    // Goes through a real file, so opening and reading are tested too. The position is (1, 2, 3),
    // unlike the (0, 0, 0) that a null position gives, so a test can tell that it was stored.
    // Returns the loader's own result, 1 for success and 0 for failure.
    int Load_Text(const std::string& text, int flags = 0, const Vector4* scale = nullptr) {
        scratch = Write_Scratch("test.cob", text);
        Vector4 position = {1, 2, 3, 1};
        return Load_Mesh_COB(&mesh, scratch.c_str(), scale, &position, flags);
    }
};

TEST_F(CobLoader, MaterialsFillTheTableAndColourThePolygons)
{
    // A material's slot is this count plus its index in the file: index 0 goes to slot 3, index 1
    // to slot 4, and the count ends at 5.
    num_materials = 3;   // this load's materials go after three earlier ones
    ASSERT_EQ(Load_Mesh_COB(&mesh, Fixture_Path("cob_two_materials.cob").c_str(), nullptr, nullptr, 0), 1);
    EXPECT_EQ(num_materials, 5);
    EXPECT_STREQ(mesh.name, "wedge");
    EXPECT_EQ(mesh.state, MESH_ACTIVE | MESH_VISIBLE);
    // A null position stands for the origin with w 1.
    EXPECT_EQ(mesh.position.x, 0);
    EXPECT_EQ(mesh.position.w, 1);
    ASSERT_EQ(mesh.vertex_count, 4);
    EXPECT_EQ(mesh.model_verts[3].z, -2);
    // The radius is the distance of the farthest vertex from the origin: (4, 0, 0) gives 4, while
    // vertex 0 at (1, 2, 3) gives only the root of 14, about 3.74.
    EXPECT_EQ(mesh.bound_radius, 4);

    // The blocks come in the order 1, 0: each lands by its own index.
    const Material& m0 = materials[3];
    EXPECT_EQ(m0.color.r, 255);
    EXPECT_EQ(m0.color.g, 128);
    EXPECT_EQ(m0.color.b, 0);
    EXPECT_EQ(m0.color.alpha, 128);
    // The packed value holds red in the highest byte, then green, blue and alpha: 255, 128, 0, 128
    // are FF, 80, 00, 80.
    EXPECT_EQ(m0.color.rgba, 0xFF800080u);
    // These comparisons are exact, so the expected value needs the f suffix: 0.1 as a double
    // differs from 0.1 rounded to float.
    EXPECT_EQ(m0.ka, 0.1f);
    EXPECT_EQ(m0.kd, 1.0f);
    EXPECT_EQ(m0.ks, 0.3f);
    EXPECT_EQ(m0.power, 0.0f);
    EXPECT_EQ(m0.attr, MAT_SHADE_GOURAUD);
    EXPECT_STREQ(m0.texture_file, "");

    const Material& m1 = materials[4];
    EXPECT_EQ(m1.color.r, 51);
    EXPECT_EQ(m1.color.g, 102);
    EXPECT_EQ(m1.color.b, 153);
    EXPECT_EQ(m1.color.alpha, 255);
    EXPECT_EQ(m1.ka, 0.25f);
    EXPECT_EQ(m1.ks, 0.5f);
    EXPECT_EQ(m1.power, 0.75f);
    EXPECT_EQ(m1.attr, MAT_TEXTURED | MAT_SHADE_FLAT);
    EXPECT_STREQ(m1.texture_file, "textures/wood.bmp");
    // The loader never names or numbers a material.
    EXPECT_EQ(m1.state, 0);
    EXPECT_EQ(m1.id, 0);
    EXPECT_STREQ(m1.name, "");

    // Polygons 0 and 2 use file material 0 and polygon 1 uses material 1. The MAT_ attributes of
    // the material must reappear as the matching POLY_ATTR_ ones, with the colour already packed
    // for the display, although the material blocks come after the faces in the file.
    const struct {
        int attr;
        uint32_t color;
        int a, b, c;
    } polys[] = {
        {POLY_ATTR_COLOR_RGB16 | POLY_ATTR_SHADE_GOURAUD, (uint32_t)Pack_Rgb565(255, 128, 0), 0, 1, 2},
        {POLY_ATTR_COLOR_RGB16 | POLY_ATTR_SHADE_FLAT | POLY_ATTR_SHADE_TEXTURE,
         (uint32_t)Pack_Rgb565(51, 102, 153), 1, 2, 3},
        {POLY_ATTR_COLOR_RGB16 | POLY_ATTR_SHADE_GOURAUD, (uint32_t)Pack_Rgb565(255, 128, 0), 0, 3, 2},
    };
    ASSERT_EQ(mesh.poly_count, 3);
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE("polygon " + std::to_string(i));
        EXPECT_EQ(mesh.polys[i].state, POLY_STATE_ACTIVE);
        EXPECT_EQ(mesh.polys[i].attr, polys[i].attr);
        EXPECT_EQ(mesh.polys[i].color, polys[i].color);
        EXPECT_EQ(mesh.polys[i].verts, mesh.model_verts);
        EXPECT_EQ(mesh.polys[i].vert_indices[0], polys[i].a);
        EXPECT_EQ(mesh.polys[i].vert_indices[1], polys[i].b);
        EXPECT_EQ(mesh.polys[i].vert_indices[2], polys[i].c);
    }
    std::string text = log.Text();
    EXPECT_NE(text.find("\nLocal material Index=1, total materials for object = 2, vert_indices [1, 2, 3]"),
              std::string::npos);
    // With three materials already in the table, local index 1 becomes 3 + 1 = 4.
    EXPECT_NE(text.find("\nfixing poly material 1 from index 1 to index 4"), std::string::npos);
}

TEST_F(CobLoader, SecondLoadAppendsAfterTheFirst)
{
    ASSERT_EQ(Load_Text(two), 1);
    ASSERT_EQ(Load_Text(small), 1);
    EXPECT_EQ(num_materials, 3);
    EXPECT_EQ(materials[2].color.g, 255);
    EXPECT_EQ(materials[2].attr, MAT_SHADE_CONSTANT);
    EXPECT_EQ(mesh.polys[0].color, (uint32_t)Pack_Rgb565(0, 255, 0));
    EXPECT_EQ(mesh.polys[0].attr, POLY_ATTR_COLOR_RGB16 | POLY_ATTR_SHADE_PURE);
    // The dump after the second load lists the first load's materials too.
    std::string text = log.Text();
    // The log holds the accounts of both loads, so the search runs from the end to find where the
    // second begins. Finding "Material 0" after that point shows that the dump covers the whole
    // table and not just the new slot 2.
    size_t second = text.rfind("COB Reader Object Name: one");
    ASSERT_NE(second, std::string::npos);
    EXPECT_NE(text.find("\nMaterial 0\n", second), std::string::npos);
    EXPECT_NE(text.find("\nMaterial 2\n", second), std::string::npos);
}

TEST_F(CobLoader, VertexFlags)
{
    // File vertex 0 is (1, 2, 3); the local axes rotate x onto y, and the transform
    // doubles x (its fourth column, a translation, is never read).
    const struct {
        // The combined cases fix the order of the steps. Negating x before swapping x and y gives
        // (2, -1, 3); the other way round would give (-2, 1, 3). Local axes before the transform
        // give (2, -1, 3) and then (4, -1, 3); reversed, y would be -2. Local axes also come
        // before negation, hence (-2, -1, 3). Inverting the winding exchanges the first and last
        // index and leaves the vertices alone.
        int flags;
        float x, y, z;
        int a, b, c;
    } cases[] = {
        {0, 1, 2, 3, 0, 1, 2},
        {COB_SWAP_YZ | COB_INVERT_WINDING, 1, 3, 2, 2, 1, 0},
        {COB_NEGATE_X | COB_SWAP_XY, 2, -1, 3, 0, 1, 2},
        {COB_NEGATE_Y | COB_NEGATE_Z, 1, -2, -3, 0, 1, 2},
        {COB_SWAP_XZ, 3, 2, 1, 0, 1, 2},
        {COB_SWAP_YZ | COB_SWAP_XZ | COB_SWAP_XY, 3, 2, 1, 0, 1, 2},
        {COB_LOCAL_TRANSFORM, 2, -1, 3, 0, 1, 2},
        {COB_WORLD_TRANSFORM, 2, 2, 3, 0, 1, 2},
        {COB_LOCAL_TRANSFORM | COB_WORLD_TRANSFORM, 4, -1, 3, 0, 1, 2},
        {COB_LOCAL_TRANSFORM | COB_NEGATE_X | COB_INVERT_WINDING, -2, -1, 3, 2, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("flags " + std::to_string(c.flags));
        num_materials = 0;
        ASSERT_EQ(Load_Text(two, c.flags), 1);
        EXPECT_EQ(mesh.model_verts[0].x, c.x);
        EXPECT_EQ(mesh.model_verts[0].y, c.y);
        EXPECT_EQ(mesh.model_verts[0].z, c.z);
        EXPECT_EQ(mesh.model_verts[0].w, 1);
        EXPECT_EQ(mesh.polys[0].vert_indices[0], c.a);
        EXPECT_EQ(mesh.polys[0].vert_indices[1], c.b);
        EXPECT_EQ(mesh.polys[0].vert_indices[2], c.c);
    }
    // The scale comes after the swaps, and the radii are of the scaled vertices.
    num_materials = 0;
    // Swapping y and z turns (1, 2, 3) into (1, 3, 2), which scales to (2, 9, 8). Scaling first
    // would give (2, 12, 6). The squared length is 4 + 81 + 64 = 149, the largest of the four
    // vertices.
    Vector4 scale = {2, 3, 4, 1};
    ASSERT_EQ(Load_Text(two, COB_SWAP_YZ, &scale), 1);
    EXPECT_EQ(mesh.model_verts[0].x, 2);
    EXPECT_EQ(mesh.model_verts[0].y, 9);
    EXPECT_EQ(mesh.model_verts[0].z, 8);
    EXPECT_EQ(mesh.model_verts[3].y, -6);
    EXPECT_EQ(mesh.bound_radius, (float)sqrt(149.0));
    EXPECT_EQ(mesh.position.x, 1);
    EXPECT_EQ(mesh.position.z, 3);
}

TEST_F(CobLoader, WritesItsAccountToTheLog)
{
    ASSERT_EQ(Load_Text(small), 1);
    const char* identity =
        "1.000000 0.000000 0.000000 0.000000 \n"
        "0.000000 1.000000 0.000000 0.000000 \n"
        "0.000000 0.000000 1.000000 0.000000 \n"
        "0.000000 0.000000 0.000000 1.000000 \n";
    // The whole log is compared, so any added, dropped or reordered line in the loader's output
    // fails here. The average radius is (0 + 1 + 2) / 3 = 1. The colour 16711935 is 0x00FF00FF,
    // full green with full alpha, printed in decimal.
    std::string expected = std::string("\nCOB Reader Object Name: one") +
                           "\nLocal COB Matrix:=\n" + identity +
                           "\nWorld COB Matrix:=\n" + identity +
                           "\nCOB Reader Num Vertices: 3"
                           "\nVertex 0 = 0.000000, 0.000000, 0.000000, 1.000000"
                           "\nVertex 1 = 1.000000, 0.000000, 0.000000, 1.000000"
                           "\nVertex 2 = 0.000000, 2.000000, 0.000000, 1.000000"
                           "\nObject average radius = 1.000000, max radius = 2.000000"
                           "\nCOB Reader Texture Vertices: 1"
                           "\nTexture Vertex 0: U=0.500000, V=0.250000"
                           "\nCOB Reader found face list in .COB file " + scratch + "."
                           "\nPolygon 0:"
                           "\nLocal material Index=0, total materials for object = 1, vert_indices [0, 1, 2]"
                           "\nfixing poly material 0 from index 0 to index 0"
                           "\nPolygon 16-bit"
                           "\nMaterial 0"
                           "\nint  state    = 0"
                           "\nint  id       = 0"
                           "\nchar name[64] = "
                           "\nint  attr     = 32"
                           "\nint r         = 0"
                           "\nint g         = 255"
                           "\nint b         = 0"
                           "\nint alpha     = 255"
                           "\nint color     = 16711935"
                           "\nfloat ka      = 0.000000"
                           "\nkd            = 1.000000"
                           "\nks            = 0.000000"
                           "\npower         = 0.000000"
                           "\nchar texture_file = \n";
    EXPECT_EQ(log.Text(), expected);
}

// The stream entry is the loader itself: bytes in memory load exactly as the same bytes
// in a file do, the mesh, the material table and the log alike, for a whole file and
// for one cut short.
TEST_F(CobLoader, StreamEntryReadsAsTheFileEntry)
{
    // The cut text makes the load fail inside a material block, so the two entries are compared on
    // the failure path as well.
    for (const std::string& bytes : {two, Cut_Before(two, "Shader class: reflectance")}) {
        memset(materials, 0, sizeof(materials));
        num_materials = 0;
        // Opening the log again starts it afresh, so each text taken below holds the account of
        // one load only.
        log.Open("cob.err");
        int from_file = Load_Text(bytes, COB_SWAP_YZ | COB_INVERT_WINDING);
        std::string file_log = log.Text();
        static MeshObject file_mesh;
        static Material file_materials[MAX_MATERIALS];
        file_mesh = mesh;
        memcpy(file_materials, materials, sizeof materials);
        int file_count = num_materials;

        memset(materials, 0, sizeof(materials));
        num_materials = 0;
        log.Open("cob.err");
        // The stream reads straight from the string's bytes, which must stay alive while it is in
        // use. Mode "r" never writes to them, so casting away const does no harm.
        FILE* stream = fmemopen((void*)bytes.data(), bytes.size(), "r");
        ASSERT_NE(stream, nullptr);
        Vector4 position = {1, 2, 3, 1};
        // The name passed here is only for messages. It has to be the path of the scratch file, or
        // the two logs would differ wherever they quote it.
        EXPECT_EQ(Load_Mesh_COB_Stream(&mesh, stream, scratch.c_str(), nullptr, &position,
                                       COB_SWAP_YZ | COB_INVERT_WINDING),
                  from_file);
        EXPECT_EQ(log.Text(), file_log);
        // Both loads fill the same object because its polygons point into its own vertex array.
        // Loading into a second mesh would give different pointers and the byte comparison would
        // fail.
        EXPECT_EQ(memcmp(&mesh, &file_mesh, sizeof mesh), 0);
        EXPECT_EQ(num_materials, file_count);
        EXPECT_EQ(memcmp(materials, file_materials, sizeof materials), 0);
    }
    EXPECT_EQ(Load_Mesh_COB_Stream(&mesh, nullptr, "none", nullptr, nullptr, 0), 0);
}

TEST_F(CobLoader, PaletteDisplayTakesNearestIndex)
{
    display_bpp = 8;
    unsigned char saved[256][4];
    memcpy(saved, palette, sizeof saved);
    // With every other entry black, entry 7 is plainly nearest to the material colour (255, 128,
    // 0) and entry 9 to (51, 102, 153). Neither matches exactly, so a search for equal colours
    // would not pass.
    memset(palette, 0, sizeof(palette));
    const unsigned char orange[4] = {250, 130, 0, 0}, blue[4] = {50, 100, 150, 0};
    memcpy(palette[7], orange, 4);
    memcpy(palette[9], blue, 4);
    Nearest_Palette_Index(0, 0, 0, palette, 1);   // forget answers from other palettes
    ASSERT_EQ(Load_Text(two), 1);
    EXPECT_EQ(mesh.polys[0].color, 7u);
    EXPECT_EQ(mesh.polys[1].color, 9u);
    EXPECT_EQ(mesh.polys[0].attr, POLY_ATTR_COLOR_8BIT | POLY_ATTR_SHADE_GOURAUD);
    EXPECT_NE(log.Text().find("\nPolygon 8-bit, index=9"), std::string::npos);
    // The palette is global and other tests may use it, so the saved entries go back.
    memcpy(palette, saved, sizeof saved);
}

TEST_F(CobLoader, ReflectanceShaderNames)
{
    // The cases show that quotes around the name are optional and that text after the quoted name
    // is ignored.
    const struct {
        const char* line;
        int shade;
    } cases[] = {
        {"Shader name: \"constant\"", POLY_ATTR_SHADE_PURE},
        {"Shader name: matte", POLY_ATTR_SHADE_FLAT},
        {"Shader name: \"plastic\" (plastic)", POLY_ATTR_SHADE_GOURAUD},
        {"Shader name: phong", POLY_ATTR_SHADE_PHONG},
        {"Shader name: \"Plastic\"", POLY_ATTR_SHADE_FLAT},   // case matters; unknown is flat
        {"Shader name: wood", POLY_ATTR_SHADE_FLAT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        num_materials = 0;
        memset(materials, 0, sizeof(materials));
        ASSERT_EQ(Load_Text(Replace_First(small, "Shader name: \"constant\"", c.line)), 1);
        EXPECT_EQ(mesh.polys[0].attr, POLY_ATTR_COLOR_RGB16 | c.shade);
    }
}

TEST_F(CobLoader, ColourComponentsBecomeBytes)
{
    // The expected bytes are those of the component times 255 plus 0.5, cut toward zero, low 8
    // bits kept. So 0.5 gives 128; 0.002 gives 1.01, hence 1; 20 gives 5100, which is 19 * 256 +
    // 236; -1 gives -254.5, cut to -254, whose low byte is 2. Spaces and commas both separate
    // components.
    const struct {
        const char* line;
        int r, g, b;
    } cases[] = {
        {"rgb 1 0.5 0", 255, 128, 0},
        {"rgb 1,0.5,0", 255, 128, 0},
        {"rgb 0.002 0.001 0.999", 1, 0, 255},
        // Outside 0..1 the low 8 bits of the whole part are kept; a component that
        // overflows the float range gives 0.
        {"rgb 20 -1 2", 236, 2, 254},
        {"rgb 1e39,1e20,-1e20", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        num_materials = 0;
        memset(materials, 0, sizeof(materials));
        ASSERT_EQ(Load_Text(Replace_First(small, "rgb 0,1,0", c.line)), 1);
        EXPECT_EQ(materials[0].color.r, c.r);
        EXPECT_EQ(materials[0].color.g, c.g);
        EXPECT_EQ(materials[0].color.b, c.b);
    }
}

TEST_F(CobLoader, LongNameIsCut)
{
    std::string name(70, 'k');
    ASSERT_EQ(Load_Text(Replace_First(small, "Name one", "Name " + name)), 1);
    // 63 characters and the terminating zero make 64 bytes.
    EXPECT_EQ(std::string(mesh.name), name.substr(0, 63));
}

// One broken file: a label for the trace, the complete file text, and the message that must end
// the log, with "%s" where the path belongs.
struct CobFail {
    const char* what;
    std::string text;
    std::string message;
};

TEST_F(CobLoader, FailuresLogTheirMessage)
{
    // This is the line of face 1, the only face using material 1. Cutting before it leaves face 0
    // readable, so the list ends in the middle and not at its start.
    const std::string plain_face = "Face verts 3 flags 0 mat 1";
    // The cuts move down the file, each ending the text just before the item the loader looks for
    // next. The material blocks come in the order 1, 0, so the cut at "plastic" fails in the
    // second block, after the first was read completely.
    const CobFail cases[] = {
        {"empty", "", "Image 'name' not found in .COB file %s."},
        {"no centre", Cut_Before(two, "center"), "Center not found in .COB file %s."},
        {"no transform", Cut_Before(two, "Transform"), "Transform not found in .COB file %s."},
        {"no vertex count", Cut_Before(two, "World Vertices"), "'World Vertices' line not found in .COB file %s."},
        {"vertices short", Cut_Before(two, "4.000000 0.000000 0.000000"),
         "\nVertex list ended abruptly! in .COB file %s."},
        {"no texture count", Cut_Before(two, "Texture Vertices"),
         "'Texture Vertices' line not found in .COB file %s."},
        {"texture short", Cut_Before(two, "1.000000 0.000000\n"),
         "\nTexture Vertex list ended abruptly! in .COB file %s."},
        {"no faces", Cut_Before(two, "Faces 3"), "\n'Faces' line not found in .ASC file %s."},
        {"faces short", Cut_Before(two, plain_face), "\nface list ended abruptly! in .COB file %s."},
        {"face line missing", Cut_Before(two, "<1,0> <2,1> <3,2>"), "\nface list ended abruptly! in .COB file %s."},
        {"quad", Replace_First(two, plain_face, "Face verts 4 flags 0 mat 1"),
         "\nface not a triangle! in .COB file %s."},
        {"no materials", Cut_Before(two, "Mat1"), "\nmaterial list ended abruptly! in .COB file %s."},
        {"no rgb", Cut_Before(two, "rgb 0.2"), "\nRGB color ended abruptly! in .COB file %s."},
        {"no alpha", Cut_Before(two, "alpha 1 ka"), "\nmaterial properties ended abruptly! in .COB file %s."},
        {"no colour class", Cut_Before(two, "Shader class: color"), "\nshader class ended abruptly! in .COB file %s."},
        {"no colour name", Cut_Before(two, "Shader name: \"texture map\""),
         "\nshader name ended abruptly! in .COB file %s."},
        {"no texture file", Cut_Before(two, "file name:"), "\ncouldnt find texture name! in .COB file %s."},
        {"no reflectance class", Cut_Before(two, "Shader class: reflectance"),
         "\nshader reflectance class not found in .COB file %s."},
        {"no reflectance name", Cut_Before(two, "Shader name: \"matte\""),
         "\nshader name ended abruptly! in .COB file %s."},
        {"last reflectance missing", Cut_Before(two, "Shader name: \"plastic\""),
         "\nshader name ended abruptly! in .COB file %s."},
        // A line longer than the scanner's buffer is refused, not read in pieces.
        {"long line", std::string(300, ' ') + "Name x\n" + two, "\nline 1 longer than 255 characters in .COB file %s."},
        {"long vertex line", Replace_First(two, "4.000000 0.000000 0.000000", "4 0 0" + std::string(300, '0')),
         "\nline " + std::to_string(Line_Of(two, "4.000000 0.000000 0.000000")) + " longer than 255 characters in .COB file %s."},
    };
    for (const CobFail& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting from 2 shows that a failed load leaves the count as it was, neither raised by
        // materials it had already read nor set to 0.
        num_materials = 2;
        EXPECT_EQ(Load_Text(c.text), 0);
        // The loader logs its progress before it fails, and earlier cases may be in the log too,
        // so only the end is compared.
        EXPECT_TRUE(Ends_With(log.Text(), With_Path(c.message, scratch))) << log.Text().substr(log.Text().size() - 80);
        EXPECT_EQ(num_materials, 2);
    }

    std::string missing = Scratch_Path("missing.cob");
    EXPECT_EQ(Load_Mesh_COB(&mesh, missing.c_str(), nullptr, nullptr, 0), 0);
    EXPECT_TRUE(Ends_With(log.Text(), With_Path("Couldn't open .COB file %s.", missing)));
}

TEST_F(CobLoader, RefusesFilesThatOverflowTheRecords)
{
    // Each value lies just outside its range or well beyond it: 1025 where 1024 is the most,
    // vertex 4 where four vertices allow 0 to 3, material 256 where 255 is the last. The negative
    // cases are needed because a check against the upper limit alone would let them through.
    const CobFail cases[] = {
        {"vertices", Replace_First(two, "World Vertices 4", "World Vertices 1025"),
         "\nvertex count 1025 outside 0..1024 in .COB file %s."},
        {"negative vertices", Replace_First(two, "World Vertices 4", "World Vertices -1"),
         "\nvertex count -1 outside 0..1024 in .COB file %s."},
        {"texture vertices", Replace_First(two, "Texture Vertices 3", "Texture Vertices 1025"),
         "\ntexture vertex count 1025 outside 0..1024 in .COB file %s."},
        {"faces", Replace_First(two, "Faces 3", "Faces 1025"), "\nface count 1025 outside 0..1024 in .COB file %s."},
        {"negative faces", Replace_First(two, "Faces 3", "Faces -3"), "\nface count -3 outside 0..1024 in .COB file %s."},
        {"index high", Replace_First(two, "<1,0> <2,1> <3,2>", "<1,0> <2,1> <4,2>"),
         "\nface 1 vertex index outside 0..3 in .COB file %s."},
        {"index negative", Replace_First(two, "<0,0> <1,1> <2,2>", "<-1,0> <1,1> <2,2>"),
         "\nface 0 vertex index outside 0..3 in .COB file %s."},
        {"face material", Replace_First(two, "mat 1", "mat 256"),
         "\nface 1 material index 256 outside 0..255 in .COB file %s."},
        {"negative face material", Replace_First(two, "mat 1", "mat -1"),
         "\nface 1 material index -1 outside 0..255 in .COB file %s."},
        {"block index", Replace_First(two, "mat# 1", "mat# 300"),
         "\nmaterial index 300 outside 0..255 in .COB file %s."},
    };
    for (const CobFail& c : cases) {
        SCOPED_TRACE(c.what);
        num_materials = 0;
        EXPECT_EQ(Load_Text(c.text), 0);
        EXPECT_TRUE(Ends_With(log.Text(), With_Path(c.message, scratch))) << log.Text().substr(log.Text().size() - 80);
        EXPECT_EQ(num_materials, 0);
        // The counts must stay within the arrays even after a refusal, so that code walking the
        // mesh afterwards cannot run past them.
        EXPECT_LE(mesh.vertex_count, MESH_MAX_VERTS);
        EXPECT_LE(mesh.poly_count, MESH_MAX_POLYS);
    }

    // The material table has 256 slots in all.
    num_materials = 255;
    EXPECT_EQ(Load_Text(two), 0);
    EXPECT_TRUE(Ends_With(log.Text(), With_Path("\nface 1 material slot 256 beyond the table of 256 in .COB file %s.",
                                                scratch)));
    EXPECT_EQ(num_materials, 255);
    num_materials = 254;
    // From 254 the faces' materials take slots 254 and 255 and pass. Only the block renumbered to
    // 5 goes too far, at 254 + 5 = 259, so this reaches the separate check made when a block is
    // read.
    EXPECT_EQ(Load_Text(Replace_First(two, "mat# 1", "mat# 5")), 0);
    EXPECT_TRUE(Ends_With(log.Text(), With_Path("\nmaterial slot 259 beyond the table of 256 in .COB file %s.",
                                                scratch)));
    // Right at the end of the table the load still fits.
    num_materials = 254;
    EXPECT_EQ(Load_Text(two), 1);
    EXPECT_EQ(num_materials, 256);
}

}  // namespace
