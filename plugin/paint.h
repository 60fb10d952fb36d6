// Drawing in plain colours without making GDI objects: the DC's own pen and
// brush (DC_PEN, DC_BRUSH) take the colour of each line or fill. What the
// host's DC had selected, and its own DC pen and brush colours, come back.
//
// A metafile records selecting the DC pen or brush but not their colours
// (playback would draw in whatever colours the playing DC has), so into a
// metafile each colour is a pen or brush of its own.
#pragma once
#include <windows.h>

inline bool IsMetafile(HDC dc)
{
    const DWORD type = GetObjectType(dc);
    return type == OBJ_ENHMETADC || type == OBJ_METADC;
}

// Selects the DC pen for a scope; SetColour before each line.
class DcPenScope {
public:
    explicit DcPenScope(HDC dc)
        : dc_(dc), recorded_(IsMetafile(dc)), made_(NULL), oldPen_(GetCurrentObject(dc, OBJ_PEN)),
          oldColour_(GetDCPenColor(dc))
    {
        if (!recorded_)
            SelectObject(dc, GetStockObject(DC_PEN));
    }
    ~DcPenScope()
    {
        SetDCPenColor(dc_, oldColour_);
        SelectObject(dc_, oldPen_);
        if (made_)
            DeleteObject(made_);
    }
    void SetColour(COLORREF colour)
    {
        if (!recorded_) {
            SetDCPenColor(dc_, colour);
            return;
        }
        HPEN pen = CreatePen(PS_SOLID, 1, colour);
        if (!pen)
            return;
        SelectObject(dc_, pen);
        if (made_)
            DeleteObject(made_);
        made_ = pen;
    }

    DcPenScope(const DcPenScope &) = delete;
    DcPenScope &operator=(const DcPenScope &) = delete;

private:
    HDC dc_;
    bool recorded_;
    HPEN made_;
    HGDIOBJ oldPen_;
    COLORREF oldColour_;
};

// FillRect in one colour, through the DC brush (a brush of its own into a
// metafile).
inline void FillColour(HDC dc, const RECT *r, COLORREF colour)
{
    if (IsMetafile(dc)) {
        if (HBRUSH brush = CreateSolidBrush(colour)) {
            FillRect(dc, r, brush);
            DeleteObject(brush);
        }
        return;
    }
    COLORREF old = SetDCBrushColor(dc, colour);
    FillRect(dc, r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    SetDCBrushColor(dc, old);
}
