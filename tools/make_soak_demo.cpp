// Writes a random demo for soak runs: make_soak_demo POLLS [SEED] > soak.demo
//
// Every key of the game is pressed, in random combinations and holds, and the demo is
// laid out so that the game never leaves by itself: each Esc is answered with N (back to
// the game), each window of at most ~120 polls ends with R and Y (a fresh game, before six
// lives could be lost: a hit keeps the ship away for 33 frames), and every pause is
// undone with P held long enough to count. Deterministic for a given seed.
#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

namespace {

unsigned long long rng_state = 0x9E3779B97F4A7C15ull;

unsigned Next() {
    rng_state ^= rng_state << 13;
    rng_state ^= rng_state >> 7;
    rng_state ^= rng_state << 17;
    return (unsigned)(rng_state >> 16);
}

int Range(int lo, int hi) { return lo + (int)(Next() % (unsigned)(hi - lo + 1)); }

// Keys pressed freely: steering, speed, jump, fire, every toggle and the sound keys.
const char* free_keys[] = {"Up", "Up", "Up", "Down", "Left", "Right", "Space", "LCtrl", "LAlt", "W", "B", "L",
                           "A", "I", "O", "S", "H", "Z", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0",
                           "Minus", "K46", "K16"};
const int free_count = sizeof free_keys / sizeof free_keys[0];

long polls = 0;

void Line(const std::string& keys, int repeat) {
    if (repeat > 1) {
        printf("%s *%d\n", keys.c_str(), repeat);
    } else {
        printf("%s\n", keys.c_str());
    }
    polls += repeat;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: make_soak_demo POLLS [SEED]\n");
        return 2;
    }
    long total = atol(argv[1]);
    if (argc > 2) rng_state ^= (unsigned long long)atoll(argv[2]) * 0x2545F4914F6CDD1Dull;
    printf("# Random soak demo: %ld polls\nEsc\n", total);
    polls = 1;
    while (polls < total) {
        long window_end = polls + Range(60, 110);
        while (polls < window_end) {
            int pick = Range(0, 99);
            if (pick < 3) {
                Line("Esc", 1);   // opens the exit prompt when counted; N answers it
                Line("N", 1);
            } else if (pick < 5) {
                Line(pick == 3 ? "P" : "Pause", 1);
                Line("-", Range(1, 5));
                Line("P", 12);     // counted past 10 from 0: back to the game
            } else if (pick < 20) {
                Line("-", Range(1, 8));
            } else {
                std::vector<std::string> held;
                int n = Range(1, 3);
                for (int i = 0; i < n; i++) held.push_back(free_keys[Range(0, free_count - 1)]);
                std::string keys;
                for (size_t i = 0; i < held.size(); i++) keys += (i ? " " : "") + held[i];
                Line(keys, Range(1, 12));
            }
        }
        Line("R", 1);
        Line("Y", 1);
    }
    return 0;
}
