// Math library: the sine and cosine tables in whole degrees, the integer distance
// estimates, the float wrappers over the C library, and the small vector, matrix,
// plane and spherical records every other subsystem rests on.
//
// Owns: sin_table, cos_table (filled once by Build_Trig_Tables at start-up, read-only
// afterwards) and the constant MATRIX4X4_IDENTITY.
//
// Conventions: single-precision floats throughout; points are row vectors multiplied
// on the left (p' = p x M) with the translation in row 3. Outputs of
// Vector4_Times_Matrix and Matrix4x4_Multiply must not alias their inputs.
#pragma once

struct Vector3 {
    float x, y, z;
};

struct Vector4 {
    float x, y, z, w;
};

struct Matrix4x4 {
    float m[4][4];
};

struct Plane3 {
    Vector3 point;
    Vector3 normal;
};

struct Spherical3 {
    float radius, azimuth, polar;
};

extern float sin_table[361];
extern float cos_table[361];
extern const Matrix4x4 MATRIX4X4_IDENTITY;

// Tables and distance estimates.
void Build_Trig_Tables();
float Table_Sin(float degrees);
float Table_Cos(float degrees);
float Approx_Distance3(float x, float y, float z);
float Vector4_Approx_Length(const Vector4* v);
int Approx_Distance_2D(int dx, int dy);

// Float wrappers: widen to double, call the library, narrow the result. Radians.
float Float_Sqrt(float x);
float Float_Sin(float x);
float Float_Atan(float x);
float Float_Asin(float x);
float Float_Fmod(float x, float y);

// Vectors.
void Vector3_Set(Vector3* v, float x, float y, float z);
void Vector3_Zero(Vector3* v);
void Vector3_Copy(Vector3* dst, const Vector3* src);
float Vector3_Length(const Vector3* v);
void Vector3_Normalize_Into(const Vector3* src, Vector3* dst);
void Vector4_Set_Point(Vector4* v, float x, float y, float z);
void Vector4_Zero_Point(Vector4* v);
void Vector4_Copy(Vector4* dst, const Vector4* src);
void Vector4_Between(const Vector4* a, const Vector4* b, Vector4* out);
void Vector4_Add_Point(const Vector4* p, const Vector4* v, Vector4* out);
float Vector4_Dot3(const Vector4* a, const Vector4* b);
void Vector4_Cross3(const Vector4* u, const Vector4* v, Vector4* out);
void Vector4_Normalize(Vector4* v);
void Vector4_Times_Matrix(const Vector4* v, const Matrix4x4* m, Vector4* out);

// Matrices.
void Matrix4x4_Set(Matrix4x4* m,
                   float m00, float m01, float m02, float m03,
                   float m10, float m11, float m12, float m13,
                   float m20, float m21, float m22, float m23,
                   float m30, float m31, float m32, float m33);
void Matrix4x4_Multiply(const Matrix4x4* a, const Matrix4x4* b, Matrix4x4* out);
void Matrix4x4_Log(const Matrix4x4* m, const char* label);

// Planes and spherical coordinates.
void Plane3_Init(Plane3* plane, const Vector3* point, const Vector3* normal, int normalize);
void Point_To_Spherical(const Vector3* p, Spherical3* out);
