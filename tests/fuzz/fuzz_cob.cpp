// Fuzzes the COB loader: the first two bytes choose the vertex flags (every flag can
// occur), the rest is the file, read from memory through the loader's stream entry.
#include "fuzz_common.h"
#include "models/models.h"

static MeshObject mesh;

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    Fuzz_Open_Log();
    Pack_Rgb16 = Pack_Rgb565;
    pixel_format = 16;
    int flags = 0;
    if (size >= 2) {
        flags = data[0] | (data[1] << 8);
        data += 2;
        size -= 2;
    }
    flags &= 0x7F | COB_LOCAL_TRANSFORM | COB_WORLD_TRANSFORM;
    // Every eighth input runs in 8-bit mode so that the palette search is fuzzed too.
    display_bpp = (flags & 0x80) ? 8 : 16;
    // The material table fills up over many loads; start afresh now and then so that both
    // the normal path and the table-full refusal are exercised.
    if (num_materials > 200 || (size & 3) == 0) num_materials = 0;
    Vector4 scale = {8.0f, 4.0f, 4.0f, 1.0f};
    Vector4 position = {0, 0, 0, 1};
    Load_Mesh_COB_Stream(&mesh, Fuzz_Open_Stream(data, size), "fuzz.cob", (size & 4) ? nullptr : &scale,
                         (size & 8) ? nullptr : &position, flags);
    if (mesh.vertex_count < 0 || mesh.vertex_count > MESH_MAX_VERTS) abort();
    if (mesh.poly_count < 0 || mesh.poly_count > MESH_MAX_POLYS) abort();
    if (num_materials < 0 || num_materials > MAX_MATERIALS) abort();
    return 0;
}
