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
    COB_MAX_LOCAL_MATERIALS = 256
};

// Reads lines until one matches the pattern; 0 when the file ends first. Every line
// read has each character of `blank` turned into a space before it is matched (none
// when blank is null).
int Cob_Search(LineScanner* scanner, const char* pattern, const char* blank) {
    for (;;) {
        char* line = Scanner_Read_Line(scanner, COB_READ_FLAGS);
        if (!line) return 0;
        if (blank) Replace_Chars(line, line, blank, ' ', 1);
        if (Scanner_Match(scanner, line, pattern)) return 1;
    }
}

// Reads the next line and matches it once, without looking at the outcome: the caller
// takes whatever the capture lists then hold. At the end of the file the line of the
// last read is matched again.
void Cob_Next_Line(LineScanner* scanner, const char* pattern) {
    Scanner_Read_Line(scanner, COB_READ_FLAGS);
    Scanner_Match(scanner, scanner->line, pattern);
}

// Fails the load after a read found nothing: when the reading stopped at an over-long
// line, that line is the reason logged; otherwise the file really ended, and the
// step's own message (a format whose one value is the path) is logged.
int Cob_Fail(const LineScanner* scanner, const char* message, const char* path) {
    if (scanner->long_line) {
        Log_Write("\nline %d longer than %d characters in .COB file %s.", scanner->long_line,
                  SCAN_LINE_SIZE - 1, path);
    } else {
        Log_Write(message, path);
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

}  // namespace

int Load_Mesh_COB(MeshObject* obj, const char* path, const Vector4* scale, const Vector4* position,
                  int vertex_flags) {
    if (!obj) return 0;
    LineScanner scanner;
    Matrix4x4 local = MATRIX4X4_IDENTITY;
    Matrix4x4 world = MATRIX4X4_IDENTITY;

    memset(obj, 0, sizeof(*obj));
    obj->state = MESH_ACTIVE | MESH_VISIBLE;
    if (position) obj->position = *position;
    else Vector4_Zero_Point(&obj->position);

    if (!Scanner_Open(&scanner, path)) {
        if (scanner.not_regular) {
            Log_Write("Couldn't open .COB file %s (not a regular file).", path);
        } else {
            Log_Write("Couldn't open .COB file %s.", path ? path : "(null)");
        }
        return 0;
    }

    if (!Cob_Search(&scanner, "['Name'] [s>0]", nullptr)) {
        return Cob_Fail(&scanner, "Image 'name' not found in .COB file %s.", path);
    }
    // A captured word may hold 79 characters; the record keeps the first 63.
    Copy_Bounded(obj->name, sizeof(obj->name), scanner.words[1]);
    Log_Write("\nCOB Reader Object Name: %s", obj->name);

    if (!Cob_Search(&scanner, "['center'] [f] [f] [f]", nullptr)) {
        return Cob_Fail(&scanner, "Center not found in .COB file %s.", path);
    }
    Cob_Next_Line(&scanner, "['x'] ['axis'] [f] [f] [f]");
    Set_Matrix_Column(&local, 0, scanner.reals);
    Cob_Next_Line(&scanner, "['y'] ['axis'] [f] [f] [f]");
    Set_Matrix_Column(&local, 1, scanner.reals);
    Cob_Next_Line(&scanner, "['z'] ['axis'] [f] [f] [f]");
    Set_Matrix_Column(&local, 2, scanner.reals);
    Matrix4x4_Log(&local, "Local COB Matrix:");

    if (!Cob_Search(&scanner, "['Transform']", nullptr)) {
        return Cob_Fail(&scanner, "Transform not found in .COB file %s.", path);
    }
    for (int j = 0; j < 3; j++) {
        Cob_Next_Line(&scanner, "[f] [f] [f]");
        Set_Matrix_Column(&world, j, scanner.reals);
    }
    Matrix4x4_Log(&world, "World COB Matrix:");

    if (!Cob_Search(&scanner, "['World'] ['Vertices'] [i]", nullptr)) {
        return Cob_Fail(&scanner, "'World Vertices' line not found in .COB file %s.", path);
    }
    int vertex_count = scanner.ints[0];
    if (vertex_count < 0 || vertex_count > MESH_MAX_VERTS) {
        Log_Write("\nvertex count %d outside 0..%d in .COB file %s.", vertex_count, MESH_MAX_VERTS, path);
        return 0;
    }
    obj->vertex_count = vertex_count;
    Log_Write("\nCOB Reader Num Vertices: %d", obj->vertex_count);

    for (int i = 0; i < obj->vertex_count; i++) {
        if (!Cob_Search(&scanner, "[f] [f] [f]", nullptr)) {
            return Cob_Fail(&scanner, "\nVertex list ended abruptly! in .COB file %s.", path);
        }
        Vector4* v = &obj->model_verts[i];
        Vector4_Set_Point(v, scanner.reals[0], scanner.reals[1], scanner.reals[2]);
        Vector4 moved;
        if (vertex_flags & COB_LOCAL_TRANSFORM) {
            Vector4_Times_Matrix(v, &local, &moved);
            Vector4_Copy(v, &moved);
        }
        if (vertex_flags & COB_WORLD_TRANSFORM) {
            Vector4_Times_Matrix(v, &world, &moved);
            Vector4_Copy(v, &moved);
        }
        if (vertex_flags & COB_NEGATE_X) v->x = -v->x;
        if (vertex_flags & COB_NEGATE_Y) v->y = -v->y;
        if (vertex_flags & COB_NEGATE_Z) v->z = -v->z;
        float t;
        if (vertex_flags & COB_SWAP_YZ) { t = v->y; v->y = v->z; v->z = t; }
        if (vertex_flags & COB_SWAP_XZ) { t = v->x; v->x = v->z; v->z = t; }
        if (vertex_flags & COB_SWAP_XY) { t = v->x; v->x = v->y; v->y = t; }
        if (scale) {
            v->x *= scale->x;
            v->y *= scale->y;
            v->z *= scale->z;
        }
        Log_Write("\nVertex %d = %f, %f, %f, %f", i, v->x, v->y, v->z, v->w);
    }

    Compute_Mesh_Radius(obj);
    Log_Write("\nObject average radius = %f, max radius = %f", obj->mean_radius, obj->bound_radius);

    if (!Cob_Search(&scanner, "['Texture'] ['Vertices'] [i]", nullptr)) {
        return Cob_Fail(&scanner, "'Texture Vertices' line not found in .COB file %s.", path);
    }
    int texture_count = scanner.ints[0];
    if (texture_count < 0 || texture_count > COB_MAX_TEXTURE_VERTS) {
        Log_Write("\ntexture vertex count %d outside 0..%d in .COB file %s.", texture_count,
                  COB_MAX_TEXTURE_VERTS, path);
        return 0;
    }
    Log_Write("\nCOB Reader Texture Vertices: %d", texture_count);
    // Texture coordinates are read and reported; no stage of the pipeline maps them.
    for (int i = 0; i < texture_count; i++) {
        if (!Cob_Search(&scanner, "[f] [f]", nullptr)) {
            return Cob_Fail(&scanner, "\nTexture Vertex list ended abruptly! in .COB file %s.", path);
        }
        Log_Write("\nTexture Vertex %d: U=%f, V=%f", i, scanner.reals[0], scanner.reals[1]);
    }

    // Which of the file's material indices the faces use, and each face's index.
    unsigned char material_used[COB_MAX_LOCAL_MATERIALS];
    int face_material[MESH_MAX_POLYS];
    int distinct_materials = 0;
    memset(material_used, 0, sizeof(material_used));
    const int base = num_materials;

    if (!Cob_Search(&scanner, "['Faces'] [i]", nullptr)) {
        return Cob_Fail(&scanner, "\n'Faces' line not found in .ASC file %s.", path);
    }
    int face_count = scanner.ints[0];
    if (face_count < 0 || face_count > MESH_MAX_POLYS) {
        Log_Write("\nface count %d outside 0..%d in .COB file %s.", face_count, MESH_MAX_POLYS, path);
        return 0;
    }
    obj->poly_count = face_count;
    Log_Write("\nCOB Reader found face list in .COB file %s.", path);

    for (int i = 0; i < obj->poly_count; i++) {
        if (!Cob_Search(&scanner, "['Face'] ['verts'] [i] ['flags'] [i] ['mat'] [i]", nullptr)) {
            return Cob_Fail(&scanner, "\nface list ended abruptly! in .COB file %s.", path);
        }
        int face_verts = scanner.ints[0];
        int material = scanner.ints[2];
        if (material < 0 || material >= COB_MAX_LOCAL_MATERIALS) {
            Log_Write("\nface %d material index %d outside 0..%d in .COB file %s.", i, material,
                      COB_MAX_LOCAL_MATERIALS - 1, path);
            return 0;
        }
        if (base + material >= MAX_MATERIALS) {
            Log_Write("\nface %d material slot %d beyond the table of %d in .COB file %s.", i,
                      base + material, MAX_MATERIALS, path);
            return 0;
        }
        face_material[i] = material;
        if (!material_used[material]) {
            material_used[material] = 1;
            distinct_materials++;
        }
        if (face_verts != 3) {
            Log_Write("\nface not a triangle! in .COB file %s.", path);
            return 0;
        }
        char* line = Scanner_Read_Line(&scanner, COB_READ_FLAGS);
        if (!line) {
            return Cob_Fail(&scanner, "\nface list ended abruptly! in .COB file %s.", path);
        }
        Replace_Chars(line, line, ",<>", ' ', 1);
        Scanner_Match(&scanner, line, "[i] [i] [i] [i] [i] [i]");
        int a = scanner.ints[0], b = scanner.ints[2], c = scanner.ints[4];
        if (a < 0 || a >= obj->vertex_count || b < 0 || b >= obj->vertex_count || c < 0 ||
            c >= obj->vertex_count) {
            Log_Write("\nface %d vertex index outside 0..%d in .COB file %s.", i, obj->vertex_count - 1,
                      path);
            return 0;
        }
        MeshPoly* poly = &obj->polys[i];
        if (vertex_flags & COB_INVERT_WINDING) {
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
                  material, distinct_materials, poly->vert_indices[0], poly->vert_indices[1],
                  poly->vert_indices[2]);
    }

    // One block per distinct material, each placed by its own index after the
    // materials of earlier loads.
    for (int k = 0; k < distinct_materials; k++) {
        if (!Cob_Search(&scanner, "['mat#'] [i]", nullptr)) {
            return Cob_Fail(&scanner, "\nmaterial list ended abruptly! in .COB file %s.", path);
        }
        int m = scanner.ints[0];
        if (m < 0 || m >= COB_MAX_LOCAL_MATERIALS) {
            Log_Write("\nmaterial index %d outside 0..%d in .COB file %s.", m, COB_MAX_LOCAL_MATERIALS - 1,
                      path);
            return 0;
        }
        if (base + m >= MAX_MATERIALS) {
            Log_Write("\nmaterial slot %d beyond the table of %d in .COB file %s.", base + m, MAX_MATERIALS,
                      path);
            return 0;
        }
        Material* mat = &materials[base + m];

        if (!Cob_Search(&scanner, "['rgb'] [f] [f] [f]", ",")) {
            return Cob_Fail(&scanner, "\nRGB color ended abruptly! in .COB file %s.", path);
        }
        mat->color.r = Unit_To_Byte(scanner.reals[0]);
        mat->color.g = Unit_To_Byte(scanner.reals[1]);
        mat->color.b = Unit_To_Byte(scanner.reals[2]);

        if (!Cob_Search(&scanner, "['alpha'] [f] ['ka'] [f] ['ks'] [f] ['exp'] [f]", nullptr)) {
            return Cob_Fail(&scanner, "\nmaterial properties ended abruptly! in .COB file %s.", path);
        }
        mat->color.alpha = Unit_To_Byte(scanner.reals[0]);
        mat->ka = scanner.reals[1];
        mat->kd = 1.0f;
        mat->ks = scanner.reals[2];
        mat->power = scanner.reals[3];

        if (!Cob_Search(&scanner, "['Shader'] ['class:'] ['color']", nullptr)) {
            return Cob_Fail(&scanner, "\nshader class ended abruptly! in .COB file %s.", path);
        }
        int textured = 0;
        for (;;) {
            char* line = Scanner_Read_Line(&scanner, COB_READ_FLAGS);
            if (!line) {
                return Cob_Fail(&scanner, "\nshader name ended abruptly! in .COB file %s.", path);
            }
            Replace_Chars(line, line, "\"", ' ', 1);
            if (Scanner_Match(&scanner, line, "['Shader'] ['name:'] ['plain'] ['color']")) break;
            if (Scanner_Match(&scanner, line, "['Shader'] ['name:'] ['texture'] ['map']")) {
                textured = 1;
                break;
            }
        }
        if (textured) {
            mat->attr |= MAT_TEXTURED;
            if (!Cob_Search(&scanner, "['file'] ['name:'] ['string'] [s>0]", "\"")) {
                return Cob_Fail(&scanner, "\ncouldnt find texture name! in .COB file %s.", path);
            }
            // A captured word holds at most 79 characters, which texture_file fits.
            Copy_Bounded(mat->texture_file, sizeof(mat->texture_file), scanner.words[3]);
            Replace_Chars(mat->texture_file, mat->texture_file, "\\", '/', 1);
        }

        if (!Cob_Search(&scanner, "['Shader'] ['class:'] ['reflectance']", nullptr)) {
            return Cob_Fail(&scanner, "\nshader reflectance class not found in .COB file %s.", path);
        }
        if (!Cob_Search(&scanner, "['Shader'] ['name:'] [s>0]", "\"")) {
            return Cob_Fail(&scanner, "\nshader name ended abruptly! in .COB file %s.", path);
        }
        const char* shader = scanner.words[2];
        if (strcmp(shader, "constant") == 0) mat->attr |= MAT_SHADE_CONSTANT;
        else if (strcmp(shader, "matte") == 0) mat->attr |= MAT_SHADE_FLAT;
        else if (strcmp(shader, "plastic") == 0) mat->attr |= MAT_SHADE_GOURAUD;
        else if (strcmp(shader, "phong") == 0) mat->attr |= MAT_SHADE_PHONG;
        else mat->attr |= MAT_SHADE_FLAT;
    }

    for (int i = 0; i < obj->poly_count; i++) {
        MeshPoly* poly = &obj->polys[i];
        int g = face_material[i] + base;
        Log_Write("\nfixing poly material %d from index %d to index %d", i, face_material[i], g);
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

    num_materials += distinct_materials;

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
    return 1;
}
