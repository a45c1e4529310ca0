// The game's main source: the state machine with its prompts and the running frame,
// start-up with its assets, the new-game reset and shutdown.
#include "game/game.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "display/display.h"
#include "input/input.h"
#include "models/models.h"
#include "platform/platform.h"
#include "sound/sound.h"

GameStageHook game_stage_hook = nullptr;
int game_state = GAME_STATE_START;
int esc_count = GAME_DEBOUNCE_IDLE;
int pause_count = GAME_DEBOUNCE_IDLE;
int action_count = GAME_DEBOUNCE_IDLE;
int toggle_count = GAME_DEBOUNCE_IDLE;
int wireframe_on = -1;
int backface_on = 1;
int lighting_on = 1;
int help_on = 1;
int zsort_on = 1;
int lives = 5;
int score = 0;
int donut_count = 0;
float point_light_angle = 0;
float spot_light_angle = 0;

int clouds_left = 0;
int balls_left = 0;
int bees_left = 0;
int donuts_left = 0;

unsigned start_seed = 0;
unsigned last_seed = 0;

int snd_life_lost = -1;
int snd_donut = -1;
int snd_goodbye = -1;
int snd_fire = -1;
int snd_game_over = -1;
int snd_music = -1;
int snd_thunder = -1;
int snd_sting = -1;
int snd_squash = -1;
int snd_help = -1;
int snd_score = -1;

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

// Formatted into these fixed buffers every frame (no allocation).
char status_position[GAME_STATUS_LINE_SIZE];
char status_switches[GAME_STATUS_LINE_SIZE];
char status_score[GAME_STATUS_LINE_SIZE];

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
    {"VEKsound/vekDoh.WAV", &snd_life_lost},
    {"VEKsound/vekMmmDonuts.WAV", &snd_donut},
    {"VEKsound/vekOutAHere.WAV", &snd_goodbye},
    {"VEKsound/vekPop.WAV", &snd_fire},
    {"VEKsound/vekAwwCrap.WAV", &snd_game_over},
    {"VEKsound/STARSNG.WAV", &snd_music},
    {"VEKsound/VEKthunder.WAV", &snd_thunder},
    {"VEKsound/VEKbeeBuzz.WAV", &snd_sting},
    {"VEKsound/VEKpurple.WAV", &snd_squash},
    {"VEKsound/VEKcompDoThat.WAV", &snd_help},
    {"VEKsound/VEKwooHoo.WAV", &snd_score},
};

enum { MESH_LOADER_PLG = 0, MESH_LOADER_COB = 1 };

// The COB files are exported z up with counter-clockwise faces; these flags bring
// them to the engine's y up and clockwise front faces.
const int COB_GAME_FLAGS = COB_SWAP_YZ | COB_INVERT_WINDING;

struct MeshAsset {
    const char* path;
    int loader;
    float scale_x, scale_y, scale_z;
    MeshObject* mesh;
};

const MeshAsset MESH_ASSETS[] = {
    {"VEKmesh/tank2.PLG", MESH_LOADER_PLG, 0.75f, 0.75f, 0.75f, &ship_mesh},
    {"VEKmesh/marker1.PLG", MESH_LOADER_PLG, 3, 3, 3, &marker_mesh},
    {"VEKmesh/bee.PLG", MESH_LOADER_PLG, 3, 3, 3, &bee_mesh},
    {"VEKmesh/ball.COB", MESH_LOADER_COB, 8, 4, 4, &ball_mesh},
    {"VEKmesh/donut.COB", MESH_LOADER_COB, 2, 2, 2, &donut_mesh},
    {"VEKmesh/cloud.COB", MESH_LOADER_COB, 60, 24, 24, &cloud_mesh},
    {"VEKmesh/lightning.PLG", MESH_LOADER_PLG, 3, 13, 3, &lightning_mesh},
    {"VEKmesh/bullet.COB", MESH_LOADER_COB, 1, 1, 1, &bullet_mesh},
    {"VEKmesh/stinger.COB", MESH_LOADER_COB, 2, 2, 2, &stinger_mesh},
};

// The twenty keys whose release returns every debounce counter to its idle value.
const int DEBOUNCED_KEYS[] = {
    DIK_LEFT, DIK_RIGHT, DIK_UP, DIK_DOWN, DIK_LCONTROL, DIK_LMENU, DIK_ESCAPE,
    DIK_R, DIK_P, DIK_PAUSE, DIK_H, DIK_L, DIK_A, DIK_I, DIK_O, DIK_S, DIK_Z,
    DIK_B, DIK_W, DIK_SPACE,
};

// Number keys 1 ... 0 and minus, each playing one sound.
struct SoundKey {
    int key;
    int* slot;
};

const SoundKey SOUND_KEYS[] = {
    {DIK_1, &snd_goodbye}, {DIK_2, &snd_fire}, {DIK_3, &snd_life_lost},
    {DIK_4, &snd_donut}, {DIK_5, &snd_game_over}, {DIK_6, &snd_thunder},
    {DIK_7, &snd_sting}, {DIK_8, &snd_squash}, {DIK_9, &snd_music},
    {DIK_0, &snd_help}, {DIK_MINUS, &snd_score},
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
    esc_count = GAME_DEBOUNCE_IDLE;
    pause_count = GAME_DEBOUNCE_IDLE;
    action_count = GAME_DEBOUNCE_IDLE;
    toggle_count = GAME_DEBOUNCE_IDLE;
}

void Switch_Light(int index) {
    lights[index].state = lights[index].state == 1 ? 0 : 1;
}

// The view and light toggles, in their fixed order; all share toggle_count, so of
// several held together only the first fires in a frame.
void Apply_Toggles() {
    if (Counted_Press(Key_Down(DIK_W), &toggle_count)) {
        wireframe_on = -wireframe_on;
        Clock_Wait(100);
    }
    if (Counted_Press(Key_Down(DIK_B), &toggle_count)) {
        backface_on = -backface_on;
        Clock_Wait(100);
    }
    if (Counted_Press(Key_Down(DIK_L), &toggle_count)) {
        lighting_on = -lighting_on;
        Clock_Wait(100);
    }
    if (Counted_Press(Key_Down(DIK_A), &toggle_count)) {
        Switch_Light(0);
        Clock_Wait(100);
    }
    if (Counted_Press(Key_Down(DIK_I), &toggle_count)) {
        Switch_Light(1);
        Clock_Wait(100);
    }
    if (Counted_Press(Key_Down(DIK_O), &toggle_count)) {
        Switch_Light(2);
        Clock_Wait(100);
    }
    if (Counted_Press(Key_Down(DIK_S), &toggle_count)) {
        Switch_Light(3);
        Clock_Wait(100);
    }
    if (Counted_Press(Key_Down(DIK_H), &toggle_count)) {
        help_on = -help_on;
        if (help_on == 1 && Sound_Status(snd_help) == 0) {
            Sound_Play(snd_help, SOUND_PLAY_ONCE, 0, 0, 0);
        }
    }
    if (Counted_Press(Key_Down(DIK_Z), &toggle_count)) {
        zsort_on = -zsort_on;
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
    lights[2].position.x = Table_Cos(point_light_angle) * 4000;
    lights[2].position.y = 200;
    lights[2].position.z = Table_Sin(point_light_angle) * 4000;
    point_light_angle += 3;
    if (point_light_angle > 360) point_light_angle = 0;

    lights[3].position.x = Table_Cos(spot_light_angle) * 2000;
    lights[3].position.y = 200;
    lights[3].position.z = Table_Sin(spot_light_angle) * 2000;
    spot_light_angle -= 5;
    if (spot_light_angle < 0) spot_light_angle = 360;
}

// "%-07.7d": the '-' makes printf ignore the '0' flag; the precision pads with zeros.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat"
void Draw_Status_Lines() {
    snprintf(status_position, sizeof status_position,
             "pos:[%f, %f, %f] heading:[%f] elev:[%f], polys[%d]",
             camera.position.x, camera.position.y, camera.position.z,
             camera.angles.y, camera.angles.x, triangle_calls);
    snprintf(status_switches, sizeof status_switches,
             "Lighting [%s]: Ambient=%d, Infinite=%d, pOint=%d, Spot=%d | Zsort [%s], BckFceRM [%s] WireFrame [%s]",
             On_Off(lighting_on), lights[0].state, lights[1].state, lights[2].state,
             lights[3].state, On_Off(zsort_on), On_Off(backface_on), On_Off(wireframe_on));
    snprintf(status_score, sizeof status_score,
             "%s  Lives:%-07.7d  Score:%-07.7d  Donuts:%-07.7d",
             "Press ESC to exit.  Press <H> for Help.", lives, score, donut_count);
    Print_Text_Gdi(status_position, 0, 748, STATUS_COLOR, back_surface);
    Print_Text_Gdi(status_switches, 0, 734, STATUS_COLOR, back_surface);
    Print_Text_Gdi(status_score, 0, 0, STATUS_COLOR, back_surface);
}
#pragma GCC diagnostic pop

inline void Stage(int stage) {
    if (game_stage_hook) game_stage_hook(stage);
}

void Run_Frame() {
    // 1-4: the tune, the frame's mark, sky and ground.
    Stage(GAME_STAGE_FILLS);
    if (Sound_Status(snd_music) == 0) {
        Sound_Play(snd_music, SOUND_PLAY_LOOPING, 0, 0, 0);
    }
    Clock_Mark();
    // Sky and ground cover all but the last column and the last row, so only those are
    // cleared to black: the picture is the one a clear of the whole image gives.
    const DisplayRect past_sky_and_ground[2] = {{1023, 0, 32768, 32768}, {0, 767, 1023, 32768}};
    Surface_Fill(back_surface, 0, &past_sky_and_ground[0]);
    Surface_Fill(back_surface, 0, &past_sky_and_ground[1]);
    Surface_Fill_Rect(0, 0, 1023, 384, Pack_Rgb16(SKY_RED, SKY_GREEN, SKY_BLUE) & 0xFFFF,
                      back_surface);
    Surface_Fill_Rect(0, 384, 1023, 767,
                      Pack_Rgb16(GROUND_RED, GROUND_GREEN, GROUND_BLUE) & 0xFFFF, back_surface);

    // 5-7: the idle reset looks at the previous poll's keys.
    Stage(GAME_STAGE_UPDATE);
    Idle_Reset_Counters();
    Keyboard_Poll();
    if (Level_Is_Won()) {
        game_state = GAME_STATE_LEVEL_WON;
    }

    // 8-12: the player's input.
    Render_List_Reset(&render_list);
    Steer_Ship();
    Apply_Toggles();
    Apply_Sound_Keys();
    Start_Jump();
    Fire_Volley();

    // 13-15: motion, lights and the camera.
    Update_Bees();
    Move_Stingers();
    Move_Balls();
    Move_Clouds();
    Update_Shots();
    Count_Down_Respawn();
    Orbit_Lights();
    Camera_Build_Euler_Matrix(&camera, EULER_ZYX);

    // 16: the scene, with the hit tests as each member is placed.
    Stage(GAME_STAGE_SUBMIT);
    Submit_Ship();
    Submit_Bees();
    Submit_Stingers();
    Submit_Balls();
    Submit_Donuts();
    Submit_Clouds();
    Submit_Shots();
    Submit_Markers();

    // 17-21: the render list's stages.
    Stage(GAME_STAGE_BACKFACE);
    if (backface_on == 1) Render_List_Mark_Back_Faces(&render_list, &camera);
    Stage(GAME_STAGE_LIGHTING);
    if (lighting_on == 1) Light_Render_List16(&render_list, lights, 4);
    Stage(GAME_STAGE_CAMERA);
    Render_List_To_Camera(&render_list, &camera);
    Stage(GAME_STAGE_SORT);
    if (zsort_on == 1) Render_List_Sort(&render_list, SORT_MEAN_Z);
    Stage(GAME_STAGE_PROJECT);
    Render_List_Project(&render_list, &camera);
    Render_List_To_Screen(&render_list, &camera);

    // 22-28: text under the scene, the scene, the help on top, presentation, pacing.
    Stage(GAME_STAGE_TEXT);
    Draw_Status_Lines();
    Stage(GAME_STAGE_DRAW);
    Back_Buffer_Lock();
    triangle_calls = 0;
    if (back_lock.pixels) {
        if (wireframe_on == 1) {
            Render_List_Draw_Wire(&render_list, back_lock.pixels, back_lock.pitch);
        } else {
            Render_List_Draw_Solid(&render_list, back_lock.pixels, back_lock.pitch);
        }
    }
    Back_Buffer_Unlock();
    Stage(GAME_STAGE_HELP);
    if (help_on == 1) Show_Help(255, 255, 255, 3);
    Stage(GAME_STAGE_PRESENT);
    Display_Present();
    Stage(GAME_STAGE_END);
    Clock_Wait(33);

    // 29: the keys that leave the running state.
    if (Counted_Press(Key_Down(DIK_ESCAPE), &esc_count)) {
        game_state = GAME_STATE_EXIT_PROMPT;
        Sound_Stop(snd_music);
        return;
    }
    if (Counted_Press(Key_Down(DIK_P) || Key_Down(DIK_PAUSE), &pause_count)) {
        game_state = GAME_STATE_PAUSED;
        Sound_Stop(snd_music);
        return;
    }
    if (Key_Down(DIK_R)) {
        game_state = GAME_STATE_RESTART_PROMPT;
        Sound_Stop(snd_music);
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
    for (;;) {
        if (Platform_Quit_Pending()) return -1;
        Keyboard_Poll();
        for (int i = 0; i < count; i++) {
            if (Key_Down(keys[i])) return i;
        }
        Platform_Sleep(1);
    }
}

const int ANSWER_N_FIRST[] = {DIK_N, DIK_Y};
const int ANSWER_Y_FIRST[] = {DIK_Y, DIK_N};
const int ANSWER_ESC[] = {DIK_ESCAPE};

void Run_Paused() {
    Show_Prompt("Game Paused - P to return to game.");
    Keyboard_Poll();
    if (Counted_Press(Key_Down(DIK_P) || Key_Down(DIK_PAUSE), &pause_count)) {
        game_state = GAME_STATE_RUNNING;
        return;
    }
    // Paused frames are not paced, but each gives the processor a moment away.
    Platform_Sleep(1);
}

void Run_Restart_Prompt() {
    Show_Prompt("Restart Game? Y/N");
    int answer = Wait_For_Answer(ANSWER_N_FIRST, 2);
    if (answer == 0) {
        game_state = GAME_STATE_RUNNING;
    } else if (answer == 1) {
        game_state = GAME_STATE_RESTART;
        Sound_Stop(snd_music);
    }
}

void Run_Exit_Prompt() {
    Show_Prompt("Exit game? Y/N");
    int answer = Wait_For_Answer(ANSWER_Y_FIRST, 2);
    if (answer == 0) {
        game_state = GAME_STATE_EXITING;
        Sound_Stop(snd_music);
    } else if (answer == 1) {
        game_state = GAME_STATE_RUNNING;
    }
}

void Run_Game_Over() {
    Sound_Play(snd_game_over, SOUND_PLAY_ONCE, 0, 0, 0);
    Show_Prompt("Game Over.  Play Again? Y/N");
    int answer = Wait_For_Answer(ANSWER_N_FIRST, 2);
    if (answer == 0) {
        game_state = GAME_STATE_EXITING;
        Sound_Stop(snd_music);
    } else if (answer == 1) {
        game_state = GAME_STATE_RESTART;
    }
}

void Run_Level_Won() {
    Sound_Play(snd_score, SOUND_PLAY_ONCE, 0, 0, 0);
    Wait_For_Sound(snd_score);
    Show_Prompt("Level Won - Hit Esc to continue.");
    if (Wait_For_Answer(ANSWER_ESC, 1) == 0) {
        esc_count = 0;
        game_state = GAME_STATE_NEXT_LEVEL;
    }
}

void Run_Exiting() {
    Sound_Play(snd_goodbye, SOUND_PLAY_ONCE, 0, 0, 0);
    Wait_For_Sound(snd_goodbye);
    Platform_Request_Quit();
    game_state = GAME_STATE_DONE;
}

void Run_Next_Level() {
    int kept_score = score, kept_donuts = donut_count, kept_lives = lives;
    Game_Reset();
    score = kept_score;
    donut_count = kept_donuts;
    lives = kept_lives;
    game_state = GAME_STATE_RUNNING;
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

void Report_Missing_File(const char* path, const char* source_file, int source_line) {
    if (!log_stream) return;
    fprintf(log_stream, "Can't open file: %s\n%s\n%d\n", path, source_file, source_line);
    fflush(log_stream);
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
    last_seed = seed;
    srand(seed);
}

void Game_Reset_Globals() {
    game_state = GAME_STATE_START;
    esc_count = pause_count = action_count = toggle_count = GAME_DEBOUNCE_IDLE;
    wireframe_on = -1;
    backface_on = 1;
    lighting_on = 1;
    help_on = 1;
    zsort_on = 1;
    lives = 5;
    score = 0;
    donut_count = 0;
    point_light_angle = 0;
    spot_light_angle = 0;
    clouds_left = balls_left = bees_left = donuts_left = 0;
    for (const SoundAsset& sa : SOUND_ASSETS) *sa.slot = -1;
    memset(&ship, 0, sizeof ship);
    memset(&up_shot, 0, sizeof up_shot);
    memset(&forward_shot, 0, sizeof forward_shot);
    ship_speed = 0;
    yaw_lead = 0;
    jump_state = -1;
    volley_state = -1;
    memset(balls, 0, sizeof balls);
    memset(bees, 0, sizeof bees);
    memset(stingers, 0, sizeof stingers);
    memset(clouds, 0, sizeof clouds);
    memset(donuts, 0, sizeof donuts);
    lightning_cloud = 0;
    for (const MeshAsset& ma : MESH_ASSETS) memset(ma.mesh, 0, sizeof *ma.mesh);
    render_list.poly_count = 0;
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
    for (const MeshAsset& ma : MESH_ASSETS) {
        Vector4_Set_Point(&scale, ma.scale_x, ma.scale_y, ma.scale_z);
        int loaded = ma.loader == MESH_LOADER_PLG
                         ? Load_Mesh_PLG(ma.mesh, ma.path, &scale, &position)
                         : Load_Mesh_COB(ma.mesh, ma.path, &scale, &position, COB_GAME_FLAGS);
        if (!loaded) {
            Report_Missing_File(ma.path, __FILE__, __LINE__);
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
    clouds_left = GAME_CLOUD_COUNT;
    balls_left = GAME_BALL_COUNT;
    bees_left = GAME_BEE_COUNT;
    donuts_left = GAME_DONUT_COUNT;
    lives = 5;
    score = 0;
    donut_count = 0;
    Reset_Ship();
    Reset_Shots();
    Place_Bees();
    Reset_Stingers();
    Place_Balls();
    Place_Donuts();
    Place_Clouds();
}

int Game_Init() {
    Game_Reset_Globals();

    int missing_device = DEVICE_ALL_OPEN;
    if (!Display_Open(1024, 768, 16, 0)) missing_device = DEVICE_NO_DISPLAY;
    Input_Create();
    if (!Keyboard_Open() && missing_device == DEVICE_ALL_OPEN) missing_device = DEVICE_NO_KEYBOARD;
    Sound_Open();   // without an output device the sound module keeps time silently
    Music_Open();

    start_seed = Clock_Mark();
    Game_Seed(start_seed);

    const char* device_message = missing_device == DEVICE_NO_DISPLAY    ? "Can't open the display."
                                 : missing_device == DEVICE_NO_KEYBOARD ? "Can't open the keyboard."
                                                                        : nullptr;
    if (!Log_Open("Tavrelo.err", nullptr)) {
        if (device_message) fprintf(stderr, "Tavrelo: %s\n", device_message);
        return 0;
    }
    Write_Start_Line();
    // Nobody could see or leave the intro without these devices: give up now.
    if (device_message) {
        Log_Write("\n%s", device_message);
        fprintf(stderr, "Tavrelo: %s\n", device_message);
        return 0;
    }

    Build_Trig_Tables();
    if (!Load_Sounds()) return 0;

    Vector4 cam_position, cam_angles, cam_target;
    Vector4_Set_Point(&cam_position, 0, 40, 0);
    Vector4_Set_Point(&cam_angles, 0, 0, 0);
    Vector4_Set_Point(&cam_target, 0, 0, 0);
    Camera_Init(&camera, 8, &cam_position, &cam_angles, &cam_target, 200, 12000, 120, 1024, 768);
    Render_List_Commit(&render_list);   // no page faults later, when a scene grows

    if (!Load_Meshes()) return 0;
    Init_Lights();
    Build_Rgb_Lookup(16, palette, rgb_lookup);

    Log_Write("\nBefore Do_Intro()");
    Do_Intro();
    Log_Write("\nAfter Do_Intro()");
    return 1;
}

int Game_Frame() {
    switch (game_state) {
    case GAME_STATE_START:
    case GAME_STATE_RESTART:
        Game_Reset();
        game_state = GAME_STATE_RUNNING;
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
    return 1;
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
