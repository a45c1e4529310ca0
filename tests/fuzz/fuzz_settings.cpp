// Fuzzes the settings file: any bytes read as a file, rewritten with a change, and the
// rewrite read again must give the values it was written from.
#include <stdlib.h>
#include <string.h>

#include "shell/settings.h"

static ShellSettings first, again;
static char text[SETTINGS_MAX_BYTES];

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    Settings_Parse((const char*)data, (int)(size > 1000000 ? 1000000 : size), "fuzz.ini", &first);
    if (strlen(first.notes) >= sizeof first.notes) abort();
    if (first.platform.volume < 0 || first.platform.volume > PLATFORM_VOLUME_MAX) abort();
    Settings_Change(&first, PLATFORM_SETTING_VOLUME, (int)(size % 101));
    int n = Settings_Format(&first, text, (int)sizeof text);
    if (n < 0) return 0;   // grown past the largest file: never written
    Settings_Parse(text, n, "fuzz.ini", &again);
    if (memcmp(&again.platform, &first.platform, sizeof first.platform) != 0) abort();
    if (again.fullscreen != first.fullscreen) abort();
    return 0;
}
