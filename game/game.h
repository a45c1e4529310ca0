// Game: the state machine and its prompts, start-up and shutdown of the whole system,
// the ship, the world's entities, the rules of play, and the intro and help screens.
//
// Owns: the game state and its debounce counters and view switches, the remaining-
// target counters, the sound slot ids, the nine mesh objects, the one camera and the
// one render list, the ship and shot records, the entity tables and the seeds of the
// random generator. All of it is plain global state on the one game thread.
//
// Lifetime: Game_Init (once, before the shell's loop) restores every global to its
// start-of-process value, then opens the devices and loads the assets; Game_Reset (a
// new game or level) re-places the world; Game_Shutdown releases the devices.
#pragma once
#include "math/mathlib.h"
#include "pipeline/pipeline.h"

int Game_Init();       // 1 when ready; anything else when start-up was given up
int Game_Frame();      // one step of the state machine; always 1
int Game_Shutdown();   // releases everything Game_Init opened; 1

// Where Game_Init opens the diagnostic log: "Tavrelo.err" in the working folder unless
// the program's entry point names another file before start-up (a game started outside
// its data folder logs into the user's state folder). A start-up that ends early says
// on standard error why, and where this log is.
extern const char* game_log_path;

// ---- State machine ---------------------------------------------------------------
enum {
    GAME_STATE_START = 0,
    GAME_STATE_RESTART_PROMPT = 2,
    GAME_STATE_RESTART = 3,
    GAME_STATE_NEXT_LEVEL = 4,
    GAME_STATE_RUNNING = 5,
    GAME_STATE_EXIT_PROMPT = 6,
    GAME_STATE_EXITING = 7,
    GAME_STATE_DONE = 8,
    GAME_STATE_PAUSED = 9,
    GAME_STATE_LEVEL_WON = 10,
    GAME_STATE_GAME_OVER = 11
};

// A counted key fires when its counter, raised by one per evaluation while the key is
// down, exceeds this; the idle value makes a first press fire at once.
enum {
    GAME_DEBOUNCE_LIMIT = 10,
    GAME_DEBOUNCE_IDLE = 10000
};

extern int game_state;
extern int esc_count;      // Esc
extern int pause_count;    // P and Pause
extern int action_count;   // jump and fire share it
extern int toggle_count;   // every view and light toggle shares it
// View switches: +1 on, -1 off; toggled by negation, tested against 1.
extern int wireframe_on;
extern int backface_on;
extern int lighting_on;
extern int help_on;
extern int zsort_on;
extern int lives;          // spare lives: the hit that finds 0 ends the game
extern int score;
extern int donut_count;
extern float point_light_angle;   // degrees, orbit of lights[2]
extern float spot_light_angle;    // degrees, orbit of lights[3]

// Targets left in the level; all four at 0 or below with the ship active wins it.
extern int clouds_left;
extern int balls_left;
extern int bees_left;
extern int donuts_left;

// The three status lines of the last running frame, as drawn at (0, 748), (0, 734)
// and (0, 0): position and polygon count, the switches, and lives, score and donuts.
enum { GAME_STATUS_LINE_SIZE = 256 };
extern char status_position[GAME_STATUS_LINE_SIZE];
extern char status_switches[GAME_STATUS_LINE_SIZE];
extern char status_score[GAME_STATUS_LINE_SIZE];

// The random generator's seeds, kept for replaying a run: the value of the seed taken
// at start-up, and the value of the latest srand.
extern unsigned start_seed;
extern unsigned last_seed;
// Every srand of the game goes through here.
void Game_Seed(unsigned seed);

// Restores every game global to its start-of-process value (Game_Init calls it first,
// so that a test process may start the game more than once).
void Game_Reset_Globals();

// A new game: target counts, lives, score and donuts, then the ship, the shots and the
// world placed afresh (the camera, switches, lights and counters stay as they are).
void Game_Reset();

// Stages of the running frame, for profiling: when set, the hook is called as each
// stage begins (and with GAME_STAGE_END once the frame has presented, before its wait).
enum {
    GAME_STAGE_FILLS = 0,      // clear, sky and ground
    GAME_STAGE_UPDATE,         // keyboard, steering, keys, motion, lights, camera matrix
    GAME_STAGE_SUBMIT,         // placing, culling and inserting every entity, hit tests
    GAME_STAGE_BACKFACE,
    GAME_STAGE_LIGHTING,
    GAME_STAGE_CAMERA,
    GAME_STAGE_SORT,
    GAME_STAGE_PROJECT,        // projection and screen mapping
    GAME_STAGE_TEXT,           // status lines
    GAME_STAGE_DRAW,           // lock, rasterise, unlock
    GAME_STAGE_HELP,           // the help overlay's text
    GAME_STAGE_PRESENT,
    GAME_STAGE_END,
    GAME_STAGE_COUNT
};
typedef void (*GameStageHook)(int stage);
extern GameStageHook game_stage_hook;

// ---- Assets and start-up ---------------------------------------------------------
// Sound slot ids, -1 until loaded.
extern int snd_life_lost;
extern int snd_donut;
extern int snd_goodbye;
extern int snd_fire;
extern int snd_game_over;
extern int snd_music;
extern int snd_thunder;
extern int snd_sting;
extern int snd_squash;
extern int snd_help;
extern int snd_score;

// One model per kind of thing; every member of a kind re-places the same object.
extern MeshObject ship_mesh;
extern MeshObject marker_mesh;
extern MeshObject bee_mesh;
extern MeshObject ball_mesh;
extern MeshObject donut_mesh;
extern MeshObject cloud_mesh;
extern MeshObject lightning_mesh;
extern MeshObject bullet_mesh;
extern MeshObject stinger_mesh;

extern Camera camera;
extern RenderList render_list;

int Load_Sounds();   // 1 all eleven loaded; 0 at the first failure (logged)
int Load_Meshes();   // 1 all nine loaded; 0 at the first failure (logged)
// Returns once the sound has played out (or at once for a slot without a sound, or
// when a quit is pending). Only for sounds played once.
int Wait_For_Sound(int id);

// ---- Entities --------------------------------------------------------------------
struct GameEntity {
    int state;       // 1 present, 0 gone; the ship uses SHIP_*
    int counter;     // lightning phase, stinger life, respawn frames, volley frames
    Vector3 pos;
    Vector3 vel;     // displacement per frame
    Vector3 rot;     // degrees; only the yaw rot.y is ever set
    Vector3 track[3];    // bees: the ship positions seen (x and z)
    int track_count;     // bees: entries of track in use
};

enum {
    GAME_BALL_COUNT = 5,
    GAME_BEE_COUNT = 4,      // one stinger per bee, same index
    GAME_CLOUD_COUNT = 7,
    GAME_DONUT_COUNT = 6,
    GAME_MARKER_ROWS = 26    // the marker field is 26 x 26
};

enum { WORLD_LIMIT = 4000 };   // the field spans -4000 ... 4000 in x and z

extern GameEntity balls[GAME_BALL_COUNT];
extern GameEntity bees[GAME_BEE_COUNT];
extern GameEntity stingers[GAME_BEE_COUNT];
extern GameEntity clouds[GAME_CLOUD_COUNT];
extern GameEntity donuts[GAME_DONUT_COUNT];
extern int lightning_cloud;   // the cloud whose bolt Submit_Lightning draws

void Place_Balls();
void Place_Bees();
void Place_Clouds();
void Place_Donuts();
void Reset_Stingers();
void Entity_Yaw_From_Velocity(GameEntity* entity);
// Straight motion over the ground that turns back at the edge of the field.
void Move_Bouncing(GameEntity* entity);
void Move_Balls();
void Move_Clouds();
void Move_Stingers();
void Submit_Bees();
void Submit_Stingers();
void Submit_Balls();
void Submit_Donuts();
void Submit_Clouds();
void Submit_Lightning();
void Submit_Markers();

// ---- Ship and shots --------------------------------------------------------------
enum {
    SHIP_DEAD = 0,
    SHIP_ACTIVE = 1,
    SHIP_RESPAWNING = 2
};

enum { SHIP_RESPAWN_FRAMES = 33 };

extern GameEntity ship;
extern GameEntity up_shot;        // its state decides whether the volley lives
extern GameEntity forward_shot;
extern float ship_speed;          // 75 with Space, else 15; set every frame
extern float yaw_lead;            // -15 ... 15 degrees while turning
extern int jump_state;            // -1 on the ground, 1 in a jump
extern int volley_state;          // -1 none, 1 in flight

void Steer_Ship();
void Start_Jump();    // both evaluations of the jump key of one frame
void Fire_Volley();
void Update_Shots();
void Count_Down_Respawn();
void Submit_Ship();
void Submit_Shots();
void Reset_Ship();
void Reset_Shots();

// ---- Rules of play ---------------------------------------------------------------
void Lose_Life();
void Update_Bees();   // move, shot test, tracking and firing, per bee
void Fire_Stinger(int index);
// The tests run right after a member was submitted (reach: ball radius + 46, taken
// once per Submit_Balls).
void Test_Stinger_Hit(int index);
void Test_Ball_Contact(int index, float reach);
void Test_Donut_Eaten(int index);
void Test_Lightning_Strike(int index);
void Test_Cloud_Shot(int index);
// Level won: ship active and every target gone.
int Level_Is_Won();

// ---- Screens ---------------------------------------------------------------------
void Do_Intro();   // until Esc (or a quit)
// Colour components 0 ... 255; the title on text line first_line (y = 15 n + 5).
void Show_Help(int red, int green, int blue, int first_line);
