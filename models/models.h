// Models, materials and lighting: the text-line scanner and its word patterns, the
// PLG and COB mesh loaders (with their account in the diagnostic log), the material
// table and palette matching, the light table and the per-face lighting pass.
//
// Owns: materials/num_materials, the nearest-colour cache, rgb_lookup and lights.
// The loaders run at start-up only; Light_Render_List16 runs once per frame.
#pragma once
#include <stdint.h>
#include <stdio.h>
#include "math/mathlib.h"
#include "pipeline/pipeline.h"

// ---- Text-line scanner ---------------------------------------------------------
enum {
    LINE_SKIP_BLANK = 1,
    LINE_TRIM = 4,
    LINE_STRIP_COMMENT = 16,
    // A line longer than `line` holds ends the reading: this read and every later one
    // return null, and long_line says which line it was. Without the flag such a line
    // arrives in pieces.
    LINE_REFUSE_LONG = 32
};

enum {
    SCAN_MAX_CAPTURES = 16,
    SCAN_LINE_SIZE = 256,
    SCAN_WORD_SIZE = 80
};

#define PARSE_INT_FAIL ((int)0x80000000)
#define PARSE_REAL_FAIL 1.17549435e-38f

// A scanner owns its open file: construction resets it, destruction closes it, so a
// loader that keeps one as a local closes its file on every return path.
struct LineScanner {
    FILE* file;
    char line[SCAN_LINE_SIZE];
    int line_length;
    int lines_read;
    char comment_marker[16];
    char words[SCAN_MAX_CAPTURES][SCAN_WORD_SIZE];
    int num_words;
    float reals[SCAN_MAX_CAPTURES];
    int num_reals;
    int ints[SCAN_MAX_CAPTURES];
    int num_ints;
    int file_lines;    // line reads since the last reset: the physical line number while lines fit
    int long_line;     // with LINE_REFUSE_LONG: the number of the line that did not fit, or 0

    LineScanner();
    ~LineScanner();
    LineScanner(const LineScanner&) = delete;
    LineScanner& operator=(const LineScanner&) = delete;
};

void Scanner_Init(LineScanner* scanner);
int Scanner_Reset(LineScanner* scanner);
int Scanner_Open(LineScanner* scanner, const char* path);
// Reads from a stream already open (a file, or bytes in memory) as Scanner_Open reads
// its file: the scanner takes the stream over and closes it on its next reset. 1 when
// a stream was given.
int Scanner_Open_Stream(LineScanner* scanner, FILE* stream);
char* Scanner_Read_Line(LineScanner* scanner, int flags);
int Scanner_Match(LineScanner* scanner, const char* line, const char* pattern);

// A pattern read once for matching against many lines (a loader searching a file for
// one section): Scanner_Match is Scanner_Read_Pattern then Scanner_Match_Pattern.
struct ScanToken {
    int type;
    int length;                  // the N of a string token; the length of a literal
    char text[SCAN_WORD_SIZE];   // the text of a literal
};
struct ScanPattern {
    int count;   // tokens; 0 for a refused or empty pattern, which matches nothing
    ScanToken tokens[SCAN_MAX_CAPTURES];
};
int Scanner_Read_Pattern(const char* pattern, ScanPattern* out);   // 1 when it has tokens
int Scanner_Match_Pattern(LineScanner* scanner, const char* line, const ScanPattern* pattern);
int Replace_Chars(const char* src, char* dst, const char* chars, char replacement, int case_mode);
char* Trim_Left(char* text);
char* Trim_Right(char* text);
int Parse_Int_Word(const char* text);
float Parse_Real_Word(const char* text);

// Shared by the loaders, right after fgets has read into buffer (size bytes): 1 when
// the line goes on beyond what the buffer took (its rest stays unread). A line that
// fills the buffer exactly is not cut; its newline is consumed.
int Line_Overflows(char* buffer, int size, FILE* file);

// ---- PLG loader ------------------------------------------------------------------
enum {
    PLG_RGB16 = 0x8000,
    PLG_SHADE_MASK = 0x6000,
    PLG_SHADE_PURE = 0x0000,
    PLG_SHADE_FLAT = 0x2000,
    PLG_SHADE_GOURAUD = 0x4000,
    PLG_SHADE_PHONG = 0x6000,
    PLG_TWO_SIDED = 0x1000
};

// Each loader has two entries: the path entry opens the file (a regular file only, see
// platform/files.h), reporting in the log when it cannot, and hands the stream to the
// stream entry, which reads a stream already open (a file, or bytes in memory) and
// names it `name` in the log. The stream entry takes the stream over: it is closed
// when the load ends, whatever the outcome.
int Load_Mesh_PLG(MeshObject* obj, const char* path, const Vector4* scale, const Vector4* position);
int Load_Mesh_PLG_Stream(MeshObject* obj, FILE* stream, const char* name, const Vector4* scale,
                         const Vector4* position);
char* Read_Mesh_Line(char* buffer, int size, FILE* file);
float Compute_Mesh_Radius(MeshObject* obj);
// How both loaders start: the record emptied, active and visible, at position (the
// origin when null).
void Mesh_Reset(MeshObject* obj, const Vector4* position);
// How both path entries open their file: the stream, or null once the record is reset
// and the log says why ("Couldn't open <kind> file <path>.", kind "PLG" or ".COB").
FILE* Mesh_Open_File(MeshObject* obj, const char* path, const Vector4* position, const char* kind);

// ---- COB loader ------------------------------------------------------------------
enum {
    COB_NEGATE_X = 1,
    COB_NEGATE_Y = 2,
    COB_NEGATE_Z = 4,
    COB_SWAP_YZ = 8,
    COB_SWAP_XZ = 16,
    COB_SWAP_XY = 32,
    COB_INVERT_WINDING = 64,
    COB_LOCAL_TRANSFORM = 512,
    COB_WORLD_TRANSFORM = 1024
};

int Load_Mesh_COB(MeshObject* obj, const char* path, const Vector4* scale, const Vector4* position, int vertex_flags);
int Load_Mesh_COB_Stream(MeshObject* obj, FILE* stream, const char* name, const Vector4* scale,
                         const Vector4* position, int vertex_flags);

// ---- Materials and colour tables ---------------------------------------------------
// The engine's 32-bit colour: red in the most significant byte, then green, blue and
// alpha in the least significant byte. Fields are declared low byte first so that the
// record reads as that 32-bit word on a little-endian machine.
struct Rgba {
    union {
        struct {
            uint8_t alpha, b, g, r;
        };
        uint32_t rgba;
    };
};

enum {
    MAT_SHADE_CONSTANT = 0x20,
    MAT_SHADE_FLAT = 0x40,
    MAT_SHADE_GOURAUD = 0x80,
    MAT_SHADE_PHONG = 0x100,
    MAT_TEXTURED = 0x200
};

enum { MAX_MATERIALS = 256 };

// Room for a decoded texture; nothing in the system fills or reads it.
struct MaterialImage {
    int width, height;
    void* pixels;
};

struct Material {
    int state;
    int id;
    char name[64];
    int attr;
    Rgba color;
    float ka, kd, ks, power;
    Rgba refl_ambient;
    Rgba refl_diffuse;
    Rgba refl_specular;
    char texture_file[80];
    MaterialImage texture_image;
};

extern Material materials[MAX_MATERIALS];
extern int num_materials;
extern unsigned char rgb_lookup[65536];

enum { NEAREST_CACHE_SIZE = 16 };

// The recent answers of Nearest_Palette_Index, most recent first: red, green, blue and
// the palette index found for them. Empty at program start; emptied only by a call
// with flush_cache 1 (it does not know which palette filled it).
struct NearestColorCache {
    unsigned char entries[NEAREST_CACHE_SIZE][4];
    int count;
};
extern NearestColorCache nearest_cache;

int Nearest_Palette_Index(int r, int g, int b, const unsigned char pal[256][4], int flush_cache);
int Build_Rgb_Lookup(int format, const unsigned char pal[256][4], unsigned char* table);

// ---- Lights ------------------------------------------------------------------------
enum {
    LIGHT_OFF = 0,
    LIGHT_ON = 1
};

enum {
    LIGHT_AMBIENT = 1,
    LIGHT_INFINITE = 2,
    LIGHT_POINT = 4,
    LIGHT_SPOT_SIMPLE = 8,
    LIGHT_SPOT = 16
};

enum { MAX_LIGHTS = 8 };

struct Light {
    int state;
    int id;
    int attr;
    Rgba ambient_color;
    Rgba diffuse_color;
    Rgba specular_color;
    Vector4 position;
    Vector4 direction;
    float atten_const;
    float atten_linear;
    float atten_quad;
    float spot_inner_angle;
    float spot_outer_angle;
    float spot_power;
};

extern Light lights[MAX_LIGHTS];

int Lights_Reset();
int Light_Init(int index, int state, int attr, uint32_t ambient_color, uint32_t diffuse_color,
               uint32_t specular_color, const Vector4* position, const Vector4* direction,
               float atten_const, float atten_linear, float atten_quad,
               float spot_inner_angle, float spot_outer_angle, float spot_power);

// ---- Lighting pass -------------------------------------------------------------------
int Light_Render_List16(RenderList* list, const Light* light_table, int num_lights);
