// Sine and cosine tables in whole degrees, the integer distance estimates and the
// float wrappers over the C library.
#include "math/mathlib.h"

#include <math.h>
#include <stdint.h>

float sin_table[361];
float cos_table[361];

float Float_Sqrt(float x) { return (float)sqrt((double)x); }
float Float_Sin(float x) { return (float)sin((double)x); }
float Float_Atan(float x) { return (float)atan((double)x); }
float Float_Asin(float x) { return (float)asin((double)x); }
float Float_Fmod(float x, float y) { return (float)fmod((double)x, (double)y); }

void Build_Trig_Tables()
{
    for (int i = 0; i <= 360; i++) {
        // The angle is formed in single precision, as every caller's angles are.
        float radians = (float)i * 3.1415927f / 180.0f;
        cos_table[i] = (float)cos((double)radians);
        sin_table[i] = (float)sin((double)radians);
    }
}

// Linear interpolation between whole degrees. Entry 360 exists so that angles in
// (359, 360) need no wrap; an angle that lands on exactly 360 (a tiny negative angle
// plus 360) reads entry 360 alone.
static float Table_Lookup(const float* table, float degrees)
{
    float theta = Float_Fmod(degrees, 360.0f);
    if (theta < 0.0f) {
        theta += 360.0f;
    }
    // A NaN or infinite angle has no entry; hand NaN back rather than index with it.
    if (!(theta >= 0.0f && theta <= 360.0f)) {
        return theta - theta;
    }
    int i = (int)theta;
    float f = theta - (float)i;
    if (i >= 360) {
        return table[360];
    }
    return table[i] + f * (table[i + 1] - table[i]);
}

float Table_Sin(float degrees) { return Table_Lookup(sin_table, degrees); }
float Table_Cos(float degrees) { return Table_Lookup(cos_table, degrees); }

// Components are scaled to 22.10 fixed point. The conversion saturates instead of
// overflowing: NaN becomes 0 and anything at or beyond 2^62 (infinity included)
// becomes 2^62, which keeps the weighted sum below (about 1.6 x 2^62) inside int64.
// Below 2^31 every value converts exactly as a 32-bit truncation would.
static int64_t Fixed_22_10(float v)
{
    const float limit = 4611686018427387904.0f;   // 2^62
    float scaled = fabsf(v) * 1024.0f;
    if (!(scaled == scaled)) {
        return 0;
    }
    if (scaled >= limit) {
        return (int64_t)1 << 62;
    }
    return (int64_t)scaled;
}

float Approx_Distance3(float x, float y, float z)
{
    int64_t a = Fixed_22_10(x);
    int64_t b = Fixed_22_10(y);
    int64_t c = Fixed_22_10(z);
    int64_t t;
    if (b < a) { t = a; a = b; b = t; }
    if (c < b) { t = b; b = c; c = t; }
    if (b < a) { t = a; a = b; b = t; }
    // Largest + 11/32 of the middle + 1/4 of the smallest, then back to whole units.
    int64_t d = c + 11 * (b >> 5) + (a >> 2);
    return (float)(d >> 10);
}

float Vector4_Approx_Length(const Vector4* v)
{
    return Approx_Distance3(v->x, v->y, v->z);
}

int Approx_Distance_2D(int dx, int dy)
{
    int a = dx < 0 ? -dx : dx;
    int b = dy < 0 ? -dy : dy;
    int m = a < b ? a : b;
    return a + b - (m >> 1) - (m >> 2) + (m >> 4);
}
