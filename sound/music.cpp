// Music device: the game opens and closes it but never loads or plays a piece, so
// there is no backing service here, only the empty segment table and its lifetime.
#include "sound/sound.h"

MusicSlot music_slots[MUSIC_SLOT_COUNT];
int current_music = -1;

int Music_Open() {
    for (int i = 0; i < MUSIC_SLOT_COUNT; i++) {
        music_slots[i].segment = nullptr;
        music_slots[i].segment_state = nullptr;
        music_slots[i].slot_state = 0;
        music_slots[i].slot_id = i;
    }
    current_music = -1;
    return 1;
}

int Music_Unload_All() {
    for (int i = 0; i < MUSIC_SLOT_COUNT; i++) {
        if (!music_slots[i].segment) continue;
        music_slots[i].segment = nullptr;
        music_slots[i].segment_state = nullptr;
        music_slots[i].slot_state = 0;
    }
    return 1;
}

int Music_Close() {
    Music_Unload_All();
    return 1;
}
