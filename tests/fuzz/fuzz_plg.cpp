// Fuzzes the PLG loader with arbitrary file contents, read from memory through its
// stream entry.
#include "fuzz_common.h"
#include "models/models.h"

static MeshObject mesh;

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    Fuzz_Open_Log();
    Pack_Rgb16 = (size & 1) ? Pack_Rgb555 : Pack_Rgb565;
    pixel_format = (size & 1) ? 15 : 16;
    Vector4 scale = {0.75f, 3.0f, 13.0f, 1.0f};
    Vector4 position = {0, 0, 0, 1};
    Load_Mesh_PLG_Stream(&mesh, Fuzz_Open_Stream(data, size), "fuzz.plg", &scale, &position);
    // Whatever was loaded must stay inside the records.
    if (mesh.vertex_count < 0 || mesh.vertex_count > MESH_MAX_VERTS) abort();
    if (mesh.poly_count < 0 || mesh.poly_count > MESH_MAX_POLYS) abort();
    return 0;
}
