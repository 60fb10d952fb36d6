// The checks on rectangles and coordinates the controls share. Host
// rectangles and points are 16-bit; GDI's are not, and GDI paints an
// inverted rectangle mirrored, outside the one meant.
#pragma once
#include "records.h"

// No pixels to paint: right at or left of left, or bottom at or above top.
inline bool IsEmptyRect(const HostRect &r)
{
    return r.right <= r.left || r.bottom <= r.top;
}
inline bool IsEmptyRect(const RECT &r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

// Whether a value goes into a 16-bit host field unchanged.
inline bool Fits16(long long v)
{
    return v >= -32768 && v <= 32767;
}

// Into a 16-bit host field: a far-off position stays far off rather than
// wrapping around into the control.
inline int16_t Clamp16(long long v)
{
    return (int16_t)(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
}

// Right and bottom edges excluded. Window coordinates as the host hands them
// to callbacks are plain ints: one beyond 16 bits is outside every rectangle.
inline bool InHostRect(int x, int y, const HostRect &rect)
{
    return rect.left <= x && x < rect.right && rect.top <= y && y < rect.bottom;
}
inline bool PointInHostRect(HostPoint point, const HostRect &rect)
{
    return InHostRect(point.h, point.v, rect);
}
