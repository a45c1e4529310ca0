// The command line and the data and log folders of a start: what each argument list
// asks for, and which folder is taken for the data and the log from where the game is
// started and where the program lies.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "shell/options.h"
#include "shell/paths.h"

namespace {

namespace fs = std::filesystem;

struct OptionsCase {
    std::vector<const char*> args;
    int action;
    int windowed;
    const char* data;   // the --data folder, or null
    const char* bad;    // the argument refused, or null
};

TEST(ShellOptions, EachArgumentListAsksForOneThing) {
    const OptionsCase cases[] = {
        {{}, OPTIONS_RUN, -1, nullptr, nullptr},   // the settings decide
        {{"--window"}, OPTIONS_RUN, 1, nullptr, nullptr},
        {{"--window", "--fullscreen"}, OPTIONS_RUN, 0, nullptr, nullptr},   // the last one wins
        {{"--fullscreen", "--window", "--data", "some dir"}, OPTIONS_RUN, 1, "some dir", nullptr},
        {{"--data=../assets"}, OPTIONS_RUN, -1, "../assets", nullptr},
        {{"--help"}, OPTIONS_HELP, -1, nullptr, nullptr},
        {{"-h"}, OPTIONS_HELP, -1, nullptr, nullptr},
        {{"--window", "--version", "--bogus"}, OPTIONS_VERSION, 1, nullptr, nullptr},
        {{"--bogus", "--help"}, OPTIONS_BAD, -1, nullptr, "--bogus"},
        {{"-w"}, OPTIONS_BAD, -1, nullptr, "-w"},
        {{"play"}, OPTIONS_BAD, -1, nullptr, "play"},
        {{"--data"}, OPTIONS_BAD, -1, nullptr, "--data"},
        {{"--data="}, OPTIONS_BAD, -1, nullptr, "--data="},
        {{"--datadir", "x"}, OPTIONS_BAD, -1, nullptr, "--datadir"},
    };
    for (const OptionsCase& c : cases) {
        std::vector<char*> argv = {(char*)"tavrelo"};
        std::string shown;
        for (const char* a : c.args) {
            argv.push_back((char*)a);
            shown += std::string(" ") + a;
        }
        SCOPED_TRACE(shown);
        ShellOptions o;
        EXPECT_EQ(Options_Parse((int)argv.size(), argv.data(), &o), c.action);
        EXPECT_EQ(o.windowed, c.windowed);
        EXPECT_STREQ(o.data_dir, c.data);
        EXPECT_STREQ(o.bad, c.bad);
        if (c.action == OPTIONS_BAD) {
            EXPECT_NE(o.problem, nullptr);
        }
    }
}

// A scratch tree: folders with and without the data, a fake installed program, and the
// environment of the start.
class ShellPathsTest : public ::testing::Test {
protected:
    fs::path old_dir, root;
    // The environment of the start, put back afterwards.
    static constexpr const char* VARIABLES[] = {"HOME", "XDG_STATE_HOME", "XDG_CONFIG_HOME", "XDG_PICTURES_DIR"};
    std::string old_values[4];
    bool had[4] = {};

    void SetUp() override {
        old_dir = fs::current_path();
        char pattern[] = "/tmp/tavrelo_paths_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = fs::canonical(pattern);
        for (int i = 0; i < 4; i++) {
            const char* value = getenv(VARIABLES[i]);
            had[i] = value != nullptr;
            if (value) old_values[i] = value;
            unsetenv(VARIABLES[i]);
        }
        setenv("HOME", (root / "home").c_str(), 1);
        for (const char* d : {"elsewhere", "home", "data", "prefix/bin", "prefix/share/tavrelo", "portable"}) {
            fs::create_directories(root / d);
        }
        Give_Data(root / "data");
        Give_Data(root / "prefix/share/tavrelo");
        Give_Data(root / "portable");
    }
    void TearDown() override {
        fs::current_path(old_dir);
        fs::remove_all(root);
        for (int i = 0; i < 4; i++) {
            if (had[i]) {
                setenv(VARIABLES[i], old_values[i].c_str(), 1);
            } else {
                unsetenv(VARIABLES[i]);
            }
        }
    }
    static void Give_Data(const fs::path& dir) {
        fs::create_directories(dir / "VEKmesh");
        fs::create_directories(dir / "VEKsound");
    }
    ShellPaths Resolve(const char* cwd, const char* data_option, const char* exe) {
        fs::current_path(root / cwd);
        ShellPaths p;
        std::string exe_path = exe ? (root / exe).string() : "";
        Paths_Resolve(data_option, exe ? exe_path.c_str() : nullptr, &p);
        return p;
    }
};

TEST_F(ShellPathsTest, DataComesFromTheOptionTheWorkingFolderTheInstallOrTheProgramsFolder) {
    struct Case {
        const char* what;
        const char* cwd;
        const char* data_option;
        const char* exe;
        std::string data;   // expected, under root; "" for none found
    };
    const Case cases[] = {
        {"the working folder holds it", "data", nullptr, "prefix/bin/tavrelo", "data"},
        {"an installed program", "elsewhere", nullptr, "prefix/bin/tavrelo", "prefix/share/tavrelo"},
        {"a program beside its data", "elsewhere", nullptr, "portable/tavrelo", "portable"},
        {"the option, relative", "elsewhere", "../portable", "prefix/bin/tavrelo", "portable"},
        {"the option wins over the working folder", "data", "../portable", nullptr, "portable"},
        {"the option, even without data", "elsewhere", "../home", nullptr, "home"},
        {"nowhere", "elsewhere", nullptr, "home/tavrelo", ""},
        {"nowhere, program unknown", "elsewhere", nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShellPaths p = Resolve(c.cwd, c.data_option, c.exe);
        EXPECT_EQ(std::string(p.data_dir), c.data.empty() ? "" : (root / c.data).string());
        EXPECT_EQ(p.data_is_working_dir, c.data == c.cwd);
    }
}

TEST_F(ShellPathsTest, LogStaysInTheDataFolderOrGoesToTheUsersStateFolder) {
    // Started in its data folder: the log is opened as it always was.
    ShellPaths p = Resolve("data", nullptr, nullptr);
    EXPECT_STREQ(p.log_path, "Tavrelo.err");
    EXPECT_EQ(std::string(p.log_shown), (root / "data/Tavrelo.err").string());
    // --data naming the working folder is the same start.
    p = Resolve("data", ".", nullptr);
    EXPECT_STREQ(p.log_path, "Tavrelo.err");

    // Elsewhere: ~/.local/state/tavrelo/, or $XDG_STATE_HOME/tavrelo/ when that is absolute.
    p = Resolve("elsewhere", nullptr, "prefix/bin/tavrelo");
    EXPECT_EQ(std::string(p.log_path), (root / "home/.local/state/tavrelo/Tavrelo.err").string());
    EXPECT_STREQ(p.log_shown, p.log_path);
    setenv("XDG_STATE_HOME", "relative/state", 1);   // not absolute: ignored
    p = Resolve("elsewhere", nullptr, "prefix/bin/tavrelo");
    EXPECT_EQ(std::string(p.log_path), (root / "home/.local/state/tavrelo/Tavrelo.err").string());
    setenv("XDG_STATE_HOME", (root / "state").c_str(), 1);
    p = Resolve("elsewhere", nullptr, "prefix/bin/tavrelo");
    EXPECT_EQ(std::string(p.log_path), (root / "state/tavrelo/Tavrelo.err").string());

    // Entering the data folder makes the log's folder, private to the user.
    ASSERT_EQ(Paths_Enter_Data(&p), 1);
    EXPECT_EQ(fs::current_path(), root / "prefix/share/tavrelo");
    EXPECT_TRUE(fs::is_directory(root / "state/tavrelo"));
    EXPECT_EQ(fs::status(root / "state/tavrelo").permissions() & fs::perms::all, fs::perms::owner_all);
    // A data folder that cannot be entered is reported, not ignored.
    p = Resolve("elsewhere", "../no/such/folder", nullptr);
    EXPECT_EQ(Paths_Enter_Data(&p), 0);
}

// The settings file lives in the configuration folder; screenshots go into the pictures
// folder that the environment or user-dirs.dirs names, when it exists, else into the
// state folder.
TEST_F(ShellPathsTest, SettingsAndScreenshotsFollowTheUsersFolders) {
    fs::create_directories(root / "home/Pictures");
    fs::create_directories(root / "home/My \"Pics\"");
    fs::create_directories(root / "shots");
    struct Case {
        const char* what;
        const char* config_home;   // XDG_CONFIG_HOME, or null
        const char* pictures_env;  // XDG_PICTURES_DIR, or null
        const char* user_dirs;     // the line in ~/.config/user-dirs.dirs, or null
        std::string settings, screenshots;   // expected, under root
    } cases[] = {
        {"no folders named", nullptr, nullptr, nullptr, "home/.config/tavrelo/settings.ini",
         "home/.local/state/tavrelo"},
        {"user-dirs.dirs names the pictures", nullptr, nullptr, "XDG_PICTURES_DIR=\"$HOME/Pictures\"",
         "home/.config/tavrelo/settings.ini", "home/Pictures/Tavrelo"},
        {"escaped quotes", nullptr, nullptr, "XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\"\"",
         "home/.config/tavrelo/settings.ini", "home/My \"Pics\"/Tavrelo"},
        {"a pictures folder that is missing", nullptr, nullptr, "XDG_PICTURES_DIR=\"$HOME/Bilder\"",
         "home/.config/tavrelo/settings.ini", "home/.local/state/tavrelo"},
        {"the home itself means none", nullptr, nullptr, "XDG_PICTURES_DIR=\"$HOME/\"",
         "home/.config/tavrelo/settings.ini", "home/.local/state/tavrelo"},
        {"the environment wins", nullptr, "shots", "XDG_PICTURES_DIR=\"$HOME/Pictures\"",
         "home/.config/tavrelo/settings.ini", "shots/Tavrelo"},
        {"a relative configuration folder is ignored", "relative", nullptr, nullptr,
         "home/.config/tavrelo/settings.ini", "home/.local/state/tavrelo"},
        {"the configuration folder, with its user-dirs.dirs", "config", nullptr, "XDG_PICTURES_DIR=\"$HOME/Pictures\"",
         "config/tavrelo/settings.ini", "home/Pictures/Tavrelo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path config = c.config_home && c.config_home[0] != 'r' ? root / c.config_home : root / "home/.config";
        fs::remove_all(root / "home/.config");
        fs::remove_all(root / "config");
        fs::create_directories(config);
        if (c.user_dirs) {
            FILE* f = fopen((config / "user-dirs.dirs").c_str(), "w");
            ASSERT_NE(f, nullptr);
            fprintf(f, "# written by hand\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n%s\n", c.user_dirs);
            fclose(f);
        }
        if (c.config_home) {
            setenv("XDG_CONFIG_HOME", c.config_home[0] == 'r' ? c.config_home : config.c_str(), 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
        if (c.pictures_env) {
            setenv("XDG_PICTURES_DIR", (root / c.pictures_env).c_str(), 1);
        } else {
            unsetenv("XDG_PICTURES_DIR");
        }
        ShellPaths p = Resolve("elsewhere", nullptr, nullptr);
        EXPECT_EQ(std::string(p.settings_path), (root / c.settings).string());
        EXPECT_EQ(std::string(p.screenshot_dir), (root / c.screenshots).string());
    }
}

}  // namespace
