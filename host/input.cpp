// Mouse, idle and editor calls routed to the plug-in as a real host makes
// them: drags and the release only while a press is tracked.
#include "host_state.h"

bool StandInHost::MouseDown(HostControl *c, int x, int y)
{
    ControlBehaviour *b = c->cls->definition->behaviour;
    c->tracking = false;
    if (!b || !b->OnMouseDown)
        return false;
    // Only the low byte of the answer is the plug-in's Boolean.
    c->tracking = b->OnMouseDown(c->instance, x, y);
    return c->tracking;
}

bool StandInHost::MouseDrag(HostControl *c, int x, int y)
{
    ControlBehaviour *b = c->cls->definition->behaviour;
    if (!c->tracking || !b || !b->OnMouseDrag)
        return false;
    b->OnMouseDrag(c->instance, x, y);
    return true;
}

bool StandInHost::MouseUp(HostControl *c, int x, int y)
{
    ControlBehaviour *b = c->cls->definition->behaviour;
    bool tracked = c->tracking;
    c->tracking = false;
    if (!tracked || !b || !b->OnMouseUp)
        return false;
    b->OnMouseUp(c->instance, x, y);
    return true;
}

void StandInHost::MouseMove(HostControl *c, int x, int y)
{
    ControlBehaviour *b = c->cls->definition->behaviour;
    if (!b)
        return;
    if (!c->pointerInside) {
        c->pointerInside = true;
        if (b->OnMouseEnter)
            b->OnMouseEnter(c->instance);
    }
    if (b->OnMouseMove)
        b->OnMouseMove(c->instance, x, y);
}

// A slot that takes the instance alone, when the class fills it.
static void CallSlot(HostControl *c, InstanceProc ControlBehaviour::*slot)
{
    ControlBehaviour *b = c->cls->definition->behaviour;
    if (b && b->*slot)
        (b->*slot)(c->instance);
}

void StandInHost::MouseExit(HostControl *c)
{
    c->pointerInside = false;
    CallSlot(c, &ControlBehaviour::OnMouseExit);
}

void StandInHost::Idle(HostControl *c) { CallSlot(c, &ControlBehaviour::OnIdle); }
void StandInHost::PlacedInEditor(HostControl *c) { CallSlot(c, &ControlBehaviour::OnPlacedInEditor); }
void StandInHost::PropertyChanging(HostControl *c) { CallSlot(c, &ControlBehaviour::OnPropertyChanging); }
