// Trig tables, distance estimates, vectors, matrices and the spherical conversion.
#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include <string>

#include "display/display.h"
#include "math/mathlib.h"

namespace {

const float PI_F = 3.14159265f;

// SetUp runs before each TEST_F body, so the shared sine and cosine tables are filled whichever of
// these tests runs first or alone. A plain TEST that reads the tables would depend on another test
// having built them.
class TrigTables : public ::testing::Test {
protected:
    void SetUp() override { Build_Trig_Tables(); }
};

TEST_F(TrigTables, EntriesAtWholeDegrees)
{
    EXPECT_EQ(sin_table[0], 0.0f);
    EXPECT_EQ(cos_table[0], 1.0f);
    EXPECT_NEAR(sin_table[30], 0.5f, 1e-6f);
    EXPECT_NEAR(cos_table[60], 0.5f, 1e-6f);
    EXPECT_NEAR(sin_table[270], -1.0f, 1e-6f);
    // The single-precision pi makes entry 360 a tiny bit off entry 0; the tiny
    // negative angle case below depends on being able to tell them apart.
    EXPECT_NE(sin_table[360], sin_table[0]);
    EXPECT_NEAR(sin_table[360], 0.0f, 1e-6f);
}

TEST_F(TrigTables, LookupWrapsAndInterpolates)
{
    EXPECT_NEAR(Table_Sin(90.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(Table_Cos(90.0f), 0.0f, 1e-6f);
    // 30.5 and its fraction 0.5 are exact in binary, so the comparison can be exact. It pins the
    // interpolation to entry + fraction * (next entry - entry); an algebraically equal form could
    // round differently and fail.
    EXPECT_EQ(Table_Sin(30.5f), sin_table[30] + 0.5f * (sin_table[31] - sin_table[30]));
    EXPECT_EQ(Table_Cos(359.25f), cos_table[359] + 0.25f * (cos_table[360] - cos_table[359]));
    EXPECT_EQ(Table_Sin(-90.0f), Table_Sin(270.0f));
    EXPECT_EQ(Table_Cos(720.0f), Table_Cos(0.0f));
    // The remainder of -370 by 360 is -10, and adding 360 gives 350, so both calls end at the same
    // entry.
    EXPECT_EQ(Table_Sin(-370.0f), Table_Sin(350.0f));
    // A whole turn wraps to 0 and reads entry 0, not entry 360, which holds a slightly different
    // value.
    EXPECT_EQ(Table_Sin(360.0f), sin_table[0]);
}

// -0.00001 + 360 rounds to exactly 360: the lookup must use entry 360 on its own and
// not read a 362nd entry (a sanitiser build flags such a read).
TEST_F(TrigTables, TinyNegativeAngleReadsLastEntryOnly)
{
    // Floats just below 360 are about 0.00003 apart, so 359.99999 has no float of its own and
    // rounds up to 360. The wrapped angle can therefore be 360 itself, the one case where there is
    // no next entry to interpolate towards.
    EXPECT_EQ(Table_Sin(-0.00001f), sin_table[360]);
    EXPECT_EQ(Table_Cos(-0.00001f), cos_table[360]);
}

TEST_F(TrigTables, NonFiniteAngleGivesNaN)
{
    // NaN compares unequal even to itself, so these checks need isnan rather than EXPECT_EQ.
    EXPECT_TRUE(isnan(Table_Sin(INFINITY)));
    EXPECT_TRUE(isnan(Table_Cos(NAN)));
}

TEST(ApproxDistance3, Estimates)
{
    // With components scaled by 1024 and sorted so that a is the largest, the estimate is a + 11 *
    // b / 32 + c / 4, shifted right by 10. For 3, 4, 0 that is 4096 + 11 * 96 = 5152, and 5152 >>
    // 10 = 5.
    struct Case { float x, y, z, expected; };
    const Case cases[] = {
        {3, 4, 0, 5},
        {-4, 0, 3, 5},        // order and sign do not matter
        {0, -3, 4, 5},
        {1, 1, 1, 1},         // 1.732 truncated
        {0.5f, 0, 0, 0},
        // a = b = c = 102400: d = 102400 + 11 * 3200 + 25600 = 163200, >> 10 = 159.
        {100, 100, 100, 159},
        {100.9f, 0, 0, 100},  // the whole result is truncated
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Approx_Distance3(c.x, c.y, c.z), c.expected) << c.x << ' ' << c.y << ' ' << c.z;
    }
}

// Beyond about 1.3 million units the 32-bit form overflows; the 64-bit form carries on.
TEST(ApproxDistance3, LargeComponentsDoNotOverflow)
{
    // One component is enough to pass the 32-bit limit here: 3000000 * 1024 = 3072000000, above
    // 2147483647.
    EXPECT_EQ(Approx_Distance3(3000000.0f, 0, 0), 3000000.0f);
    // a = b = c = 1536000000: d = 1536000000 + 11 * 48000000 + 384000000 = 2448000000.
    EXPECT_EQ(Approx_Distance3(1500000.0f, 1500000.0f, 1500000.0f), 2390625.0f);
    EXPECT_EQ(Approx_Distance3(-1500000.0f, 1500000.0f, -1500000.0f), 2390625.0f);
}

// NaN counts as 0; infinity and anything at or beyond 2^52 units saturate at 2^52.
TEST(ApproxDistance3, NonFiniteComponentsSaturate)
{
    // With NaN taken as 0 this is the 3, 4, 0 case again. The limit in the next two checks is a
    // power of two, so a float holds it exactly.
    EXPECT_EQ(Approx_Distance3(NAN, 3, 4), 5.0f);
    EXPECT_EQ(Approx_Distance3(INFINITY, 0, 0), 4503599627370496.0f);
    EXPECT_EQ(Approx_Distance3(0, -1e30f, 0), 4503599627370496.0f);
}

TEST(ApproxDistance3, VectorLengthIgnoresW)
{
    Vector4 v = {3, 4, 0, 999};
    EXPECT_EQ(Vector4_Approx_Length(&v), 5.0f);
}

// This integer estimate is coarser than the three-component one and can err either way: 3, 4 gives
// 6 where the true length is 5, and 100, 100 gives 131 where it is about 141.
TEST(ApproxDistance2D, Estimates)
{
    struct Case { int dx, dy, expected; };
    const Case cases[] = {
        {3, 4, 6}, {4, 3, 6}, {10, 0, 10}, {0, -10, 10}, {-100, 100, 131}, {0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Approx_Distance_2D(c.dx, c.dy), c.expected) << c.dx << ' ' << c.dy;
    }
}

TEST(FloatWrappers, CallTheLibraryInDouble)
{
    // The remainder keeps the sign of the dividend, so a caller that wants an angle from 0 to 360
    // must add 360 to a negative result.
    EXPECT_EQ(Float_Fmod(-370.0f, 360.0f), -10.0f);
    EXPECT_EQ(Float_Fmod(725.5f, 360.0f), 5.5f);
    // The expected values are computed in double and then narrowed; a single-precision library
    // call could differ in the last bit.
    EXPECT_EQ(Float_Sqrt(2.0f), (float)sqrt(2.0));
    EXPECT_EQ(Float_Atan(1.0f), (float)atan(1.0));
    EXPECT_EQ(Float_Asin(1.0f), (float)asin(1.0));
    EXPECT_EQ(Float_Sin(0.5f), (float)sin(0.5));
}

void Expect_Vector4(const Vector4& v, float x, float y, float z, float w)
{
    EXPECT_EQ(v.x, x);
    EXPECT_EQ(v.y, y);
    EXPECT_EQ(v.z, z);
    EXPECT_EQ(v.w, w);
}

TEST(Vector4Ops, ComponentOperationsSetW)
{
    Vector4 a = {1, 2, 3, 7}, b = {5, 7, 11, 9}, out;
    // The result is the second vector minus the first, 5 - 1 = 4 in x. The w inputs 7 and 9 take
    // no part, and w is set to 1.
    Vector4_Between(&a, &b, &out);
    Expect_Vector4(out, 4, 5, 8, 1);
    Vector4_Add_Point(&a, &b, &out);
    Expect_Vector4(out, 6, 9, 14, 1);
    // Either input may be the output.
    Vector4_Between(&a, &b, &a);
    Expect_Vector4(a, 4, 5, 8, 1);
    // The first input is already the changed a, so x is 4 + 5 = 9.
    Vector4_Add_Point(&a, &b, &b);
    Expect_Vector4(b, 9, 12, 19, 1);
    // The sum is 36 + 60 + 152 = 248. Both w values are 1, so including them would give 249.
    EXPECT_EQ(Vector4_Dot3(&a, &b), 4.0f * 9 + 5.0f * 12 + 8.0f * 19);
}

TEST(Vector4Ops, CrossProductSign)
{
    Vector4 x = {1, 0, 0, 3}, y = {0, 1, 0, 3}, out;
    Vector4_Cross3(&x, &y, &out);
    Expect_Vector4(out, 0, 0, 1, 1);
    Vector4_Cross3(&y, &x, &out);
    Expect_Vector4(out, 0, 0, -1, 1);
    Vector4 u = {1, 2, 3, 0}, v = {4, 5, 6, 0};
    Vector4_Cross3(&u, &v, &out);
    Expect_Vector4(out, -3, 6, -3, 1);
}

TEST(Vector4Ops, Normalize)
{
    // A vector that is too short keeps its w of 5 as well, while one that is normalised gets w =
    // 1.
    Vector4 v = {0, 0, 0, 5};
    Vector4_Normalize(&v);
    Expect_Vector4(v, 0, 0, 0, 5);
    v = {0, 2, 0, 5};
    Vector4_Normalize(&v);
    Expect_Vector4(v, 0, 1, 0, 1);
    v = {0.000001f, 0, 0, 5};   // shorter than the threshold: untouched
    Vector4_Normalize(&v);
    Expect_Vector4(v, 0.000001f, 0, 0, 5);
}

TEST(Vector3Ops, NormalizeInto)
{
    // Unlike Vector4_Normalize, which leaves a short vector alone, this writes zeros to the
    // output. The 9s show that dst really is overwritten.
    Vector3 src = {0.000001f, 0, 0}, dst = {9, 9, 9};
    Vector3_Normalize_Into(&src, &dst);
    EXPECT_EQ(dst.x, 0.0f);
    EXPECT_EQ(dst.y, 0.0f);
    EXPECT_EQ(dst.z, 0.0f);

    src = {3, 0, 4};
    Vector3_Normalize_Into(&src, &dst);
    EXPECT_FLOAT_EQ(dst.x, 0.6f);
    EXPECT_EQ(dst.y, 0.0f);
    EXPECT_FLOAT_EQ(dst.z, 0.8f);

    // A length exactly at the threshold is normalised.
    src = {0.00001f, 0, 0};
    // Squaring and taking the root must give back exactly the threshold, or the next check would
    // not test the boundary.
    ASSERT_EQ(Vector3_Length(&src), 0.00001f);
    Vector3_Normalize_Into(&src, &dst);
    EXPECT_FLOAT_EQ(dst.x, 1.0f);

    // Into itself.
    src = {0, 0, -2};
    Vector3_Normalize_Into(&src, &src);
    EXPECT_EQ(src.z, -1.0f);
}

TEST(Vector3Ops, SetZeroCopyLength)
{
    Vector3 a, b;
    Vector3_Set(&a, 2, 3, 6);
    Vector3_Copy(&b, &a);
    EXPECT_EQ(b.x, 2.0f);
    EXPECT_EQ(b.y, 3.0f);
    EXPECT_EQ(b.z, 6.0f);
    EXPECT_EQ(Vector3_Length(&b), 7.0f);
    Vector3_Zero(&b);
    EXPECT_EQ(Vector3_Length(&b), 0.0f);
}

TEST(Matrix, TimesMatrixTranslatesByRowThree)
{
    Matrix4x4 m = MATRIX4X4_IDENTITY;
    m.m[3][0] = 10;
    m.m[3][1] = 20;
    m.m[3][2] = 30;
    Vector4 p = {1, 2, 3, 1}, out;
    Vector4_Times_Matrix(&p, &m, &out);
    Expect_Vector4(out, 11, 22, 33, 1);
    // w takes part: a direction (w = 0) is not translated.
    p.w = 0;
    // Row three is multiplied by w, so w = 0 cancels the translation, and the output w stays 0.
    Vector4_Times_Matrix(&p, &m, &out);
    Expect_Vector4(out, 1, 2, 3, 0);
}

TEST(Matrix, SetFillsRowByRow)
{
    Matrix4x4 m;
    Matrix4x4_Set(&m, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    for (int r = 0; r < 4; r++) {
        for (int c = 0; c < 4; c++) {
            EXPECT_EQ(m.m[r][c], (float)(r * 4 + c));
        }
    }
}

// T x R applies T first: translating (1, 0, 0) by 10 along x, then turning a quarter
// about z (x goes to y), gives (0, 11, 0); R x T gives (10, 1, 0).
TEST(Matrix, MultiplyAppliesLeftFirst)
{
    Matrix4x4 t = MATRIX4X4_IDENTITY;
    t.m[3][0] = 10;
    Matrix4x4 r;
    // Row 0 sends x to +y and row 1 sends y to -x. Whole numbers in place of a computed cosine
    // keep the comparisons below exact.
    Matrix4x4_Set(&r, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    Matrix4x4 tr, rt;
    Matrix4x4_Multiply(&t, &r, &tr);
    Matrix4x4_Multiply(&r, &t, &rt);
    Vector4 p = {1, 0, 0, 1}, out;
    Vector4_Times_Matrix(&p, &tr, &out);
    Expect_Vector4(out, 0, 11, 0, 1);
    Vector4_Times_Matrix(&p, &rt, &out);
    Expect_Vector4(out, 10, 1, 0, 1);

    // No element is zero here, so each of the four products in a sum counts, unlike with the
    // sparse matrices above.
    Matrix4x4 general, product;
    Matrix4x4_Set(&general, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    Matrix4x4_Multiply(&general, &general, &product);
    EXPECT_EQ(product.m[0][0], 90.0f);    // 1 + 10 + 27 + 52
    EXPECT_EQ(product.m[3][3], 600.0f);   // 52 + 112 + 180 + 256
}

TEST(Matrix, LogWritesLabelAndRows)
{
    // log_stream is shared by the whole program, so it is pointed at a temporary file for the call
    // and put back before the text is compared.
    FILE* saved = log_stream;
    log_stream = tmpfile();
    ASSERT_NE(log_stream, nullptr);
    Matrix4x4 m = MATRIX4X4_IDENTITY;
    m.m[3][1] = -2.5f;
    Matrix4x4_Log(&m, "camera");
    char text[512] = {0};
    rewind(log_stream);
    size_t n = fread(text, 1, sizeof text - 1, log_stream);
    text[n] = '\0';
    fclose(log_stream);
    log_stream = saved;
    EXPECT_STREQ(text,
                 "\ncamera=\n"
                 "1.000000 0.000000 0.000000 0.000000 \n"
                 "0.000000 1.000000 0.000000 0.000000 \n"
                 "0.000000 0.000000 1.000000 0.000000 \n"
                 "0.000000 -2.500000 0.000000 1.000000 \n");
}

TEST(Plane, InitNormalizesOnRequest)
{
    Vector3 point = {1, 2, 3}, normal = {0, 5, 0};
    Plane3 plane;
    // The last argument chooses whether the normal is scaled to unit length: 1 turns 5 into 1, and
    // 0 stores it as given.
    Plane3_Init(&plane, &point, &normal, 1);
    EXPECT_EQ(plane.point.y, 2.0f);
    EXPECT_EQ(plane.normal.y, 1.0f);
    Plane3_Init(&plane, &point, &normal, 0);
    EXPECT_EQ(plane.normal.y, 5.0f);
}

TEST(Spherical, FromPoint)
{
    Vector3 p = {1, 1, 0};
    Spherical3 s;
    Point_To_Spherical(&p, &s);
    EXPECT_FLOAT_EQ(s.radius, sqrtf(2.0f));
    EXPECT_FLOAT_EQ(s.azimuth, PI_F / 4);
    EXPECT_FLOAT_EQ(s.polar, PI_F / 2);

    p = {-1, -1, 0};   // the one-argument arc tangent folds the opposite quadrant
    Point_To_Spherical(&p, &s);
    EXPECT_FLOAT_EQ(s.azimuth, PI_F / 4);

    // The polar angle is measured from the z axis, so a point on +z gives 0 and one in the xy
    // plane gives a quarter turn.
    p = {0, 0, 2};
    Point_To_Spherical(&p, &s);
    EXPECT_EQ(s.radius, 2.0f);
    EXPECT_EQ(s.polar, 0.0f);

    // With x = 0 the quotient y / x is infinite, and its arc tangent is a quarter turn.
    p = {0, 3, 0};
    Point_To_Spherical(&p, &s);
    EXPECT_FLOAT_EQ(s.azimuth, PI_F / 2);

    // At the origin both angles come from 0 / 0, so callers must expect NaN there.
    p = {0, 0, 0};
    Point_To_Spherical(&p, &s);
    EXPECT_TRUE(isnan(s.azimuth));
    EXPECT_TRUE(isnan(s.polar));
}

}  // namespace
