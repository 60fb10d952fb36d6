// The main dialog's layout: the elements it paints, in twips, and the places
// of its two child windows. The tests name the elements by these ids too.
#pragma once
#include "skin.h"

namespace form1 {

const int kClientWidth = 3360, kClientHeight = 4830;   // twips
const RECT kCancelPlace = {2160, 4420, 2160 + 975, 4420 + 320};   // twips
const RECT kRudePlace = {960, 4000, 960 + 195, 4000 + 195};
const POINT kOffScreen = {-70000, -50000};   // where an action moves the window
const COLORREF kBand = RGB(0, 51, 153);
const COLORREF kLinkPressed = RGB(0, 128, 0);
const COLORREF kWhite = RGB(255, 255, 255);
enum { IDC_RUDE = 101 };   // the "Faster but ruder" box; Cancel is IDCANCEL

// The painted elements, by the names they have had since the dialog was first
// drawn, in painting order.
enum ElementId {
    Shape3,   // top band, behind the heading
    Shape2,   // bottom band, behind the link and Cancel
    Line2,    // separator between the actions and the "Faster but ruder" box
    Label1,   // heading "What do you want to do?"
    Image1,   // Shutdown tile; each tile looks pressed while held and acts on a click
    Label2,   // Shutdown caption, its "S" the key
    Image3,   // Restart Windows tile
    Label4,   // its caption, "W"
    Image2,   // Restart computer tile
    Label3,   // its caption, "c"
    Image5,   // Standby tile
    Label5,   // its caption, "d"
    Image6,   // Hibernate tile
    Label6,   // its caption, "H"
    Label7,   // caption of the rude box; a click on it toggles the box
    backit,   // bare area around the link; moving over it takes the underline off
    Label8,   // "Must I use this?" link: underlined on hover, green while pressed, opens Help
    Shape1,   // thin black frame around the whole client area
    kElementCount
};

extern const Element kElements[kElementCount];

}  // namespace form1
