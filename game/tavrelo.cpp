// The game's main source: the state machine with its prompts and the running frame,
// start-up with its assets, the new-game reset and shutdown.
#include "game/game.h"

#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include "display/display.h"
#include "display/recording.h"
#include "input/input.h"
#include "models/models.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "sound/sound.h"

GameStageHook game_stage_hook = nullptr;
const char* game_log_path = "Tavrelo.err";
const char* game_log_notes = nullptr;

AppRecord app;
GameRecord game;
LevelRecord level;

MeshObject ship_mesh;
MeshObject marker_mesh;
MeshObject bee_mesh;
MeshObject ball_mesh;
MeshObject donut_mesh;
MeshObject cloud_mesh;
MeshObject lightning_mesh;
MeshObject bullet_mesh;
MeshObject stinger_mesh;

Camera camera;
RenderList render_list;

namespace {

// Sky and ground of every play frame, as packed pixels (rows 0 ... 383 and 384 ... 766).
const int SKY_RED = 0, SKY_GREEN = 140, SKY_BLUE = 192;
const int GROUND_RED = 103, GROUND_GREEN = 62, GROUND_BLUE = 3;

const int STATUS_COLOR = 0x00FF00;   // 0x00BBGGRR: green
const int PROMPT_COLOR = 0xFFFFFF;
const int PROMPT_X = 724, PROMPT_Y = 738;

// Which device start-up could not open, reported once the log is open.
enum { DEVICE_ALL_OPEN = 0, DEVICE_NO_DISPLAY, DEVICE_NO_KEYBOARD };

struct SoundAsset {
    const char* path;
    int* slot;
};

const SoundAsset SOUND_ASSETS[] = {
    {"VEKsound/vekDoh.WAV", &app.snd_life_lost},
    {"VEKsound/vekMmmDonuts.WAV", &app.snd_donut},
    {"VEKsound/vekOutAHere.WAV", &app.snd_goodbye},
    {"VEKsound/vekPop.WAV", &app.snd_fire},
    {"VEKsound/vekAwwCrap.WAV", &app.snd_game_over},
    {"VEKsound/STARSNG.WAV", &app.snd_music},
    {"VEKsound/VEKthunder.WAV", &app.snd_thunder},
    {"VEKsound/VEKbeeBuzz.WAV", &app.snd_sting},
    {"VEKsound/VEKpurple.WAV", &app.snd_squash},
    {"VEKsound/VEKcompDoThat.WAV", &app.snd_help},
    {"VEKsound/VEKwooHoo.WAV", &app.snd_score},
};

// The COB files are exported z up with counter-clockwise faces; these flags bring
// them to the engine's y up and clockwise front faces.
const int COB_GAME_FLAGS = COB_SWAP_YZ | COB_INVERT_WINDING;

// The twenty keys whose release returns every debounce counter to its idle value.
const int DEBOUNCED_KEYS[] = {
    KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_LCTRL, KEY_LALT, KEY_ESCAPE,
    KEY_R, KEY_P, KEY_PAUSE, KEY_H, KEY_L, KEY_A, KEY_I, KEY_O, KEY_S, KEY_Z,
    KEY_B, KEY_W, KEY_SPACE,
};

// Number keys 1 ... 0 and minus, each playing one sound.
struct SoundKey {
    int key;
    int* slot;
};

const SoundKey SOUND_KEYS[] = {
    {KEY_1, &app.snd_goodbye}, {KEY_2, &app.snd_fire}, {KEY_3, &app.snd_life_lost},
    {KEY_4, &app.snd_donut}, {KEY_5, &app.snd_game_over}, {KEY_6, &app.snd_thunder},
    {KEY_7, &app.snd_sting}, {KEY_8, &app.snd_squash}, {KEY_9, &app.snd_music},
    {KEY_0, &app.snd_help}, {KEY_MINUS, &app.snd_score},
};

inline int Key_Down(int code) { return key_state[code] != 0; }

const char* On_Off(int value) { return value == 1 ? "ON" : "OFF"; }

// The debounce rule: while the key is down the counter rises by one per evaluation,
// and the action fires (counter back to 0) once it exceeds the limit.
int Counted_Press(int key_down, int* counter) {
    if (!key_down) return 0;
    *counter += 1;
    if (*counter > GAME_DEBOUNCE_LIMIT) {
        *counter = 0;
        return 1;
    }
    return 0;
}

void Idle_Reset_Counters() {
    for (int key : DEBOUNCED_KEYS) {
        if (Key_Down(key)) return;
    }
    app.esc_count = GAME_DEBOUNCE_IDLE;
    app.pause_count = GAME_DEBOUNCE_IDLE;
    app.action_count = GAME_DEBOUNCE_IDLE;
    app.toggle_count = GAME_DEBOUNCE_IDLE;
}

void Switch_Light(int index) {
    lights[index].state = lights[index].state == 1 ? 0 : 1;
}

// The view and light toggles, in their fixed order; all share toggle_count, so of
// several held together only the first fires in a frame.
void Apply_Toggles() {
    if (Counted_Press(Key_Down(KEY_W), &app.toggle_count)) {
        app.wireframe_on = -app.wireframe_on;
        Clock_Wait(100);
    }
    if (Counted_Press(Key_Down(KEY_B), &app.toggle_count)) {
        app.backface_on = -app.backface_on;
        Clock_Wait(100);
    }
    if (Counted_Press(Key_Down(KEY_L), &app.toggle_count)) {
        app.lighting_on = -app.lighting_on;
        Clock_Wait(100);
    }
    if (Counted_Press(Key_Down(KEY_A), &app.toggle_count)) {
        Switch_Light(0);
        Clock_Wait(100);
    }
    if (Counted_Press(Key_Down(KEY_I), &app.toggle_count)) {
        Switch_Light(1);
        Clock_Wait(100);
    }
    if (Counted_Press(Key_Down(KEY_O), &app.toggle_count)) {
        Switch_Light(2);
        Clock_Wait(100);
    }
    if (Counted_Press(Key_Down(KEY_S), &app.toggle_count)) {
        Switch_Light(3);
        Clock_Wait(100);
    }
    if (Counted_Press(Key_Down(KEY_H), &app.toggle_count)) {
        app.help_on = -app.help_on;
        if (app.help_on == 1 && Sound_Status(app.snd_help) == 0) {
            Sound_Play(app.snd_help, SOUND_PLAY_ONCE, 0, 0, 0);
        }
    }
    if (Counted_Press(Key_Down(KEY_Z), &app.toggle_count)) {
        app.zsort_on = -app.zsort_on;
        Clock_Wait(100);
    }
}

void Apply_Sound_Keys() {
    for (const SoundKey& sk : SOUND_KEYS) {
        if (Key_Down(sk.key) && Sound_Status(*sk.slot) == 0) {
            Sound_Play(*sk.slot, SOUND_PLAY_ONCE, 0, 0, 0);
        }
    }
}

void Orbit_Lights() {
    lights[2].position.x = Table_Cos(app.point_light_angle) * 4000;
    lights[2].position.y = 200;
    lights[2].position.z = Table_Sin(app.point_light_angle) * 4000;
    app.point_light_angle += 3;
    if (app.point_light_angle > 360) app.point_light_angle = 0;

    lights[3].position.x = Table_Cos(app.spot_light_angle) * 2000;
    lights[3].position.y = 200;
    lights[3].position.z = Table_Sin(app.spot_light_angle) * 2000;
    app.spot_light_angle -= 5;
    if (app.spot_light_angle < 0) app.spot_light_angle = 360;
}

// "%-07.7d": the '-' makes printf ignore the '0' flag; the precision pads with zeros.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat"
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wformat-truncation"   // the line is cut as one format would cut it
#endif
void Draw_Status_Lines() {
    const StatusValues values = {{camera.position.x, camera.position.y, camera.position.z, camera.angles.y, camera.angles.x},
                                 triangle_calls,
                                 {app.lighting_on, lights[0].state, lights[1].state, lights[2].state, lights[3].state,
                                  app.zsort_on, app.backface_on, app.wireframe_on},
                                 {game.lives, game.score, game.donut_count}};
    // Formatting the numbers is most of the lines' cost, so a part is formatted again
    // only when what it shows changed; the first line is its head (the five floats,
    // which a standing ship keeps) and its polygon count.
    StatusValues& last = app.status_values;
    const int all = !app.status_written;
    const int moved = all || memcmp(values.position, last.position, sizeof values.position) != 0;
    if (moved) {
        // Never cut short (the room holds the longest floats), so the line below is
        // the one a single format gives, cut where that one would be.
        snprintf(app.status_position_head, sizeof app.status_position_head,
                 "pos:[%f, %f, %f] heading:[%f] elev:[%f]",
                 camera.position.x, camera.position.y, camera.position.z,
                 camera.angles.y, camera.angles.x);
    }
    if (moved || values.polys != last.polys) {
        snprintf(app.status_position, sizeof app.status_position, "%s, polys[%d]",
                 app.status_position_head, triangle_calls);
    }
    if (all || memcmp(values.switches, last.switches, sizeof values.switches) != 0) {
        snprintf(app.status_switches, sizeof app.status_switches,
                 "Lighting [%s]: Ambient=%d, Infinite=%d, pOint=%d, Spot=%d | Zsort [%s], BckFceRM [%s] WireFrame [%s]",
                 On_Off(app.lighting_on), lights[0].state, lights[1].state, lights[2].state,
                 lights[3].state, On_Off(app.zsort_on), On_Off(app.backface_on), On_Off(app.wireframe_on));
    }
    if (all || memcmp(values.counts, last.counts, sizeof values.counts) != 0) {
        snprintf(app.status_score, sizeof app.status_score,
                 "%s  Lives:%-07.7d  Score:%-07.7d  Donuts:%-07.7d",
                 "Press ESC to exit.  Press <H> for Help.", game.lives, game.score, game.donut_count);
    }
    last = values;
    app.status_written = 1;
    Print_Text_Gdi(app.status_position, 0, 748, STATUS_COLOR, back_surface);
    Print_Text_Gdi(app.status_switches, 0, 734, STATUS_COLOR, back_surface);
    Print_Text_Gdi(app.status_score, 0, 0, STATUS_COLOR, back_surface);
}
#pragma GCC diagnostic pop

inline void Stage(int stage) {
    if (game_stage_hook) game_stage_hook(stage);
}

void Run_Frame() {
    // The tune (restarted after a prompt stopped it), the frame's mark, sky and ground.
    Stage(GAME_STAGE_FILLS);
    if (Sound_Status(app.snd_music) == 0) {
        Sound_Play(app.snd_music, SOUND_PLAY_LOOPING, 0, 0, 0);
    }
    Clock_Mark();
    // Sky and ground cover all but the last column and the last row, so only those are
    // cleared to black: the picture is the one a clear of the whole image gives.
    const DisplayRect past_sky_and_ground[2] = {{GAME_FILL_RIGHT, 0, 32768, 32768},
                                                {0, GAME_FILL_BOTTOM, GAME_FILL_RIGHT, 32768}};
    Surface_Fill(back_surface, 0, &past_sky_and_ground[0]);
    Surface_Fill(back_surface, 0, &past_sky_and_ground[1]);
    Surface_Fill_Rect(0, 0, GAME_FILL_RIGHT, GAME_HORIZON_Y,
                      Pack_Rgb16(SKY_RED, SKY_GREEN, SKY_BLUE) & 0xFFFF, back_surface);
    Surface_Fill_Rect(0, GAME_HORIZON_Y, GAME_FILL_RIGHT, GAME_FILL_BOTTOM,
                      Pack_Rgb16(GROUND_RED, GROUND_GREEN, GROUND_BLUE) & 0xFFFF, back_surface);

    // The debounce counters go idle on the keys of the previous poll, before this one.
    Stage(GAME_STAGE_UPDATE);
    Idle_Reset_Counters();
    Keyboard_Poll();
    if (Level_Is_Won()) {
        app.game_state = GAME_STATE_LEVEL_WON;
    }

    // The player's input.
    Render_List_Reset(&render_list);
    Steer_Ship();
    Apply_Toggles();
    Apply_Sound_Keys();
    Start_Jump();
    Fire_Volley();

    // Motion, the lights' orbits and the camera.
    Update_Bees();
    Move_Stingers();
    Move_Balls();
    Move_Clouds();
    Update_Shots();
    Count_Down_Respawn();
    Orbit_Lights();
    Camera_Build_Euler_Matrix(&camera, EULER_ZYX);

    // The scene, with the hit tests as each member is placed.
    Stage(GAME_STAGE_SUBMIT);
    Submit_Ship();
    Submit_Kind(KIND_BEE);
    Submit_Kind(KIND_STINGER);
    Submit_Kind(KIND_BALL);
    Submit_Kind(KIND_DONUT);
    Submit_Kind(KIND_CLOUD);
    Submit_Shots();
    Submit_Markers();

    // The render list's stages.
    Stage(GAME_STAGE_BACKFACE);
    if (app.backface_on == 1) Render_List_Mark_Back_Faces(&render_list, &camera);
    Stage(GAME_STAGE_LIGHTING);
    if (app.lighting_on == 1) Light_Render_List16(&render_list, lights, 4);
    Stage(GAME_STAGE_CAMERA);
    Render_List_To_Camera(&render_list, &camera);
    Stage(GAME_STAGE_SORT);
    if (app.zsort_on == 1) Render_List_Sort(&render_list, SORT_MEAN_Z);
    Stage(GAME_STAGE_PROJECT);
    Render_List_Project(&render_list, &camera);
    Render_List_To_Screen(&render_list, &camera);

    // Text under the scene, the scene, the help on top, presentation, pacing.
    Stage(GAME_STAGE_TEXT);
    Draw_Status_Lines();
    Stage(GAME_STAGE_DRAW);
    Back_Buffer_Lock();
    triangle_calls = 0;
    if (back_lock.pixels) {
        if (app.wireframe_on == 1) {
            Render_List_Draw_Wire(&render_list, back_lock.pixels, back_lock.pitch);
        } else {
            Render_List_Draw_Solid(&render_list, back_lock.pixels, back_lock.pitch);
        }
    }
    Back_Buffer_Unlock();
    Stage(GAME_STAGE_HELP);
    if (app.help_on == 1) Show_Help(255, 255, 255, 3);
    Stage(GAME_STAGE_PRESENT);
    Display_Present();
    Stage(GAME_STAGE_END);
    Clock_Wait(33);

    // The keys that leave the running state, looked at once the frame is shown.
    if (Counted_Press(Key_Down(KEY_ESCAPE), &app.esc_count)) {
        app.game_state = GAME_STATE_EXIT_PROMPT;
        Sound_Stop(app.snd_music);
    } else if (Counted_Press(Key_Down(KEY_P) || Key_Down(KEY_PAUSE), &app.pause_count)) {
        app.game_state = GAME_STATE_PAUSED;
        Sound_Stop(app.snd_music);
    } else if (Key_Down(KEY_R)) {
        app.game_state = GAME_STATE_RESTART_PROMPT;
        Sound_Stop(app.snd_music);
    } else if (app.game_state == GAME_STATE_RUNNING && Recording_Focus_Lost()) {
        // The window lost the focus: the pause P gives, left again by P counted from 0.
        // A level won or a game lost this frame keeps its prompt, which waits anyway.
        app.pause_count = 0;
        app.game_state = GAME_STATE_PAUSED;
        Sound_Stop(app.snd_music);
    }

    // The pause screen and the prompts draw their line over the picture just shown. The
    // flip pair's other image still holds the frame before it, so it takes a copy of the
    // shown one first; otherwise the prompt would appear over an older frame and the
    // pause screen would alternate between the two.
    if (app.game_state != GAME_STATE_RUNNING) {
        Display_Copy_Shown();
        app.pause_screen_drawn = 0;
    }
}

void Show_Prompt(const char* text) {
    Print_Text_Gdi(text, PROMPT_X, PROMPT_Y, PROMPT_COLOR, back_surface);
    Display_Present();
}

// A prompt's wait: polls until one of the answer keys is down and returns its place in
// the list (earlier keys win when several are down), or -1 when a quit is pending, in
// which case the prompt returns without an answer. Sleeps a little between polls.
int Wait_For_Answer(const int* keys, int count) {
    Platform_Awaiting_Answer(1);
    int answer = -1;
    while (answer < 0 && !Platform_Quit_Pending()) {
        Keyboard_Poll();
        for (int i = 0; i < count && answer < 0; i++) {
            if (Key_Down(keys[i])) answer = i;
        }
        if (answer < 0) Platform_Sleep(1);
    }
    Platform_Awaiting_Answer(0);
    return answer;
}

const int ANSWER_N_FIRST[] = {KEY_N, KEY_Y};
const int ANSWER_Y_FIRST[] = {KEY_Y, KEY_N};
const int ANSWER_ESC[] = {KEY_ESCAPE};

void Run_Paused() {
    // The pause line goes over the held picture once; every later paused frame shows that
    // same picture again, since drawing the line's soft edges over themselves would
    // thicken them from one frame to the next. The second frame copies it into the other
    // image of the flip pair; from then on both images hold it.
    if (app.pause_screen_drawn == 0) {
        Show_Prompt("Game Paused - P to return to game.");
        app.pause_screen_drawn = 1;
    } else if (app.pause_screen_drawn == 1) {
        Display_Copy_Shown();
        Display_Present();
        app.pause_screen_drawn = 2;
    } else {
        Display_Present_Again();
    }
    Keyboard_Poll();
    if (Counted_Press(Key_Down(KEY_P) || Key_Down(KEY_PAUSE), &app.pause_count)) {
        app.game_state = GAME_STATE_RUNNING;
    }
    // No wait of its own: the presentation, held to the display's refresh, paces it.
}

void Run_Restart_Prompt() {
    Show_Prompt("Restart Game? Y/N");
    int answer = Wait_For_Answer(ANSWER_N_FIRST, 2);
    if (answer == 0) {
        app.game_state = GAME_STATE_RUNNING;
    } else if (answer == 1) {
        app.game_state = GAME_STATE_RESTART;
        Sound_Stop(app.snd_music);
    }
}

void Run_Exit_Prompt() {
    Show_Prompt("Exit game? Y/N");
    int answer = Wait_For_Answer(ANSWER_Y_FIRST, 2);
    if (answer == 0) {
        app.game_state = GAME_STATE_EXITING;
        Sound_Stop(app.snd_music);
    } else if (answer == 1) {
        app.game_state = GAME_STATE_RUNNING;
    }
}

void Run_Game_Over() {
    Sound_Play(app.snd_game_over, SOUND_PLAY_ONCE, 0, 0, 0);
    Show_Prompt("Game Over.  Play Again? Y/N");
    int answer = Wait_For_Answer(ANSWER_N_FIRST, 2);
    if (answer == 0) {
        app.game_state = GAME_STATE_EXITING;
        Sound_Stop(app.snd_music);
    } else if (answer == 1) {
        app.game_state = GAME_STATE_RESTART;
    }
}

void Run_Level_Won() {
    Sound_Play(app.snd_score, SOUND_PLAY_ONCE, 0, 0, 0);
    Wait_For_Sound(app.snd_score);
    Show_Prompt("Level Won - Hit Esc to continue.");
    if (Wait_For_Answer(ANSWER_ESC, 1) == 0) {
        app.esc_count = 0;
        app.game_state = GAME_STATE_NEXT_LEVEL;
    }
}

void Run_Exiting() {
    Sound_Play(app.snd_goodbye, SOUND_PLAY_ONCE, 0, 0, 0);
    Wait_For_Sound(app.snd_goodbye);
    Platform_Request_Quit();
    app.game_state = GAME_STATE_DONE;
}

void Run_Next_Level() {
    int kept_score = game.score, kept_donuts = game.donut_count, kept_lives = game.lives;
    Game_Reset();
    game.score = kept_score;
    game.donut_count = kept_donuts;
    game.lives = kept_lives;
    app.game_state = GAME_STATE_RUNNING;
}

void Write_Start_Line() {
    time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    char date[16], clock_text[16];
    strftime(date, sizeof date, "%m/%d/%y", &local);
    strftime(clock_text, sizeof clock_text, "%H:%M:%S", &local);
    fprintf(log_stream, "---START---%s %s---\n", date, clock_text);
    fflush(log_stream);
}

// The entry point's notes, one log message per line (a message has a size limit), and
// a line's end after them, as after the start line, for the account that follows.
void Write_Log_Notes() {
    const char* note = game_log_notes;
    if (!note || !*note) return;
    while (*note) {
        const char* next = strchr(note + 1, '\n');
        int length = next ? (int)(next - note) : (int)strlen(note);
        Log_Write("%.*s", length, note);
        note += length;
    }
    Log_Write("\n");
}

// The asset whose load ended start-up, for the line on standard error.
const char* failed_asset = nullptr;

void Report_Missing_File(const char* path, const char* source_file, int source_line) {
    failed_asset = path;
    if (!log_stream) return;
    fprintf(log_stream, "Can't open file: %s\n%s\n%d\n", path, source_file, source_line);
    fflush(log_stream);
}

// The device's message with the platform's reason when it gave one: "Can't open the
// display: no graphical session (DISPLAY is not set)."
void Device_Sentence(const char* message, const char* reason, char* out, size_t size) {
    if (reason && reason[0]) {
        int length = (int)strlen(message);
        if (length > 0 && message[length - 1] == '.') length--;
        snprintf(out, size, "%.*s: %s.", length, message, reason);
    } else {
        snprintf(out, size, "%s", message);
    }
}

// The one line on standard error of a start-up that ended early after the log opened:
// the reason, and where the log with the details is.
void Say_Start_Failure(const char* reason) {
    char log_path[PATH_MAX + 64];
    Platform_Absolute_Path(game_log_path, log_path, (int)sizeof log_path);
    fprintf(stderr, "Tavrelo: %s Details are in the log %s\n", reason, log_path);
}

void Say_Asset_Failure() {
    char asset[PATH_MAX + 64], reason[PATH_MAX + 128];
    Platform_Absolute_Path(failed_asset ? failed_asset : "?", asset, (int)sizeof asset);
    snprintf(reason, sizeof reason, "Can't open file: %s.", asset);
    Say_Start_Failure(reason);
}

// The log could not be opened (error is its errno): start-up ends with nothing logged.
void Say_Log_Failure(const char* device_message, int error) {
    char log_path[PATH_MAX + 64];
    Platform_Absolute_Path(game_log_path, log_path, (int)sizeof log_path);
    if (device_message) {
        fprintf(stderr, "Tavrelo: %s And can't write the log %s: %s.\n", device_message, log_path,
                strerror(error));
    } else {
        fprintf(stderr, "Tavrelo: Can't write the log %s: %s.\n", log_path, strerror(error));
    }
}

void Init_Lights() {
    Lights_Reset();
    Vector4 direction, position;
    Light_Init(0, LIGHT_ON, LIGHT_AMBIENT, 0x64646400, 0, 0, nullptr, nullptr, 0, 0, 0, 0, 0, 0);
    Vector4_Set_Point(&direction, -1, 0, -1);
    direction.w = 0;
    Light_Init(1, LIGHT_ON, LIGHT_INFINITE, 0, 0x64646400, 0, nullptr, &direction, 0, 0, 0, 0, 0, 0);
    Vector4_Set_Point(&position, 0, 200, 0);
    position.w = 0;
    Light_Init(2, LIGHT_ON, LIGHT_POINT, 0, 0x00FF0000, 0, &position, nullptr, 0, 0.001f, 0, 0, 0, 1);
    Light_Init(3, LIGHT_ON, LIGHT_SPOT, 0, 0xFF000000, 0, &position, &direction, 0, 0.001f, 0, 0, 0, 1);
}

}  // namespace

void Game_Seed(unsigned seed) {
    app.last_seed = seed;
    srand(seed);
}

void Game_Reset_Globals() {
    static const AppRecord app_defaults;
    app = app_defaults;   // a copy of the defaults, not a temporary: the record is large
    game = GameRecord{};
    level = LevelRecord{};
    for (const EntityKind& kind : entity_kinds) memset(kind.mesh, 0, sizeof *kind.mesh);
    render_list.poly_count = 0;
    num_materials = 0;   // every start-up appends the COB meshes' materials
}

int Load_Sounds() {
    for (const SoundAsset& sa : SOUND_ASSETS) {
        *sa.slot = Sound_Load_Wav(sa.path, 224);
        if (*sa.slot == -1) {
            Report_Missing_File(sa.path, __FILE__, __LINE__);
            return 0;
        }
    }
    return 1;
}

int Load_Meshes() {
    Vector4 scale, position;
    Vector4_Zero_Point(&position);
    for (const EntityKind& kind : entity_kinds) {
        const MeshFile& file = kind.file;
        Vector4_Set_Point(&scale, file.scale_x, file.scale_y, file.scale_z);
        int loaded = file.loader == MESH_LOADER_PLG
                         ? Load_Mesh_PLG(kind.mesh, file.path, &scale, &position)
                         : Load_Mesh_COB(kind.mesh, file.path, &scale, &position, COB_GAME_FLAGS);
        if (!loaded) {
            Report_Missing_File(file.path, __FILE__, __LINE__);
            return 0;
        }
    }
    return 1;
}

int Wait_For_Sound(int id) {
    for (;;) {
        int status = Sound_Status(id);
        // A slot without a sound reports -1, which would never clear.
        if (status == -1) return 1;
        if ((status & (SOUND_STATUS_PLAYING | SOUND_STATUS_LOOPING)) == 0) return 1;
        if (Platform_Quit_Pending()) return 1;
        Platform_Sleep(1);
    }
}

void Game_Reset() {
    // The level's defaults are its start: the targets' counts, the ship respawning, both
    // shots and every stinger at rest.
    level = LevelRecord{};
    game = GameRecord{};
    // Placement draws random numbers in this order.
    Place_Kind(KIND_BEE);
    Place_Kind(KIND_BALL);
    Place_Kind(KIND_DONUT);
    Place_Kind(KIND_CLOUD);
}

int Game_Init() {
    Game_Reset_Globals();

    int missing_device = DEVICE_ALL_OPEN;
    if (!Display_Open(GAME_SCREEN_WIDTH, GAME_SCREEN_HEIGHT, 16, 0)) missing_device = DEVICE_NO_DISPLAY;
    Input_Create();
    if (!Keyboard_Open() && missing_device == DEVICE_ALL_OPEN) missing_device = DEVICE_NO_KEYBOARD;
    // A game that cannot be shown or played gives up below, once the log is open; it
    // leaves the sound device alone, whose own complaints would bury the reason.
    if (missing_device == DEVICE_ALL_OPEN) {
        Sound_Open();   // without an output device the sound module keeps time silently
        Music_Open();
    }

    app.start_seed = Clock_Mark();
    Game_Seed(app.start_seed);

    const char* device_message = missing_device == DEVICE_NO_DISPLAY    ? "Can't open the display."
                                 : missing_device == DEVICE_NO_KEYBOARD ? "Can't open the keyboard."
                                                                        : nullptr;
    char device_sentence[320] = "";
    if (device_message) {
        Device_Sentence(device_message, missing_device == DEVICE_NO_DISPLAY ? Platform_Display_Error() : "",
                        device_sentence, sizeof device_sentence);
    }
    failed_asset = nullptr;
    if (!Log_Open(game_log_path, nullptr)) {
        Say_Log_Failure(device_message ? device_sentence : nullptr, errno);
        return 0;
    }
    Write_Start_Line();
    Write_Log_Notes();
    // Nobody could see or leave the intro without these devices: give up now.
    if (device_message) {
        Log_Write("\n%s", device_message);
        Say_Start_Failure(device_sentence);
        return 0;
    }

    Build_Trig_Tables();
    if (!Load_Sounds()) {
        Say_Asset_Failure();
        return 0;
    }

    Vector4 cam_position, cam_angles, cam_target;
    Vector4_Set_Point(&cam_position, 0, 40, 0);
    Vector4_Set_Point(&cam_angles, 0, 0, 0);
    Vector4_Set_Point(&cam_target, 0, 0, 0);
    Camera_Init(&camera, 8, &cam_position, &cam_angles, &cam_target, 200, 12000, 120, GAME_SCREEN_WIDTH, GAME_SCREEN_HEIGHT);
    Render_List_Commit(&render_list);   // no page faults later, when a scene grows

    if (!Load_Meshes()) {
        Say_Asset_Failure();
        return 0;
    }
    Init_Lights();
    Build_Rgb_Lookup(16, palette, rgb_lookup);

    Log_Write("\nBefore Do_Intro()");
    Do_Intro();
    Log_Write("\nAfter Do_Intro()");
    return 1;
}

int Game_Frame() {
    const int running = app.game_state == GAME_STATE_RUNNING;
    switch (app.game_state) {
    case GAME_STATE_START:
    case GAME_STATE_RESTART:
        Game_Reset();
        app.game_state = GAME_STATE_RUNNING;
        break;
    case GAME_STATE_NEXT_LEVEL:
        Run_Next_Level();
        break;
    case GAME_STATE_RUNNING:
        Run_Frame();
        break;
    case GAME_STATE_PAUSED:
        Run_Paused();
        break;
    case GAME_STATE_RESTART_PROMPT:
        Run_Restart_Prompt();
        break;
    case GAME_STATE_EXIT_PROMPT:
        Run_Exit_Prompt();
        break;
    case GAME_STATE_GAME_OVER:
        Run_Game_Over();
        break;
    case GAME_STATE_LEVEL_WON:
        Run_Level_Won();
        break;
    case GAME_STATE_EXITING:
        Run_Exiting();
        break;
    default:   // DONE: nothing until the loop ends
        break;
    }
    // A focus loss only pauses a running game: one while paused or inside a prompt
    // (which waits for its answer anyway) is let go, not kept for the frame after it.
    if (!running) Recording_Focus_Lost();
    return 1;
}

void Game_Display_Lost(const char* what) {
    Log_Write("\nDisplay lost: %s.", what);
    Log_Close();
    char log_path[PATH_MAX + 64];
    Platform_Absolute_Path(game_log_path, log_path, (int)sizeof log_path);
    fprintf(stderr, "Tavrelo: The display was lost: %s. Details are in the log %s\n", what, log_path);
}

int Game_Shutdown() {
    Sound_Stop_All();
    Sound_Free_All();
    Sound_Close();
    Music_Unload_All();
    Music_Close();
    Keyboard_Close();
    Input_Release();
    Display_Close();
    Log_Close();
    return 1;
}
