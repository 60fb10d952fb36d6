// The bevel button's data as the host sees it through the property rows and
// methods of the shipped DLL: defaults, font names, menu value, menu rows and
// the lock each held object carries.
#include "bevel_fixture.h"
#include "draw_support.h"

using namespace bevel;

namespace {

// List hands back a string the caller must release; it is unlocked here once read, and a null
// answer (a separator or a row past the end) is skipped.
std::string RowText(StandInHost &host, HostControl *c, int row)
{
    intptr_t s = 0;
    EXPECT_TRUE(host.CallMethod(c, "List(row As Integer) As String", {row}, &s));
    std::string text = host.Text(reinterpret_cast<HostString>(s));
    if (s)
        TestUnlockString(reinterpret_cast<HostString>(s));
    return text;
}

std::vector<std::string> Rows(StandInHost &host, HostControl *c)
{
    // The host reaches the rows only through List(row), where a separator
    // and a row past the end both read as nothing: the list is walked in the
    // button's block, for its length and its separators.
    const BevelButtonData *d = host.Data<BevelButtonData>(c);
    std::vector<std::string> out;
    int i = 0;
    // The list is singly linked through next; i counts along with it, so each row is read by its
    // index.
    for (MenuRow *r = d->rows; r; r = r->next, i++)
        out.push_back(r->isSeparator ? "-" : RowText(host, c, i));
    return out;
}

using Strings = std::vector<std::string>;

// A button's properties, methods and the locks on what it holds.
class BevelProperties : public BevelHost {};

}  // namespace

TEST_F(BevelProperties, FreshButtonTakesTheHostDefaults)
{
    host.SetDefaultCaption("Untitled");
    host.SetDefaultFont("Geneva");
    host.SetDefaultFontSize(11);
    HostControl *c = Button(10, 10, 60, 22);
    EXPECT_EQ("Untitled", Caption(c));
    std::string font;
    ASSERT_TRUE(host.GetText(c, "TextFont", &font));
    EXPECT_EQ("Geneva", font) << "the default font is not mapped";
    int32_t v = -1;
    ASSERT_TRUE(host.GetInteger(c, "TextSize", &v));
    EXPECT_EQ(11, v);
    // Caption placement 1 and caption alignment 3 are the button's own defaults; they do not come
    // from the host.
    ASSERT_TRUE(host.GetInteger(c, "CaptionPlacement", &v));
    EXPECT_EQ(1, v);
    ASSERT_TRUE(host.GetInteger(c, "CaptionAlign", &v));
    EXPECT_EQ(3, v);
    ASSERT_TRUE(host.GetInteger(c, "MenuValue", &v));
    EXPECT_EQ(0, v);
    for (const char *p : {"HasMenu", "IconAlign", "IconDX", "IconDY", "CaptionDelta", "Bevel", "ButtonType"}) {
        ASSERT_TRUE(host.GetInteger(c, p, &v)) << p;
        EXPECT_EQ(0, v) << p;
    }
    EXPECT_EQ(Strings{}, Rows(host, c));
    EXPECT_EQ(nullptr, Object(c, "Icon"));
    EXPECT_FALSE(SizedInPoints(c));
    // Whether the pointer is over it, and what its last MouseDown handler
    // answered, show in no property and in no classic drawing: read from the block.
    const BevelButtonData *d = host.Data<BevelButtonData>(c);
    EXPECT_FALSE(Value(c) || d->hot || d->mouseHandled);
    // Not held: the frame and the top ring are drawn raised.
    host.Fill(c, RGB(255, 0, 255));
    host.Redraw(c);
    // The default caption "Untitled" is drawn in the face, so only the top two rows are compared
    // with the captionless look.
    const RECT top = {0, 0, 60, 2};
    EXPECT_EQ("", testkit::Differences(CanvasImage(c), ClassicBackground(60, 22, ClassicLook{}), "fresh-raised", &top));
    {
        // No receiver: a click calls none.
        const size_t mark = host.performedActions.size();
        // (30, 20) is inside a button that covers x 10 to 69 and y 10 to 31.
        host.MouseDown(c, 30, 20);
        host.MouseUp(c, 30, 20);
        EXPECT_TRUE(host.PerformedActionsSince(mark).empty()) << "no receiver";
    }
    host.Destroy(c);
    EXPECT_EQ("", Problems());
}

TEST_F(BevelProperties, SmallSystemDefaultFontTurnsOnPointSizing)
{
    host.SetDefaultFont("smallsystem");
    HostControl *c = Button(0, 0, 60, 22);
    // The name is kept as given, and it still turns on point sizing.
    EXPECT_TRUE(SizedInPoints(c));
    std::string font;
    host.GetText(c, "TextFont", &font);
    EXPECT_EQ("smallsystem", font);
    host.Destroy(c);
    EXPECT_EQ("", Problems());
}

TEST_F(BevelProperties, TextFontMapsMacNamesToWindowsFaces)
{
    const struct {
        const char *given, *stored;
        // Names are matched whatever their case; unknown names, the empty one included, are stored
        // as given; only SmallSystem turns point sizing on, and it is stored as Times New Roman.
        bool smallSystem;
    } cases[] = {
        {"System", "MS Sans Serif", false},        {"application", "MS Sans Serif", false},
        {"GENEVA", "MS Sans Serif", false},        {"SMALLSYSTEM", "Times New Roman", true},
        {"SmallSystem", "Times New Roman", true},  {"courier", "Courier New", false},
        {"Times", "Times New Roman", false},       {"helvetica", "Arial", false},
        {"Osaka", "MS UI Gothic", false},          {"Helvetica Neue", "Helvetica Neue", false},
        {"Helv", "Helv", false},                   {"Tahoma", "Tahoma", false},
        {"", "", false},                           {"Times New Roman", "Times New Roman", false},
    };
    HostControl *c = Button(0, 0, 60, 22);
    for (const auto &k : cases) {
        SCOPED_TRACE(k.given);
        // The sizing the other way first, so that the name must set it.
        host.SetObject(c, "TextFont", host.NewString(k.smallSystem ? "Arial" : "SmallSystem"));
        int invalidations = c->invalidations;
        ASSERT_TRUE(host.SetObject(c, "TextFont", host.NewString(k.given)));
        std::string font;
        ASSERT_TRUE(host.GetText(c, "TextFont", &font));
        EXPECT_EQ(k.stored, font);
        // Each font assignment invalidates the button once, even when the stored name is the one
        // given.
        EXPECT_EQ(invalidations + 1, c->invalidations);
        EXPECT_EQ(k.smallSystem, SizedInPoints(c));
    }
    host.Destroy(c);
    EXPECT_EQ("", Problems());
}

TEST_F(BevelProperties, AnyFontNameClearsSmallSystemSizingFirst)
{
    HostControl *c = Button(0, 0, 60, 22);
    host.SetObject(c, "TextFont", host.NewString("SmallSystem"));
    EXPECT_TRUE(SizedInPoints(c));
    host.SetObject(c, "TextFont", host.NewString("Arial"));
    EXPECT_FALSE(SizedInPoints(c));
    // Placing a new button in the editor reloads the defaults and leaves the sizing alone.
    host.SetObject(c, "TextFont", host.NewString("SmallSystem"));
    host.SetDefaultFont("Tahoma");
    host.SetDefaultFontSize(9);
    // PlacedInEditor reloads the default font and size, which is checked below.
    host.PlacedInEditor(c);
    std::string font;
    host.GetText(c, "TextFont", &font);
    EXPECT_EQ("Tahoma", font);
    EXPECT_EQ(9, Integer(c, "TextSize"));
    EXPECT_TRUE(SizedInPoints(c));
    host.Destroy(c);
    EXPECT_EQ("", Problems());
}

TEST_F(BevelProperties, MenuValueKeepsSixteenBitsSignExtended)
{
    HostControl *c = Button(0, 0, 60, 22);
    const struct {
        int32_t set, read;
    } cases[] = {{70000, 4464}, {-1, -1}, {2, 2}, {32767, 32767}, {32768, -32768}, {-70000, -4464}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.set);
        int invalidations = c->invalidations, redraws = c->redraws;
        // The row's flags make the host redraw; the setter itself asks for nothing.
        ASSERT_TRUE(host.SetInteger(c, "MenuValue", k.set));
        EXPECT_EQ(invalidations, c->invalidations);
        EXPECT_EQ(redraws + 1, c->redraws);
        int32_t v = 0;
        ASSERT_TRUE(host.GetInteger(c, "MenuValue", &v));
        EXPECT_EQ(k.read, v);
    }
    host.Destroy(c);
    EXPECT_EQ("", Problems());
}

TEST_F(BevelProperties, SettersStoreAnyValueAndAskForARedraw)
{
    HostControl *c = Button(0, 0, 60, 22);
    const struct {
        const char *property;
        int32_t value;
        bool setterInvalidates;
    } cases[] = {
        {"CaptionAlign", 99, true},     {"CaptionPlacement", -3, true}, {"CaptionDelta", 1 << 30, true},
        {"IconAlign", 12, true},        {"IconDX", -100000, true},      {"IconDY", 2147483647, true},
        {"Bevel", -7, false},           {"HasMenu", 3, false},          {"ButtonType", 77, false},
        {"TextSize", -2147483647 - 1, false}, {"Value", 1, true},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.property);
        int invalidations = c->invalidations;
        ASSERT_TRUE(host.SetInteger(c, k.property, k.value));
        EXPECT_EQ(invalidations + (k.setterInvalidates ? 1 : 0), c->invalidations);
        int32_t v = 0;
        ASSERT_TRUE(host.GetInteger(c, k.property, &v));
        // The full 32-bit value reads back as set, even where it makes no sense as a setting, such
        // as a negative TextSize.
        EXPECT_EQ(k.value, v);
    }
    // Value keeps the low byte of what it is given.
    host.SetInteger(c, "Value", 0x100);
    // 0x100 keeps its low byte, 0x00, so Value reads back 0.
    EXPECT_EQ(0, Integer(c, "Value"));
    host.Destroy(c);
    EXPECT_EQ("", Problems());
}

TEST_F(BevelProperties, CaptionSetterRedrawsAndRegistersTheAccelerator)
{
    HostControl *c = Button(0, 0, 60, 22);
    int invalidations = c->invalidations, redraws = c->redraws;
    SetCaption(c, "&Save");
    EXPECT_EQ("&Save", Caption(c));
    EXPECT_EQ(invalidations + 1, c->invalidations);
    EXPECT_EQ(redraws, c->redraws) << "the Caption row's flags are 0";
    // Setting the caption registers it once as the accelerator text, ampersand included.
    EXPECT_EQ(1, c->acceleratorCalls);
    EXPECT_EQ("&Save", c->accelerator);
    host.Destroy(c);
    EXPECT_EQ("", Problems());
}

// The button is the only holder of its default caption: assigning that same
// string again must not let it lose its last lock on the way.
TEST_F(BevelProperties, AssigningTheHeldCaptionAgainKeepsItAlive)
{
    HostControl *c = Button(0, 0, 60, 22);
    HostObject held = Object(c, "Caption");
    // The default caption is held only by the button.
    ASSERT_EQ(1, host.Locks(held));
    // If the old value were released before the new one was locked, the only lock would drop to
    // zero here, while the same object was still being assigned.
    ASSERT_TRUE(host.SetObject(c, "Caption", held));
    EXPECT_EQ(1, host.Locks(held));
    EXPECT_EQ(held, Object(c, "Caption"));
    EXPECT_EQ("Untitled", Caption(c));
    EXPECT_EQ("", Faults());
    host.Destroy(c);
    // Destroying the button releases its last lock.
    EXPECT_EQ(0, host.Locks(held));
    EXPECT_EQ("", Problems());
}

TEST_F(BevelProperties, AssigningTheHeldIconAgainKeepsItAlive)
{
    HostControl *c = Button(0, 0, 60, 22);
    HostObject icon = host.NewPicture(16, 16, RGB(0, 0, 255));
    ASSERT_TRUE(host.SetObject(c, "Icon", icon));
    // One lock is the program's and one the button's, and the button holds the picture's
    // description once.
    EXPECT_EQ(2, host.Locks(icon));
    EXPECT_EQ(1, host.DescriptionLocks(icon));
    // The program lets go of the picture: the button is now its only holder.
    TestUnlockObject(icon);
    ASSERT_EQ(1, host.Locks(icon));
    ASSERT_TRUE(host.SetObject(c, "Icon", icon));
    EXPECT_EQ(1, host.Locks(icon));
    EXPECT_EQ(1, host.DescriptionLocks(icon));
    // The icon is placed at the picture's own 16 x 16 size.
    const SIZE placed = PicturePlaced(host, c);
    EXPECT_EQ(16, placed.cx);
    EXPECT_EQ(16, placed.cy);
    EXPECT_EQ(icon, Object(c, "Icon"));
    // Setting no icon lets go of it and of its description.
    ASSERT_TRUE(host.SetObject(c, "Icon", nullptr));
    EXPECT_EQ(0, host.Locks(icon));
    EXPECT_EQ(0, host.DescriptionLocks(icon));
    EXPECT_EQ(nullptr, Object(c, "Icon"));
    TestLockObject(icon);   // the program's lock back, for the balance below
    host.Destroy(c);
    EXPECT_EQ("", Problems());
}

TEST_F(BevelProperties, AssigningTheHeldFontNameAgainKeepsItAlive)
{
    host.SetDefaultFont("Tahoma");
    HostControl *c = Button(0, 0, 60, 22);
    HostObject held = Object(c, "TextFont");
    ASSERT_EQ(1, host.Locks(held));
    ASSERT_TRUE(host.SetObject(c, "TextFont", held));
    EXPECT_EQ(held, Object(c, "TextFont"));
    EXPECT_EQ(1, host.Locks(held));
    EXPECT_EQ("", Faults());
    host.Destroy(c);
    EXPECT_EQ("", Problems());
}

TEST_F(BevelProperties, ReplacingCaptionIconAndFontReleasesTheOldOnes)
{
    HostControl *c = Button(0, 0, 60, 22);
    HostString first = host.NewString("One"), second = host.NewString("Two");
    host.SetObject(c, "Caption", first);
    EXPECT_EQ(2, host.Locks(first));
    host.SetObject(c, "Caption", second);
    EXPECT_EQ(1, host.Locks(first));
    EXPECT_EQ(2, host.Locks(second));
    // b is a 0 x 0 picture, so its placed width below is 0.
    HostObject a = host.NewPicture(8, 8, 0), b = host.NewPicture(0, 0, 0);
    host.SetObject(c, "Icon", a);
    host.SetObject(c, "Icon", b);
    EXPECT_EQ(1, host.Locks(a));
    // Replacing a releases both the button's lock on it and its description.
    EXPECT_EQ(0, host.DescriptionLocks(a));
    EXPECT_EQ(2, host.Locks(b));
    EXPECT_EQ(0, PicturePlaced(host, c).cx);
    HostString face = host.NewString("Verdana");
    host.SetObject(c, "TextFont", face);
    EXPECT_EQ(2, host.Locks(face));
    host.SetObject(c, "TextFont", host.NewString("Helvetica"));
    EXPECT_EQ(1, host.Locks(face));
    host.Destroy(c);
    EXPECT_EQ("", Problems());
}

TEST_F(BevelProperties, MenuRowsFollowTheirIndexRules)
{
    HostControl *c = Button(0, 0, 60, 22);
    // The method names are the full declarations, as the host's method rows give them.
    const char *kAdd = "AddRow(text As String)", *kInsert = "InsertRow(row As Integer, text As String)",
               *kRemove = "RemoveRow(row As Integer)", *kList = "List(row As Integer) As String";
    // Each call makes a new host string and passes it as an integer-sized argument.
    auto S = [&](const char *t) { return reinterpret_cast<intptr_t>(host.NewString(t)); };

    ASSERT_TRUE(host.CallMethod(c, kAdd, {S("A")}));
    ASSERT_TRUE(host.CallMethod(c, kAdd, {S("B")}));
    EXPECT_EQ((Strings{"A", "B"}), Rows(host, c));
    // An index below 0 inserts at the front, and one past the end, such as 99, appends; 2 inserts
    // before the row now at index 2.
    ASSERT_TRUE(host.CallMethod(c, kInsert, {-5, S("first")}));
    EXPECT_EQ((Strings{"first", "A", "B"}), Rows(host, c));
    ASSERT_TRUE(host.CallMethod(c, kInsert, {99, S("last")}));
    EXPECT_EQ((Strings{"first", "A", "B", "last"}), Rows(host, c));
    ASSERT_TRUE(host.CallMethod(c, kInsert, {2, S("middle")}));
    EXPECT_EQ((Strings{"first", "A", "middle", "B", "last"}), Rows(host, c));
    ASSERT_TRUE(host.CallMethod(c, kInsert, {0, S("zero")}));
    EXPECT_EQ("zero", RowText(host, c, 0));
    ASSERT_TRUE(host.CallMethod(c, "AddSeparator", {}));
    EXPECT_EQ((Strings{"zero", "first", "A", "middle", "B", "last", "-"}), Rows(host, c));

    // With 7 rows, 7 is already past the last index, 6; every out-of-range index is accepted and
    // removes nothing.
    for (int bad : {7, 99, -1, -100000})
        ASSERT_TRUE(host.CallMethod(c, kRemove, {bad}));
    EXPECT_EQ(7u, Rows(host, c).size());
    ASSERT_TRUE(host.CallMethod(c, kRemove, {2}));
    EXPECT_EQ((Strings{"zero", "first", "middle", "B", "last", "-"}), Rows(host, c));
    ASSERT_TRUE(host.CallMethod(c, kRemove, {0}));
    // After index 0 is removed, the separator sits at index 4, and it is removed like any row.
    ASSERT_TRUE(host.CallMethod(c, kRemove, {4}));
    EXPECT_EQ((Strings{"first", "middle", "B", "last"}), Rows(host, c));

    // A separator reads as the empty string and stays one when assigned to.
    ASSERT_TRUE(host.CallMethod(c, kInsert, {1, S("x")}));
    ASSERT_TRUE(host.CallMethod(c, "AddSeparator", {}));
    // s starts at 1, so a getter that writes nothing fails the check for null.
    intptr_t s = 1;
    ASSERT_TRUE(host.CallMethod(c, kList, {5}, &s));
    EXPECT_EQ(0, s);
    // Assigning to a separator's index leaves it a separator.
    ASSERT_TRUE(host.CallAssign(c, kList, {5, S("not a row")}));
    EXPECT_EQ((Strings{"first", "x", "middle", "B", "last", "-"}), Rows(host, c));
    ASSERT_TRUE(host.CallAssign(c, kList, {1, S("y")}));
    EXPECT_EQ("y", RowText(host, c, 1));
    for (int bad : {6, -1, 1000}) {
        // An assignment out of range is accepted and adds no row; reading that index still gives
        // null.
        ASSERT_TRUE(host.CallAssign(c, kList, {bad, S("z")}));
        ASSERT_TRUE(host.CallMethod(c, kList, {bad}, &s));
        EXPECT_EQ(0, s) << bad;
    }
    EXPECT_EQ((Strings{"first", "y", "middle", "B", "last", "-"}), Rows(host, c));
    // No row method asks for a redraw.
    EXPECT_EQ(0, c->invalidations);

    ASSERT_TRUE(host.CallMethod(c, "DeleteAllRows", {}));
    EXPECT_EQ(Strings{}, Rows(host, c));
    // Clearing a list that is already empty is accepted and does nothing.
    ASSERT_TRUE(host.CallMethod(c, "DeleteAllRows", {}));
    EXPECT_EQ("", Faults());
    host.Destroy(c);
    EXPECT_EQ("", Problems());
}

TEST_F(BevelProperties, AssigningARowItsOwnTextKeepsItAlive)
{
    HostControl *c = Button(0, 0, 60, 22);
    // A string the program built and then dropped: the row is its only holder.
    HostString text = host.NewString("Cut");
    host.CallMethod(c, "AddRow(text As String)", {reinterpret_cast<intptr_t>(text)});
    TestUnlockString(text);
    ASSERT_EQ(1, host.Locks(text));
    // The row is the string's only holder; assigning it the same string must keep its lock at 1,
    // not drop it to zero first.
    ASSERT_TRUE(host.CallAssign(c, "List(row As Integer) As String", {0, reinterpret_cast<intptr_t>(text)}));
    EXPECT_EQ(1, host.Locks(text));
    EXPECT_EQ("Cut", RowText(host, c, 0));
    EXPECT_EQ("", Faults());
    // The program's lock is given back, so the balance at the end comes out even.
    TestLockString(text);
    host.Destroy(c);
    EXPECT_EQ("", Problems());
}

TEST_F(BevelProperties, DestroyingAFullButtonReleasesEverything)
{
    HostControl *c = Button(0, 0, 60, 22);
    SetCaption(c, "Full");
    host.SetObject(c, "TextFont", host.NewString("Courier"));
    host.SetObject(c, "Icon", host.NewPicture(16, 16, RGB(255, 0, 0)));
    for (const char *t : {"One", "Two", "Three"})
        host.CallMethod(c, "AddRow(text As String)", {reinterpret_cast<intptr_t>(host.NewString(t))});
    host.CallMethod(c, "AddSeparator", {});
    // r2 has no PerformAction; it is locked and released like any other receiver.
    HostObject r1 = host.NewReceiver(true), r2 = host.NewReceiver(false);
    const char *kAddReceiver = "addActionNotificationReceiver(receiver As actionNotificationReceiver)";
    host.CallMethod(c, kAddReceiver, {reinterpret_cast<intptr_t>(r1)});
    host.CallMethod(c, kAddReceiver, {reinterpret_cast<intptr_t>(r1)});
    host.CallMethod(c, kAddReceiver, {reinterpret_cast<intptr_t>(r2)});
    // r1's test lock plus two registrations; r2's test lock plus one.
    EXPECT_EQ(3, host.Locks(r1));
    EXPECT_EQ(2, host.Locks(r2));
    host.Redraw(c);
    // Until the button is destroyed, the locks it holds count as not balanced.
    EXPECT_NE("", Problems()) << "everything the button holds shows as not yet balanced";
    host.Destroy(c);
    EXPECT_EQ(1, host.Locks(r1));
    // One unlock for each of r1's two registrations.
    EXPECT_EQ(2, host.UnlockCalls(r1));
    EXPECT_EQ(1, host.Locks(r2));
    EXPECT_EQ("", Problems());
}

TEST_F(BevelProperties, TwoButtonsKeepTheirOwnData)
{
    HostControl *a = Button(0, 0, 60, 22), *b = Button(0, 30, 60, 22);
    SetCaption(a, "A");
    // Each button's changes must stay with that button: a's caption and row, and b's bevel.
    host.SetInteger(b, "Bevel", 2);
    host.CallMethod(a, "AddRow(text As String)", {reinterpret_cast<intptr_t>(host.NewString("row"))});
    EXPECT_EQ("A", Caption(a));
    EXPECT_EQ("Untitled", Caption(b));
    EXPECT_EQ(0, Integer(a, "Bevel"));
    EXPECT_EQ(2, Integer(b, "Bevel"));
    EXPECT_EQ(Strings{}, Rows(host, b));
    host.Destroy(a);
    host.Destroy(b);
    EXPECT_EQ("", Problems());
}
