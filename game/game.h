// Game: the state machine and its prompts, start-up and shutdown of the whole system,
// the ship, the world's entities, the rules of play, and the intro and help screens.
//
// Owns: the three records of the game's state (app, game, level, below), the nine
// mesh objects, the one camera and the one render list, and the table of entity kinds.
// All of it is plain global state on the one game thread.
//
// Lifetime: Game_Init (once, before the shell's loop) puts every record back to its
// defaults, then opens the devices and loads the assets; Game_Reset (a new game or
// level) starts the game's and the level's records afresh and places the world;
// Game_Shutdown releases the devices.
#pragma once
#include "game/mesh_files.h"
#include "math/mathlib.h"
#include "pipeline/pipeline.h"

int Game_Init();       // 1 when ready; anything else when start-up was given up
int Game_Frame();      // one step of the state machine; always 1
int Game_Shutdown();   // releases everything Game_Init opened; 1
// The end of a game whose display went away under it (the platform's display-lost
// hook, which the shell sets): the log's last lines say so ("\nDisplay lost: " and
// what was lost) and then close it, and one line on standard error says why. Nothing
// else of the shutdown runs: the process ends right after, and every device goes with
// it.
void Game_Display_Lost(const char* what);

// Where Game_Init opens the diagnostic log: "Tavrelo.err" in the working folder unless
// the program's entry point names another file before start-up (a game started outside
// its data folder logs into the user's state folder). A start-up that ends early says
// on standard error why, and where this log is.
extern const char* game_log_path;
// Lines the program's entry point has for the log before start-up's own (what it found
// wrong in the settings file), each beginning with a newline; Game_Init writes them
// right after the log's start line. Null or empty: none.
extern const char* game_log_notes;

// ---- Constants ---------------------------------------------------------------------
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

// The picture the game draws: the display it opens and every layout on it. The play
// frame's sky and ground and the intro's page are filled up to one short of the right
// and bottom edges (the fill leaves those out), the horizon at half height.
enum {
    GAME_SCREEN_WIDTH = 1024,
    GAME_SCREEN_HEIGHT = 768,
    GAME_FILL_RIGHT = GAME_SCREEN_WIDTH - 1,
    GAME_FILL_BOTTOM = GAME_SCREEN_HEIGHT - 1,
    GAME_HORIZON_Y = GAME_SCREEN_HEIGHT / 2
};

enum {
    GAME_BALL_COUNT = 5,
    GAME_BEE_COUNT = 4,      // one stinger per bee, same index
    GAME_CLOUD_COUNT = 7,
    GAME_DONUT_COUNT = 6,
    GAME_MARKER_ROWS = 26    // the marker field is 26 x 26
};

enum { WORLD_LIMIT = 4000 };   // the field spans -4000 ... 4000 in x and z

// A cloud's lightning phase runs 99, 98, ... 0 and round again; in the phases up to the
// last one the bolt is shown and can strike.
enum {
    GAME_CLOUD_PHASES = 100,
    GAME_LIGHTNING_LAST_PHASE = 6
};

enum {
    SHIP_DEAD = 0,
    SHIP_ACTIVE = 1,
    SHIP_RESPAWNING = 2
};

enum { SHIP_RESPAWN_FRAMES = 33 };

// Half the ship's size where it meets a hazard or a donut, on each axis tested.
const float SHIP_REACH = 46;
// The ground line: the ship model's height when it is on the ground (the camera's 40
// less the 70 it rides below it), and the height below which a stinger is gone.
const float GAME_GROUND_Y = -30;

enum { GAME_STATUS_LINE_SIZE = 256 };
// Room for five floats printed whole (up to 47 characters each) and the words between.
enum { GAME_STATUS_HEAD_SIZE = 320 };

// ---- Records -----------------------------------------------------------------------
struct GameEntity {
    int state;       // 1 present, 0 gone; the ship uses SHIP_*
    int counter;     // lightning phase, stinger life, respawn frames, volley frames
    Vector3 pos;
    Vector3 vel;     // displacement per frame
    Vector3 rot;     // degrees; only the yaw rot.y is ever set
    Vector3 track[3];    // bees: the ship positions seen (x and z)
    int track_count;     // bees: entries of track in use
};

// The game's state, by how long it lasts. Each record's defaults are its member values
// and it is started afresh by one assignment.

// What lasts for the whole process: the state machine with its debounce counters, the
// view switches, the light orbits, the steering's lead, the random generator's seeds and
// the sound ids. (The loaded meshes, the camera and the render list live as long, as
// globals of their own below.) Game_Init puts it back to its defaults (so that a test
// process may start the game more than once); no new game or level touches it.
// Every value the status lines show, as of one running frame, by the part of a line
// it goes into (each part without padding: compared as bytes).
struct StatusValues {
    float position[5];   // x, y, z, heading, elevation
    int polys;
    int switches[8];     // lighting, the four lights, z-sort, back faces, wire frame
    int counts[3];       // lives, score, donuts
};

struct AppRecord {
    int game_state = GAME_STATE_START;
    int esc_count = GAME_DEBOUNCE_IDLE;      // Esc
    int pause_count = GAME_DEBOUNCE_IDLE;    // P and Pause
    int action_count = GAME_DEBOUNCE_IDLE;   // jump and fire share it
    int toggle_count = GAME_DEBOUNCE_IDLE;   // every view and light toggle shares it
    // View switches: +1 on, -1 off; toggled by negation, tested against 1.
    int wireframe_on = -1;
    int backface_on = 1;
    int lighting_on = 1;
    int help_on = 1;
    int zsort_on = 1;
    float point_light_angle = 0;   // degrees, orbit of lights[2]
    float spot_light_angle = 0;    // degrees, orbit of lights[3]
    float ship_speed = 0;          // 75 with Space, else 15; set every frame
    float yaw_lead = 0;            // -15 ... 15 degrees while turning; kept across games
    // The random generator's seeds, kept for replaying a run: the seed taken at
    // start-up, and the latest one given (every srand goes through Game_Seed).
    unsigned start_seed = 0;
    unsigned last_seed = 0;
    int pause_screen_drawn = 0;    // 0, then 1 once the pause line is on screen, 2 once in both images
    // Sound slot ids, -1 until loaded.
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
    // The three status lines of the last running frame, as drawn at (0, 748), (0, 734)
    // and (0, 0): position and polygon count, the switches, and lives, score and donuts.
    char status_position[GAME_STATUS_LINE_SIZE] = "";
    char status_switches[GAME_STATUS_LINE_SIZE] = "";
    char status_score[GAME_STATUS_LINE_SIZE] = "";
    // What they were written from (compared bit for bit: equal values, equal lines),
    // whether they have been written at all, and the first line up to its polygon count.
    StatusValues status_values = {};
    int status_written = 0;
    char status_position_head[GAME_STATUS_HEAD_SIZE] = "";
};

// What lasts for one game: a new level carries it over, a new game starts it afresh.
struct GameRecord {
    int lives = 5;   // spare lives: the hit that finds 0 ends the game
    int score = 0;
    int donut_count = 0;
};

// The stingers wait with their downward speed already set: firing sets only x and z.
const GameEntity STINGER_AT_REST = {0, 0, {0, 0, 0}, {0, -1, 0}, {0, 0, 0}, {}, 0};

// What lasts for one level: the targets left (all four at 0 or below with the ship
// active wins it), the ship and the volley, and the entity tables. Its defaults are
// the start of every level: the ship respawning, both shots at rest with the up shot's
// speed, the stingers at rest, the other tables empty until placed.
struct LevelRecord {
    int clouds_left = GAME_CLOUD_COUNT;
    int balls_left = GAME_BALL_COUNT;
    int bees_left = GAME_BEE_COUNT;
    int donuts_left = GAME_DONUT_COUNT;
    GameEntity ship = {SHIP_RESPAWNING, SHIP_RESPAWN_FRAMES, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {}, 0};
    GameEntity up_shot = {0, 0, {0, 0, 0}, {0, 15, 0}, {0, 0, 0}, {}, 0};   // its state decides whether the volley lives
    GameEntity forward_shot = {};
    int jump_state = -1;     // -1 on the ground, 1 in a jump
    int volley_state = -1;   // -1 none, 1 in flight
    GameEntity balls[GAME_BALL_COUNT] = {};
    GameEntity bees[GAME_BEE_COUNT] = {};
    GameEntity stingers[GAME_BEE_COUNT] = {STINGER_AT_REST, STINGER_AT_REST, STINGER_AT_REST,
                                           STINGER_AT_REST};
    GameEntity clouds[GAME_CLOUD_COUNT] = {};
    GameEntity donuts[GAME_DONUT_COUNT] = {};
    int lightning_cloud = 0;   // the cloud whose bolt is being submitted
};

extern AppRecord app;
extern GameRecord game;
extern LevelRecord level;

// One model per kind of thing, loaded once by start-up; every member of a kind
// re-places the same object. Globals of their own rather than fields of the process
// record, which is put back to its defaults by copying: nine meshes of about 72 KB
// each, and the render list of about 4.3 MB.
extern MeshObject ship_mesh;
extern MeshObject marker_mesh;
extern MeshObject bee_mesh;
extern MeshObject ball_mesh;
extern MeshObject donut_mesh;
extern MeshObject cloud_mesh;
extern MeshObject lightning_mesh;
extern MeshObject bullet_mesh;
extern MeshObject stinger_mesh;

// The scene's one camera and one render list (the list is rebuilt every frame).
extern Camera camera;
extern RenderList render_list;

// ---- Entity kinds ------------------------------------------------------------------
// Every kind of thing in the world, described once, in the order start-up loads their
// meshes. Each has its mesh with the file and the load scale; the kinds with a table of
// members also say how placement, drawing and the level's target counter treat them,
// which rules run as a member is drawn, and what the replay trace writes of a member.
enum {
    KIND_SHIP = 0,
    KIND_MARKER,
    KIND_BEE,
    KIND_BALL,
    KIND_DONUT,
    KIND_CLOUD,
    KIND_LIGHTNING,
    KIND_BULLET,
    KIND_STINGER,
    KIND_COUNT
};

struct EntityKind {
    const char* name;        // the mesh's name in the replay trace ("ship")
    MeshFile file;           // its mesh file (game/mesh_files.h)
    MeshObject* mesh;
    // The members, for kinds that keep a table in the level record (null otherwise: the
    // ship and the volley have records of their own, the lightning and the markers none).
    GameEntity* members;
    int count;
    int* left;               // the level's counter of members still to clear, or null
    int left_order;          // that counter's place in the replay trace's "left" list
    // Placement (of the kinds Game_Reset places): the height, whether a velocity is drawn
    // (after the position, x then z, and then the yaw from it), and the number of
    // lightning phases drawn last (0: none).
    float height;
    int moves;
    int phases;
    // Drawing: turned by the member's yaw, or not; an optional test that lets only some
    // active members be drawn; the rules run before and after each member is drawn.
    int turned;
    int (*drawn)(const GameEntity& member);
    void (*before_drawing)(int index);
    void (*after_drawing)(int index);
    // The hit tests of this kind measure with its mesh's mean radius (1) or not (0).
    int hit_by_mean_radius;
    // Replay trace: the table's key and one letter per field of a member, from
    // s state, c counter, x y z position, X Z velocity, r yaw, t track count; and the
    // table's place among the trace's tables (-1: not written).
    const char* trace_key;
    const char* trace_fields;
    int trace_order;
};

extern const EntityKind entity_kinds[KIND_COUNT];

// ---- State machine and start-up -----------------------------------------------------
// Every srand of the game goes through here.
void Game_Seed(unsigned seed);

// Puts every record, the meshes and the start-up's tables back to their start-of-process
// values (Game_Init calls it first, so that a test process may start the game again).
void Game_Reset_Globals();

// A new game: the game's and the level's records afresh, then the world placed (the
// camera, switches, lights and counters stay as they are).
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

int Load_Sounds();   // 1 all eleven loaded; 0 at the first failure (logged)
int Load_Meshes();   // 1 all nine loaded; 0 at the first failure (logged)
// Returns once the sound has played out (or at once for a slot without a sound, or
// when a quit is pending). Only for sounds played once.
int Wait_For_Sound(int id);

// ---- Entities --------------------------------------------------------------------
// Places every member of a kind afresh, drawing its random numbers in the kind's order.
void Place_Kind(int kind);
void Entity_Yaw_From_Velocity(GameEntity* entity);
// Straight motion over the ground that turns back at the edge of the field.
void Move_Bouncing(GameEntity* entity);
void Move_Balls();
void Move_Clouds();
void Move_Stingers();
// Puts every active member of a kind into the render list, with its rules.
void Submit_Kind(int kind);
void Submit_Lightning();   // the bolt under cloud level.lightning_cloud
void Submit_Markers();

// ---- Ship and shots --------------------------------------------------------------
void Steer_Ship();
void Start_Jump();    // both evaluations of the jump key of one frame
void Fire_Volley();
void Update_Shots();
void Count_Down_Respawn();
void Submit_Ship();
void Submit_Shots();

// ---- Rules of play ---------------------------------------------------------------
void Lose_Life();
void Update_Bees();   // move, shot test, tracking and firing, per bee
void Fire_Stinger(int index);
// The tests that run right after a member was drawn.
void Test_Stinger_Hit(int index);
void Test_Ball_Contact(int index);
void Test_Donut_Eaten(int index);
void Test_Cloud_Hits(int index);   // lightning strike, then the up shot
// Level won: ship active and every target gone.
int Level_Is_Won();

// ---- Screens ---------------------------------------------------------------------
void Do_Intro();   // until Esc (or a quit)
// Colour components 0 ... 255; the title on text line first_line (y = 15 n + 5).
void Show_Help(int red, int green, int blue, int first_line);
