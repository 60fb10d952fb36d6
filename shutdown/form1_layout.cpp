/*
 * Defines the main dialog's painted elements as one constant table in painting order, each entry
 * giving its kind, its name, four coordinates in twips, its text, font, colour, text-format flags
 * and a last flag. Entries sit in the same order as ElementId, so kElements[Label8] is the link
 * entry; adding, removing or moving an entry means changing that enumeration the same way. The
 * font and format constants below are shared by the entries.
 */
#include "form1_layout.h"

namespace form1 {

namespace {

// Computed once, during static initialisation before any window exists, and shared by every
// caption that uses it.
const COLORREF kButtonText = SystemColour(COLOR_BTNTEXT);

const FontStyle kHeading = {L"Verdana", 975, true};
const FontStyle kCaption = {L"Verdana", 825, true};
// Used only by Label8, the link, and the only one of the three styles with its last field false.
const FontStyle kLink = {L"Verdana", 675, false};

// Single-line formats keep a caption on one row; the caption is clipped rather than wrapped if it
// outgrows its box.
const UINT kLeft = DT_LEFT | DT_SINGLELINE;
const UINT kCentre = DT_CENTER | DT_SINGLELINE;
// Only Label4 and Label3 use this format; their boxes are 495 twips high instead of 255, so
// "Restart Windows" and "Restart computer" can break onto a second line.
const UINT kCentreWrap = DT_CENTER | DT_WORDBREAK;

}  // namespace

// Back to front: the two bands first, the pictures and captions above them.
extern const Element kElements[kElementCount] = {
    {ElementKind::FilledRect, "Shape3", 0, 0, 3375, 425, nullptr, nullptr, kBand, 0, false},
    {ElementKind::FilledRect, "Shape2", -120, 4320, 3495, 615, nullptr, nullptr, kBand, 0, false},
    {ElementKind::Line, "Line2", 240, 3840, 3120, 3840, nullptr, nullptr, RGB(202, 198, 175), 0, false},
    {ElementKind::Label, "Label1", 160, 75, 3015, 255, L"What do you want to do?", &kHeading, kWhite, kCentre, true},
    {ElementKind::Picture, "Image1", 1500, 645, 465, 465, nullptr, nullptr, 0, 0, true},
    {ElementKind::Label, "Label2", 1260, 1155, 1095, 255, L"&Shutdown", &kCaption, kButtonText, kLeft, true},
    {ElementKind::Picture, "Image3", 600, 1680, 465, 465, nullptr, nullptr, 0, 0, true},
    {ElementKind::Label, "Label4", 285, 2205, 1095, 495, L"Restart &Windows", &kCaption, kButtonText, kCentreWrap, true},
    {ElementKind::Picture, "Image2", 2355, 1680, 465, 465, nullptr, nullptr, 0, 0, true},
    {ElementKind::Label, "Label3", 2040, 2205, 1095, 495, L"Restart &computer", &kCaption, kButtonText, kCentreWrap, true},
    {ElementKind::Picture, "Image5", 600, 2880, 465, 465, nullptr, nullptr, 0, 0, true},
    {ElementKind::Label, "Label5", 285, 3405, 1095, 255, L"Stan&dby", &kCaption, kButtonText, kCentre, true},
    {ElementKind::Picture, "Image6", 2355, 2880, 465, 465, nullptr, nullptr, 0, 0, true},
    {ElementKind::Label, "Label6", 2040, 3405, 1095, 255, L"&Hibernate", &kCaption, kButtonText, kCentre, true},
    {ElementKind::Label, "Label7", 1230, 4000, 1215, 255, L"Faster but ruder", &kDefaultFont, kButtonText, kLeft, true},
    {ElementKind::Label, "backit", 0, 4320, 1815, 495, L"", nullptr, kButtonText, kLeft, true},
    {ElementKind::Label, "Label8", 240, 4485, 1335, 255, L"Must I use this?", &kLink, kWhite, kLeft, true},
    // Drawn around the client area itself (3355 x 4825 twips came to the
    // same pixels at 100 % only, and left a row and a column outside it at
    // other scales).
    {ElementKind::Outline, "Shape1", 0, 0, kClientWidth, kClientHeight, nullptr, nullptr, RGB(0, 0, 0), 0, false},
};

}  // namespace form1
