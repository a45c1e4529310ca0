// The X server going away under the game. Xlib reports a broken connection to its I/O
// error handler, which must not return (if it does, Xlib exits with status 1), and
// reports errors on requests to its error handler; a request on a window that another
// program destroyed (xdotool windowclose) fails with BadWindow or BadDrawable. A killed
// client (xdotool windowkill, xkill) and a server that died both break the connection.
//
// Either way the handler runs inside an Xlib call on the game's thread, where no X call
// may be made, so it only calls the shell's hook (which writes and closes the log and
// says one line on standard error) and ends the process with _exit: exit would run the
// atexit handlers, SDL's among them, which talk to the server that is gone.
#include "platform/sdl/sdl_x11.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <stdio.h>
#include <unistd.h>

#include "platform/platform.h"

namespace {

struct X11Watch {
    PlatformDisplayLost hook;
    int watching;
    Window window;   // the game's window
    XErrorHandler previous_error;
    XIOErrorHandler previous_io_error;
    char server[128];   // the display's name, for the message
};

X11Watch x11 = {};

[[noreturn]] void Display_Lost(const char* what) {
    if (x11.hook) x11.hook(what);
    _exit(1);
}

int On_Io_Error(Display*) {
    char what[192];
    snprintf(what, sizeof what, "the connection to the X server %s broke", x11.server);
    Display_Lost(what);
}

int On_Error(Display* display, XErrorEvent* error) {
    if (x11.watching && error->resourceid == x11.window &&
        (error->error_code == BadWindow || error->error_code == BadDrawable)) {
        Display_Lost("another program destroyed the game's window");
    }
    // Anything else goes where it went before (SDL's handler, then Xlib's).
    return x11.previous_error ? x11.previous_error(display, error) : 0;
}

}  // namespace

void Platform_Set_Display_Lost_Hook(PlatformDisplayLost hook) { x11.hook = hook; }

void Platform_Sdl_X11_Watch(SDL_Window* window) {
    if (!window) return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    x11.window = info.info.x11.window;
    if (x11.watching) return;
    snprintf(x11.server, sizeof x11.server, "%s", DisplayString(info.info.x11.display));
    x11.previous_error = XSetErrorHandler(On_Error);
    x11.previous_io_error = XSetIOErrorHandler(On_Io_Error);
    x11.watching = 1;
}

void Platform_Sdl_X11_Unwatch() {
    if (!x11.watching) return;
    XSetErrorHandler(x11.previous_error);
    XSetIOErrorHandler(x11.previous_io_error);
    x11.watching = 0;
}
