// The settings file: one table of the keys the game knows, a line classifier that both
// reading and rewriting go through, and a write that replaces the file in one step.
#include "shell/settings.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdarg.h>
#include <stddef.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <unistd.h>

#include "platform/files.h"

namespace {

// Turns the settings text into int values and back while keeping the player's own lines.
// Settings_Read loads the bytes and hands them to Settings_Parse, which stores the raw text in the
// record and sets a value for each line it understands. Settings_Change alters a value in memory
// only; Settings_Write then has Settings_Format walk the stored text again, put current values
// into the known lines and append missing keys. Both walks use Classify and the KEYS table, so
// they agree on what a line is. The rewritable flag, cleared when the text could not be taken in
// whole, blocks later writes.
enum { VALUE_YES_NO = 0, VALUE_FILTER, VALUE_VOLUME };

// Every key of the file, in the order a new file lists them.
struct SettingKey {
    const char* key;
    int kind;            // VALUE_*
    size_t offset;       // of its int in ShellSettings
    int changed_by;      // the PLATFORM_SETTING_* that changes it in the game, or -1
    const char* help;
};

// A row's position is its identity: Classify returns it as the key, and Settings_Format uses it as
// a bit number in an unsigned, which limits the table to the bits of that type. Each offset must
// name an int member, because Field reads and writes through an int pointer.
const SettingKey KEYS[] = {
    {"fullscreen", VALUE_YES_NO, offsetof(ShellSettings, fullscreen), PLATFORM_SETTING_FULLSCREEN,
     "start full screen (no: in a 1024 x 768 window)"},
    {"scale_filter", VALUE_FILTER, offsetof(ShellSettings, platform.scale_filter), -1,
     "nearest or linear, where the graphics card scales"},
    {"integer_scaling", VALUE_YES_NO, offsetof(ShellSettings, platform.integer_scaling), -1,
     "scale by whole multiples only, bars around"},
    {"vsync", VALUE_YES_NO, offsetof(ShellSettings, platform.vsync), -1,
     "wait for the display's refresh (graphics card)"},
    {"volume", VALUE_VOLUME, offsetof(ShellSettings, platform.volume), PLATFORM_SETTING_VOLUME,
     "master volume, 0 to 100 per cent (F9, F10)"},
    {"mute", VALUE_YES_NO, offsetof(ShellSettings, platform.muted), PLATFORM_SETTING_MUTED,
     "no sound (F8)"},
    {"pause_on_focus_loss", VALUE_YES_NO, offsetof(ShellSettings, platform.pause_on_focus_loss), -1,
     "pause when the window loses the focus"},
    {"mute_on_focus_loss", VALUE_YES_NO, offsetof(ShellSettings, platform.mute_on_focus_loss), -1,
     "silent while the window has no focus"},
    {"gamepad", VALUE_YES_NO, offsetof(ShellSettings, platform.gamepad), -1,
     "read game controllers"},
};
const int KEY_COUNT = (int)(sizeof KEYS / sizeof KEYS[0]);

const char* const NEW_FILE_HEADER =
    "# Tavrelo's settings: one \"key = value\" a line (tavrelo --help lists the keys).\n"
    "# The game rewrites the values it changes and keeps every other line as it is.\n";

int* Field(ShellSettings* s, int k) { return (int*)((char*)s + KEYS[k].offset); }
int Value_Of(const ShellSettings* s, int k) { return *(const int*)((const char*)s + KEYS[k].offset); }

// Built once from the member initialisers in the header, so a default is changed there and nowhere
// else; Reset_Values and the help text both follow.
const ShellSettings& Defaults() {
    static const ShellSettings defaults{};
    return defaults;
}

// Resets every value to its default, leaving the kept text and the notes alone.
void Reset_Values(ShellSettings* s) {
    for (int k = 0; k < KEY_COUNT; k++) *Field(s, k) = Value_Of(&Defaults(), k);
}

// A value as the file writes it.
void Value_Text(int kind, int value, char* out, int size) {
    if (kind == VALUE_VOLUME) {
        snprintf(out, (size_t)size, "%d", value);
    } else if (kind == VALUE_FILTER) {
        // Two-way choices: a filter value other than nearest is written as linear, and below, a
        // nonzero value is written as yes.
        snprintf(out, (size_t)size, "%s", value == PLATFORM_FILTER_NEAREST ? "nearest" : "linear");
    } else {
        snprintf(out, (size_t)size, "%s", value ? "yes" : "no");
    }
}

// The text is a slice of a line with no terminating zero, so the length is compared first. That
// also stops prefixes from matching: "o" is not "on". Case is ignored, for keys as well as values.
int Same_Word(const char* text, int length, const char* word) {
    return length == (int)strlen(word) && strncasecmp(text, word, (size_t)length) == 0;
}

// 1 with *value when the text is a value of the kind; 0 with why.
int Parse_Value(int kind, const char* text, int length, int* value, const char** why) {
    // In each branch the reason is set before the checks, so it means something only when 0 is
    // returned. The value is written only on success.
    if (kind == VALUE_VOLUME) {
        *why = "takes a whole number from 0 to 100";
        // At most three digits keeps the sum at 999 or below, so it cannot overflow. Leading zeros
        // pass ("007" gives 7), but "0100" is refused for its length, and a sign is refused as a
        // non-digit.
        if (length < 1 || length > 3) return 0;
        int v = 0;
        for (int i = 0; i < length; i++) {
            if (text[i] < '0' || text[i] > '9') return 0;
            v = v * 10 + (text[i] - '0');
        }
        if (v > PLATFORM_VOLUME_MAX) return 0;
        *value = v;
        return 1;
    }
    if (kind == VALUE_FILTER) {
        *why = "takes nearest or linear";
        if (Same_Word(text, length, "nearest")) *value = PLATFORM_FILTER_NEAREST;
        else if (Same_Word(text, length, "linear")) *value = PLATFORM_FILTER_LINEAR;
        else return 0;
        return 1;
    }
    *why = "takes yes or no";
    static const char* const YES[] = {"yes", "on", "true", "1"};
    static const char* const NO[] = {"no", "off", "false", "0"};
    for (int i = 0; i < 4; i++) {
        if (Same_Word(text, length, YES[i])) {
            *value = 1;
            return 1;
        }
        if (Same_Word(text, length, NO[i])) {
            *value = 0;
            return 1;
        }
    }
    return 0;
}

enum {
    LINE_OTHER = 0,   // blank, a comment or a section: nothing to read
    LINE_SETTING,     // a known key with a value it takes
    LINE_UNKNOWN,     // a key the game does not know
    LINE_MALFORMED    // neither: skipped
};

// The text pointer refers into the caller's line, so the record is good only as long as that
// buffer is. The key is -1 unless the line names a known key.
struct LineInfo {
    int kind;
    int key;              // LINE_SETTING: the key's place in KEYS
    int value;            // LINE_SETTING: the value
    const char* why;      // LINE_MALFORMED: what is wrong
    const char* text;     // the line without surrounding blanks
    int text_length;
};

int Is_Blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// What one line (without its newline) says.
LineInfo Classify(const char* line, int length) {
    // The trimming counts a carriage return as blank, so lines ending in CR LF read the same as
    // those ending in LF.
    LineInfo info = {LINE_OTHER, -1, 0, nullptr, line, length};
    while (info.text_length > 0 && Is_Blank(info.text[0])) info.text++, info.text_length--;
    while (info.text_length > 0 && Is_Blank(info.text[info.text_length - 1])) info.text_length--;
    const char* t = info.text;
    int n = info.text_length;
    // A comment is recognised only at the start of a line. In "volume = 50 # loud" the value is
    // "50 # loud", which is too long for a volume, so the line is malformed.
    if (n == 0 || t[0] == '#' || t[0] == ';') return info;
    if (t[0] == '[') {
        // Sections do not scope anything: a known key counts the same under whatever heading it
        // stands. A lone "[" ends in itself, not in "]", and so is malformed.
        if (t[n - 1] == ']') return info;
        info.kind = LINE_MALFORMED;
        info.why = "a section's name is not closed with ]";
        return info;
    }
    // The first = splits the line, so a later one belongs to the value: "a = b = c" has the key
    // "a" and the value "b = c".
    const char* equals = (const char*)memchr(t, '=', (size_t)n);
    if (!equals) {
        info.kind = LINE_MALFORMED;
        info.why = "not a \"key = value\" line";
        return info;
    }
    int key_length = (int)(equals - t);
    while (key_length > 0 && Is_Blank(t[key_length - 1])) key_length--;
    const char* value = equals + 1;
    int value_length = n - (int)(value - t);
    while (value_length > 0 && Is_Blank(value[0])) value++, value_length--;
    if (key_length == 0) {
        info.kind = LINE_MALFORMED;
        info.why = "no key before the =";
        return info;
    }
    for (int k = 0; k < KEY_COUNT; k++) {
        if (!Same_Word(t, key_length, KEYS[k].key)) continue;
        const char* why = nullptr;
        if (Parse_Value(KEYS[k].kind, value, value_length, &info.value, &why)) {
            info.kind = LINE_SETTING;
            info.key = k;
        } else {
            info.kind = LINE_MALFORMED;
            info.why = why;
            // The key is kept although the value was refused, so the note can name it: "volume =
            // abc" is reported with volume and the reason.
            info.key = k;
        }
        return info;
    }
    info.kind = LINE_UNKNOWN;
    return info;
}

// Adds one line to the notes; when the notes are full, says once that more were left out
// and adds nothing after that.
void Add_Note(ShellSettings* s, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Add_Note(ShellSettings* s, const char* format, ...) {
    static const char MORE[] = "\nSettings file: more lines like these are left out here.";
    if (strstr(s->notes, MORE)) return;
    // The notes stay below this, so that MORE always fits after them.
    const size_t limit = sizeof s->notes - sizeof MORE;
    size_t used = strlen(s->notes);
    // A single note is cut to 511 characters here, so a long path or line cannot take up the whole
    // notes buffer.
    char note[512];
    va_list args;
    va_start(args, format);
    vsnprintf(note, sizeof note, format, args);
    va_end(args);
    size_t length = strlen(note);
    if (used + length < limit) {
        memcpy(s->notes + used, note, length + 1);
    } else {
        // The copy includes the terminating zero. Once this text is in, the search at the top
        // finds it and later notes are dropped, even short ones that would still fit.
        memcpy(s->notes + used, MORE, sizeof MORE);
    }
}

// Walks the lines of text: f(line, length_without_newline, has_newline) for each.
template <typename F>
void For_Each_Line(const char* text, int length, F f) {
    // For "a\nb" the calls are ("a", 1, true) and ("b", 1, false). A newline at the very end
    // starts no further empty line, and empty text gives no call at all, so a rewrite adds no
    // blank lines.
    int at = 0;
    while (at < length) {
        const char* nl = (const char*)memchr(text + at, '\n', (size_t)(length - at));
        int end = nl ? (int)(nl - text) : length;
        f(text + at, end - at, nl != nullptr);
        at = end + (nl ? 1 : 0);
    }
}

// Output into a fixed buffer; ok drops to 0 once something did not fit.
struct Writer {
    char* out;
    int size;
    int length;
    int ok;
    void Put(const char* text, int n) {
        // After the first piece that does not fit, everything later is refused too; otherwise a
        // shorter piece could slip in behind the gap and leave a garbled file. No terminating zero
        // is written, so the length is the only end mark.
        if (!ok || n > size - length) {
            ok = 0;
            return;
        }
        memcpy(out + length, text, (size_t)n);
        length += n;
    }
    void Put(const char* text) { Put(text, (int)strlen(text)); }
};

void Put_Setting(Writer* w, const ShellSettings* s, int k) {
    char value[16];
    Value_Text(KEYS[k].kind, Value_Of(s, k), value, sizeof value);
    w->Put(KEYS[k].key);
    w->Put(" = ");
    w->Put(value);
}

}  // namespace

void Settings_Parse(const char* text, int length, const char* name, ShellSettings* out) {
    // The record is reset in full before the size check, so a record used before carries nothing
    // over and a refused file leaves plain defaults.
    Reset_Values(out);
    out->notes[0] = 0;
    out->text_length = 0;
    out->rewritable = 1;
    if (length > SETTINGS_MAX_BYTES) {
        Add_Note(out, "\nSettings file %s not read: larger than %d bytes. The defaults apply, and the file is "
                      "left as it is.", name, SETTINGS_MAX_BYTES);
        out->rewritable = 0;
        return;
    }
    memcpy(out->text, text, (size_t)length);
    out->text_length = length;
    int number = 0;
    // Lines are applied in order, so when a key appears twice the last valid line wins. A
    // malformed line leaves the earlier value or the default standing.
    For_Each_Line(text, length, [&](const char* line, int n, int) {
        number++;
        LineInfo info = Classify(line, n);
        int shown = info.text_length < 80 ? info.text_length : 80;
        if (info.kind == LINE_SETTING) {
            *Field(out, info.key) = info.value;
        } else if (info.kind == LINE_MALFORMED) {
            Add_Note(out, "\nSettings file %s, line %d skipped (%s%s%s): \"%.*s%s\"", name, number,
                     info.key >= 0 ? KEYS[info.key].key : "", info.key >= 0 ? " " : "", info.why, shown,
                     info.text, shown < info.text_length ? "..." : "");
        } else if (info.kind == LINE_UNKNOWN) {
            Add_Note(out, "\nSettings file %s, line %d: \"%.*s%s\" is no setting of this version; kept as it is.",
                     name, number, shown, info.text, shown < info.text_length ? "..." : "");
        }
    });
}

int Settings_Read(const char* path, ShellSettings* out) {
    // Parsing empty text first gives every early return below a complete record of defaults. It
    // also leaves rewritable at 1, so a missing file can be created by the first write.
    Settings_Parse("", 0, path, out);
    if (!path || !path[0]) return 0;
    int why = PLATFORM_FILE_OPENED;
    FILE* f = Platform_File_Open(path, &why);
    if (!f) {
        if (why == PLATFORM_FILE_CANNOT_OPEN && errno == ENOENT) return 0;   // no file: the defaults
        Add_Note(out, "\nSettings file %s not read: %s. The defaults apply, and the file is left as it is.", path,
                 why == PLATFORM_FILE_NOT_REGULAR ? "not a regular file" : strerror(errno));
        out->rewritable = 0;
        return 0;
    }
    // One byte more than a file may hold tells a file that is too large.
    static char buffer[SETTINGS_MAX_BYTES + 1];
    // The buffer is static, which keeps it off the stack but means that two threads must not read
    // settings at once.
    int length = (int)fread(buffer, 1, sizeof buffer, f);
    int failed = ferror(f);
    fclose(f);
    if (failed) {
        Add_Note(out, "\nSettings file %s not read: it cannot be read. The defaults apply, and the file is left "
                      "as it is.", path);
        out->rewritable = 0;
        return 0;
    }
    Settings_Parse(buffer, length, path, out);
    return out->rewritable;
}

void Settings_Change(ShellSettings* settings, int setting, int value) {
    for (int k = 0; k < KEY_COUNT; k++) {
        // The value is stored as given, without a range check, and nothing reaches the disk until
        // Settings_Write. A setting that no row names changes nothing.
        if (KEYS[k].changed_by == setting) *Field(settings, k) = value;
    }
}

int Settings_Format(const ShellSettings* settings, char* out, int size) {
    Writer w = {out, size < SETTINGS_MAX_BYTES ? size : SETTINGS_MAX_BYTES, 0, 1};
    unsigned written = 0;   // the keys written in place
    // This also applies to a file that exists but is empty. With no lines to walk, the last loop
    // then lists every key.
    if (settings->text_length == 0) w.Put(NEW_FILE_HEADER);
    For_Each_Line(settings->text, settings->text_length, [&](const char* line, int n, int has_newline) {
        LineInfo info = Classify(line, n);
        if (info.kind == LINE_SETTING) {
            w.Put(line, (int)(info.text - line));   // the indent, as it was
            // The whole setting is rebuilt, so its spelling and spacing become the table's:
            // "Volume=50" turns into "volume = 50". A duplicated key gets the current value on
            // each of its lines, so the order no longer matters on the next read.
            Put_Setting(&w, settings, info.key);
            if (n > 0 && line[n - 1] == '\r') w.Put("\r");
            written |= 1u << info.key;
        } else {
            w.Put(line, n);
        }
        if (has_newline) w.Put("\n");
    });
    int length = settings->text_length;
    // Without this, the first appended key would run on from an unfinished last line.
    if (length > 0 && settings->text[length - 1] != '\n') w.Put("\n");
    for (int k = 0; k < KEY_COUNT; k++) {
        // Only lines read as settings set a bit. A known key with a refused value therefore keeps
        // its line and is also appended with the current value, which the next read picks up.
        if (written & (1u << k)) continue;
        Put_Setting(&w, settings, k);
        w.Put("\n");
    }
    return w.ok ? w.length : -1;
}

int Settings_Write(const char* path, ShellSettings* settings) {
    if (!path || !path[0] || !settings->rewritable) {
        errno = EPERM;
        return 0;
    }
    static char text[SETTINGS_MAX_BYTES];
    int length = Settings_Format(settings, text, (int)sizeof text);
    if (length < 0) {
        errno = EFBIG;
        return 0;
    }
    // A settings file that is a link (kept with other dotfiles) stays one: the file it
    // names is the one replaced.
    char target[PATH_MAX];
    // The path is used as it stands when it cannot be resolved, as on the first write, when there
    // is no file yet.
    if (!realpath(path, target)) snprintf(target, sizeof target, "%s", path);
    char folder[PATH_MAX], temporary[PATH_MAX + 8];
    snprintf(folder, sizeof folder, "%s", target);
    char* slash = strrchr(folder, '/');
    // No folder is made for a bare name, which lies in the working folder, or for a file directly
    // under the root.
    if (slash && slash != folder) {
        *slash = 0;
        if (!Platform_Make_Folders(folder, 0700)) return 0;
    }
    // The temporary file sits beside the target because rename replaces a file in one step only
    // within one file system.
    snprintf(temporary, sizeof temporary, "%s.new", target);
    int fd = open(temporary, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return 0;
    int at = 0;
    while (at < length) {
        ssize_t n = write(fd, text + at, (size_t)(length - at));
        // A write may be interrupted or take only part of the text, so the loop retries or goes on
        // from where it stopped.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        at += (int)n;
    }
    int saved = errno;
    if (close(fd) != 0 && at == length) {
        saved = errno;
        // A failed close can be the first report of a failed write, so a full count is turned into
        // a failure here. If writing had already failed, that earlier error is the one kept.
        at = -1;
    }
    if (at != length || rename(temporary, target) != 0) {
        if (at == length) saved = errno;
        unlink(temporary);
        // Removing the temporary file may change errno, so the cause of the failure is put back
        // for the caller.
        errno = saved;
        return 0;
    }
    // Only after the rename does the record take over the new text, so it matches the file on disk
    // and the next rewrite starts from there. After a failure the old text stays for another try.
    memcpy(settings->text, text, (size_t)length);
    settings->text_length = length;
    return 1;
}

void Settings_Print_Keys(FILE* out) {
    for (int k = 0; k < KEY_COUNT; k++) {
        char value[16], line[64];
        Value_Text(KEYS[k].kind, Value_Of(&Defaults(), k), value, sizeof value);
        snprintf(line, sizeof line, "%s = %s", KEYS[k].key, value);
        // The widest possible pair, "pause_on_focus_loss = yes", has 25 characters, so a width of
        // 26 keeps the help column straight; a longer key would need more.
        fprintf(out, "  %-26s %s\n", line, KEYS[k].help);
    }
}
