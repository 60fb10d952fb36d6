// Drawing: the graphics objects the host hands out over a control's canvas,
// the checks that a drawing left the context as it found it, and the canvas
// read back as pixels.
#include "host_state.h"

#include <string>

HostObject HostState::NewGraphics(HostControl *c, HDC dc)
{
    HostObjectRec *g = NewObject(kGraphics);
    g->control = c;
    g->locks = 1;
    if (!dc)
        dc = c->canvas.dc;
    g->dc = dc;
    g->pen = GetCurrentObject(dc, OBJ_PEN);
    g->brush = GetCurrentObject(dc, OBJ_BRUSH);
    g->font = GetCurrentObject(dc, OBJ_FONT);
    g->bitmapInDC = GetCurrentObject(dc, OBJ_BITMAP);
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    g->hadClip = GetClipRgn(dc, rgn) == 1;
    if (g->hadClip)
        GetRgnBox(rgn, &g->clipBox);
    DeleteObject(rgn);
    GetWindowOrgEx(dc, &g->windowOrg);
    GetViewportOrgEx(dc, &g->viewportOrg);
    g->savedDC = SaveDC(dc);
    host.outstandingGraphics++;
    return &g->head;
}

// A drawing must leave the context as it found it: selected objects, clip
// region and origins. What it changed is reported, then undone so the next
// drawing starts clean.
void HostState::ReleaseGraphics(HostObjectRec *g)
{
    HostControl *c = g->control;
    if (!c)
        return;
    g->control = nullptr;
    host.outstandingGraphics--;
    HDC dc = g->dc;
    std::string name = c->cls->definition->name;
    if (GetCurrentObject(dc, OBJ_PEN) != g->pen)
        Error(name + ": drawing left another pen selected");
    if (GetCurrentObject(dc, OBJ_BRUSH) != g->brush)
        Error(name + ": drawing left another brush selected");
    if (GetCurrentObject(dc, OBJ_FONT) != g->font)
        Error(name + ": drawing left another font selected");
    if (GetCurrentObject(dc, OBJ_BITMAP) != g->bitmapInDC)
        Error(name + ": drawing left another bitmap selected");
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    RECT box = {};
    bool hasClip = GetClipRgn(dc, rgn) == 1;
    if (hasClip)
        GetRgnBox(rgn, &box);
    DeleteObject(rgn);
    if (hasClip != g->hadClip || (hasClip && !EqualRect(&box, &g->clipBox)))
        Error(name + ": drawing left the clip region changed");
    POINT wo, vo;
    GetWindowOrgEx(dc, &wo);
    GetViewportOrgEx(dc, &vo);
    if (wo.x != g->windowOrg.x || wo.y != g->windowOrg.y || vo.x != g->viewportOrg.x || vo.y != g->viewportOrg.y)
        Error(name + ": drawing moved the origin");
    RestoreDC(dc, g->savedDC);
}

void StandInHost::Fill(HostControl *c, COLORREF colour)
{
    GdiFlush();
    uint32_t pixel = (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
    if (c->canvas.bits)
        for (int i = 0; i < c->canvas.width * c->canvas.height; i++)
            c->canvas.bits[i] = pixel;
}

bool HostState::CallDraw(HostControl *c, DrawProc proc, HDC dc)
{
    if (!proc)
        return false;
    HostObject g = NewGraphics(c, dc);
    HostObjectRec *o = FindObject(g);
    o->baseline = 1;   // the host's own graphics: the plug-in only borrows it
    proc(c->instance, g);
    if (o->locks != 1)
        Error(std::string(c->cls->definition->name) + ": drawing changed the locks of the host's graphics");
    o->locks = o->baseline = 0;
    ReleaseGraphics(o);
    GdiFlush();
    return true;
}

bool StandInHost::Redraw(HostControl *c)
{
    ControlBehaviour *b = c->cls->definition->behaviour;
    c->redraws++;
    return b && state_->CallDraw(c, b->OnRedraw);
}

bool StandInHost::DrawInto(HostControl *c)
{
    ControlBehaviour *b = c->cls->definition->behaviour;
    return b && state_->CallDraw(c, b->OnDrawInto);
}

bool StandInHost::DrawIntoDC(HostControl *c, HDC target)
{
    ControlBehaviour *b = c->cls->definition->behaviour;
    return target && b && state_->CallDraw(c, b->OnDrawInto, target);
}

COLORREF StandInHost::Pixel(HostControl *c, int x, int y)
{
    int lead = c->canvasMarginLeads ? c->canvasMargin : 0;
    int px = x - c->bounds.left + lead, py = y - c->bounds.top + lead;
    if (!c->canvas.bits || px < 0 || py < 0 || px >= c->canvas.width || py >= c->canvas.height)
        return CLR_INVALID;
    GdiFlush();
    uint32_t v = c->canvas.bits[py * c->canvas.width + px];
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

HostObject StandInHost::NewGraphics(HostControl *c)
{
    return state_->NewGraphics(c);
}

void StandInHost::ReleaseGraphics(HostObject graphics)
{
    if (HostObjectRec *g = state_->FindObject(graphics))
        state_->ReleaseGraphics(g);
}
