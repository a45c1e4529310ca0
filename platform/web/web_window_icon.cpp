// The page's tab shows the page's own icon, so the web build gives its canvas none: an
// icon of no pixels, which Platform_Window_Set_Icon takes as none.
#include "shell/window_icon.h"

const int window_icon_size = 0;
const unsigned char window_icon_rgba[1] = {0};
