// rand() and srand() of the web build, in place of the C library's own: the sequence
// of the native builds' C library (see web_random.h), so that a seed lays out the same
// levels in the browser as on the desktop. Linked into every web program; the linker
// then takes no generator from the C library.
#include <stdlib.h>

#include "platform/web/web_random.h"

namespace {

WebRandom web_random;
int web_random_seeded;

}  // namespace

extern "C" void srand(unsigned seed) {
    Web_Random_Seed(&web_random, seed);
    web_random_seeded = 1;
}

extern "C" int rand(void) {
    // As in C: without srand the generator runs as if seeded with 1.
    if (!web_random_seeded) srand(1);
    return Web_Random_Next(&web_random);
}
