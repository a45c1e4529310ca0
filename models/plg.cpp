// The PLG mesh loader: one object descriptor line, a vertex list and a triangle list
// whose surface descriptors pack colour, shade mode and sidedness. The loader scales
// the vertices, computes the radii shared with the COB loader, packs RGB colours for
// the display and writes its account of the file to the diagnostic log.
#include <ctype.h>
#include <float.h>
#include <limits.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>
#include "display/display.h"
#include "models/models.h"
#include "platform/files.h"

namespace {

enum {
    PLG_LINE_SIZE = 255,
    PLG_DESCRIPTOR_MAX = 7   // characters of a surface descriptor word
};

// Each shade mode of a surface descriptor (the mask takes exactly these four values),
// the polygon attribute it sets and its name in the log.
struct PlgShadeMode {
    int mode;
    int attr;
    const char* name;
};
const PlgShadeMode PLG_SHADE_MODES[] = {
    {PLG_SHADE_PURE, POLY_ATTR_SHADE_PURE, "pure"},
    {PLG_SHADE_FLAT, POLY_ATTR_SHADE_FLAT, "flat"},
    {PLG_SHADE_GOURAUD, POLY_ATTR_SHADE_GOURAUD, "gouraud"},
    {PLG_SHADE_PHONG, POLY_ATTR_SHADE_PHONG, "phong"},
};

inline int Is_Space(char c) { return isspace((unsigned char)c); }

// Field readers with the conventions of formatted input ("%s", "%d", "%f"): each skips
// white space, reads one field and advances *p past it, or returns 0 and leaves the
// destination as it was. Integers beyond the int range saturate.
int Scan_Word(const char** p, char* out, int max_chars) {
    const char* s = *p;
    while (*s && Is_Space(*s)) s++;
    if (!*s) return 0;
    int n = 0;
    while (*s && !Is_Space(*s)) {
        if (n < max_chars) out[n++] = *s;
        s++;
    }
    out[n] = 0;
    *p = s;
    return 1;
}

int Scan_Int(const char** p, int* out) {
    char* end;
    long value = strtol(*p, &end, 10);
    if (end == *p) return 0;
    if (value > INT_MAX) value = INT_MAX;
    if (value < INT_MIN) value = INT_MIN;
    *out = (int)value;
    *p = end;
    return 1;
}

int Scan_Float(const char** p, float* out) {
    char* end;
    float value = strtof(*p, &end);
    if (end == *p) return 0;
    *out = value;
    *p = end;
    return 1;
}

// Reads the word, the vertex count and the three indices of a polygon line in the
// manner of "%s %d %d %d %d": scanning stops at the first field that does not read.
void Scan_Polygon_Line(const char* line, char* word, int* num_verts, int indices[3]) {
    const char* p = line;
    if (!Scan_Word(&p, word, PLG_DESCRIPTOR_MAX)) return;
    if (!Scan_Int(&p, num_verts)) return;
    for (int k = 0; k < 3; k++)
        if (!Scan_Int(&p, &indices[k])) return;
}

// The loader's line reader: Read_Mesh_Line that, given the two counters, also counts
// the physical lines and stops (null) at a line longer than the buffer, storing its
// number in *long_line, rather than reading the line's tail as the next line.
char* Read_Line_Counted(char* buffer, int size, FILE* file, int* line_number, int* long_line) {
    for (;;) {
        if (!fgets(buffer, size, file)) return nullptr;
        if (line_number && long_line) {
            ++*line_number;
            if (Line_Overflows(buffer, size, file)) {
                *long_line = *line_number;
                return nullptr;
            }
        }
        char* p = buffer;
        while (*p && Is_Space(*p)) p++;
        if (*p && *p != '#') return p;
    }
}

// One load: the file being read, its line counters, and where the mesh goes. The
// polygon lines' descriptor word and vertex count carry over from one line to the next
// when a line leaves them out, as formatted input into the same variables would.
struct PlgLoad {
    FILE* file;
    const char* path;
    MeshObject* obj;
    char buffer[PLG_LINE_SIZE];
    int line_number, long_line;
    char word[PLG_DESCRIPTOR_MAX + 1];
    int poly_num_verts;
};

// The next line that is neither blank nor a comment, or null at the end of the file or
// at an over-long line.
char* Plg_Next_Line(PlgLoad* load) {
    return Read_Line_Counted(load->buffer, PLG_LINE_SIZE, load->file, &load->line_number, &load->long_line);
}

// Ends a load whose read found no line: the over-long line when that stopped the
// reading, else the step's own message (a format whose one value is the path).
int Plg_Fail(const PlgLoad* load, const char* message) {
    if (load->long_line) {
        Log_Write("PLG file error with file %s (line %d longer than %d characters).", load->path,
                  load->long_line, PLG_LINE_SIZE - 1);
    } else {
        Log_Write(message, load->path);
    }
    return 0;
}

// ---- The sections of a file, in file order; each refuses what it cannot read ----

// The object descriptor: the name, then the vertex and polygon counts.
int Plg_Read_Descriptor(PlgLoad* load) {
    MeshObject* obj = load->obj;
    char* line = Plg_Next_Line(load);
    if (!line) return Plg_Fail(load, "PLG file error with file %s (object descriptor invalid).");
    Log_Write("Object Descriptor: %s", line);
    // The name is cut to the 63 characters the record holds; the counts after it are
    // stored only once both were read and fit the record. A descriptor without its
    // counts is refused: it would load as an empty mesh.
    int vertex_count = 0, poly_count = 0;
    const char* p = line;
    if (!Scan_Word(&p, obj->name, (int)sizeof(obj->name) - 1) || !Scan_Int(&p, &vertex_count) ||
        !Scan_Int(&p, &poly_count)) {
        return Plg_Fail(load, "PLG file error with file %s (object descriptor invalid).");
    }
    if (vertex_count < 0 || vertex_count > MESH_MAX_VERTS) {
        Log_Write("PLG file error with file %s (vertex count %d outside 0..%d).", load->path, vertex_count,
                  MESH_MAX_VERTS);
        return 0;
    }
    if (poly_count < 0 || poly_count > MESH_MAX_POLYS) {
        Log_Write("PLG file error with file %s (polygon count %d outside 0..%d).", load->path, poly_count,
                  MESH_MAX_POLYS);
        return 0;
    }
    obj->vertex_count = vertex_count;
    obj->poly_count = poly_count;
    return 1;
}

// The vertex list, scaled, and the radii it gives.
int Plg_Read_Vertices(PlgLoad* load, const Vector4* scale) {
    MeshObject* obj = load->obj;
    const float sx = scale ? scale->x : 1.0f;
    const float sy = scale ? scale->y : 1.0f;
    const float sz = scale ? scale->z : 1.0f;
    for (int i = 0; i < obj->vertex_count; i++) {
        char* line = Plg_Next_Line(load);
        if (!line) return Plg_Fail(load, "PLG file error with file %s (vertex list invalid).");
        Vector4* v = &obj->model_verts[i];
        const char* p = line;
        if (Scan_Float(&p, &v->x) && Scan_Float(&p, &v->y)) Scan_Float(&p, &v->z);
        v->w = 1.0f;
        v->x *= sx;
        v->y *= sy;
        v->z *= sz;
        Log_Write("\nVertex %d = %f, %f, %f, %f", i, v->x, v->y, v->z, v->w);
    }

    Compute_Mesh_Radius(obj);
    Log_Write("\nObject average radius = %f, max radius = %f", obj->mean_radius, obj->bound_radius);
    return 1;
}

// Polygon i: its surface descriptor (colour, shade mode, sidedness) and its three
// vertex indices.
int Plg_Read_Polygon(PlgLoad* load, int i) {
    MeshObject* obj = load->obj;
    MeshPoly* poly = &obj->polys[i];
    char* line = Plg_Next_Line(load);
    if (!line) {
        return Plg_Fail(load, "PLG file error with file %s (polygon descriptor invalid).");
    }
    Log_Write("\nPolygon %d:", i);

    int indices[3] = {poly->vert_indices[0], poly->vert_indices[1], poly->vert_indices[2]};
    Scan_Polygon_Line(line, load->word, &load->poly_num_verts, indices);
    for (int k = 0; k < 3; k++) {
        if (indices[k] < 0 || indices[k] >= obj->vertex_count) {
            Log_Write("PLG file error with file %s (polygon %d vertex index %d outside 0..%d).",
                      load->path, i, indices[k], obj->vertex_count - 1);
            return 0;
        }
    }

    // "0x" or "0X" starts a hexadecimal descriptor; "0x" alone reads as 0.
    const char* word = load->word;
    int descriptor = 0;
    if (word[0] == '0' && toupper((unsigned char)word[1]) == 'X')
        descriptor = (int)strtoul(word, nullptr, 16);
    else
        descriptor = atoi(word);

    poly->verts = obj->model_verts;
    poly->vert_indices[0] = indices[0];
    poly->vert_indices[1] = indices[1];
    poly->vert_indices[2] = indices[2];
    Log_Write("\nSurface Desc = 0x%.4x, num_verts = %d, vert_indices [%d, %d, %d]", descriptor,
              load->poly_num_verts, indices[0], indices[1], indices[2]);

    if (descriptor & PLG_TWO_SIDED) {
        poly->attr |= POLY_ATTR_TWO_SIDED;
        Log_Write("\n2 sided.");
    } else {
        Log_Write("\n1 sided.");
    }

    if (descriptor & PLG_RGB16) {
        poly->attr |= POLY_ATTR_COLOR_RGB16;
        int red = (descriptor >> 8) & 0x0F;
        int green = (descriptor >> 4) & 0x0F;
        int blue = descriptor & 0x0F;
        poly->color = (uint32_t)Pack_Rgb16(red * 16, green * 16, blue * 16) & 0xFFFF;
        Log_Write("\nRGB color = [%d, %d, %d]", red, green, blue);
    } else {
        poly->attr |= POLY_ATTR_COLOR_8BIT;
        poly->color = (uint32_t)(descriptor & 0xFF);
        Log_Write("\n8-bit color index = %d", (int)poly->color);
    }

    for (const PlgShadeMode& shade : PLG_SHADE_MODES) {
        if ((descriptor & PLG_SHADE_MASK) == shade.mode) {
            poly->attr |= shade.attr;
            Log_Write("\nShade mode = %s", shade.name);
        }
    }
    poly->state = POLY_STATE_ACTIVE;
    return 1;
}

// The polygon list.
int Plg_Read_Polygons(PlgLoad* load) {
    load->word[0] = 0;
    load->poly_num_verts = 0;
    for (int i = 0; i < load->obj->poly_count; i++) {
        if (!Plg_Read_Polygon(load, i)) return 0;
    }
    return 1;
}

}  // namespace

char* Read_Mesh_Line(char* buffer, int size, FILE* file) {
    return Read_Line_Counted(buffer, size, file, nullptr, nullptr);
}

float Compute_Mesh_Radius(MeshObject* obj) {
    obj->mean_radius = 0;
    obj->bound_radius = 0;
    for (int i = 0; i < obj->vertex_count; i++) {
        const Vector4* v = &obj->model_verts[i];
        double length = sqrt((double)v->x * v->x + (double)v->y * v->y + (double)v->z * v->z);
        // A length past the float range (only a file of absurd coordinates has one)
        // becomes infinity explicitly rather than by an out-of-range conversion.
        float d = length > FLT_MAX ? INFINITY : (float)length;
        obj->mean_radius += d;
        if (d > obj->bound_radius) obj->bound_radius = d;
    }
    // An object without vertices has radii 0 rather than 0 / 0.
    if (obj->vertex_count > 0) obj->mean_radius = obj->mean_radius / obj->vertex_count;
    return obj->bound_radius;
}

void Mesh_Reset(MeshObject* obj, const Vector4* position) {
    memset(obj, 0, sizeof(*obj));
    obj->state = MESH_ACTIVE | MESH_VISIBLE;
    if (position) obj->position = *position;
    else Vector4_Zero_Point(&obj->position);
}

int Load_Mesh_PLG_Stream(MeshObject* obj, FILE* stream, const char* name, const Vector4* scale,
                         const Vector4* position) {
    if (!obj || !stream) {
        if (stream) fclose(stream);
        return 0;
    }
    Mesh_Reset(obj, position);
    PlgLoad load;
    load.file = stream;
    load.path = name;
    load.obj = obj;
    load.line_number = 0;
    load.long_line = 0;
    int loaded = Plg_Read_Descriptor(&load) && Plg_Read_Vertices(&load, scale) && Plg_Read_Polygons(&load);
    fclose(stream);
    return loaded;
}

FILE* Mesh_Open_File(MeshObject* obj, const char* path, const Vector4* position, const char* kind) {
    int why = PLATFORM_FILE_OPENED;
    FILE* file = path ? Platform_File_Open(path, &why) : nullptr;
    if (!file) {
        Mesh_Reset(obj, position);
        if (why == PLATFORM_FILE_NOT_REGULAR) {
            Log_Write("Couldn't open %s file %s (not a regular file).", kind, path);
        } else {
            Log_Write("Couldn't open %s file %s.", kind, path ? path : "(null)");
        }
    }
    return file;
}

int Load_Mesh_PLG(MeshObject* obj, const char* path, const Vector4* scale, const Vector4* position) {
    if (!obj) return 0;
    FILE* file = Mesh_Open_File(obj, path, position, "PLG");
    return file ? Load_Mesh_PLG_Stream(obj, file, path, scale, position) : 0;
}
