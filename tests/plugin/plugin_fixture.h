// The shipped pavo100.dll loaded into a fresh stand-in host for each test.
#pragma once
#include "host.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <string>

class ShippedPlugin : public testing::Test {
protected:
    // Routines to withhold before loading; a test sets this in its constructor.
    std::vector<const char *> withhold;
    StandInHost host;

    void SetUp() override
    {
        for (const char *name : withhold)
            host.Withhold(name);
        ASSERT_TRUE(host.Load(testkit::ShipFile(L"plugin/pavo100.dll").c_str()));
    }

    // Faults the host noticed and locks left unbalanced, as one text.
    std::string Problems()
    {
        std::string out;
        for (const auto &e : host.errors)
            out += "error: " + e + "\n";
        for (const auto &e : host.Imbalances())
            out += "imbalance: " + e + "\n";
        return out;
    }
};

inline const char *const kClassNames[8] = {
    "BevelButton", "ChasingArrows", "LittleArrows", "Placard",
    "Separator", "PopupArrow", "DisclosureTriangle", "ImageWell",
};
