// Sound slots on the headless backend: our WAV reader against hand-made files, the
// slot lifecycle and status bits on the virtual clock, the mixer, and the music table.
#include <gtest/gtest.h>
#include <limits.h>
#include <stdio.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "display/display.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "platform/settings_control.h"
#include "sound/sound.h"
#include "file_support.h"

namespace {

// ---- Building WAV files ------------------------------------------------------------

std::string Le32(uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; i++) s[i] = (char)(v >> (8 * i));
    return s;
}
std::string Le16(int v) { return std::string{(char)(v & 0xFF), (char)((v >> 8) & 0xFF)}; }

// One chunk with its pad byte; declared overrides the size written in the header.
std::string Chunk(const char* id, const std::string& data, int64_t declared = -1) {
    std::string s = std::string(id, 4) + Le32(declared < 0 ? (uint32_t)data.size() : (uint32_t)declared);
    s += data;
    if (data.size() & 1) s += '\0';
    return s;
}

std::string Fmt(int tag, int channels, int rate, int bits, int bytes = 18) {
    int align = channels * bits / 8;
    std::string d = Le16(tag) + Le16(channels) + Le32(rate) + Le32(rate * align) + Le16(align) +
                    Le16(bits) + Le16(0);
    return Chunk("fmt ", d.substr(0, bytes));
}

std::string Riff(const std::string& chunks, const char* form = "WAVE") {
    return "RIFF" + Le32((uint32_t)chunks.size() + 4) + form + chunks;
}

std::string Samples(int n, int value = 200) { return std::string((size_t)n, (char)value); }

std::string Repeat(const std::string& part, int times) {
    std::string s;
    for (int i = 0; i < times; i++) s += part;
    return s;
}

std::string Pcm8(int n) { return Riff(Fmt(1, 1, 11025, 8) + Chunk("data", Samples(n))); }

std::string Write_File(const std::string& name, const std::string& bytes) {
    // One file per process and name: CTest runs the tests side by side.
    std::string path = testing::TempDir() + "tavrelo_sound_" + std::to_string((int)getpid()) + "_" + name;
    FILE* f = fopen(path.c_str(), "wb");
    EXPECT_NE(f, nullptr);
    if (f) {
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    }
    return path;
}

int Load(const std::string& name, const std::string& bytes) {
    return Sound_Load_Wav(Write_File(name, bytes).c_str(), 224);
}

class SoundTest : public testing::Test {
protected:
    void SetUp() override {
        Headless_Reset();
        ASSERT_EQ(Sound_Open(), 1);
    }
    void TearDown() override { Sound_Close(); }
};

// ---- The reader ----------------------------------------------------------------------

struct WavCase {
    const char* name;
    std::string bytes;
    int loads;       // 1: a slot id comes back
    int size;        // bytes of samples kept when it loads
    int rate;        // the format chunk's rate, kept for information
    const char* reason = nullptr;   // a refusal's reason in its log line
};

// The log on a scratch file, for the refusals' lines.
std::string Open_Scratch_Log() {
    std::string path = testing::TempDir() + "tavrelo_sound_" + std::to_string((int)getpid()) + ".err";
    if (log_stream) Log_Close();
    EXPECT_EQ(Log_Open(path.c_str(), nullptr), 1);
    return path;
}

TEST_F(SoundTest, ReaderWalksTheChunksAsRecorded) {
    const WavCase cases[] = {
        {"plain", Pcm8(300), 1, 300, 11025},
        // The format chunk is searched for; an odd-sized list chunk keeps its pad byte.
        {"list_first", Riff(Chunk("LIST", "INFOabc") + Fmt(1, 1, 11025, 8) + Chunk("data", Samples(64))),
         1, 64, 11025},
        {"fmt_16_bytes", Riff(Fmt(1, 1, 8000, 8, 16) + Chunk("data", Samples(50))), 1, 50, 8000},
        {"chunk_between", Riff(Fmt(1, 1, 11025, 8) + Chunk("fact", Le32(9)) + Chunk("data", Samples(9))),
         1, 9, 11025},
        // The header's format is not applied: 16-bit stereo bytes play as 8-bit mono.
        {"stereo_16", Riff(Fmt(1, 2, 44100, 16) + Chunk("data", Samples(400))), 1, 400, 44100},
        // A data chunk that declares more than the file holds keeps the bytes there.
        {"truncated", Riff(Fmt(1, 1, 11025, 8) + Chunk("data", Samples(120), 1000)), 1, 120, 11025},
        {"float_tag", Riff(Fmt(3, 1, 11025, 32) + Chunk("data", Samples(40))), 0, 0, 0, "format tag 3, not 1 (PCM)"},
        {"adpcm_tag", Riff(Fmt(2, 1, 11025, 4) + Chunk("data", Samples(40))), 0, 0, 0, "format tag 2, not 1 (PCM)"},
        {"not_riff", "This is a text file, not a sound at all.\n", 0, 0, 0, "not RIFF/WAVE"},
        {"riff_not_wave", Riff(Fmt(1, 1, 11025, 8) + Chunk("data", Samples(40)), "AVI "), 0, 0, 0, "not RIFF/WAVE"},
        {"no_fmt", Riff(Chunk("data", Samples(40))), 0, 0, 0, "no format chunk"},
        // The data chunk is only looked for after the format chunk.
        {"data_before_fmt", Riff(Chunk("data", Samples(40)) + Fmt(1, 1, 11025, 8)), 0, 0, 0, "no data chunk"},
        {"no_data", Riff(Fmt(1, 1, 11025, 8)), 0, 0, 0, "no data chunk"},
        // Fewer than 18 bytes of format before the file ends.
        {"fmt_cut_short", Riff(Fmt(1, 1, 11025, 8)).substr(0, 12 + 8 + 10), 0, 0, 0, "format chunk cut short"},
        {"empty_file", "", 0, 0, 0, "not RIFF/WAVE"},
        // The walk reads a bounded number of chunk headers, however many empty chunks
        // stand before the format chunk.
        {"many_chunks", Riff(Repeat(Chunk("JUNK", ""), SOUND_WAV_MAX_CHUNKS) + Fmt(1, 1, 11025, 8) +
                             Chunk("data", Samples(10))), 0, 0, 0, "no format chunk among its first 64 chunks"},
        {"declared_absurd", Riff(Fmt(1, 1, 11025, 8) + Chunk("data", Samples(100), 0xFFFFFFF0u)), 0, 0, 0,
         "declared data size 4294967280 bytes, beyond the largest sound (16777216 bytes)"},
    };
    std::string log_path = Open_Scratch_Log();
    // Each file through the path entry, then its bytes in memory through the stream
    // entry under the same name: the same outcome and the same log line.
    for (int from_memory = 0; from_memory < 2; from_memory++) {
        for (const WavCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (from_memory ? " from memory" : " from its file"));
            size_t logged = Read_Whole_File(log_path).size();
            std::string path = Write_File(c.name, c.bytes);
            int id = -1;
            if (from_memory) {
                static char nothing[1];
                FILE* stream = fmemopen(c.bytes.empty() ? nothing : (void*)c.bytes.data(), c.bytes.size(), "r");
                ASSERT_NE(stream, nullptr);
                id = Sound_Load_Wav_Stream(stream, path.c_str(), 224);
            } else {
                id = Sound_Load_Wav(path.c_str(), 224);
            }
            std::string line = Read_Whole_File(log_path).substr(logged);
            if (!c.loads) {
                EXPECT_EQ(id, -1);
                EXPECT_EQ(sound_slots[0].slot_state, SOUND_SLOT_FREE);   // nothing taken
                // One line, naming the file and why.
                EXPECT_EQ(line, "\nWAV file " + path + " refused: " + c.reason + ".");
                continue;
            }
            EXPECT_EQ(line, "");
            ASSERT_EQ(id, 0);
            EXPECT_EQ(sound_slots[0].slot_state, SOUND_SLOT_LOADED);
            EXPECT_EQ(sound_slots[0].size, c.size);
            EXPECT_EQ(sound_slots[0].rate, c.rate);
            ASSERT_NE(sound_slots[0].buffer, nullptr);
            EXPECT_EQ(sound_slots[0].buffer->length, c.size);
            Sound_Free(0);
        }
    }
    Log_Close();
    unlink(log_path.c_str());
}

TEST_F(SoundTest, SamplesAreCopiedUnchanged) {
    std::string ramp;
    for (int i = 0; i < 256; i++) ramp += (char)i;
    int id = Load("ramp", Riff(Fmt(1, 1, 11025, 8) + Chunk("data", ramp)));
    ASSERT_EQ(id, 0);
    ASSERT_EQ(Sound_Play(id, SOUND_PLAY_ONCE, 0, 0, 0), 1);
    unsigned char out[300];
    EXPECT_EQ(Sound_Mix(out, 300), 1) << "the sound began in these samples";
    for (int i = 0; i < 256; i++) ASSERT_EQ(out[i], i) << "sample " << i;
    for (int i = 256; i < 300; i++) ASSERT_EQ(out[i], 128) << "silence after the end, " << i;
    EXPECT_EQ(Sound_Status(id), 0);
    EXPECT_EQ(Sound_Mix(out, 300), 0) << "nothing began since";
    // Played and stopped before the mixer ran: it never began.
    ASSERT_EQ(Sound_Play(id, SOUND_PLAY_ONCE, 0, 0, 0), 1);
    ASSERT_EQ(Sound_Stop(id), 1);
    EXPECT_EQ(Sound_Mix(out, 300), 0);
}

TEST_F(SoundTest, AbsurdDeclaredSizeIsRefusedWithoutTakingTheSlot) {
    std::string bytes = Riff(Fmt(1, 1, 11025, 8) + Chunk("data", Samples(100), 0xFFFFFFF0u));
    EXPECT_EQ(Load("absurd", bytes), -1);
    EXPECT_EQ(sound_slots[0].slot_state, SOUND_SLOT_FREE);
    bytes = Riff(Fmt(1, 1, 11025, 8) + Chunk("data", Samples(100), SOUND_WAV_MAX_BYTES + 1));
    EXPECT_EQ(Load("just_over", bytes), -1);
    EXPECT_EQ(Load("fine", Pcm8(10)), 0);
}

TEST_F(SoundTest, MissingFileAndEmptyDataChunk) {
    EXPECT_EQ(Sound_Load_Wav("no/such/file.WAV", 224), -1);
    EXPECT_EQ(sound_slots[0].slot_state, SOUND_SLOT_FREE);
    // No buffer can be made for no samples: the slot stays taken but silent.
    EXPECT_EQ(Load("empty_data", Riff(Fmt(1, 1, 11025, 8) + Chunk("data", ""))), -1);
    EXPECT_EQ(sound_slots[0].slot_state, SOUND_SLOT_LOADED);
    EXPECT_EQ(sound_slots[0].buffer, nullptr);
    EXPECT_EQ(Sound_Status(0), -1);
    EXPECT_EQ(Sound_Play(0, 0, 0, 0, 0), 1);
    EXPECT_EQ(Load("next", Pcm8(10)), 1);
    // Until the next open, which gives every slot back.
    Sound_Open();
    EXPECT_EQ(Load("again", Pcm8(10)), 0);
}

TEST_F(SoundTest, FullTableAndReuseOfTheLowestFreeSlot) {
    std::string path = Write_File("small", Pcm8(4));
    for (int i = 0; i < SOUND_SLOT_COUNT; i++) ASSERT_EQ(Sound_Load_Wav(path.c_str(), 224), i);
    EXPECT_EQ(Sound_Load_Wav(path.c_str(), 224), -1);
    EXPECT_EQ(Sound_Free(200), 1);
    EXPECT_EQ(Sound_Free(7), 1);
    EXPECT_EQ(sound_slots[7].slot_state, SOUND_SLOT_FREE);
    EXPECT_EQ(Sound_Status(7), -1);
    EXPECT_EQ(Sound_Load_Wav(path.c_str(), 224), 7);
    EXPECT_EQ(Sound_Load_Wav(path.c_str(), 224), 200);
    EXPECT_EQ(Sound_Load_Wav(path.c_str(), 224), -1);
}

TEST_F(SoundTest, SecondOpenDiscardsEveryLoadedSound) {
    ASSERT_EQ(Load("a", Pcm8(10)), 0);
    ASSERT_EQ(Load("b", Pcm8(10)), 1);
    Sound_Play(1, SOUND_PLAY_LOOPING, 0, 0, 0);
    EXPECT_EQ(Sound_Open(), 1);
    for (int i = 0; i < SOUND_SLOT_COUNT; i++) {
        ASSERT_EQ(sound_slots[i].buffer, nullptr);
        ASSERT_EQ(sound_slots[i].slot_state, SOUND_SLOT_FREE);
        ASSERT_EQ(sound_slots[i].slot_id, i);
    }
    EXPECT_EQ(Load("c", Pcm8(10)), 0);
}

TEST_F(SoundTest, SlotsWithoutSoundAndIdsOutOfRangeAreHarmless) {
    for (int id : {0, 5, 255, -1, 256, 1000, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(Sound_Play(id, SOUND_PLAY_LOOPING, 0, 0, 0), 1);
        EXPECT_EQ(Sound_Stop(id), 1);
        EXPECT_EQ(Sound_Status(id), -1);
        EXPECT_EQ(Sound_Free(id), 1);
    }
}

// ---- Playing on the virtual clock --------------------------------------------------------

// 1103 samples: a little over 100 ms at 11025 Hz.
const int TENTH = 1103;

TEST_F(SoundTest, SilentOutputIsUsedWhenThereIsNoDevice) {
    EXPECT_EQ(sound_device.open, 1);
    EXPECT_EQ(sound_device.real, 0);
}

TEST_F(SoundTest, PlayOnceEndsByItselfOnTime) {
    int id = Load("tenth", Pcm8(TENTH));
    ASSERT_EQ(id, 0);
    EXPECT_EQ(Sound_Status(id), 0);
    uint32_t start = Headless_Peek_Ticks();   // the tick Sound_Play reads
    ASSERT_EQ(Sound_Play(id, SOUND_PLAY_ONCE, 0, 0, 0), 1);
    // Each status call reads the clock once, which moves it on by 1 ms.
    int ended_at = -1;
    for (int poll = 0; poll < 500 && ended_at < 0; poll++) {
        uint32_t now = Headless_Peek_Ticks();
        int status = Sound_Status(id);
        if (status == 0) {
            ended_at = (int)(now - start);
        } else {
            ASSERT_EQ(status, SOUND_STATUS_PLAYING) << "at " << now - start << " ms";
        }
    }
    // 1103 samples take 100.05 ms: the sound is over at 101 ms, and not before 100.
    EXPECT_GE(ended_at, 100);
    EXPECT_LE(ended_at, 101);
}

TEST_F(SoundTest, LoopKeepsGoingUntilStopped) {
    int id = Load("loop", Pcm8(TENTH));
    ASSERT_EQ(Sound_Play(id, SOUND_PLAY_LOOPING, 0, 0, 0), 1);
    for (int i = 0; i < 5; i++) {
        Platform_Sleep(977);
        ASSERT_EQ(Sound_Status(id), SOUND_STATUS_PLAYING | SOUND_STATUS_LOOPING);
    }
    EXPECT_EQ(Sound_Status(id) & 5, 5);
    EXPECT_EQ(Sound_Stop(id), 1);
    EXPECT_EQ(Sound_Status(id), 0);
}

TEST_F(SoundTest, PlayRestartsAPlayingSound) {
    int id = Load("restart", Pcm8(TENTH));
    Sound_Play(id, SOUND_PLAY_ONCE, 0, 0, 0);
    Platform_Sleep(80);
    ASSERT_EQ(Sound_Status(id), SOUND_STATUS_PLAYING);
    Sound_Play(id, SOUND_PLAY_ONCE, 0, 0, 0);   // from the first sample again
    Platform_Sleep(80);
    EXPECT_EQ(Sound_Status(id), SOUND_STATUS_PLAYING);
    Platform_Sleep(30);
    EXPECT_EQ(Sound_Status(id), 0);
    // A looping sound played once more plays once.
    Sound_Play(id, SOUND_PLAY_LOOPING, 0, 0, 0);
    Sound_Play(id, SOUND_PLAY_ONCE, 0, 0, 0);
    Platform_Sleep(200);
    EXPECT_EQ(Sound_Status(id), 0);
}

TEST_F(SoundTest, StopRewinds) {
    int id = Load("rewind", Pcm8(TENTH));
    Sound_Play(id, SOUND_PLAY_ONCE, 0, 0, 0);
    Platform_Sleep(60);
    ASSERT_EQ(Sound_Status(id), SOUND_STATUS_PLAYING);
    ASSERT_GT(sound_buffers[id].position, 0);
    EXPECT_EQ(Sound_Stop(id), 1);
    EXPECT_EQ(Sound_Status(id), 0);
    EXPECT_EQ(sound_buffers[id].position, 0);
    // Stopped, the sound does not move on.
    Platform_Sleep(500);
    EXPECT_EQ(sound_buffers[id].position, 0);
    Sound_Play(id, SOUND_PLAY_ONCE, 0, 0, 0);
    Platform_Sleep(95);
    EXPECT_EQ(Sound_Status(id), SOUND_STATUS_PLAYING);
}

TEST_F(SoundTest, StopAllAndFreeAll) {
    std::string path = Write_File("all", Pcm8(TENTH));
    for (int i = 0; i < 11; i++) Sound_Load_Wav(path.c_str(), 224);
    for (int i = 0; i < 11; i++) Sound_Play(i, i & 1, 0, 0, 0);
    EXPECT_EQ(Sound_Stop_All(), 1);
    for (int i = 0; i < 11; i++) EXPECT_EQ(Sound_Status(i), 0);
    EXPECT_EQ(Sound_Free_All(), 1);
    for (int i = 0; i < 11; i++) EXPECT_EQ(Sound_Status(i), -1);
    EXPECT_EQ(Sound_Load_Wav(path.c_str(), 224), 0);
}

TEST_F(SoundTest, CloseThenOpenGivesAWorkingDevice) {
    int id = Load("close", Pcm8(TENTH));
    Sound_Play(id, SOUND_PLAY_LOOPING, 0, 0, 0);
    EXPECT_EQ(Sound_Close(), 1);
    EXPECT_EQ(sound_device.open, 0);
    EXPECT_EQ(sound_slots[id].slot_state, SOUND_SLOT_LOADED);   // entries stay as they were
    ASSERT_EQ(Sound_Open(), 1);
    EXPECT_EQ(Load("reopen", Pcm8(TENTH)), 0);
    Sound_Play(0, SOUND_PLAY_ONCE, 0, 0, 0);
    EXPECT_EQ(Sound_Status(0), SOUND_STATUS_PLAYING);
}

// ---- The mixer ------------------------------------------------------------------------

TEST_F(SoundTest, MixerSumsAroundTheMiddleAndClamps) {
    struct MixCase {
        int a, b, expected;
    } cases[] = {
        {200, 100, 172},   // +72 and -28
        {128, 128, 128},
        {255, 255, 255},   // +127 +127 clamps
        {0, 0, 0},         // -128 -128 clamps
        {255, 0, 127},
    };
    for (const MixCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " + " << c.b);
        Sound_Open();
        int a = Load("mix_a", Riff(Fmt(1, 1, 11025, 8) + Chunk("data", Samples(400, c.a))));
        int b = Load("mix_b", Riff(Fmt(1, 1, 11025, 8) + Chunk("data", Samples(400, c.b))));
        Sound_Play(a, SOUND_PLAY_ONCE, 0, 0, 0);
        Sound_Play(b, SOUND_PLAY_ONCE, 0, 0, 0);
        unsigned char out[100];
        Sound_Mix(out, 100);
        for (int i = 0; i < 100; i++) ASSERT_EQ(out[i], c.expected) << i;
    }
}

TEST_F(SoundTest, MixerWrapsALoopAcrossBlocks) {
    int id = Load("wrap", Riff(Fmt(1, 1, 11025, 8) + Chunk("data", std::string("\x10\x20\x30", 3))));
    Sound_Play(id, SOUND_PLAY_LOOPING, 0, 0, 0);
    // Longer than one internal chunk of the mixer, so the loop also crosses chunk ends.
    std::vector<unsigned char> out(1500);
    Sound_Mix(out.data(), (int)out.size());
    const unsigned char pattern[3] = {0x10, 0x20, 0x30};
    for (size_t i = 0; i < out.size(); i++) ASSERT_EQ(out[i], pattern[i % 3]) << i;
    EXPECT_EQ(sound_buffers[id].position, 0);   // 1500 is a whole number of loops
    EXPECT_EQ(Sound_Status(id), SOUND_STATUS_PLAYING | SOUND_STATUS_LOOPING);
}

// The master volume, the mute key and muting without focus scale the finished mix
// (after the clamp) and nothing else: the voices move on exactly as at full level, and
// neither their samples nor their status bits change.
TEST_F(SoundTest, MasterVolumeScalesTheMixOnItsWayOutAndLeavesTheSoundsAlone) {
    std::string ramp;
    for (int i = 0; i < 256; i++) ramp += (char)i;
    int a = Load("level_a", Riff(Fmt(1, 1, 11025, 8) + Chunk("data", ramp)));
    int b = Load("level_b", Riff(Fmt(1, 1, 11025, 8) + Chunk("data", Samples(256, 192))));   // +64: clamps the top
    ASSERT_EQ(a, 0);
    ASSERT_EQ(b, 1);
    const std::vector<unsigned char> samples_before(sound_buffers[a].samples, sound_buffers[a].samples + 256);
    struct LevelCase {
        const char* what;
        int volume, muted, focused;
        int gain;   // of PLATFORM_AUDIO_FULL_GAIN
    } cases[] = {
        {"full", 100, 0, 1, 256},
        {"half", 50, 0, 1, 128},
        {"a tenth", 10, 0, 1, 25},
        {"none", 0, 0, 1, 0},
        {"muted", 100, 1, 1, 0},
        {"no focus", 70, 0, 0, 0},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.what);
        PlatformSettings settings;
        settings.volume = c.volume;
        settings.muted = c.muted;
        Platform_Apply_Settings(&settings);
        Platform_Focus_Changed(c.focused);
        EXPECT_EQ(Platform_Audio_Gain(), c.gain);
        Sound_Play(b, SOUND_PLAY_ONCE, 0, 0, 0);
        Sound_Play(a, SOUND_PLAY_LOOPING, 0, 0, 0);
        // (The silent output moves b on by the clock's tick in a's Sound_Play.)
        const int from_b = sound_buffers[b].position;
        ASSERT_EQ(sound_buffers[a].position, 0);
        unsigned char out[300];
        Sound_Mix(out, 300);
        for (int i = 0; i < 300; i++) {
            int sum = (i % 256) - 128 + (from_b + i < 256 ? 64 : 0);
            int clamped = sum < -128 ? -128 : sum > 127 ? 127 : sum;
            ASSERT_EQ(out[i], 128 + clamped * c.gain / 256) << "sample " << i;
        }
        EXPECT_EQ(sound_buffers[a].position, 300 - 256);
        EXPECT_EQ(Sound_Status(a), SOUND_STATUS_PLAYING | SOUND_STATUS_LOOPING);
        EXPECT_EQ(Sound_Status(b), 0) << "a sound played once still ends when it would be heard to end";
        EXPECT_EQ(std::vector<unsigned char>(sound_buffers[a].samples, sound_buffers[a].samples + 256), samples_before);
        Platform_Focus_Changed(1);
    }
    Platform_Reset_Settings();
}

// ---- Music device ---------------------------------------------------------------------

TEST(MusicTest, OpenAndCloseKeepAnEmptyTable) {
    static int fake_segment;
    music_slots[3].segment = &fake_segment;
    music_slots[3].slot_state = 1;
    current_music = 5;
    EXPECT_EQ(Music_Open(), 1);
    for (int i = 0; i < MUSIC_SLOT_COUNT; i++) {
        ASSERT_EQ(music_slots[i].segment, nullptr);
        ASSERT_EQ(music_slots[i].segment_state, nullptr);
        ASSERT_EQ(music_slots[i].slot_state, 0);
        ASSERT_EQ(music_slots[i].slot_id, i);
    }
    EXPECT_EQ(current_music, -1);
    music_slots[9].segment = &fake_segment;
    music_slots[9].slot_state = 2;
    EXPECT_EQ(Music_Unload_All(), 1);
    EXPECT_EQ(music_slots[9].segment, nullptr);
    EXPECT_EQ(music_slots[9].slot_state, 0);
    EXPECT_EQ(Music_Close(), 1);
}

}  // namespace
