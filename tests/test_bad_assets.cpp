// Bad assets: each of the twenty files the game loads, missing, empty, truncated at
// several points and replaced by garbage. Whatever happens, the real game (run through
// the replay tool, under a time limit) must not crash or hang, must run its shutdown,
// and must leave a complete log ending in its closing line. A file that cannot load ends
// start-up with the "Can't open file: " message naming it; a file cut or garbled in a
// way the loaders still accept may play.
//
// Hostile files: a named pipe, a link to /dev/zero or a directory in place of a mesh,
// a sound or the font, a huge sparse sound and an over-long mesh line. Each must be
// refused at once with its log line: unguarded, the pipe blocks the open for ever, the
// device feeds the read loops for ever and the sparse file is walked for half a minute.
#include <gtest/gtest.h>
#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* const asset_files[] = {
    "VEKsound/vekDoh.WAV",       "VEKsound/vekMmmDonuts.WAV", "VEKsound/vekOutAHere.WAV",
    "VEKsound/vekPop.WAV",       "VEKsound/vekAwwCrap.WAV",   "VEKsound/STARSNG.WAV",
    "VEKsound/VEKthunder.WAV",   "VEKsound/VEKbeeBuzz.WAV",   "VEKsound/VEKpurple.WAV",
    "VEKsound/VEKcompDoThat.WAV", "VEKsound/VEKwooHoo.WAV",   "VEKmesh/tank2.PLG",
    "VEKmesh/marker1.PLG",       "VEKmesh/bee.PLG",           "VEKmesh/ball.COB",
    "VEKmesh/donut.COB",         "VEKmesh/cloud.COB",         "VEKmesh/lightning.PLG",
    "VEKmesh/bullet.COB",        "VEKmesh/stinger.COB",
};

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void Write(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

struct Variant {
    const char* name;
    int must_fail;   // 1: start-up must end with the file's message
};

class BadAsset : public ::testing::TestWithParam<const char*> {};

TEST_P(BadAsset, StartUpEndsCleanlyOrPlaysWithoutCrashing) {
    const std::string file = GetParam();
    const fs::path build = TAVRELO_BUILD_DIR;
    const std::string original = Read(build / file);
    ASSERT_FALSE(original.empty());
    std::string tag = file;
    for (char& c : tag) if (c == '/' || c == '.') c = '_';
    const fs::path dir = build / "bad-assets" / tag;
    fs::remove_all(dir);

    // Leave the intro, play a few frames, and let the demo run out.
    fs::create_directories(dir);
    Write(dir / "leave.demo", "Esc\n- *3\nUp LAlt *8\n");

    struct Case {
        std::string name;
        int remove;
        std::string bytes;
        int must_fail;
    };
    std::vector<Case> cases;
    cases.push_back({"missing", 1, "", 1});
    cases.push_back({"empty", 0, "", 1});
    for (int cut : {1, 4, 12, 44}) {
        if ((size_t)cut < original.size()) cases.push_back({"first " + std::to_string(cut) + " bytes", 0, original.substr(0, cut), 0});
    }
    for (int percent : {10, 50, 90, 99}) {
        cases.push_back({std::to_string(percent) + "% of the file", 0, original.substr(0, original.size() * percent / 100), 0});
    }
    std::string garbage(original.size(), '\0');
    unsigned seed = 12345;
    for (char& c : garbage) {
        seed = seed * 1103515245u + 12345u;
        c = (char)(seed >> 16);
    }
    cases.push_back({"garbage", 0, garbage, 0});
    // The same bytes back to front: the right characters, none where it belongs.
    std::string reversed(original.rbegin(), original.rend());
    cases.push_back({"reversed", 0, reversed, 0});

    int refusals = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(file + ", " + c.name);
        fs::path work = dir / "run";
        fs::remove_all(work);
        fs::create_directories(work);
        fs::copy(build / "VEKmesh", work / "VEKmesh", fs::copy_options::recursive);
        fs::copy(build / "VEKsound", work / "VEKsound", fs::copy_options::recursive);
        if (c.remove) {
            fs::remove(work / file);
        } else {
            Write(work / file, c.bytes);
        }
        std::string cmd = "cd '" + work.string() + "' && timeout 60 '" TAVRELO_BUILD_DIR "/tavrelo-replay' '" +
                          (dir / "leave.demo").string() + "' > /dev/null 2> stderr.txt";
        int rc = system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(rc)) << "killed by a signal";
        int status = WEXITSTATUS(rc);
        ASSERT_NE(status, 124) << "hung";
        EXPECT_TRUE(status == 0 || status == 1) << "exit status " << status << ": " << Read(work / "stderr.txt");
        std::string log = Read(work / "Tavrelo.err");
        ASSERT_GE(log.size(), 27u);
        EXPECT_EQ(log.substr(log.size() - 27), "\nClosing Error Output File.");
        bool refused = log.find("Can't open file: " + file + "\n") != std::string::npos;
        if (c.must_fail) {
            EXPECT_TRUE(refused) << "no message for " << file;
        }
        // Start-up ends exactly when a file is refused, and then no intro was shown.
        EXPECT_EQ(status == 1, refused);
        if (refused) {
            EXPECT_EQ(log.find("\nBefore Do_Intro()"), std::string::npos);
            refusals++;
        }
    }
    printf("%s: %zu cases, %d refused at start-up, %zu played\n", file.c_str(), cases.size(), refusals,
           cases.size() - refusals);
    fs::remove_all(dir);
}

enum { HOSTILE_FIFO, HOSTILE_DEV_ZERO, HOSTILE_DIRECTORY, HOSTILE_SPARSE, HOSTILE_LONG_LINE };

// Puts the hostile thing at path (the original file, when there is one, is not touched).
void Make_Hostile(const fs::path& path, int kind) {
    switch (kind) {
    case HOSTILE_FIFO: ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); break;
    case HOSTILE_DEV_ZERO: fs::create_symlink("/dev/zero", path); break;
    case HOSTILE_DIRECTORY: fs::create_directory(path); break;
    case HOSTILE_SPARSE: {
        // 1 GiB of zeros that takes no room on the disk.
        FILE* f = fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(ftruncate(fileno(f), (off_t)1 << 30), 0);
        fclose(f);
        break;
    }
    case HOSTILE_LONG_LINE:
        // A 401-character comment before the real file: read in pieces, its tail would
        // be taken for the descriptor.
        Write(path, "# " + std::string(399, 'x') + "\n" + Read(fs::path(TAVRELO_BUILD_DIR) / "VEKmesh/tank2.PLG"));
        break;
    }
}

TEST(HostileAssets, PipesDevicesDirectoriesAndHugeFilesAreRefusedAtOnce) {
    struct Case {
        const char* file;   // the asset replaced, or the font file (null: the font)
        int kind;
        std::string line;   // the loader's log line; "%s" stands for the font's path
    };
    const std::string plg = "VEKmesh/tank2.PLG", cob = "VEKmesh/ball.COB", wav = "VEKsound/vekPop.WAV";
    const Case cases[] = {
        {"VEKmesh/tank2.PLG", HOSTILE_FIFO, "Couldn't open PLG file " + plg + " (not a regular file)."},
        {"VEKmesh/tank2.PLG", HOSTILE_DEV_ZERO, "Couldn't open PLG file " + plg + " (not a regular file)."},
        {"VEKmesh/tank2.PLG", HOSTILE_DIRECTORY, "Couldn't open PLG file " + plg + " (not a regular file)."},
        {"VEKmesh/ball.COB", HOSTILE_FIFO, "Couldn't open .COB file " + cob + " (not a regular file)."},
        {"VEKmesh/ball.COB", HOSTILE_DEV_ZERO, "Couldn't open .COB file " + cob + " (not a regular file)."},
        {"VEKmesh/ball.COB", HOSTILE_DIRECTORY, "Couldn't open .COB file " + cob + " (not a regular file)."},
        {"VEKsound/vekPop.WAV", HOSTILE_FIFO, "\nWAV file " + wav + " refused: not a regular file."},
        {"VEKsound/vekPop.WAV", HOSTILE_DEV_ZERO, "\nWAV file " + wav + " refused: not a regular file."},
        {"VEKsound/vekPop.WAV", HOSTILE_DIRECTORY, "\nWAV file " + wav + " refused: not a regular file."},
        {nullptr, HOSTILE_FIFO, "\nNo font found: %s is not a regular file; text is not drawn."},
        {nullptr, HOSTILE_DEV_ZERO, "\nNo font found: %s is not a regular file; text is not drawn."},
        {nullptr, HOSTILE_DIRECTORY, "\nNo font found: %s is not a regular file; text is not drawn."},
        {"VEKsound/vekPop.WAV", HOSTILE_SPARSE,
         "\nWAV file " + wav + " refused: 1073741824 bytes, far more than the largest sound (16777216 bytes)."},
        {"VEKmesh/tank2.PLG", HOSTILE_LONG_LINE, "PLG file error with file " + plg + " (line 1 longer than 254 characters)."},
    };
    const fs::path build = TAVRELO_BUILD_DIR;
    const fs::path dir = build / "hostile-assets" / std::to_string((int)getpid());
    fs::remove_all(dir);
    fs::create_directories(dir);
    Write(dir / "leave.demo", "Esc\n- *3\nUp LAlt *8\n");
    int n = 0;
    for (const Case& c : cases) {
        std::string what = std::string(c.file ? c.file : "the font") + ", kind " + std::to_string(c.kind);
        SCOPED_TRACE(what);
        // The build's assets linked in, but for the one replaced.
        fs::path work = dir / std::to_string(n++);
        for (const char* sub : {"VEKmesh", "VEKsound"}) {
            fs::create_directories(work / sub);
            for (const auto& entry : fs::directory_iterator(build / sub)) {
                std::string name = std::string(sub) + "/" + entry.path().filename().string();
                if (!c.file || name != c.file) fs::create_symlink(entry.path(), work / name);
            }
        }
        fs::path target = c.file ? work / c.file : work / "font.ttf";
        Make_Hostile(target, c.kind);
        std::string env = c.file ? "" : "TAVRELO_FONT='" + target.string() + "' ";
        std::string cmd = "cd '" + work.string() + "' && " + env + "timeout 20 '" TAVRELO_BUILD_DIR "/tavrelo-replay' '" +
                          (dir / "leave.demo").string() + "' > /dev/null 2> stderr.txt";
        auto start = std::chrono::steady_clock::now();
        int rc = system(cmd.c_str());
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ASSERT_TRUE(WIFEXITED(rc)) << "killed by a signal";
        int status = WEXITSTATUS(rc);
        ASSERT_NE(status, 124) << "blocked or spinning on the file";
        // A refusal takes a few milliseconds; the bound leaves room for a loaded machine.
        EXPECT_LT(seconds, 5.0);
        std::string line = c.line;
        if (line.find("%s") != std::string::npos) line.replace(line.find("%s"), 2, target.string());
        std::string log = Read(work / "Tavrelo.err");
        EXPECT_NE(log.find(line), std::string::npos) << log.substr(log.size() > 400 ? log.size() - 400 : 0);
        if (c.file) {
            // Start-up ends with the game's own message after the loader's line.
            EXPECT_EQ(status, 1);
            EXPECT_NE(log.find(line + "Can't open file: " + c.file + "\n"), std::string::npos);
        } else {
            EXPECT_EQ(status, 0) << "without a font the game still plays";
        }
        EXPECT_EQ(log.substr(log.size() - 27), "\nClosing Error Output File.");
    }
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(EveryAsset, BadAsset, ::testing::ValuesIn(asset_files),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& c : name) if (!isalnum((unsigned char)c)) c = '_';
                             return name;
                         });

}  // namespace
