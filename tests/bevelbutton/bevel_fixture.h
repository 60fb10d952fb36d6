// Bevel buttons made through the shipped-host fixture, whose plug-in is
// handed the watching resolver: besides host errors and imbalances, every
// test ends with no lock taken or dropped on an object that had already lost
// its last lock (the host would have freed it).
#pragma once
#include "controls/bevelbutton.h"
#include "shipped_host.h"

#include <string>
#include <vector>

namespace bevel {

using namespace hostkit;

class BevelTest : public ShippedHost {
protected:
    BevelTest() { resolver = WatchingResolve; }
    void SetUp() override
    {
        ShippedHost::SetUp();
        ASSERT_NE(nullptr, host.FindClass("BevelButton"));
    }

    HostControl *Button(int left, int top, int width, int height)
    {
        return host.Create("BevelButton", left, top, width, height);
    }
    BevelButtonData *D(HostControl *c) { return host.Data<BevelButtonData>(c); }

    // Sets "Caption" to a fresh string the test keeps one lock on.
    void SetCaption(HostControl *c, const char *text) { host.SetObject(c, "Caption", host.NewString(text)); }
    std::string Caption(HostControl *c)
    {
        std::string s;
        host.GetText(c, "Caption", &s);
        return s;
    }
};

}  // namespace bevel
