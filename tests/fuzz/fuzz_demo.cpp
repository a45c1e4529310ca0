// Fuzzes the demo reader (the input of the replay tool, the soak and the benchmarks)
// with arbitrary file contents, read from memory. Every poll takes 256 bytes, so the
// reader is given a budget of 4096 polls: a demo that would grow beyond it is refused
// like any bad line, and one repeat count cannot make an input cost seconds.
#include <vector>

#include "fuzz_common.h"
#include "tools/demo_file.h"

enum { FUZZ_DEMO_MAX_POLLS = 4096 };

// Scan codes run from 1: no snapshot holds key 0, and a held key reads 0x80.
static void Check_Snapshot(const DemoSnapshot& snap) {
    if (snap.keys[0]) abort();
    for (int k = 1; k < 256; k++)
        if (snap.keys[k] != 0 && snap.keys[k] != 0x80) abort();
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    static std::vector<DemoSnapshot> demo;   // keeps its room from one input to the next
    demo.clear();
    Demo_Read(Fuzz_Open_Stream(data, size), "fuzz.demo", &demo, FUZZ_DEMO_MAX_POLLS);
    if (demo.size() > FUZZ_DEMO_MAX_POLLS) abort();
    if (!demo.empty()) {
        Check_Snapshot(demo.front());
        Check_Snapshot(demo.back());
    }
    return 0;
}
