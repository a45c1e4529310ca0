// The light table: eight slots that the game fills once at start-up, switches on and
// off by their state and moves by their position; the lighting pass reads it.
#include <string.h>
#include "models/models.h"

Light lights[MAX_LIGHTS];

int Lights_Reset() {
    memset(lights, 0, sizeof(lights));
    return 1;
}

// Returns the index on success, so a successful init of slot 0 also returns 0.
int Light_Init(int index, int state, int attr, uint32_t ambient_color, uint32_t diffuse_color,
               uint32_t specular_color, const Vector4* position, const Vector4* direction,
               float atten_const, float atten_linear, float atten_quad,
               float spot_inner_angle, float spot_outer_angle, float spot_power) {
    if (index < 0 || index >= MAX_LIGHTS) return 0;
    Light* light = &lights[index];
    light->state = state;
    light->id = index;
    light->attr = attr;
    light->ambient_color.rgba = ambient_color;
    light->diffuse_color.rgba = diffuse_color;
    light->specular_color.rgba = specular_color;
    light->atten_const = atten_const;
    light->atten_linear = atten_linear;
    light->atten_quad = atten_quad;
    if (position) Vector4_Copy(&light->position, position);
    if (direction) {
        Vector4_Copy(&light->direction, direction);
        Vector4_Normalize(&light->direction);
    }
    light->spot_inner_angle = spot_inner_angle;
    light->spot_outer_angle = spot_outer_angle;
    light->spot_power = spot_power;
    return index;
}
