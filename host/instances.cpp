// The stand-in host's life, its windows, loading the plug-in, and the
// instances: their blocks with guard bytes, child windows and canvases.
#include "host_state.h"

#include <commctrl.h>

#include <stdio.h>
#include <string.h>

#include <utility>

// Every byte of an instance block outside its data area is filled with this value at creation, and
// Destroy reports the first such byte that no longer holds it.
static const unsigned char kGuardByte = 0xA5;

// The single live host, set by the constructor and cleared at the very end of the destructor, so
// the window procedure and the plug-in's routines can reach the host without being passed a
// pointer.
static StandInHost *g_current;

StandInHost *StandInHost::Current() { return g_current; }
// The window procedure and the resolver test this first, because a control window or the plug-in
// can still call in when no host exists.
bool HostAlive() { return g_current != nullptr; }
// Dereferences the current host without a check, so it is reached only from paths that already
// know a host is alive.
HostState &Host() { return HostState::Of(*g_current); }

// ---------------------------------------------------------------------------
// Windows

static LRESULT CALLBACK ControlWindowProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    // Create stores the control here, and Destroy sets it back to zero before destroying the
    // window, so messages that arrive late fall through to the default procedure.
    HostControl *c = reinterpret_cast<HostControl *>(GetWindowLongPtrW(w, GWLP_USERDATA));
    if (!c || !HostAlive())
        return DefWindowProcW(w, msg, wp, lp);
    // Mouse messages arrive in client coordinates; the plug-in wants window ones.
    int x = (short)LOWORD(lp) + c->bounds.left, y = (short)HIWORD(lp) + c->bounds.top;
    switch (msg) {
    // Redraw is asked to bring the off-screen canvas up to date, then the canvas is copied to the
    // window; the source point is the control's corner in window coordinates because MakeCanvas
    // shifted the canvas's window origin to match.
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(w, &ps);
        Host().host.Redraw(c);
        BitBlt(dc, 0, 0, c->canvas.width, c->canvas.height, c->canvas.dc, c->bounds.left, c->bounds.top, SRCCOPY);
        EndPaint(w, &ps);
        return 0;
    }
    // Reporting the background as erased stops Windows from clearing the window, whose class has
    // no brush, before the canvas is copied over it.
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN:
        // Capture keeps moves and the button-up coming to this window while the button is held,
        // even when the pointer is outside it, so MouseDrag and MouseUp reach the control that
        // took the press.
        SetCapture(w);
        Host().host.MouseDown(c, x, y);
        return 0;
    // While a press is tracked a move is a drag; otherwise it is a hover, and the leave request is
    // renewed so that WM_MOUSELEAVE later clears pointerInside through MouseExit.
    case WM_MOUSEMOVE:
        if (c->tracking) {
            Host().host.MouseDrag(c, x, y);
        } else {
            // The leave request ends once WM_MOUSELEAVE is posted, so it is asked for again on
            // each hover move.
            TRACKMOUSEEVENT t = {sizeof t, TME_LEAVE, w, 0};
            TrackMouseEvent(&t);
            Host().host.MouseMove(c, x, y);
        }
        return 0;
    case WM_LBUTTONUP:
        ReleaseCapture();
        Host().host.MouseUp(c, x, y);
        return 0;
    case WM_MOUSELEAVE:
        Host().host.MouseExit(c);
        return 0;
    }
    return DefWindowProcW(w, msg, wp, lp);
}

// Registers two classes: a top-level class painted with the button-face colour, and the control
// class routed to ControlWindowProc with no brush, so its pixels come only from the canvas.
static void RegisterClasses()
{
    // Registration happens once per process, so a host made after an earlier one was destroyed
    // reuses the classes instead of registering the same names again.
    static bool done;
    if (done)
        return;
    done = true;
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(NULL);
    wc.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"KavoStandInWindow";
    RegisterClassW(&wc);
    wc.lpfnWndProc = ControlWindowProc;
    wc.hbrBackground = NULL;
    wc.lpszClassName = L"KavoStandInControl";
    RegisterClassW(&wc);
}

StandInHost::StandInHost() : state_(new HostState(*this))
{
    g_current = this;
    // Loads the common-control tab class that MakeTabControl later creates by the name
    // SysTabControl32.
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_TAB_CLASSES};
    InitCommonControlsEx(&icc);
    RegisterClasses();
    hostWindow = CreateWindowExW(0, L"KavoStandInWindow", L"Stand-in host", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                 0, 0, 640, 480, NULL, NULL, GetModuleHandleW(NULL), NULL);
    // The window object starts with one lock that is also its baseline, so Imbalances reports it
    // only when the plug-in's own locks and unlocks on it do not cancel out.
    HostObjectRec *w = state_->NewObject(kWindowObject);
    w->locks = w->baseline = 1;
    windowObject = &w->head;
}

// Controls are destroyed first, while the plug-in is still loaded, because Destroy calls into it;
// then the library, objects, classes and window go, and g_current is cleared last so that Host()
// works throughout.
StandInHost::~StandInHost()
{
    // Destroy removes the control from controls, so this loop ends; taking the back each time
    // tears controls down in reverse order of creation.
    while (!controls.empty())
        Destroy(controls.back());
    if (state_->library)
        FreeLibrary(state_->library);
    state_->FreeObjects();
    for (HostClass *c : classes)
        delete c;
    if (hostWindow)
        DestroyWindow(hostWindow);
    delete state_;
    g_current = nullptr;
}

bool StandInHost::Load(const wchar_t *dllPath, HostResolver resolver)
{
    state_->library = LoadLibraryW(dllPath);
    if (!state_->library)
        return false;
    // When the export is missing, false is returned but the library stays in state_->library and
    // is freed by the destructor.
    auto main = reinterpret_cast<PluginMain>(GetProcAddress(state_->library, "REALPluginMain"));
    if (!main)
        return false;
    main(resolver);
    return true;
}

HMODULE StandInHost::Module() const
{
    return state_->library;
}

// For a plug-in entry point that is already in this process, the entry is called directly with the
// host's own resolver.
void StandInHost::Start(PluginMain pluginMain)
{
    pluginMain(StandInResolve);
}

// Case-sensitive, exact match; classes with a null name never match, and on duplicate names the
// one registered first wins.
HostClass *StandInHost::FindClass(const char *name)
{
    for (HostClass *c : classes)
        if (c->definition->name && strcmp(c->definition->name, name) == 0)
            return c;
    return nullptr;
}

// Only one tab control is ever made; later calls return it and ignore their position and size.
HWND StandInHost::MakeTabControl(int left, int top, int width, int height)
{
    if (!tabControl) {
        tabControl = CreateWindowExW(0, L"SysTabControl32", L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, left, top,
                                     width, height, hostWindow, NULL, GetModuleHandleW(NULL), NULL);
    }
    return tabControl;
}

// ---------------------------------------------------------------------------
// Instances

static void FreeCanvas(HostCanvas *canvas)
{
    // The original bitmap is selected back before the DC is deleted, and the DIB is deleted only
    // once it is out of the DC; the struct is then reset so a second call does nothing.
    if (canvas->dc) {
        SelectObject(canvas->dc, canvas->oldBitmap);
        DeleteDC(canvas->dc);
    }
    if (canvas->bitmap)
        DeleteObject(canvas->bitmap);
    *canvas = HostCanvas();
}

// The canvas's device origin is the control's top-left corner (less a
// leading margin), while the plug-in draws in window coordinates: the window
// origin does the mapping.
static void MakeCanvas(HostCanvas *canvas, const HostRect &r, int margin, bool leading)
{
    FreeCanvas(canvas);
    // Example: bounds left 10, top 20, 100 by 30, margin 4 leading give lead 4, a 108 by 38 canvas
    // and window origin (6, 16), so the corner (10, 20) lands at device (4, 4); without leading
    // the canvas is 104 by 34 and the margin lies only right and below.
    int lead = leading ? margin : 0;
    int w = r.right - r.left, h = r.bottom - r.top;
    // Empty or inverted bounds still get a one-pixel base before the margins are added, and each
    // side is then capped at kCanvasLimit.
    w = (w < 1 ? 1 : w) + lead + margin;
    h = (h < 1 ? 1 : h) + lead + margin;
    canvas->width = w > kCanvasLimit ? kCanvasLimit : w;
    canvas->height = h > kCanvasLimit ? kCanvasLimit : h;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = canvas->width;
    // A negative height makes the DIB top-down, so the first row of bits is the canvas's top row.
    bi.bmiHeader.biHeight = -canvas->height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void *bits = nullptr;
    canvas->bitmap = CreateDIBSection(NULL, &bi, DIB_RGB_COLORS, &bits, NULL, 0);
    canvas->bits = static_cast<uint32_t *>(bits);
    canvas->dc = CreateCompatibleDC(NULL);
    canvas->oldBitmap = SelectObject(canvas->dc, canvas->bitmap);
    SetWindowOrgEx(canvas->dc, r.left - lead, r.top - lead, NULL);
}

// Bounds are kept in host-window coordinates; under the tab control they are mapped into its
// client area, and the size is clamped to the range 0 to kCanvasLimit; FALSE leaves repainting to
// invalidation.
static void PlaceWindow(StandInHost *host, HostControl *c)
{
    RECT r = {c->bounds.left, c->bounds.top, c->bounds.right, c->bounds.bottom};
    HWND parent = GetParent(c->window);
    if (parent != host->hostWindow)
        MapWindowPoints(host->hostWindow, parent, reinterpret_cast<POINT *>(&r), 2);
    int w = r.right - r.left, h = r.bottom - r.top;
    MoveWindow(c->window, r.left, r.top, w < 0 ? 0 : w > kCanvasLimit ? kCanvasLimit : w,
               h < 0 ? 0 : h > kCanvasLimit ? kCanvasLimit : h, FALSE);
}

// Returns null for an unknown class. The block is dataOffset guard bytes, then the zeroed data,
// then kGuardBytes more guards, and the instance handle the plug-in sees is the block's start, not
// its data.
HostControl *StandInHost::Create(const char *className, int left, int top, int width, int height, bool inTab)
{
    HostClass *cls = FindClass(className);
    if (!cls)
        return nullptr;
    ControlDefinition *d = cls->definition;
    HostControl *c = new HostControl();
    c->cls = cls;
    // Example: with PluginRegisterControl's dataOffset, the class registered third has kGuardBytes
    // + 16 leading bytes before its data.
    size_t size = d->dataOffset + d->dataSize + kGuardBytes;
    c->block = new char[size];
    memset(c->block, kGuardByte, size);
    memset(c->block + d->dataOffset, 0, d->dataSize);
    c->instance = c->block;
    if (width < 0)
        width = (int)d->defaultWidth;
    if (height < 0)
        height = (int)d->defaultHeight;
    // HostRect takes top, left, bottom, right in that order, each truncated to 16 bits; a negative
    // width or height above has already been replaced by the class default.
    c->bounds = HostRect{(int16_t)top, (int16_t)left, (int16_t)(top + height), (int16_t)(left + width)};
    // inTab has no effect until MakeTabControl has made the tab control.
    HWND parent = inTab && tabControl ? tabControl : hostWindow;
    c->tabPanelVisible = true;
    // The window starts at 1 by 1 and is placed only after its user data points at the control.
    c->window = CreateWindowExW(0, L"KavoStandInControl", L"", WS_CHILD | WS_VISIBLE, 0, 0, 1, 1, parent, NULL,
                                GetModuleHandleW(NULL), NULL);
    SetWindowLongPtrW(c->window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(c));
    PlaceWindow(this, c);
    MakeCanvas(&c->canvas, c->bounds, c->canvasMargin, c->canvasMarginLeads);
    controls.push_back(c);
    // OnCreate runs last, once the control is in controls, so routines it calls that look the
    // instance up through FindControl find it.
    if (d->behaviour && d->behaviour->OnCreate)
        d->behaviour->OnCreate(c->instance);
    return c;
}

void StandInHost::Destroy(HostControl *c)
{
    ControlBehaviour *b = c->cls->definition->behaviour;
    if (b && b->OnClose)
        b->OnClose(c->instance);
    if (b && b->OnDestroy)
        b->OnDestroy(c->instance);
    ControlDefinition *d = c->cls->definition;
    size_t size = d->dataOffset + d->dataSize + kGuardBytes;
    // Only the first altered guard byte is reported, as an offset from the data's start: a
    // negative number means a write before the data, and one at or past dataSize a write after it.
    for (size_t i = 0; i < size; i++) {
        if (i >= d->dataOffset && i < d->dataOffset + d->dataSize)
            continue;
        if ((unsigned char)c->block[i] != kGuardByte) {
            char msg[128];
            snprintf(msg, sizeof msg, "%s: byte %d outside its instance data was written", d->name,
                     (int)i - (int)d->dataOffset);
            state_->Error(msg);
            break;
        }
    }
    // Erasing by index removes the control's entry from the list that FindControl and the
    // destructor walk.
    for (size_t i = 0; i < controls.size(); i++)
        if (controls[i] == c)
            controls.erase(controls.begin() + i);
    // A later control may get the same address; it must not inherit handlers.
    for (auto it = state_->handlers.begin(); it != state_->handlers.end();)
        it = it->first.first == c ? state_->handlers.erase(it) : std::next(it);
    // Graphics still out for this control would point at a freed canvas.
    for (auto &o : state_->objects)
        if (o.second->kind == kGraphics && o.second->control == c) {
            // The graphics object stays registered with no control, so REALGraphicsDC refuses it
            // from now on.
            state_->Error(std::string(d->name) + ": graphics object not released");
            o.second->control = nullptr;
        }
    // Clearing the user data first sends the messages raised during destruction down the default
    // path.
    SetWindowLongPtrW(c->window, GWLP_USERDATA, 0);
    DestroyWindow(c->window);
    FreeCanvas(&c->canvas);
    delete[] c->block;
    delete c;
}

void StandInHost::SetBounds(HostControl *c, int left, int top, int width, int height)
{
    // Converts left, top, width and height into the top, left, bottom, right rectangle, truncating
    // each to 16 bits.
    SetHostRect(c, HostRect{(int16_t)top, (int16_t)left, (int16_t)(top + height), (int16_t)(left + width)});
}

void StandInHost::SetHostRect(HostControl *c, HostRect r)
{
    c->bounds = r;
    PlaceWindow(this, c);
    // The canvas is rebuilt on every bounds change, so whatever was drawn in it before is gone.
    MakeCanvas(&c->canvas, r, c->canvasMargin, c->canvasMarginLeads);
}

void StandInHost::SetCanvasMargin(HostControl *c, int margin, bool leading)
{
    // A negative margin counts as zero, and the canvas is rebuilt at once.
    c->canvasMargin = margin < 0 ? 0 : margin;
    c->canvasMarginLeads = leading;
    MakeCanvas(&c->canvas, c->bounds, c->canvasMargin, c->canvasMarginLeads);
}

void StandInHost::SetVisible(HostControl *c, bool visible)
{
    c->visible = visible;
    // SW_SHOWNA shows the window without activating it.
    ShowWindow(c->window, visible ? SW_SHOWNA : SW_HIDE);
}

void StandInHost::SetEnabled(HostControl *c, bool enabled)
{
    c->enabled = enabled;
    EnableWindow(c->window, enabled);
}

void StandInHost::SetTabPanelVisible(HostControl *c, bool visible)
{
    // Only recorded for GetTabPanelVisible; the window itself is neither shown nor hidden.
    c->tabPanelVisible = visible;
}


HostControl *StandInHost::FindControl(HostInstance instance)
{
    // Linear search by instance pointer; null when no live control has it.
    for (HostControl *c : controls)
        if (c->instance == instance)
            return c;
    return nullptr;
}
