// The frame clock on the headless virtual clock (every tick read advances it by 1 ms,
// every sleep by its length) and the diagnostic log.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <regex>
#include <string>

#include "display/display.h"
#include "platform/headless/headless.h"
#include "file_support.h"

namespace {

class Clock : public ::testing::Test {
protected:
    void SetUp() override { Headless_Reset(); }
};

TEST_F(Clock, MarkStoresAndReturnsTheTick)
{
    Headless_Set_Ticks(5000);
    EXPECT_EQ(Clock_Mark(), 5000u);
    EXPECT_EQ(frame_start_ms, 5000u);
    EXPECT_EQ(Clock_Now(), 5001u);
}

// The wait sleeps between polls, does not end before ms have passed since the mark,
// and returns a reading taken after the one that ended the loop.
TEST_F(Clock, WaitSleepsUntilTimeHasPassed)
{
    const uint32_t starts[] = {1000u, 0xFFFFFFF0u};   // the second wraps during the wait
    for (uint32_t start : starts) {
        Headless_Reset();
        Headless_Set_Ticks(start);
        uint32_t mark = Clock_Mark();
        uint32_t end = Clock_Wait(33);
        uint32_t waited = end - mark;
        EXPECT_GE(waited, 34u) << start;   // 33 reached, then a fresh reading
        EXPECT_LE(waited, 40u) << start;
        EXPECT_EQ(Headless_Peek_Ticks(), end + 1);
        EXPECT_GT(Headless_Slept_Ms(), 10u) << "the wait spun instead of sleeping";
        EXPECT_LE(Headless_Slept_Ms(), 33u);
    }
}

TEST_F(Clock, WaitReturnsAtOnceWhenTimeHasPassed)
{
    Headless_Set_Ticks(200);
    Clock_Mark();
    EXPECT_EQ(Clock_Wait(0), 202u);
    EXPECT_EQ(Headless_Slept_Ms(), 0u);

    Clock_Wait(33);
    uint32_t slept = Headless_Slept_Ms();
    Clock_Wait(20);   // already waited at least this long since the same mark
    EXPECT_EQ(Headless_Slept_Ms(), slept);

    // A mark of 0 (no mark yet) and a clock far past it.
    frame_start_ms = 0;
    Headless_Set_Ticks(100000);
    Clock_Wait(33);
    EXPECT_EQ(Headless_Slept_Ms(), slept);
}

// ---- Log -------------------------------------------------------------------------

class Log : public ::testing::Test {
protected:
    std::string dir, path;
    void SetUp() override
    {
        char pattern[] = "/tmp/tavrelo_log_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        path = dir + "/Tavrelo.err";
        if (log_stream != nullptr) Log_Close();
    }
    void TearDown() override
    {
        if (log_stream != nullptr) Log_Close();
        remove(path.c_str());
        rmdir(dir.c_str());
    }
};

const char* STAMP = "[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{1,3}, [0-9]{4}\n";

TEST_F(Log, WriteWithoutLogIsDropped)
{
    EXPECT_EQ(Log_Write("\nnothing %d", 1), 0);
    EXPECT_EQ(Log_Close(), 0);
    EXPECT_EQ(access(path.c_str(), F_OK), -1);
}

TEST_F(Log, FileHoldsHeaderMessagesAndClosingLine)
{
    ASSERT_EQ(Log_Open(path.c_str(), nullptr), 1);
    ASSERT_NE(log_stream, nullptr);
    EXPECT_EQ(Log_Write("\nloaded %s", "100%_done.plg"), 1);   // % in an argument stays literal
    EXPECT_EQ(Log_Write(nullptr), 0);
    // Flushed at once: the file is complete while the log is still open.
    std::string open_text = Read_Whole_File(path);
    EXPECT_NE(open_text.find("\nloaded 100%_done.plg"), std::string::npos);

    EXPECT_EQ(Log_Close(), 1);
    EXPECT_EQ(log_stream, nullptr);
    EXPECT_EQ(Log_Close(), 0);

    std::string text = Read_Whole_File(path);
    std::regex layout(std::string("\nOpening Error Output File \\(") + path + "\\) on " + STAMP +
                      "\n\nloaded 100%_done\\.plg\nClosing Error Output File\\.");
    EXPECT_TRUE(std::regex_match(text, layout)) << text;
}

TEST_F(Log, OpenTruncatesAnOldFile)
{
    FILE* f = fopen(path.c_str(), "w");
    fputs("old contents that must go", f);
    fclose(f);
    ASSERT_EQ(Log_Open(path.c_str(), nullptr), 1);
    Log_Close();
    EXPECT_EQ(Read_Whole_File(path).find("old contents"), std::string::npos);
}

TEST_F(Log, OpenFailsForUnwritablePath)
{
    EXPECT_EQ(Log_Open((dir + "/missing/Tavrelo.err").c_str(), nullptr), 0);
    EXPECT_EQ(log_stream, nullptr);
    EXPECT_EQ(Log_Write("\nlost"), 0);
}

// A message longer than the 1024-byte buffer is cut, never overflows.
TEST_F(Log, LongMessageIsTruncated)
{
    ASSERT_EQ(Log_Open(path.c_str(), nullptr), 1);
    size_t header = Read_Whole_File(path).size();
    std::string big(5000, 'x');
    EXPECT_EQ(Log_Write("%s|", big.c_str()), 1);
    Log_Close();
    std::string text = Read_Whole_File(path).substr(header);
    EXPECT_EQ(text, std::string(1023, 'x') + "\nClosing Error Output File.");
}

// Given standard output, the header goes there, no file is made, and closing writes
// the closing line but leaves standard output open.
TEST_F(Log, GivenStandardOutputIsNotClosed)
{
    testing::internal::CaptureStdout();
    ASSERT_EQ(Log_Open("Tavrelo.err", stdout), 1);
    EXPECT_EQ(log_stream, stdout);
    Log_Write("\nmiddle");
    EXPECT_EQ(Log_Close(), 1);
    EXPECT_GE(fputs("\nstill open", stdout), 0);
    fflush(stdout);
    std::string out = testing::internal::GetCapturedStdout();
    std::regex layout(std::string("\nOpening Error Output File \\(Tavrelo\\.err\\) on ") + STAMP +
                      "\n\nmiddle\nClosing Error Output File\\.\nstill open");
    EXPECT_TRUE(std::regex_match(out, layout)) << out;
    EXPECT_EQ(access(path.c_str(), F_OK), -1);
}

// The stamp is the ctime text with unpadded milliseconds spliced in after the seconds.
TEST(LogStamp, MillisecondsUnpadded)
{
    setenv("TZ", "UTC", 1);
    tzset();
    char stamp[64];
    ASSERT_EQ(Log_Format_Stamp(stamp, sizeof stamp, 0, 5), 1);
    EXPECT_STREQ(stamp, "Thu Jan  1 00:00:00.5, 1970\n");
    ASSERT_EQ(Log_Format_Stamp(stamp, sizeof stamp, 1700000000, 999), 1);
    EXPECT_STREQ(stamp, "Tue Nov 14 22:13:20.999, 2023\n");
    ASSERT_EQ(Log_Format_Stamp(stamp, sizeof stamp, 1700000000, 40), 1);
    EXPECT_STREQ(stamp, "Tue Nov 14 22:13:20.40, 2023\n");
}

}  // namespace
