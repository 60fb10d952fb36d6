// Every look of the eight controls drawn through OnDrawInto into every kind of
// target a program may hand them, against the drawing made straight into a
// fresh target of the same kind: whatever the plug-in keeps between drawings
// must never show in the picture.
//
// The straight drawing is the one the plug-in makes when it cannot have a
// memory DC: while the references are drawn, its import of CreateCompatibleDC
// answers null. The references come first, before the plug-in has kept
// anything; then the same looks, each in an instance that lives through the
// whole run, are drawn with the real CreateCompatibleDC into the target kind
// named as warming the case (the same looks at the same place), and then
// twice over into fresh targets of the case's kind: once when what was kept
// for the warming kind is there, once more when what was drawn for this kind
// is.
#include "looks.h"
#include "shipped_host.h"
#include "targets.h"

#include <string.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// The classic looks, or, with "--xp" in the exe to which Wine reports
// Windows XP, the themed ones.
const bool kClassic = !testkit::HasSwitch(L"--xp");
// Names the artifacts: <run>-<class>-<case>-<offset>-<pass>-got/-want/-diff.png.
const char *const kSuiteName = kClassic ? "TargetsClassic" : "TargetsXp";

using targets::Placement;
using targets::Surface;
using targets::Table;
using targets::Target;
using targets::TargetKind;

const TargetKind kDib32 = {"32-bit DIB", Surface::Dib, 32, {}, Table::None, CLR_INVALID, CLR_INVALID, 1};
const TargetKind kDib24 = {"24-bit DIB", Surface::Dib, 24, {}, Table::None, CLR_INVALID, CLR_INVALID, 1};
const TargetKind kDib555 = {"16-bit 5-5-5 DIB", Surface::Dib, 16, {}, Table::None, CLR_INVALID, CLR_INVALID, 1};
const TargetKind kDib565 = {"16-bit 5-6-5 DIB", Surface::Dib, 16, {0xF800, 0x07E0, 0x001F}, Table::None, CLR_INVALID,
                            CLR_INVALID, 1};
const TargetKind kDib8Cube = {"8-bit DIB, colour cube and greys", Surface::Dib, 8, {}, Table::CubeAndGreys,
                              CLR_INVALID, CLR_INVALID, 1};
const TargetKind kDib8Levels = {"8-bit DIB, 8-8-4 levels", Surface::Dib, 8, {}, Table::EightEightFour, CLR_INVALID,
                                CLR_INVALID, 1};
const TargetKind kDib1Navy = {"1-bit DIB, navy and cream", Surface::Dib, 1, {}, Table::NavyAndCream, CLR_INVALID,
                              CLR_INVALID, 1};
const TargetKind kDib1NavyBack = {"1-bit DIB, black and white, DC background navy", Surface::Dib, 1, {},
                                  Table::BlackAndWhite, RGB(0, 0, 0x80), CLR_INVALID, 1};
const TargetKind kMonochrome = {"monochrome bitmap", Surface::MonochromeBitmap, 1, {}, Table::None, CLR_INVALID,
                                CLR_INVALID, 1};
const TargetKind kMetafile = {"enhanced metafile played back 1:1", Surface::Metafile, 0, {}, Table::None, CLR_INVALID,
                              CLR_INVALID, 1};
const TargetKind kMetafile3x = {"enhanced metafile played back at 3x", Surface::Metafile, 0, {}, Table::None,
                                CLR_INVALID, CLR_INVALID, 3};

const TargetKind *const kKinds[] = {&kDib32,    &kDib24,        &kDib555,    &kDib565,  &kDib8Cube,  &kDib8Levels,
                                    &kDib1Navy, &kDib1NavyBack, &kMonochrome, &kMetafile, &kMetafile3x};

struct TargetCase {
    const TargetKind *kind;
    // Drawn into first, in this order: what the plug-in keeps for them is
    // there when the case's target comes. The first is of another depth than
    // the case's, so that what the second leaves is made for the second.
    const TargetKind *before[2];
    // Where the straight drawing is made. The target's own kind, but for a
    // classic metafile played back at its own size: it shows what drawing
    // into a 32-bit DIB shows, its fills in their colours (a recording that
    // lost a colour plays back the same loss however it was made). Under the
    // visual style Wine's theme library records nothing of a part or of the
    // parent's background into a metafile, so there the recording is
    // compared with the straight recording.
    const TargetKind *straightIn;
};

const TargetKind *const kMetafileStraightIn = kClassic ? &kDib32 : &kMetafile;

const TargetCase kCases[] = {
    {&kDib32, {&kDib8Cube, &kDib24}, &kDib32},
    {&kDib24, {&kDib8Cube, &kDib32}, &kDib24},
    {&kDib555, {&kDib24, &kDib565}, &kDib555},
    {&kDib565, {&kDib24, &kDib555}, &kDib565},
    {&kDib8Cube, {&kDib24, &kDib8Levels}, &kDib8Cube},
    {&kDib8Levels, {&kDib24, &kDib8Cube}, &kDib8Levels},
    {&kDib1Navy, {&kDib24, &kMonochrome}, &kDib1Navy},
    {&kDib1NavyBack, {&kDib24, &kDib1Navy}, &kDib1NavyBack},
    {&kMonochrome, {&kDib24, &kDib1NavyBack}, &kMonochrome},
    {&kMetafile, {&kDib24, &kDib32}, kMetafileStraightIn},
    {&kMetafile3x, {&kDib24, &kDib32}, &kMetafile3x},
};

// The cases no drawing can equal, and why; they are drawn and not compared.
const char *WhyUnequal(const Look &look, const TargetKind &kind)
{
    if (strcmp(look.label, "Bold italic underline") == 0 && kind.surface != Surface::Metafile && kind.bits <= 8)
        return "Wine draws synthesised bold italic glyphs into targets of 8 bits or fewer garbled, and differently "
               "from one font object to the next: the straight drawing itself shows the garbling";
    return nullptr;
}

// The drawing at the target's corner and one odd number of pixels right and
// down of it (a dither's or a brush's pattern shows where it is anchored).
const POINT kOffsets[] = {{0, 0}, {3, 5}};
const int kTargetMargin = 8;   // target pixels beyond the control, right and below

int g_memoryDcRefusals;

HDC WINAPI NoMemoryDc(HDC)
{
    g_memoryDcRefusals++;
    return NULL;
}

std::string Quoted(const char *s)
{
    return std::string("\"") + s + "\"";
}

class Targets : public ShippedHost {
protected:
    struct Drawn {
        testkit::Image image;
        bool drew = false;
    };

    HostControl *MakeLook(const Look &look)
    {
        HostControl *c = host.Create(look.className, 10, 10, look.width, look.height);
        if (!c)
            return nullptr;
        host.Fill(c, GetSysColor(COLOR_BTNFACE));
        look.setUp(host, c);
        return c;
    }

    static Placement PlaceOf(HostControl *c, POINT offset)
    {
        const int w = c->bounds.right - c->bounds.left, h = c->bounds.bottom - c->bounds.top;
        return {c->bounds, offset, offset.x + w + kTargetMargin, offset.y + h + kTargetMargin};
    }

    Drawn Draw(HostControl *c, const TargetKind &kind, POINT offset)
    {
        Target target(kind, PlaceOf(c, offset));
        Drawn d;
        if (!target.Dc())
            return d;
        d.drew = host.DrawIntoDC(c, target.Dc());
        d.image = target.Read();
        return d;
    }
};

TEST_F(Targets, EveryLookDrawnIntoEveryKindOfTargetEqualsTheStraightDrawing)
{
    // The straight drawings, each look in a fresh instance, while no memory
    // DC can be had.
    // refs[kind][offset][look]
    std::map<const TargetKind *, std::vector<std::vector<testkit::Image>>> refs;
    {
        g_memoryDcRefusals = 0;
        void *real = testkit::PatchImport(host.Module(), "GDI32.dll", "CreateCompatibleDC", (void *)NoMemoryDc);
        ASSERT_TRUE(real) << "the plug-in does not import CreateCompatibleDC";
        for (const TargetKind *kind : kKinds)
            refs[kind].assign(2, std::vector<testkit::Image>(kLookCount));
        for (int i = 0; i < kLookCount; i++) {
            HostControl *c = MakeLook(kLooks[i]);
            ASSERT_TRUE(c) << kLooks[i].className;
            for (const TargetKind *kind : kKinds)
                for (int o = 0; o < 2; o++) {
                    Drawn d = Draw(c, *kind, kOffsets[o]);
                    ASSERT_TRUE(d.drew) << kLooks[i].className << " " << Quoted(kLooks[i].label) << " into "
                                        << kind->name << ": no drawing";
                    refs[kind][o][i] = d.image;
                }
            // The straight drawing shows something, in some kind of target
            // at least (under the visual style, Wine's separator part is
            // transparent but for the blend's rounding in a colour table):
            // the comparisons cannot all pass by both drawings being empty.
            int shown = 0;
            for (const TargetKind *kind : kKinds) {
                Target blank(*kind, PlaceOf(c, kOffsets[0]));
                shown += testkit::DifferingPixels(refs[kind][0][i], blank.Read()) != 0;
            }
            EXPECT_NE(0, shown) << kLooks[i].className << " " << Quoted(kLooks[i].label)
                                << " drew nothing into any kind of target";
            host.Destroy(c);
        }
        testkit::PatchImport(host.Module(), "GDI32.dll", "CreateCompatibleDC", real);
        // The refusals reached the plug-in (its classic looks keep pixels):
        // the references are its straight drawing.
        if (kClassic) {
            ASSERT_GT(g_memoryDcRefusals, 0) << "the plug-in never asked for a memory DC";
        }
    }

    // The same looks in instances that live through the whole run, each
    // drawn once on its canvas.
    std::vector<HostControl *> controls;
    for (int i = 0; i < kLookCount; i++) {
        controls.push_back(MakeLook(kLooks[i]));
        ASSERT_TRUE(controls.back());
        host.Redraw(controls.back());
    }

    int compared = 0, failed = 0;
    std::set<std::string> shown;   // (class, kind, offset, pass) whose pictures were written as artifacts
    for (const TargetCase &tc : kCases) {
        for (int o = 0; o < 2; o++) {
            const POINT offset = kOffsets[o];
            for (const TargetKind *warm : tc.before)
                for (int i = 0; i < kLookCount; i++)
                    Draw(controls[i], *warm, offset);
            for (int pass = 0; pass < 2; pass++) {
                for (int i = 0; i < kLookCount; i++) {
                    const Look &look = kLooks[i];
                    Drawn d = Draw(controls[i], *tc.kind, offset);
                    if (WhyUnequal(look, *tc.kind))
                        continue;
                    const testkit::Image &want = refs[tc.straightIn][o][i];
                    const int differing = testkit::DifferingPixels(d.image, want);
                    compared++;
                    if (d.drew && differing == 0)
                        continue;
                    failed++;
                    char where[32];
                    snprintf(where, sizeof where, "(%ld,%ld)", offset.x, offset.y);
                    std::string name = std::string(look.className) + " " + Quoted(look.label) + " into " +
                                       tc.kind->name + " at " + where + (pass ? ", drawn again" : ", after " +
                                       std::string(tc.before[0]->name) + " and " + tc.before[1]->name);
                    std::string key = std::string(look.className) + "|" + tc.kind->name + "|" + where +
                                      (pass ? "|again" : "");
                    std::string detail;
                    if (shown.insert(key).second) {
                        char file[96];
                        snprintf(file, sizeof file, "%s-%s-%d-%d-%d", kSuiteName, look.className,
                                 (int)(&tc - kCases), o, pass);
                        detail = testkit::Differences(d.image, want, file);
                    }
                    if (!d.drew)
                        ADD_FAILURE() << name << ": no drawing";
                    else if (differing < 0)
                        ADD_FAILURE() << name << ": " << d.image.width << " x " << d.image.height
                                      << " pixels, the straight drawing " << want.width << " x " << want.height;
                    else
                        ADD_FAILURE() << name << ": " << differing << " of " << want.pixels.size()
                                      << " pixels differ from the straight drawing" << (detail.empty() ? "" : "; ")
                                      << detail;
                }
            }
        }
    }
    std::printf("%d of %d drawings differ from the straight drawing\n", failed, compared);

    for (HostControl *c : controls)
        host.Destroy(c);
    EXPECT_EQ("", Problems());
}

}  // namespace
