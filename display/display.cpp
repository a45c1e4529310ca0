// The display: two 16-bit images in plain memory (front and back), the packer chosen
// for the platform's pixel format, the back-buffer lock, solid fills with clip lists,
// and presentation through the platform seam.
#include "display/display.h"

#include <stddef.h>
#include <stdlib.h>
#include <string.h>

#include "display/rows.h"
#include "platform/platform.h"

int display_width = 640;
int display_height = 480;
int display_bpp = 8;
int display_windowed = 0;
int pixel_format = PIXEL_FORMAT_565;
PackRgbFunc Pack_Rgb16 = nullptr;

int clip_min_x = 0, clip_min_y = 0;
int clip_max_x = 639, clip_max_y = 479;

DisplaySurface* front_surface = nullptr;
DisplaySurface* back_surface = nullptr;
VideoBuffer back_lock = {nullptr, 0};
unsigned char palette[256][4];

namespace {

enum {
    DISPLAY_MAX_SURFACES = 8,     // the two display images plus off-screen surfaces
    DISPLAY_MAX_CLIPPERS = 8,
    DISPLAY_ROW_ALIGN = 64,       // bytes; rows start on cache-line boundaries
    DISPLAY_PRESENT_TRIES = 8     // a refused presentation is retried this often
};

// Surface and clipper records live in fixed pools; a record is in use while its flag
// is set. The display's own two images come from the surface pool as well.
DisplaySurface surface_pool[DISPLAY_MAX_SURFACES];
int surface_used[DISPLAY_MAX_SURFACES];
DisplayClipper clipper_pool[DISPLAY_MAX_CLIPPERS];
int clipper_used[DISPLAY_MAX_CLIPPERS];

DisplaySurface* Surface_Allocate(int width, int height)
{
    if (width <= 0 || height <= 0 || width > 32768 || height > 32768) {
        return nullptr;
    }
    for (int i = 0; i < DISPLAY_MAX_SURFACES; i++) {
        if (surface_used[i]) {
            continue;
        }
        int pitch = (width * 2 + DISPLAY_ROW_ALIGN - 1) / DISPLAY_ROW_ALIGN * DISPLAY_ROW_ALIGN;
        size_t bytes = (size_t)pitch * (size_t)height;
        uint16_t* pixels = (uint16_t*)aligned_alloc(DISPLAY_ROW_ALIGN, bytes);
        if (pixels == nullptr) {
            return nullptr;
        }
        memset(pixels, 0, bytes);
        DisplaySurface* s = &surface_pool[i];
        memset(s, 0, sizeof *s);
        s->pixels = pixels;
        s->pitch = pitch;
        s->width = width;
        s->height = height;
        surface_used[i] = 1;
        return s;
    }
    return nullptr;
}

void Clipper_Release(DisplayClipper* clipper)
{
    for (int i = 0; i < DISPLAY_MAX_CLIPPERS; i++) {
        if (&clipper_pool[i] == clipper) {
            clipper_used[i] = 0;
        }
    }
}

// Fills [left, right) x [top, bottom) after cutting it to the surface.
void Fill_Box(DisplaySurface* s, int left, int top, int right, int bottom, uint16_t color)
{
    if (left < 0) left = 0;
    if (top < 0) top = 0;
    if (right > s->width) right = s->width;
    if (bottom > s->height) bottom = s->height;
    if (left >= right || top >= bottom) {
        return;
    }
    Rows_Fill(s->pixels, s->pitch >> 1, left, top, right, bottom, color);
}

// Fills the box on the parts of it that the surface's clip list lets through; without a
// clip list only the surface's own bounds cut it.
void Fill_Clipped(DisplaySurface* s, int left, int top, int right, int bottom, uint16_t color)
{
    if (s == nullptr || s->pixels == nullptr) {
        return;
    }
    const DisplayClipper* clipper = s->clipper;
    if (clipper == nullptr) {
        Fill_Box(s, left, top, right, bottom, color);
        return;
    }
    for (int i = 0; i < clipper->count; i++) {
        const DisplayRect* r = &clipper->rects[i];
        Fill_Box(s,
                 left > r->left ? left : r->left,
                 top > r->top ? top : r->top,
                 right < r->right ? right : r->right,
                 bottom < r->bottom ? bottom : r->bottom,
                 color);
    }
}

}  // namespace

int Pack_Rgb565(int r, int g, int b)
{
    return (((r >> 3) & 31) << 11) | (((g >> 2) & 63) << 5) | ((b >> 3) & 31);
}

int Pack_Rgb555(int r, int g, int b)
{
    return (((r >> 3) & 31) << 10) | (((g >> 3) & 31) << 5) | ((b >> 3) & 31);
}

PackRgbFunc Packer_For_Format(int format)
{
    return format == PIXEL_FORMAT_555 ? Pack_Rgb555 : Pack_Rgb565;
}

PackRgbFunc Current_Packer()
{
    return Pack_Rgb16 ? Pack_Rgb16 : Packer_For_Format(pixel_format);
}

DisplaySurface* Offscreen_Surface_Create(int width, int height, int placement, int color_key)
{
    (void)placement;   // everything is plain memory here
    DisplaySurface* s = Surface_Allocate(width, height);
    if (s != nullptr) {
        s->color_key = color_key & 0xFFFF;
    }
    return s;
}

int Surface_Release(DisplaySurface* surface)
{
    for (int i = 0; i < DISPLAY_MAX_SURFACES; i++) {
        if (&surface_pool[i] != surface || !surface_used[i]) {
            continue;
        }
        if (surface->clipper != nullptr) {
            Clipper_Release(surface->clipper);
        }
        Rows_Drop(surface->pixels);
        free(surface->pixels);
        // The record stays (callers may still hold it) but owns no memory any more, so
        // every later fill, lock or presentation on it does nothing.
        memset(surface, 0, sizeof *surface);
        surface_used[i] = 0;
        return 1;
    }
    return 0;
}

DisplayClipper* Surface_Attach_Clip_List(DisplaySurface* surface, int count, const DisplayRect* rects)
{
    if (surface == nullptr || count < 0 || count > DISPLAY_MAX_CLIP_RECTS ||
        (count > 0 && rects == nullptr)) {
        return nullptr;
    }
    DisplayClipper* clipper = nullptr;
    for (int i = 0; i < DISPLAY_MAX_CLIPPERS; i++) {
        if (!clipper_used[i]) {
            clipper_used[i] = 1;
            clipper = &clipper_pool[i];
            break;
        }
    }
    if (clipper == nullptr) {
        return nullptr;
    }
    clipper->count = count;
    clipper->bounds.left = clipper->bounds.top = 64000;
    clipper->bounds.right = clipper->bounds.bottom = -64000;
    for (int i = 0; i < count; i++) {
        clipper->rects[i] = rects[i];
        if (rects[i].left < clipper->bounds.left) clipper->bounds.left = rects[i].left;
        if (rects[i].top < clipper->bounds.top) clipper->bounds.top = rects[i].top;
        if (rects[i].right > clipper->bounds.right) clipper->bounds.right = rects[i].right;
        if (rects[i].bottom > clipper->bounds.bottom) clipper->bounds.bottom = rects[i].bottom;
    }
    if (surface->clipper != nullptr) {
        Clipper_Release(surface->clipper);
    }
    surface->clipper = clipper;
    return clipper;
}

int Palette_Load_Text(const char* path, unsigned char table[256][4])
{
    FILE* file = fopen(path, "r");
    if (file == nullptr) {
        return 0;
    }
    for (int i = 0; i < 256; i++) {
        int r, g, b, flags;
        if (fscanf(file, "%d %d %d %d", &r, &g, &b, &flags) != 4) {
            break;
        }
        table[i][0] = (unsigned char)r;
        table[i][1] = (unsigned char)g;
        table[i][2] = (unsigned char)b;
        table[i][3] = (unsigned char)flags;
    }
    fclose(file);
    return 1;
}

int Display_Open(int width, int height, int bpp, int windowed)
{
    if (front_surface != nullptr || back_surface != nullptr) {
        Display_Close();
    }
    int format = Platform_Display_Open(width, height, windowed);
    if (format == 0) {
        return 0;
    }
    display_width = width;
    display_height = height;
    display_bpp = bpp;
    display_windowed = windowed;

    front_surface = Surface_Allocate(width, height);
    if (front_surface == nullptr) {
        return 0;
    }

    pixel_format = format;
    Log_Write("\npixel format = %d", pixel_format);
    Pack_Rgb16 = Packer_For_Format(pixel_format);
    Log_Write(pixel_format == PIXEL_FORMAT_555 ? "\npixel format = 5.5.5" : "\npixel format = 5.6.5");

    // Full screen the back image is the other half of the flip pair; windowed it is an
    // off-screen surface copied to the front on presentation. Both are plain memory.
    back_surface = windowed ? Offscreen_Surface_Create(width, height, 0, 0)
                            : Surface_Allocate(width, height);
    if (back_surface == nullptr) {
        return 0;
    }

    if (bpp == 8) {
        memset(palette, 0, sizeof palette);
        Palette_Load_Text("PALDATA2.PAL", palette);
        if (windowed) {
            // The system keeps the first and last ten entries for itself.
            for (int i = 0; i < 10; i++) {
                palette[i][3] = 2;
                palette[255 - i][3] = 2;
            }
        }
    }

    if (!windowed) {
        Surface_Fill(front_surface, 0, nullptr);
    }
    Surface_Fill(back_surface, 0, nullptr);

    clip_min_x = 0;
    clip_max_x = width - 1;
    clip_min_y = 0;
    clip_max_y = height - 1;

    DisplayRect screen = {0, 0, width, height};
    Surface_Attach_Clip_List(back_surface, 1, &screen);
    // Without room for it the display only knows less: every row is compared.
    Rows_Open(width, height, front_surface->pixels, back_surface->pixels);
    return 1;
}

int Display_Close()
{
    back_lock.pixels = nullptr;
    back_lock.pitch = 0;
    // The platform may keep the last shown image until it closes, so it closes before
    // the images' memory goes.
    Platform_Display_Close();
    Rows_Close();
    if (back_surface != nullptr) {
        Surface_Release(back_surface);
    }
    if (front_surface != nullptr) {
        Surface_Release(front_surface);
    }
    return 1;
}

int Display_Present()
{
    if (front_surface == nullptr || back_surface == nullptr ||
        front_surface->pixels == nullptr || back_surface->pixels == nullptr) {
        return 0;
    }
    if (back_surface->locked || front_surface->locked) {
        return 0;
    }
    // Which rows are as in the image shown last, for the platform to skip.
    const unsigned char* unchanged = Rows_Unchanged(back_surface->pixels);
    if (display_windowed) {
        memcpy(front_surface->pixels, back_surface->pixels,
               (size_t)back_surface->pitch * (size_t)back_surface->height);
        Rows_Copied(front_surface->pixels, back_surface->pixels);
    } else {
        // The flip: the finished image becomes the front and the old front becomes the
        // drawing image. The records keep their identity (and the back one its clip
        // list); only the memory changes hands.
        uint16_t* shown = back_surface->pixels;
        back_surface->pixels = front_surface->pixels;
        front_surface->pixels = shown;
    }
    int shown = 0;
    for (int attempt = 0; attempt < DISPLAY_PRESENT_TRIES && !shown; attempt++) {
        if (attempt > 0) {
            Platform_Sleep(1);
        }
        shown = Platform_Present_Rows(front_surface->pixels, front_surface->pitch,
                                      front_surface->width, front_surface->height, pixel_format,
                                      unchanged);
    }
    Rows_Presented(front_surface->pixels, shown);
    Rows_Begin(back_surface->pixels);
    // A flip reports no failure: a frame the platform kept refusing is simply lost.
    return display_windowed ? shown : 1;
}

int Display_Present_Again()
{
    if (front_surface == nullptr || front_surface->pixels == nullptr) {
        return 0;
    }
    if (Platform_Present_Again()) {
        return 1;
    }
    return Platform_Present(front_surface->pixels, front_surface->pitch, front_surface->width,
                            front_surface->height, pixel_format);
}

int Display_Copy_Shown()
{
    if (front_surface == nullptr || back_surface == nullptr ||
        front_surface->pixels == nullptr || back_surface->pixels == nullptr ||
        back_surface->locked) {
        return 0;
    }
    memcpy(back_surface->pixels, front_surface->pixels,
           (size_t)back_surface->pitch * (size_t)back_surface->height);
    Rows_Copied(back_surface->pixels, front_surface->pixels);
    return 1;
}

int Surface_Fill(DisplaySurface* surface, int color, const DisplayRect* rect)
{
    if (surface == nullptr || surface->pixels == nullptr) {
        return 1;
    }
    if (rect == nullptr) {
        Fill_Clipped(surface, 0, 0, surface->width, surface->height, (uint16_t)(color & 0xFFFF));
    } else {
        Fill_Clipped(surface, rect->left, rect->top, rect->right, rect->bottom,
                     (uint16_t)(color & 0xFFFF));
    }
    return 1;
}

int Surface_Fill_Rect(int x1, int y1, int x2, int y2, int color, DisplaySurface* surface)
{
    Fill_Clipped(surface, x1, y1, x2, y2, (uint16_t)color);
    return 1;
}

uint16_t* Back_Buffer_Lock()
{
    if (back_lock.pixels != nullptr) {
        return back_lock.pixels;
    }
    if (back_surface == nullptr || back_surface->pixels == nullptr) {
        return nullptr;
    }
    back_surface->locked = 1;
    back_lock.pixels = back_surface->pixels;
    back_lock.pitch = back_surface->pitch;
    return back_lock.pixels;
}

int Back_Buffer_Unlock()
{
    if (back_surface == nullptr || !back_surface->locked) {
        return 0;
    }
    back_surface->locked = 0;
    back_lock.pixels = nullptr;
    back_lock.pitch = 0;
    return 1;
}
