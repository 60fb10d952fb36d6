// The shipped pavo100.dll in a fresh stand-in host for each test, and what
// the tests of every control read back from it: the host's faults and lock
// imbalances as one text, the events it received, the canvas as an image.
#pragma once
#include "host.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace hostkit {

// Lock and unlock calls the plug-in made on objects that had no lock left
// (a real host would have freed them); collected while the plug-in was
// handed WatchingResolve.
extern std::vector<std::string> g_deadObjectUses;

// The stand-in host's resolver with its four lock routines watched.
extern "C" void *PLUGIN_CALL WatchingResolve(const char *routineName);

// The host's own lock routines, for a test that plays the part of the
// program holding an object.
void TestLockString(HostString s);
void TestUnlockString(HostString s);
void TestLockObject(HostObject o);
void TestUnlockObject(HostObject o);

// The control's canvas, pixel for pixel (0x00RRGGBB).
testkit::Image CanvasImage(HostControl *c);

// The width and height of the one picture a redraw of the control hands the
// host (its place on the canvas); {-1, -1} and a failure when it hands
// another number of pictures.
SIZE PicturePlaced(StandInHost &host, HostControl *c);

// The heights of the fonts the loaded plug-in asks CreateFontIndirectA for
// while `draw` runs.
std::vector<LONG> FontHeightsOf(StandInHost &host, const std::function<void()> &draw);

// Whether a BevelButton's caption is sized in points, as the small-system
// font asks: drawn at a TextSize no button had before (so that its font is
// made anew), the font is two thirds of it in points, not that many pixels.
// TextSize is put back and drawn again.
bool CaptionSizedInPoints(StandInHost &host, HostControl *c);

}  // namespace hostkit

class ShippedHost : public testing::Test {
protected:
    StandInHost host;
    // What the plug-in is handed; a fixture sets WatchingResolve in its
    // constructor to see locks on dead objects.
    HostResolver resolver = StandInResolve;

    void SetUp() override;
    // Loads the shipped DLL with `resolver`; in-process fixtures start the
    // linked plug-in instead.
    virtual void StartPlugin();

    // Host errors, lock imbalances and uses of dead objects, one per line
    // ("error: ...", "imbalance: ...", "dead object: ..."); empty when all is well.
    std::string Problems();
    // The same without the imbalances, for a check while controls still hold things.
    std::string Faults();

    // From here on Events, EventNames and MarkedEvents see only the events
    // raised after this call (before any call: every event).
    void MarkEvents() { eventMark_ = host.events.size(); }
    std::vector<HostEventCall> MarkedEvents() const { return host.EventsSince(eventMark_); }
    // The events of one control (or of all with null), with coordinates
    // where the event has them: "MouseDown(5,6)", "Action".
    std::vector<std::string> Events(HostControl *c = nullptr);
    // The names alone, of every event.
    std::vector<std::string> EventNames();

private:
    size_t eventMark_ = 0;
};
