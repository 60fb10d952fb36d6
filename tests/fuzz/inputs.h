// What the fuzz feeds the plug-in: a generator that gives the same numbers
// for a seed everywhere, the integers worth trying, and rectangles and
// points from the ordinary to the absurd.
#pragma once
#include "records.h"

#include <stdint.h>
#include <windows.h>

namespace fuzz {

// Integers for property values and coordinates: the ends of every range a
// control might keep them in, colours, and values just past the ends.
const int32_t kIntegers[] = {
    0, -1, 1, 2, 3, 4, 5, 6, 9, 10, 12, 100, 255, 256, 4096, 32767, -32768, 40000, -40000, 65536,
    2147483647, -2147483647 - 1, 0x00FF00FF, 0x00FFFFFF, 0x01000000, -100000,
};
// Row numbers and other indices.
const int32_t kIndices[] = {0, 1, 2, 3, 5, -1, 100, 2147483647, -2147483647 - 1};

// xorshift32: the same numbers from a seed with every compiler and library.
class Rng {
public:
    explicit Rng(uint32_t seed) : state_(seed * 2654435761u ^ 0x9E3779B9u)
    {
        if (!state_)
            state_ = 1;
    }
    uint32_t Next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    int Below(int n) { return n > 0 ? (int)(Next() % (uint32_t)n) : 0; }
    int Range(int low, int high) { return low + Below(high - low + 1); }
    bool Chance(int percent) { return Below(100) < percent; }
    template <class T, size_t N>
    const T &Pick(const T (&items)[N])
    {
        return items[Below((int)N)];
    }

private:
    uint32_t state_;
};

// Ordinary, empty, inverted, one pixel, at either end of the 16-bit range,
// the whole range, smaller than a fixed-size look.
HostRect RandomRect(Rng &rng);
// Inside the bounds, just outside, far negative, or any of the integers.
POINT RandomPoint(Rng &rng, const HostRect &bounds);

}  // namespace fuzz
