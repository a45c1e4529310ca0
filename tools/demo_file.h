// Demo files: one line per keyboard poll listing the keys held at that poll.
//   # comment           blank lines are ignored
//   Up Space *20        these keys held for 20 consecutive polls
//   -                   no key (also "- *N")
//   K46                 any key by its scan code, 1-255
// Key names are those of input/input.h's key_names (the game's own: Esc 1 2 3 4 5 6 7 8 9
// 0 Minus W R Y I O P LCtrl A S H L Z B N LAlt Space Pause Up Left Right Down). A
// repeated key counts once; "-" with keys, or a line holding only "*N", is malformed.
// Used by the replay tool and the benchmarks.
#pragma once
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <string.h>

#include <new>
#include <string>
#include <vector>

#include "input/input.h"

struct DemoSnapshot {
    unsigned char keys[256];
};

// Parses a whole number of at most max without sign; -1 when the text is not one.
inline long Demo_Parse_Count(const char* text, long max) {
    if (!*text) return -1;
    long value = 0;
    for (const char* p = text; *p; p++) {
        if (*p < '0' || *p > '9') return -1;
        value = value * 10 + (*p - '0');
        if (value > max) return -1;
    }
    return value;
}

inline int Demo_Key_Code(const char* token) {
    int named = Key_Code_From_Name(token);
    if (named >= 0) return named;
    if (token[0] == 'K') {
        long code = Demo_Parse_Count(token + 1, 255);
        if (code >= 1) return (int)code;
    }
    return -1;
}

// The most polls a tool reads from one demo: 4,000,000 take 1 GB (a poll is 256 bytes in
// memory), and last 37 hours of play. A longer demo is refused, not run out of memory.
const long DEMO_MAX_POLLS = 4000000;

// Reads a demo from an open stream into *demo, one snapshot per keyboard poll, naming
// it `name` in the messages; the stream is closed. A demo that would grow beyond
// max_polls (the tools give DEMO_MAX_POLLS, the fuzz target less), or beyond the memory
// there is, is refused at that line. Returns 1, or 0 after reporting the first bad line
// (with its number) on standard error.
inline int Demo_Read(FILE* f, const char* name, std::vector<DemoSnapshot>* demo, long max_polls) {
    std::string line;
    int number = 0;
    int c;
    int ok = 1;
    for (;;) {
        line.clear();
        while ((c = fgetc(f)) != EOF && c != '\n') line.push_back((char)c);
        if (c == EOF && line.empty()) break;
        number++;
        size_t hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);

        std::vector<std::string> tokens;
        size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) i++;
            size_t start = i;
            while (i < line.size() && !(line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) i++;
            if (i > start) tokens.push_back(line.substr(start, i - start));
        }
        if (tokens.empty()) continue;

        long repeat = 1;
        if (tokens.back()[0] == '*') {
            repeat = Demo_Parse_Count(tokens.back().c_str() + 1, 100000000L);
            if (repeat < 1) {
                fprintf(stderr, "%s:%d: bad repeat count '%s'\n", name, number, tokens.back().c_str());
                ok = 0;
                break;
            }
            tokens.pop_back();
            if (tokens.empty()) {
                fprintf(stderr, "%s:%d: a repeat count needs keys or '-' before it\n", name, number);
                ok = 0;
                break;
            }
        }
        DemoSnapshot snap;
        memset(snap.keys, 0, sizeof snap.keys);
        int none = 0;
        for (const std::string& t : tokens) {
            if (t == "-") {
                none = 1;
                continue;
            }
            int code = Demo_Key_Code(t.c_str());
            if (code < 0) {
                fprintf(stderr, "%s:%d: unknown key '%s'\n", name, number, t.c_str());
                ok = 0;
                break;
            }
            snap.keys[code] = 0x80;
        }
        if (!ok) break;
        if (none && tokens.size() > 1) {
            fprintf(stderr, "%s:%d: '-' stands alone (no key) and cannot be combined with keys\n", name, number);
            ok = 0;
            break;
        }
        if (repeat > max_polls - (long)demo->size()) {
            fprintf(stderr, "%s:%d: the demo grows beyond %ld polls\n", name, number, max_polls);
            ok = 0;
            break;
        }
        try {
            demo->insert(demo->end(), (size_t)repeat, snap);
        } catch (const std::bad_alloc&) {
            fprintf(stderr, "%s:%d: the demo grows beyond the memory there is (%zu polls read)\n", name, number,
                    demo->size());
            ok = 0;
            break;
        }
    }
    fclose(f);
    return ok;
}

// Demo_Read on the file at path.
inline int Demo_Load(const char* path, std::vector<DemoSnapshot>* demo) {
    FILE* f = fopen(path, "r");
    if (!f) {
        fprintf(stderr, "tavrelo-replay: can't open demo %s: %s\n", path, strerror(errno));
        return 0;
    }
    return Demo_Read(f, path, demo, DEMO_MAX_POLLS);
}
