// BevelButton: a push, toggle or sticky button with caption, icon, bevel
// rings and an optional popup menu; also an action source for
// actionNotificationReceiver objects.
#include "bevelbutton.h"

#include "popuparrow.h"
#include "../frame.h"
#include "../paint.h"
#include "../theme.h"

#include <string.h>

// Shared by every bevel button; open while any bevel button lives.
static ClassTheme g_bevelButtonTheme = {L"Toolbar", NULL, 0, 0};

// Positions of the event rows below.
enum { kMouseUpEvent, kMouseDownEvent, kActionEvent };

// Menu row n carries the command identifier kFirstMenuId + n.
static const UINT kFirstMenuId = 1000;

// The button whose popup menu is open. The menu's loop runs inside
// OnMouseDown, and the host may destroy the button before it returns.
static HostInstance g_menuInstance;

static const COLORREF kPushedAccent = RGB(85, 85, 85);
static const COLORREF kWhite = RGB(255, 255, 255);

// No caption can show taller glyphs than a control is high, and rasterising
// glyphs of a hundred thousand pixels can take the system down.
static const int kMaxFontPixels = 4096;

BevelButtonData *BevelData(HostInstance instance)
{
    return InstanceData<BevelButtonData>(instance, g_bevelButtonDefinition);
}

static int ClampInt(long long v, int low, int high)
{
    return (int)(v < low ? low : v > high ? high : v);
}

// ---------------------------------------------------------------------------
// Icon and font

static void ReleaseIcon(BevelButtonData *data)
{
    if (!data->icon)
        return;
    host::UnlockPictureDescription(data->icon);
    host::UnlockObject(data->icon);
    data->icon = nullptr;
}

// Whole names only, ASCII letters in either case.
static bool SameFontName(const char *a, const char *b)
{
    for (;; a++, b++) {
        char x = *a, y = *b;
        if (x >= 'a' && x <= 'z')
            x = (char)(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = (char)(y - 'a' + 'A');
        if (x != y)
            return false;
        if (!x)
            return true;
    }
}

// Mac font names the host's programs use, and the Windows faces that stand in
// for them.
static const struct {
    const char *given;
    const char *face;
    bool smallSystem;
} kFontNames[] = {
    {"System", "MS Sans Serif", false},
    {"Application", "MS Sans Serif", false},
    {"Geneva", "MS Sans Serif", false},
    {"SmallSystem", "Times New Roman", true},
    {"Courier", "Courier New", false},
    {"Times", "Times New Roman", false},
    {"Helvetica", "Arial", false},
    {"Osaka", "MS UI Gothic", false},
};

// ---------------------------------------------------------------------------
// Caption text

int StripAmpersands(const char *text, int length, char *out)
{
    int n = 0;
    for (int i = 0; i < length; i++) {
        if (text[i] == '&') {
            if (i + 1 < length && text[i + 1] == '&')
                out[n++] = text[++i];
            continue;
        }
        out[n++] = text[i];
    }
    out[n] = 0;
    return n;
}

char AcceleratorLetter(const char *text)
{
    char letter = 0;
    for (const char *p = text; p && *p; p++) {
        if (*p != '&')
            continue;
        if (p[1] == '&') {
            p++;
            continue;
        }
        letter = p[1];
        if (letter >= 'a' && letter <= 'z')
            letter = (char)(letter - 'a' + 'A');
        if (!letter)
            break;
    }
    return letter;
}

// ---------------------------------------------------------------------------
// Drawing

// Two joined lines, the last point excluded: what MoveToEx and two LineTo
// paint, in one call, and without moving the current position.
static void Line3(HDC dc, DcPenScope &pen, COLORREF colour, int x0, int y0, int x1, int y1, int x2, int y2)
{
    const POINT points[3] = {{x0, y0}, {x1, y1}, {x2, y2}};
    pen.SetColour(colour);
    Polyline(dc, points, 3);
}

// A control smaller than its frame leaves the face inverted: it has no
// pixels, and GDI would paint the mirrored rectangle, outside the control.
static void FillFace(HDC dc, const RECT &k, COLORREF fill)
{
    if (!IsEmptyRect(k))
        FillColour(dc, &k, fill);
}

// Black frame, bevel + 1 rings inward, the face. Leaves *k inside the rings.
static void DrawClassicBackground(HDC dc, const BevelButtonData *data, const RECT &r, RECT *k, COLORREF fill)
{
    bool in = data->pressed || data->value;
    FrameRect(dc, &r, (HBRUSH)GetStockObject(BLACK_BRUSH));
    // The rings are drawn with the DC's own pen in their colours: no pen is
    // made or deleted, and the colours are read afresh on every draw.
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF dark = GetSysColor(in ? COLOR_BTNFACE : COLOR_BTNSHADOW);
    DcPenScope pen(dc);
    // A ring on a collapsed rectangle only paints over the rings already
    // there, so a huge "Bevel" stops where the button ends.
    long long rings = (long long)data->bevel + 1;
    for (long long i = 0; i < rings && !IsEmptyRect(*k); i++) {
        int l = k->left, t = k->top, rr = k->right, b = k->bottom;
        // The pushed-in accent covers every pixel of the ring's light edge
        // (one more at the bottom), so that edge is only drawn raised.
        if (!in)
            Line3(dc, pen, light, l, b - 1, l, t, rr, t);
        Line3(dc, pen, dark, l + 1, b - 1, rr - 1, b - 1, rr - 1, t);
        if (in)
            Line3(dc, pen, kPushedAccent, l, b, l, t, rr, t);
        InflateRect(k, -1, -1);
    }
    FillFace(dc, *k, fill);
}

static void DrawClassicDisabledBackground(HDC dc, const RECT &r, const RECT &k, COLORREF fill)
{
    FrameRect(dc, &r, (HBRUSH)GetStockObject(DKGRAY_BRUSH));
    FillFace(dc, k, fill);
}

static int ThemedState(const BevelButtonData *data)
{
    if (data->pressed)
        return TS_PRESSED;
    if (data->value)
        return data->hot ? TS_HOTCHECKED : TS_CHECKED;
    return data->hot ? TS_HOT : TS_NORMAL;
}

static void DrawThemedBackground(HostInstance instance, HDC dc, const BevelButtonData *data, const RECT &r,
                                 const RECT &k)
{
    int state = ThemedState(data);
    // Only the normal toolbar button is see-through.
    if (state == TS_NORMAL) {
        HWND control = host::GetControlHandle(instance);
        if (HWND tab = FindTabControlAncestor(control)) {
            RECT t;
            GetWindowRect(tab, &t);
            HWND window = host::GetWindowHandle(host::GetControlWindow(instance));
            ScreenToClient(window, reinterpret_cast<POINT *>(&t.left));
            ScreenToClient(window, reinterpret_cast<POINT *>(&t.right));
            t.right = t.left + (r.right - r.left);
            t.bottom = t.top + (r.bottom - r.top);
            ThemeDrawParentBackground(control, dc, &t);
        } else {
            ThemeDrawParentBackground(control, dc, NULL);
        }
    }
    // A button smaller than its frame has no face for the toolbar button; the
    // style would paint the mirrored rectangle, outside the control.
    if (k.right > k.left && k.bottom > k.top)
        ThemeDrawBackground(g_bevelButtonTheme.handle, dc, TP_BUTTON, state, &k, NULL);
}

static void DescribeCaptionFont(HDC dc, const BevelButtonData *data, LOGFONTA *font)
{
    int height;
    if (!data->smallSystemFont) {
        height = data->textSize ? ClampInt(-(long long)data->textSize, -kMaxFontPixels, kMaxFontPixels) : -12;
    } else {
        int size = ClampInt(data->textSize, -kMaxFontPixels, kMaxFontPixels);
        // Rounded to a double before truncating, as on a 53-bit FPU: with
        // the x87's extra bits 18 would give 11 points instead of 12.
        volatile double scaled = size * 0.6666666666666666;
        int points = size ? (int)scaled : 8;
        height = -ClampInt(MulDiv(points, GetDeviceCaps(dc, LOGPIXELSY), 72), -kMaxFontPixels, kMaxFontPixels);
    }
    // Zero-filled whole, so that two descriptions compare byte for byte.
    memset(font, 0, sizeof *font);
    font->lfHeight = height;
    font->lfWeight = data->bold ? FW_BOLD : FW_NORMAL;
    font->lfItalic = data->italic;
    font->lfUnderline = data->underline;
    font->lfCharSet = (BYTE)host::GetWin32Charset();
    lstrcpynA(font->lfFaceName, HostStringText(data->textFont), LF_FACESIZE);
}

// The instance's caption font for this draw. It is made again only when its
// description changed ("TextFont", "TextSize", "Bold", "Italic", "Underline",
// the host's character set, or the resolution behind the small system font),
// since making a font costs more than the rest of a classic draw. Without a
// cache block (memory was short) a font is made for this draw alone and
// *temporary says so.
static HFONT CaptionFontFor(HDC dc, const BevelButtonData *data, bool *temporary)
{
    LOGFONTA wanted;
    DescribeCaptionFont(dc, data, &wanted);
    CaptionFont *kept = data->font;
    *temporary = !kept;
    if (!kept)
        return CreateFontIndirectA(&wanted);
    if (kept->handle && memcmp(&kept->description, &wanted, sizeof wanted) == 0)
        return kept->handle;
    if (kept->handle)
        DeleteObject(kept->handle);
    kept->handle = CreateFontIndirectA(&wanted);
    kept->description = wanted;
    return kept->handle;
}

static void FreeCaptionFont(BevelButtonData *data)
{
    if (CaptionFont *kept = data->font) {
        if (kept->handle)
            DeleteObject(kept->handle);
        free(kept);
        data->font = nullptr;
    }
}

// A top-left corner, in 64 bits until it is clamped into a host rectangle.
struct Place {
    long long x, y;
};

static Place PlaceIcon(const BevelButtonData *data, const RECT &k, int iw, int ih)
{
    long long left = k.left + (long long)data->iconDX;
    long long right = (long long)k.right - iw - data->iconDX;
    long long top = k.top + (long long)data->iconDY;
    long long bottom = (long long)k.bottom - ih - data->iconDY;
    Place p = {k.left + ((long long)k.right - k.left - iw) / 2, k.top + ((long long)k.bottom - k.top - ih) / 2};
    switch (data->iconAlign) {
    case 0: case 2: p.x = left; break;
    case 1: break;
    case 3: p.x = right; break;
    case 4: p.y = top; break;
    case 5: p.y = bottom; break;
    case 6: p.x = left; p.y = top; break;
    case 7: p.x = left; p.y = bottom; break;
    case 8: p.x = right; p.y = top; break;
    case 9: p.x = right; p.y = bottom; break;
    default: break;   // unknown alignments keep the icon centred
    }
    return p;
}

// The menu indicator: the popup arrow's glyphs in the classic look, a small
// triangle of our own on the toolbar button.
static void DrawMenuIndicator(HostObject graphics, HDC dc, const BevelButtonData *data, const RECT &k)
{
    if (data->hasMenu != 1 && data->hasMenu != 2)
        return;
    if (!g_bevelButtonTheme.handle) {
        HostRect at;
        if (data->hasMenu == 1)
            at = HostRect{Clamp16(k.bottom - 6), Clamp16(k.right - 10), Clamp16(k.bottom - 2), Clamp16(k.right - 2)};
        else
            at = HostRect{Clamp16(k.bottom - 10), Clamp16(k.right - 6), Clamp16(k.bottom - 2), Clamp16(k.right - 2)};
        DrawPopupArrow(graphics, at, data->hasMenu == 1 ? 3 : 0);
        return;
    }
    int m = k.top + (k.bottom - k.top) / 2;
    POINT p[3];
    if (data->hasMenu == 1) {
        p[0] = POINT{k.right - 10, m - 1};
        p[1] = POINT{k.right - 6, m - 1};
        p[2] = POINT{k.right - 8, m + 1};
    } else {
        p[0] = POINT{k.right - 8, m - 2};
        p[1] = POINT{k.right - 6, m};
        p[2] = POINT{k.right - 8, m + 2};
    }
    HGDIOBJ old = SelectObject(dc, GetStockObject(BLACK_BRUSH));
    Polygon(dc, p, 3);
    SelectObject(dc, old);
}

// The host's clip, saved while icon, caption and menu indicator are clipped
// to the face. `applied` is false when the host's clip could not be saved:
// then the face clip was not set and those three are left out.
struct FaceClip {
    HRGN saved;
    int hadClip;
    bool applied;
};

// Icon, caption and menu indicator stay inside the face and inside the clip
// the host set, so they never land where the host did not mean to repaint.
static FaceClip ClipToFace(HDC dc, const RECT &k)
{
    FaceClip clip;
    clip.saved = CreateRectRgn(0, 0, 0, 0);
    clip.hadClip = clip.saved ? GetClipRgn(dc, clip.saved) : -1;
    RECT face = k;
    if (face.right < face.left)
        face.right = face.left;
    if (face.bottom < face.top)
        face.bottom = face.top;
    clip.applied =
        clip.hadClip != -1 && IntersectClipRect(dc, face.left, face.top, face.right, face.bottom) != ERROR;
    return clip;
}

// Only a clip that was really there comes back; none means no clip at all.
static void RestoreHostClip(HDC dc, const FaceClip &clip)
{
    if (clip.applied)
        SelectClipRgn(dc, clip.hadClip == 1 ? clip.saved : NULL);
    if (clip.saved)
        DeleteObject(clip.saved);
}

// Black frame and rings, the toolbar button, or the disabled frame; on
// return *k is the face inside them.
static void DrawBackground(HostInstance instance, HDC dc, const BevelButtonData *data, const RECT &r, RECT *k,
                           bool enabled, bool themed)
{
    bool in = data->pressed || data->value;
    const COLORREF fill = GetSysColor(in ? COLOR_BTNSHADOW : COLOR_BTNFACE);
    if (enabled && !themed)
        DrawClassicBackground(dc, data, r, k, fill);
    else if (enabled)
        DrawThemedBackground(instance, dc, data, r, *k);
    else if (!themed)
        DrawClassicDisabledBackground(dc, r, *k, fill);
}

// The caption's size in the selected font, as shown: "&" marks dropped.
struct CaptionSize {
    long long w, h;
};

static CaptionSize MeasureCaption(HDC dc, const char *shown, int length)
{
    TEXTMETRICA tm = {};
    GetTextMetricsA(dc, &tm);
    SIZE extent = {0, 0};
    if (char *stripped = AllocZeroed<char>(length + 1)) {
        int n = StripAmpersands(shown, length, stripped);
        GetTextExtentPoint32A(dc, stripped, n, &extent);
        free(stripped);
    }
    CaptionSize size = {extent.cx, tm.tmAscent + tm.tmDescent + tm.tmExternalLeading};
    return size;
}

// Where the caption's top-left corner goes: centred in the face, then moved
// by "CaptionPlacement" around the icon (when one is shown) or else by
// "CaptionAlign" and "CaptionDelta".
static Place PlaceCaption(const BevelButtonData *data, const RECT &k, CaptionSize size, const Place *icon)
{
    long long w = size.w, h = size.h;
    Place at = {k.left + ((long long)k.right - k.left - w) / 2, k.top + ((long long)k.bottom - k.top - h) / 2};
    bool besideIcon = false;
    if (icon) {
        int iw = data->pictureDescription.width, ih = data->pictureDescription.height;
        switch (data->captionPlacement) {
        case 2: at.x = icon->x + iw + data->captionDelta; besideIcon = true; break;
        case 3: at.x = icon->x - w - data->captionDelta; besideIcon = true; break;
        case 4: at.y = icon->y + ih + 2; break;
        case 5: at.y = icon->y - h - 2; break;
        default: break;
        }
    }
    if (!besideIcon) {
        if (data->captionAlign == 0 || data->captionAlign == 2)
            at.x = k.left + (long long)data->captionDelta;
        else if (data->captionAlign == 1)
            at.x = k.right - w - data->captionDelta;
    }
    return at;
}

// A pressed icon moves one pixel down and right.
static void DrawButtonIcon(HDC dc, const BevelButtonData *data, Place p)
{
    int iw = data->pictureDescription.width, ih = data->pictureDescription.height;
    int shift = data->pressed ? 1 : 0;
    HostRect at = {Clamp16(p.y + shift), Clamp16(p.x + shift), Clamp16(p.y + ih + shift), Clamp16(p.x + iw + shift)};
    uint32_t option = static_cast<const HostPictureHeader *>(data->icon)->drawOption;
    host::DrawPicturePrimitive(dc, data->icon, &at, option);
}

// Disabled: embossed, a highlight copy one pixel down and right under the
// shadow-coloured text. Pressed: moved one pixel down and right, white on
// the classic face. The DC's text settings come back as they were.
static void DrawCaption(HDC dc, const BevelButtonData *data, const char *shown, int length, RECT t, bool enabled,
                        bool themed)
{
    int oldMode = SetBkMode(dc, TRANSPARENT);
    UINT oldAlign = SetTextAlign(dc, 0);
    COLORREF oldColour = GetTextColor(dc);
    if (!enabled) {
        SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
        RECT raised = {t.left + 1, t.top + 1, t.right, t.bottom};
        DrawTextA(dc, shown, length, &raised, DT_SINGLELINE | DT_NOCLIP);
        SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
    } else {
        SetTextColor(dc, data->pressed && !themed ? kWhite : GetSysColor(COLOR_BTNTEXT));
    }
    if (data->pressed)
        OffsetRect(&t, 1, 1);
    DrawTextA(dc, shown, length, &t, DT_SINGLELINE | DT_NOCLIP);
    SetTextAlign(dc, oldAlign);
    SetBkMode(dc, oldMode);
    SetTextColor(dc, oldColour);
}

// Paints the whole button. With no graphics it borrows the control's own, to
// show a change of the pressed look at once.
static void DrawBevelButton(HostInstance instance, HostObject graphics, const BevelButtonData *data,
                            const HostRect &bounds)
{
    // GDI would paint an inverted rectangle mirrored, outside the control.
    if (IsEmptyRect(bounds))
        return;
    HostString text = host::InterpretConstantValue(data->caption);
    bool borrowed = !graphics;
    if (borrowed)
        graphics = host::GetControlGraphics(instance);
    HDC dc = graphics ? host::GraphicsDC(graphics) : NULL;
    if (!dc) {
        if (borrowed)
            host::UnlockObject(graphics);
        host::UnlockString(text);
        return;
    }

    RECT r;
    SetRect(&r, bounds.left, bounds.top, bounds.right, bounds.bottom);
    RECT k = r;
    InflateRect(&k, -1, -1);
    bool enabled = host::GetControlEnabled(instance);
    bool themed = g_bevelButtonTheme.handle != NULL;
    DrawBackground(instance, dc, data, r, &k, enabled, themed);

    FaceClip clip = ClipToFace(dc, k);
    bool temporaryFont;
    HFONT font = CaptionFontFor(dc, data, &temporaryFont);
    HGDIOBJ oldFont = SelectObject(dc, font);
    const char *shown = HostStringText(text);
    int length = clip.applied ? HostStringLength(text) : 0;
    CaptionSize size = MeasureCaption(dc, shown, length);
    bool showIcon = data->icon && clip.applied;
    Place icon = {0, 0};
    if (showIcon)
        icon = PlaceIcon(data, k, data->pictureDescription.width, data->pictureDescription.height);
    Place at = PlaceCaption(data, k, size, showIcon ? &icon : nullptr);
    if (showIcon)
        DrawButtonIcon(dc, data, icon);
    RECT t = {Clamp16(at.x), Clamp16(at.y), r.right, r.bottom};
    DrawCaption(dc, data, shown, length, t, enabled, themed);
    // The indicator sits in the face's bottom-right corner; a button too
    // small to hold it shows only what fits in the face.
    if (clip.applied)
        DrawMenuIndicator(graphics, dc, data, k);
    RestoreHostClip(dc, clip);

    SelectObject(dc, oldFont);
    if (temporaryFont)
        DeleteObject(font);
    if (borrowed)
        host::UnlockObject(graphics);
    host::UnlockString(text);
}

static void DrawNow(HostInstance instance, const BevelButtonData *data)
{
    HostRect bounds;
    host::GetControlBounds(instance, &bounds);
    DrawBevelButton(instance, nullptr, data, bounds);
}

// ---------------------------------------------------------------------------
// Popup menu

// The popup menu of the rows; answers whether a row was chosen.
static bool RunPopupMenu(HostInstance instance, BevelButtonData *data)
{
    HMENU menu = CreatePopupMenu();
    UINT id = kFirstMenuId;
    for (MenuRow *row = data->rows; row; row = row->next, id++) {
        if (row->isSeparator)
            AppendMenuA(menu, MF_SEPARATOR, id, NULL);
        else
            AppendMenuA(menu, id == kFirstMenuId + data->menuValue ? MF_CHECKED : MF_STRING, id,
                        HostStringText(row->text));
    }
    HostRect bounds;
    host::GetControlBounds(instance, &bounds);
    POINT at = data->hasMenu == 1 ? POINT{bounds.left, bounds.bottom} : POINT{bounds.right, bounds.top};
    HWND window = host::GetWindowHandle(host::GetControlWindow(instance));
    ClientToScreen(window, &at);
    g_menuInstance = instance;
    UINT chosen = (UINT)TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, 0, window, NULL);
    DestroyMenu(menu);
    bool destroyed = g_menuInstance != instance;
    g_menuInstance = NULL;
    if (destroyed)
        return false;   // its data is gone
    data->pressed = false;
    DrawNow(instance, data);
    if (chosen < kFirstMenuId)
        return false;
    data->menuValue = (int16_t)(chosen - kFirstMenuId);
    return true;
}

// ---------------------------------------------------------------------------
// Behaviour, getters, setters and methods

extern "C" {

static void PLUGIN_CALL BevelOnCreate(HostInstance instance)
{
    BevelButtonData *data = BevelData(instance);
    if (!data)
        return;
    data->caption = host::DefaultControlCaption();
    data->captionPlacement = 1;
    data->captionAlign = 3;
    data->textFont = host::DefaultControlFont();
    data->smallSystemFont = CompareNoCase(HostStringText(data->textFont), "SmallSystem") == 0;
    data->textSize = host::DefaultControlFontSize();
    data->hot = false;
    data->mouseHandled = false;
    // Made now, on the screen's resolution, so that drawing finds it ready.
    if ((data->font = AllocZeroed<CaptionFont>()) != nullptr) {
        HDC screen = GetDC(NULL);
        bool temporary;
        CaptionFontFor(screen, data, &temporary);
        ReleaseDC(NULL, screen);
    }
    ClassThemeCreated(&g_bevelButtonTheme);
}

static void PLUGIN_CALL BevelOnDestroy(HostInstance instance)
{
    BevelButtonData *data = BevelData(instance);
    if (!data)
        return;
    // Destroyed while its popup menu is open: the menu closes, and the press
    // that opened it returns without touching this button again.
    if (g_menuInstance == instance) {
        g_menuInstance = NULL;
        EndMenu();
    }
    host::UnlockString(data->caption);
    data->caption = nullptr;
    host::UnlockString(data->textFont);
    data->textFont = nullptr;
    DeleteAllRowsOf(data);
    ReleaseIcon(data);
    ReleaseAllReceivers(data);
    FreeCaptionFont(data);
    ClassThemeDestroyed(&g_bevelButtonTheme);
}

static void PLUGIN_CALL BevelOnRedraw(HostInstance instance, HostObject graphics)
{
    BevelButtonData *data = BevelData(instance);
    if (!data)
        return;
    HostRect bounds;
    host::GetControlBounds(instance, &bounds);
    DrawBevelButton(instance, graphics, data, bounds);
}

static bool PLUGIN_CALL BevelOnMouseDown(HostInstance instance, int x, int y)
{
    BevelButtonData *data = BevelData(instance);
    if (!data || !host::GetControlEnabled(instance))
        return true;
    data->pressed = true;
    DrawNow(instance, data);

    char letter = AcceleratorLetter(HostStringText(data->caption));
    bool accelerator = letter && (GetKeyState(VK_MENU) & 0x8000) && (GetKeyState((unsigned char)letter) & 0x8000);
    if (accelerator) {
        data->mouseHandled = false;
        if (!data->hasMenu) {
            RaiseEvent(instance, g_bevelButtonDefinition, kActionEvent);
            data->pressed = false;
            host::InvalidateControl(instance);
        }
    } else {
        data->mouseHandled = RaiseMouseEventBool(instance, g_bevelButtonDefinition, kMouseDownEvent, x, y);
    }
    if (!data->hasMenu)
        return true;
    if (RunPopupMenu(instance, data))
        RaiseEvent(instance, g_bevelButtonDefinition, kActionEvent);
    return false;
}

static void PLUGIN_CALL BevelOnMouseDrag(HostInstance instance, int x, int y)
{
    BevelButtonData *data = BevelData(instance);
    if (!data || data->hasMenu || !host::GetControlEnabled(instance))
        return;
    HostRect bounds;
    host::GetControlBounds(instance, &bounds);
    bool inside = InHostRect(x, y, bounds);
    if (inside == (data->pressed != 0))
        return;
    data->pressed = inside;
    DrawBevelButton(instance, nullptr, data, bounds);
}

static void PLUGIN_CALL BevelOnMouseUp(HostInstance instance, int x, int y)
{
    BevelButtonData *data = BevelData(instance);
    if (!data || !host::GetControlEnabled(instance))
        return;
    HostRect bounds;
    host::GetControlBounds(instance, &bounds);
    if (data->hasMenu) {
        data->pressed = false;
        DrawBevelButton(instance, nullptr, data, bounds);
        return;
    }
    if (!data->pressed)
        return;
    data->pressed = false;
    if (data->buttonType == 1)
        data->value = !data->value;
    else if (data->buttonType == 2)
        data->value = true;
    DrawBevelButton(instance, nullptr, data, bounds);
    if (data->mouseHandled)
        data->mouseHandled = RaiseMouseEventBool(instance, g_bevelButtonDefinition, kMouseUpEvent, x, y);
    if (!data->mouseHandled)
        RaiseEvent(instance, g_bevelButtonDefinition, kActionEvent);
    data->mouseHandled = false;
    NotifyActionReceivers(data);
}

static void PLUGIN_CALL BevelOnMouseEnter(HostInstance instance)
{
    BevelButtonData *data = BevelData(instance);
    if (!data || !g_bevelButtonTheme.handle)
        return;
    data->hot = true;
    host::InvalidateControl(instance);
}

static void PLUGIN_CALL BevelOnMouseExit(HostInstance instance)
{
    BevelButtonData *data = BevelData(instance);
    if (!data || !g_bevelButtonTheme.handle)
        return;
    data->hot = false;
    host::InvalidateControl(instance);
}

static void PLUGIN_CALL BevelOnPropertyChanging(HostInstance instance)
{
    host::InvalidateControl(instance);
}

static void PLUGIN_CALL BevelOnPlacedInEditor(HostInstance instance)
{
    BevelButtonData *data = BevelData(instance);
    if (!data)
        return;
    host::UnlockString(data->textFont);
    data->textFont = host::DefaultControlFont();
    data->textSize = host::DefaultControlFontSize();
}

// The caller gets its own lock.
static HostString PLUGIN_CALL BevelCaptionGetter(HostInstance instance, int32_t)
{
    BevelButtonData *data = BevelData(instance);
    if (!data)
        return nullptr;
    host::LockString(data->caption);
    return data->caption;
}

static void PLUGIN_CALL BevelCaptionSetter(HostInstance instance, int32_t, HostString caption)
{
    BevelButtonData *data = BevelData(instance);
    if (!data)
        return;
    // Lock first: the new caption may be the one already held.
    host::LockString(caption);
    host::UnlockString(data->caption);
    data->caption = caption;
    host::InvalidateControl(instance);
    host::SetAccelerator(instance, caption);
}

// CaptionAlign, CaptionPlacement, CaptionDelta, IconAlign, IconDX, IconDY:
// the row's param is the field's offset, and every one of them is 32 bits.
static void PLUGIN_CALL BevelPlainSetter(HostInstance instance, int32_t param, int32_t value)
{
    BevelButtonData *data = BevelData(instance);
    if (!data)
        return;
    switch (param) {
    case offsetof(BevelButtonData, captionAlign): data->captionAlign = value; break;
    case offsetof(BevelButtonData, captionPlacement): data->captionPlacement = value; break;
    case offsetof(BevelButtonData, captionDelta): data->captionDelta = value; break;
    case offsetof(BevelButtonData, iconAlign): data->iconAlign = value; break;
    case offsetof(BevelButtonData, iconDX): data->iconDX = value; break;
    case offsetof(BevelButtonData, iconDY): data->iconDY = value; break;
    default: return;
    }
    host::InvalidateControl(instance);
}

static void PLUGIN_CALL BevelIconSetter(HostInstance instance, int32_t, HostObject icon)
{
    BevelButtonData *data = BevelData(instance);
    if (!data)
        return;
    // Lock the new icon before letting go of the old one, which may be the same.
    host::LockObject(icon);
    ReleaseIcon(data);
    data->icon = icon;
    if (icon)
        host::LockPictureDescription(icon, &data->pictureDescription);
    host::InvalidateControl(instance);
}

static void PLUGIN_CALL BevelValueSetter(HostInstance instance, int32_t, int32_t value)
{
    BevelButtonData *data = BevelData(instance);
    if (!data)
        return;
    data->value = (uint8_t)value;
    host::InvalidateControl(instance);
}

static int32_t PLUGIN_CALL BevelMenuValueGetter(HostInstance instance, int32_t)
{
    BevelButtonData *data = BevelData(instance);
    return data ? data->menuValue : 0;
}

// The menu is built only when it opens, so no redraw.
static void PLUGIN_CALL BevelMenuValueSetter(HostInstance instance, int32_t, int32_t value)
{
    if (BevelButtonData *data = BevelData(instance))
        data->menuValue = (int16_t)value;
}

static void PLUGIN_CALL BevelFontSetter(HostInstance instance, int32_t, HostString name)
{
    BevelButtonData *data = BevelData(instance);
    if (!data)
        return;
    const char *given = HostStringText(name);
    HostString stored = nullptr;
    bool smallSystem = false;
    bool mapped = false;
    for (const auto &f : kFontNames) {
        if (SameFontName(given, f.given)) {
            stored = host::BuildString(f.face, (int)strlen(f.face));
            smallSystem = f.smallSystem;
            mapped = true;
            break;
        }
    }
    if (!mapped) {
        // Locked before the old name goes: it may be the same string.
        stored = name;
        host::LockString(stored);
    }
    host::UnlockString(data->textFont);
    data->textFont = stored;
    data->smallSystemFont = smallSystem;
    host::InvalidateControl(instance);
}

}  // extern "C"

static const char *const kBevelEntries[] = {"=#468", "=#469", "=#470"};
static const char *const kButtonTypeEntries[] = {"=#471", "=#472", "=#473"};
static const char *const kIconAlignEntries[] = {"=#474", "=#475", "=#476", "=#477", "=#478",
                                                "=#479", "=#480", "=#481", "=#482", "=#483"};
static const char *const kCaptionAlignEntries[] = {"=#484", "=#485", "=#486", "=#487"};
static const char *const kCaptionPlacementEntries[] = {"=#488", "=#489", "=#490", "=#491", "=#492", "=#493"};
static const char *const kHasMenuEntries[] = {"=#494", "=#495", "=#496"};

#define ENTRIES(a) CountOf(a), a
#define NO_ENTRIES 0, nullptr

static PropertyDefinition g_bevelProperties[] = {
    {"Appearance", "Caption", "String", kPropertyPlain, PLUGIN_FN(BevelCaptionGetter), PLUGIN_FN(BevelCaptionSetter), 0, 0, NO_ENTRIES},
    {"Appearance", "CaptionAlign", "Integer", kPropertyRedraws, PLUGIN_DIRECT, PLUGIN_FN(BevelPlainSetter), offsetof(BevelButtonData, captionAlign), 0, ENTRIES(kCaptionAlignEntries)},
    {"Appearance", "CaptionPlacement", "Integer", kPropertyRedraws, PLUGIN_DIRECT, PLUGIN_FN(BevelPlainSetter), offsetof(BevelButtonData, captionPlacement), 0, ENTRIES(kCaptionPlacementEntries)},
    {"Appearance", "CaptionDelta", "Integer", kPropertyRedraws, PLUGIN_DIRECT, PLUGIN_FN(BevelPlainSetter), offsetof(BevelButtonData, captionDelta), 0, NO_ENTRIES},
    {"Appearance", "Icon", "Picture", kPropertyRedraws, PLUGIN_DIRECT, PLUGIN_FN(BevelIconSetter), offsetof(BevelButtonData, icon), 0, NO_ENTRIES},
    {"Appearance", "IconAlign", "Integer", kPropertyRedraws, PLUGIN_DIRECT, PLUGIN_FN(BevelPlainSetter), offsetof(BevelButtonData, iconAlign), 0, ENTRIES(kIconAlignEntries)},
    {"Appearance", "IconDX", "Integer", kPropertyRedraws, PLUGIN_DIRECT, PLUGIN_FN(BevelPlainSetter), offsetof(BevelButtonData, iconDX), 0, NO_ENTRIES},
    {"Appearance", "IconDY", "Integer", kPropertyRedraws, PLUGIN_DIRECT, PLUGIN_FN(BevelPlainSetter), offsetof(BevelButtonData, iconDY), 0, NO_ENTRIES},
    {"Appearance", "Bevel", "Integer", kPropertyRedraws, PLUGIN_DIRECT, PLUGIN_DIRECT, offsetof(BevelButtonData, bevel), 0, ENTRIES(kBevelEntries)},
    {"Appearance", "HasMenu", "Integer", kPropertyRedraws, PLUGIN_DIRECT, PLUGIN_DIRECT, offsetof(BevelButtonData, hasMenu), 0, ENTRIES(kHasMenuEntries)},
    {"Initial State", "Value", "Boolean", kPropertyRedraws, PLUGIN_DIRECT, PLUGIN_FN(BevelValueSetter), offsetof(BevelButtonData, value), 0, NO_ENTRIES},
    {"Initial State", "MenuValue", "Integer", kPropertyRedraws, PLUGIN_FN(BevelMenuValueGetter), PLUGIN_FN(BevelMenuValueSetter), 0, 0, NO_ENTRIES},
    {"Behavior", "ButtonType", "integer", kPropertyRedraws, PLUGIN_DIRECT, PLUGIN_DIRECT, offsetof(BevelButtonData, buttonType), 0, ENTRIES(kButtonTypeEntries)},
    {"Font", "TextFont", "string", kPropertyRedraws, PLUGIN_DIRECT, PLUGIN_FN(BevelFontSetter), offsetof(BevelButtonData, textFont), 0, NO_ENTRIES},
    {"Font", "TextSize", "integer", kPropertyRedraws, PLUGIN_DIRECT, PLUGIN_DIRECT, offsetof(BevelButtonData, textSize), 0, NO_ENTRIES},
    {"Font", "Bold", "boolean", kPropertyRedraws, PLUGIN_DIRECT, PLUGIN_DIRECT, offsetof(BevelButtonData, bold), 0, NO_ENTRIES},
    {"Font", "Italic", "boolean", kPropertyRedraws, PLUGIN_DIRECT, PLUGIN_DIRECT, offsetof(BevelButtonData, italic), 0, NO_ENTRIES},
    {"Font", "Underline", "boolean", kPropertyRedraws, PLUGIN_DIRECT, PLUGIN_DIRECT, offsetof(BevelButtonData, underline), 0, NO_ENTRIES},
};

static MethodDefinition g_bevelMethods[] = {
    {PLUGIN_FN(BevelDeleteAllRows), nullptr, "DeleteAllRows"},
    {PLUGIN_FN(BevelAddRow), nullptr, "AddRow(text As String)"},
    {PLUGIN_FN(BevelAddSeparator), nullptr, "AddSeparator"},
    {PLUGIN_FN(BevelRemoveRow), nullptr, "RemoveRow(row As Integer)"},
    {PLUGIN_FN(BevelInsertRow), nullptr, "InsertRow(row As Integer, text As String)"},
    {PLUGIN_FN(BevelListGet), PLUGIN_FN(BevelListAssign), "List(row As Integer) As String"},
    {PLUGIN_FN(BevelAddReceiver), nullptr, "addActionNotificationReceiver(receiver As actionNotificationReceiver)"},
    {PLUGIN_FN(BevelRemoveReceiver), nullptr, "removeActionNotificationReceiver(receiver As actionNotificationReceiver)"},
};

// Raised in this order of rows: index 0 MouseUp, 1 MouseDown, 2 Action.
static EventDefinition g_bevelEvents[] = {
    {"MouseUp(X As Integer, Y As Integer) As Boolean", 0},
    {"MouseDown(X As Integer, Y As Integer) As Boolean", 0},
    {"Action", 0},
};

static BindingDescription g_bevelBindings[] = {
    {"ActionSource", "%1 pressed", ""},
};

static ControlBehaviour g_bevelBehaviour = {
    BevelOnCreate,           // OnCreate
    BevelOnDestroy,          // OnDestroy
    BevelOnRedraw,           // OnRedraw
    BevelOnMouseDown,        // OnMouseDown
    BevelOnMouseDrag,        // OnMouseDrag
    BevelOnMouseUp,          // OnMouseUp
    nullptr, nullptr, nullptr, nullptr,
    SharedOnClose,           // OnClose
    nullptr,                 // OnIdle
    BevelOnRedraw,           // OnDrawInto: the same picture into the host's graphics
    nullptr,
    BevelOnPropertyChanging, // OnPropertyChanging
    BevelOnPlacedInEditor,   // OnPlacedInEditor
    BevelOnMouseEnter,       // OnMouseEnter
    BevelOnMouseExit,        // OnMouseExit
    nullptr,                 // OnMouseMove
    {},
};

ControlDefinition g_bevelButtonDefinition = {
    kControlRecordVersion, "BevelButton", sizeof(BevelButtonData), kEveryControlFlag | kOpaqueControlFlag, 172, 173, 60, 22,
    g_bevelProperties, CountOf(g_bevelProperties),
    g_bevelMethods, CountOf(g_bevelMethods),
    g_bevelEvents, CountOf(g_bevelEvents),
    &g_bevelBehaviour,
    0, nullptr, 0,
    "ActionSource",
    g_bevelBindings, CountOf(g_bevelBindings),
};
