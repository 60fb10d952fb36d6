// Drawing in plain colours without making GDI objects: the DC's own pen and
// brush (DC_PEN, DC_BRUSH) take the colour of each line or fill. What the
// host's DC had selected, and its own DC pen and brush colours, come back.
#pragma once
#include <windows.h>

// Selects the DC pen for a scope; SetColour before each line.
class DcPenScope {
public:
    explicit DcPenScope(HDC dc)
        : dc_(dc), oldPen_(SelectObject(dc, GetStockObject(DC_PEN))), oldColour_(GetDCPenColor(dc))
    {
    }
    ~DcPenScope()
    {
        SetDCPenColor(dc_, oldColour_);
        SelectObject(dc_, oldPen_);
    }
    void SetColour(COLORREF colour) { SetDCPenColor(dc_, colour); }

    DcPenScope(const DcPenScope &) = delete;
    DcPenScope &operator=(const DcPenScope &) = delete;

private:
    HDC dc_;
    HGDIOBJ oldPen_;
    COLORREF oldColour_;
};

// FillRect in one colour, through the DC brush.
inline void FillColour(HDC dc, const RECT *r, COLORREF colour)
{
    COLORREF old = SetDCBrushColor(dc, colour);
    FillRect(dc, r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    SetDCBrushColor(dc, old);
}
