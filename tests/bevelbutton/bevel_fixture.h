// A stand-in host with pavo100 loaded, bevel buttons made through it, and
// the checks every bevel button test ends with: no host error, every lock
// back where it started, no lock taken or dropped on an object that had
// already lost its last lock (the host would have freed it).
#pragma once
#include "controls/bevelbutton.h"
#include "host.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bevel {

// Lock and unlock calls the plug-in made on objects that had no lock left.
extern std::vector<std::string> g_deadObjectUses;

// The resolver handed to the plug-in: the stand-in host's, with its four
// lock routines watched.
extern "C" void *PLUGIN_CALL WatchingResolve(const char *routineName);

// The host's own lock routines, for a test that plays the part of the
// program holding an object.
void TestLockString(HostString s);
void TestUnlockString(HostString s);
void TestLockObject(HostObject o);
void TestUnlockObject(HostObject o);

testkit::Image CanvasImage(HostControl *c);

class BevelTest : public testing::Test {
protected:
    StandInHost host;

    // Loads the shipped DLL with the watching resolver. In-process tests
    // override it.
    void SetUp() override;
    virtual void StartPlugin();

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
    std::vector<std::string> Events(HostControl *c);

    // Host errors, lock imbalances and uses of dead objects, as one text.
    std::string Problems();
    // The same without the imbalances, for a check while buttons still hold things.
    std::string Faults();
};

}  // namespace bevel
