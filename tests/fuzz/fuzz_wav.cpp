// Fuzzes the WAV reader and the slot table with arbitrary file contents.
#include "fuzz_common.h"
#include "platform/headless/headless.h"
#include "sound/sound.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    static int opened = 0;
    if (!opened) {
        Headless_Reset();
        Sound_Open();
        opened = 1;
    }
    const char* path = Fuzz_Write_File(data, size);
    int id = Sound_Load_Wav(path, 224);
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
