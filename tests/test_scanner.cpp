// The text-line scanner: line reading under each flag combination, the pattern matcher
// and its refusals, and the word, replacement and trimming functions.
#include <float.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "models/models.h"
#include "models_support.h"

namespace {

struct MatchCase {
    const char* pattern;
    std::string line;
    int result;
    std::vector<std::string> words;
    std::vector<int> ints;
    std::vector<float> reals;
};

TEST(ScannerMatch, PatternsAndCaptures)
{
    const std::string long_word(80, 'w');
    const MatchCase cases[] = {
        {"['Faces'] [i]", "Faces 12", 1, {"Faces"}, {12}, {}},
        {"['Faces'] [i]", "Mesh Faces 12", 1, {"Faces"}, {12}, {}},
        {"[f] [f] [f]", "1 2 3", 1, {}, {}, {1, 2, 3}},
        {"[f] [f] [f]", "1.5e3 -2 .5", 1, {}, {}, {1500, -2, 0.5f}},
        {"[f] [f] [f]", "1 2", 0, {}, {}, {}},
        {"[f] [f] [f]", "a b c", 0, {}, {}, {}},
        // The leftmost position where every token matches; only that attempt's values.
        {"[f] [f] [f]", "1 x 2 3 4", 1, {}, {}, {2, 3, 4}},
        {"[i] [i] [i]", "1 2 x 3 x 4 5 6", 1, {}, {4, 5, 6}, {}},
        // The six white-space characters of the C locale part words; no other byte does.
        {"[i] [i] [i] [i] [i] [i] [i]", "1\t2\n3\v4\f5\r6 7", 1, {}, {1, 2, 3, 4, 5, 6, 7}, {}},
        {"[s=3]", "a\xa0" "b", 1, {"a\xa0" "b"}, {}, {}},
        {"[i]", "3.0", 0, {}, {}, {}},
        {"[f]", "3", 1, {}, {}, {3}},
        {"[s>0]", "anything", 1, {"anything"}, {}, {}},
        {"[s=4]", "abcd", 1, {"abcd"}, {}, {}},
        {"[s=4]", "abc", 0, {}, {}, {}},
        {"[s<3]", "ab", 1, {"ab"}, {}, {}},
        {"[s<3]", "abc", 0, {}, {}, {}},
        {"[s=12]", "twelve_chars", 1, {"twelve_chars"}, {}, {}},
        {"[s>]", "x", 1, {"x"}, {}, {}},   // an empty digit run reads as 0
        {"['Name']", "name", 0, {}, {}, {}},
        {"['Shader'] ['name:'] [s>0]", "Shader name:  plastic  (plastic)", 1,
         {"Shader", "name:", "plastic"}, {}, {}},
        {"['Face'] ['verts'] [i] ['flags'] [i] ['mat'] [i]", "Face verts 3 flags 0 mat 7", 1,
         {"Face", "verts", "flags", "mat"}, {3, 0, 7}, {}},
        {"  [i]\t[i]  ", " 4\t5 ", 1, {}, {4, 5}, {}},
        // Malformed patterns are refused whatever the line.
        {"['Name' ]", "Name", 0, {}, {}, {}},
        {"['Name'", "Name", 0, {}, {}, {}},
        {"[i ]", "5", 0, {}, {}, {}},
        {"[f", "5", 0, {}, {}, {}},
        {"[sx5]", "abc", 0, {}, {}, {}},
        {"[s<5 ]", "abc", 0, {}, {}, {}},
        {"[x]", "abc", 0, {}, {}, {}},
        {"Name", "Name", 0, {}, {}, {}},
        {"[i] junk", "5 junk", 0, {}, {}, {}},
        {"   ", "abc", 0, {}, {}, {}},
        {"[i]", "", 0, {}, {}, {}},
        {"", "abc", 0, {}, {}, {}},
        // A word longer than 79 characters fits no capture: it matches nothing, and the
        // match moves on to the next word.
        {"[s>0]", long_word, 0, {}, {}, {}},
        {"[s>0]", long_word + " tail", 1, {"tail"}, {}, {}},
        {"[f]", std::string(100, '7') + " 2", 1, {}, {}, {2}},
    };
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(std::string("pattern \"") + c.pattern + "\" line \"" + c.line + "\"");
        LineScanner scanner;
        ASSERT_EQ(Scanner_Match(&scanner, c.line.c_str(), c.pattern), c.result);
        if (!c.result) continue;
        ASSERT_EQ(scanner.num_words, (int)c.words.size());
        for (size_t i = 0; i < c.words.size(); i++) EXPECT_STREQ(scanner.words[i], c.words[i].c_str());
        ASSERT_EQ(scanner.num_ints, (int)c.ints.size());
        for (size_t i = 0; i < c.ints.size(); i++) EXPECT_EQ(scanner.ints[i], c.ints[i]);
        ASSERT_EQ(scanner.num_reals, (int)c.reals.size());
        for (size_t i = 0; i < c.reals.size(); i++) EXPECT_EQ(scanner.reals[i], c.reals[i]);
    }
}

TEST(ScannerMatch, NullArgumentsAndSizeLimits)
{
    LineScanner scanner;
    EXPECT_EQ(Scanner_Match(&scanner, nullptr, "[i]"), 0);
    EXPECT_EQ(Scanner_Match(&scanner, "5", nullptr), 0);

    // Sixteen tokens fill the capture lists exactly; a seventeenth is refused.
    std::string line, pattern16;
    for (int i = 0; i < 16; i++) {
        line += std::to_string(i) + " ";
        pattern16 += "[i] ";
    }
    ASSERT_EQ(Scanner_Match(&scanner, line.c_str(), pattern16.c_str()), 1);
    EXPECT_EQ(scanner.num_ints, 16);
    EXPECT_EQ(scanner.ints[15], 15);
    line += "16";
    EXPECT_EQ(Scanner_Match(&scanner, line.c_str(), (pattern16 + "[i]").c_str()), 0);
    // Sixteen tokens that match only from the fourth word on.
    ASSERT_EQ(Scanner_Match(&scanner, ("a 1 b " + line).c_str(), pattern16.c_str()), 1);
    EXPECT_EQ(scanner.ints[0], 0);
    EXPECT_EQ(scanner.ints[15], 15);

    // A literal of 79 characters is the longest there is room for.
    std::string w79(79, 'q'), w80(80, 'q');
    EXPECT_EQ(Scanner_Match(&scanner, w79.c_str(), ("['" + w79 + "']").c_str()), 1);
    EXPECT_STREQ(scanner.words[0], w79.c_str());
    EXPECT_EQ(Scanner_Match(&scanner, w80.c_str(), ("['" + w80 + "']").c_str()), 0);

    // Bytes above 127 are ordinary word characters.
    EXPECT_EQ(Scanner_Match(&scanner, "\xe9t\xe9 \xff", "[s=3] [s=1]"), 1);
    EXPECT_STREQ(scanner.words[0], "\xe9t\xe9");
}

struct ReadCase {
    int flags;
    std::vector<std::string> lines;
};

TEST(ScannerReadLine, FlagCombinations)
{
    // The fixture: a line of blanks, "  Name  box ", "# note", "  # x", "a b # c", an
    // empty line and "last" without a newline.
    const ReadCase cases[] = {
        {LINE_SKIP_BLANK | LINE_TRIM, {"Name  box", "# note", "# x", "a b # c", "last"}},
        {LINE_SKIP_BLANK | LINE_STRIP_COMMENT, {"Name  box \n", "a b ", "last"}},
        {LINE_SKIP_BLANK | LINE_STRIP_COMMENT | LINE_TRIM, {"Name  box", "a b", "last"}},
        {LINE_STRIP_COMMENT, {"   \t \n", "  Name  box \n", "  ", "a b ", "\n", "last"}},
        {LINE_TRIM, {"", "Name  box", "# note", "# x", "a b # c", "", "last"}},
        {0, {"   \t \n", "  Name  box \n", "# note\n", "  # x\n", "a b # c\n", "\n", "last"}},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE("flags " + std::to_string(c.flags));
        LineScanner scanner;
        ASSERT_EQ(Scanner_Open(&scanner, Fixture_Path("scanner_lines.txt").c_str()), 1);
        for (const std::string& expected : c.lines) {
            char* line = Scanner_Read_Line(&scanner, c.flags);
            ASSERT_NE(line, nullptr);
            EXPECT_EQ(line, scanner.line);
            EXPECT_EQ(std::string(line), expected);
            EXPECT_EQ(scanner.line_length, (int)expected.size());
        }
        EXPECT_EQ(Scanner_Read_Line(&scanner, c.flags), nullptr);
        // Only returned lines count; reaching the end leaves the count alone.
        EXPECT_EQ(scanner.lines_read, (int)c.lines.size());
    }
}

TEST(ScannerReadLine, OpenResetAndLongLines)
{
    LineScanner scanner;
    EXPECT_EQ(scanner.file, nullptr);
    EXPECT_STREQ(scanner.comment_marker, "#");
    EXPECT_EQ(Scanner_Read_Line(&scanner, 0), nullptr);
    EXPECT_EQ(Scanner_Open(&scanner, Scratch_Path("missing.txt").c_str()), 0);
    EXPECT_EQ(scanner.file, nullptr);

    // A physical line longer than 255 characters arrives in pieces of at most 255.
    std::string path = Write_Scratch("long.txt", std::string(300, 'x') + "\n");
    ASSERT_EQ(Scanner_Open(&scanner, path.c_str()), 1);
    ASSERT_NE(Scanner_Read_Line(&scanner, 0), nullptr);
    EXPECT_EQ(scanner.line_length, 255);
    ASSERT_NE(Scanner_Read_Line(&scanner, LINE_TRIM), nullptr);
    EXPECT_EQ(std::string(scanner.line), std::string(45, 'x'));

    EXPECT_EQ(Scanner_Reset(&scanner), 1);
    EXPECT_EQ(scanner.file, nullptr);
    EXPECT_EQ(scanner.lines_read, 0);
    EXPECT_EQ(scanner.line_length, 0);
    EXPECT_EQ(scanner.line[0], 0);
    unlink(path.c_str());
}

TEST(ParseWords, Integers)
{
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"12", 12}, {"-7", -7}, {"+3", 3}, {"  42", 42}, {"007", 7}, {"-", 0}, {"+", 0}, {"", 0},
        {"12.5", PARSE_INT_FAIL}, {"0x10", PARSE_INT_FAIL}, {"1 ", PARSE_INT_FAIL},
        {"--1", PARSE_INT_FAIL}, {"\xff" "1", PARSE_INT_FAIL},
        {"2147483647", INT_MAX}, {"-2147483647", -INT_MAX},
        // Out of the int range the value saturates rather than overflowing.
        {"2147483648", INT_MAX}, {"99999999999999999999999", INT_MAX},
        {"-99999999999999999999999", INT_MIN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Parse_Int_Word(c.text), c.value);
    }
}

TEST(ParseWords, Reals)
{
    const std::string many_digits(400, '9');
    const struct {
        std::string text;
        float value;
    } cases[] = {
        {"12", 12.0f}, {"-2", -2.0f}, {".5", 0.5f}, {"+1.25", 1.25f}, {"1.5e3", 1500.0f},
        {"1.5E-2", (float)atof("1.5E-2")}, {"3.", 3.0f},
        {".", 0.0f}, {"e", 0.0f}, {"-", 0.0f}, {"1e", 1.0f},
        {"1.5d3", 1.5f},   // passes the test; the conversion stops at the "d"
        {"abc", PARSE_REAL_FAIL}, {"1.2.3", PARSE_REAL_FAIL}, {"1e5x", PARSE_REAL_FAIL},
        {"inf", PARSE_REAL_FAIL}, {"0x1p3", PARSE_REAL_FAIL},
        // Beyond the float range the value saturates at the largest float.
        {"1e39", FLT_MAX}, {"-1e39", -FLT_MAX}, {many_digits, FLT_MAX}, {"-" + many_digits, -FLT_MAX},
        {"1e-60", 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Parse_Real_Word(c.text.c_str()), c.value);
    }
}

TEST(ReplaceChars, ReplacesCountsAndCopies)
{
    char out[64];
    EXPECT_EQ(Replace_Chars("<1,2>", out, ",<>", ' ', 1), 3);
    EXPECT_STREQ(out, " 1 2 ");
    EXPECT_EQ(Replace_Chars("<1,2>", out, "", ' ', 1), 0);
    EXPECT_STREQ(out, "<1,2>");
    EXPECT_EQ(Replace_Chars("abc", out, nullptr, ' ', 1), 0);
    EXPECT_STREQ(out, "abc");

    // Exact comparison with case_mode 1, upper-cased comparison otherwise.
    EXPECT_EQ(Replace_Chars("aAbB", out, "a", '_', 1), 1);
    EXPECT_STREQ(out, "_AbB");
    EXPECT_EQ(Replace_Chars("aAbB", out, "a", '_', 0), 2);
    EXPECT_STREQ(out, "__bB");

    // An empty or missing source writes nothing.
    strcpy(out, "keep");
    EXPECT_EQ(Replace_Chars("", out, ",", ' ', 1), 0);
    EXPECT_STREQ(out, "keep");
    EXPECT_EQ(Replace_Chars(nullptr, out, ",", ' ', 1), 0);
    EXPECT_EQ(Replace_Chars("a", nullptr, ",", ' ', 1), 0);

    // In place, the way the COB loader uses it.
    char line[] = "file name: string \"textures\\wood.bmp\"";
    EXPECT_EQ(Replace_Chars(line, line, "\"", ' ', 1), 2);
    EXPECT_EQ(Replace_Chars(line, line, "\\", '/', 1), 1);
    EXPECT_STREQ(line, "file name: string  textures/wood.bmp ");

    // Bytes above 127 compare without tripping the character classes.
    char high[] = "\xe9\xc9x";
    EXPECT_EQ(Replace_Chars(high, high, "\xe9", '.', 0), 1);
    EXPECT_STREQ(high, ".\xc9x");
}

TEST(Trim, BothEnds)
{
    char a[] = "  x y  \n";
    EXPECT_EQ(Trim_Left(a), a);
    EXPECT_STREQ(a, "x y  \n");
    EXPECT_EQ(Trim_Right(a), a);
    EXPECT_STREQ(a, "x y");

    char blanks[] = " \t \n";
    Trim_Right(blanks);
    EXPECT_STREQ(blanks, "");
    char blanks2[] = " \t \n";
    Trim_Left(blanks2);
    EXPECT_STREQ(blanks2, "");

    char empty[] = "";
    EXPECT_STREQ(Trim_Left(empty), "");
    EXPECT_STREQ(Trim_Right(empty), "");
    EXPECT_EQ(Trim_Left(nullptr), nullptr);
    EXPECT_EQ(Trim_Right(nullptr), nullptr);
}

}  // namespace
