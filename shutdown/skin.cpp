#include "skin.h"

const FontStyle kDefaultFont = {L"MS Sans Serif", 825, false};

static COLORREF Resolve(COLORREF c)
{
    return (c & kSystemColourFlag) ? GetSysColor(c & 0xFF) : c;
}

RECT ElementRect(const Element &e)
{
    RECT r = {Px(e.left), Px(e.top), Px(e.left + e.width), Px(e.top + e.height)};
    return r;
}

HFONT CreateStyleFont(const FontStyle &style, bool underline)
{
    // Point sizes at the dialog's 96 dots per inch.
    int height = -MulDiv(style.size100, 96, 7200);
    return CreateFontW(height, 0, 0, 0, style.bold ? FW_BOLD : FW_NORMAL, FALSE, underline, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                       style.face);
}

void PaintElement(HDC dc, const Element &e, HBITMAP picture, COLORREF colour, bool underline)
{
    RECT r = ElementRect(e);
    colour = Resolve(colour);
    switch (e.kind) {
    case ElementKind::FilledRect: {
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(dc, &r, brush);
        FrameRect(dc, &r, brush);
        DeleteObject(brush);
        break;
    }
    case ElementKind::Outline: {
        HBRUSH brush = CreateSolidBrush(colour);
        FrameRect(dc, &r, brush);
        DeleteObject(brush);
        break;
    }
    case ElementKind::Line: {
        HPEN pen = CreatePen(PS_SOLID, 1, colour);
        HGDIOBJ old = SelectObject(dc, pen);
        MoveToEx(dc, Px(e.left), Px(e.top), NULL);
        LineTo(dc, Px(e.width), Px(e.height));
        SelectObject(dc, old);
        DeleteObject(pen);
        break;
    }
    case ElementKind::Label: {
        if (!e.text || !*e.text)
            break;
        HFONT font = CreateStyleFont(e.font ? *e.font : kDefaultFont, underline);
        HGDIOBJ old = SelectObject(dc, font);
        int mode = SetBkMode(dc, TRANSPARENT);
        COLORREF oldColour = SetTextColor(dc, colour);
        DrawTextW(dc, e.text, -1, &r, e.align);
        SetTextColor(dc, oldColour);
        SetBkMode(dc, mode);
        SelectObject(dc, old);
        DeleteObject(font);
        break;
    }
    case ElementKind::Picture: {
        if (!picture)
            break;
        HDC src = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(src, picture);
        BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, src, 0, 0, SRCCOPY);
        SelectObject(src, old);
        DeleteDC(src);
        break;
    }
    }
}

int HitTest(const Element *elements, int count, POINT pt)
{
    for (int i = count - 1; i >= 0; i--) {
        if (!elements[i].takesMouse)
            continue;
        RECT r = ElementRect(elements[i]);
        if (PtInRect(&r, pt))
            return i;
    }
    return -1;
}
