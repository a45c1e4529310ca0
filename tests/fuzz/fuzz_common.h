// Shared helpers of the fuzz targets: hand the fuzzer's bytes to the loaders as a file.
#pragma once
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "display/display.h"

// The path of a private scratch file holding exactly the given bytes.
static inline const char* Fuzz_Write_File(const unsigned char* data, size_t size) {
    static char path[64];
    if (!path[0]) snprintf(path, sizeof path, "/tmp/tavrelo-fuzz-%d.dat", (int)getpid());
    FILE* f = fopen(path, "wb");
    if (!f) abort();
    if (size) fwrite(data, 1, size, f);
    fclose(f);
    return path;
}

// The loaders report into the log; send it to /dev/null so that its formatting runs too.
static inline void Fuzz_Open_Log() {
    if (!log_stream) {
        FILE* sink = fopen("/dev/null", "w");
        if (!sink) abort();
        Log_Open("fuzz.err", sink);
    }
}
