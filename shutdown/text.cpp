/*
 * Text's fixed-buffer operations: every append stops at kCapacity, sets the cut flag when it stops
 * short, and leaves the buffer NUL-terminated.
 */
#include "text.h"

static size_t Length(const wchar_t *s)
{
    size_t n = 0;
    // A null string counts as empty.
    while (s && s[n])
        n++;
    return n;
}

Text &Text::Append(const wchar_t *s)
{
    return Append(s, Length(s));
}

Text &Text::Append(const wchar_t *s, size_t count)
{
    // E.g. a text of 1020 characters given 10 more keeps 4 of them and is marked cut.
    if (count > kCapacity - length_) {
        count = kCapacity - length_;
        cut_ = true;
    }
    for (size_t i = 0; i < count; i++)
        chars_[length_ + i] = s[i];
    length_ += count;
    chars_[length_] = 0;
    return *this;
}

Text &Text::AppendNumber(unsigned long value)
{
    wchar_t digits[16];
    size_t n = 0;
    do {
        // Digits fill the buffer from its end backwards; the do-while makes zero give "0".
        digits[sizeof digits / sizeof *digits - 1 - n++] = (wchar_t)(L'0' + value % 10);
        value /= 10;
    } while (value);
    return Append(digits + sizeof digits / sizeof *digits - n, n);
}

void Text::Truncate(size_t count)
{
    // A count at or above the length changes nothing; the cut flag is never cleared.
    if (count < length_) {
        length_ = count;
        chars_[length_] = 0;
    }
}

long Text::LastIndexOf(wchar_t c) const
{
    for (size_t i = length_; i > 0; i--)
        if (chars_[i - 1] == c)
            return (long)(i - 1);
    return -1;
}

bool Text::EndsWith(const wchar_t *s) const
{
    size_t n = Length(s);
    if (n > length_)
        return false;
    for (size_t i = 0; i < n; i++)
        if (chars_[length_ - n + i] != s[i])
            return false;
    return true;
}

bool Text::operator==(const wchar_t *s) const
{
    size_t n = Length(s);
    if (n != length_)
        return false;
    for (size_t i = 0; i < n; i++)
        if (chars_[i] != s[i])
            return false;
    return true;
}
