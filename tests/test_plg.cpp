// The PLG loader: what it fills in, its account in the log, each failure message, the
// refusals of files that would overflow the mesh record, and the radius computation.
#include <math.h>
#include <string.h>

#include <string>

#include "display/display.h"
#include "models/models.h"
#include "models_support.h"

namespace {

// Loads PLG text from fixture files and from scratch files written on the spot, then checks the
// return value, the mesh record and the log text. The loader tests share this one mesh, which
// keeps its contents from test to test, so each starts with a load that overwrites it. The fixture
// must set the display's pixel format and open the log before a load, since packed colors and
// logged lines are both compared. The last two tests skip the fixture and call the radius
// computation and the line reader directly.
MeshObject mesh;

class PlgLoader : public ::testing::Test {
protected:
    LogCapture log;
    void SetUp() override {
        // The packer, the format and the depth are globals that TearDown does not restore. Setting
        // them here keeps the 555 packing chosen by one test from reaching the next.
        Pack_Rgb16 = Pack_Rgb565;
        pixel_format = 16;
        display_bpp = 16;
        log.Open("plg.err");
    }
    void TearDown() override { log.Close(); }

    // Loads into the shared mesh at the fixed position (10, 20, 30) and returns the loader's own
    // result, 1 or 0. Without scale arguments the vertices keep the file's values.
    int Load(const std::string& path, float sx = 1, float sy = 1, float sz = 1) {
        Vector4 scale = {sx, sy, sz, 1};
        Vector4 position = {10, 20, 30, 1};
        return Load_Mesh_PLG(&mesh, path.c_str(), &scale, &position);
    }
};

// The fields of one loaded polygon that differ from case to case. State and vertex pointer are the
// same for all and are checked in Expect_Polys.
struct PolyExpect {
    int attr;
    uint32_t color;
    int a, b, c;
};

void Expect_Polys(const PolyExpect* expected, int count) {
    // A wrong count ends this helper before the loop can index past the expected array, but the
    // calling test still goes on.
    ASSERT_EQ(mesh.poly_count, count);
    for (int i = 0; i < count; i++) {
        SCOPED_TRACE("polygon " + std::to_string(i));
        const MeshPoly& p = mesh.polys[i];
        EXPECT_EQ(p.state, POLY_STATE_ACTIVE);
        EXPECT_EQ(p.attr, expected[i].attr);
        EXPECT_EQ(p.color, expected[i].color);
        // Polygons index into the mesh's own vertex array, so the pointer must lead back into the
        // same object.
        EXPECT_EQ(p.verts, mesh.model_verts);
        EXPECT_EQ(p.vert_indices[0], expected[i].a);
        EXPECT_EQ(p.vert_indices[1], expected[i].b);
        EXPECT_EQ(p.vert_indices[2], expected[i].c);
    }
}

TEST_F(PlgLoader, LoadsEveryDescriptorKindThroughCommentsAndBlanks)
{
    mesh.id = 99;   // the load starts from a cleared object
    ASSERT_EQ(Load(Fixture_Path("plg_mixed.plg"), 2, 1, 1), 1);
    EXPECT_STREQ(mesh.name, "tetra");
    EXPECT_EQ(mesh.id, 0);
    EXPECT_EQ(mesh.state, MESH_ACTIVE | MESH_VISIBLE);
    EXPECT_EQ(mesh.attr, 0);
    EXPECT_EQ(mesh.position.x, 10);
    EXPECT_EQ(mesh.position.z, 30);
    EXPECT_EQ(mesh.position.w, 1);
    EXPECT_EQ(mesh.orientation.x, 0);
    // The axes are left at zero by the load, not set to an identity frame.
    EXPECT_EQ(mesh.axis_y.y, 0);

    // The scale doubles every x of the file.
    const float verts[4][3] = {{2, 0, 0}, {0, 2.5f, 0}, {0, 0, -3}, {-3, -1, -1}};
    ASSERT_EQ(mesh.vertex_count, 4);
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(mesh.model_verts[i].x, verts[i][0]);
        EXPECT_EQ(mesh.model_verts[i].y, verts[i][1]);
        EXPECT_EQ(mesh.model_verts[i].z, verts[i][2]);
        EXPECT_EQ(mesh.model_verts[i].w, 1.0f);
    }
    // The radii of the scaled vertices about the origin.
    float r3 = (float)sqrt(11.0);
    // The sum is built one float at a time because the comparison below is exact: a different
    // order or a double sum could round differently. The last vertex (-3, -1, -1) gives sqrt(9 + 1
    // + 1), about 3.317, which is also the largest radius.
    float mean = 0;
    mean += 2.0f;
    mean += 2.5f;
    mean += 3.0f;
    mean += r3;
    EXPECT_EQ(mesh.bound_radius, r3);
    EXPECT_EQ(mesh.mean_radius, mean / 4);

    // An RGB descriptor carries four bits per channel and each is multiplied by 16 before packing,
    // so F becomes 240 and the digits 1, 2, 3 become 16, 32, 48. An 8-bit descriptor keeps its
    // color as a plain index.
    const PolyExpect polys[] = {
        {POLY_ATTR_COLOR_RGB16 | POLY_ATTR_SHADE_PURE, (uint32_t)Pack_Rgb565(240, 0, 0), 0, 1, 2},
        {POLY_ATTR_COLOR_RGB16 | POLY_ATTR_TWO_SIDED | POLY_ATTR_SHADE_GOURAUD,
         (uint32_t)Pack_Rgb565(0, 240, 0), 0, 2, 3},
        {POLY_ATTR_COLOR_8BIT | POLY_ATTR_SHADE_PURE, 255, 1, 2, 3},
        {POLY_ATTR_COLOR_8BIT | POLY_ATTR_SHADE_PURE, 16, 3, 2, 1},   // "0X10" is hexadecimal
        {POLY_ATTR_COLOR_8BIT | POLY_ATTR_SHADE_PURE, 10, 0, 1, 3},   // "010" is decimal
        {POLY_ATTR_COLOR_RGB16 | POLY_ATTR_SHADE_FLAT, (uint32_t)Pack_Rgb565(240, 240, 240), 0, 1, 3},
        {POLY_ATTR_COLOR_RGB16 | POLY_ATTR_SHADE_PHONG, (uint32_t)Pack_Rgb565(16, 32, 48), 2, 1, 0},
    };
    Expect_Polys(polys, 7);
}

TEST_F(PlgLoader, PacksForTheDisplayFormat)
{
    // Packer and format are switched together, and before the load, because the color is packed
    // once while loading and stored in the polygon.
    Pack_Rgb16 = Pack_Rgb555;
    pixel_format = 15;
    ASSERT_EQ(Load(Fixture_Path("plg_mixed.plg")), 1);
    EXPECT_EQ(mesh.polys[0].color, (uint32_t)Pack_Rgb555(240, 0, 0));
    EXPECT_EQ(mesh.polys[6].color, (uint32_t)Pack_Rgb555(16, 32, 48));
}

TEST_F(PlgLoader, WritesItsAccountToTheLog)
{
    ASSERT_EQ(Load(Fixture_Path("plg_small.plg")), 1);
    // The whole log is compared, so spacing counts: after the first line, each entry begins with
    // its newline and the last one has none after it. The average is (0 + 2 + 1) / 3 = 1. The
    // color is logged as the raw four-bit value 15, not the 240 that gets packed.
    EXPECT_EQ(log.Text(),
              "Object Descriptor: tri 3 1\n"
              "\nVertex 0 = 0.000000, 0.000000, 0.000000, 1.000000"
              "\nVertex 1 = 2.000000, 0.000000, 0.000000, 1.000000"
              "\nVertex 2 = 0.000000, 1.000000, 0.000000, 1.000000"
              "\nObject average radius = 1.000000, max radius = 2.000000"
              "\nPolygon 0:"
              "\nSurface Desc = 0xd0f0, num_verts = 3, vert_indices [0, 1, 2]"
              "\n2 sided."
              "\nRGB color = [0, 15, 0]"
              "\nShade mode = gouraud");
}

// The stream entry is the loader itself: bytes in memory load exactly as the same bytes
// in a file do, the mesh and the log alike, for a whole file and for one cut short.
TEST_F(PlgLoader, StreamEntryReadsAsTheFileEntry)
{
    const std::string whole = Read_Whole_File(Fixture_Path("plg_mixed.plg"));
    ASSERT_FALSE(whole.empty());
    // Whether the half file loads or fails is not fixed here; the two entries only have to agree
    // on it.
    for (const std::string& bytes : {whole, whole.substr(0, whole.size() / 2)}) {
        std::string path = Write_Scratch("stream.plg", bytes);
        log.Open("plg.err");
        int from_file = Load(path, 2, 1, 1);
        std::string file_log = log.Text();
        static MeshObject file_mesh;
        // The copy is needed because the stream load writes over the same mesh. Loading both times
        // into one object also keeps the polygons' vertex pointers equal, without which the memcmp
        // below would fail.
        file_mesh = mesh;

        log.Open("plg.err");
        FILE* stream = fmemopen((void*)bytes.data(), bytes.size(), "r");
        ASSERT_NE(stream, nullptr);
        // These must stay equal to what Load passes above, or the two meshes differ for reasons
        // unrelated to the stream.
        Vector4 scale = {2, 1, 1, 1}, position = {10, 20, 30, 1};
        // The path is handed over only as a name, so that messages quoting it match those of the
        // file entry.
        EXPECT_EQ(Load_Mesh_PLG_Stream(&mesh, stream, path.c_str(), &scale, &position), from_file);
        EXPECT_EQ(log.Text(), file_log);
        EXPECT_EQ(memcmp(&mesh, &file_mesh, sizeof mesh), 0);
        unlink(path.c_str());
    }
    EXPECT_EQ(Load_Mesh_PLG_Stream(&mesh, nullptr, "none", nullptr, nullptr), 0);
}

TEST_F(PlgLoader, ShortLinesKeepWhatWasNotScanned)
{
    // A vertex line with one number, a polygon line with only its descriptor (the
    // vertex count carries over from the line before), and "0x" with no digit.
    std::string path = Write_Scratch("short.plg",
                                     "short 2 3\n"
                                     "5\n"
                                     "1 1 1\n"
                                     "0x8F00 3 0 1 1\n"
                                     "0x6000\n"
                                     "0x 3 1 0 1\n");
    ASSERT_EQ(Load(path, 2, 2, 2), 1);
    // The single number 5 is scaled by 2, while the two coordinates the line lacks read as 0.
    EXPECT_EQ(mesh.model_verts[0].x, 10);
    EXPECT_EQ(mesh.model_verts[0].y, 0);
    EXPECT_EQ(mesh.model_verts[0].z, 0);
    // Only the vertex count carries over: the second polygon's indices are 0, 0, 0 and not the 0,
    // 1, 1 of the line before. A bare "0x" counts as descriptor 0, which means 8-bit color 0 with
    // pure shading.
    const PolyExpect polys[] = {
        {POLY_ATTR_COLOR_RGB16 | POLY_ATTR_SHADE_PURE, (uint32_t)Pack_Rgb565(240, 0, 0), 0, 1, 1},
        {POLY_ATTR_COLOR_8BIT | POLY_ATTR_SHADE_PHONG, 0, 0, 0, 0},
        {POLY_ATTR_COLOR_8BIT | POLY_ATTR_SHADE_PURE, 0, 1, 0, 1},
    };
    Expect_Polys(polys, 3);
    std::string text = log.Text();
    EXPECT_NE(text.find("\nPolygon 1:\nSurface Desc = 0x6000, num_verts = 3, vert_indices [0, 0, 0]"),
              std::string::npos);
    EXPECT_NE(text.find("\nPolygon 2:\nSurface Desc = 0x0000, num_verts = 3"), std::string::npos);
    unlink(path.c_str());
}

TEST_F(PlgLoader, OverlongWordsAreCutToTheirFields)
{
    std::string name(70, 'n');
    std::string path = Write_Scratch("longname.plg",
                                     name + " 3 1\n0 0 0\n1 0 0\n0 1 0\n"
                                     "0x8F00FFFF 3 0 1 2\n");
    ASSERT_EQ(Load(path), 1);
    // 63 characters remain of 70. The seven cut off must still be consumed, or they would be read
    // where the vertex count belongs.
    EXPECT_EQ(std::string(mesh.name), name.substr(0, 63));
    EXPECT_EQ(mesh.vertex_count, 3);
    ASSERT_EQ(mesh.poly_count, 1);
    // The descriptor keeps its first seven characters, "0x8F00F".
    EXPECT_NE(log.Text().find("Surface Desc = 0x8f00f,"), std::string::npos);
    // Shows that the cut tail "FFF" was skipped too; taken as the next word, it would have shifted
    // the indices.
    EXPECT_EQ(mesh.polys[0].vert_indices[2], 2);
    unlink(path.c_str());
}

TEST_F(PlgLoader, FullSizedMeshLoads)
{
    // 1024 is the largest count accepted for both lists, and 1023 the highest index. The last
    // polygon is 1023, 1023, 0, so a repeated index is no reason for refusal.
    std::string text = "big 1024 1024\n";
    for (int i = 0; i < 1024; i++) text += std::to_string(i) + " 0 0\n";
    for (int i = 0; i < 1024; i++) text += "0xAFFF 3 " + std::to_string(i) + " 1023 0\n";
    std::string path = Write_Scratch("big.plg", text);
    ASSERT_EQ(Load(path), 1);
    EXPECT_EQ(mesh.vertex_count, 1024);
    EXPECT_EQ(mesh.poly_count, 1024);
    EXPECT_EQ(mesh.model_verts[1023].x, 1023);
    EXPECT_EQ(mesh.polys[1023].vert_indices[0], 1023);
    EXPECT_EQ(mesh.bound_radius, 1023);
    unlink(path.c_str());
}

// One bad input with the message it must produce. The name also becomes the scratch file's name.
struct FailCase {
    const char* name;
    std::string text;   // file contents; null-like empty name means "no file at all"
    std::string message;   // with %s standing for the path
};

TEST_F(PlgLoader, FailuresAndRefusalsLogOneLineAndReturnZero)
{
    const FailCase cases[] = {
        {"missing", "", "Couldn't open PLG file %s."},
        {"empty", "# nothing but a comment\n\n   \n", "PLG file error with file %s (object descriptor invalid)."},
        {"short_vertices", "s 3 1\n0 0 0\n1 0 0\n", "PLG file error with file %s (vertex list invalid)."},
        {"short_polys", "s 3 2\n0 0 0\n1 0 0\n0 1 0\n0x8F00 3 0 1 2\n",
         "PLG file error with file %s (polygon descriptor invalid)."},
        // Files that would overflow the record.
        {"many_vertices", "s 1025 0\n", "PLG file error with file %s (vertex count 1025 outside 0..1024)."},
        {"negative_vertices", "s -1 0\n", "PLG file error with file %s (vertex count -1 outside 0..1024)."},
        {"many_polys", "s 0 1025\n", "PLG file error with file %s (polygon count 1025 outside 0..1024)."},
        {"negative_polys", "s 0 -2\n", "PLG file error with file %s (polygon count -2 outside 0..1024)."},
        {"both_counts", "s 2000 3000\n", "PLG file error with file %s (vertex count 2000 outside 0..1024)."},
        {"index_high", "s 3 1\n0 0 0\n1 0 0\n0 1 0\n0x8F00 3 0 1 3\n",
         "PLG file error with file %s (polygon 0 vertex index 3 outside 0..2)."},
        {"index_negative", "s 3 2\n0 0 0\n1 0 0\n0 1 0\n0x8F00 3 0 1 2\n0x8F00 3 0 -1 2\n",
         "PLG file error with file %s (polygon 1 vertex index -1 outside 0..2)."},
        {"index_no_vertices", "s 0 1\n0x8F00 3 0 0 0\n",
         "PLG file error with file %s (polygon 0 vertex index 0 outside 0..-1)."},
        // A descriptor without its counts would load as an empty mesh.
        {"no_counts", "# the name alone\ntank2\n0 0 0\n", "PLG file error with file %s (object descriptor invalid)."},
        {"one_count", "tank2 3\n0 0 0\n1 0 0\n0 1 0\n", "PLG file error with file %s (object descriptor invalid)."},
        // A line longer than the buffer is refused, not read as two lines: the tail of
        // this comment would otherwise be taken for the descriptor.
        {"long_comment", "# " + std::string(399, 'c') + " tri 3 1\ns 3 1\n0 0 0\n1 0 0\n0 1 0\n0x8F00 3 0 1 2\n",
         "PLG file error with file %s (line 1 longer than 254 characters)."},
        {"long_vertex", "s 3 1\n\n0 0 0" + std::string(300, ' ') + "\n1 0 0\n0 1 0\n0x8F00 3 0 1 2\n",
         "PLG file error with file %s (line 3 longer than 254 characters)."},
    };
    for (const FailCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = Scratch_Path(std::string(c.name) + ".plg");
        if (std::string(c.name) != "missing") path = Write_Scratch(std::string(c.name) + ".plg", c.text);
        // The log keeps growing over the cases, so this offset limits the failure output to the
        // current case.
        size_t before = log.Text().size();
        EXPECT_EQ(Load(path), 0);
        std::string expected = c.message;
        expected.replace(expected.find("%s"), 2, path);
        // Only the end is compared, since a load that fails late has already logged the parts it
        // read.
        EXPECT_TRUE(Ends_With(log.Text(), expected)) << log.Text().substr(before);
        // Even after a refusal the counts must fit the arrays: a file asking for 1025 vertices may
        // not leave 1025 in the record.
        EXPECT_GE(mesh.vertex_count, 0);
        EXPECT_LE(mesh.vertex_count, MESH_MAX_VERTS);
        EXPECT_GE(mesh.poly_count, 0);
        EXPECT_LE(mesh.poly_count, MESH_MAX_POLYS);
        unlink(path.c_str());
    }
}

TEST_F(PlgLoader, LinesThatFillTheBufferExactlyLoad)
{
    // 254 characters and the newline are one line, with or without the newline.
    std::string comment = "#" + std::string(253, 'c');
    // The comment is 1 + 253 = 254 characters, the longest line allowed; one more would be
    // refused. It stands first with a newline and last without.
    std::string path = Write_Scratch("full_lines.plg", comment + "\ntri 3 1\n0 0 0\n2 0 0\n0 1 0\n0xD0F0 3 0 1 2\n" + comment);
    ASSERT_EQ(Load(path), 1);
    EXPECT_EQ(mesh.poly_count, 1);
    EXPECT_EQ(mesh.model_verts[1].x, 2);
    unlink(path.c_str());
}

TEST(ComputeMeshRadius, MeanAndBound)
{
    mesh.vertex_count = 3;
    Vector4_Set_Point(&mesh.model_verts[0], 3, 4, 0);
    Vector4_Set_Point(&mesh.model_verts[1], 0, 0, -1);
    Vector4_Set_Point(&mesh.model_verts[2], 0, 5, 0);   // as far as the first: not "larger"
    // The distances are 5, 1 and 5, so the mean is 11 / 3; the return value is the bounding
    // radius, not the mean.
    EXPECT_EQ(Compute_Mesh_Radius(&mesh), 5.0f);
    EXPECT_EQ(mesh.bound_radius, 5.0f);
    EXPECT_EQ(mesh.mean_radius, 11.0f / 3);

    // No vertices: both radii 0 rather than 0 / 0.
    mesh.vertex_count = 0;
    // Starting from 7 shows that the zeros are written and not merely left over.
    mesh.mean_radius = mesh.bound_radius = 7;
    EXPECT_EQ(Compute_Mesh_Radius(&mesh), 0.0f);
    EXPECT_EQ(mesh.mean_radius, 0.0f);
    EXPECT_EQ(mesh.bound_radius, 0.0f);
}

TEST(ReadMeshLine, SkipsBlankAndCommentLines)
{
    std::string path = Write_Scratch("lines.plg", "\n   \n# c\n  \t# indented\n  data 1\n#\nlast");
    FILE* f = fopen(path.c_str(), "r");
    ASSERT_NE(f, nullptr);
    char buffer[255];
    char* line = Read_Mesh_Line(buffer, sizeof buffer, f);
    ASSERT_NE(line, nullptr);
    EXPECT_STREQ(line, "data 1\n");
    // The result points into the caller's buffer past the two leading spaces, so it is not the
    // buffer's start, and the next call overwrites it. The newline stays on the line.
    EXPECT_EQ(line, buffer + 2);
    line = Read_Mesh_Line(buffer, sizeof buffer, f);
    ASSERT_NE(line, nullptr);
    EXPECT_STREQ(line, "last");
    EXPECT_EQ(Read_Mesh_Line(buffer, sizeof buffer, f), nullptr);
    fclose(f);
    unlink(path.c_str());
}

}  // namespace
