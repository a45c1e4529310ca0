// The web build's rand() must give the sequence of the C library the native builds use,
// or every level would be laid out differently in the browser. Checked here against that
// library itself, for seeds at the edges of the seeding arithmetic.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/web/web_random.h"

TEST(WebRandom, SameSequenceAsTheNativeCLibrary) {
    const unsigned seeds[] = {0u, 1u, 2u, 127773u, 2147483646u, 2147483647u, 2147483648u,
                              4000000000u, 0xFFFFFFFFu, 1797779345u};
    for (unsigned seed : seeds) {
        srand(seed);
        WebRandom g;
        Web_Random_Seed(&g, seed);
        for (int i = 0; i < 100000; i++) {
            int want = rand();
            ASSERT_EQ(Web_Random_Next(&g), want) << "seed " << seed << ", value " << i;
        }
    }
}
