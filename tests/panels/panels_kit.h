// What the ImageWell, Placard and Separator tests share: the shipped plug-in
// in a fresh stand-in host, a model-versus-canvas pixel comparison, and a
// count of the process's live GDI objects.
#pragma once
#include "host.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace panels {

// The colour a test paints the canvas with before a drawing: a pixel that
// still has it afterwards was left alone.
const COLORREF kUntouched = RGB(1, 2, 3);

// What a look should show at window point (x, y).
typedef std::function<COLORREF(int x, int y)> Model;

// Every canvas pixel against the model. Empty when they agree; otherwise the
// number of differing pixels and the first few, and a PNG of the canvas in the
// artifacts folder named after `name`.
std::string CompareCanvas(StandInHost &host, HostControl *c, const Model &model, const std::string &name);

// The events the host received, one line each: "MouseDown 20,10".
std::string EventLines(const StandInHost &host);

}  // namespace panels

// The shipped pavo100.dll, loaded into a fresh stand-in host per test.
class ShippedPanels : public testing::Test {
protected:
    StandInHost host;

    void SetUp() override
    {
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
