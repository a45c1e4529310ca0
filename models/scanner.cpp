// The text-line scanner: reads a text file line by line with blank-line, trimming and
// comment handling, and matches one line at a time against a word pattern, capturing
// integers, reals and words into the scanner's three lists. The COB loader finds every
// section of its files through it.
#include <ctype.h>
#include <float.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include "models/models.h"
#include "platform/files.h"

namespace {

// Character classes take their argument as an unsigned char: a line read from an
// arbitrary file may hold bytes above 127, which are negative as plain chars.
inline int Is_Space(char c) { return isspace((unsigned char)c); }
inline int Is_Digit(char c) { return isdigit((unsigned char)c); }
inline int Upper(char c) { return toupper((unsigned char)c); }

enum {
    TOKEN_LITERAL,
    TOKEN_INT,
    TOKEN_REAL,
    TOKEN_SHORTER,   // [s<N]
    TOKEN_EXACT,     // [s=N]
    TOKEN_LONGER     // [s>N]
};

enum { SCAN_WORD_MAX = SCAN_WORD_SIZE - 1 };

struct PatternToken {
    int type;
    int length;                  // the N of a string token
    char text[SCAN_WORD_SIZE];   // the text of a literal
};

// Reads the tokens of a pattern. Returns the token count, or -1 for a pattern that is
// refused: a broken token, a stray character outside a token, a literal of more than
// 79 characters or more than 16 tokens.
int Parse_Pattern(const char* pattern, PatternToken* tokens) {
    int count = 0;
    const char* p = pattern;
    for (;;) {
        while (*p && Is_Space(*p)) p++;
        if (!*p) return count;
        if (*p != '[' || count == SCAN_MAX_CAPTURES) return -1;
        PatternToken* token = &tokens[count];
        p++;
        if (*p == '\'') {
            p++;
            int n = 0;
            while (*p && *p != '\'') {
                if (n == SCAN_WORD_MAX) return -1;
                token->text[n++] = *p++;
            }
            if (*p != '\'' || p[1] != ']') return -1;
            token->text[n] = 0;
            token->type = TOKEN_LITERAL;
            p += 2;
        } else if (*p == 'i' || *p == 'f') {
            if (p[1] != ']') return -1;
            token->type = *p == 'i' ? TOKEN_INT : TOKEN_REAL;
            p += 2;
        } else if (*p == 's') {
            p++;
            if (*p == '<') token->type = TOKEN_SHORTER;
            else if (*p == '=') token->type = TOKEN_EXACT;
            else if (*p == '>') token->type = TOKEN_LONGER;
            else return -1;
            p++;
            // A run of digits too long for an int saturates: no word is that long.
            long long n = 0;
            while (Is_Digit(*p)) {
                if (n < INT_MAX) n = n * 10 + (*p - '0');
                p++;
            }
            if (*p != ']') return -1;
            token->length = n > INT_MAX ? INT_MAX : (int)n;
            p++;
        } else {
            return -1;
        }
        count++;
    }
}

}  // namespace

LineScanner::LineScanner() {
    // The capture lists are left alone by every reset; start them empty so that a
    // caller reading a list after a failed match reads zeros rather than garbage.
    memset(words, 0, sizeof(words));
    memset(reals, 0, sizeof(reals));
    memset(ints, 0, sizeof(ints));
    num_words = num_reals = num_ints = 0;
    Scanner_Init(this);
}

LineScanner::~LineScanner() { Scanner_Reset(this); }

void Scanner_Init(LineScanner* scanner) {
    scanner->file = nullptr;
    Scanner_Reset(scanner);
}

int Scanner_Reset(LineScanner* scanner) {
    if (scanner->file) fclose(scanner->file);
    scanner->file = nullptr;
    memset(scanner->line, 0, sizeof(scanner->line));
    scanner->line_length = 0;
    scanner->lines_read = 0;
    strcpy(scanner->comment_marker, "#");
    scanner->not_regular = 0;
    scanner->file_lines = 0;
    scanner->long_line = 0;
    return 1;
}

int Scanner_Open(LineScanner* scanner, const char* path) {
    Scanner_Reset(scanner);
    if (!path) return 0;
    int why = PLATFORM_FILE_OPENED;
    scanner->file = Platform_File_Open(path, &why);
    scanner->not_regular = why == PLATFORM_FILE_NOT_REGULAR;
    return scanner->file ? 1 : 0;
}

int Line_Overflows(char* buffer, int size, FILE* file) {
    size_t n = strlen(buffer);
    if (size < 2 || n < (size_t)size - 1 || buffer[n - 1] == '\n') return 0;
    int next = getc(file);
    if (next == EOF || next == '\n') return 0;
    ungetc(next, file);
    return 1;
}

char* Scanner_Read_Line(LineScanner* scanner, int flags) {
    if (!scanner->file || scanner->long_line) return nullptr;
    char* line = scanner->line;
    for (;;) {
        if (!fgets(line, SCAN_LINE_SIZE, scanner->file)) return nullptr;
        scanner->file_lines++;
        if ((flags & LINE_REFUSE_LONG) && Line_Overflows(line, SCAN_LINE_SIZE, scanner->file)) {
            scanner->long_line = scanner->file_lines;
            return nullptr;
        }
        if (flags & LINE_SKIP_BLANK) {
            int lead = 0;
            while (line[lead] && Is_Space(line[lead])) lead++;
            if (!line[lead]) continue;
            memmove(line, line + lead, strlen(line + lead) + 1);
        } else if (flags & LINE_STRIP_COMMENT) {
            if (!line[0]) continue;
        }
        if (flags & LINE_STRIP_COMMENT) {
            char* marker = strstr(line, scanner->comment_marker);
            if (marker == line) continue;
            if (marker) *marker = 0;
        }
        break;
    }
    scanner->lines_read++;
    if (flags & LINE_TRIM) {
        Trim_Left(line);
        Trim_Right(line);
    }
    scanner->line_length = (int)strlen(line);
    return line;
}

int Scanner_Match(LineScanner* scanner, const char* line, const char* pattern) {
    if (!line || !pattern || !line[0] || !pattern[0]) return 0;
    PatternToken tokens[SCAN_MAX_CAPTURES];
    int num_tokens = Parse_Pattern(pattern, tokens);
    if (num_tokens <= 0) return 0;

    // Each attempt starts at the next word of the line; a word is copied out with its
    // terminator before it is tested, so the line itself is never written. A word of
    // more than 79 characters fits no capture and matches no token.
    const char* start = line;
    for (;;) {
        while (*start && Is_Space(*start)) start++;
        scanner->num_words = scanner->num_reals = scanner->num_ints = 0;
        const char* p = start;
        int matched = 1;
        for (int j = 0; j < num_tokens; j++) {
            while (*p && Is_Space(*p)) p++;
            if (!*p) return 0;
            const char* end = p;
            while (*end && !Is_Space(*end)) end++;
            int length = (int)(end - p);
            p = end;
            if (length > SCAN_WORD_MAX) {
                matched = 0;
                break;
            }
            char word[SCAN_WORD_SIZE];
            memcpy(word, end - length, length);
            word[length] = 0;
            const PatternToken* token = &tokens[j];
            int ok = 0;
            switch (token->type) {
            case TOKEN_LITERAL:
                ok = strcmp(word, token->text) == 0;
                break;
            case TOKEN_INT: {
                int value = Parse_Int_Word(word);
                if (value != PARSE_INT_FAIL) {
                    scanner->ints[scanner->num_ints++] = value;
                    continue;
                }
                break;
            }
            case TOKEN_REAL: {
                float value = Parse_Real_Word(word);
                uint32_t bits, fail_bits;
                float fail = PARSE_REAL_FAIL;
                memcpy(&bits, &value, sizeof bits);
                memcpy(&fail_bits, &fail, sizeof fail_bits);
                if (bits != fail_bits) {
                    scanner->reals[scanner->num_reals++] = value;
                    continue;
                }
                break;
            }
            case TOKEN_SHORTER: ok = length < token->length; break;
            case TOKEN_EXACT: ok = length == token->length; break;
            case TOKEN_LONGER: ok = length > token->length; break;
            }
            if (!ok) {
                matched = 0;
                break;
            }
            memcpy(scanner->words[scanner->num_words++], word, length + 1);
        }
        if (matched) return 1;
        // Move the attempt on by one word.
        while (*start && !Is_Space(*start)) start++;
    }
}

int Replace_Chars(const char* src, char* dst, const char* chars, char replacement, int case_mode) {
    if (!src || !dst || !src[0]) return 0;
    if (!chars || !chars[0]) {
        if (dst != src) memmove(dst, src, strlen(src) + 1);
        return 0;
    }
    int count = 0;
    int i = 0;
    for (; src[i]; i++) {
        char c = src[i];
        int hit = 0;
        for (const char* k = chars; *k; k++) {
            if (case_mode == 1 ? c == *k : Upper(c) == Upper(*k)) {
                hit = 1;
                break;
            }
        }
        if (hit) {
            dst[i] = replacement;
            count++;
        } else {
            dst[i] = c;
        }
    }
    dst[i] = 0;
    return count;
}

char* Trim_Left(char* text) {
    if (!text || !text[0]) return text;
    size_t length = strlen(text);
    size_t lead = 0;
    while (lead < length && Is_Space(text[lead])) lead++;
    if (lead) memmove(text, text + lead, length - lead + 1);
    return text;
}

char* Trim_Right(char* text) {
    if (!text || !text[0]) return text;
    for (size_t i = strlen(text); i > 0 && Is_Space(text[i - 1]); i--) text[i - 1] = 0;
    return text;
}

int Parse_Int_Word(const char* text) {
    if (!text) return PARSE_INT_FAIL;
    const char* p = text;
    while (*p && Is_Space(*p)) p++;
    int negative = 0;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    // The same value as atoi for every word whose value fits an int; a longer run of
    // digits saturates at the int's limits instead of overflowing.
    long long value = 0;
    const long long limit = (long long)INT_MAX + 1;
    while (Is_Digit(*p)) {
        if (value < limit) value = value * 10 + (*p - '0');
        p++;
    }
    if (*p) return PARSE_INT_FAIL;
    if (value > limit) value = limit;
    if (negative) return (int)-value;
    return value > INT_MAX ? INT_MAX : (int)value;
}

float Parse_Real_Word(const char* text) {
    if (!text) return PARSE_REAL_FAIL;
    const char* p = text;
    while (*p && Is_Space(*p)) p++;
    if (*p == '+' || *p == '-') p++;
    while (Is_Digit(*p)) p++;
    if (*p == '.') {
        p++;
        while (Is_Digit(*p)) p++;
    }
    if (*p == 'e' || *p == 'E' || *p == 'd' || *p == 'D') {
        p++;
        if (*p == '+' || *p == '-') p++;
        while (Is_Digit(*p)) p++;
    }
    if (*p) return PARSE_REAL_FAIL;
    // A value beyond the float range saturates at the largest float of its sign.
    double value = atof(text);
    if (value > FLT_MAX) return FLT_MAX;
    if (value < -FLT_MAX) return -FLT_MAX;
    return (float)value;
}
