// BevelButton's caption: its font, shared by description between buttons,
// its measure, kept per instance, and its drawing.
#include "bevelbutton_caption.h"

#include "../frame.h"
#include "../pixel_cache.h"

#include <string.h>

static const COLORREF kWhite = RGB(255, 255, 255);

// No caption can show taller glyphs than a control is high, and rasterising
// glyphs of a hundred thousand pixels can take the system down.
static const int kMaxFontPixels = 4096;

static int ClampInt(long long v, int low, int high)
{
    return (int)(v < low ? low : v > high ? high : v);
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

struct SharedFont {
    SharedFont *next;
    LOGFONTA description;
    HFONT font;
    int users;
};

// Every caption font in use, with its users.
static SharedFont *g_fonts;

static SharedFont *AcquireFont(const LOGFONTA &description)
{
    for (SharedFont *f = g_fonts; f; f = f->next)
        if (memcmp(&f->description, &description, sizeof description) == 0) {
            f->users++;
            return f;
        }
    SharedFont *f = AllocZeroed<SharedFont>();
    if (!f)
        return nullptr;
    if ((f->font = CreateFontIndirectA(&description)) == NULL) {
        free(f);
        return nullptr;
    }
    f->description = description;
    f->users = 1;
    f->next = g_fonts;
    g_fonts = f;
    return f;
}

static void ReleaseFont(SharedFont *font)
{
    if (!font || --font->users > 0)
        return;
    for (SharedFont **at = &g_fonts; *at; at = &(*at)->next)
        if (*at == font) {
            *at = font->next;
            break;
        }
    DeleteObject(font->font);
    free(font);
}

// The instance's caption font for this draw. It moves to another only when
// its description changed ("TextFont", "TextSize", "Bold", "Italic",
// "Underline", the host's character set, or the resolution behind the small
// system font), since making a font costs more than the rest of a classic
// draw. Without a shared font (memory was short) one is made for this draw
// alone and *temporary says so.
HFONT CaptionFontFor(HDC dc, const BevelButtonData *data, bool *temporary)
{
    LOGFONTA wanted;
    DescribeCaptionFont(dc, data, &wanted);
    BevelKept *kept = data->kept;
    *temporary = false;
    if (kept && kept->font && memcmp(&kept->font->description, &wanted, sizeof wanted) == 0)
        return kept->font->font;
    if (kept) {
        ReleaseFont(kept->font);
        kept->font = AcquireFont(wanted);
        kept->measuredLength = -1;
        kept->generation++;
        if (kept->font)
            return kept->font->font;
    }
    *temporary = true;
    return CreateFontIndirectA(&wanted);
}

void KeepBevelDrawing(BevelButtonData *data)
{
    if ((data->kept = AllocZeroed<BevelKept>()) == nullptr)
        return;
    data->kept->measuredLength = -1;
}

void FreeBevelDrawing(BevelButtonData *data)
{
    if (BevelKept *kept = data->kept) {
        ForgetBevelPixels(kept);
        ReleaseFont(kept->font);
        free(kept);
        data->kept = nullptr;
    }
}

// Drawings of a caption bigger than this are not looked at for their ink:
// their reaches are taken as a bound instead.
static const long long kMaxInkPixels = 1 << 20;

// How far the caption's ink reaches past its cell, from the pixels DrawText
// paints in the font selected in dc, white on black in a bitmap of our own
// with room on every side. False when no bitmap could be had.
static bool MeasureInk(HDC dc, const TEXTMETRICA &tm, const char *shown, int length, CaptionSize *size)
{
    RECT laid = {0, 0, 0, 0};
    DrawTextA(dc, shown, length, &laid, DT_SINGLELINE | DT_NOCLIP | DT_CALCRECT);
    const long long room = (long long)tm.tmMaxCharWidth + tm.tmHeight;
    const long long laidWidth = laid.right - laid.left > size->w ? laid.right - laid.left : size->w;
    const long long width = laidWidth + 2 * room, height = size->h + 2 * room;
    if (width <= 0 || height <= 0 || width * height > kMaxInkPixels)
        return false;
    void *bits = nullptr;
    HBITMAP bitmap = NewTrueColourBitmap((int)width, (int)height, &bits);
    HDC scratch = bitmap ? CreateCompatibleDC(NULL) : NULL;
    if (!scratch) {
        if (bitmap)
            DeleteObject(bitmap);
        return false;
    }
    HGDIOBJ oldBitmap = SelectObject(scratch, bitmap);
    HGDIOBJ oldFont = SelectObject(scratch, GetCurrentObject(dc, OBJ_FONT));
    SetBkMode(scratch, TRANSPARENT);
    SetTextColor(scratch, RGB(255, 255, 255));
    RECT at = {(LONG)room, (LONG)room, (LONG)width, (LONG)height};
    DrawTextA(scratch, shown, length, &at, DT_SINGLELINE | DT_NOCLIP);
    GdiFlush();
    long long left = width, top = height, right = 0, bottom = 0;
    const uint32_t *pixels = static_cast<const uint32_t *>(bits);
    for (long long y = 0; y < height; y++)
        for (long long x = 0; x < width; x++)
            if (pixels[y * width + x] & 0xFFFFFF) {
                left = x < left ? x : left;
                right = x + 1 > right ? x + 1 : right;
                top = y < top ? y : top;
                bottom = y + 1 > bottom ? y + 1 : bottom;
            }
    SelectObject(scratch, oldFont);
    SelectObject(scratch, oldBitmap);
    DeleteDC(scratch);
    DeleteObject(bitmap);
    // Ink drawn without smoothing (into a target of fewer colours) lies
    // within what smoothing painted here.
    size->reachLeft = size->reachUp = size->reachRight = size->reachDown = 0;
    if (right > left) {
        size->reachLeft = room - left > 0 ? room - left : 0;
        size->reachUp = room - top > 0 ? room - top : 0;
        size->reachRight = right - room - size->w > 0 ? right - room - size->w : 0;
        size->reachDown = bottom - room - size->h > 0 ? bottom - room - size->h : 0;
    }
    return true;
}

// The caption's size as placed, and how far its ink may reach beyond it.
static CaptionSize MeasureCaption(HDC dc, const char *shown, int length)
{
    TEXTMETRICA tm = {};
    GetTextMetricsA(dc, &tm);
    SIZE extent = {0, 0};
    CaptionSize size = {0, tm.tmAscent + tm.tmDescent + tm.tmExternalLeading, 1, 1, 1, 1, (char)tm.tmBreakChar};
    if (char *stripped = AllocZeroed<char>(length + 1)) {
        int n = StripAmpersands(shown, length, stripped);
        GetTextExtentPoint32A(dc, stripped, n, &extent);
        free(stripped);
    }
    size.w = extent.cx;
    // The ink is looked at in a DC of our own, which spaces no text out: a
    // caption the target spaces out (wider, its last letter further on) is
    // bounded without a look.
    if (length > 0 && (CaptionSpacedOut(dc, size, shown, length) || !MeasureInk(dc, tm, shown, length, &size))) {
        // Without a look at the ink: whatever DrawText lays out past the
        // measure (a trailing "&"), then bearings, overhangs and a slant or
        // boldening within the widest glyph and the cell's height.
        RECT laid = {0, 0, 0, 0};
        DrawTextA(dc, shown, length, &laid, DT_SINGLELINE | DT_NOCLIP | DT_CALCRECT);
        const long long wider = laid.right - laid.left > size.w ? laid.right - laid.left - size.w : 0;
        size.reachLeft = size.reachUp = tm.tmMaxCharWidth + tm.tmOverhang + size.h;
        size.reachRight = size.reachDown = wider + size.reachLeft;
    }
    return size;
}

bool CaptionSpacedOut(HDC dc, const CaptionSize &size, const char *shown, int length)
{
    if (GetTextCharacterExtra(dc) != 0)
        return true;
    return memchr(shown, size.breakChar, length) && SpacesText(dc);
}

// The caption's size in the font selected in dc, measured again only when
// the text, the font, the DC's resolution or its text spacing changed;
// `kept` is null when the font was made for this draw alone.
CaptionSize MeasureKeptCaption(HDC dc, BevelKept *kept, const char *shown, int length)
{
    if (!kept || length >= kMeasuredTextBytes || GetMapMode(dc) != MM_TEXT)
        return MeasureCaption(dc, shown, length);
    const bool holds = kept->measuredLength == length && kept->measuredDpi == GetDeviceCaps(dc, LOGPIXELSY) &&
                       memcmp(kept->measuredText, shown, length) == 0;
    if (holds && !CaptionSpacedOut(dc, kept->measured, shown, length))
        return kept->measured;
    CaptionSize size = MeasureCaption(dc, shown, length);
    if (!CaptionSpacedOut(dc, size, shown, length)) {
        memcpy(kept->measuredText, shown, length);
        kept->measuredLength = length;
        kept->measuredDpi = GetDeviceCaps(dc, LOGPIXELSY);
        kept->measured = size;
        kept->generation++;
    }
    return size;
}

// Disabled: embossed, a highlight copy one pixel down and right under the
// shadow-coloured text. Pressed: moved one pixel down and right, white on
// the classic face. The DC's text settings come back as they were.
void DrawCaption(HDC dc, const BevelButtonData *data, const char *shown, int length, RECT t, bool enabled,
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
