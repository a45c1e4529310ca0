// Headless audio: there is never a device, so the sound module plays silently on the
// virtual clock and every run stays repeatable.
#include "platform/platform.h"

int Platform_Audio_Open(PlatformAudioMixer) { return 0; }
void Platform_Audio_Lock() {}
void Platform_Audio_Unlock() {}
void Platform_Audio_Close() {}
