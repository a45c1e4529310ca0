// Shared helpers of the fuzz targets: the fuzzer's bytes as a stream in memory, read by
// the loaders' stream entries exactly as a file would be, and a log that formats every
// message and then drops it.
#pragma once
#include <stdio.h>
#include <stdlib.h>

#include "display/display.h"

// A read-only stream over the bytes (an empty input reads as an empty file); the loader
// that takes it closes it. One stream is open at a time, so all of them read through
// the same buffer: a fresh one per input would be allocated (and, under the address
// sanitizer, filled and held in quarantine) every time.
static inline FILE* Fuzz_Open_Stream(const unsigned char* data, size_t size) {
    static unsigned char nothing[1];
    static char buffer[BUFSIZ];
    FILE* stream = fmemopen(size ? (void*)data : nothing, size, "r");
    if (!stream || setvbuf(stream, buffer, _IOFBF, sizeof buffer) != 0) abort();
    return stream;
}

// The loaders report into the log, flushing every message: a sink that takes the bytes
// and drops them keeps the formatting without a system call per message.
static inline ssize_t Fuzz_Drop(void*, const char*, size_t size) { return (ssize_t)size; }

static inline void Fuzz_Open_Log() {
    if (!log_stream) {
        cookie_io_functions_t drop = {nullptr, Fuzz_Drop, nullptr, nullptr};
        FILE* sink = fopencookie(nullptr, "w", drop);
        if (!sink) abort();
        Log_Open("fuzz.err", sink);
    }
}
