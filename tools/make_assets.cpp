// The game's asset generator: writes every mesh of VEKmesh/ (PLG and COB text) and
// every sound of VEKsound/ (8-bit mono 11025 Hz PCM WAV) from code, so the files the
// game loads can be rebuilt byte for byte from the repository.
//
//   make_assets <assets directory>     writes <dir>/VEKmesh/* and <dir>/VEKsound/*
//
// Geometry is authored in the engine's own frame (left-handed: x right, y up, z
// forward) at the size the game sees after loading; each writer divides by the scale
// the game loads that file with. PLG files are written in the engine frame as they
// are. COB files are written z up as a modeller exports them: the game loads them with
// y and z swapped and the winding inverted, so a file vertex (x, y, z) lands at
// (x sx, z sy, y sz) and a file face (a, b, c) becomes (c, b, a).
//
// Every part of a mesh is built closed and then wound so that each triangle's
// (v1 - v0) x (v2 - v0) points outward, which is what back-face removal keeps.
//
// Nothing here calls a transcendental from the C library: sine, exponential and
// logarithm are computed below from plain arithmetic, so the output does not depend on
// the math library's last bits.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <cmath>

#include "game/mesh_files.h"

namespace {

// ---- Deterministic arithmetic ---------------------------------------------------------
const double GEN_PI = 3.14159265358979323846;
const double GEN_LN2 = 0.69314718055994530942;

// Sine from a Taylor series on [-pi/2, pi/2] after range reduction.
double Gen_Sin(double x)
{
    double turns = std::floor(x / (2.0 * GEN_PI) + 0.5);
    x -= turns * 2.0 * GEN_PI;   // now in [-pi, pi]
    if (x > GEN_PI / 2) x = GEN_PI - x;
    if (x < -GEN_PI / 2) x = -GEN_PI - x;
    double x2 = x * x, term = x, sum = x;
    for (int k = 1; k <= 10; k++) {
        term *= -x2 / ((2.0 * k) * (2.0 * k + 1.0));
        sum += term;
    }
    return sum;
}

double Gen_Cos(double x) { return Gen_Sin(x + GEN_PI / 2); }

// e^x by reduction to e^r * 2^n with |r| <= ln2 / 2.
double Gen_Exp(double x)
{
    double n = std::floor(x / GEN_LN2 + 0.5);
    double r = x - n * GEN_LN2;
    double term = 1.0, sum = 1.0;
    for (int k = 1; k <= 18; k++) {
        term *= r / k;
        sum += term;
    }
    return std::ldexp(sum, (int)n);
}

// Natural logarithm of x > 0 by Newton's method on Gen_Exp.
double Gen_Log(double x)
{
    int e;
    double m = std::frexp(x, &e);   // x = m * 2^e, m in [0.5, 1)
    double y = m - 1;
    for (int k = 0; k < 40; k++) y -= 1 - m / Gen_Exp(y);
    return y + e * GEN_LN2;
}

// Frequency of a note given as a MIDI number (69 = A 440 Hz).
double Note_Hz(double midi) { return 440.0 * Gen_Exp((midi - 69.0) / 12.0 * GEN_LN2); }

// Our own fixed-seed generator (xorshift32) for noise and for sprinkles.
struct GenRandom {
    uint32_t state;
};

uint32_t Random_Next(GenRandom* rnd)
{
    uint32_t x = rnd->state;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    rnd->state = x;
    return x;
}

// Uniform in [-1, 1).
double Random_Signed(GenRandom* rnd) { return (double)(Random_Next(rnd) >> 8) / 8388608.0 - 1.0; }

// ---- Mesh building ------------------------------------------------------------------
enum {
    GEN_MAX_VERTS = 1024,
    GEN_MAX_FACES = 1024,
    GEN_MAX_SURFACES = 16,
    GEN_RING_MAX = 24
};

struct GenVertex {
    double x, y, z;
};

struct GenFace {
    int v[3];
    int surface;
};

// A surface is one colour with its shading: flat, or smooth (gouraud in a PLG
// descriptor, the "plastic" reflectance in a COB material).
struct GenSurface {
    double r, g, b;   // 0..1
    int smooth;
};

struct GenMesh {
    const char* name;
    GenVertex verts[GEN_MAX_VERTS];
    int vertex_count;
    GenFace faces[GEN_MAX_FACES];
    int face_count;
    GenSurface surfaces[GEN_MAX_SURFACES];
    int surface_count;
    int part_first_vertex;   // the part being built starts here
    int part_first_face;
};

// A cross-section of a loft: a convex polygon, or a single point (an apex).
struct GenRing {
    GenVertex points[GEN_RING_MAX];
    int count;
};

void Fail(const char* what, const char* name)
{
    fprintf(stderr, "make_assets: %s (%s)\n", what, name);
    exit(1);
}

void Mesh_Begin(GenMesh* mesh, const char* name)
{
    memset(mesh, 0, sizeof(*mesh));
    mesh->name = name;
}

int Add_Surface(GenMesh* mesh, double r, double g, double b, int smooth)
{
    if (mesh->surface_count >= GEN_MAX_SURFACES) Fail("too many surfaces", mesh->name);
    GenSurface* s = &mesh->surfaces[mesh->surface_count];
    s->r = r;
    s->g = g;
    s->b = b;
    s->smooth = smooth;
    return mesh->surface_count++;
}

int Add_Vertex(GenMesh* mesh, double x, double y, double z)
{
    if (mesh->vertex_count >= GEN_MAX_VERTS) Fail("too many vertices", mesh->name);
    GenVertex* v = &mesh->verts[mesh->vertex_count];
    v->x = x;
    v->y = y;
    v->z = z;
    return mesh->vertex_count++;
}

void Add_Face(GenMesh* mesh, int a, int b, int c, int surface)
{
    if (mesh->face_count >= GEN_MAX_FACES) Fail("too many faces", mesh->name);
    GenFace* f = &mesh->faces[mesh->face_count++];
    f->v[0] = a;
    f->v[1] = b;
    f->v[2] = c;
    f->surface = surface;
}

void Part_Begin(GenMesh* mesh)
{
    mesh->part_first_vertex = mesh->vertex_count;
    mesh->part_first_face = mesh->face_count;
}

// (v1 - v0) x (v2 - v0) with the plain component formula.
GenVertex Face_Normal(const GenMesh* mesh, const GenFace* f)
{
    const GenVertex& p = mesh->verts[f->v[0]];
    const GenVertex& q = mesh->verts[f->v[1]];
    const GenVertex& r = mesh->verts[f->v[2]];
    double ux = q.x - p.x, uy = q.y - p.y, uz = q.z - p.z;
    double vx = r.x - p.x, vy = r.y - p.y, vz = r.z - p.z;
    GenVertex n = {uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx};
    return n;
}

GenVertex Face_Centre(const GenMesh* mesh, const GenFace* f)
{
    const GenVertex& p = mesh->verts[f->v[0]];
    const GenVertex& q = mesh->verts[f->v[1]];
    const GenVertex& r = mesh->verts[f->v[2]];
    GenVertex c = {(p.x + q.x + r.x) / 3, (p.y + q.y + r.y) / 3, (p.z + q.z + r.z) / 3};
    return c;
}

// Winds one face so that its normal points away from ref; a face without area, or
// one seen nearly edge-on from ref, cannot be wound reliably and stops the generator.
void Orient_Face(GenMesh* mesh, GenFace* f, GenVertex ref)
{
    GenVertex n = Face_Normal(mesh, f);
    GenVertex c = Face_Centre(mesh, f);
    double len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    double dx = c.x - ref.x, dy = c.y - ref.y, dz = c.z - ref.z;
    double dist = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (len < 1e-9) Fail("face without area", mesh->name);
    double facing = (n.x * dx + n.y * dy + n.z * dz) / (len * dist);
    if (facing > -0.02 && facing < 0.02) Fail("face seen edge-on from its part's centre", mesh->name);
    if (facing < 0) {
        int t = f->v[1];
        f->v[1] = f->v[2];
        f->v[2] = t;
    }
}

// Ends a part that is convex (or star-shaped about ref): winds its faces outward.
void Part_End_About(GenMesh* mesh, GenVertex ref)
{
    for (int i = mesh->part_first_face; i < mesh->face_count; i++) Orient_Face(mesh, &mesh->faces[i], ref);
}

// Ends a convex part: the mean of its vertices lies inside it.
void Part_End_Convex(GenMesh* mesh)
{
    GenVertex mean = {0, 0, 0};
    int n = mesh->vertex_count - mesh->part_first_vertex;
    for (int i = mesh->part_first_vertex; i < mesh->vertex_count; i++) {
        mean.x += mesh->verts[i].x;
        mean.y += mesh->verts[i].y;
        mean.z += mesh->verts[i].z;
    }
    mean.x /= n;
    mean.y /= n;
    mean.z /= n;
    Part_End_About(mesh, mean);
}

typedef int (*SurfacePicker)(int segment, int side, const int* surfaces);

// Joins consecutive rings with quads (or triangles at an apex ring) and closes both
// ends with fans. All rings that are not apexes have the same point count. Surfaces
// come from pick(segment, side, surfaces); the caps use cap_first and cap_last.
void Add_Loft(GenMesh* mesh, const GenRing* rings, int ring_count, SurfacePicker pick,
              const int* surfaces, int cap_first, int cap_last)
{
    int first[32];
    for (int i = 0; i < ring_count; i++) {
        first[i] = mesh->vertex_count;
        for (int j = 0; j < rings[i].count; j++)
            Add_Vertex(mesh, rings[i].points[j].x, rings[i].points[j].y, rings[i].points[j].z);
    }
    for (int i = 0; i + 1 < ring_count; i++) {
        const GenRing& a = rings[i];
        const GenRing& b = rings[i + 1];
        int sides = a.count > 1 ? a.count : b.count;
        for (int j = 0; j < sides; j++) {
            int j1 = (j + 1) % sides;
            int s = pick(i, j, surfaces);
            if (a.count == 1) {
                Add_Face(mesh, first[i], first[i + 1] + j, first[i + 1] + j1, s);
            } else if (b.count == 1) {
                Add_Face(mesh, first[i] + j, first[i] + j1, first[i + 1], s);
            } else {
                Add_Face(mesh, first[i] + j, first[i] + j1, first[i + 1] + j1, s);
                Add_Face(mesh, first[i] + j, first[i + 1] + j1, first[i + 1] + j, s);
            }
        }
    }
    const GenRing& head = rings[0];
    for (int j = 1; j + 1 < head.count; j++) Add_Face(mesh, first[0], first[0] + j, first[0] + j + 1, cap_first);
    const GenRing& tail = rings[ring_count - 1];
    int last = first[ring_count - 1];
    for (int j = 1; j + 1 < tail.count; j++) Add_Face(mesh, last, last + j, last + j + 1, cap_last);
}

int Pick_By_Side(int, int side, const int* surfaces) { return surfaces[side]; }
int Pick_By_Segment(int segment, int, const int* surfaces) { return surfaces[segment]; }
int Pick_Single(int, int, const int* surfaces) { return surfaces[0]; }

void Ring_Point(GenRing* ring, double x, double y, double z)
{
    GenVertex* p = &ring->points[ring->count++];
    p->x = x;
    p->y = y;
    p->z = z;
}

// An ellipse of `sides` points around an axis: axis 1 = y (ring in xz), 2 = z (ring in
// xy). start_deg turns the first point away from +x.
GenRing Ellipse_Ring(int axis, double cx, double cy, double cz, double ra, double rb, int sides, double start_deg)
{
    GenRing ring;
    ring.count = 0;
    for (int j = 0; j < sides; j++) {
        double t = (start_deg + 360.0 * j / sides) * GEN_PI / 180.0;
        double a = ra * Gen_Cos(t), b = rb * Gen_Sin(t);
        if (axis == 1)
            Ring_Point(&ring, cx + a, cy, cz + b);
        else
            Ring_Point(&ring, cx + a, cy + b, cz);
    }
    return ring;
}

GenRing Point_Ring(double x, double y, double z)
{
    GenRing ring;
    ring.count = 0;
    Ring_Point(&ring, x, y, z);
    return ring;
}

// An ellipsoid as a loft of latitude rings between two poles on the given axis (1 = y,
// 2 = z, first pole at +axis); surfaces picked per (stack, slice).
void Add_Ellipsoid(GenMesh* mesh, double cx, double cy, double cz, double rx, double ry, double rz,
                   int axis, int slices, int stacks, SurfacePicker pick, const int* surfaces)
{
    GenRing rings[32];
    for (int i = 0; i <= stacks; i++) {
        double t = GEN_PI * i / stacks;
        double along = Gen_Cos(t), across = Gen_Sin(t);
        if (i == 0 || i == stacks) across = 0;
        if (axis == 1) {
            if (across == 0)
                rings[i] = Point_Ring(cx, cy + ry * along, cz);
            else
                rings[i] = Ellipse_Ring(1, cx, cy + ry * along, cz, rx * across, rz * across, slices, 0);
        } else {
            if (across == 0)
                rings[i] = Point_Ring(cx, cy, cz + rz * along);
            else
                rings[i] = Ellipse_Ring(2, cx, cy, cz + rz * along, rx * across, ry * across, slices, 0);
        }
    }
    Part_Begin(mesh);
    Add_Loft(mesh, rings, stacks + 1, pick, surfaces, 0, 0);
    Part_End_Convex(mesh);
}

// A flat convex slab: the polygon (x, z pairs) between heights y0 and y1.
void Add_Slab_Y(GenMesh* mesh, const double* xz, int count, double y0, double y1, int side, int top, int bottom)
{
    GenRing rings[2];
    rings[0].count = rings[1].count = 0;
    for (int j = 0; j < count; j++) {
        Ring_Point(&rings[0], xz[2 * j], y0, xz[2 * j + 1]);
        Ring_Point(&rings[1], xz[2 * j], y1, xz[2 * j + 1]);
    }
    int sides[1] = {side};
    Part_Begin(mesh);
    Add_Loft(mesh, rings, 2, Pick_Single, sides, bottom, top);
    Part_End_Convex(mesh);
}

// A flat convex slab standing upright: the polygon (z, y pairs) between x0 and x1.
void Add_Slab_X(GenMesh* mesh, const double* zy, int count, double x0, double x1, int side, int face)
{
    GenRing rings[2];
    rings[0].count = rings[1].count = 0;
    for (int j = 0; j < count; j++) {
        Ring_Point(&rings[0], x0, zy[2 * j + 1], zy[2 * j]);
        Ring_Point(&rings[1], x1, zy[2 * j + 1], zy[2 * j]);
    }
    int sides[1] = {side};
    Part_Begin(mesh);
    Add_Loft(mesh, rings, 2, Pick_Single, sides, face, face);
    Part_End_Convex(mesh);
}

// ---- Writers ----------------------------------------------------------------------------
// Fixed four decimals, never "-0.0000".
const char* Format_Real(char* buffer, double v)
{
    if (v > -0.00005 && v < 0.00005) v = 0;
    snprintf(buffer, 32, "%.4f", v);
    return buffer;
}

// Up to three decimals with trailing zeros dropped, as a colour component is written.
const char* Format_Short(char* buffer, double v)
{
    snprintf(buffer, 32, "%.3f", v);
    char* end = buffer + strlen(buffer) - 1;
    while (*end == '0') *end-- = 0;
    if (*end == '.') *end = 0;
    return buffer;
}

void Mesh_Radii(const GenMesh* mesh, double* mean, double* bound)
{
    *mean = *bound = 0;
    for (int i = 0; i < mesh->vertex_count; i++) {
        const GenVertex& v = mesh->verts[i];
        double d = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        *mean += d;
        if (d > *bound) *bound = d;
    }
    *mean /= mesh->vertex_count;
}

// One line per mesh on stdout: counts, radii about the origin and the extent, all in
// the units the game sees after loading.
void Report_Mesh(const GenMesh* mesh, const char* file)
{
    double mean, bound;
    Mesh_Radii(mesh, &mean, &bound);
    double lo[3] = {1e9, 1e9, 1e9}, hi[3] = {-1e9, -1e9, -1e9};
    for (int i = 0; i < mesh->vertex_count; i++) {
        const double c[3] = {mesh->verts[i].x, mesh->verts[i].y, mesh->verts[i].z};
        for (int k = 0; k < 3; k++) {
            if (c[k] < lo[k]) lo[k] = c[k];
            if (c[k] > hi[k]) hi[k] = c[k];
        }
    }
    printf("%-14s %4d verts %4d faces  mean %6.2f  bound %6.2f  x %.1f..%.1f  y %.1f..%.1f  z %.1f..%.1f\n",
           file, mesh->vertex_count, mesh->face_count, mean, bound, lo[0], hi[0], lo[1], hi[1], lo[2], hi[2]);
}

FILE* Open_Output(const char* dir, const char* sub, const char* file, const char* mode)
{
    char path[512];
    snprintf(path, sizeof(path), "%s/%s/%s", dir, sub, file);
    FILE* out = fopen(path, mode);
    if (!out) Fail("cannot write", path);
    return out;
}

// The file's name in its folder: the game's path without "VEKmesh/".
const char* Mesh_File_Name(const MeshFile& f)
{
    const char* slash = strrchr(f.path, '/');
    return slash ? slash + 1 : f.path;
}

// PLG: engine frame, vertex = engine position / scale; one RGB descriptor per face.
void Write_Plg(const GenMesh* mesh, const char* dir, const MeshFile& mesh_file, const char* about)
{
    const char* file = Mesh_File_Name(mesh_file);
    const double sx = mesh_file.scale_x, sy = mesh_file.scale_y, sz = mesh_file.scale_z;
    FILE* out = Open_Output(dir, "VEKmesh", file, "w");
    char bx[32], by[32], bz[32];
    fprintf(out, "# %s\n# Generated by tools/make-assets; edit the generator, not this file.\n", about);
    fprintf(out, "# name, vertex count, polygon count\n%s %d %d\n", mesh->name, mesh->vertex_count, mesh->face_count);
    fprintf(out, "\n# vertices\n");
    for (int i = 0; i < mesh->vertex_count; i++) {
        const GenVertex& v = mesh->verts[i];
        fprintf(out, "%s %s %s\n", Format_Real(bx, v.x / sx), Format_Real(by, v.y / sy), Format_Real(bz, v.z / sz));
    }
    fprintf(out, "\n# polygons: descriptor, vertex count, vertex indices\n");
    for (int i = 0; i < mesh->face_count; i++) {
        const GenFace& f = mesh->faces[i];
        const GenSurface& s = mesh->surfaces[f.surface];
        int r = (int)(s.r * 15 + 0.5), g = (int)(s.g * 15 + 0.5), b = (int)(s.b * 15 + 0.5);
        int desc = 0x8000 | (s.smooth ? 0x4000 : 0x2000) | (r << 8) | (g << 4) | b;
        fprintf(out, "0x%04X 3 %d %d %d\n", desc, f.v[0], f.v[1], f.v[2]);
    }
    fclose(out);
    Report_Mesh(mesh, file);
}

// COB: z up. A file vertex (x, y, z) is loaded as (x sx, z sy, y sz), so it is written
// as (X / sx, Z / sz, Y / sy); faces are written reversed because the load reverses
// them again. Every surface of a COB mesh must be used by a face: the loader reads as
// many material blocks as the faces name.
void Write_Cob(const GenMesh* mesh, const char* dir, const MeshFile& mesh_file)
{
    const char* file = Mesh_File_Name(mesh_file);
    const double sx = mesh_file.scale_x, sy = mesh_file.scale_y, sz = mesh_file.scale_z;
    for (int m = 0; m < mesh->surface_count; m++) {
        int used = 0;
        for (int i = 0; i < mesh->face_count && !used; i++) used = mesh->faces[i].surface == m;
        if (!used) Fail("material listed but not used by any face", mesh->name);
    }
    FILE* out = Open_Output(dir, "VEKmesh", file, "w");
    char bx[32], by[32], bz[32];
    fprintf(out, "Tavrelo Model Export V1.00 text\n");
    fprintf(out, "Name %s\n", mesh->name);
    fprintf(out, "center 0 0 0\n");
    fprintf(out, "x axis 1 0 0\n");
    fprintf(out, "y axis 0 1 0\n");
    fprintf(out, "z axis 0 0 1\n");
    fprintf(out, "Transform\n");
    fprintf(out, "1 0 0 0\n0 1 0 0\n0 0 1 0\n0 0 0 1\n");

    // File-frame vertices, kept for the texture projection below.
    static GenVertex file_verts[GEN_MAX_VERTS];
    double lo_x = 1e9, hi_x = -1e9, lo_z = 1e9, hi_z = -1e9;
    for (int i = 0; i < mesh->vertex_count; i++) {
        const GenVertex& v = mesh->verts[i];
        GenVertex f = {v.x / sx, v.z / sz, v.y / sy};
        file_verts[i] = f;
        if (f.x < lo_x) lo_x = f.x;
        if (f.x > hi_x) hi_x = f.x;
        if (f.z < lo_z) lo_z = f.z;
        if (f.z > hi_z) hi_z = f.z;
    }
    fprintf(out, "World Vertices %d\n", mesh->vertex_count);
    for (int i = 0; i < mesh->vertex_count; i++)
        fprintf(out, "%s %s %s\n", Format_Real(bx, file_verts[i].x), Format_Real(by, file_verts[i].y),
                Format_Real(bz, file_verts[i].z));

    // One texture vertex per vertex: a front projection onto the file's x-z plane.
    fprintf(out, "Texture Vertices %d\n", mesh->vertex_count);
    for (int i = 0; i < mesh->vertex_count; i++) {
        double u = (file_verts[i].x - lo_x) / (hi_x - lo_x);
        double v = (file_verts[i].z - lo_z) / (hi_z - lo_z);
        fprintf(out, "%s %s\n", Format_Real(bx, u), Format_Real(by, v));
    }

    fprintf(out, "Faces %d\n", mesh->face_count);
    for (int i = 0; i < mesh->face_count; i++) {
        const GenFace& f = mesh->faces[i];
        fprintf(out, "Face verts 3 flags 0 mat %d\n", f.surface);
        fprintf(out, "<%d,%d> <%d,%d> <%d,%d>\n", f.v[2], f.v[2], f.v[1], f.v[1], f.v[0], f.v[0]);
    }

    // One block per material, in index order.
    for (int m = 0; m < mesh->surface_count; m++) {
        const GenSurface& s = mesh->surfaces[m];
        fprintf(out, "mat# %d\n", m);
        fprintf(out, "shader: phong facet: auto32\n");
        fprintf(out, "rgb %s,", Format_Short(bx, s.r));
        fprintf(out, "%s,", Format_Short(bx, s.g));
        fprintf(out, "%s\n", Format_Short(bx, s.b));
        fprintf(out, "alpha 1 ka 0.1 ks %s exp 0\n", s.smooth ? "0.5" : "0.1");
        fprintf(out, "Shader class: color\n");
        fprintf(out, "Shader name: \"plain color\"\n");
        fprintf(out, "Shader class: reflectance\n");
        fprintf(out, "Shader name: \"%s\"\n", s.smooth ? "plastic" : "matte");
    }
    fprintf(out, "END\n");
    fclose(out);
    Report_Mesh(mesh, file);
}

// ---- The meshes ------------------------------------------------------------------------
// The player's ship, 59 long with its nose at +z: a lofted octagonal fuselage, a swept
// wing slab through it, a canopy, a tail fin and two engine pods whose rear caps
// glow. Seen mostly from behind and above against the brown ground.
void Build_Ship(GenMesh* mesh)
{
    Mesh_Begin(mesh, "tank2");
    int hull_top = Add_Surface(mesh, 0.95, 0.95, 1.0, 0);
    int hull_side = Add_Surface(mesh, 0.75, 0.8, 0.95, 0);
    int hull_low = Add_Surface(mesh, 0.55, 0.6, 0.75, 0);
    int stripe = Add_Surface(mesh, 1.0, 0.25, 0.15, 0);
    int nose = Add_Surface(mesh, 1.0, 0.4, 0.1, 0);
    int glass = Add_Surface(mesh, 0.35, 0.85, 1.0, 1);
    int wing_top = Add_Surface(mesh, 1.0, 0.3, 0.2, 0);
    int wing_low = Add_Surface(mesh, 0.6, 0.6, 0.65, 0);
    int trim = Add_Surface(mesh, 1.0, 0.85, 0.2, 0);
    int glow = Add_Surface(mesh, 1.0, 0.75, 0.3, 0);

    // Fuselage: the nose point, then octagons (z, half width, half height). The
    // profile narrows faster toward both ends, so the loft stays convex.
    const double station[5][3] = {{32, 0, 0}, {22, 3.5, 2.8}, {8, 6, 4.5}, {-10, 6.5, 5}, {-26, 5, 4}};
    GenRing rings[8];
    rings[0] = Point_Ring(0, 0, station[0][0]);
    for (int i = 1; i < 5; i++)
        rings[i] = Ellipse_Ring(2, 0, 0, station[i][0], station[i][1], station[i][2], 8, 22.5);
    // Octagon side j runs from 22.5 + 45 j to 67.5 + 45 j degrees (0 = +x): sides 0 to 2
    // are the back, 3 and 7 the flanks, 4 to 6 the belly.
    const int seg_side[8] = {hull_top, hull_top, hull_top, stripe, hull_side, hull_low, hull_side, stripe};
    Part_Begin(mesh);
    int tip = mesh->vertex_count;
    Add_Loft(mesh, rings, 5, Pick_By_Side, seg_side, 0, hull_low);
    for (int i = mesh->part_first_face; i < mesh->face_count; i++)
        if (mesh->faces[i].v[0] == tip) mesh->faces[i].surface = nose;
    Part_End_Convex(mesh);

    // Canopy: half-ellipse sections over the fuselage's back, between two apexes on its
    // flat base.
    GenRing canopy[4];
    canopy[0] = Point_Ring(0, 3.4, 18);
    canopy[3] = Point_Ring(0, 3.4, -2);
    const double canopy_station[2][3] = {{13, 2.6, 3.2}, {5, 3.0, 3.6}};
    for (int i = 0; i < 2; i++) {
        GenRing* r = &canopy[i + 1];
        r->count = 0;
        for (int j = 0; j <= 4; j++) {
            double t = GEN_PI * j / 4;
            Ring_Point(r, canopy_station[i][1] * Gen_Cos(t), 3.4 + canopy_station[i][2] * Gen_Sin(t),
                       canopy_station[i][0]);
        }
    }
    int glass_only[1] = {glass};
    Part_Begin(mesh);
    Add_Loft(mesh, canopy, 4, Pick_Single, glass_only, 0, 0);
    Part_End_Convex(mesh);

    // Wing slab, swept back, through the fuselage.
    const double wing[12] = {0, 6, 26, -10, 26, -17, 0, -20, -26, -17, -26, -10};
    Add_Slab_Y(mesh, wing, 6, -2.2, 0.2, trim, wing_top, wing_low);

    // Tail fin standing on the fuselage's back.
    const double fin[8] = {-8, 3, -26, 3, -27, 14, -21, 14};
    Add_Slab_X(mesh, fin, 4, -0.8, 0.8, trim, stripe);

    // Engine pods under the wing roots: hexagonal, pointed in front, glowing at the back.
    for (int side = -1; side <= 1; side += 2) {
        double x = 9.5 * side;
        GenRing pod[4];
        pod[0] = Point_Ring(x, -3, -1);
        pod[1] = Ellipse_Ring(2, x, -3, -6, 2.6, 2.6, 6, 30);
        pod[2] = Ellipse_Ring(2, x, -3, -23, 3.0, 3.0, 6, 30);
        pod[3] = Ellipse_Ring(2, x, -3, -26, 2.2, 2.2, 6, 30);
        int pod_surfaces[1] = {hull_side};
        Part_Begin(mesh);
        Add_Loft(mesh, pod, 4, Pick_Single, pod_surfaces, 0, glow);
        Part_End_Convex(mesh);
    }
}

// A ground marker: a square post with a pointed cap, 12 tall after loading.
void Build_Marker(GenMesh* mesh)
{
    Mesh_Begin(mesh, "marker1");
    int post = Add_Surface(mesh, 0.55, 1.0, 1.0, 0);
    int cap = Add_Surface(mesh, 1.0, 0.55, 0.1, 0);
    int base = Add_Surface(mesh, 0.3, 0.6, 0.6, 0);
    GenRing rings[3];
    rings[0] = Ellipse_Ring(1, 0, -6, 0, 2.6, 2.6, 4, 45);
    rings[1] = Ellipse_Ring(1, 0, 2.5, 0, 2.6, 2.6, 4, 45);
    rings[2] = Point_Ring(0, 6, 0);
    int by_segment[2] = {post, cap};
    Part_Begin(mesh);
    Add_Loft(mesh, rings, 3, Pick_By_Segment, by_segment, base, 0);
    Part_End_Convex(mesh);
}

// Bands of the abdomen from the front (stack 0): black, yellow, black, ... black tail.
int Pick_Bee_Stripes(int segment, int, const int* surfaces) { return surfaces[segment % 2]; }

// A bee 29 across its wings: striped abdomen, black head, two pale wings. Its mean
// radius (about 11.7) is its hit box, which must reach the forward shot flying 10
// below it.
void Build_Bee(GenMesh* mesh)
{
    Mesh_Begin(mesh, "bee");
    int yellow = Add_Surface(mesh, 1.0, 0.85, 0.0, 0);
    int black = Add_Surface(mesh, 0.25, 0.2, 0.1, 0);
    int wing = Add_Surface(mesh, 0.85, 0.95, 1.0, 0);

    int stripes[2] = {black, yellow};
    Add_Ellipsoid(mesh, 0, 0, -4, 9.0, 8.5, 13.0, 2, 10, 7, Pick_Bee_Stripes, stripes);
    int head[1] = {black};
    Add_Ellipsoid(mesh, 0, 1.5, 11.0, 6.0, 6.0, 6.0, 2, 8, 5, Pick_Single, head);

    for (int side = -1; side <= 1; side += 2) {
        const double planform[12] = {3.0 * side, 4, 9.0 * side, 7, 14.5 * side, 3,
                                     14.5 * side, -3, 9.0 * side, -6, 3.0 * side, -3};
        Add_Slab_Y(mesh, planform, 6, 7.0, 7.8, wing, wing, wing);
    }
}

int Pick_Ball_Gores(int, int side, const int* surfaces) { return surfaces[side % 6]; }

// A beach ball of radius 32 with coloured gores from pole to pole.
void Build_Ball(GenMesh* mesh)
{
    Mesh_Begin(mesh, "ball");
    int gores[6];
    gores[0] = Add_Surface(mesh, 1.0, 0.2, 0.2, 1);
    gores[1] = Add_Surface(mesh, 1.0, 1.0, 1.0, 1);
    gores[2] = Add_Surface(mesh, 0.2, 0.45, 1.0, 1);
    gores[3] = Add_Surface(mesh, 1.0, 0.9, 0.1, 1);
    gores[4] = Add_Surface(mesh, 0.2, 0.9, 0.3, 1);
    gores[5] = Add_Surface(mesh, 1.0, 0.55, 0.1, 1);
    Add_Ellipsoid(mesh, 0, 0, 0, 32, 32, 32, 1, 12, 8, Pick_Ball_Gores, gores);
}

// A standing donut (its hole along z), 34 across: pink icing on both faces with a few
// sprinkles, baked dough on the rim and in the hole.
void Build_Donut(GenMesh* mesh)
{
    Mesh_Begin(mesh, "donut");
    int dough = Add_Surface(mesh, 0.9, 0.6, 0.3, 0);
    int icing = Add_Surface(mesh, 1.0, 0.5, 0.75, 1);
    int sprinkle[3];
    sprinkle[0] = Add_Surface(mesh, 1.0, 1.0, 0.3, 0);
    sprinkle[1] = Add_Surface(mesh, 0.3, 0.9, 1.0, 0);
    sprinkle[2] = Add_Surface(mesh, 1.0, 1.0, 1.0, 0);

    const double ring = 11.5, tube = 6.0;
    const int around = 16, tube_sides = 8;
    int first = mesh->vertex_count;
    for (int i = 0; i < around; i++) {
        double a = 2 * GEN_PI * i / around;
        for (int j = 0; j < tube_sides; j++) {
            double b = 2 * GEN_PI * (j + 0.5) / tube_sides;
            double radial = ring + tube * Gen_Cos(b);
            Add_Vertex(mesh, radial * Gen_Cos(a), radial * Gen_Sin(a), tube * Gen_Sin(b));
        }
    }
    GenRandom rnd = {0x5EED0D07u};
    Part_Begin(mesh);
    for (int i = 0; i < around; i++) {
        for (int j = 0; j < tube_sides; j++) {
            int i1 = (i + 1) % around, j1 = (j + 1) % tube_sides;
            int a = first + i * tube_sides + j, b = first + i1 * tube_sides + j;
            int c = first + i1 * tube_sides + j1, d = first + i * tube_sides + j1;
            // Tube band j spans angles (j + 0.5) .. (j + 1.5) * 45 degrees: bands 0, 1, 2
            // face +z and 4, 5, 6 face -z; bands 3 and 7 are the hole and the rim.
            int s = (j == 3 || j == 7) ? dough : icing;
            for (int k = 0; k < 2; k++) {
                int t = s;
                if (s == icing && Random_Next(&rnd) % 7 == 0) t = sprinkle[Random_Next(&rnd) % 3];
                if (k == 0)
                    Add_Face(mesh, a, b, c, t);
                else
                    Add_Face(mesh, a, c, d, t);
            }
        }
    }
    // A torus is wound against the nearest point of its centre circle.
    for (int i = mesh->part_first_face; i < mesh->face_count; i++) {
        GenVertex c = Face_Centre(mesh, &mesh->faces[i]);
        double r = std::sqrt(c.x * c.x + c.y * c.y);
        GenVertex ref = {c.x * ring / r, c.y * ring / r, 0};
        Orient_Face(mesh, &mesh->faces[i], ref);
    }
}

// A cloud: five overlapping puffs about 165 wide, white on top and grey below.
void Build_Cloud(GenMesh* mesh)
{
    Mesh_Begin(mesh, "cloud");
    int white = Add_Surface(mesh, 1.0, 1.0, 1.0, 0);
    int light = Add_Surface(mesh, 0.88, 0.9, 0.95, 0);
    int grey = Add_Surface(mesh, 0.7, 0.72, 0.8, 0);
    // centre x, y, z and radii x, y, z of each puff
    const double puff[5][6] = {{0, 6, 0, 34, 26, 30},       {-42, -2, 4, 26, 20, 22}, {42, 0, -4, 28, 21, 24},
                               {-16, 20, -8, 22, 18, 20}, {18, 18, 10, 24, 18, 20}};
    const int by_stack[5] = {white, white, light, grey, grey};
    const double size = 1.2;
    for (int k = 0; k < 5; k++)
        Add_Ellipsoid(mesh, size * puff[k][0], size * puff[k][1], size * puff[k][2], size * puff[k][3],
                      size * puff[k][4], size * puff[k][5], 1, 8, 5, Pick_By_Segment, by_stack);
}

// A lightning bolt from the ground (y 0) up to the cloud's height (160): a zigzag of
// triangular prisms, bright yellow and white.
void Build_Lightning(GenMesh* mesh)
{
    Mesh_Begin(mesh, "lightning");
    int yellow = Add_Surface(mesh, 1.0, 1.0, 0.3, 0);
    int white = Add_Surface(mesh, 1.0, 1.0, 1.0, 0);
    const double path[9][2] = {{0, 0}, {12, 4}, {-7, -3}, {14, 2}, {-4, 8}, {13, -5}, {-9, 3}, {6, -2}, {0, 0}};
    const double half = 4.0;
    for (int k = 0; k < 8; k++) {
        GenRing rings[2];
        rings[0] = Ellipse_Ring(1, path[k][0], 20.0 * k, path[k][1], half, half, 3, 90 + 40 * k);
        rings[1] = Ellipse_Ring(1, path[k + 1][0], 20.0 * (k + 1), path[k + 1][1], half, half, 3, 90 + 40 * k);
        int sides[3] = {yellow, white, yellow};
        Part_Begin(mesh);
        Add_Loft(mesh, rings, 2, Pick_By_Side, sides, white, white);
        Part_End_Convex(mesh);
    }
}

// A shot: a small glowing ball, 10 across.
void Build_Bullet(GenMesh* mesh)
{
    Mesh_Begin(mesh, "bullet");
    int hot = Add_Surface(mesh, 1.0, 0.95, 0.4, 1);
    int warm = Add_Surface(mesh, 1.0, 0.55, 0.1, 1);
    int pattern[6] = {hot, warm, hot, warm, hot, warm};
    Add_Ellipsoid(mesh, 0, 0, 0, 5, 5, 5, 1, 6, 4, Pick_By_Side, pattern);
}

// A bee's stinger: a red spindle 12 long with an orange point, pointing down.
void Build_Stinger(GenMesh* mesh)
{
    Mesh_Begin(mesh, "stinger");
    int red = Add_Surface(mesh, 1.0, 0.15, 0.1, 0);
    int point = Add_Surface(mesh, 1.0, 0.6, 0.2, 0);
    GenRing rings[3];
    rings[0] = Point_Ring(0, -7, 0);
    rings[1] = Ellipse_Ring(1, 0, 1.5, 0, 2.2, 2.2, 6, 0);
    rings[2] = Point_Ring(0, 5, 0);
    int by_segment[2] = {point, red};
    Part_Begin(mesh);
    Add_Loft(mesh, rings, 3, Pick_By_Segment, by_segment, 0, 0);
    Part_End_Convex(mesh);
}

// ---- Sound building ----------------------------------------------------------------------
enum {
    WAV_RATE = 11025,
    WAV_MAX_SAMPLES = WAV_RATE * 9
};

struct GenSound {
    double samples[WAV_MAX_SAMPLES];
    int count;
};

void Sound_Begin(GenSound* s, double seconds)
{
    int n = (int)(seconds * WAV_RATE + 0.5);
    n += n & 1;   // an even data size needs no pad byte
    if (n > WAV_MAX_SAMPLES) Fail("sound too long", "");
    memset(s->samples, 0, sizeof(s->samples));
    s->count = n;
}

int Seconds(double t) { return (int)(t * WAV_RATE + 0.5); }

// Band-limited waves from a phase in cycles: harmonics stop below 4800 Hz so nothing
// folds back over the 5512 Hz limit of the output.
double Wave_Saw(double phase, double hz)
{
    double sum = 0;
    for (int k = 1; k * hz < 4800 && k <= 40; k++) sum += Gen_Sin(2 * GEN_PI * k * phase) / k;
    return sum * 0.55;
}

double Wave_Square(double phase, double hz)
{
    double sum = 0;
    for (int k = 1; k * hz < 4800 && k <= 39; k += 2) sum += Gen_Sin(2 * GEN_PI * k * phase) / k;
    return sum * 0.8;
}

double Wave_Triangle(double phase, double hz)
{
    double sum = 0, sign = 1;
    for (int k = 1; k * hz < 4800 && k <= 15; k += 2) {
        sum += sign * Gen_Sin(2 * GEN_PI * k * phase) / (k * k);
        sign = -sign;
    }
    return sum * 0.81;
}

double Wave_Sine(double phase, double) { return Gen_Sin(2 * GEN_PI * phase); }

typedef double (*WaveFunc)(double phase, double hz);

// A note: linear attack from silence, exponential decay, and a linear release that
// reaches silence on the note's last sample. Mixed into s at start.
void Add_Note(GenSound* s, int start, int length, double hz, WaveFunc wave, double amp, int attack, int release,
              double decay_per_second)
{
    double phase = 0;
    double decay = Gen_Exp(-decay_per_second / WAV_RATE), level = 1.0;
    for (int i = 0; i < length && start + i < s->count; i++) {
        double env = level;
        if (i < attack) env *= (double)i / attack;
        if (i >= length - release) env *= (double)(length - 1 - i) / release;
        s->samples[start + i] += amp * env * wave(phase, hz);
        phase += hz / WAV_RATE;
        phase -= std::floor(phase);
        level *= decay;
    }
}

// A struck bell: three inharmonic partials decaying at their own rates, ringing to
// the end of the sound.
void Add_Bell(GenSound* s, int start, double hz, double amp)
{
    const double ratio[3] = {1.0, 2.76, 5.4}, weight[3] = {1.0, 0.35, 0.12}, rate[3] = {4.5, 8, 14};
    for (int p = 0; p < 3; p++)
        Add_Note(s, start, s->count - start, hz * ratio[p], Wave_Sine, amp * weight[p], 30, 200, rate[p]);
}

// Two-pole resonator: a band-pass around hz.
struct Resonator {
    double a1, a2, gain, y1, y2;
};

void Resonator_Set(Resonator* r, double hz, double bandwidth)
{
    double radius = Gen_Exp(-GEN_PI * bandwidth / WAV_RATE);
    r->a1 = 2 * radius * Gen_Cos(2 * GEN_PI * hz / WAV_RATE);
    r->a2 = -radius * radius;
    r->gain = 1 - radius;
}

double Resonator_Run(Resonator* r, double x)
{
    double y = r->gain * x + r->a1 * r->y1 + r->a2 * r->y2;
    r->y2 = r->y1;
    r->y1 = y;
    return y;
}

// Coefficient of a one-pole low-pass with its corner at hz.
double Lowpass_Factor(double hz) { return 1 - Gen_Exp(-2 * GEN_PI * hz / WAV_RATE); }

// Scales the loudest sample to peak.
void Sound_Normalise(GenSound* s, double peak)
{
    double top = 0;
    for (int i = 0; i < s->count; i++) {
        double a = std::fabs(s->samples[i]);
        if (a > top) top = a;
    }
    if (top > 0)
        for (int i = 0; i < s->count; i++) s->samples[i] *= peak / top;
}

// Short linear fades so an effect starts and ends on silence (no click).
void Sound_Fade_Ends(GenSound* s, int in, int out)
{
    for (int i = 0; i < in; i++) s->samples[i] *= (double)i / in;
    for (int i = 0; i < out; i++) s->samples[s->count - 1 - i] *= (double)i / out;
}

void Put_U16(unsigned char* p, int v)
{
    p[0] = (unsigned char)(v & 0xFF);
    p[1] = (unsigned char)((v >> 8) & 0xFF);
}

void Put_U32(unsigned char* p, uint32_t v)
{
    for (int k = 0; k < 4; k++) p[k] = (unsigned char)((v >> (8 * k)) & 0xFF);
}

// Mastering. Each sound is made at its own level (its last Sound_Normalise: 0.8 for
// the tune, 0.85 for most effects, 0.9 for the thunder), which sets how loud the
// sounds are against each other; all are written at MASTER_GAIN of that level, the
// same headroom for every one. The game's mixer sums its voices, and at most the tune
// and two effects sound together: with the loudest two effects each peak at the same
// instant still sums to (0.8 + 0.9 + 0.85) x 0.385 = 0.98 of full scale, inside the
// mixer's range, so its clamp never has to act.
const double MASTER_GAIN = 0.385;

// RIFF/WAVE with a 16-byte PCM format chunk: 8-bit unsigned mono at 11025 Hz, silence
// at 128, mastered at MASTER_GAIN.
void Write_Wav(const GenSound* s, const char* dir, const char* file)
{
    unsigned char header[44];
    memcpy(header, "RIFF", 4);
    Put_U32(header + 4, 36 + (uint32_t)s->count);
    memcpy(header + 8, "WAVEfmt ", 8);
    Put_U32(header + 16, 16);
    Put_U16(header + 20, 1);
    Put_U16(header + 22, 1);
    Put_U32(header + 24, WAV_RATE);
    Put_U32(header + 28, WAV_RATE);
    Put_U16(header + 32, 1);
    Put_U16(header + 34, 8);
    memcpy(header + 36, "data", 4);
    Put_U32(header + 40, (uint32_t)s->count);
    static unsigned char data[WAV_MAX_SAMPLES];
    int peak = 0;
    for (int i = 0; i < s->count; i++) {
        double x = MASTER_GAIN * s->samples[i];
        if (x > 1) x = 1;
        if (x < -1) x = -1;
        int v = 128 + (int)std::floor(127 * x + 0.5);
        data[i] = (unsigned char)v;
        if (std::abs(v - 128) > peak) peak = std::abs(v - 128);
    }
    FILE* out = Open_Output(dir, "VEKsound", file, "wb");
    fwrite(header, 1, sizeof(header), out);
    fwrite(data, 1, (size_t)s->count, out);
    fclose(out);
    printf("%-20s %6d samples  %.2f s  peak %d\n", file, s->count, (double)s->count / WAV_RATE, peak);
}

// ---- The sounds ---------------------------------------------------------------------------
// A life is lost: a sung, falling "doh".
void Make_Life_Lost(GenSound* s)
{
    Sound_Begin(s, 0.7);
    Resonator f1, f2, f3;
    memset(&f1, 0, sizeof(f1));
    f2 = f3 = f1;
    Resonator_Set(&f1, 480, 90);
    Resonator_Set(&f2, 820, 110);
    Resonator_Set(&f3, 2500, 200);
    double phase = 0;
    for (int i = 0; i < s->count; i++) {
        double t = (double)i / WAV_RATE;
        double hz = 215 * Gen_Exp(-0.6 * t) * (1 + 0.02 * Gen_Sin(2 * GEN_PI * 5.5 * t));
        double src = Wave_Saw(phase, hz);
        phase += hz / WAV_RATE;
        phase -= std::floor(phase);
        double env = t < 0.03 ? t / 0.03 : (t > 0.45 ? (0.7 - t) / 0.25 : 1.0);
        s->samples[i] =
            env * (Resonator_Run(&f1, src) + 0.6 * Resonator_Run(&f2, src) + 0.15 * Resonator_Run(&f3, src));
    }
    Sound_Normalise(s, 0.85);
    Sound_Fade_Ends(s, 40, 120);
}

// A donut: a contented hum, then two bright notes.
void Make_Donut(GenSound* s)
{
    Sound_Begin(s, 1.0);
    Resonator nasal;
    memset(&nasal, 0, sizeof(nasal));
    Resonator_Set(&nasal, 280, 70);
    double phase = 0, low = 0, k = Lowpass_Factor(700);
    int hum = Seconds(0.55);
    for (int i = 0; i < hum; i++) {
        double t = (double)i / WAV_RATE;
        double hz = (185 + 40 * t) * (1 + 0.015 * Gen_Sin(2 * GEN_PI * 5.5 * t));
        double src = Wave_Saw(phase, hz);
        phase += hz / WAV_RATE;
        phase -= std::floor(phase);
        low += k * (src - low);
        double env = t < 0.05 ? t / 0.05 : (t > 0.48 ? (0.55 - t) / 0.07 : 1.0);
        s->samples[i] += env * (0.6 * low + 2.5 * Resonator_Run(&nasal, src));
    }
    Sound_Normalise(s, 0.6);
    Add_Note(s, Seconds(0.56), Seconds(0.2), Note_Hz(76), Wave_Triangle, 0.55, 40, 60, 4);
    Add_Note(s, Seconds(0.74), Seconds(0.26), Note_Hz(81), Wave_Triangle, 0.6, 40, 120, 4);
    Sound_Normalise(s, 0.85);
    Sound_Fade_Ends(s, 40, 120);
}

// Goodbye: a falling four-note farewell.
void Make_Goodbye(GenSound* s)
{
    Sound_Begin(s, 1.25);
    const int notes[4] = {79, 76, 72, 67};
    for (int n = 0; n < 4; n++) {
        int length = n < 3 ? Seconds(0.3) : Seconds(0.35);
        Add_Note(s, Seconds(0.3 * n), length, Note_Hz(notes[n]), Wave_Square, 0.5, 60, 200, 3.5);
        Add_Note(s, Seconds(0.3 * n), length, Note_Hz(notes[n] - 12), Wave_Triangle, 0.3, 60, 200, 3.5);
    }
    Sound_Normalise(s, 0.85);
    Sound_Fade_Ends(s, 40, 120);
}

// The fire pop: a quick falling blip with a click of noise.
void Make_Fire(GenSound* s)
{
    Sound_Begin(s, 0.16);
    GenRandom rnd = {0x9090C0DEu};
    double phase = 0;
    for (int i = 0; i < s->count; i++) {
        double t = (double)i / WAV_RATE;
        double hz = 1000 * Gen_Exp(-18 * t) + 120;
        double tone = Gen_Sin(2 * GEN_PI * phase) * Gen_Exp(-28 * t);
        phase += hz / WAV_RATE;
        phase -= std::floor(phase);
        double click = t < 0.012 ? 0.5 * Random_Signed(&rnd) * (1 - t / 0.012) : 0;
        s->samples[i] = tone + click;
    }
    Sound_Normalise(s, 0.85);
    Sound_Fade_Ends(s, 10, 80);
}

// Game over: a sad brass fall of three notes and a long wobbling last one.
void Make_Game_Over(GenSound* s)
{
    Sound_Begin(s, 1.44);
    const int notes[4] = {67, 66, 65, 64};
    const double start[4] = {0, 0.28, 0.56, 0.84}, length[4] = {0.28, 0.28, 0.28, 0.6};
    for (int n = 0; n < 4; n++) {
        int first = Seconds(start[n]), count = Seconds(length[n]);
        double phase = 0, lp1 = 0, lp2 = 0;
        for (int i = 0; i < count && first + i < s->count; i++) {
            double t = (double)i / WAV_RATE, u = t / length[n];
            double wobble = n == 3 ? 0.03 * u * Gen_Sin(2 * GEN_PI * 6 * t) : 0;
            double hz = Note_Hz(notes[n]) * (1 + wobble);
            double src = Wave_Saw(phase, hz);
            phase += hz / WAV_RATE;
            phase -= std::floor(phase);
            // The "wah": the brightness opens and closes over each note.
            double k = Lowpass_Factor(350 + 1500 * Gen_Sin(GEN_PI * (u < 1 ? u : 1)));
            lp1 += k * (src - lp1);
            lp2 += k * (lp1 - lp2);
            double env = t < 0.02 ? t / 0.02 : 1.0;
            if (count - i < Seconds(0.03)) env *= (double)(count - i) / Seconds(0.03);
            if (n == 3) env *= 1 - 0.8 * u;
            s->samples[first + i] += env * lp2;
        }
    }
    Sound_Normalise(s, 0.85);
    Sound_Fade_Ends(s, 40, 200);
}

// Background tune: four bars (C, Am, F, G) of bass, off-beat chords, a melody, kick
// and hi-hat at 131 beats a minute. Every note ends on silence inside its slot, so
// the last sample leads straight back into the first when the tune loops.
void Make_Music(GenSound* s)
{
    const int eighth = 2520;
    const int bars = 4, eighths = bars * 8;
    Sound_Begin(s, (double)(eighth * eighths) / WAV_RATE);
    GenRandom rnd = {0x51A25EEDu};

    const int roots[4] = {48, 45, 41, 43};
    const int chords[4][3] = {{64, 67, 72}, {64, 69, 72}, {65, 69, 72}, {62, 67, 71}};
    for (int bar = 0; bar < bars; bar++) {
        int bar_start = bar * 8 * eighth;
        for (int q = 0; q < 4; q++) {
            int note = roots[bar] + ((q % 2) ? 7 : 0);
            Add_Note(s, bar_start + q * 2 * eighth, 2 * eighth, Note_Hz(note), Wave_Triangle, 0.42, 60, 300, 2.5);
        }
        for (int e = 1; e < 8; e += 2)
            for (int c = 0; c < 3; c++)
                Add_Note(s, bar_start + e * eighth, eighth, Note_Hz(chords[bar][c]), Wave_Triangle, 0.07, 40, 400, 9);
    }

    // Melody: start eighth, length in eighths, note.
    const int melody[][3] = {{0, 1, 76},  {1, 1, 79},  {2, 2, 84},  {4, 1, 79},  {5, 1, 76},  {6, 1, 77},
                             {7, 1, 79},  {8, 2, 81},  {10, 1, 79}, {11, 1, 76}, {12, 2, 72}, {14, 2, 76},
                             {16, 1, 77}, {17, 1, 81}, {18, 2, 84}, {20, 1, 81}, {21, 1, 77}, {22, 1, 74},
                             {23, 1, 77}, {24, 2, 79}, {26, 1, 83}, {27, 1, 86}, {28, 2, 83}, {30, 1, 79},
                             {31, 1, 74}};
    for (size_t m = 0; m < sizeof(melody) / sizeof(melody[0]); m++)
        Add_Note(s, melody[m][0] * eighth, melody[m][1] * eighth, Note_Hz(melody[m][2]), Wave_Square, 0.2, 50, 400,
                 3.0);

    for (int e = 0; e < eighths; e++) {
        int start = e * eighth;
        if (e % 4 == 0) {
            // Kick: a falling sine thump.
            double phase = 0;
            int length = Seconds(0.12);
            for (int i = 0; i < length; i++) {
                double t = (double)i / WAV_RATE;
                double hz = 50 + 90 * Gen_Exp(-30 * t);
                double env = Gen_Exp(-25 * t) * (double)(length - 1 - i) / length;
                s->samples[start + i] += 0.55 * env * Gen_Sin(2 * GEN_PI * phase);
                phase += hz / WAV_RATE;
                phase -= std::floor(phase);
            }
        }
        if (e % 2 == 1) {
            // Hi-hat: a short tick of high-passed noise.
            int length = Seconds(0.035);
            double last = 0;
            for (int i = 0; i < length; i++) {
                double white = Random_Signed(&rnd);
                double env = Gen_Exp(-90.0 * i / WAV_RATE) * (double)(length - 1 - i) / length;
                s->samples[start + i] += 0.12 * env * (white - last);
                last = white;
            }
        }
    }
    Sound_Normalise(s, 0.8);
}

// Thunder: a sharp crack, then a rolling rumble of low noise that dies away.
void Make_Thunder(GenSound* s)
{
    Sound_Begin(s, 1.4);
    GenRandom rnd = {0x7B0B0117u};
    double low1 = 0, low2 = 0, k = Lowpass_Factor(180), bright = 0, kb = Lowpass_Factor(2500);
    const double roll_at[3] = {0.04, 0.3, 0.65}, roll_amp[3] = {1.0, 0.8, 0.55};
    for (int i = 0; i < s->count; i++) {
        double t = (double)i / WAV_RATE;
        double white = Random_Signed(&rnd);
        low1 += k * (white - low1);
        low2 += k * (low1 - low2);
        bright += kb * (white - bright);
        double env = 0;
        for (int r = 0; r < 3; r++) {
            double u = t - roll_at[r];
            if (u > 0) env += roll_amp[r] * (u < 0.05 ? u / 0.05 : Gen_Exp(-4.0 * (u - 0.05)));
        }
        double crack = t < 0.2 ? bright * Gen_Exp(-22 * t) : 0;
        s->samples[i] = 1.4 * crack + 9.0 * env * low2;
    }
    Sound_Normalise(s, 0.9);
    Sound_Fade_Ends(s, 20, Seconds(0.15));
}

// A stinger's buzz: a bee flying past, rising and falling with the Doppler swing.
void Make_Buzz(GenSound* s)
{
    Sound_Begin(s, 0.9);
    double phase = 0, low = 0, k = Lowpass_Factor(1600);
    for (int i = 0; i < s->count; i++) {
        double t = (double)i / WAV_RATE, u = t / 0.9;
        double swing = Gen_Sin(GEN_PI * u);
        double hz = 150 + 45 * swing + 5 * Gen_Sin(2 * GEN_PI * 9 * t);
        double src = Wave_Saw(phase, hz) * (1 + 0.35 * Gen_Sin(2 * GEN_PI * 28 * t));
        phase += hz / WAV_RATE;
        phase -= std::floor(phase);
        low += k * (src - low);
        s->samples[i] = (0.4 + 0.6 * swing) * low;
    }
    Sound_Normalise(s, 0.85);
    Sound_Fade_Ends(s, Seconds(0.06), Seconds(0.12));
}

// The squash: a wet splat falling into a low bloop.
void Make_Squash(GenSound* s)
{
    Sound_Begin(s, 0.55);
    GenRandom rnd = {0x0B00B1E5u};
    Resonator body;
    memset(&body, 0, sizeof(body));
    double phase = 0;
    for (int i = 0; i < s->count; i++) {
        double t = (double)i / WAV_RATE;
        if (i % 16 == 0) {
            // The splat's resonance falls; its state carries over the retune.
            double y1 = body.y1, y2 = body.y2;
            Resonator_Set(&body, 2200 * Gen_Exp(-7 * t) + 120, 180);
            body.y1 = y1;
            body.y2 = y2;
        }
        double splat = Resonator_Run(&body, Random_Signed(&rnd)) * 6 * Gen_Exp(-6 * t);
        double hz = 320 * Gen_Exp(-4 * t) + 60;
        double bloop = 0.6 * Gen_Sin(2 * GEN_PI * phase) * Gen_Exp(-7 * t);
        phase += hz / WAV_RATE;
        phase -= std::floor(phase);
        s->samples[i] = splat + bloop;
    }
    Sound_Normalise(s, 0.85);
    Sound_Fade_Ends(s, 30, Seconds(0.05));
}

// The help chime: three rising bell notes.
void Make_Help(GenSound* s)
{
    Sound_Begin(s, 0.9);
    Add_Bell(s, 0, Note_Hz(84), 0.5);
    Add_Bell(s, Seconds(0.12), Note_Hz(88), 0.45);
    Add_Bell(s, Seconds(0.24), Note_Hz(91), 0.45);
    Sound_Normalise(s, 0.85);
    Sound_Fade_Ends(s, 20, Seconds(0.05));
}

// The score jingle: a rising "woo", a higher "hoo" and a quick arpeggio.
void Make_Score(GenSound* s)
{
    Sound_Begin(s, 0.85);
    const double glide_at[2] = {0, 0.25}, glide_len[2] = {0.22, 0.2}, from[2] = {350, 500}, to[2] = {700, 950};
    for (int g = 0; g < 2; g++) {
        int first = Seconds(glide_at[g]), count = Seconds(glide_len[g]);
        double phase = 0, rise = Gen_Log(to[g] / from[g]);
        for (int i = 0; i < count; i++) {
            double t = (double)i / WAV_RATE, u = (double)i / count;
            double hz = from[g] * Gen_Exp(u * rise) * (1 + 0.02 * Gen_Sin(2 * GEN_PI * 12 * t));
            double env = u < 0.1 ? u / 0.1 : (u > 0.8 ? (1 - u) / 0.2 : 1.0);
            s->samples[first + i] += 0.5 * env * (Gen_Sin(2 * GEN_PI * phase) + 0.3 * Gen_Sin(4 * GEN_PI * phase));
            phase += hz / WAV_RATE;
            phase -= std::floor(phase);
        }
    }
    const int notes[4] = {84, 88, 91, 96};
    for (int n = 0; n < 4; n++) {
        int length = n < 3 ? Seconds(0.12) : Seconds(0.2);
        Add_Note(s, Seconds(0.47 + 0.06 * n), length, Note_Hz(notes[n]), Wave_Square, 0.3, 30, 150, 5);
    }
    Sound_Normalise(s, 0.85);
    Sound_Fade_Ends(s, 20, Seconds(0.03));
}

void Make_Dir(const char* dir, const char* sub)
{
    char path[512];
    snprintf(path, sizeof(path), "%s/%s", dir, sub);
    mkdir(path, 0755);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: make_assets <assets directory>\n");
        return 2;
    }
    const char* dir = argv[1];
    mkdir(dir, 0755);
    Make_Dir(dir, "VEKmesh");
    Make_Dir(dir, "VEKsound");

    // Each mesh written at the scale the game loads its file with.
    static GenMesh mesh;
    Build_Ship(&mesh);
    Write_Plg(&mesh, dir, MESH_FILE_SHIP, "The player's ship; nose along +z.");
    Build_Marker(&mesh);
    Write_Plg(&mesh, dir, MESH_FILE_MARKER, "A ground marker.");
    Build_Bee(&mesh);
    Write_Plg(&mesh, dir, MESH_FILE_BEE, "A bee; head along +z.");
    Build_Ball(&mesh);
    Write_Cob(&mesh, dir, MESH_FILE_BALL);
    Build_Donut(&mesh);
    Write_Cob(&mesh, dir, MESH_FILE_DONUT);
    Build_Cloud(&mesh);
    Write_Cob(&mesh, dir, MESH_FILE_CLOUD);
    Build_Lightning(&mesh);
    Write_Plg(&mesh, dir, MESH_FILE_LIGHTNING, "A lightning bolt from the ground up to a cloud.");
    Build_Bullet(&mesh);
    Write_Cob(&mesh, dir, MESH_FILE_BULLET);
    Build_Stinger(&mesh);
    Write_Cob(&mesh, dir, MESH_FILE_STINGER);

    static GenSound sound;
    Make_Life_Lost(&sound);
    Write_Wav(&sound, dir, "vekDoh.WAV");
    Make_Donut(&sound);
    Write_Wav(&sound, dir, "vekMmmDonuts.WAV");
    Make_Goodbye(&sound);
    Write_Wav(&sound, dir, "vekOutAHere.WAV");
    Make_Fire(&sound);
    Write_Wav(&sound, dir, "vekPop.WAV");
    Make_Game_Over(&sound);
    Write_Wav(&sound, dir, "vekAwwCrap.WAV");
    Make_Music(&sound);
    Write_Wav(&sound, dir, "STARSNG.WAV");
    Make_Thunder(&sound);
    Write_Wav(&sound, dir, "VEKthunder.WAV");
    Make_Buzz(&sound);
    Write_Wav(&sound, dir, "VEKbeeBuzz.WAV");
    Make_Squash(&sound);
    Write_Wav(&sound, dir, "VEKpurple.WAV");
    Make_Help(&sound);
    Write_Wav(&sound, dir, "VEKcompDoThat.WAV");
    Make_Score(&sound);
    Write_Wav(&sound, dir, "VEKwooHoo.WAV");
    return 0;
}
