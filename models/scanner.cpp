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

// White space is isspace's in the C locale, which the game never leaves: blank, tab,
// newline, vertical tab, form feed and carriage return; digits are isdigit's in every
// locale. Both are tested directly rather than through the classification table: the
// scanner looks at every character of every line it reads, and the direct test is the
// cheaper one (by far in the sanitizer build). A line read from an arbitrary file may
// hold bytes above 127, which are negative as plain chars and never either.
inline int Is_Space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
inline int Is_Digit(char c) { return c >= '0' && c <= '9'; }
inline int Upper(char c) { return toupper((unsigned char)c); }
// The same white space as a string, for the string functions that split a line into words.
const char SPACE_CHARS[] = " \t\n\v\f\r";

enum {
    TOKEN_LITERAL,
    TOKEN_INT,
    TOKEN_REAL,
    TOKEN_SHORTER,   // [s<N]
    TOKEN_EXACT,     // [s=N]
    TOKEN_LONGER     // [s>N]
};

enum { SCAN_WORD_MAX = SCAN_WORD_SIZE - 1 };

// Reads the tokens of a pattern. Returns the token count, or -1 for a pattern that is
// refused: a broken token, a stray character outside a token, a literal of more than
// 79 characters or more than 16 tokens.
int Parse_Pattern(const char* pattern, ScanToken* tokens) {
    int count = 0;
    const char* p = pattern;
    for (;;) {
        while (*p && Is_Space(*p)) p++;
        if (!*p) return count;
        if (*p != '[' || count == SCAN_MAX_CAPTURES) return -1;
        ScanToken* token = &tokens[count];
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
            token->length = n;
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
    scanner->file_lines = 0;
    scanner->long_line = 0;
    return 1;
}

int Scanner_Open(LineScanner* scanner, const char* path) {
    return Scanner_Open_Stream(scanner, path ? Platform_File_Open(path, nullptr) : nullptr);
}

int Scanner_Open_Stream(LineScanner* scanner, FILE* stream) {
    Scanner_Reset(scanner);
    scanner->file = stream;
    return stream ? 1 : 0;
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

int Scanner_Read_Pattern(const char* pattern, ScanPattern* out) {
    out->count = pattern ? Parse_Pattern(pattern, out->tokens) : 0;
    if (out->count < 0) out->count = 0;
    return out->count > 0 ? 1 : 0;
}

int Scanner_Match(LineScanner* scanner, const char* line, const char* pattern) {
    if (!line || !pattern || !line[0] || !pattern[0]) return 0;
    ScanPattern read;
    if (!Scanner_Read_Pattern(pattern, &read)) return 0;
    return Scanner_Match_Pattern(scanner, line, &read);
}

int Scanner_Match_Pattern(LineScanner* scanner, const char* line, const ScanPattern* pattern) {
    if (!line || !line[0] || pattern->count <= 0) return 0;
    const ScanToken* tokens = pattern->tokens;
    const int num_tokens = pattern->count;

    // The line is walked once: each word is found when an attempt first needs it and
    // kept in a ring of the last SCAN_MAX_CAPTURES words, which is all one attempt
    // (at most one word per token) looks at. Attempt k tests token j against word
    // k + j; the line itself is never written.
    struct Span {
        const char* text;
        int length;
    };
    Span ring[SCAN_MAX_CAPTURES];
    int found = 0;   // words found so far
    const char* rest = line;
    for (int k = 0;; k++) {
        scanner->num_words = scanner->num_reals = scanner->num_ints = 0;
        int matched = 1;
        for (int j = 0; j < num_tokens; j++) {
            if (k + j == found) {
                rest += strspn(rest, SPACE_CHARS);
                if (!*rest) return 0;
                size_t length = strcspn(rest, SPACE_CHARS);
                ring[found % SCAN_MAX_CAPTURES] = Span{rest, length > INT_MAX ? INT_MAX : (int)length};
                found++;
                rest += length;
            }
            const Span& span = ring[(k + j) % SCAN_MAX_CAPTURES];
            const int length = span.length;
            // A word of more than 79 characters fits no capture and matches no token.
            if (length > SCAN_WORD_MAX) {
                matched = 0;
                break;
            }
            const ScanToken* token = &tokens[j];
            int ok = 0;
            switch (token->type) {
            case TOKEN_LITERAL:
                ok = length == token->length && memcmp(span.text, token->text, (size_t)length) == 0;
                break;
            case TOKEN_INT: {
                char word[SCAN_WORD_SIZE];
                memcpy(word, span.text, (size_t)length);
                word[length] = 0;
                int value = Parse_Int_Word(word);
                if (value != PARSE_INT_FAIL) {
                    scanner->ints[scanner->num_ints++] = value;
                    continue;
                }
                break;
            }
            case TOKEN_REAL: {
                char word[SCAN_WORD_SIZE];
                memcpy(word, span.text, (size_t)length);
                word[length] = 0;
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
            char* capture = scanner->words[scanner->num_words++];
            memcpy(capture, span.text, (size_t)length);
            capture[length] = 0;
        }
        if (matched) return 1;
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
