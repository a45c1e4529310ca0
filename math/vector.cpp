// Vectors, matrices, planes and the spherical conversion. Everything is single
// precision; sums are stored as floats as they are formed.
#include "math/mathlib.h"

#include "display/display.h"

const Matrix4x4 MATRIX4X4_IDENTITY = {{
    {1.0f, 0.0f, 0.0f, 0.0f},
    {0.0f, 1.0f, 0.0f, 0.0f},
    {0.0f, 0.0f, 1.0f, 0.0f},
    {0.0f, 0.0f, 0.0f, 1.0f},
}};

// Shortest length that still normalises; a length exactly equal to it does.
static const float MATH_NORMALIZE_EPSILON = 0.00001f;

void Vector3_Set(Vector3* v, float x, float y, float z)
{
    v->x = x;
    v->y = y;
    v->z = z;
}

void Vector3_Zero(Vector3* v)
{
    v->x = v->y = v->z = 0.0f;
}

void Vector3_Copy(Vector3* dst, const Vector3* src)
{
    dst->x = src->x;
    dst->y = src->y;
    dst->z = src->z;
}

float Vector3_Length(const Vector3* v)
{
    return Float_Sqrt(v->x * v->x + v->y * v->y + v->z * v->z);
}

void Vector3_Normalize_Into(const Vector3* src, Vector3* dst)
{
    // Read the source before clearing the destination, so that normalising a vector
    // into itself works too.
    Vector3 s = *src;
    Vector3_Zero(dst);
    float length = Vector3_Length(&s);
    if (length >= MATH_NORMALIZE_EPSILON) {
        float k = 1.0f / length;
        dst->x = k * s.x;
        dst->y = k * s.y;
        dst->z = k * s.z;
    }
}

void Vector4_Set_Point(Vector4* v, float x, float y, float z)
{
    v->x = x;
    v->y = y;
    v->z = z;
    v->w = 1.0f;
}

void Vector4_Zero_Point(Vector4* v)
{
    v->x = v->y = v->z = 0.0f;
    v->w = 1.0f;
}

void Vector4_Copy(Vector4* dst, const Vector4* src)
{
    dst->x = src->x;
    dst->y = src->y;
    dst->z = src->z;
    dst->w = src->w;
}

void Vector4_Between(const Vector4* a, const Vector4* b, Vector4* out)
{
    float x = b->x - a->x;
    float y = b->y - a->y;
    float z = b->z - a->z;
    Vector4_Set_Point(out, x, y, z);
}

void Vector4_Add_Point(const Vector4* p, const Vector4* v, Vector4* out)
{
    float x = p->x + v->x;
    float y = p->y + v->y;
    float z = p->z + v->z;
    Vector4_Set_Point(out, x, y, z);
}

float Vector4_Dot3(const Vector4* a, const Vector4* b)
{
    return a->x * b->x + a->y * b->y + a->z * b->z;
}

// The plain determinant formula on the raw components, whatever the handedness: the
// back-face and lighting tests rely on exactly this sign.
void Vector4_Cross3(const Vector4* u, const Vector4* v, Vector4* out)
{
    float x = u->y * v->z - u->z * v->y;
    float y = -(u->x * v->z - u->z * v->x);
    float z = u->x * v->y - u->y * v->x;
    Vector4_Set_Point(out, x, y, z);
}

void Vector4_Normalize(Vector4* v)
{
    float length = Float_Sqrt(v->x * v->x + v->y * v->y + v->z * v->z);
    if (length < MATH_NORMALIZE_EPSILON) {
        return;
    }
    float k = 1.0f / length;
    v->x *= k;
    v->y *= k;
    v->z *= k;
    v->w = 1.0f;
}

void Vector4_Times_Matrix(const Vector4* v, const Matrix4x4* m, Vector4* out)
{
    const float in[4] = {v->x, v->y, v->z, v->w};
    float result[4];
    for (int c = 0; c < 4; c++) {
        float sum = 0.0f;
        for (int k = 0; k < 4; k++) {
            sum += in[k] * m->m[k][c];
        }
        result[c] = sum;
    }
    out->x = result[0];
    out->y = result[1];
    out->z = result[2];
    out->w = result[3];
}

void Matrix4x4_Set(Matrix4x4* m,
                   float m00, float m01, float m02, float m03,
                   float m10, float m11, float m12, float m13,
                   float m20, float m21, float m22, float m23,
                   float m30, float m31, float m32, float m33)
{
    m->m[0][0] = m00; m->m[0][1] = m01; m->m[0][2] = m02; m->m[0][3] = m03;
    m->m[1][0] = m10; m->m[1][1] = m11; m->m[1][2] = m12; m->m[1][3] = m13;
    m->m[2][0] = m20; m->m[2][1] = m21; m->m[2][2] = m22; m->m[2][3] = m23;
    m->m[3][0] = m30; m->m[3][1] = m31; m->m[3][2] = m32; m->m[3][3] = m33;
}

void Matrix4x4_Multiply(const Matrix4x4* a, const Matrix4x4* b, Matrix4x4* out)
{
    for (int r = 0; r < 4; r++) {
        for (int c = 0; c < 4; c++) {
            float sum = 0.0f;
            for (int k = 0; k < 4; k++) {
                sum += a->m[r][k] * b->m[k][c];
            }
            out->m[r][c] = sum;
        }
    }
}

void Matrix4x4_Log(const Matrix4x4* m, const char* label)
{
    Log_Write("\n%s=\n", label);
    for (int r = 0; r < 4; r++) {
        for (int c = 0; c < 4; c++) {
            Log_Write("%f ", m->m[r][c]);
        }
        Log_Write("\n");
    }
}

void Plane3_Init(Plane3* plane, const Vector3* point, const Vector3* normal, int normalize)
{
    Vector3_Copy(&plane->point, point);
    if (normalize) {
        Vector3_Normalize_Into(normal, &plane->normal);
    } else {
        Vector3_Copy(&plane->normal, normal);
    }
}

// One-argument arc tangent on purpose: the azimuth lies in (-pi/2, pi/2) and does not
// tell (x, y) from (-x, -y); the game only needs the heading modulo half a turn.
void Point_To_Spherical(const Vector3* p, Spherical3* out)
{
    float x = p->x, y = p->y, z = p->z;
    float radius = Float_Sqrt(x * x + y * y + z * z);
    out->radius = radius;
    out->azimuth = Float_Atan(y / x);
    out->polar = Float_Asin(Float_Sqrt(x * x + y * y) / radius);
}
