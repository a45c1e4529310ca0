// Browser backend: the platform seam on a web page, talking to the browser directly.
//   display   each presented image converted to RGBA and put on the page's canvas,
//             at most one presentation per animation frame of the browser;
//   keyboard  key events by physical key (KeyboardEvent.code) onto PC set-1 scan
//             codes, kept as one 256-byte snapshot that every read copies;
//   time      performance.now(); every wait gives the page back to the browser (the
//             build runs the game under Asyncify, so the game's blocking waits stay as
//             they are);
//   audio     the mixer's 8-bit 11025 Hz output queued on Web Audio a little ahead of
//             the audio clock, pumped from the game's own thread whenever it waits, so
//             the mixer never runs beside the game and the audio lock has nothing to do.
//             Until the page may play sound (after the first key press), and wherever
//             the audio clock stands still, the mixer is run on the wall clock and its
//             output dropped, so sounds still end when they would have been heard to end.
// The page (tavrelo.html) supplies the canvas, shows the end of the game and offers the
// log for download; the log's lines also go to the browser console.
#include <emscripten.h>
#include <stdlib.h>
#include <string.h>

#include "display/pixel.h"
#include "platform/platform.h"
#include "platform/window_control.h"
#include "platform/web/web_keys.h"

// ---- The browser side --------------------------------------------------------------

EM_JS(int, web_window_open, (const char* title), {
    var tv = Module.tv = Module.tv || {};
    tv.canvas = Module.canvas || document.getElementById("canvas");
    if (!tv.canvas) return 0;
    document.title = UTF8ToString(title);
    tv.keys = new Uint8Array(256);
    tv.keymap = {};
    tv.frames = 0;
    tv.frame_waiter = null;
    // Counts for the page's tests: what the game read and showed, and the keys it got.
    tv.polls = 0;
    tv.polls_holding = 0;   // polls that found a key held
    tv.presents = 0;
    tv.key_downs = 0;
    tv.key_ups = 0;
    var tick = function() {
        tv.frames++;
        var w = tv.frame_waiter;
        tv.frame_waiter = null;
        if (w) w();
        requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
    // A zero-delay way back into the game: a timer set from a message handler is not
    // nested in other timers, so the browser does not stretch short sleeps to 4 ms.
    tv.channel = new MessageChannel();
    tv.after_message = null;
    tv.channel.port1.onmessage = function() {
        var f = tv.after_message;
        tv.after_message = null;
        if (f) f();
    };
    var toggle_fullscreen = function() {
        if (document.fullscreenElement) {
            document.exitFullscreen();
        } else {
            var target = tv.canvas.parentElement || tv.canvas;
            if (target.requestFullscreen) target.requestFullscreen().catch(function() {});
        }
    };
    var ours = function() {
        var a = document.activeElement;
        return a === tv.canvas || a === document.body || a === null;
    };
    window.addEventListener("keydown", function(e) {
        if (tv.audio && tv.audio.state !== "running") tv.audio.resume();
        var scan_code = tv.keymap[e.code];
        tv.key_downs++;
        if (scan_code !== undefined) tv.keys[scan_code] = 0x80;
        if (!ours()) return;
        if (e.code === "F11" || ((e.code === "Enter" || e.code === "NumpadEnter") && e.altKey)) {
            if (!e.repeat) toggle_fullscreen();
            e.preventDefault();
        } else if (scan_code !== undefined) {
            e.preventDefault();
        }
    }, true);
    window.addEventListener("keyup", function(e) {
        var scan_code = tv.keymap[e.code];
        tv.key_ups++;
        if (scan_code !== undefined) {
            tv.keys[scan_code] = 0;
            if (ours()) e.preventDefault();
        }
    }, true);
    // Key releases are not seen while the page has no focus: nothing stays held.
    window.addEventListener("blur", function() { tv.keys.fill(0); });
    tv.canvas.addEventListener("mousedown", function() { tv.canvas.focus(); });
    tv.canvas.focus();
    // The log's lines to the console as they are written (messages begin with a
    // newline, so a line is complete when the next one starts or the file closes).
    var log_name = Module.logFile || "/Tavrelo.err";
    var pending = "";
    var newline = String.fromCharCode(10);   // backslash escapes do not survive the build
    var flush_lines = function(all) {
        var lines = pending.split(newline);
        pending = all ? "" : lines.pop();
        for (var i = 0; i < lines.length; i++) {
            if (lines[i].length) console.log(lines[i]);
        }
    };
    var write = FS.write, close = FS.close;
    FS.write = function(stream, buffer, offset, length, position, canOwn) {
        var n = write.apply(this, arguments);
        if (stream.path === log_name && n > 0) {
            pending += String.fromCharCode.apply(null, buffer.subarray(offset, offset + n));
            flush_lines(false);
        }
        return n;
    };
    FS.close = function(stream) {
        if (stream.path === log_name) flush_lines(true);
        return close.apply(this, arguments);
    };
    return 1;
});

EM_JS(void, web_window_close, (), {
    if (Module.onGameEnd) Module.onGameEnd();
});

EM_JS(void, web_bind_key, (const char* code, int scan_code), {
    Module.tv.keymap[UTF8ToString(code)] = scan_code;
});

EM_JS(void, web_keys_copy, (unsigned char* state), {
    var tv = Module.tv;
    tv.polls++;
    for (var i = 0; i < 256; i++) {
        if (tv.keys[i]) {
            tv.polls_holding++;
            break;
        }
    }
    HEAPU8.set(tv.keys, state);
});

EM_JS(int, web_display_open, (int width, int height), {
    var tv = Module.tv;
    tv.canvas.width = width;
    tv.canvas.height = height;
    tv.context = tv.canvas.getContext("2d", {alpha: false});
    tv.image = null;
    return tv.context ? 1 : 0;
});

EM_JS(void, web_display_put, (const unsigned char* rgba, int width, int height), {
    var tv = Module.tv;
    // A view on the module's memory, made again only when the memory has grown.
    if (!tv.image || tv.image_buffer !== HEAPU8.buffer || tv.image_at !== rgba ||
        tv.image.width !== width || tv.image.height !== height) {
        tv.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width, height);
        tv.image_buffer = HEAPU8.buffer;
        tv.image_at = rgba;
    }
    tv.context.putImageData(tv.image, 0, 0);
    tv.presents++;
});

EM_JS(int, web_frame_count, (), { return Module.tv.frames; });

// Until the next animation frame; a hidden page has none, so a tenth of a second at most.
EM_ASYNC_JS(void, web_wait_frame, (), {
    await new Promise(function(resolve) {
        Module.tv.frame_waiter = resolve;
        setTimeout(resolve, 100);
    });
});

EM_ASYNC_JS(void, web_yield, (int ms), {
    var tv = Module.tv;
    await new Promise(function(resolve) {
        tv.after_message = function() { setTimeout(resolve, ms); };
        tv.channel.port2.postMessage(0);
    });
});

EM_JS(int, web_audio_open, (), {
    var tv = Module.tv = Module.tv || {};
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    try {
        tv.audio = new Context();
    } catch (e) {
        return 0;
    }
    tv.audio_next = 0;          // audio-clock time at which the next block starts
    tv.audio_playing = false;   // blocks are being queued on the audio clock
    tv.audio_wall = performance.now();
    tv.audio_carry = 0;
    tv.audio_seen = -1;         // the audio clock at its last change, and when that was
    tv.audio_seen_wall = 0;
    tv.audio_blocks = 0;        // blocks queued to be heard, for the page's tests
    return 1;
});

// How many samples the mixer should produce now (at most max), and whether they are to
// be heard: the sign of the result says so (negative: mix and drop).
EM_JS(int, web_audio_wanted, (int max, int lead_ms, int block), {
    var tv = Module.tv, a = tv.audio;
    if (!a) return 0;
    var now = performance.now();
    var t = a.currentTime;
    if (t !== tv.audio_seen) {
        tv.audio_seen = t;
        tv.audio_seen_wall = now;
    }
    var moving = a.state === "running" && now - tv.audio_seen_wall < 250;
    if (moving) {
        tv.audio_wall = now;
        tv.audio_carry = 0;
        // Starting, or fallen behind the clock: begin again a little ahead of it.
        if (!tv.audio_playing || tv.audio_next < t) {
            tv.audio_next = t + 0.02;
            tv.audio_playing = true;
        }
        var n = Math.floor((t + lead_ms / 1000 - tv.audio_next) * 11025);
        return n < block ? 0 : Math.min(n, max);
    }
    tv.audio_playing = false;
    var owed = (now - tv.audio_wall) * 11.025 + tv.audio_carry;
    tv.audio_wall = now;
    var whole = Math.floor(owed);
    tv.audio_carry = owed - whole;
    return -Math.min(whole, max);
});

EM_JS(void, web_audio_queue, (const unsigned char* samples, int count), {
    var tv = Module.tv, a = tv.audio;
    var buffer = a.createBuffer(1, count, 11025);
    var data = buffer.getChannelData(0);
    for (var i = 0; i < count; i++) data[i] = (HEAPU8[samples + i] - 128) / 128;
    var source = a.createBufferSource();
    source.buffer = buffer;
    source.connect(a.destination);
    source.start(tv.audio_next);
    tv.audio_next += count / 11025;
    tv.audio_blocks++;
});

EM_JS(void, web_audio_close, (), {
    var tv = Module.tv;
    if (tv.audio) tv.audio.close();
    tv.audio = null;
});

// ---- State -------------------------------------------------------------------------

namespace {

enum {
    WEB_AUDIO_LEAD_MS = 60,     // queued ahead of the audio clock
    WEB_AUDIO_BLOCK = 256,      // the smallest block queued (about 23 ms)
    WEB_AUDIO_MAX = 11025,      // the most mixed at once (a second)
    WEB_YIELD_EVERY_MS = 50     // the loop gives the page back at least this often
};

struct WebState {
    int window_open;
    int quit_pending;
    int display_open;
    int width, height;
    unsigned char* rgba;        // the converted image, width x height x 4
    int rgba_valid;             // 1 once rgba holds the last presented image whole
    int lut_format;             // 15 or 16: which image format lut converts
    uint32_t lut[65536];        // 16-bit pixel to RGBA bytes in memory order
    int presented_frame;        // the animation frame of the last presentation
    uint32_t last_yield;        // tick of the last time the page had the processor
    PlatformAudioMixer mixer;
    unsigned char mix[WEB_AUDIO_MAX];
};

WebState web = {};

void Build_Lut(int format) {
    for (int c = 0; c < 65536; c++) {
        int r, g, b;
        Expand_Rgb16((unsigned)c, format, &r, &g, &b);
        web.lut[c] = (uint32_t)r | (uint32_t)g << 8 | (uint32_t)b << 16 | 0xFF000000u;
    }
    web.lut_format = format;
}

// Runs the mixer for the time that has passed and hands its output to the browser.
void Pump_Audio() {
    if (!web.mixer) return;
    int n = web_audio_wanted(WEB_AUDIO_MAX, WEB_AUDIO_LEAD_MS, WEB_AUDIO_BLOCK);
    if (n == 0) return;
    int heard = n > 0;
    if (!heard) n = -n;
    web.mixer(web.mix, n);
    if (heard) web_audio_queue(web.mix, n);
}

void Yield(int ms) {
    Pump_Audio();
    web_yield(ms);
    web.last_yield = Platform_Ticks();
}

}  // namespace

// ---- Window and loop -------------------------------------------------------------

int Platform_Window_Open(const char* title, int, int) {
    if (web.window_open) return 1;
    if (!web_window_open(title)) return 0;
    for (int i = 0; i < WEB_KEY_PAIR_COUNT; i++) web_bind_key(web_key_pairs[i].code, web_key_pairs[i].scan_code);
    web.window_open = 1;
    web.last_yield = Platform_Ticks();
    return 1;
}

void Platform_Window_Close() {
    if (!web.window_open) return;
    Platform_Display_Close();
    web.window_open = 0;
    web_window_close();
}

void* Platform_Window_Handle() { return web.window_open ? &web : nullptr; }

int Platform_Next_Event() {
    if (web.quit_pending) return PLATFORM_EVENT_QUIT;
    // A loop that neither waits nor presents would keep the page from the browser.
    if ((uint32_t)(Platform_Ticks() - web.last_yield) >= WEB_YIELD_EVERY_MS) Yield(0);
    return PLATFORM_EVENT_NONE;
}

// The page's canvas does not go away under the game.
void Platform_Set_Display_Lost_Hook(PlatformDisplayLost) {}

void Platform_Request_Quit() { web.quit_pending = 1; }
int Platform_Quit_Pending() { return web.quit_pending; }

// ---- Display -----------------------------------------------------------------------

int Platform_Display_Open(int width, int height, int) {
    if (!web.window_open || width <= 0 || height <= 0) return 0;
    Platform_Display_Close();
    web.rgba = (unsigned char*)malloc((size_t)width * (size_t)height * 4);
    if (!web.rgba) return 0;
    if (!web_display_open(width, height)) {
        Platform_Display_Close();
        return 0;
    }
    web.width = width;
    web.height = height;
    web.display_open = 1;
    web.presented_frame = -1;
    // The image is plain memory, so the game packs 5.6.5; ?pixel-format=15 on the page's
    // address asks for 5.5.5 instead.
    int format = EM_ASM_INT({ return /[?&]pixel-format=15(&|$)/.test(location.search) ? 15 : 16; });
    return format;
}

int Platform_Present(const uint16_t* pixels, int pitch, int width, int height, int format) {
    return Platform_Present_Rows(pixels, pitch, width, height, format, nullptr);
}

int Platform_Present_Rows(const uint16_t* pixels, int pitch, int width, int height, int format,
                          const unsigned char* unchanged) {
    if (!web.display_open || !pixels || width != web.width || height != web.height || pitch < width * 2)
        return 0;
    Pump_Audio();
    // At most one presentation per animation frame: a second one waits for the next.
    if (web_frame_count() == web.presented_frame) {
        web_wait_frame();
        web.last_yield = Platform_Ticks();
    }
    if (web.lut_format != format) {
        Build_Lut(format);
        web.rgba_valid = 0;
    }
    // Rows said to be as before are already converted, once rgba holds the image before.
    if (!web.rgba_valid) unchanged = nullptr;
    const uint32_t* lut = web.lut;
    for (int y = 0; y < height; y++) {
        if (unchanged && unchanged[y]) continue;
        const uint16_t* src = (const uint16_t*)((const unsigned char*)pixels + (size_t)y * pitch);
        uint32_t* out = (uint32_t*)web.rgba + (size_t)y * width;
        for (int x = width; x > 0; x--) *out++ = lut[*src++];
    }
    web.rgba_valid = 1;
    web_display_put(web.rgba, width, height);
    web.presented_frame = web_frame_count();
    return 1;
}

// The canvas still holds the picture: only the pacing remains.
int Platform_Present_Again() {
    if (!web.display_open || web.presented_frame < 0) return 0;
    Pump_Audio();
    if (web_frame_count() == web.presented_frame) {
        web_wait_frame();
        web.last_yield = Platform_Ticks();
    }
    web.presented_frame = web_frame_count();
    return 1;
}

// The page has no reason beyond the failure itself to give.
const char* Platform_Display_Error() { return ""; }

// The page is always the browser's; full screen is the browser's own (F11, Alt+Enter).
void Platform_Window_Start_Windowed(int) {}
// The page's tab shows the page's own icon.
void Platform_Window_Set_Icon(const unsigned char*, int) {}

void Platform_Display_Close() {
    free(web.rgba);
    web.rgba = nullptr;
    web.rgba_valid = 0;
    web.display_open = 0;
    web.width = web.height = 0;
}

// ---- Keyboard ----------------------------------------------------------------------

int Platform_Keyboard_Open() { return web.window_open; }

int Platform_Keyboard_Read(unsigned char state[256]) {
    if (!web.window_open) return 0;
    Pump_Audio();
    web_keys_copy(state);
    return 1;
}

void Platform_Keyboard_Close() {}

// ---- Time --------------------------------------------------------------------------

uint32_t Platform_Ticks() { return (uint32_t)(uint64_t)emscripten_get_now(); }

void Platform_Sleep(uint32_t ms) { Yield((int)ms); }

// ---- Audio -------------------------------------------------------------------------

int Platform_Audio_Open(PlatformAudioMixer mixer) {
    if (web.mixer) return 1;
    if (!mixer || !web_audio_open()) return 0;
    web.mixer = mixer;
    return 1;
}

// The mixer runs only inside Pump_Audio, on the game's own thread.
void Platform_Audio_Lock() {}
void Platform_Audio_Unlock() {}

void Platform_Audio_Close() {
    if (!web.mixer) return;
    web.mixer = nullptr;
    web_audio_close();
}
