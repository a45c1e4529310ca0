// Shared by the game's scenario tests: a private working directory holding the real
// assets (so "VEKmesh/..." resolves and each test writes its own "Tavrelo.err"), a
// scripted keyboard on the headless backend, and small helpers to stage the world.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <filesystem>
#include <initializer_list>
#include <string>

#include "display/display.h"
#include "file_support.h"
#include "game/game.h"
#include "input/input.h"
#include "models/models.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "sound/sound.h"

namespace game_test {

namespace fs = std::filesystem;

// The keys every poll reports, until the script is ended (the next poll then fails
// and a quit becomes pending, as when the window is closed). A game that keeps
// polling far beyond any scenario's need also ends its script, so a prompt waiting
// for an answer that never comes fails the test instead of hanging it.
inline unsigned char script_keys[256];
inline int script_running = 1;
// Keys that appear only from this poll number on (-1: none).
inline int late_keys_from = -1;
inline unsigned char late_keys[256];

const int SCRIPT_MAX_POLLS = 100000;

inline int Script_Source(int poll, unsigned char state[256]) {
    if (!script_running || poll >= SCRIPT_MAX_POLLS) return 0;
    if (late_keys_from >= 0 && poll >= late_keys_from) {
        memcpy(state, late_keys, 256);
    } else {
        memcpy(state, script_keys, 256);
    }
    return 1;
}

inline void Hold(std::initializer_list<int> keys) {
    memset(script_keys, 0, sizeof script_keys);
    for (int k : keys) script_keys[k] = 0x80;
}

inline void Hold_Later(int polls_from_now, std::initializer_list<int> keys) {
    memset(late_keys, 0, sizeof late_keys);
    for (int k : keys) late_keys[k] = 0x80;
    late_keys_from = Headless_Keyboard_Reads() + polls_from_now;
}

// Milliseconds of the virtual clock one call takes.
inline uint32_t Timed_Frame() {
    uint32_t before = Headless_Peek_Ticks();
    Game_Frame();
    return Headless_Peek_Ticks() - before;
}

// How long a loaded sound plays, in milliseconds (8-bit mono at 11025 Hz).
inline uint32_t Sound_Ms(int id) { return (uint32_t)((long long)sound_slots[id].size * 1000 / 11025); }

// Everything but the ship leaves the world; the level's target counters stay as they
// are, so the level is not won by this.
inline void Clear_World() {
    for (const EntityKind& kind : entity_kinds) {
        for (int i = 0; i < kind.count; i++) kind.members[i].state = 0;
    }
}

// Puts one member at a place, standing still.
inline void Stage(GameEntity* e, float x, float y, float z) {
    e->state = 1;
    e->pos = {x, y, z};
    e->vel = {0, 0, 0};
    e->track_count = 0;
}

// A private working directory with the build's assets linked in; 'skip' names a mesh
// file left out of VEKmesh/.
class GameDir : public ::testing::Test {
protected:
    fs::path old_dir;
    fs::path dir;

    void Make_Dir(const char* skip_mesh) {
        old_dir = fs::current_path();
        char pattern[] = "/tmp/tavrelo_game_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        fs::path build = TAVRELO_BUILD_DIR;
        fs::create_directory(dir / "VEKmesh");
        for (const auto& entry : fs::directory_iterator(build / "VEKmesh")) {
            if (skip_mesh && entry.path().filename() == skip_mesh) continue;
            fs::create_symlink(entry.path(), dir / "VEKmesh" / entry.path().filename());
        }
        fs::create_directory_symlink(build / "VEKsound", dir / "VEKsound");
        fs::current_path(dir);
    }

    void SetUp() override {
        Headless_Reset();
        Headless_Set_Key_Source(Script_Source);
        Hold({});
        script_running = 1;
        late_keys_from = -1;
    }

    void TearDown() override {
        if (!old_dir.empty()) fs::current_path(old_dir);
        if (!dir.empty()) fs::remove_all(dir);
    }

    std::string Log() { return Read_Whole_File((dir / "Tavrelo.err").string()); }
};

// The game started with the real assets: Esc leaves the intro, then no key is down.
class GameRun : public GameDir {
protected:
    int started = 0;

    void SetUp() override {
        GameDir::SetUp();
        Make_Dir(nullptr);
        Hold({KEY_ESCAPE});
        ASSERT_EQ(Game_Init(), 1);
        started = 1;
        Hold({});
    }

    void TearDown() override {
        if (started) Game_Shutdown();
        GameDir::TearDown();
    }

    // The first call resets, then one running frame with no key down, so the next
    // frame starts from released keys.
    void Start_Playing() {
        Game_Frame();
        ASSERT_EQ(app.game_state, GAME_STATE_RUNNING);
        Game_Frame();
    }

    // Frames until the ship has respawned, with nothing else in the world.
    void Until_Ship_Active() {
        Start_Playing();
        Clear_World();
        for (int i = 0; i < 40 && level.ship.state != SHIP_ACTIVE; i++) Game_Frame();
        ASSERT_EQ(level.ship.state, SHIP_ACTIVE);
        Game_Frame();   // places the active ship
    }
};

}  // namespace game_test
