#include "shipped_host.h"

#include <string.h>

namespace hostkit {

std::vector<std::string> g_deadObjectUses;

extern "C" {
typedef void (PLUGIN_CALL *LockRoutine)(void *object);
}

static LockRoutine Real(const char *name)
{
    return reinterpret_cast<LockRoutine>(StandInResolve(name));
}

static void Watch(const char *name, void *object)
{
    StandInHost *host = StandInHost::Current();
    if (object && host && host->Locks(object) <= 0)
        g_deadObjectUses.push_back(std::string(name) + " on an object whose last lock was already gone");
}

extern "C" {
static void PLUGIN_CALL WatchLockString(void *o) { Watch("REALLockString", o); Real("REALLockString")(o); }
static void PLUGIN_CALL WatchUnlockString(void *o) { Watch("REALUnlockString", o); Real("REALUnlockString")(o); }
static void PLUGIN_CALL WatchLockObject(void *o) { Watch("REALLockObject", o); Real("REALLockObject")(o); }
static void PLUGIN_CALL WatchUnlockObject(void *o) { Watch("REALUnlockObject", o); Real("REALUnlockObject")(o); }
}

extern "C" void *PLUGIN_CALL WatchingResolve(const char *routineName)
{
    void *real = StandInResolve(routineName);
    if (!real || !routineName)
        return real;
    if (strcmp(routineName, "REALLockString") == 0)
        return reinterpret_cast<void *>(WatchLockString);
    if (strcmp(routineName, "REALUnlockString") == 0)
        return reinterpret_cast<void *>(WatchUnlockString);
    if (strcmp(routineName, "REALLockObject") == 0)
        return reinterpret_cast<void *>(WatchLockObject);
    if (strcmp(routineName, "REALUnlockObject") == 0)
        return reinterpret_cast<void *>(WatchUnlockObject);
    return real;
}

void TestLockString(HostString s) { Real("REALLockString")(s); }
void TestUnlockString(HostString s) { Real("REALUnlockString")(s); }
void TestLockObject(HostObject o) { Real("REALLockObject")(o); }
void TestUnlockObject(HostObject o) { Real("REALUnlockObject")(o); }

testkit::Image CanvasImage(HostControl *c)
{
    GdiFlush();
    testkit::Image img;
    img.width = c->canvas.width;
    img.height = c->canvas.height;
    img.pixels.assign(c->canvas.bits, c->canvas.bits + img.width * img.height);
    for (DWORD &p : img.pixels)
        p &= 0xFFFFFF;
    return img;
}

}  // namespace hostkit

void ShippedHost::SetUp()
{
    hostkit::g_deadObjectUses.clear();
    StartPlugin();
}

void ShippedHost::StartPlugin()
{
    ASSERT_TRUE(host.Load(testkit::ShipFile(L"plugin/pavo100.dll").c_str(), resolver));
}

// Errors first, then imbalances, then dead objects: the first line says
// what went wrong first.
static std::string Lines(const StandInHost &host, const std::vector<std::string> *imbalances)
{
    std::string out;
    for (const auto &e : host.errors)
        out += "error: " + e + "\n";
    if (imbalances)
        for (const auto &e : *imbalances)
            out += "imbalance: " + e + "\n";
    for (const auto &e : hostkit::g_deadObjectUses)
        out += "dead object: " + e + "\n";
    return out;
}

std::string ShippedHost::Problems()
{
    const std::vector<std::string> imbalances = host.Imbalances();
    return Lines(host, &imbalances);
}

std::string ShippedHost::Faults()
{
    return Lines(host, nullptr);
}

std::vector<std::string> ShippedHost::Events(HostControl *c)
{
    std::vector<std::string> out;
    for (const HostEventCall &e : MarkedEvents())
        if (!c || e.control == c)
            out.push_back(e.hasXY ? e.name + "(" + std::to_string(e.x) + "," + std::to_string(e.y) + ")" : e.name);
    return out;
}

std::vector<std::string> ShippedHost::EventNames()
{
    std::vector<std::string> out;
    for (const HostEventCall &e : MarkedEvents())
        out.push_back(e.name);
    return out;
}
