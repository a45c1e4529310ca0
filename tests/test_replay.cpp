// The replay tool on the real game: the trace's form, a demo through the exit prompt, a
// demo ending inside a prompt, malformed demos, and determinism of traces and pictures.
// (Every demo's whole trace is compared with its expected trace by trace_check.sh; the
// behaviours the demos show are tested directly in the game-play tests.)
#include <gtest/gtest.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "file_support.h"

namespace {

// ---- A small JSON reader, enough for the trace -------------------------------------

struct Json {
    enum Kind { NUL, NUM, STR, ARR, OBJ } kind = NUL;
    double num = 0;
    std::string str;
    std::vector<Json> arr;
    std::vector<std::pair<std::string, Json>> obj;

    const Json& operator[](const char* key) const {
        for (const auto& kv : obj)
            if (kv.first == key) return kv.second;
        static Json none;
        ADD_FAILURE() << "no key " << key;
        return none;
    }
    const Json& operator[](int i) const {
        static Json none;
        if (i < 0 || i >= (int)arr.size()) {
            ADD_FAILURE() << "no index " << i;
            return none;
        }
        return arr[i];
    }
    bool Has(const char* key) const {
        for (const auto& kv : obj)
            if (kv.first == key) return true;
        return false;
    }
    int Int() const { return (int)num; }
};

struct Reader {
    const char* p;
    bool ok = true;
    void Space() {
        while (*p == ' ') p++;
    }
    Json Value() {
        Json v;
        Space();
        if (*p == '{') {
            v.kind = Json::OBJ;
            p++;
            Space();
            if (*p == '}') { p++; return v; }
            for (;;) {
                Json key = Value();
                Space();
                if (key.kind != Json::STR || *p != ':') { ok = false; return v; }
                p++;
                v.obj.emplace_back(key.str, Value());
                Space();
                if (*p == ',') { p++; continue; }
                if (*p == '}') { p++; return v; }
                ok = false;
                return v;
            }
        }
        if (*p == '[') {
            v.kind = Json::ARR;
            p++;
            Space();
            if (*p == ']') { p++; return v; }
            for (;;) {
                v.arr.push_back(Value());
                Space();
                if (*p == ',') { p++; continue; }
                if (*p == ']') { p++; return v; }
                ok = false;
                return v;
            }
        }
        if (*p == '"') {
            v.kind = Json::STR;
            p++;
            while (*p && *p != '"') v.str.push_back(*p++);
            if (*p != '"') ok = false; else p++;
            return v;
        }
        char* end;
        v.num = strtod(p, &end);
        if (end == p) { ok = false; return v; }
        v.kind = Json::NUM;
        p = end;
        return v;
    }
};

Json Parse(const std::string& line) {
    Reader r{line.c_str()};
    Json v = r.Value();
    EXPECT_TRUE(r.ok && *r.p == 0) << "not one JSON value: " << line.substr(0, 200);
    return v;
}

// ---- Running the tool --------------------------------------------------------------

struct ReplayRun {
    int status = -1;
    std::vector<std::string> lines;
    std::vector<Json> trace;
    std::string err;
};

std::string Demo(const char* name) { return std::string(TAVRELO_SOURCE_DIR) + "/tests/demos/" + name; }

// Each run gets a working directory of its own (with the assets linked in), so that
// tests running side by side never share a log file.
std::string Work_Dir(const char* tag) {
    std::string dir = std::string(TAVRELO_BUILD_DIR) + "/replay-work/" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" + tag;
    std::string cmd = "mkdir -p '" + dir + "' && ln -sfn '" TAVRELO_BUILD_DIR "/VEKmesh' '" + dir +
                      "/VEKmesh' && ln -sfn '" TAVRELO_BUILD_DIR "/VEKsound' '" + dir + "/VEKsound'";
    EXPECT_EQ(system(cmd.c_str()), 0);
    return dir;
}

std::string log_text;   // the log of the latest run

ReplayRun Replay(const std::string& demo, const std::string& extra = "", const char* tag = "run") {
    ReplayRun run;
    std::string dir = Work_Dir(tag);
    std::string trace = dir + "/trace.jsonl";
    std::string err = dir + "/stderr.txt";
    remove(trace.c_str());
    remove((dir + "/Tavrelo.err").c_str());
    std::string cmd = "cd '" + dir + "' && '" TAVRELO_BUILD_DIR "/tavrelo-replay' '" + demo + "' --trace '" +
                      trace + "' " + extra + " 2> '" + err + "' > /dev/null";
    int rc = system(cmd.c_str());
    run.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    run.err = Read_Whole_File(err);
    log_text = Read_Whole_File(dir + "/Tavrelo.err");
    std::ifstream f(trace);
    std::string line;
    while (std::getline(f, line)) {
        run.lines.push_back(line);
        run.trace.push_back(Parse(line));
    }
    return run;
}

// The frame lines of a run (the init line stripped), indexed from frame 1.
std::vector<Json> Frames(const ReplayRun& run) {
    std::vector<Json> frames;
    for (size_t i = 1; i < run.trace.size(); i++) frames.push_back(run.trace[i]);
    return frames;
}

TEST(Replay, IntroOnlyDemoGivesAnEmptyTrace) {
    ReplayRun run = Replay(Demo("intro_only.demo"));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.lines.empty());
    // The run still went through the normal shutdown.
    const std::string& log = log_text;
    EXPECT_NE(log.find("\nBefore Do_Intro()"), std::string::npos);
    EXPECT_EQ(log.substr(log.size() - 27), "\nClosing Error Output File.");
}

TEST(Replay, InitLineAndFrameLinesHaveExactlyTheirKeysInOrder) {
    ReplayRun run = Replay(Demo("exit_prompt.demo"));
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_GE(run.trace.size(), 3u);
    const Json& init = run.trace[0];
    std::vector<std::string> init_keys;
    for (const auto& kv : init.obj) init_keys.push_back(kv.first);
    EXPECT_EQ(init_keys, (std::vector<std::string>{"init", "seed", "polls", "radii"}));
    std::vector<std::string> radii;
    for (const auto& kv : init["radii"].obj) radii.push_back(kv.first);
    EXPECT_EQ(radii, (std::vector<std::string>{"ship", "marker", "bee", "ball", "donut", "cloud",
                                               "lightning", "bullet", "stinger"}));
    EXPECT_EQ(init["polls"].Int(), 3);   // two empty polls and the Esc that left the intro
    EXPECT_GT(init["radii"]["ball"][0].num, 20.0);

    const std::vector<std::string> keys = {
        "frame", "polls", "game_state", "frame_start_ms", "lives", "score", "donut_count", "left",
        "camera", "ship", "yaw_lead", "jump_state", "volley_state", "counts", "switches", "lights",
        "light_angles", "up_shot", "forward_shot", "balls", "bees", "stingers", "clouds", "donuts",
        "triangle_calls", "render_polys", "reseed", "sounds"};
    for (size_t i = 1; i < run.trace.size(); i++) {
        std::vector<std::string> got;
        for (const auto& kv : run.trace[i].obj) got.push_back(kv.first);
        ASSERT_EQ(got, keys) << "line " << i;
        EXPECT_EQ(run.trace[i]["frame"].Int(), (int)i);
        EXPECT_EQ(run.trace[i]["balls"].arr.size(), 5u);
        EXPECT_EQ(run.trace[i]["bees"][0].arr.size(), 7u);
        EXPECT_EQ(run.trace[i]["clouds"].arr.size(), 7u);
        EXPECT_EQ(run.trace[i]["donuts"].arr.size(), 6u);
    }
}

TEST(Replay, ExitPromptDemoDrivesAndExitsThroughTheGoodbye) {
    ReplayRun run = Replay(Demo("exit_prompt.demo"));
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<Json> f = Frames(run);
    ASSERT_GE(f.size(), 16u);
    // The first call resets (no poll), the next ones run frames with one poll each.
    EXPECT_EQ(f[0]["game_state"].Int(), 5);
    EXPECT_EQ(f[0]["polls"].Int(), 3);
    EXPECT_EQ(f[1]["polls"].Int(), 4);
    // Up for ten frames moves the camera 15 units a frame along +z.
    EXPECT_FLOAT_EQ((float)f[13]["camera"][2].num - (float)f[3]["camera"][2].num, 150.0f);
    // Idle frames reset the counters, so one frame of Esc opens the exit prompt and stops
    // the tune; the prompt's call reads polls until Y; the goodbye then plays and the run ends.
    size_t n = f.size();
    EXPECT_EQ(f[n - 3]["game_state"].Int(), 6);
    bool stopped = false;
    for (const Json& s : f[n - 3]["sounds"].arr) stopped |= s[0].str == "stop" && s[1].Int() == 5;
    EXPECT_TRUE(stopped);
    EXPECT_EQ(f[n - 2]["game_state"].Int(), 7);
    EXPECT_EQ(f[n - 2]["polls"].Int(), f[n - 3]["polls"].Int() + 5);
    EXPECT_EQ(f[n - 1]["game_state"].Int(), 8);
    ASSERT_FALSE(f[n - 1]["sounds"].arr.empty());
    EXPECT_EQ(f[n - 1]["sounds"][0][0].str, "play");
    EXPECT_EQ(f[n - 1]["sounds"][0][1].Int(), 2);
    EXPECT_EQ(log_text.substr(log_text.size() - 27), "\nClosing Error Output File.");
}

TEST(Replay, DemoRunningOutInsidePromptEndsRunCleanly) {
    ReplayRun run = Replay(Demo("prompt_runs_out.demo"));
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<Json> f = Frames(run);
    ASSERT_FALSE(f.empty());
    // R opens the restart prompt in the frame it is first seen; the prompt's call, in
    // which the demo ran out, is not written.
    EXPECT_EQ(f.back()["game_state"].Int(), 2);
    const std::string& log = log_text;
    EXPECT_EQ(log.substr(log.size() - 27), "\nClosing Error Output File.");
}

TEST(Replay, MalformedDemosAreRefusedWithTheirLineNumber) {
    struct Case {
        const char* demo;
        const char* where;
    } cases[] = {
        {"bad_key.demo", "bad_key.demo:2:"},
        {"bad_dash.demo", "bad_dash.demo:2:"},
        {"bad_repeat.demo", "bad_repeat.demo:2:"},
    };
    for (const Case& c : cases) {
        ReplayRun run = Replay(Demo(c.demo));
        EXPECT_EQ(run.status, 2) << c.demo;
        EXPECT_NE(run.err.find(c.where), std::string::npos) << c.demo << ": " << run.err;
        EXPECT_TRUE(run.lines.empty()) << c.demo;
    }
    // Longer than a tool holds (25.6 GB of polls): refused at once, not run out of memory.
    std::string huge = Work_Dir("huge") + "/huge.demo";
    FILE* f = fopen(huge.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fputs("Esc\n- *300\nUp *100000000\n", f);
    fclose(f);
    ReplayRun run = Replay(huge);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("huge.demo:3: the demo grows beyond 4000000 polls"), std::string::npos) << run.err;
    EXPECT_TRUE(run.lines.empty());
}

TEST(Replay, SameDemoGivesIdenticalTracesAndPictures) {
    std::string a = Work_Dir("a") + "/shots";
    std::string b = Work_Dir("b") + "/shots";
    system(("rm -rf '" + a + "' '" + b + "'").c_str());
    ReplayRun one = Replay(Demo("tour.demo"), "--shots '" + a + "' --every 7", "a");
    ReplayRun two = Replay(Demo("tour.demo"), "--shots '" + b + "' --every 7", "b");
    ASSERT_EQ(one.status, 0) << one.err;
    ASSERT_EQ(two.status, 0) << two.err;
    ASSERT_GT(one.lines.size(), 300u);
    EXPECT_EQ(one.lines, two.lines);
    int compared = 0;
    for (int n = 1; n < 1000; n += 7) {
        char name[32];
        snprintf(name, sizeof name, "/%06d.png", n);
        std::string pa = Read_Whole_File(a + name), pb = Read_Whole_File(b + name);
        if (pa.empty() && pb.empty()) break;
        ASSERT_FALSE(pa.empty()) << name;
        ASSERT_EQ(pa, pb) << name;
        compared++;
    }
    EXPECT_GT(compared, 40);
}

TEST(Replay, PixelFormat15RunsTheWholeGame) {
    std::string dir = Work_Dir("run") + "/shots";
    system(("rm -rf '" + dir + "'").c_str());
    ReplayRun run = Replay(Demo("volley.demo"), "--pixel-format 15 --shots '" + dir + "' --every 1000");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(run.lines.empty());
    const std::string& log = log_text;
    EXPECT_NE(log.find("Closing Error Output File."), std::string::npos);
    // The first picture (the intro) is a white page: its PNG exists.
    EXPECT_FALSE(Read_Whole_File(dir + "/000001.png").empty());
}

}  // namespace
