// BevelButton's caption: its font, kept per instance and made again only
// when what it is made from changes, its measure, and its drawing.
#include "bevelbutton_caption.h"

#include "../frame.h"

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

// The instance's caption font for this draw. It is made again only when its
// description changed ("TextFont", "TextSize", "Bold", "Italic", "Underline",
// the host's character set, or the resolution behind the small system font),
// since making a font costs more than the rest of a classic draw. With
// nothing kept (memory was short) a font is made for this draw alone and
// *temporary says so.
HFONT CaptionFontFor(HDC dc, const BevelButtonData *data, bool *temporary)
{
    LOGFONTA wanted;
    DescribeCaptionFont(dc, data, &wanted);
    BevelKept *kept = data->kept;
    *temporary = !kept;
    if (!kept)
        return CreateFontIndirectA(&wanted);
    if (kept->font && memcmp(&kept->fontDescription, &wanted, sizeof wanted) == 0)
        return kept->font;
    if (kept->font)
        DeleteObject(kept->font);
    kept->font = CreateFontIndirectA(&wanted);
    kept->fontDescription = wanted;
    kept->measuredLength = -1;
    kept->generation++;
    return kept->font;
}

void KeepBevelDrawing(BevelButtonData *data)
{
    if ((data->kept = AllocZeroed<BevelKept>()) == nullptr)
        return;
    data->kept->measuredLength = -1;
    HDC screen = GetDC(NULL);
    bool temporary;
    CaptionFontFor(screen, data, &temporary);
    ReleaseDC(NULL, screen);
}

void FreeBevelDrawing(BevelButtonData *data)
{
    if (BevelKept *kept = data->kept) {
        if (kept->font)
            DeleteObject(kept->font);
        FreeKeptPixels(&kept->pixels);
        free(kept);
        data->kept = nullptr;
    }
}

static CaptionSize MeasureCaption(HDC dc, const char *shown, int length)
{
    TEXTMETRICA tm = {};
    GetTextMetricsA(dc, &tm);
    SIZE extent = {0, 0};
    CaptionSize size = {0, tm.tmAscent + tm.tmDescent + tm.tmExternalLeading, 0, tm.tmOverhang};
    if (char *stripped = AllocZeroed<char>(length + 1)) {
        int n = StripAmpersands(shown, length, stripped);
        GetTextExtentPoint32A(dc, stripped, n, &extent);
        // Only outline fonts answer; a raster font's glyphs stay in their cells.
        ABC abc;
        if (n > 0 && GetCharABCWidthsA(dc, (BYTE)stripped[0], (BYTE)stripped[0], &abc) && abc.abcA < 0)
            size.inkLeft = -abc.abcA;
        if (n > 0 && GetCharABCWidthsA(dc, (BYTE)stripped[n - 1], (BYTE)stripped[n - 1], &abc) && abc.abcC < 0)
            size.inkRight += -abc.abcC;
        free(stripped);
    }
    size.w = extent.cx;
    return size;
}

// Whether the kept caption size was measured for this text, in the kept
// font, at this DC's resolution.
bool KeptMeasureHolds(HDC dc, const BevelKept *kept, const char *shown, int length)
{
    return kept->measuredLength == length && kept->measuredDpi == GetDeviceCaps(dc, LOGPIXELSY) &&
           memcmp(kept->measuredText, shown, length) == 0;
}

// The caption's size in the kept font (selected in dc), measured again only
// when the text, the font or the DC's resolution changed; `kept` is null
// when the font was made for this draw alone.
CaptionSize MeasureKeptCaption(HDC dc, BevelKept *kept, const char *shown, int length)
{
    if (!kept || length >= kMeasuredTextBytes || GetMapMode(dc) != MM_TEXT)
        return MeasureCaption(dc, shown, length);
    if (!KeptMeasureHolds(dc, kept, shown, length)) {
        CaptionSize size = MeasureCaption(dc, shown, length);
        memcpy(kept->measuredText, shown, length);
        kept->measuredLength = length;
        kept->measuredDpi = GetDeviceCaps(dc, LOGPIXELSY);
        kept->measuredWidth = (int)size.w;
        kept->measuredHeight = (int)size.h;
        kept->measuredInkLeft = (int)size.inkLeft;
        kept->measuredInkRight = (int)size.inkRight;
        kept->generation++;
    }
    CaptionSize size = {kept->measuredWidth, kept->measuredHeight, kept->measuredInkLeft, kept->measuredInkRight};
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
