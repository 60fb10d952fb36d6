// Typed values: what the grid passes on and what it refuses before anything
// reaches a control.
#include "grid_input.h"

#include <gtest/gtest.h>

// Each case either yields the expected value or gives a refusal containing the reason text; the
// reason is checked only for refused cases.
TEST(GridInput, WholeNumbersWithin32BitsPassAndOthersAreRefusedWithAReason)
{
    struct Case {
        const char *text;
        bool accepted;
        int32_t value;
        const char *reason;   // part of the refusal
    } cases[] = {
        {"0", true, 0, ""},
        {" 42 ", true, 42, ""},
        {"-7", true, -7, ""},
        {"+3", true, 3, ""},
        {"12", true, 12, ""},   // an enumeration out of range is still a number
        {"2147483647", true, INT32_MAX, ""},
        {"-2147483648", true, INT32_MIN, ""},
        {"2147483648", false, 0, "32 bits"},
        {"-2147483649", false, 0, "32 bits"},
        {"99999999999999999999", false, 0, "32 bits"},
        {"abc", false, 0, "not a whole number"},
        {"12abc", false, 0, "not a whole number"},
        {"1.5", false, 0, "not a whole number"},
        {"", false, 0, "not a whole number"},
        {"-", false, 0, "not a whole number"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Seeded with a value no case expects, so an accepted case proves the parser wrote its
        // result.
        int32_t v = -12345;
        std::string why;
        EXPECT_EQ(ParseInteger(c.text, &v, &why), c.accepted);
        if (c.accepted)
            EXPECT_EQ(v, c.value);
        else
            EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

// Every accepted colour must come back unchanged through ColourText: "&h0000ff" is written as
// "&h0000FF" and read back as 0xFF. Every refused one must give a reason.
TEST(GridInput, ColoursAreTakenAsTheHostWritesThem)
{
    struct Case {
        const char *text;
        bool accepted;
        int32_t value;
    } cases[] = {
        {"&hFF8000", true, 0xFF8000}, {"&h0000ff", true, 0xFF}, {"#102030", true, 0x102030},
        {"&h1234567", false, 0},      {"FF8000", false, 0},     {"&hGG0000", false, 0}, {"&h", false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        int32_t v = 0;
        std::string why;
        EXPECT_EQ(ParseColour(c.text, &v, &why), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(v, c.value);
            int32_t back = -1;
            EXPECT_TRUE(ParseColour(ColourText(v), &back, &why));
            EXPECT_EQ(back, v) << ColourText(v);
        } else {
            EXPECT_FALSE(why.empty());
        }
    }
}
