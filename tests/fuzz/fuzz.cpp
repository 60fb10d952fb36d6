#include "fuzz.h"

#include "bounds_check.h"
#include "host.h"
#include "inputs.h"
#include "shipped_host.h"
#include "testkit.h"

#include <stdarg.h>
#include <stdlib.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace fuzz {
namespace {

// Canvas pixels kept around every control, filled with the sentinel before
// each operation; any of them changed afterwards was drawn outside the bounds.
const int kMargin = 6;
const COLORREF kSentinel = RGB(0x12, 0x34, 0x56);
// Under visual styles the system paints the parent's background in device
// coordinates, anchored at the control's corner: there the margin is only
// right of and below the control, so that the device origin stays put.
// The run sees Windows XP and takes the themed paths: the exe that Wine
// reports XP to is run with "--xp".
const bool kThemed = testkit::HasSwitch(L"--xp");
const bool kMarginLeads = !kThemed;
const int kMaxLive = 6;
const size_t kRecentOperations = 12;
// Every this many operations, and once more at the end of a seed, each live
// instance is drawn beside a fresh one given the same properties, state and
// bounds (see Fuzzer::Compare); the two must look the same.
const long long kCompareEvery = 200;

// One property set through the host's row, as the fuzz made it.
struct PropertySet {
    std::string property;
    enum Kind { kInteger, kBoolean, kObject } kind;
    int32_t integer;
    HostObject object;   // a string or picture from the pools, or null
};

// Looks defined at a fixed size from the control's top-left corner and drawn
// there whatever the bounds: outside small bounds these pixels may change.
struct FixedLook {
    const char *cls;
    int width, height;
};
const FixedLook kFixedLooks[] = {
    {"ChasingArrows", 16, 16},        // the square the arrows chase round
    {"LittleArrows", 13, 23},         // the two arrow buttons
    {"DisclosureTriangle", 11, 11},   // the glyph's square
    {"PopupArrow", 9, 9},             // the large glyphs
};

std::string Lower(const char *s)
{
    std::string out = s ? s : "";
    for (char &ch : out)
        if (ch >= 'A' && ch <= 'Z')
            ch = (char)(ch - 'A' + 'a');
    return out;
}

class Fuzzer;
Fuzzer *g_fuzzer;

// What the timer does once a popup menu of a pressed bevel button shows.
enum MenuAction { kDismiss, kChoose, kDestroyOwner };

class Fuzzer {
public:
    explicit Fuzzer(uint32_t seed) : seed_(seed), rng_(seed) { g_fuzzer = this; }
    ~Fuzzer() { g_fuzzer = nullptr; }

    Outcome Run(const wchar_t *dllPath, int operations);
    void DriveMenu(UINT_PTR timer);

private:
    uint32_t seed_;
    Rng rng_;
    StandInHost host_;
    std::vector<HostControl *> live_;
    std::vector<std::pair<HostControl *, std::string>> names_;
    // Per live instance: whether it sits in the tab control, and every
    // property the fuzz set on it, in order, to be replayed on a fresh one.
    std::map<HostControl *, bool> inTab_;
    std::map<HostControl *, std::vector<PropertySet>> sets_;
    // Instances that took a press no release has reached since while they
    // were enabled: the host forgets a press when the next one misses, one
    // made straight through the plug-in (see Press) it never tracks, and a
    // disabled button lets a release pass; so these may stay pushed in (or
    // their arrow held) as far as the plug-in knows.
    std::vector<HostControl *> unreleased_;
    int made_ = 0;
    std::deque<std::string> recent_;
    long long operations_ = 0;
    std::string failure_;
    std::string failingClass_;
    std::string currentClass_;   // of the control the running operation is about
    std::vector<HostString> strings_;
    std::vector<HostObject> pictures_;
    std::vector<HostObject> receivers_;
    // The popup menu driver's orders and what it saw.
    MenuAction menuAction_ = kDismiss;
    HostControl *menuOwner_ = nullptr;
    int menuTicks_ = 0;

    void Note(const char *format, ...);
    void Fail(const std::string &what, HostControl *c);
    std::string Name(HostControl *c);
    bool Alive(HostControl *c);
    void Forget(HostControl *c);
    void CheckHost(HostControl *c);
    void CheckPixels(HostControl *c, const char *what);
    RECT Exempt(HostControl *c);

    void MakePools();
    HostString PickString() { return strings_[rng_.Below((int)strings_.size())]; }
    HostObject PickPicture() { return pictures_[rng_.Below((int)pictures_.size())]; }
    void RandomHandlers(HostControl *c);

    void WarmUp();
    void Step();
    void Create();
    void Destroy(HostControl *c);
    void Bounds(HostControl *c);
    void SetProperty(HostControl *c);
    void GetProperty(HostControl *c);
    void CallMethod(HostControl *c);
    void Draw(HostControl *c);
    void Press(HostControl *c);
    void Move(HostControl *c);
    void Idle(HostControl *c);
    void Toggle(HostControl *c);
    void Compare(HostControl *c);
    void CompareAll();
    void Record(HostControl *c, const char *property, PropertySet::Kind kind, int32_t integer, HostObject object);
};

void Fuzzer::Note(const char *format, ...)
{
    char text[256];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    recent_.push_back("#" + std::to_string(operations_) + " " + text);
    // A replay with KAVO_FUZZ_TRACE=1 shows every operation as it starts,
    // with the process's GDI objects and the instances alive then.
    if (getenv("KAVO_FUZZ_TRACE"))
        printf("[%d GDI objects, %d live] %s\n", testkit::GdiObjectsInUse(), (int)live_.size(),
               recent_.back().c_str());
    if (recent_.size() > kRecentOperations)
        recent_.pop_front();
}

void Fuzzer::Fail(const std::string &what, HostControl *c)
{
    if (!failure_.empty())
        return;
    failingClass_ = c ? c->cls->definition->name : currentClass_;
    failure_ = what;
}

std::string Fuzzer::Name(HostControl *c)
{
    for (auto &n : names_)
        if (n.first == c)
            return n.second;
    return "?";
}

bool Fuzzer::Alive(HostControl *c)
{
    for (HostControl *l : live_)
        if (l == c)
            return true;
    return false;
}

void Fuzzer::Forget(HostControl *c)
{
    for (size_t i = 0; i < live_.size(); i++)
        if (live_[i] == c)
            live_.erase(live_.begin() + i);
    for (size_t i = 0; i < names_.size(); i++)
        if (names_[i].first == c)
            names_.erase(names_.begin() + i);
    inTab_.erase(c);
    sets_.erase(c);
    unreleased_.erase(std::remove(unreleased_.begin(), unreleased_.end(), c), unreleased_.end());
}

void Fuzzer::Record(HostControl *c, const char *property, PropertySet::Kind kind, int32_t integer, HostObject object)
{
    PropertySet set;
    set.property = property;
    set.kind = kind;
    set.integer = integer;
    set.object = object;
    sets_[c].push_back(set);
}

void Fuzzer::CheckHost(HostControl *c)
{
    if (!host_.errors.empty())
        Fail("host: " + host_.errors.front(), c);
}

RECT Fuzzer::Exempt(HostControl *c)
{
    RECT none = {0, 0, 0, 0};
    if (kThemed) {
        // Under visual styles the system paints the parent's background behind
        // the see-through toolbar button, and Wine's uxtheme does not clip it to
        // the control; only the host's clip bounds it (checked after each draw).
        if (strcmp(c->cls->definition->name, "BevelButton") == 0)
            return RECT{-65536, -65536, 65536, 65536};
    }
    for (const FixedLook &f : kFixedLooks)
        if (strcmp(f.cls, c->cls->definition->name) == 0) {
            RECT r = {c->bounds.left, c->bounds.top, c->bounds.left + f.width, c->bounds.top + f.height};
            return r;
        }
    return none;
}

void Fuzzer::CheckPixels(HostControl *c, const char *what)
{
    RECT exempt = Exempt(c);
    std::string stray = testkit::StrayPixels(c, kSentinel, &exempt);
    if (!stray.empty()) {
        const HostRect &b = c->bounds;
        char bounds[96];
        snprintf(bounds, sizeof bounds, " (bounds left %d top %d right %d bottom %d)", b.left, b.top, b.right,
                 b.bottom);
        Fail(std::string(what) + ": " + stray + bounds, c);
    }
}

void Fuzzer::MakePools()
{
    std::string big(65536, 'W');
    for (size_t i = 0; i < big.size(); i += 97)
        big[i] = '&';
    const char *texts[] = {"", "&", "&&", "a&b&&c&", "Save&", "OK", "SmallSystem", "Courier", "Helvetica",
                           "&Caption with a long tail of words"};
    strings_.push_back(nullptr);
    for (const char *t : texts)
        strings_.push_back(host_.NewString(t));
    strings_.push_back(host_.NewString(big.c_str()));
    pictures_ = {nullptr,
                 host_.NewPicture(1, 1, RGB(0, 0, 255)),
                 host_.NewPicture(0, 0, RGB(0, 255, 0)),
                 host_.NewPicture(16, 16, RGB(255, 0, 0), 1),
                 host_.NewPicture(40, 9, RGB(0, 128, 128)),
                 host_.NewPicture(2600, 1800, RGB(128, 0, 128))};
    receivers_ = {host_.NewReceiver(true), host_.NewReceiver(false)};
}

// The user's handlers for one control: present or not, and what a Boolean
// one answers. A later call may add handlers or change answers.
void Fuzzer::RandomHandlers(HostControl *c)
{
    const ControlDefinition *d = c->cls->definition;
    for (uint32_t i = 0; d->events && i < d->eventCount; i++) {
        std::string name = d->events[i].declaration;
        name = name.substr(0, name.find('('));
        if (rng_.Chance(70))
            host_.HandleEvent(c, name.c_str(), rng_.Chance(50));
    }
}

void Fuzzer::Create()
{
    HostClass *cls = host_.classes[rng_.Below((int)host_.classes.size())];
    currentClass_ = cls->definition->name;
    bool inTab = rng_.Chance(20);
    HostControl *c = host_.Create(cls->definition->name, 10, 10, -1, -1, inTab);
    if (!c) {
        Fail(std::string("cannot create ") + cls->definition->name, nullptr);
        return;
    }
    live_.push_back(c);
    inTab_[c] = inTab;
    names_.push_back(std::make_pair(c, std::string(cls->definition->name) + "#" + std::to_string(++made_)));
    host_.SetCanvasMargin(c, kMargin, kMarginLeads);
    RandomHandlers(c);
    HostRect r = RandomRect(rng_);
    host_.SetHostRect(c, r);
    host_.Fill(c, kSentinel);
    Note("create %s%s at left %d top %d right %d bottom %d", Name(c).c_str(), inTab ? " in the tab" : "", r.left,
         r.top, r.right, r.bottom);
}

void Fuzzer::Destroy(HostControl *c)
{
    Note("destroy %s%s", Name(c).c_str(), c->tracking ? " during a press" : "");
    currentClass_ = c->cls->definition->name;
    Forget(c);
    host_.Destroy(c);
    CheckHost(nullptr);
}

void Fuzzer::Bounds(HostControl *c)
{
    HostRect r = RandomRect(rng_);
    Note("bounds %s: left %d top %d right %d bottom %d", Name(c).c_str(), r.left, r.top, r.right, r.bottom);
    host_.SetHostRect(c, r);
    host_.Fill(c, kSentinel);
}

void Fuzzer::SetProperty(HostControl *c)
{
    const ControlDefinition *d = c->cls->definition;
    if (!d->properties || !d->propertyCount)
        return Idle(c);
    const PropertyDefinition &p = d->properties[rng_.Below((int)d->propertyCount)];
    std::string type = Lower(p.type);
    if (type == "integer") {
        int32_t v = rng_.Pick(kIntegers);
        if (p.entryCount && rng_.Chance(40))
            v = (int32_t)p.entryCount - rng_.Range(-1, 1);
        Note("set %s.%s = %d", Name(c).c_str(), p.name, v);
        Record(c, p.name, PropertySet::kInteger, v, nullptr);
        host_.SetInteger(c, p.name, v);
    } else if (type == "boolean") {
        bool v = rng_.Chance(50);
        Note("set %s.%s = %s", Name(c).c_str(), p.name, v ? "true" : "false");
        Record(c, p.name, PropertySet::kBoolean, v, nullptr);
        host_.SetBoolean(c, p.name, v);
    } else if (type == "string") {
        HostString s = PickString();
        Note("set %s.%s = string of %d bytes%s", Name(c).c_str(), p.name, s ? s->length : 0, s ? "" : " (null)");
        Record(c, p.name, PropertySet::kObject, 0, s);
        host_.SetObject(c, p.name, s);
    } else {
        HostObject picture = PickPicture();
        Note("set %s.%s = picture %d", Name(c).c_str(), p.name,
             (int)(std::find(pictures_.begin(), pictures_.end(), picture) - pictures_.begin()));
        Record(c, p.name, PropertySet::kObject, 0, picture);
        host_.SetObject(c, p.name, picture);
    }
}

void Fuzzer::GetProperty(HostControl *c)
{
    const ControlDefinition *d = c->cls->definition;
    if (!d->properties || !d->propertyCount)
        return Idle(c);
    const PropertyDefinition &p = d->properties[rng_.Below((int)d->propertyCount)];
    Note("get %s.%s", Name(c).c_str(), p.name);
    if (Lower(p.type) == "string") {
        std::string text;
        host_.GetText(c, p.name, &text);
    } else {
        int32_t v;
        host_.GetInteger(c, p.name, &v);
    }
}

// Arguments follow the declaration: integers, strings, receivers.
void Fuzzer::CallMethod(HostControl *c)
{
    const ControlDefinition *d = c->cls->definition;
    if (!d->methods || !d->methodCount)
        return GetProperty(c);
    const MethodDefinition &m = d->methods[rng_.Below((int)d->methodCount)];
    std::string declaration = m.declaration;
    size_t open = declaration.find('('), close = declaration.find(')');
    std::string params = open == std::string::npos ? "" : declaration.substr(open + 1, close - open - 1);
    intptr_t args[3] = {};
    int count = 0;
    std::string shown;
    for (size_t at = 0; !params.empty() && at != std::string::npos && count < 2;) {
        size_t comma = params.find(',', at);
        std::string param = params.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        at = comma == std::string::npos ? comma : comma + 1;
        if (param.find("As Integer") != std::string::npos) {
            int32_t v = rng_.Pick(kIndices);
            args[count++] = v;
            shown += " " + std::to_string(v);
        } else if (param.find("As String") != std::string::npos) {
            HostString s = PickString();
            args[count++] = reinterpret_cast<intptr_t>(s);
            shown += s ? " string of " + std::to_string(s->length) + " bytes" : " null string";
        } else {
            HostObject r = receivers_[rng_.Below((int)receivers_.size())];
            args[count++] = reinterpret_cast<intptr_t>(r);
            shown += r == receivers_[0] ? " receiver" : " receiver without PerformAction";
        }
    }
    if (m.assign && rng_.Chance(40)) {
        HostString value = PickString();
        args[count] = reinterpret_cast<intptr_t>(value);
        Note("%s.%s =%s, string of %d bytes", Name(c).c_str(), declaration.c_str(), shown.c_str(),
             value ? value->length : 0);
        host_.CallAssign(c, m.declaration, {args[0], args[1], args[2]});
        return;
    }
    Note("%s.%s:%s", Name(c).c_str(), declaration.c_str(), shown.c_str());
    intptr_t result = 0;
    host_.CallMethod(c, m.declaration, {args[0], args[1], args[2]}, &result);
    // A String result carries a lock for the caller.
    if (close != std::string::npos && declaration.find("As String", close) != std::string::npos && result)
        host_.AddLocks(reinterpret_cast<void *>(result), -1);
}

void Fuzzer::Draw(HostControl *c)
{
    HDC dc = c->canvas.dc;
    int clip = rng_.Below(3);   // none, a rectangle, an empty region
    RECT r = {rng_.Range(-5, c->canvas.width), rng_.Range(-5, c->canvas.height), 0, 0};
    r.right = r.left + rng_.Range(0, c->canvas.width);
    r.bottom = r.top + rng_.Range(0, c->canvas.height);
    if (clip) {
        HRGN region = clip == 1 ? CreateRectRgnIndirect(&r) : CreateRectRgn(0, 0, 0, 0);
        SelectClipRgn(dc, region);
        DeleteObject(region);
    }
    bool into = rng_.Chance(50);
    Note("draw %s through %s%s", Name(c).c_str(), into ? "OnDrawInto" : "OnRedraw",
         clip == 0 ? "" : clip == 1 ? " with a clip rectangle" : " with an empty clip");
    if (into)
        host_.DrawInto(c);
    else
        host_.Redraw(c);
    SelectClipRgn(dc, NULL);
    if (clip) {
        if (clip == 2)
            SetRectEmpty(&r);
        GdiFlush();
        const uint32_t sentinel = testkit::Rgb(kSentinel);
        int changed = 0;
        for (int y = 0; y < c->canvas.height; y++)
            for (int x = 0; x < c->canvas.width; x++)
                if (!(x >= r.left && x < r.right && y >= r.top && y < r.bottom))
                    changed += (c->canvas.bits[y * c->canvas.width + x] & 0xFFFFFF) != sentinel;
        if (changed)
            Fail("drawing: " + std::to_string(changed) + " pixels outside the host's clip changed", c);
    }
}

VOID CALLBACK MenuTimer(HWND, UINT, UINT_PTR id, DWORD)
{
    if (g_fuzzer)
        g_fuzzer->DriveMenu(id);
}

// Runs inside the popup menu's own message loop.
void Fuzzer::DriveMenu(UINT_PTR timer)
{
    HWND menu = testkit::OwnPopupMenu();
    if (!menu) {
        // No menu after a while: nothing to drive (or a menu that does not
        // show); make sure none is left open.
        if (++menuTicks_ > 20) {
            KillTimer(NULL, timer);
            EndMenu();
        }
        return;
    }
    KillTimer(NULL, timer);
    if (menuAction_ == kChoose) {
        for (WPARAM key : {VK_DOWN, VK_RETURN}) {
            PostMessageA(menu, WM_KEYDOWN, key, 0);
            PostMessageA(menu, WM_KEYUP, key, 0xC0000000);
        }
        return;
    }
    if (menuAction_ == kDestroyOwner && menuOwner_ && Alive(menuOwner_)) {
        Note("destroy %s with its popup menu open", Name(menuOwner_).c_str());
        HostControl *c = menuOwner_;
        Forget(c);
        host_.Destroy(c);
    }
    EndMenu();
}

void Fuzzer::Press(HostControl *c)
{
    bool bevel = strcmp(c->cls->definition->name, "BevelButton") == 0;
    if (bevel && rng_.Chance(30)) {
        int hasMenu = rng_.Range(1, 2);
        Note("set %s.HasMenu = %d", Name(c).c_str(), hasMenu);
        Record(c, "HasMenu", PropertySet::kInteger, hasMenu, nullptr);
        host_.SetInteger(c, "HasMenu", hasMenu);
    }
    POINT p = RandomPoint(rng_, c->bounds);
    menuAction_ = (MenuAction)rng_.Below(3);
    menuOwner_ = c;
    menuTicks_ = 0;
    UINT_PTR timer = bevel ? SetTimer(NULL, 0, 10, MenuTimer) : 0;
    Note("press %s at %ld, %ld%s", Name(c).c_str(), p.x, p.y,
         !bevel ? "" : menuAction_ == kDismiss ? " (a menu is dismissed)" : menuAction_ == kChoose ? " (a menu row is chosen)" : " (the button goes while its menu is open)");
    if (bevel && menuAction_ == kDestroyOwner) {
        // The host's bookkeeping of the press cannot outlive the control, so
        // the press goes straight to the plug-in, as the host would make it.
        if (c->cls->definition->behaviour->OnMouseDown(c->instance, p.x, p.y) && Alive(c))
            unreleased_.push_back(c);
    } else if (host_.MouseDown(c, p.x, p.y)) {
        unreleased_.push_back(c);
    }
    if (timer)
        KillTimer(NULL, timer);
    MSG m;
    while (PeekMessageA(&m, NULL, WM_TIMER, WM_TIMER, PM_REMOVE)) {
    }
    menuOwner_ = nullptr;
    if (!Alive(c) || !failure_.empty())
        return;
    CheckHost(c);
    for (int drags = rng_.Range(0, 4); drags > 0 && c->tracking; drags--) {
        p = RandomPoint(rng_, c->bounds);
        Note("drag %s to %ld, %ld", Name(c).c_str(), p.x, p.y);
        host_.MouseDrag(c, p.x, p.y);
    }
    if (c->tracking && rng_.Chance(80)) {
        p = RandomPoint(rng_, c->bounds);
        Note("release %s at %ld, %ld", Name(c).c_str(), p.x, p.y);
        if (host_.MouseUp(c, p.x, p.y) && c->enabled)
            unreleased_.erase(std::remove(unreleased_.begin(), unreleased_.end(), c), unreleased_.end());
    }
}

void Fuzzer::Move(HostControl *c)
{
    if (rng_.Chance(30)) {
        Note("pointer leaves %s", Name(c).c_str());
        host_.MouseExit(c);
        return;
    }
    POINT p = RandomPoint(rng_, c->bounds);
    Note("pointer moves over %s at %ld, %ld", Name(c).c_str(), p.x, p.y);
    host_.MouseMove(c, p.x, p.y);
}

void Fuzzer::Idle(HostControl *c)
{
    int n = rng_.Range(1, 3);
    Note("idle %s %d times", Name(c).c_str(), n);
    while (n--)
        host_.Idle(c);
}

void Fuzzer::Toggle(HostControl *c)
{
    switch (rng_.Below(6)) {
    case 0:
        Note("%s enabled", Name(c).c_str());
        host_.SetEnabled(c, true);
        break;
    case 1:
        Note("%s disabled", Name(c).c_str());
        host_.SetEnabled(c, false);
        break;
    case 2: {
        bool v = rng_.Chance(50);
        Note("%s %s", Name(c).c_str(), v ? "shown" : "hidden");
        host_.SetVisible(c, v);
        host_.SetTabPanelVisible(c, rng_.Chance(70));
        break;
    }
    case 3:
        Note("%s placed in the editor", Name(c).c_str());
        host_.PlacedInEditor(c);
        break;
    case 4:
        Note("%s: property changing", Name(c).c_str());
        host_.PropertyChanging(c);
        break;
    default:
        Note("%s: new event handlers", Name(c).c_str());
        RandomHandlers(c);
        break;
    }
}

// The instance, drawn after all the fuzz did to it (its kept pixels, fonts
// and measures warm from the draws between), against a fresh instance of its
// class in the same parent and bounds, given every property the fuzz set on
// it in the same order, then the Integer and Boolean values it reads back
// where they still differ (a click may have changed "Value"), and the same
// enabled, visible and tab-page state. The pointer leaves both first, so
// that neither is hot. Left out, since a fresh instance cannot be brought
// there: an instance with a press in progress (held arrows, a pushed-in
// button, its popup menu: any press no release has reached while enabled),
// and ChasingArrows, whose frame follows the idle
// calls and the clock. Event handlers, menu rows and action receivers do not
// enter a drawing.
void Fuzzer::Compare(HostControl *c)
{
    const char *cls = c->cls->definition->name;
    if (c->tracking || strcmp(cls, "ChasingArrows") == 0 ||
        std::find(unreleased_.begin(), unreleased_.end(), c) != unreleased_.end())
        return;
    currentClass_ = cls;
    Note("compare %s with a fresh one given its %d property sets", Name(c).c_str(), (int)sets_[c].size());
    host_.MouseExit(c);
    HostControl *fresh = host_.Create(cls, 10, 10, -1, -1, inTab_[c]);
    if (!fresh) {
        Fail(std::string("cannot create ") + cls, c);
        return;
    }
    host_.SetCanvasMargin(fresh, kMargin, kMarginLeads);
    host_.SetHostRect(fresh, c->bounds);
    for (const PropertySet &set : sets_[c]) {
        const char *name = set.property.c_str();
        if (set.kind == PropertySet::kInteger)
            host_.SetInteger(fresh, name, set.integer);
        else if (set.kind == PropertySet::kBoolean)
            host_.SetBoolean(fresh, name, set.integer != 0);
        else
            host_.SetObject(fresh, name, set.object);
    }
    std::string readBack;
    const ControlDefinition *d = c->cls->definition;
    for (uint32_t i = 0; d->properties && i < d->propertyCount; i++) {
        const PropertyDefinition &p = d->properties[i];
        const std::string type = Lower(p.type);
        if (type == "integer") {
            int32_t mine = 0, theirs = 0;
            if (host_.GetInteger(c, p.name, &mine) && host_.GetInteger(fresh, p.name, &theirs) && mine != theirs) {
                host_.SetInteger(fresh, p.name, mine);
                readBack += std::string(" ") + p.name + " " + std::to_string(mine);
            }
        } else if (type == "boolean") {
            bool mine = false, theirs = false;
            if (host_.GetBoolean(c, p.name, &mine) && host_.GetBoolean(fresh, p.name, &theirs) && mine != theirs) {
                host_.SetBoolean(fresh, p.name, mine);
                readBack += std::string(" ") + p.name + (mine ? " true" : " false");
            }
        }
    }
    host_.SetEnabled(fresh, c->enabled);
    host_.SetVisible(fresh, c->visible);
    host_.SetTabPanelVisible(fresh, c->tabPanelVisible);
    host_.MouseExit(fresh);

    host_.Fill(c, kSentinel);
    host_.Redraw(c);
    host_.Fill(fresh, kSentinel);
    host_.Redraw(fresh);
    const std::string differences =
        Differences(hostkit::CanvasImage(c), hostkit::CanvasImage(fresh),
                    "fuzz-seed" + std::to_string(seed_) + "-" + Name(c));
    host_.Destroy(fresh);
    if (!differences.empty()) {
        const HostRect &b = c->bounds;
        char bounds[96];
        snprintf(bounds, sizeof bounds, " (bounds left %d top %d right %d bottom %d%s)", b.left, b.top, b.right,
                 b.bottom, c->enabled ? "" : ", disabled");
        Fail("drawn unlike a fresh instance given the same properties, state and bounds: " + differences + bounds +
                 (readBack.empty() ? "" : "; read back:" + readBack),
             c);
    }
    CheckHost(c);
}

void Fuzzer::CompareAll()
{
    std::vector<HostControl *> live = live_;
    for (HostControl *c : live)
        if (failure_.empty() && Alive(c))
            Compare(c);
}

// The system fills some caches of its own on first use (the menu fonts and
// the look of a menu separator, the glyphs of the text and symbol fonts):
// one instance of each class is made, drawn, pressed and destroyed, and one
// popup menu with a separator shown, before the GDI count is taken.
void Fuzzer::WarmUp()
{
    // Every look a class has, in and out of the tab control: raised, hot,
    // pushed in (either arrow of LittleArrows), on, disabled, upright.
    for (HostClass *cls : host_.classes) {
        for (bool inTab : {false, true}) {
            HostControl *c = host_.Create(cls->definition->name, 10, 10, -1, -1, inTab);
            host_.SetObject(c, "Caption", strings_[5]);
            for (int look = 0; look < 4; look++) {
                host_.Redraw(c);
                host_.DrawInto(c);
                host_.MouseMove(c, 12, 12);
                for (int y : {12, 30}) {
                    host_.MouseDown(c, 12, y);
                    host_.Redraw(c);
                    host_.MouseUp(c, 12, y);
                }
                host_.MouseExit(c);
                host_.Idle(c);
                if (look == 0)
                    host_.SetBoolean(c, "Value", true);
                if (look == 1)
                    host_.SetEnabled(c, false);
                if (look == 2) {
                    host_.SetEnabled(c, true);
                    host_.SetBounds(c, 10, 10, 4, 64);
                }
            }
            host_.Destroy(c);
        }
    }
    for (HostClass *cls : host_.classes) {
        HostControl *c = host_.Create(cls->definition->name, 10, 10);
        if (strcmp(cls->definition->name, "BevelButton") == 0) {
            // A menu with a separator only, then with rows, chosen from and dismissed.
            host_.SetInteger(c, "HasMenu", 1);
            host_.CallMethod(c, "AddSeparator", {});
            for (MenuAction action : {kChoose, kChoose, kDismiss}) {
                menuAction_ = action;
                menuOwner_ = c;
                menuTicks_ = 0;
                UINT_PTR timer = SetTimer(NULL, 0, 10, MenuTimer);
                host_.MouseDown(c, 12, 12);
                KillTimer(NULL, timer);
                menuOwner_ = nullptr;
                host_.CallMethod(c, "AddRow(text As String)", {reinterpret_cast<intptr_t>(strings_[5])});
                host_.CallMethod(c, "AddRow(text As String)", {reinterpret_cast<intptr_t>(strings_.back())});
            }
        }
        host_.Destroy(c);
    }
    MSG m;
    while (PeekMessageA(&m, NULL, WM_TIMER, WM_TIMER, PM_REMOVE)) {
    }
    if (!host_.errors.empty())
        Fail("host, while warming up: " + host_.errors.front(), nullptr);
}

void Fuzzer::Step()
{
    operations_++;
    if (live_.empty() || (live_.size() < (size_t)kMaxLive && rng_.Chance(8))) {
        Create();
        CheckHost(live_.empty() ? nullptr : live_.back());
        return;
    }
    HostControl *c = live_[rng_.Below((int)live_.size())];
    currentClass_ = c->cls->definition->name;
    host_.Fill(c, kSentinel);
    int roll = rng_.Below(100);
    const char *what;
    if (roll < 5) {
        Destroy(c);
        return;
    } else if (roll < 12) {
        Bounds(c);
        what = "after new bounds";
    } else if (roll < 32) {
        SetProperty(c);
        what = "after setting a property";
    } else if (roll < 40) {
        GetProperty(c);
        what = "after reading a property";
    } else if (roll < 50) {
        CallMethod(c);
        what = "after a method";
    } else if (roll < 68) {
        Draw(c);
        what = "after drawing";
    } else if (roll < 80) {
        Press(c);
        what = "after a press";
    } else if (roll < 88) {
        Move(c);
        what = "after the pointer moved";
    } else if (roll < 94) {
        Idle(c);
        what = "after idle";
    } else {
        Toggle(c);
        what = "after a state change";
    }
    if (!Alive(c)) {
        CheckHost(nullptr);
        return;
    }
    CheckHost(c);
    CheckPixels(c, what);
}

Outcome Fuzzer::Run(const wchar_t *dllPath, int operations)
{
    Outcome out;
    if (!host_.Load(dllPath)) {
        out.failure = "cannot load the plug-in";
        return out;
    }
    // The host window stays hidden: painting it would make the system keep
    // device contexts of its own, which the GDI count would take for leaks.
    host_.MakeTabControl(0, 0, 400, 300);
    MakePools();
    WarmUp();
    const int gdiAtStart = testkit::GdiObjectsInUse();

    while (operations_ < operations && failure_.empty()) {
        Step();
        if (operations_ % kCompareEvery == 0 && failure_.empty())
            CompareAll();
    }
    if (failure_.empty() && operations_ % kCompareEvery != 0)
        CompareAll();
    if (failure_.empty()) {
        Note("destroy all %d left", (int)live_.size());
        while (!live_.empty() && failure_.empty())
            Destroy(live_.back());
    }
    if (failure_.empty() && host_.outstandingGraphics)
        Fail(std::to_string(host_.outstandingGraphics) + " graphics objects still out", nullptr);
    if (failure_.empty() && !host_.Imbalances().empty())
        Fail("lock left unbalanced: " + host_.Imbalances().front(), nullptr);
    if (failure_.empty()) {
        int now = testkit::GdiObjectsInUse();
        if (now != gdiAtStart)
            Fail("GDI objects " + std::to_string(gdiAtStart) + " at the start, " + std::to_string(now) +
                     " with every instance gone",
                 nullptr);
    }

    out.operations = operations_;
    if (!failure_.empty()) {
        out.failure = "seed " + std::to_string(seed_) + ", class " + failingClass_ + ": " + failure_ +
                      "\nlast operations:\n";
        for (const std::string &r : recent_)
            out.failure += "  " + r + "\n";
        out.failure += "replay: make soak SEEDS=1 FIRST=" + std::to_string(seed_) + "\n";
    }
    return out;
}

}  // namespace

Outcome RunSeed(const wchar_t *dllPath, uint32_t seed, int operations)
{
    Fuzzer fuzzer(seed);
    return fuzzer.Run(dllPath, operations);
}

}  // namespace fuzz
