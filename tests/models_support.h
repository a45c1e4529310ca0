// Shared helpers of the models tests: scratch files, and the diagnostic log opened on a
// scratch file so that a test can read back exactly what a loader wrote after the
// log's header.
#pragma once
#include <gtest/gtest.h>
#include <stdio.h>
#include <unistd.h>

#include <string>

#include "display/display.h"
#include "file_support.h"

inline std::string Scratch_Path(const std::string& name) {
    return testing::TempDir() + "tavrelo-models-" + std::to_string((int)getpid()) + "-" + name;
}

// Writes text to a scratch file and returns its path.
inline std::string Write_Scratch(const std::string& name, const std::string& text) {
    std::string path = Scratch_Path(name);
    FILE* f = fopen(path.c_str(), "wb");
    if (f) {
        fwrite(text.data(), 1, text.size(), f);
        fclose(f);
    }
    return path;
}

inline std::string Fixture_Path(const char* name) { return std::string(TAVRELO_FIXTURES) + "/" + name; }

// The log on a scratch file; Text() is everything written after the opening header.
struct LogCapture {
    std::string path;
    size_t header = 0;

    void Open(const char* name) {
        if (log_stream) Log_Close();
        path = Scratch_Path(name);
        ASSERT_EQ(Log_Open(path.c_str(), nullptr), 1);
        header = Read_Whole_File(path).size();
    }
    std::string Text() const { return Read_Whole_File(path).substr(header); }
    void Close() {
        if (log_stream) Log_Close();
        unlink(path.c_str());
    }
};

inline bool Ends_With(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}
