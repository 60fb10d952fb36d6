#include "shipped_host.h"

#include <string.h>

namespace hostkit {

std::vector<std::string> g_deadObjectUses;

SIZE PicturePlaced(StandInHost &host, HostControl *c)
{
    // The mark is taken before the redraw so that only the pictures handed over by this redraw are
    // counted.
    const size_t mark = host.pictureCalls.size();
    host.Redraw(c);
    const std::vector<HostPictureCall> calls = host.PictureCallsSince(mark);
    EXPECT_EQ(1u, calls.size()) << "pictures a redraw handed the host";
    if (calls.size() != 1)
        return SIZE{-1, -1};
    return SIZE{calls[0].rect.right - calls[0].rect.left, calls[0].rect.bottom - calls[0].rect.top};
}

static std::vector<LONG> g_fontHeights;

// Records the height and forwards the call, so the plug-in gets a real font and draws as usual.
static HFONT WINAPI RecordingCreateFontIndirectA(const LOGFONTA *font)
{
    g_fontHeights.push_back(font->lfHeight);
    return CreateFontIndirectA(font);
}

std::vector<LONG> FontHeightsOf(StandInHost &host, const std::function<void()> &draw)
{
    // The patch is undone only when it succeeded. When it failed, the EXPECT records the failure
    // and `draw` still runs, so no heights are recorded.
    g_fontHeights.clear();
    void *real =
        testkit::PatchImport(host.Module(), "GDI32.dll", "CreateFontIndirectA", (void *)RecordingCreateFontIndirectA);
    EXPECT_NE(nullptr, real);
    draw();
    if (real)
        testkit::PatchImport(host.Module(), "GDI32.dll", "CreateFontIndirectA", real);
    return g_fontHeights;
}

bool CaptionSizedInPoints(StandInHost &host, HostControl *c)
{
    // Static and raised by 3 on every call, so each call uses a TextSize no earlier call used and
    // the plug-in has to make a new font. The first call uses 93.
    static int size = 90;
    size += 3;
    int32_t old = 0;
    EXPECT_TRUE(host.GetInteger(c, "TextSize", &old));
    const std::vector<LONG> heights = FontHeightsOf(host, [&] {
        host.SetInteger(c, "TextSize", size);   // the row's flags redraw
        host.Redraw(c);
    });
    host.SetInteger(c, "TextSize", old);
    host.Redraw(c);
    HDC probe = CreateCompatibleDC(NULL);
    const int dpi = GetDeviceCaps(probe, LOGPIXELSY);
    DeleteDC(probe);
    // At 96 dpi and size 93: 62 points, and -MulDiv(62, 96, 72) is -83, while a font sized in
    // pixels would ask for -93.
    const LONG inPoints = -MulDiv(size / 3 * 2, dpi, 72);   // size is a multiple of 3
    bool points = false, pixels = false;
    for (LONG h : heights) {
        points |= h == inPoints;
        pixels |= h == -size;
    }
    // Fails when both heights appear or neither does.
    EXPECT_NE(points, pixels) << "the caption font is made once, in points or in pixels: asked for "
                              << ::testing::PrintToString(heights) << " at TextSize " << size;
    return points;
}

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
    // The host counts no lock left on the object, so the call is recorded; it is still forwarded
    // to the real routine afterwards.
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

// These resolve the host's routines directly, so a test's own lock calls are never watched.
void TestLockString(HostString s) { Real("REALLockString")(s); }
void TestUnlockString(HostString s) { Real("REALUnlockString")(s); }
void TestLockObject(HostObject o) { Real("REALLockObject")(o); }
void TestUnlockObject(HostObject o) { Real("REALUnlockObject")(o); }

testkit::Image CanvasImage(HostControl *c)
{
    // Flushes GDI's batch before copying, then clears the top byte of each pixel.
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
    // Cleared before the plug-in starts, so records from an earlier test never show up in this
    // one.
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
    // Imbalances are taken at the moment of the call, so they show locks still held then.
    return Lines(host, &imbalances);
}

std::string ShippedHost::Faults()
{
    return Lines(host, nullptr);
}

std::vector<std::string> ShippedHost::Events(HostControl *c)
{
    std::vector<std::string> out;
    // With a null control every marked event is kept.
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
