// ImageWell through the shipped plug-in: the sunken frame, the white well
// and the picture placed and clipped in it, pixel by pixel; the clip the host
// had is kept; the picture's lock and description stay balanced whatever the
// user assigns.
#include "panels_kit.h"

#include <vector>

namespace {

using panels::kUntouched;

const COLORREF kGrey = RGB(153, 153, 153);
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kPictureColour = RGB(200, 30, 40);

// Whether a LineTo from (x0, y0) to (x1, y1), axis-aligned, paints (x, y):
// its start point and every pixel up to, not including, its end.
bool OnLine(int x0, int y0, int x1, int y1, int x, int y)
{
    if (x0 == x1 && y0 == y1)
        return false;
    if (x0 == x1)
        return x == x0 && (y0 < y1 ? (y >= y0 && y < y1) : (y <= y0 && y > y1));
    return y == y0 && (x0 < x1 ? (x >= x0 && x < x1) : (x <= x0 && x > x1));
}

// The look for bounds (l, t, r, b) and a picture occupying `picture`
// (window coordinates) or none: the etched edge as its two pens draw it
// (grey from the bottom-left up and across, white down the right and back
// along the bottom; the grey edge never starts above the control), the black
// frame, the white well, the picture inside the well.
COLORREF WellPixel(int l, int t, int r, int b, const RECT *picture, int x, int y)
{
    COLORREF c = kUntouched;
    int greyStart = b - 2 < t ? t : b - 2;
    if (OnLine(l, greyStart, l, t, x, y) || OnLine(l, t, r - 2, t, x, y))
        c = kGrey;
    if (OnLine(r - 1, t, r - 1, b - 1, x, y) || OnLine(r - 1, b - 1, l, b - 1, x, y))
        c = kWhite;
    bool inFrame = x >= l + 1 && x <= r - 2 && y >= t + 1 && y <= b - 2;
    if (inFrame && (x == l + 1 || x == r - 2 || y == t + 1 || y == b - 2))
        c = kBlack;
    bool inWell = x >= l + 2 && x <= r - 3 && y >= t + 2 && y <= b - 3;
    if (inWell) {
        c = kWhite;
        POINT p = {x, y};
        if (picture && PtInRect(picture, p))
            c = kPictureColour;
    }
    return c;
}

struct WellCase {
    const char *name;
    int width, height;       // control
    int pictureW, pictureH;  // 0 x 0 with hasPicture: a picture of no size
    bool hasPicture;
    int offsetX, offsetY;    // expected picture corner relative to the control
};

// The control sits at (10, 20) so that window and control coordinates differ.
const int kLeft = 10, kTop = 20;

const WellCase kWellCases[] = {
    {"no picture: frame and 28 x 28 well", 32, 32, 0, 0, false, 0, 0},
    {"10 x 10 centred at +11", 32, 32, 10, 10, true, 11, 11},
    {"11 x 11 centred at +10", 32, 32, 11, 11, true, 10, 10},
    {"1 x 1 in the middle", 32, 32, 1, 1, true, 15, 15},
    {"exactly the well", 32, 32, 28, 28, true, 2, 2},
    {"one pixel wider than the well: left edge", 32, 32, 29, 10, true, 2, 11},
    {"100 wide: left edge, cut at the right", 32, 32, 100, 6, true, 2, 13},
    {"100 tall: top edge, cut at the bottom", 32, 32, 6, 100, true, 13, 2},
    {"larger both ways: top-left corner", 32, 32, 100, 100, true, 2, 2},
    {"odd well 56 x 37, 7 x 4 picture", 60, 41, 7, 4, true, 26, 18},
    {"5 x 5 control: one-pixel well", 5, 5, 3, 3, true, 2, 2},
    {"4 x 4 control: no well", 4, 4, 3, 3, true, 2, 2},
    {"3 x 3 control", 3, 3, 0, 0, false, 0, 0},
    {"2 x 2 control", 2, 2, 0, 0, false, 0, 0},
    {"1 x 1 control", 1, 1, 0, 0, false, 0, 0},
    {"one pixel high", 9, 1, 0, 0, false, 0, 0},
    {"one pixel wide", 1, 9, 0, 0, false, 0, 0},
    {"picture of no size", 32, 32, 0, 0, true, 0, 0},
};

TEST_F(ShippedPanels, ImageWellLooks)
{
    for (int into = 0; into < 2; into++) {
        for (const WellCase &k : kWellCases) {
            SCOPED_TRACE(std::string(k.name) + (into ? " (DrawInto)" : " (Redraw)"));
            HostControl *c = host.Create("ImageWell", kLeft, kTop, k.width, k.height);
            ASSERT_NE(nullptr, c);
            HostObject picture = nullptr;
            if (k.hasPicture) {
                picture = host.NewPicture(k.pictureW, k.pictureH, kPictureColour);
                ASSERT_TRUE(host.SetObject(c, "Image", picture));
            }
            const size_t mark = host.pictureCalls.size();
            host.Fill(c, kUntouched);
            ASSERT_TRUE(into ? host.DrawInto(c) : host.Redraw(c));
            const std::vector<HostPictureCall> calls = host.PictureCallsSince(mark);

            int l = kLeft, t = kTop, r = kLeft + k.width, b = kTop + k.height;
            bool wellHasRoom = k.width > 4 && k.height > 4;
            bool drawn = k.hasPicture && k.pictureW > 0 && k.pictureH > 0 && wellHasRoom;
            RECT shown = {l + k.offsetX, t + k.offsetY, l + k.offsetX + k.pictureW, t + k.offsetY + k.pictureH};
            EXPECT_EQ("", panels::CompareCanvas(host, c,
                                                [&](int x, int y) { return WellPixel(l, t, r, b, drawn ? &shown : nullptr, x, y); },
                                                "imagewell"));
            // The picture goes to the host unscaled: its destination has the picture's own size.
            ASSERT_EQ(drawn ? 1u : 0u, calls.size());
            if (drawn) {
                const HostRect &d = calls[0].rect;
                EXPECT_EQ(shown.left, d.left);
                EXPECT_EQ(shown.top, d.top);
                EXPECT_EQ(shown.right, d.right);
                EXPECT_EQ(shown.bottom, d.bottom);
                EXPECT_EQ(0u, calls[0].option);
            }
            host.Destroy(c);
        }
    }
    EXPECT_EQ("", Problems());
}

// The picture is clipped to the well inside whatever clip the host had: a
// host that repaints only part of the control gets nothing outside it, and
// finds its own clip in place afterwards (the host checks every drawing for
// that, with and without a clip).
TEST_F(ShippedPanels, ImageWellKeepsTheHostsClip)
{
    HostControl *c = host.Create("ImageWell", kLeft, kTop, 32, 32);
    HostObject picture = host.NewPicture(100, 100, kPictureColour);
    ASSERT_TRUE(host.SetObject(c, "Image", picture));

    host.Fill(c, kUntouched);
    ASSERT_TRUE(host.Redraw(c));
    RECT shown = {kLeft + 2, kTop + 2, kLeft + 102, kTop + 102};
    EXPECT_EQ("", panels::CompareCanvas(host, c,
                                        [&](int x, int y) { return WellPixel(kLeft, kTop, kLeft + 32, kTop + 32, &shown, x, y); },
                                        "imagewell-noclip"));

    // Device coordinates: the left half of the control.
    HRGN half = CreateRectRgn(0, 0, 16, 32);
    SelectClipRgn(c->canvas.dc, half);
    DeleteObject(half);
    host.Fill(c, kUntouched);
    ASSERT_TRUE(host.Redraw(c));
    EXPECT_EQ("", panels::CompareCanvas(host, c,
                                        [&](int x, int y) {
                                            if (x >= kLeft + 16)
                                                return kUntouched;
                                            return WellPixel(kLeft, kTop, kLeft + 32, kTop + 32, &shown, x, y);
                                        },
                                        "imagewell-halfclip"));
    HRGN after = CreateRectRgn(0, 0, 0, 0);
    ASSERT_EQ(1, GetClipRgn(c->canvas.dc, after));
    RECT box;
    GetRgnBox(after, &box);
    DeleteObject(after);
    EXPECT_EQ(0, box.left);
    EXPECT_EQ(16, box.right);
    SelectClipRgn(c->canvas.dc, NULL);
    host.Destroy(c);
    EXPECT_EQ("", Problems());
}

// Every sequence of assignments leaves the shown picture with exactly one
// lock and one description lock of the well's, the others with none, and
// nothing held after the well is gone. Assigning none is allowed and takes
// no lock on "nothing".
TEST_F(ShippedPanels, ImageWellLockBalance)
{
    struct Sequence {
        const char *name;
        std::vector<int> pictures;   // index into {A, B}, -1 for none
    };
    const Sequence sequences[] = {
        {"one picture", {0}},
        {"replaced by another", {0, 1}},
        {"the same picture twice", {0, 0}},
        {"cleared", {0, -1}},
        {"none only", {-1}},
        {"back and forth", {0, 1, 0}},
        {"none, then a picture, then the same again", {-1, 1, 1}},
    };
    for (const Sequence &s : sequences) {
        SCOPED_TRACE(s.name);
        HostObject pictures[2] = {host.NewPicture(10, 10, kPictureColour), host.NewPicture(20, 5, kBlack)};
        HostControl *c = host.Create("ImageWell", kLeft, kTop);
        int invalidations = c->invalidations;
        for (size_t step = 0; step < s.pictures.size(); step++) {
            SCOPED_TRACE("step " + std::to_string(step));
            int shown = s.pictures[step];
            ASSERT_TRUE(host.SetObject(c, "Image", shown < 0 ? nullptr : pictures[shown]));
            EXPECT_EQ(++invalidations, c->invalidations);
            for (int i = 0; i < 2; i++) {
                EXPECT_EQ(i == shown ? 2 : 1, host.Locks(pictures[i])) << "picture " << i;
                EXPECT_EQ(i == shown ? 1 : 0, host.DescriptionLocks(pictures[i])) << "picture " << i;
            }
            // The host reads the property through its row, straight from the instance data.
            HostObject image = reinterpret_cast<HostObject>(1);
            EXPECT_TRUE(host.GetHostObject(c, "Image", &image));
            EXPECT_EQ(shown < 0 ? nullptr : pictures[shown], image);
        }
        host.Destroy(c);
        for (int i = 0; i < 2; i++) {
            EXPECT_EQ(1, host.Locks(pictures[i])) << "picture " << i;
            EXPECT_EQ(0, host.DescriptionLocks(pictures[i])) << "picture " << i;
            EXPECT_EQ(host.LockCalls(pictures[i]), host.UnlockCalls(pictures[i])) << "picture " << i;
        }
        EXPECT_EQ("", Problems());
    }
}

// ---------------------------------------------------------------------------
// A host that frees a picture when its last lock goes. The plug-in is given
// a resolver that passes every routine on to the stand-in host but watches
// one picture: once the user's own reference is gone, the well's locks are
// all that keep it alive, and any use after they reach zero is a use of a
// freed picture.

struct PictureWatch {
    HostObject picture = nullptr;
    bool userLetGo = false;
    int wellLocks = 0;
    bool freed = false;
    std::vector<std::string> misuse;
};
PictureWatch g_watch;

void Watch(const char *routine, HostObject o, int lockDelta)
{
    if (!o || o != g_watch.picture)
        return;
    if (g_watch.freed)
        g_watch.misuse.push_back(std::string(routine) + " after the picture was freed");
    g_watch.wellLocks += lockDelta;
    if (g_watch.userLetGo && g_watch.wellLocks == 0)
        g_watch.freed = true;
}

template <class F>
F Real(const char *name)
{
    return reinterpret_cast<F>(StandInResolve(name));
}

extern "C" {
typedef void (PLUGIN_CALL *ObjectRoutine)(HostObject);
typedef void (PLUGIN_CALL *DescribeRoutine)(HostObject, HostPictureDescription *);
typedef void (PLUGIN_CALL *DrawPictureRoutine)(HDC, HostObject, const HostRect *, uint32_t);

static void PLUGIN_CALL WatchedLock(HostObject o)
{
    // Taking a lock revives nothing: a freed picture stays freed.
    Watch("REALLockObject", o, +1);
    Real<ObjectRoutine>("REALLockObject")(o);
}
static void PLUGIN_CALL WatchedUnlock(HostObject o)
{
    Watch("REALUnlockObject", o, -1);
    Real<ObjectRoutine>("REALUnlockObject")(o);
}
static void PLUGIN_CALL WatchedDescribe(HostObject o, HostPictureDescription *d)
{
    Watch("lockPictureDescription", o, 0);
    Real<DescribeRoutine>("lockPictureDescription")(o, d);
}
static void PLUGIN_CALL WatchedUndescribe(HostObject o)
{
    Watch("unlockPictureDescription", o, 0);
    Real<ObjectRoutine>("unlockPictureDescription")(o);
}
static void PLUGIN_CALL WatchedDraw(HDC dc, HostObject o, const HostRect *r, uint32_t option)
{
    Watch("drawPicturePrimitive", o, 0);
    Real<DrawPictureRoutine>("drawPicturePrimitive")(dc, o, r, option);
}

static void *PLUGIN_CALL WatchingResolve(const char *name)
{
    void *real = StandInResolve(name);
    if (!real)
        return nullptr;
    const struct {
        const char *name;
        void *watched;
    } watched[] = {
        {"REALLockObject", reinterpret_cast<void *>(WatchedLock)},
        {"REALUnlockObject", reinterpret_cast<void *>(WatchedUnlock)},
        {"lockPictureDescription", reinterpret_cast<void *>(WatchedDescribe)},
        {"unlockPictureDescription", reinterpret_cast<void *>(WatchedUndescribe)},
        {"drawPicturePrimitive", reinterpret_cast<void *>(WatchedDraw)},
    };
    for (const auto &w : watched)
        if (strcmp(name, w.name) == 0)
            return w.watched;
    return real;
}

static HMODULE g_shipped;

static void PLUGIN_CALL StartWithWatchingResolver(HostResolver)
{
    auto main = reinterpret_cast<StandInHost::PluginMain>(GetProcAddress(g_shipped, "REALPluginMain"));
    main(WatchingResolve);
}
}  // extern "C"

TEST(ImageWellFreeingHost, ReassigningTheShownPictureKeepsItAlive)
{
    // Loaded before the host and released after it, so the plug-in outlives
    // every instance.
    g_shipped = LoadLibraryW(testkit::ShipFile(L"plugin/pavo100.dll").c_str());
    ASSERT_NE(nullptr, g_shipped);
    {
        StandInHost host;
        host.Start(StartWithWatchingResolver);
        g_watch = PictureWatch();
        HostControl *c = host.Create("ImageWell", kLeft, kTop);
        ASSERT_NE(nullptr, c);
        HostObject picture = host.NewPicture(10, 10, kPictureColour);
        g_watch.picture = picture;
        ASSERT_TRUE(host.SetObject(c, "Image", picture));
        EXPECT_EQ(1, g_watch.wellLocks);

        // The user's variable goes away: only the well holds the picture now.
        g_watch.userLetGo = true;
        ASSERT_TRUE(host.SetObject(c, "Image", picture));
        EXPECT_FALSE(g_watch.freed);
        EXPECT_EQ(1, g_watch.wellLocks);
        EXPECT_EQ(1, host.DescriptionLocks(picture));

        // Still shown, at its place.
        host.Fill(c, kUntouched);
        const size_t mark = host.pictureCalls.size();
        ASSERT_TRUE(host.Redraw(c));
        EXPECT_EQ(kPictureColour, host.Pixel(c, kLeft + 11, kTop + 11));
        EXPECT_EQ(1u, host.PictureCallsSince(mark).size());

        host.Destroy(c);
        EXPECT_TRUE(g_watch.freed);
        EXPECT_EQ(0, g_watch.wellLocks);
        for (const std::string &m : g_watch.misuse)
            ADD_FAILURE() << m;
        EXPECT_TRUE(host.errors.empty());
        EXPECT_TRUE(host.Imbalances().empty());
    }
    FreeLibrary(g_shipped);
}

}  // namespace
