// Every look the controls distinguish. A look sets properties and drives the
// mouse through the host exactly as a program and its user would.
#include "looks.h"

namespace {

// Wraps the text in a host string and sets it as the Caption object, as a program would.
void SetCaption(StandInHost &h, HostControl *c, const char *text)
{
    HostString s = h.NewString(text);
    h.SetObject(c, "Caption", s);
}

// Mouse presses are given relative to the control; the host wants window coordinates.
void Press(StandInHost &h, HostControl *c, int dx, int dy)
{
    // Only MouseDown is sent, and the press is not released here. The "pressed" looks depend on
    // this. For example, (20, 10) lands inside a 64 × 26 bevel button, and LittleArrows uses (6,
    // 4) for the upper arrow and (6, 18) for the lower one.
    h.MouseDown(c, c->bounds.left + dx, c->bounds.top + dy);
}

// The picture is made once per process, by whichever host asks first, and is then shared by every
// look that sets Icon(h) as its Icon or Image. The 80 × 80 ImageWell picture is the only one made
// afresh each time.
HostObject Icon(StandInHost &h)
{
    static HostObject icon;
    if (!icon)
        icon = h.NewPicture(16, 16, RGB(0, 128, 192));
    return icon;
}

// Bevel button looks.
#define BEVEL(label, body) {"BevelButton", label, 64, 26, [](StandInHost &h, HostControl *c) { body; }}
// BEVEL fixes the size at 64 × 26. BEVEL_ICON takes the size, so the icon and caption-placement
// looks get 48 × 40 or 80 × 56. Each body is a semicolon-separated run of calls placed inside a
// capture-free lambda.
#define BEVEL_ICON(label, w, ht, body) {"BevelButton", label, w, ht, [](StandInHost &h, HostControl *c) { body; }}

}  // namespace

// Each class's looks must stay together, because picture numbers restart at 1 whenever the class
// name changes, and WriteControl numbers by position within the class. Inserting a look shifts the
// names of every later picture of its class and so changes the committed files. The two Separator
// looks have empty bodies and differ only in the 4 × 48 size given to the second. FRAME(n) calls
// Idle n times, so "Frame 3" is three idle calls past "Frame 0".
const Look kLooks[] = {
    BEVEL("Bevel 0", SetCaption(h, c, "Bevel 0"); h.SetInteger(c, "Bevel", 0)),
    BEVEL("Bevel 1", SetCaption(h, c, "Bevel 1"); h.SetInteger(c, "Bevel", 1)),
    BEVEL("Bevel 2", SetCaption(h, c, "Bevel 2"); h.SetInteger(c, "Bevel", 2)),
    BEVEL("Bevel 0, pressed", SetCaption(h, c, "Bevel 0"); h.SetInteger(c, "Bevel", 0); Press(h, c, 20, 10)),
    BEVEL("Bevel 1, pressed", SetCaption(h, c, "Bevel 1"); h.SetInteger(c, "Bevel", 1); Press(h, c, 20, 10)),
    BEVEL("Bevel 2, pressed", SetCaption(h, c, "Bevel 2"); h.SetInteger(c, "Bevel", 2); Press(h, c, 20, 10)),
    BEVEL("Toggle, value on", SetCaption(h, c, "&Toggle"); h.SetInteger(c, "ButtonType", 1); h.SetBoolean(c, "Value", true)),
    BEVEL("Sticky, value on", SetCaption(h, c, "Sticky"); h.SetInteger(c, "ButtonType", 2); h.SetBoolean(c, "Value", true)),
    BEVEL("Disabled", SetCaption(h, c, "Disabled"); h.SetEnabled(c, false)),
    BEVEL("Disabled, value on", SetCaption(h, c, "Off"); h.SetBoolean(c, "Value", true); h.SetEnabled(c, false)),
    BEVEL("Menu below", SetCaption(h, c, "Menu"); h.SetInteger(c, "HasMenu", 1)),
    BEVEL("Menu right", SetCaption(h, c, "Menu"); h.SetInteger(c, "HasMenu", 2)),
    BEVEL("Bold italic underline", SetCaption(h, c, "Font"); h.SetBoolean(c, "Bold", true); h.SetBoolean(c, "Italic", true);
          h.SetBoolean(c, "Underline", true)),
    BEVEL("Caption left", SetCaption(h, c, "Left"); h.SetInteger(c, "CaptionAlign", 0)),
    BEVEL("Caption right", SetCaption(h, c, "Right"); h.SetInteger(c, "CaptionAlign", 1)),
    BEVEL("Caption centred", SetCaption(h, c, "Centre"); h.SetInteger(c, "CaptionAlign", 3)),
    BEVEL_ICON("Icon 0 left", 48, 40, SetCaption(h, c, ""); h.SetObject(c, "Icon", Icon(h)); h.SetInteger(c, "IconAlign", 0)),
    BEVEL_ICON("Icon 1 centre", 48, 40, SetCaption(h, c, ""); h.SetObject(c, "Icon", Icon(h)); h.SetInteger(c, "IconAlign", 1)),
    BEVEL_ICON("Icon 2 left", 48, 40, SetCaption(h, c, ""); h.SetObject(c, "Icon", Icon(h)); h.SetInteger(c, "IconAlign", 2)),
    BEVEL_ICON("Icon 3 right", 48, 40, SetCaption(h, c, ""); h.SetObject(c, "Icon", Icon(h)); h.SetInteger(c, "IconAlign", 3)),
    BEVEL_ICON("Icon 4 top", 48, 40, SetCaption(h, c, ""); h.SetObject(c, "Icon", Icon(h)); h.SetInteger(c, "IconAlign", 4)),
    BEVEL_ICON("Icon 5 bottom", 48, 40, SetCaption(h, c, ""); h.SetObject(c, "Icon", Icon(h)); h.SetInteger(c, "IconAlign", 5)),
    BEVEL_ICON("Icon 6 top-left", 48, 40, SetCaption(h, c, ""); h.SetObject(c, "Icon", Icon(h)); h.SetInteger(c, "IconAlign", 6)),
    BEVEL_ICON("Icon 7 bottom-left", 48, 40, SetCaption(h, c, ""); h.SetObject(c, "Icon", Icon(h)); h.SetInteger(c, "IconAlign", 7)),
    BEVEL_ICON("Icon 8 top-right", 48, 40, SetCaption(h, c, ""); h.SetObject(c, "Icon", Icon(h)); h.SetInteger(c, "IconAlign", 8)),
    BEVEL_ICON("Icon 9 bottom-right", 48, 40, SetCaption(h, c, ""); h.SetObject(c, "Icon", Icon(h)); h.SetInteger(c, "IconAlign", 9)),
    BEVEL_ICON("Caption right of icon", 80, 56, SetCaption(h, c, "Text"); h.SetObject(c, "Icon", Icon(h));
               h.SetInteger(c, "IconAlign", 1); h.SetInteger(c, "CaptionPlacement", 2)),
    BEVEL_ICON("Caption left of icon", 80, 56, SetCaption(h, c, "Text"); h.SetObject(c, "Icon", Icon(h));
               h.SetInteger(c, "IconAlign", 1); h.SetInteger(c, "CaptionPlacement", 3)),
    BEVEL_ICON("Caption below icon", 80, 56, SetCaption(h, c, "Text"); h.SetObject(c, "Icon", Icon(h));
               h.SetInteger(c, "IconAlign", 1); h.SetInteger(c, "CaptionPlacement", 4)),
    BEVEL_ICON("Caption above icon", 80, 56, SetCaption(h, c, "Text"); h.SetObject(c, "Icon", Icon(h));
               h.SetInteger(c, "IconAlign", 1); h.SetInteger(c, "CaptionPlacement", 5)),
    BEVEL_ICON("Caption normal, icon", 80, 56, SetCaption(h, c, "Text"); h.SetObject(c, "Icon", Icon(h));
               h.SetInteger(c, "IconAlign", 2); h.SetInteger(c, "CaptionPlacement", 1)),

    {"DisclosureTriangle", "Closed, facing right", -1, -1, [](StandInHost &, HostControl *) {}},
    {"DisclosureTriangle", "Closed, facing left", -1, -1, [](StandInHost &h, HostControl *c) { h.SetInteger(c, "Facing", 1); }},
    {"DisclosureTriangle", "Open", -1, -1, [](StandInHost &h, HostControl *c) { h.SetBoolean(c, "Value", true); }},
    {"DisclosureTriangle", "Closed, pressed", -1, -1, [](StandInHost &h, HostControl *c) { Press(h, c, 6, 6); }},
    {"DisclosureTriangle", "Open, pressed", -1, -1,
     [](StandInHost &h, HostControl *c) { h.SetBoolean(c, "Value", true); Press(h, c, 6, 6); }},
    {"DisclosureTriangle", "Disabled", -1, -1, [](StandInHost &h, HostControl *c) { h.SetEnabled(c, false); }},

    {"PopupArrow", "Facing 0", -1, -1, [](StandInHost &h, HostControl *c) { h.SetInteger(c, "Facing", 0); }},
    {"PopupArrow", "Facing 1", -1, -1, [](StandInHost &h, HostControl *c) { h.SetInteger(c, "Facing", 1); }},
    {"PopupArrow", "Facing 2", -1, -1, [](StandInHost &h, HostControl *c) { h.SetInteger(c, "Facing", 2); }},
    {"PopupArrow", "Facing 3", -1, -1, [](StandInHost &h, HostControl *c) { h.SetInteger(c, "Facing", 3); }},
    {"PopupArrow", "Facing 4", -1, -1, [](StandInHost &h, HostControl *c) { h.SetInteger(c, "Facing", 4); }},
    {"PopupArrow", "Facing 5", -1, -1, [](StandInHost &h, HostControl *c) { h.SetInteger(c, "Facing", 5); }},
    {"PopupArrow", "Facing 6", -1, -1, [](StandInHost &h, HostControl *c) { h.SetInteger(c, "Facing", 6); }},
    {"PopupArrow", "Facing 7", -1, -1, [](StandInHost &h, HostControl *c) { h.SetInteger(c, "Facing", 7); }},

    {"LittleArrows", "Normal", -1, -1, [](StandInHost &, HostControl *) {}},
    {"LittleArrows", "Up pressed", -1, -1, [](StandInHost &h, HostControl *c) { Press(h, c, 6, 4); }},
    {"LittleArrows", "Down pressed", -1, -1, [](StandInHost &h, HostControl *c) { Press(h, c, 6, 18); }},
    {"LittleArrows", "Disabled", -1, -1, [](StandInHost &h, HostControl *c) { h.SetEnabled(c, false); }},

    {"ChasingArrows", "Frame 0", -1, -1, [](StandInHost &, HostControl *) {}},
#define FRAME(n) {"ChasingArrows", "Frame " #n, -1, -1, [](StandInHost &h, HostControl *c) { for (int i = 0; i < n; i++) h.Idle(c); }}
    FRAME(1), FRAME(2), FRAME(3), FRAME(4), FRAME(5), FRAME(6), FRAME(7),
#undef FRAME

    {"ImageWell", "Empty", 48, 48, [](StandInHost &, HostControl *) {}},
    {"ImageWell", "Picture", 48, 48, [](StandInHost &h, HostControl *c) { h.SetObject(c, "Image", Icon(h)); }},
    {"ImageWell", "Picture larger than the well", 48, 48,
     [](StandInHost &h, HostControl *c) { h.SetObject(c, "Image", h.NewPicture(80, 80, RGB(192, 64, 0))); }},
    {"ImageWell", "Disabled", 48, 48,
     [](StandInHost &h, HostControl *c) { h.SetObject(c, "Image", Icon(h)); h.SetEnabled(c, false); }},

    {"Placard", "Value false", 48, 48, [](StandInHost &, HostControl *) {}},
    {"Placard", "Value true", 48, 48, [](StandInHost &h, HostControl *c) { h.SetBoolean(c, "Value", true); }},
    {"Placard", "Disabled", 48, 48, [](StandInHost &h, HostControl *c) { h.SetEnabled(c, false); }},

    {"Separator", "Horizontal", -1, -1, [](StandInHost &, HostControl *) {}},
    {"Separator", "Vertical", 4, 48, [](StandInHost &, HostControl *) {}},
};
// 66 looks: 31 BevelButton, 6 DisclosureTriangle, 8 PopupArrow, 4 LittleArrows, 8 ChasingArrows, 4
// ImageWell, 3 Placard and 2 Separator.
const int kLookCount = sizeof kLooks / sizeof kLooks[0];
