// A seeded fuzz of the shipped pavo100.dll through the stand-in host: random
// instances of all eight classes, every property row with extreme values,
// getters, methods, drawing into random (also empty, inverted and far-off)
// bounds with and without a clip, mouse sequences, idle calls and
// destruction at random moments, also during a press and while a popup menu
// is open. Now and then, and at the end, each live instance is drawn beside
// a fresh one given the same properties, state and bounds, and must look
// the same. One seed always makes the same run.
#pragma once
#include <stdint.h>

#include <string>

namespace fuzz {

struct Outcome {
    long long operations = 0;
    // Empty when every check held; otherwise the seed, the class, what went
    // wrong, the last operations and the command that replays the seed.
    std::string failure;
};

// Loads the DLL, runs `operations` random operations with `seed`, destroys
// what is left and checks the end state.
Outcome RunSeed(const wchar_t *dllPath, uint32_t seed, int operations);

}  // namespace fuzz
