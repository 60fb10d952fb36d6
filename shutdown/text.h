// Text and paths kept in a fixed buffer of wide characters: no heap, nothing
// that throws. What does not fit is cut off and the text remembers it, so
// that a path that was cut is never opened, written or started.
#pragma once
#include <stddef.h>

class Text {
public:
    // Characters, the terminating NUL not counted; well above what a path or
    // a stored setting of this program holds.
    static const size_t kCapacity = 1024;

    Text() { chars_[0] = 0; }
    Text(const wchar_t *s) : Text() { Append(s); }

    Text &Append(const wchar_t *s);
    Text &Append(const wchar_t *s, size_t count);
    // A text made from a cut one is cut too.
    Text &Append(const Text &t)
    {
        cut_ |= t.cut_;
        return Append(t.chars_, t.length_);
    }
    Text &AppendNumber(unsigned long value);
    // Keeps the first `count` characters.
    void Truncate(size_t count);
    // For a text that could not be had whole at all.
    void MarkCut() { cut_ = true; }

    const wchar_t *c_str() const { return chars_; }
    size_t size() const { return length_; }
    bool empty() const { return length_ == 0; }
    bool Cut() const { return cut_; }
    // Position of the last `c`, or -1.
    long LastIndexOf(wchar_t c) const;
    bool EndsWith(const wchar_t *s) const;
    bool operator==(const wchar_t *s) const;

private:
    wchar_t chars_[kCapacity + 1];
    size_t length_ = 0;
    bool cut_ = false;
};
