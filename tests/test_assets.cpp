// The game's own meshes and sounds, checked as the game loads them: the committed files
// are exactly what the generator writes, every mesh is closed and shows its outside
// with back-face removal on, the sizes fit the rules of play that read them, and every
// sound is the PCM format the mixer plays and starts and ends without a click.
#include <gtest/gtest.h>
#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "display/display.h"
#include "game/game.h"
#include "models/models.h"
#include "platform/headless/headless.h"
#include "sound/sound.h"
#include "file_support.h"

namespace {

const std::string ASSETS = std::string(TAVRELO_SOURCE_DIR) + "/assets";

const char* const MESH_FILES[] = {"tank2.PLG", "marker1.PLG", "bee.PLG",       "ball.COB",   "donut.COB",
                                  "cloud.COB", "lightning.PLG", "bullet.COB", "stinger.COB"};

struct SoundRule {
    const char* file;
    double max_seconds;
    int loops;   // the background tune: judged by its seam instead of its ends
    int peak;    // the largest distance of a sample from silence (128), as mastered
};

// In the game's loading order, so entry i is slot i.
const SoundRule SOUNDS[] = {
    {"vekDoh.WAV", 1.5, 0, 42},        {"vekMmmDonuts.WAV", 1.5, 0, 42}, {"vekOutAHere.WAV", 1.5, 0, 42},
    {"vekPop.WAV", 1.5, 0, 42},        {"vekAwwCrap.WAV", 1.5, 0, 42},   {"STARSNG.WAV", 8.0, 1, 39},
    {"VEKthunder.WAV", 1.5, 0, 44},    {"VEKbeeBuzz.WAV", 1.5, 0, 42},   {"VEKpurple.WAV", 1.5, 0, 42},
    {"VEKcompDoThat.WAV", 1.5, 0, 42}, {"VEKwooHoo.WAV", 1.5, 0, 42},
};

std::set<std::string> List_Dir(const std::string& dir) {
    std::set<std::string> names;
    DIR* d = opendir(dir.c_str());
    if (!d) return names;
    while (dirent* e = readdir(d))
        if (e->d_name[0] != '.') names.insert(e->d_name);
    closedir(d);
    return names;
}

// Runs fn with the working directory at the committed assets, where the game's
// relative paths "VEKmesh/..." and "VEKsound/..." find the files under test.
template <typename Fn>
int In_Assets_Dir(Fn fn) {
    char here[4096];
    if (!getcwd(here, sizeof here)) return 0;
    if (chdir(ASSETS.c_str()) != 0) return 0;
    int result = fn();
    if (chdir(here) != 0) return 0;
    return result;
}

// ---- Reproducibility -----------------------------------------------------------------

TEST(AssetFiles, GeneratorRewritesTheCommittedFilesByteForByte) {
    char dir_template[] = "/tmp/tavrelo-assets-XXXXXX";
    ASSERT_NE(mkdtemp(dir_template), nullptr);
    std::string out = dir_template;
    std::string command = std::string(TAVRELO_BUILD_DIR) + "/make_assets " + out + " > /dev/null";
    ASSERT_EQ(system(command.c_str()), 0) << command;

    std::set<std::string> meshes(std::begin(MESH_FILES), std::end(MESH_FILES));
    std::set<std::string> sounds;
    for (const SoundRule& s : SOUNDS) sounds.insert(s.file);
    // The generator writes exactly the game's files, and nothing else is committed.
    EXPECT_EQ(List_Dir(out + "/VEKmesh"), meshes);
    EXPECT_EQ(List_Dir(out + "/VEKsound"), sounds);
    EXPECT_EQ(List_Dir(ASSETS + "/VEKmesh"), meshes);
    EXPECT_EQ(List_Dir(ASSETS + "/VEKsound"), sounds);

    for (const char* sub : {"VEKmesh", "VEKsound"}) {
        for (const std::string& name : List_Dir(out + "/" + sub)) {
            std::string fresh = out + "/" + sub + "/" + name;
            std::string committed = Read_Whole_File(ASSETS + "/" + sub + "/" + name);
            EXPECT_FALSE(committed.empty()) << name;
            EXPECT_TRUE(Read_Whole_File(fresh) == committed) << name << " differs: run tools/make-assets";
            unlink(fresh.c_str());
        }
        rmdir((out + "/" + sub).c_str());
    }
    rmdir(out.c_str());
}

// ---- Meshes as the game loads them -------------------------------------------------

struct Extent {
    float lo[3], hi[3];
    float Size(int k) const { return hi[k] - lo[k]; }
};

Extent Mesh_Extent(const MeshObject& m) {
    Extent e = {{1e30f, 1e30f, 1e30f}, {-1e30f, -1e30f, -1e30f}};
    for (int i = 0; i < m.vertex_count; i++) {
        const float c[3] = {m.model_verts[i].x, m.model_verts[i].y, m.model_verts[i].z};
        for (int k = 0; k < 3; k++) {
            if (c[k] < e.lo[k]) e.lo[k] = c[k];
            if (c[k] > e.hi[k]) e.hi[k] = c[k];
        }
    }
    return e;
}

class GameMeshes : public testing::Test {
protected:
    static int loaded;

    static void SetUpTestSuite() {
        Pack_Rgb16 = Pack_Rgb565;
        pixel_format = 16;
        display_bpp = 16;
        num_materials = 0;
        loaded = In_Assets_Dir([] { return Load_Meshes(); });
    }
    void SetUp() override { ASSERT_EQ(loaded, 1) << "Load_Meshes failed on the committed assets"; }
};
int GameMeshes::loaded = 0;

struct MeshCase {
    const char* file;
    MeshObject* mesh;
    int torus;   // wound around the ring of its hole (the hole along z)
};

const MeshCase MESHES[] = {
    {"tank2.PLG", &ship_mesh, 0},          {"marker1.PLG", &marker_mesh, 0}, {"bee.PLG", &bee_mesh, 0},
    {"ball.COB", &ball_mesh, 0},           {"donut.COB", &donut_mesh, 1},    {"cloud.COB", &cloud_mesh, 0},
    {"lightning.PLG", &lightning_mesh, 0}, {"bullet.COB", &bullet_mesh, 0},  {"stinger.COB", &stinger_mesh, 0},
};

int Find_Root(std::vector<int>& parent, int i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
}

// Each mesh is a set of closed parts (vertex-connected components). A part must be an
// oriented closed surface: every edge it uses once in one direction it uses once in the
// other. And each face's (v1 - v0) x (v2 - v0), on the raw components as back-face
// removal computes it, must point away from the part's inside: its vertex mean for the
// convex parts, the nearest point of the centre ring for the donut.
TEST_F(GameMeshes, EveryPartIsClosedAndEveryFaceLooksOutward) {
    for (const MeshCase& c : MESHES) {
        const MeshObject& m = *c.mesh;
        SCOPED_TRACE(c.file);
        ASSERT_GT(m.vertex_count, 0);
        ASSERT_LE(m.vertex_count, MESH_MAX_VERTS);
        ASSERT_GT(m.poly_count, 0);
        EXPECT_LE(m.poly_count, 400);   // a few hundred at most: every member is redrawn each frame

        std::vector<int> parent(m.vertex_count);
        for (int i = 0; i < m.vertex_count; i++) parent[i] = i;
        std::map<std::pair<int, int>, int> edges;
        for (int p = 0; p < m.poly_count; p++) {
            const MeshPoly& poly = m.polys[p];
            for (int k = 0; k < 3; k++) {
                ASSERT_GE(poly.vert_indices[k], 0);
                ASSERT_LT(poly.vert_indices[k], m.vertex_count);
            }
            for (int k = 0; k < 3; k++) {
                int a = poly.vert_indices[k], b = poly.vert_indices[(k + 1) % 3];
                edges[{a, b}]++;
                parent[Find_Root(parent, a)] = Find_Root(parent, b);
            }
        }
        int open_edges = 0;
        for (const auto& e : edges)
            if (e.second != 1 || edges.count({e.first.second, e.first.first}) == 0 ||
                edges[{e.first.second, e.first.first}] != 1)
                open_edges++;
        EXPECT_EQ(open_edges, 0);

        std::map<int, Vector4> inside;
        std::map<int, int> members;
        for (int i = 0; i < m.vertex_count; i++) {
            int r = Find_Root(parent, i);
            Vector4& s = inside[r];
            s.x += m.model_verts[i].x;
            s.y += m.model_verts[i].y;
            s.z += m.model_verts[i].z;
            members[r]++;
        }
        for (auto& s : inside) {
            s.second.x /= members[s.first];
            s.second.y /= members[s.first];
            s.second.z /= members[s.first];
        }
        float ring = 0;
        if (c.torus) {
            for (int i = 0; i < m.vertex_count; i++) ring += std::hypot(m.model_verts[i].x, m.model_verts[i].y);
            ring /= m.vertex_count;
        }

        int inward = 0;
        for (int p = 0; p < m.poly_count; p++) {
            const MeshPoly& poly = m.polys[p];
            const Vector4& v0 = m.model_verts[poly.vert_indices[0]];
            const Vector4& v1 = m.model_verts[poly.vert_indices[1]];
            const Vector4& v2 = m.model_verts[poly.vert_indices[2]];
            float ux = v1.x - v0.x, uy = v1.y - v0.y, uz = v1.z - v0.z;
            float vx = v2.x - v0.x, vy = v2.y - v0.y, vz = v2.z - v0.z;
            float nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
            float cx = (v0.x + v1.x + v2.x) / 3, cy = (v0.y + v1.y + v2.y) / 3, cz = (v0.z + v1.z + v2.z) / 3;
            float rx, ry, rz;
            if (c.torus) {
                float r = std::hypot(cx, cy);
                rx = cx * ring / r;
                ry = cy * ring / r;
                rz = 0;
            } else {
                const Vector4& in = inside[Find_Root(parent, poly.vert_indices[0])];
                rx = in.x;
                ry = in.y;
                rz = in.z;
            }
            if (nx * (cx - rx) + ny * (cy - ry) + nz * (cz - rz) <= 0) {
                if (inward++ < 3) ADD_FAILURE() << "face " << p << " looks inward";
            }
        }
        EXPECT_EQ(inward, 0);
    }
}

// The lights only act on flat and gouraud faces; the two-sided bit would keep inward
// faces drawn too, hiding a winding fault.
TEST_F(GameMeshes, FacesAreOneSidedLitRgbColours) {
    for (const MeshCase& c : MESHES) {
        const MeshObject& m = *c.mesh;
        SCOPED_TRACE(c.file);
        for (int p = 0; p < m.poly_count; p++) {
            const MeshPoly& poly = m.polys[p];
            EXPECT_EQ(poly.state, POLY_STATE_ACTIVE) << "face " << p;
            EXPECT_TRUE(poly.attr & POLY_ATTR_COLOR_RGB16) << "face " << p;
            EXPECT_EQ(poly.attr & POLY_ATTR_TWO_SIDED, 0) << "face " << p;
            int shade = poly.attr & (POLY_ATTR_SHADE_PURE | POLY_ATTR_SHADE_FLAT | POLY_ATTR_SHADE_GOURAUD |
                                     POLY_ATTR_SHADE_PHONG | POLY_ATTR_SHADE_TEXTURE);
            EXPECT_TRUE(shade == POLY_ATTR_SHADE_FLAT || shade == POLY_ATTR_SHADE_GOURAUD) << "face " << p;
            EXPECT_NE(poly.color & 0xFFFF, 0u) << "face " << p;
        }
    }
}

// Sizes the rules of play read: hit boxes are the mean radii, the markers stand at
// their bound radius, the bolt reaches from the ground to a cloud's height 160.
TEST_F(GameMeshes, SizesFitTheRulesOfPlay) {
    Extent ship = Mesh_Extent(ship_mesh);
    EXPECT_GE(ship.Size(2), 50);
    EXPECT_LE(ship.Size(2), 70);
    // Nose along +z: the foremost vertex is on the centre line, well ahead of the middle.
    int nose = 0;
    for (int i = 1; i < ship_mesh.vertex_count; i++)
        if (ship_mesh.model_verts[i].z > ship_mesh.model_verts[nose].z) nose = i;
    EXPECT_LT(std::fabs(ship_mesh.model_verts[nose].x), 0.5f);
    EXPECT_GT(ship_mesh.model_verts[nose].z, ship.Size(2) / 3);
    // The ship turns about its origin, which stays well inside it (the fin lifts the top).
    for (int k = 0; k < 3; k++) {
        EXPECT_LT(ship.lo[k], -ship.Size(k) / 4) << k;
        EXPECT_GT(ship.hi[k], ship.Size(k) / 4) << k;
    }

    Extent bee = Mesh_Extent(bee_mesh);
    EXPECT_GE(bee.Size(0), 20);
    EXPECT_LE(bee.Size(0), 30);
    // The forward shot flies 10 below a bee's height and hits within the mean radius.
    EXPECT_GE(bee_mesh.mean_radius, 10.5f);
    EXPECT_LE(bee_mesh.mean_radius, 15.0f);

    EXPECT_GE(ball_mesh.mean_radius, 25);
    EXPECT_LE(ball_mesh.mean_radius, 40);
    Extent ball = Mesh_Extent(ball_mesh);   // round once the file's (4, 8, 8) is scaled by (8, 4, 4)
    EXPECT_NEAR(ball.Size(0), ball.Size(1), ball.Size(1) * 0.05f);
    EXPECT_NEAR(ball.Size(2), ball.Size(1), ball.Size(1) * 0.05f);

    EXPECT_GE(cloud_mesh.mean_radius, 40);
    EXPECT_LE(cloud_mesh.mean_radius, 70);

    Extent donut = Mesh_Extent(donut_mesh);
    EXPECT_GE(donut.Size(0), 30);
    EXPECT_LE(donut.Size(0), 40);

    Extent bolt = Mesh_Extent(lightning_mesh);
    EXPECT_NEAR(bolt.lo[1], 0, 0.5);
    EXPECT_NEAR(bolt.hi[1], 160, 5);

    EXPECT_LE(bullet_mesh.bound_radius, 10);
    EXPECT_LE(stinger_mesh.bound_radius, 10);
    EXPECT_GE(marker_mesh.bound_radius, 3);
    EXPECT_LE(marker_mesh.bound_radius, 20);
}

// ---- Sounds ---------------------------------------------------------------------------

uint32_t Le(const std::string& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int k = bytes - 1; k >= 0; k--) v = (v << 8) | (unsigned char)b[at + k];
    return v;
}

TEST(GameSounds, AllElevenLoadIntoTheirSlots) {
    Headless_Reset();
    ASSERT_EQ(Sound_Open(), 1);
    ASSERT_EQ(In_Assets_Dir([] { return Load_Sounds(); }), 1);
    const int slots[] = {app.snd_life_lost, app.snd_donut, app.snd_goodbye, app.snd_fire,  app.snd_game_over, app.snd_music,
                         app.snd_thunder,   app.snd_sting, app.snd_squash,  app.snd_help, app.snd_score};
    for (int i = 0; i < 11; i++) {
        SCOPED_TRACE(SOUNDS[i].file);
        EXPECT_EQ(slots[i], i);
        std::string bytes = Read_Whole_File(ASSETS + "/VEKsound/" + SOUNDS[i].file);
        EXPECT_EQ(sound_slots[slots[i]].size, (int)bytes.size() - 44);
        EXPECT_EQ(sound_slots[slots[i]].rate, 11025);
    }
    Sound_Close();
}

// The exact layout: RIFF, a 16-byte PCM chunk for 8-bit mono at 11025 Hz, then the
// data. Effects start and end on silence (128) and stay short, because hazard sounds
// freeze the game while they play; the tune's last sample runs into its first.
TEST(GameSounds, PcmLayoutLengthsAndClickFreeEnds) {
    for (const SoundRule& rule : SOUNDS) {
        SCOPED_TRACE(rule.file);
        std::string b = Read_Whole_File(ASSETS + "/VEKsound/" + rule.file);
        ASSERT_GE(b.size(), 44u);
        EXPECT_EQ(b.substr(0, 4), "RIFF");
        EXPECT_EQ(Le(b, 4, 4), b.size() - 8);
        EXPECT_EQ(b.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(Le(b, 16, 4), 16u);
        EXPECT_EQ(Le(b, 20, 2), 1u);       // PCM
        EXPECT_EQ(Le(b, 22, 2), 1u);       // mono
        EXPECT_EQ(Le(b, 24, 4), 11025u);   // samples per second
        EXPECT_EQ(Le(b, 28, 4), 11025u);   // bytes per second
        EXPECT_EQ(Le(b, 32, 2), 1u);       // block alignment
        EXPECT_EQ(Le(b, 34, 2), 8u);       // bits per sample
        EXPECT_EQ(b.substr(36, 4), "data");
        uint32_t n = Le(b, 40, 4);
        ASSERT_EQ(n, b.size() - 44);

        const unsigned char* s = (const unsigned char*)b.data() + 44;
        EXPECT_LE(n, rule.max_seconds * 11025);
        int peak = 0, clipped = 0;
        for (uint32_t i = 0; i < n; i++) {
            peak = std::max(peak, std::abs(s[i] - 128));
            clipped += s[i] == 0 || s[i] == 255;
        }
        EXPECT_EQ(peak, rule.peak);
        EXPECT_EQ(clipped, 0);
        if (rule.loops) {
            EXPECT_GE(n, 4 * 11025u);
            EXPECT_LE(std::abs(s[n - 1] - s[0]), 2);
        } else {
            EXPECT_EQ(s[0], 128);
            EXPECT_EQ(s[n - 1], 128);
        }
    }
}

// The mixer sums its voices around 128 and clamps the sum to 0 ... 255. At most the
// tune and two effects sound together (a hazard's thunder and the life lost over the
// tune), and the sounds are mastered so that those three never reach the clamp: not
// when the three start together, and not even when every voice stands at its own
// highest (or lowest) sample at the same instant, the worst any timing can bring.
TEST(GameSounds, TuneAndAnyTwoEffectsNeverReachTheMixersClamp) {
    Headless_Reset();
    ASSERT_EQ(Sound_Open(), 1);
    ASSERT_EQ(In_Assets_Dir([] { return Load_Sounds(); }), 1);
    const int music = app.snd_music;
    struct Pair {
        int a, b;
    };
    std::vector<Pair> pairs;   // every two of the ten effects
    for (int a = 0; a < 11; a++)
        for (int b = a + 1; b < 11; b++)
            if (a != music && b != music) pairs.push_back({a, b});
    ASSERT_EQ(pairs.size(), 45u);

    // Where a voice's highest (sign +1) or lowest (sign -1) sample is.
    auto extreme = [](int slot, int sign) {
        const SoundBuffer* b = sound_slots[slot].buffer;
        int at = 0;
        for (int i = 1; i < b->length; i++)
            if (sign * (b->samples[i] - b->samples[at]) > 0) at = i;
        return at;
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(std::string(SOUNDS[p.a].file) + " and " + SOUNDS[p.b].file + " over the tune");
        const int voices[3] = {music, p.a, p.b};
        for (int sign : {1, -1}) {
            // Started first: each start moves the silent output's voices on by the
            // time its clock has passed.
            for (int v : voices) ASSERT_EQ(Sound_Play(v, v == music ? SOUND_PLAY_LOOPING : SOUND_PLAY_ONCE, 0, 0, 0), 1);
            for (int v : voices) sound_slots[v].buffer->position = extreme(v, sign);
            unsigned char out;
            Sound_Mix(&out, 1);
            EXPECT_GT(out, 0) << "lowest samples together";
            EXPECT_LT(out, 255) << "highest samples together";
            Sound_Stop_All();
        }
        for (int v : voices) Sound_Play(v, v == music ? SOUND_PLAY_LOOPING : SOUND_PLAY_ONCE, 0, 0, 0);
        const int length = std::max(sound_slots[p.a].buffer->length, sound_slots[p.b].buffer->length);
        std::vector<unsigned char> mixed((size_t)length);
        Sound_Mix(mixed.data(), length);
        int at_clamp = 0;
        for (unsigned char x : mixed) at_clamp += x == 0 || x == 255;
        EXPECT_EQ(at_clamp, 0) << "started together";
        Sound_Stop_All();
    }
    Sound_Close();
}

}  // namespace
