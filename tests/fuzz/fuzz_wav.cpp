// Fuzzes the WAV reader and the slot table with arbitrary file contents, read from
// memory through the loader's stream entry.
#include "fuzz_common.h"
#include "platform/headless/headless.h"
#include "sound/sound.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    static int opened = 0;
    if (!opened) {
        Fuzz_Open_Log();
        Headless_Reset();
        Sound_Open();
        opened = 1;
    }
    int id = Sound_Load_Wav_Stream(Fuzz_Open_Stream(data, size), "fuzz.wav", 224);
    if (id < -1 || id >= SOUND_SLOT_COUNT) abort();
    if (id >= 0) {
        Sound_Play(id, size & 1, 0, 0, 0);
        Sound_Status(id);
        Sound_Stop(id);
        Sound_Free(id);
    }
    // A slot marked loaded without a buffer stays taken until the next open.
    Sound_Open();
    return 0;
}
