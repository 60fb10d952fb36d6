/*
 * Turns text typed into a grid row into a 32-bit value, or into a refusal that quotes the text as
 * typed. Both parsers trim spaces and tabs first, then check every character, and ColourText
 * writes a value back in the form ParseColour reads.
 */
#include "grid_input.h"

#include <stdio.h>

namespace {

std::string Trimmed(const std::string &text)
{
    size_t a = text.find_first_not_of(" \t"), b = text.find_last_not_of(" \t");
    return a == std::string::npos ? "" : text.substr(a, b - a + 1);
}

}  // namespace

bool ParseInteger(const std::string &text, int32_t *value, std::string *refusal)
{
    std::string t = Trimmed(text);
    size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+'))
        negative = t[i++] == '-';
    // Empty text or a lone sign leaves no digit to read and is refused.
    if (i == t.size()) {
        *refusal = "\"" + text + "\" is not a whole number";
        return false;
    }
    int64_t v = 0;
    for (; i < t.size(); i++) {
        if (t[i] < '0' || t[i] > '9') {
            *refusal = "\"" + text + "\" is not a whole number";
            return false;
        }
        v = v * 10 + (t[i] - '0');
        // The limit is one past INT32_MAX so that -2147483648 passes; checking at each digit
        // refuses twenty nines before int64_t could overflow.
        if (v > (int64_t)INT32_MAX + 1) {
            *refusal = "\"" + text + "\" does not fit in 32 bits";
            return false;
        }
    }
    v = negative ? -v : v;
    // Only a positive value can exceed the range here: "2147483648" passes the loop and is refused
    // now.
    if (v > INT32_MAX) {
        *refusal = "\"" + text + "\" does not fit in 32 bits";
        return false;
    }
    *value = (int32_t)v;
    return true;
}

bool ParseColour(const std::string &text, int32_t *value, std::string *refusal)
{
    std::string t = Trimmed(text);
    // The prefix must be &h, &H or #; "FF8000" gets start 0 and is refused below.
    size_t start = t.compare(0, 2, "&h") == 0 || t.compare(0, 2, "&H") == 0 ? 2 : t.compare(0, 1, "#") == 0 ? 1 : 0;
    std::string digits = t.substr(start);
    if (!start || digits.empty() || digits.size() > 6) {
        *refusal = "\"" + text + "\" is not a colour (&hRRGGBB)";
        return false;
    }
    int32_t v = 0;
    for (char c : digits) {
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (d < 0) {
            *refusal = "\"" + text + "\" is not a colour (&hRRGGBB)";
            return false;
        }
        v = v * 16 + d;
    }
    *value = v;
    return true;
}

std::string ColourText(int32_t value)
{
    char text[16];
    // Only the low 24 bits are written, as six upper-case digits: 0xFF gives "&h0000FF".
    snprintf(text, sizeof text, "&h%06X", (unsigned)value & 0xFFFFFF);
    return text;
}
