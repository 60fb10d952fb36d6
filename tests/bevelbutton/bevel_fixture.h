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

class BevelHost : public ShippedHost {
protected:
    BevelHost() { resolver = WatchingResolve; }
    void SetUp() override
    {
        ShippedHost::SetUp();
        ASSERT_NE(nullptr, host.FindClass("BevelButton"));
    }

    HostControl *Button(int left, int top, int width, int height)
    {
        return host.Create("BevelButton", left, top, width, height);
    }

    // Sets "Caption" to a fresh string the test keeps one lock on.
    void SetCaption(HostControl *c, const char *text) { host.SetObject(c, "Caption", host.NewString(text)); }
    std::string Caption(HostControl *c)
    {
        std::string s;
        host.GetText(c, "Caption", &s);
        return s;
    }
    bool Value(HostControl *c)
    {
        bool v = false;
        EXPECT_TRUE(host.GetBoolean(c, "Value", &v));
        return v;
    }
    int32_t Integer(HostControl *c, const char *property)
    {
        int32_t v = 0;
        EXPECT_TRUE(host.GetInteger(c, property, &v)) << property;
        return v;
    }
    HostObject Object(HostControl *c, const char *property)
    {
        HostObject o = nullptr;
        EXPECT_TRUE(host.GetHostObject(c, property, &o)) << property;
        return o;
    }

    // Holds the button down as the user's press does: it draws pushed in at
    // once. A menu button would open its menu on the press, so HasMenu is
    // off while the press is made and back afterwards.
    void HoldDown(HostControl *c)
    {
        const int32_t hasMenu = Integer(c, "HasMenu");
        if (hasMenu)
            host.SetInteger(c, "HasMenu", 0);
        host.MouseDown(c, c->bounds.left, c->bounds.top);
        if (hasMenu)
            host.SetInteger(c, "HasMenu", hasMenu);
    }
    // Lets go of a held button far outside it, which completes nothing: no
    // Action, Value as it was. Without a press held it does nothing.
    void LetGo(HostControl *c)
    {
        host.MouseDrag(c, 100000, 100000);
        host.MouseUp(c, 100000, 100000);
    }

    bool SizedInPoints(HostControl *c) { return CaptionSizedInPoints(host, c); }
};

}  // namespace bevel
