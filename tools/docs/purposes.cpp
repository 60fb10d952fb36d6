/*
 * Holds the hand-written text that the registration records lack, in two tables: a purpose per
 * control class and a meaning per enumeration entry text. PurposeOf and MeaningOf scan a table
 * from the top, compare keys exactly and case-sensitively with strcmp, and return null when no row
 * matches. reference.cpp turns each null into a gap, so a control or entry that is new in the DLL
 * fails the docs test until a row is written here. With duplicate keys, the earlier row wins.
 */
#include "purposes.h"

#include <string.h>

const ControlPurpose kControlPurposes[] = {
    {"BevelButton",
     "A push, toggle or sticky button with a caption, an optional icon placed by alignment rules, one to three "
     "bevel rings and an optional popup menu whose rows the program fills at run time. Objects implementing "
     "`actionNotificationReceiver` can register with it and are told of every completed click."},
    {"ChasingArrows",
     "A small animated busy indicator: two arrows chasing each other around a 16 × 16 square, one frame further "
     "on every idle call of the host."},
    {"LittleArrows",
     "A pair of stacked arrow buttons, up above down, to step a number field; a held arrow repeats its event "
     "after a short delay."},
    {"Placard",
     "A plain raised panel to put other controls or text on; its Value shows it darker, as if pushed in. Mouse "
     "activity goes straight to the program's events."},
    {"Separator",
     "A grooved dividing line across the middle of its rectangle, horizontal or vertical by the rectangle's "
     "shape."},
    {"PopupArrow",
     "A small solid triangle in one of four directions and two sizes, the marker beside a field or button that "
     "shows a menu opens there."},
    {"DisclosureTriangle",
     "A small triangle button that shows whether something is folded away (pointing sideways) or shown "
     "(pointing down); a click flips its Value and raises Action."},
    {"ImageWell",
     "A sunken, white-backed frame showing one picture centred in it; the program's MouseDown decides whether "
     "the rest of a press is followed."},
};
// Derived from the array's size, so adding or removing a row needs no other change.
const int kControlPurposeCount = sizeof kControlPurposes / sizeof kControlPurposes[0];

// Rows are keyed by the entry text as the property row records it, not by the integer stored.
// WriteControl prints the meaning beside the entry's position, so a row here documents whichever
// property carries that entry text.
const EntryMeaning kEntryMeanings[] = {
    // Bevel
    {"=#468", "one bevel ring"},
    {"=#469", "two bevel rings"},
    {"=#470", "three bevel rings"},
    // ButtonType
    {"=#471", "push: a click leaves Value unchanged"},
    {"=#472", "toggle: each click inverts Value"},
    {"=#473", "sticky: a click sets Value to True"},
    // IconAlign
    {"=#474", "left edge, vertically centred (as 2)"},
    {"=#475", "centred"},
    {"=#476", "left edge, vertically centred"},
    {"=#477", "right edge, vertically centred"},
    {"=#478", "top edge, horizontally centred"},
    {"=#479", "bottom edge, horizontally centred"},
    {"=#480", "top-left corner"},
    {"=#481", "bottom-left corner"},
    {"=#482", "top-right corner"},
    {"=#483", "bottom-right corner"},
    // CaptionAlign
    {"=#484", "flush left (as 2)"},
    {"=#485", "flush right"},
    {"=#486", "flush left"},
    {"=#487", "centred"},
    // CaptionPlacement
    {"=#488", "normal: in the button, aligned by CaptionAlign (as 1)"},
    {"=#489", "normal: in the button, aligned by CaptionAlign"},
    {"=#490", "to the right of the icon"},
    {"=#491", "to the left of the icon"},
    {"=#492", "below the icon"},
    {"=#493", "above the icon"},
    // HasMenu
    {"=#494", "no menu"},
    {"=#495", "menu opens below the button"},
    {"=#496", "menu opens to the right of the button"},
    // DisclosureTriangle Facing
    {"=#497", "closed, the triangle points right"},
    {"=#498", "closed, the triangle points left"},
    // PopupArrow Facing
    {"=#499", "right, large"},
    {"=#500", "left, large"},
    {"=#501", "up, large"},
    {"=#502", "down, large"},
    {"=#503", "right, small"},
    {"=#504", "left, small"},
    {"=#505", "up, small"},
    {"=#506", "down, small"},
};
const int kEntryMeaningCount = sizeof kEntryMeanings / sizeof kEntryMeanings[0];

// Both arguments must be non-null, because strcmp is given them directly.
const char *PurposeOf(const char *className)
{
    for (int i = 0; i < kControlPurposeCount; i++)
        if (strcmp(kControlPurposes[i].className, className) == 0)
            return kControlPurposes[i].purpose;
    return nullptr;
}

// Called for each entry that a default or a values table shows; a miss returns null, and EntryText
// then shows the raw entry in backticks.
const char *MeaningOf(const char *entry)
{
    for (int i = 0; i < kEntryMeaningCount; i++)
        if (strcmp(kEntryMeanings[i].entry, entry) == 0)
            return kEntryMeanings[i].meaning;
    return nullptr;
}
