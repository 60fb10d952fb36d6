// What a property grid accepts as typed text, before anything reaches a
// control: a value the row's type cannot hold is refused with a reason.
#pragma once
#include <stdint.h>
#include <string>

// A whole number that fits 32 bits, with an optional sign and spaces around.
bool ParseInteger(const std::string &text, int32_t *value, std::string *refusal);
// A colour as the host writes it, &hRRGGBB (or #RRGGBB); the value is 0x00RRGGBB.
bool ParseColour(const std::string &text, int32_t *value, std::string *refusal);
std::string ColourText(int32_t value);
