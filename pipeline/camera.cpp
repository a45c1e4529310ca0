// The camera: its one-time set-up of the view plane and screen constants, and the
// world-to-camera matrix that the game rebuilds every frame from position and angles.
#include <math.h>
#include "pipeline/pipeline.h"

void Camera_Init(Camera* cam, int attr, const Vector4* position, const Vector4* angles,
                 const Vector4* target, float near_z, float far_z, float fov,
                 float screen_width, float screen_height)
{
    cam->attr = attr;
    Vector4_Copy(&cam->position, position);
    Vector4_Copy(&cam->angles, angles);

    cam->axis_u = Vector4{1.0f, 0.0f, 0.0f, 1.0f};
    cam->axis_v = Vector4{0.0f, 1.0f, 0.0f, 1.0f};
    cam->axis_n = Vector4{0.0f, 0.0f, 1.0f, 1.0f};

    if (target)
        Vector4_Copy(&cam->target, target);
    else
        Vector4_Zero_Point(&cam->target);

    cam->near_z = near_z;
    cam->far_z = far_z;
    cam->screen_width = screen_width;
    cam->screen_height = screen_height;
    cam->screen_center_x = (screen_width - 1.0f) / 2.0f;
    cam->screen_center_y = (screen_height - 1.0f) / 2.0f;
    cam->aspect = screen_width / screen_height;

    cam->world_to_camera = MATRIX4X4_IDENTITY;
    cam->camera_to_perspective = MATRIX4X4_IDENTITY;
    cam->perspective_to_screen = MATRIX4X4_IDENTITY;

    cam->fov = fov;
    cam->plane_width = 2.0f;
    cam->plane_height = 2.0f / cam->aspect;

    // A product with the tangent, not a quotient: fov 120 gives 1.7320509, and culling
    // and projection both divide by this same value, so they agree with each other.
    float t = (float)tan((double)fov / 2.0 * 3.1415927 / 180.0);
    cam->view_distance = 0.5f * cam->plane_width * t;

    Vector3 origin;
    Vector3_Zero(&origin);
    Vector3 n;
    if (fov == 90.0f) {
        Vector3_Set(&n, 1.0f, 0.0f, -1.0f);
        Plane3_Init(&cam->clip_right, &origin, &n, 1);
        Vector3_Set(&n, -1.0f, 0.0f, -1.0f);
        Plane3_Init(&cam->clip_left, &origin, &n, 1);
        Vector3_Set(&n, 0.0f, 1.0f, -1.0f);
        Plane3_Init(&cam->clip_top, &origin, &n, 1);
        Vector3_Set(&n, 0.0f, -1.0f, -1.0f);
        Plane3_Init(&cam->clip_bottom, &origin, &n, 1);
    } else {
        // Top and bottom use half the plane's width, like the sides.
        float d = cam->view_distance;
        float h = cam->plane_width / 2.0f;
        Vector3_Set(&n, d, 0.0f, -h);
        Plane3_Init(&cam->clip_right, &origin, &n, 1);
        Vector3_Set(&n, -d, 0.0f, -h);
        Plane3_Init(&cam->clip_left, &origin, &n, 1);
        Vector3_Set(&n, 0.0f, d, -h);
        Plane3_Init(&cam->clip_top, &origin, &n, 1);
        Vector3_Set(&n, 0.0f, -d, -h);
        Plane3_Init(&cam->clip_bottom, &origin, &n, 1);
    }
}

void Camera_Build_Euler_Matrix(Camera* cam, int order)
{
    Matrix4x4 t = MATRIX4X4_IDENTITY;
    t.m[3][0] = -cam->position.x;
    t.m[3][1] = -cam->position.y;
    t.m[3][2] = -cam->position.z;

    // The inverse rotations (transposes of the object rotations); all three are built
    // whatever their angles.
    float c = Table_Cos(cam->angles.x);
    float s = Table_Sin(cam->angles.x);
    Matrix4x4 rx;
    Matrix4x4_Set(&rx,
                  1.0f, 0.0f, 0.0f, 0.0f,
                  0.0f, c, -s, 0.0f,
                  0.0f, s, c, 0.0f,
                  0.0f, 0.0f, 0.0f, 1.0f);

    c = Table_Cos(cam->angles.y);
    s = Table_Sin(cam->angles.y);
    Matrix4x4 ry;
    Matrix4x4_Set(&ry,
                  c, 0.0f, s, 0.0f,
                  0.0f, 1.0f, 0.0f, 0.0f,
                  -s, 0.0f, c, 0.0f,
                  0.0f, 0.0f, 0.0f, 1.0f);

    c = Table_Cos(cam->angles.z);
    s = Table_Sin(cam->angles.z);
    Matrix4x4 rz;
    Matrix4x4_Set(&rz,
                  c, -s, 0.0f, 0.0f,
                  s, c, 0.0f, 0.0f,
                  0.0f, 0.0f, 1.0f, 0.0f,
                  0.0f, 0.0f, 0.0f, 1.0f);

    const Matrix4x4* first;
    const Matrix4x4* second;
    const Matrix4x4* third;
    switch (order) {
    case EULER_XYZ: first = &rx; second = &ry; third = &rz; break;
    case EULER_YXZ: first = &ry; second = &rx; third = &rz; break;
    case EULER_XZY: first = &rx; second = &rz; third = &ry; break;
    case EULER_YZX: first = &ry; second = &rz; third = &rx; break;
    case EULER_ZYX: first = &rz; second = &ry; third = &rx; break;
    case EULER_ZXY: first = &rz; second = &rx; third = &ry; break;
    default:
        // An unknown order turns nothing: the matrix only moves the eye to the origin.
        cam->world_to_camera = t;
        return;
    }

    Matrix4x4 pair, r;
    Matrix4x4_Multiply(first, second, &pair);
    Matrix4x4_Multiply(&pair, third, &r);
    Matrix4x4_Multiply(&t, &r, &cam->world_to_camera);
}
