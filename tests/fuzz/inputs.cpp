#include "inputs.h"

namespace fuzz {
namespace {

int16_t Clamp16(long long v)
{
    return (int16_t)(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
}

HostRect MakeRect(long long left, long long top, long long right, long long bottom)
{
    return HostRect{Clamp16(top), Clamp16(left), Clamp16(bottom), Clamp16(right)};
}

}  // namespace

HostRect RandomRect(Rng &rng)
{
    long long left = rng.Range(-20, 300), top = rng.Range(-20, 200);
    switch (rng.Below(12)) {
    case 0:   // empty
        return rng.Chance(50) ? MakeRect(left, top, left, top + rng.Range(0, 40))
                              : MakeRect(left, top, left + rng.Range(0, 40), top);
    case 1:   // inverted: always upwards, sideways in most cases
        return MakeRect(left, top, left - rng.Range(-10, 60), top - rng.Range(1, 60));
    case 2:
        return MakeRect(left, top, left + 1, top + 1);
    case 3:   // at the far positive end
        return MakeRect(32767 - rng.Range(0, 60), 32767 - rng.Range(0, 60), 32767, 32767);
    case 4:   // at the far negative end
        return MakeRect(-32768, -32768, -32768 + rng.Range(0, 60), -32768 + rng.Range(0, 60));
    case 5:   // crossing zero from far away, or the whole range
        if (rng.Chance(25))
            return MakeRect(-32768, -32768, 32767, 32767);
        return MakeRect(-rng.Range(0, 3000), -rng.Range(0, 3000), rng.Range(0, 40), rng.Range(0, 40));
    case 6:   // smaller than a look's fixed size
        return MakeRect(left, top, left + rng.Range(1, 8), top + rng.Range(1, 8));
    default:
        return MakeRect(left, top, left + rng.Range(1, 150), top + rng.Range(1, 80));
    }
}

POINT RandomPoint(Rng &rng, const HostRect &b)
{
    switch (rng.Below(6)) {
    case 0: {   // just outside
        POINT p = {b.left - 1, b.top + rng.Range(0, 10)};
        if (rng.Chance(50))
            p = {b.right + rng.Range(0, 2), b.bottom};
        return p;
    }
    case 1:
        return POINT{rng.Range(-40000, -1), rng.Range(-40000, -1)};
    case 2:
        return POINT{rng.Pick(kIntegers), rng.Pick(kIntegers)};
    default: {   // inside (or at the left and top edge of a rectangle without area)
        long long w = (long long)b.right - b.left, h = (long long)b.bottom - b.top;
        int x = b.left + (w > 0 ? (int)(rng.Next() % (uint32_t)w) : 0);
        int y = b.top + (h > 0 ? (int)(rng.Next() % (uint32_t)h) : 0);
        return POINT{x, y};
    }
    }
}

}  // namespace fuzz
