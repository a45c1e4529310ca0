// The settings file: what each text gives, which lines are skipped with a note, and what
// a rewrite after a change in the game makes of it; then the file itself on disk.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "shell/settings.h"

namespace {

namespace fs = std::filesystem;

// Every value in one line, for comparing.
std::string Values(const ShellSettings& s) {
    // Fullscreen is held by ShellSettings itself, the other eight values by its platform part. A
    // new setting has to be added here, in DEFAULTS and in the values of each case together, or
    // the comparisons miss it.
    const PlatformSettings& p = s.platform;
    std::ostringstream out;
    out << "fullscreen " << s.fullscreen << " filter " << p.scale_filter << " integer " << p.integer_scaling
        << " vsync " << p.vsync << " volume " << p.volume << " muted " << p.muted << " pause " << p.pause_on_focus_loss
        << " mute_focus " << p.mute_on_focus_loss << " gamepad " << p.gamepad;
    return out.str();
}

// Has to match the wording and order Values prints, as whole strings are compared. Filter 1 is
// what the file calls linear, 0 is nearest.
const char* const DEFAULTS = "fullscreen 1 filter 1 integer 0 vsync 1 volume 100 muted 0 pause 1 mute_focus 1 gamepad 1";

// The notes as one line each, without their leading newline.
std::vector<std::string> Notes(const ShellSettings& s) {
    std::vector<std::string> lines;
    std::string notes = s.notes;
    // at stands on the newline that opens a note, so the text starts at at + 1. For "\nab\ncd", at
    // goes 0, 3, 6 and gives "ab" and "cd"; empty notes give an empty list.
    size_t at = 0;
    while (at < notes.size()) {
        // Searching from at itself would find the same newline again and never move on.
        size_t next = notes.find('\n', at + 1);
        lines.push_back(notes.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1));
        at = next == std::string::npos ? notes.size() : next;
    }
    return lines;
}

// The static buffer is overwritten by each call, but the result is a copy, so a string taken
// earlier stays valid.
std::string Rewritten(const ShellSettings& s) {
    static char out[SETTINGS_MAX_BYTES];
    int n = Settings_Format(&s, out, (int)sizeof out);
    // A negative n cast to size_t would ask for an enormous string. The placeholder text makes the
    // comparison fail readably instead.
    return n < 0 ? "(does not fit)" : std::string(out, (size_t)n);
}

const char* const NEW_FILE =
    "# Tavrelo's settings: one \"key = value\" a line (tavrelo --help lists the keys).\n"
    "# The game rewrites the values it changes and keeps every other line as it is.\n";

// One text and what should come of it at each stage. The rewritten text is compared byte for byte,
// line endings included.
struct SettingsCase {
    const char* what;
    std::string text;
    std::string values;                // after reading
    std::vector<std::string> notes;    // a part of each note, in order
    int setting, value;                // changed in the game before the rewrite; setting -1: none
    std::string rewritten;
};

// A recognised line is rewritten in the standard spelling, so "  vsync = off" becomes "  vsync =
// no" with its indent and CRLF kept. A repeated key has each of its lines set to the final value:
// "mute = on" and "mute = off" both end as "mute = no". A skipped line does not count as having
// its key, so after "vsync = maybe" a "vsync = yes" is still added at the end.
TEST(SettingsFile, EachTextGivesItsValuesNotesAndRewrite) {
    const SettingsCase cases[] = {
        {"no file: the defaults, and a new file lists every key",
         "",
         DEFAULTS,
         {},
         PLATFORM_SETTING_VOLUME, 70,
         std::string(NEW_FILE) +
             "fullscreen = yes\nscale_filter = linear\ninteger_scaling = no\nvsync = yes\nvolume = 70\nmute = no\n"
             "pause_on_focus_loss = yes\nmute_on_focus_loss = yes\ngamepad = yes\n"},
        {"a file as the game writes it comes back unchanged",
         "# mine\nfullscreen = no\nscale_filter = nearest\ninteger_scaling = yes\nvsync = no\nvolume = 35\nmute = yes\n"
         "pause_on_focus_loss = no\nmute_on_focus_loss = no\ngamepad = no\n",
         "fullscreen 0 filter 0 integer 1 vsync 0 volume 35 muted 1 pause 0 mute_focus 0 gamepad 0",
         {},
         -1, 0,
         "# mine\nfullscreen = no\nscale_filter = nearest\ninteger_scaling = yes\nvsync = no\nvolume = 35\nmute = yes\n"
         "pause_on_focus_loss = no\nmute_on_focus_loss = no\ngamepad = no\n"},
        {"other keys, comments, sections, indents and CRLF stay; the keys it lacks are added",
         "# mine\r\n[video]\r\n  vsync = off\r\nshader = crt\r\n; old\r\nVOLUME=55\r\n",
         "fullscreen 1 filter 1 integer 0 vsync 0 volume 55 muted 0 pause 1 mute_focus 1 gamepad 1",
         {"line 4: \"shader = crt\" is no setting of this version; kept as it is."},
         PLATFORM_SETTING_MUTED, 1,
         "# mine\r\n[video]\r\n  vsync = no\r\nshader = crt\r\n; old\r\nvolume = 55\r\n"
         "fullscreen = yes\nscale_filter = linear\ninteger_scaling = no\nmute = yes\npause_on_focus_loss = yes\n"
         "mute_on_focus_loss = yes\ngamepad = yes\n"},
        {"malformed lines are skipped, each with a note naming it, and kept as they were",
         "volume = loud\nnothing here\n= 5\n[video\nvsync = maybe\nscale_filter = cubic\nvolume = 101\n"
         "fullscreen = no\nvolume = -5\n",
         "fullscreen 0 filter 1 integer 0 vsync 1 volume 100 muted 0 pause 1 mute_focus 1 gamepad 1",
         {"line 1 skipped (volume takes a whole number from 0 to 100): \"volume = loud\"",
          "line 2 skipped (not a \"key = value\" line): \"nothing here\"",
          "line 3 skipped (no key before the =): \"= 5\"",
          "line 4 skipped (a section's name is not closed with ]): \"[video\"",
          "line 5 skipped (vsync takes yes or no): \"vsync = maybe\"",
          "line 6 skipped (scale_filter takes nearest or linear): \"scale_filter = cubic\"",
          "line 7 skipped (volume takes a whole number from 0 to 100): \"volume = 101\"",
          "line 9 skipped (volume takes a whole number from 0 to 100): \"volume = -5\""},
         PLATFORM_SETTING_FULLSCREEN, 1,
         "volume = loud\nnothing here\n= 5\n[video\nvsync = maybe\nscale_filter = cubic\nvolume = 101\n"
         "fullscreen = yes\nvolume = -5\n"
         "scale_filter = linear\ninteger_scaling = no\nvsync = yes\nvolume = 100\nmute = no\n"
         "pause_on_focus_loss = yes\nmute_on_focus_loss = yes\ngamepad = yes\n"},
        {"the last line of a key wins; yes and no in other words; no newline at the end",
         "mute = on\nmute = off\ngamepad = FALSE\ninteger_scaling = 1\nScale_Filter = Nearest\nvolume = 0",
         "fullscreen 1 filter 0 integer 1 vsync 1 volume 0 muted 0 pause 1 mute_focus 1 gamepad 0",
         {},
         PLATFORM_SETTING_VOLUME, 10,
         "mute = no\nmute = no\ngamepad = no\ninteger_scaling = yes\nscale_filter = nearest\nvolume = 10\n"
         "fullscreen = yes\nvsync = yes\npause_on_focus_loss = yes\nmute_on_focus_loss = yes\n"},
    };
    for (const SettingsCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Shared by all the cases, so parsing has to start from the defaults itself: the second
        // case turns everything off, and the third expects fullscreen back at 1 though its text
        // never names it.
        static ShellSettings s;
        Settings_Parse(c.text.data(), (int)c.text.size(), "/home/p/.config/tavrelo/settings.ini", &s);
        EXPECT_EQ(Values(s), c.values);
        std::vector<std::string> notes = Notes(s);
        // Stops the test on a mismatch, since the loop below indexes c.notes by the position in
        // notes.
        ASSERT_EQ(notes.size(), c.notes.size()) << s.notes;
        for (size_t i = 0; i < notes.size(); i++) {
            // rfind with position 0 can match only at the start, which makes this a prefix test.
            EXPECT_EQ(notes[i].rfind("Settings file /home/p/.config/tavrelo/settings.ini, ", 0), 0u) << notes[i];
            EXPECT_NE(notes[i].find(c.notes[i]), std::string::npos) << notes[i];
        }
        // With -1 nothing is changed, so the rewrite has to reproduce the text from what parsing
        // kept.
        if (c.setting >= 0) Settings_Change(&s, c.setting, c.value);
        EXPECT_EQ(Rewritten(s), c.rewritten);
        // What was written reads back as the values it was written from, without a note
        // beyond those of the lines it kept.
        static ShellSettings again;
        std::string text = Rewritten(s);
        // The notes name the path, here "again", so below only their number can be compared with
        // the first reading's.
        Settings_Parse(text.data(), (int)text.size(), "again", &again);
        EXPECT_EQ(Values(again), Values(s));
        EXPECT_EQ(Notes(again).size(), c.notes.size());
    }
}

// A file of nothing but bad lines fills the notes: they end with one line saying so.
TEST(SettingsFile, NotesStopWithALineSayingMoreWereLeftOut) {
    std::string text;
    // 200 lines of 43 bytes make 8600 bytes, each line earning a note of its own.
    for (int i = 0; i < 200; i++) text += "this is no setting at all, line after line\n";
    static ShellSettings s;
    Settings_Parse(text.data(), (int)text.size(), "/a/rather/long/path/to/the/tavrelo/settings.ini", &s);
    // The terminating zero has to lie inside the array even when the notes are full.
    EXPECT_LT(strlen(s.notes), sizeof s.notes);
    std::vector<std::string> notes = Notes(s);
    // Guarantees that the last entry and the one before it, both looked at below, exist.
    ASSERT_GT(notes.size(), 2u);
    EXPECT_LT(notes.size(), 200u);
    EXPECT_EQ(notes.back(), "Settings file: more lines like these are left out here.");
    EXPECT_NE(notes[notes.size() - 2].find("skipped"), std::string::npos);
    EXPECT_EQ(Values(s), DEFAULTS);
}

// ---- On disk ------------------------------------------------------------------------

class SettingsOnDisk : public ::testing::Test {
protected:
    fs::path root;
    void SetUp() override {
        // mkdtemp writes the finished name over the X's, so this has to be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/tavrelo_settings_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
    }
    void TearDown() override {
        // Emptying a folder takes write and search rights on it, so they are restored first,
        // whatever mode a test left behind.
        chmod(root.c_str(), 0700);
        fs::remove_all(root);
    }
    // Binary mode keeps the bytes as stored. A file that cannot be opened gives an empty string,
    // not an error.
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

TEST_F(SettingsOnDisk, WrittenIntoNewFoldersAndReadBack) {
    std::string path = (root / "config/tavrelo/settings.ini").string();
    static ShellSettings s;
    // 0 says that nothing was read, yet s is filled with the defaults and can be changed and
    // written.
    EXPECT_EQ(Settings_Read(path.c_str(), &s), 0);
    EXPECT_EQ(Values(s), DEFAULTS);
    EXPECT_STREQ(s.notes, "") << "a missing file is no problem";
    Settings_Change(&s, PLATFORM_SETTING_VOLUME, 40);
    ASSERT_EQ(Settings_Write(path.c_str(), &s), 1);
    // The mask drops the bits beyond the nine access rights; what remains has to be 0700, the
    // owner alone.
    EXPECT_EQ(fs::status(root / "config/tavrelo").permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_FALSE(fs::exists(path + ".new"));
    // A second struct, so that the volume of 40 can only have come from the disk.
    static ShellSettings back;
    EXPECT_EQ(Settings_Read(path.c_str(), &back), 1);
    EXPECT_EQ(back.platform.volume, 40);
    // A second change rewrites the file as written, not as first read.
    Settings_Change(&s, PLATFORM_SETTING_MUTED, 1);
    // s is not read again in between, so the write has to build on the text it last wrote, where
    // volume is already 40.
    ASSERT_EQ(Settings_Write(path.c_str(), &s), 1);
    EXPECT_EQ(Read(path), Rewritten(s));
    EXPECT_NE(Read(path).find("volume = 40\nmute = yes\n"), std::string::npos);
}

TEST_F(SettingsOnDisk, ALinkedFileStaysALinkAndAFileLeftAloneIsNotWritten) {
    // Kept with other dotfiles: the link's target is the file that changes.
    fs::create_directories(root / "dotfiles");
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // Settings_Read opens it.
    std::ofstream(root / "dotfiles/settings.ini") << "volume = 20\nextra = 1\n";
    fs::create_symlink(root / "dotfiles/settings.ini", root / "settings.ini");
    std::string link = (root / "settings.ini").string();
    static ShellSettings s;
    ASSERT_EQ(Settings_Read(link.c_str(), &s), 1);
    Settings_Change(&s, PLATFORM_SETTING_VOLUME, 30);
    ASSERT_EQ(Settings_Write(link.c_str(), &s), 1);
    // Renaming a new file onto the link's own path would have put a regular file in its place.
    EXPECT_TRUE(fs::is_symlink(root / "settings.ini"));
    // Only the start is compared, because the keys the file lacked are added after these two
    // lines.
    EXPECT_EQ(Read(root / "dotfiles/settings.ini").rfind("volume = 30\nextra = 1\n", 0), 0u);

    struct LeftAlone {
        const char* what;
        std::string content;   // empty: a folder where the file should be
        const char* note;
    } cases[] = {
        {"larger than a settings file can be", std::string(SETTINGS_MAX_BYTES + 1, '#'), "larger than 16384 bytes"},
        {"a folder", "", "not a regular file"},
    };
    // s still holds the volume of 30 from the linked file on the first pass, so the check for
    // defaults also shows that a refused read clears old values.
    for (const LeftAlone& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path path = root / (std::string("left_alone_") + (c.content.empty() ? "folder" : "large"));
        if (c.content.empty()) {
            fs::create_directory(path);
        } else {
            std::ofstream(path) << c.content;
        }
        // The same 0 as for a missing file; what tells the two apart is the note, and that the
        // write below is refused.
        EXPECT_EQ(Settings_Read(path.c_str(), &s), 0);
        EXPECT_EQ(Values(s), DEFAULTS);
        EXPECT_NE(std::string(s.notes).find(c.note), std::string::npos) << s.notes;
        EXPECT_NE(std::string(s.notes).find("left as it is"), std::string::npos) << s.notes;
        // Gives the write something new to store, so its 0 is not merely the answer to unchanged
        // settings.
        Settings_Change(&s, PLATFORM_SETTING_MUTED, 1);
        EXPECT_EQ(Settings_Write(path.c_str(), &s), 0);
        if (!c.content.empty()) {
            EXPECT_EQ(Read(path), c.content);
        }
    }
}

}  // namespace
