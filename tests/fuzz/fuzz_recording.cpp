// Fuzzes the recording reader: the input is a recording's text, loaded for playback and
// then played through to its end the way the game takes its readings and polls.
#include <stdlib.h>
#include <string.h>

#include "display/recording.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    char error[256];
    RecordingInfo info;
    int checked = Recording_Parse((const char*)data, (long)size, "1.0.0", &info, error, (int)sizeof error);
    int loaded = Playback_Load((const char*)data, (long)size, "1.0.0", 0, error, (int)sizeof error);
    if (checked != loaded) abort();
    if (loaded) {
        unsigned char state[256];
        // Alternate as a game would; a wrong kind ends the playback, which must stop for good.
        for (long i = 0; i < 2L * (info.polls + info.readings + info.focus_losses) + 4 && !Playback_Finished();
             i++) {
            if (i % 3 == 0) {
                Recording_Keyboard_Poll(state);
            } else {
                Recording_Focus_Lost();
                Recording_Clock_Reading();
            }
        }
        if (!Playback_Finished()) abort();
    }
    Recording_Stop();
    return 0;
}
