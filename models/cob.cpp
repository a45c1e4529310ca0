// The COB mesh loader: a text export of one modelled object with its name, local axes,
// transform, world and texture vertices, triangular faces that name a material, and
// one block per material. The loader finds each section by pattern through a
// LineScanner, re-expresses the vertices by the caller's vertex flags, appends the
// file's materials to the material table, gives each polygon its material's colour and
// shade mode, and writes its account of the file to the diagnostic log.
#include <math.h>
#include <string.h>
#include "display/display.h"
#include "models/models.h"

namespace {

enum {
    // An over-long line is refused rather than read as two lines of its pieces.
    COB_READ_FLAGS = LINE_SKIP_BLANK | LINE_TRIM | LINE_REFUSE_LONG,
    COB_MAX_TEXTURE_VERTS = 1024,
    COB_MAX_LOCAL_MATERIALS = 256,
    COB_PATTERN_SLOTS = 24   // room for every pattern below
};

// One load: the file being read, what the caller asked for, and what each section
// hands to those after it.
struct CobLoad {
    LineScanner scanner;
    const char* path;
    MeshObject* obj;
    const Vector4* scale;   // null: no scaling
    int vertex_flags;
    Matrix4x4 local;   // the object's axes, one per column
    Matrix4x4 world;   // its transform, one row of the file per column
    // The material slot of the file's index 0 (after the materials of earlier loads),
    // which of the file's indices the faces use, how many distinct ones, and each
    // face's index.
    int base;
    unsigned char material_used[COB_MAX_LOCAL_MATERIALS];
    int distinct_materials;
    int face_material[MESH_MAX_POLYS];
    // The patterns this load has used, each read once: the loader's patterns are
    // literals, so a pattern is known by its address. A search looks at many lines
    // with one pattern (every vertex line, every face), and reading the pattern again
    // for each would cost more than matching it.
    const char* pattern_text[COB_PATTERN_SLOTS];
    ScanPattern pattern_read[COB_PATTERN_SLOTS];
    int num_patterns;
};

// The pattern read; slots run out only if more patterns are added below than there is
// room for, and then the last slot is read again each time.
const ScanPattern* Cob_Pattern(CobLoad* load, const char* pattern) {
    for (int i = 0; i < load->num_patterns; i++) {
        if (load->pattern_text[i] == pattern) return &load->pattern_read[i];
    }
    int slot = load->num_patterns < COB_PATTERN_SLOTS ? load->num_patterns++ : COB_PATTERN_SLOTS - 1;
    load->pattern_text[slot] = pattern;
    Scanner_Read_Pattern(pattern, &load->pattern_read[slot]);
    return &load->pattern_read[slot];
}

// Scanner_Match with one of the loader's patterns, read once per load.
int Cob_Match(CobLoad* load, const char* line, const char* pattern) {
    return Scanner_Match_Pattern(&load->scanner, line, Cob_Pattern(load, pattern));
}

// Reads lines until one matches the pattern; 0 when the file ends first. Every line
// read has each character of `blank` turned into a space before it is matched (none
// when blank is null).
int Cob_Search(CobLoad* load, const char* pattern, const char* blank) {
    const ScanPattern* wanted = Cob_Pattern(load, pattern);
    for (;;) {
        char* line = Scanner_Read_Line(&load->scanner, COB_READ_FLAGS);
        if (!line) return 0;
        if (blank) Replace_Chars(line, line, blank, ' ', 1);
        if (Scanner_Match_Pattern(&load->scanner, line, wanted)) return 1;
    }
}

// Reads the next line and matches it once, without looking at the outcome: the caller
// takes whatever the capture lists then hold. At the end of the file the line of the
// last read is matched again.
void Cob_Next_Line(CobLoad* load, const char* pattern) {
    Scanner_Read_Line(&load->scanner, COB_READ_FLAGS);
    Cob_Match(load, load->scanner.line, pattern);
}

// Fails the load after a read found nothing: when the reading stopped at an over-long
// line, that line is the reason logged; otherwise the file really ended, and the
// step's own message (a format whose one value is the path) is logged.
int Cob_Fail(const CobLoad* load, const char* message) {
    if (load->scanner.long_line) {
        Log_Write("\nline %d longer than %d characters in .COB file %s.", load->scanner.long_line,
                  SCAN_LINE_SIZE - 1, load->path);
    } else {
        Log_Write(message, load->path);
    }
    return 0;
}

// A unit colour component as a byte: the low 8 bits of trunc(value * 255 + 0.5). The
// sum is formed in double, as the float product meets the double constant. Values far
// outside 0..1 keep the same rule (the low 8 bits of the whole part) without going
// through an out-of-range conversion to int; NaN and infinities give 0.
uint8_t Unit_To_Byte(float value) {
    float scaled = value * 255;
    double sum = (double)scaled + 0.5;
    if (!isfinite(sum)) return 0;
    double whole = trunc(sum);
    if (whole > -2147483648.0 && whole < 2147483648.0) return (uint8_t)(int)whole;
    double low = fmod(whole, 256.0);
    if (low < 0) low += 256.0;
    return (uint8_t)(int)low;
}

// Copies text into a field of `size` bytes, cutting it to size - 1 characters.
void Copy_Bounded(char* field, size_t size, const char* text) {
    size_t n = strlen(text);
    if (n > size - 1) n = size - 1;
    memcpy(field, text, n);
    field[n] = 0;
}

void Set_Matrix_Column(Matrix4x4* m, int column, const float* values) {
    m->m[0][column] = values[0];
    m->m[1][column] = values[1];
    m->m[2][column] = values[2];
}

// ---- The sections of a file, in file order; each refuses what it cannot read ----

// The header up to the object's name.
int Cob_Read_Name(CobLoad* load) {
    if (!Cob_Search(load, "['Name'] [s>0]", nullptr)) {
        return Cob_Fail(load, "Image 'name' not found in .COB file %s.");
    }
    // A captured word may hold 79 characters; the record keeps the first 63.
    Copy_Bounded(load->obj->name, sizeof(load->obj->name), load->scanner.words[1]);
    Log_Write("\nCOB Reader Object Name: %s", load->obj->name);
    return 1;
}

// The three axis lines after the centre, then the three rows of the transform.
int Cob_Read_Axes_And_Transform(CobLoad* load) {
    if (!Cob_Search(load, "['center'] [f] [f] [f]", nullptr)) {
        return Cob_Fail(load, "Center not found in .COB file %s.");
    }
    Cob_Next_Line(load, "['x'] ['axis'] [f] [f] [f]");
    Set_Matrix_Column(&load->local, 0, load->scanner.reals);
    Cob_Next_Line(load, "['y'] ['axis'] [f] [f] [f]");
    Set_Matrix_Column(&load->local, 1, load->scanner.reals);
    Cob_Next_Line(load, "['z'] ['axis'] [f] [f] [f]");
    Set_Matrix_Column(&load->local, 2, load->scanner.reals);
    Matrix4x4_Log(&load->local, "Local COB Matrix:");

    if (!Cob_Search(load, "['Transform']", nullptr)) {
        return Cob_Fail(load, "Transform not found in .COB file %s.");
    }
    for (int j = 0; j < 3; j++) {
        Cob_Next_Line(load, "[f] [f] [f]");
        Set_Matrix_Column(&load->world, j, load->scanner.reals);
    }
    Matrix4x4_Log(&load->world, "World COB Matrix:");
    return 1;
}

// A vertex as read, re-expressed by the caller's vertex flags: the local and world
// matrices, the negations, the swaps, then the scale.
void Cob_Reexpress_Vertex(const CobLoad* load, Vector4* v) {
    const int flags = load->vertex_flags;
    Vector4 moved;
    if (flags & COB_LOCAL_TRANSFORM) {
        Vector4_Times_Matrix(v, &load->local, &moved);
        Vector4_Copy(v, &moved);
    }
    if (flags & COB_WORLD_TRANSFORM) {
        Vector4_Times_Matrix(v, &load->world, &moved);
        Vector4_Copy(v, &moved);
    }
    if (flags & COB_NEGATE_X) v->x = -v->x;
    if (flags & COB_NEGATE_Y) v->y = -v->y;
    if (flags & COB_NEGATE_Z) v->z = -v->z;
    float t;
    if (flags & COB_SWAP_YZ) { t = v->y; v->y = v->z; v->z = t; }
    if (flags & COB_SWAP_XZ) { t = v->x; v->x = v->z; v->z = t; }
    if (flags & COB_SWAP_XY) { t = v->x; v->x = v->y; v->y = t; }
    if (load->scale) {
        v->x *= load->scale->x;
        v->y *= load->scale->y;
        v->z *= load->scale->z;
    }
}

// The world vertices and the radii they give.
int Cob_Read_Vertices(CobLoad* load) {
    MeshObject* obj = load->obj;
    if (!Cob_Search(load, "['World'] ['Vertices'] [i]", nullptr)) {
        return Cob_Fail(load, "'World Vertices' line not found in .COB file %s.");
    }
    int vertex_count = load->scanner.ints[0];
    if (vertex_count < 0 || vertex_count > MESH_MAX_VERTS) {
        Log_Write("\nvertex count %d outside 0..%d in .COB file %s.", vertex_count, MESH_MAX_VERTS,
                  load->path);
        return 0;
    }
    obj->vertex_count = vertex_count;
    Log_Write("\nCOB Reader Num Vertices: %d", obj->vertex_count);

    for (int i = 0; i < obj->vertex_count; i++) {
        if (!Cob_Search(load, "[f] [f] [f]", nullptr)) {
            return Cob_Fail(load, "\nVertex list ended abruptly! in .COB file %s.");
        }
        Vector4* v = &obj->model_verts[i];
        Vector4_Set_Point(v, load->scanner.reals[0], load->scanner.reals[1], load->scanner.reals[2]);
        Cob_Reexpress_Vertex(load, v);
        Log_Write("\nVertex %d = %f, %f, %f, %f", i, v->x, v->y, v->z, v->w);
    }

    Compute_Mesh_Radius(obj);
    Log_Write("\nObject average radius = %f, max radius = %f", obj->mean_radius, obj->bound_radius);
    return 1;
}

// The texture vertices: read and reported; no stage of the pipeline maps them.
int Cob_Read_Texture_Vertices(CobLoad* load) {
    if (!Cob_Search(load, "['Texture'] ['Vertices'] [i]", nullptr)) {
        return Cob_Fail(load, "'Texture Vertices' line not found in .COB file %s.");
    }
    int texture_count = load->scanner.ints[0];
    if (texture_count < 0 || texture_count > COB_MAX_TEXTURE_VERTS) {
        Log_Write("\ntexture vertex count %d outside 0..%d in .COB file %s.", texture_count,
                  COB_MAX_TEXTURE_VERTS, load->path);
        return 0;
    }
    Log_Write("\nCOB Reader Texture Vertices: %d", texture_count);
    for (int i = 0; i < texture_count; i++) {
        if (!Cob_Search(load, "[f] [f]", nullptr)) {
            return Cob_Fail(load, "\nTexture Vertex list ended abruptly! in .COB file %s.");
        }
        Log_Write("\nTexture Vertex %d: U=%f, V=%f", i, load->scanner.reals[0], load->scanner.reals[1]);
    }
    return 1;
}

// Face i: its header line, which names its material, then the line of its three
// vertex indices (each followed by a texture vertex index).
int Cob_Read_Face(CobLoad* load, int i) {
    MeshObject* obj = load->obj;
    LineScanner* scanner = &load->scanner;
    if (!Cob_Search(load, "['Face'] ['verts'] [i] ['flags'] [i] ['mat'] [i]", nullptr)) {
        return Cob_Fail(load, "\nface list ended abruptly! in .COB file %s.");
    }
    int face_verts = scanner->ints[0];
    int material = scanner->ints[2];
    if (material < 0 || material >= COB_MAX_LOCAL_MATERIALS) {
        Log_Write("\nface %d material index %d outside 0..%d in .COB file %s.", i, material,
                  COB_MAX_LOCAL_MATERIALS - 1, load->path);
        return 0;
    }
    if (load->base + material >= MAX_MATERIALS) {
        Log_Write("\nface %d material slot %d beyond the table of %d in .COB file %s.", i,
                  load->base + material, MAX_MATERIALS, load->path);
        return 0;
    }
    load->face_material[i] = material;
    if (!load->material_used[material]) {
        load->material_used[material] = 1;
        load->distinct_materials++;
    }
    if (face_verts != 3) {
        Log_Write("\nface not a triangle! in .COB file %s.", load->path);
        return 0;
    }
    char* line = Scanner_Read_Line(scanner, COB_READ_FLAGS);
    if (!line) {
        return Cob_Fail(load, "\nface list ended abruptly! in .COB file %s.");
    }
    Replace_Chars(line, line, ",<>", ' ', 1);
    Cob_Match(load, line, "[i] [i] [i] [i] [i] [i]");
    int a = scanner->ints[0], b = scanner->ints[2], c = scanner->ints[4];
    if (a < 0 || a >= obj->vertex_count || b < 0 || b >= obj->vertex_count || c < 0 ||
        c >= obj->vertex_count) {
        Log_Write("\nface %d vertex index outside 0..%d in .COB file %s.", i, obj->vertex_count - 1,
                  load->path);
        return 0;
    }
    MeshPoly* poly = &obj->polys[i];
    if (load->vertex_flags & COB_INVERT_WINDING) {
        poly->vert_indices[0] = c;
        poly->vert_indices[1] = b;
        poly->vert_indices[2] = a;
    } else {
        poly->vert_indices[0] = a;
        poly->vert_indices[1] = b;
        poly->vert_indices[2] = c;
    }
    poly->verts = obj->model_verts;
    poly->state = POLY_STATE_ACTIVE;
    Log_Write("\nPolygon %d:", i);
    Log_Write("\nLocal material Index=%d, total materials for object = %d, vert_indices [%d, %d, %d]",
              material, load->distinct_materials, poly->vert_indices[0], poly->vert_indices[1],
              poly->vert_indices[2]);
    return 1;
}

// The face list. Its materials are placed after the materials of earlier loads.
int Cob_Read_Faces(CobLoad* load) {
    memset(load->material_used, 0, sizeof(load->material_used));
    load->distinct_materials = 0;
    load->base = num_materials;

    if (!Cob_Search(load, "['Faces'] [i]", nullptr)) {
        return Cob_Fail(load, "\n'Faces' line not found in .ASC file %s.");
    }
    int face_count = load->scanner.ints[0];
    if (face_count < 0 || face_count > MESH_MAX_POLYS) {
        Log_Write("\nface count %d outside 0..%d in .COB file %s.", face_count, MESH_MAX_POLYS, load->path);
        return 0;
    }
    load->obj->poly_count = face_count;
    Log_Write("\nCOB Reader found face list in .COB file %s.", load->path);

    for (int i = 0; i < load->obj->poly_count; i++) {
        if (!Cob_Read_Face(load, i)) return 0;
    }
    return 1;
}

// The shader lines of a material: its colour shader, a texture's file name when that
// is a texture map, and its reflectance shader, which gives the shade mode.
int Cob_Read_Shaders(CobLoad* load, Material* mat) {
    if (!Cob_Search(load, "['Shader'] ['class:'] ['color']", nullptr)) {
        return Cob_Fail(load, "\nshader class ended abruptly! in .COB file %s.");
    }
    int textured = 0;
    for (;;) {
        char* line = Scanner_Read_Line(&load->scanner, COB_READ_FLAGS);
        if (!line) {
            return Cob_Fail(load, "\nshader name ended abruptly! in .COB file %s.");
        }
        Replace_Chars(line, line, "\"", ' ', 1);
        if (Cob_Match(load, line, "['Shader'] ['name:'] ['plain'] ['color']")) break;
        if (Cob_Match(load, line, "['Shader'] ['name:'] ['texture'] ['map']")) {
            textured = 1;
            break;
        }
    }
    if (textured) {
        mat->attr |= MAT_TEXTURED;
        if (!Cob_Search(load, "['file'] ['name:'] ['string'] [s>0]", "\"")) {
            return Cob_Fail(load, "\ncouldnt find texture name! in .COB file %s.");
        }
        // A captured word holds at most 79 characters, which texture_file fits.
        Copy_Bounded(mat->texture_file, sizeof(mat->texture_file), load->scanner.words[3]);
        Replace_Chars(mat->texture_file, mat->texture_file, "\\", '/', 1);
    }

    if (!Cob_Search(load, "['Shader'] ['class:'] ['reflectance']", nullptr)) {
        return Cob_Fail(load, "\nshader reflectance class not found in .COB file %s.");
    }
    if (!Cob_Search(load, "['Shader'] ['name:'] [s>0]", "\"")) {
        return Cob_Fail(load, "\nshader name ended abruptly! in .COB file %s.");
    }
    const char* shader = load->scanner.words[2];
    if (strcmp(shader, "constant") == 0) mat->attr |= MAT_SHADE_CONSTANT;
    else if (strcmp(shader, "matte") == 0) mat->attr |= MAT_SHADE_FLAT;
    else if (strcmp(shader, "plastic") == 0) mat->attr |= MAT_SHADE_GOURAUD;
    else if (strcmp(shader, "phong") == 0) mat->attr |= MAT_SHADE_PHONG;
    else mat->attr |= MAT_SHADE_FLAT;
    return 1;
}

// One material block, written into the table at its own index after the materials of
// earlier loads.
int Cob_Read_Material(CobLoad* load) {
    if (!Cob_Search(load, "['mat#'] [i]", nullptr)) {
        return Cob_Fail(load, "\nmaterial list ended abruptly! in .COB file %s.");
    }
    int m = load->scanner.ints[0];
    if (m < 0 || m >= COB_MAX_LOCAL_MATERIALS) {
        Log_Write("\nmaterial index %d outside 0..%d in .COB file %s.", m, COB_MAX_LOCAL_MATERIALS - 1,
                  load->path);
        return 0;
    }
    if (load->base + m >= MAX_MATERIALS) {
        Log_Write("\nmaterial slot %d beyond the table of %d in .COB file %s.", load->base + m,
                  MAX_MATERIALS, load->path);
        return 0;
    }
    Material* mat = &materials[load->base + m];

    if (!Cob_Search(load, "['rgb'] [f] [f] [f]", ",")) {
        return Cob_Fail(load, "\nRGB color ended abruptly! in .COB file %s.");
    }
    mat->color.r = Unit_To_Byte(load->scanner.reals[0]);
    mat->color.g = Unit_To_Byte(load->scanner.reals[1]);
    mat->color.b = Unit_To_Byte(load->scanner.reals[2]);

    if (!Cob_Search(load, "['alpha'] [f] ['ka'] [f] ['ks'] [f] ['exp'] [f]", nullptr)) {
        return Cob_Fail(load, "\nmaterial properties ended abruptly! in .COB file %s.");
    }
    mat->color.alpha = Unit_To_Byte(load->scanner.reals[0]);
    mat->ka = load->scanner.reals[1];
    mat->kd = 1.0f;
    mat->ks = load->scanner.reals[2];
    mat->power = load->scanner.reals[3];

    return Cob_Read_Shaders(load, mat);
}

// One material block per distinct material the faces use.
int Cob_Read_Materials(CobLoad* load) {
    for (int k = 0; k < load->distinct_materials; k++) {
        if (!Cob_Read_Material(load)) return 0;
    }
    return 1;
}

// ---- After the file: polygons take their materials, the table takes the file's ----

// Each polygon's colour and shade mode from its material.
void Cob_Apply_Materials(const CobLoad* load) {
    for (int i = 0; i < load->obj->poly_count; i++) {
        MeshPoly* poly = &load->obj->polys[i];
        int g = load->face_material[i] + load->base;
        Log_Write("\nfixing poly material %d from index %d to index %d", i, load->face_material[i], g);
        const Material* mat = &materials[g];
        if (display_bpp == 16) {
            poly->attr |= POLY_ATTR_COLOR_RGB16;
            poly->color = (uint32_t)Pack_Rgb16(mat->color.r, mat->color.g, mat->color.b) & 0xFFFF;
            Log_Write("\nPolygon 16-bit");
        } else {
            poly->attr |= POLY_ATTR_COLOR_8BIT;
            poly->color = (uint32_t)Nearest_Palette_Index(mat->color.r, mat->color.g, mat->color.b, palette, 0);
            Log_Write("\nPolygon 8-bit, index=%d", (int)poly->color);
        }
        if (mat->attr & MAT_SHADE_CONSTANT) poly->attr |= POLY_ATTR_SHADE_PURE;
        else if (mat->attr & MAT_SHADE_FLAT) poly->attr |= POLY_ATTR_SHADE_FLAT;
        else if (mat->attr & MAT_SHADE_GOURAUD) poly->attr |= POLY_ATTR_SHADE_GOURAUD;
        else if (mat->attr & MAT_SHADE_PHONG) poly->attr |= POLY_ATTR_SHADE_PHONG;
        else poly->attr |= POLY_ATTR_SHADE_GOURAUD;
        if (mat->attr & MAT_TEXTURED) poly->attr |= POLY_ATTR_SHADE_TEXTURE;
    }
}

// The whole material table, every load's materials so far.
void Cob_Log_Material_Table() {
    for (int i = 0; i < num_materials; i++) {
        const Material* mat = &materials[i];
        Log_Write("\nMaterial %d", i);
        Log_Write("\nint  state    = %d", mat->state);
        Log_Write("\nint  id       = %d", mat->id);
        Log_Write("\nchar name[64] = %s", mat->name);
        Log_Write("\nint  attr     = %d", mat->attr);
        Log_Write("\nint r         = %d", mat->color.r);
        Log_Write("\nint g         = %d", mat->color.g);
        Log_Write("\nint b         = %d", mat->color.b);
        Log_Write("\nint alpha     = %d", mat->color.alpha);
        Log_Write("\nint color     = %d", (int32_t)mat->color.rgba);
        Log_Write("\nfloat ka      = %f", mat->ka);
        Log_Write("\nkd            = %f", mat->kd);
        Log_Write("\nks            = %f", mat->ks);
        Log_Write("\npower         = %f", mat->power);
        Log_Write("\nchar texture_file = %s\n", mat->texture_file);
    }
}

}  // namespace

int Load_Mesh_COB_Stream(MeshObject* obj, FILE* stream, const char* name, const Vector4* scale,
                         const Vector4* position, int vertex_flags) {
    CobLoad load;
    Scanner_Open_Stream(&load.scanner, stream);   // closed with the scanner, on every return
    if (!obj || !stream) return 0;
    Mesh_Reset(obj, position);
    load.path = name;
    load.obj = obj;
    load.scale = scale;
    load.vertex_flags = vertex_flags;
    load.local = MATRIX4X4_IDENTITY;
    load.world = MATRIX4X4_IDENTITY;
    load.base = num_materials;
    load.distinct_materials = 0;
    load.num_patterns = 0;

    if (!Cob_Read_Name(&load) || !Cob_Read_Axes_And_Transform(&load) || !Cob_Read_Vertices(&load) ||
        !Cob_Read_Texture_Vertices(&load) || !Cob_Read_Faces(&load) || !Cob_Read_Materials(&load)) {
        return 0;
    }
    Cob_Apply_Materials(&load);
    num_materials += load.distinct_materials;
    Cob_Log_Material_Table();
    return 1;
}

int Load_Mesh_COB(MeshObject* obj, const char* path, const Vector4* scale, const Vector4* position,
                  int vertex_flags) {
    if (!obj) return 0;
    FILE* file = Mesh_Open_File(obj, path, position, ".COB");
    return file ? Load_Mesh_COB_Stream(obj, file, path, scale, position, vertex_flags) : 0;
}
