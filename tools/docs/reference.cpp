/*
 * Builds the reference of the controls. BuildReference renders the gallery sheet for one look and
 * cuts every look out of it at 1× and 2×; the classic run alone goes on to build the index picture
 * and the markdown. Picture names come from PictureName with a per-class number that restarts at 1
 * whenever kLooks moves on to another class, and ReferenceImageNames repeats that count so the
 * docs test can spot stale files. WriteControl writes one section per host class, reading defaults
 * from a fresh instance and measuring event coordinates with ProbeCoordinates. Anything the
 * hand-written tables or the XP pictures in docs lack is appended to gaps instead of stopping the
 * build.
 */
#include "reference.h"
#include "purposes.h"

#include <stdio.h>
#include <string.h>

namespace {

// Number of pixels by which each control's rectangle grows on every side before the crop is
// clipped to its sheet cell.
const int kCropMargin = 4;          // button face kept around each control
const wchar_t kImages[] = L"images/";
// ProbeCoordinates creates its control here and subtracts these from the window point to test for
// control-relative X and Y.
const int kProbeLeft = 40, kProbeTop = 30;   // where the coordinate probe places a control

// Lower-cases ASCII letters only, so "BevelButton" becomes "bevelbutton"; picture names and
// anchors depend on this.
std::string Lower(const char *s)
{
    std::string out;
    for (; *s; s++)
        out += (*s >= 'A' && *s <= 'Z') ? (char)(*s - 'A' + 'a') : *s;
    return out;
}

// Each character is copied by value, so Wide and Narrow carry only ASCII text through unchanged.
std::wstring Wide(const std::string &s)
{
    return std::wstring(s.begin(), s.end());
}

std::string Narrow(const std::wstring &s)
{
    return std::string(s.begin(), s.end());
}

std::string Format(const char *format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char *format, ...)
{
    // vsnprintf always ends the text with a NUL and cuts off results longer than 1023 characters.
    char buffer[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

// "images/bevelbutton-03-xp-2x.png": the class, the look's place among the
// class's looks (from 1), the look, the scale.
std::wstring PictureName(const char *className, int number, bool xp, int scale)
{
    // Numbers are padded to two digits and scale 1 gets no suffix. For example, ("Separator", 2,
    // classic, 1) gives "images/separator-02-classic.png"; any scale other than 2 is also treated
    // like 1.
    return Wide(Format("images/%s-%02d-%s%s.png", Lower(className).c_str(), number, xp ? "xp" : "classic",
                       scale == 2 ? "-2x" : ""));
}

const wchar_t kIndexPicture[] = L"images/index.png";

// The looks of one class, in the gallery's order.
std::vector<const Look *> LooksOf(const char *className)
{
    // Position i in the result gives the picture number i + 1 that WriteControl links to. That
    // matches the counting in BuildReference only while each class's looks sit together in kLooks.
    std::vector<const Look *> out;
    for (int i = 0; i < kLookCount; i++)
        if (strcmp(kLooks[i].className, className) == 0)
            out.push_back(&kLooks[i]);
    return out;
}

// Type names as the host's property window shows them; the records spell
// some in lower case.
std::string HostTypeName(const char *type)
{
    // Only the first letter is raised, so "boolean" becomes "Boolean". WriteControl notes the
    // recorded spelling whenever this changes it.
    std::string t = type;
    if (!t.empty() && t[0] >= 'a' && t[0] <= 'z')
        t[0] = (char)(t[0] - 'a' + 'A');
    return t;
}

bool IsType(const PropertyDefinition &p, const char *type)
{
    // Case-insensitive, so a type recorded as "boolean" still takes the Boolean branch.
    return lstrcmpiA(p.type, type) == 0;
}

std::string EntryText(const PropertyDefinition &p, int32_t value, std::vector<std::string> *gaps)
{
    // An index outside the entry list gives an empty string and records no gap; with 3 entries, a
    // value of 3 or -1 shows as "3 ()" or "-1 ()".
    if (value < 0 || (uint32_t)value >= p.entryCount)
        return "";
    const char *meaning = MeaningOf(p.entries[value]);
    if (!meaning) {
        gaps->push_back(Format("no meaning written for entry %s of %s", p.entries[value], p.name));
        return Format("`%s`", p.entries[value]);
    }
    return meaning;
}

// The default of a row, read from a fresh instance the way the host reads it.
std::string DefaultValue(StandInHost &host, HostControl *c, const PropertyDefinition &p, std::vector<std::string> *gaps)
{
    // Boolean and String are tested before the integer read, because every other type, pictures
    // included, is fetched as an integer. Each branch shows "(no getter)" when the host cannot
    // read the property.
    if (IsType(p, "Boolean")) {
        bool b = false;
        return host.GetBoolean(c, p.name, &b) ? (b ? "True" : "False") : "(no getter)";
    }
    if (IsType(p, "String")) {
        std::string text;
        return host.GetText(c, p.name, &text) ? "\"" + text + "\"" : "(no getter)";
    }
    int32_t v = 0;
    if (!host.GetInteger(c, p.name, &v))
        return "(no getter)";
    // A picture default is reduced to whether the integer is non-zero. An enumerated default shows
    // as, for example, "1 (meaning)" from EntryText.
    if (IsType(p, "Picture"))
        return v ? "a picture" : "none";
    if (p.entryCount)
        return Format("%d (%s)", v, EntryText(p, v, gaps).c_str());
    return Format("%d", v);
}

// Presses the middle of a fresh control with a handler for each of its
// events, and says per event with coordinates how the delivered X and Y
// relate to the window point the host was given.
std::vector<std::pair<std::string, std::string>> ProbeCoordinates(StandInHost &host, HostClass *cls)
{
    std::vector<std::pair<std::string, std::string>> out;
    ControlDefinition *d = cls->definition;
    if (!d->eventCount)
        return out;
    // If the host cannot create the class, no coordinates are reported, and every event with a
    // parameter list is then documented as not raised by the press.
    HostControl *c = host.Create(d->name, kProbeLeft, kProbeTop);
    if (!c)
        return out;
    for (uint32_t i = 0; i < d->eventCount; i++) {
        std::string decl = d->events[i].declaration;
        host.HandleEvent(c, decl.substr(0, decl.find('(')).c_str(), true);
    }
    // For a 64 × 26 control at (40, 30), the press lands at (72, 38) and the drag at (73, 39).
    // Control-relative coordinates would then arrive as (32, 8).
    int w = c->bounds.right - c->bounds.left, h = c->bounds.bottom - c->bounds.top;
    POINT press = {kProbeLeft + w / 2, kProbeTop + h / 3}, drag = {press.x + 1, press.y + 1};
    struct Step {
        const char *what;
        POINT at;
    } steps[] = {{"move", press}, {"down", press}, {"drag", drag}, {"up", drag}};
    for (const Step &s : steps) {
        // host.events keeps growing across steps, so only the entries added by this step are
        // examined, and only those for this control that carry X and Y.
        size_t before = host.events.size();
        if (!strcmp(s.what, "move"))
            host.MouseMove(c, s.at.x, s.at.y);
        else if (!strcmp(s.what, "down"))
            host.MouseDown(c, s.at.x, s.at.y);
        else if (!strcmp(s.what, "drag"))
            host.MouseDrag(c, s.at.x, s.at.y);
        else
            host.MouseUp(c, s.at.x, s.at.y);
        for (size_t i = before; i < host.events.size(); i++) {
            const HostEventCall &e = host.events[i];
            if (e.control != c || !e.hasXY)
                continue;
            // The first step that raises an event decides its description. An event raised again
            // by a later step keeps what the earlier step measured.
            bool known = false;
            for (auto &o : out)
                known = known || o.first == e.name;
            if (known)
                continue;
            // Measured against the step's own point, because the drag and up steps use a point one
            // pixel further than the move and down steps.
            int dx = s.at.x - kProbeLeft, dy = s.at.y - kProbeTop;
            std::string how;
            if (e.x == dx && e.y == dy)
                how = "pixels from the control's top-left corner";
            else if (e.x == s.at.x && e.y == s.at.y)
                how = "window coordinates";
            else
                how = "neither control-relative nor window coordinates";
            out.push_back({e.name, Format("%s (measured: the window point (%d, %d) on a control at (%d, %d) "
                                          "arrives as (%d, %d))",
                                          how.c_str(), (int)s.at.x, (int)s.at.y, kProbeLeft, kProbeTop, e.x, e.y)});
        }
    }
    // Destroyed after the four steps, so the probe instance does not remain in the host alongside
    // the instances that WriteControl creates.
    host.Destroy(c);
    return out;
}

std::string Anchor(const char *className)
{
    // The lower-cased name is the link target for the "## Name" heading that WriteControl writes,
    // as long as the name has no spaces or punctuation.
    return "#" + Lower(className);
}

std::string Picture(const std::wstring &name, const std::string &alt)
{
    return "![" + alt + "](" + Narrow(name) + ")";
}

// A 1x picture that links to its 2x enlargement.
std::string LinkedPicture(const char *className, int number, bool xp, const std::string &alt)
{
    // For example, ("Placard", 2, classic) gives
    // "[![alt](images/placard-02-classic.png)](images/placard-02-classic-2x.png)".
    return "[" + Picture(PictureName(className, number, xp, 1), alt) + "](" +
           Narrow(PictureName(className, number, xp, 2)) + ")";
}

// Every control's first look, classic and XP side by side, with its name.
testkit::Image IndexPicture(StandInHost &host, const std::vector<testkit::Image> &classic,
                            const std::vector<testkit::Image> &xp)
{
    // Requires classic, xp and host.classes to have the same length and order; row i takes its
    // name from host.classes[i]. With one row of 72 × 34 and 70 × 34 pictures, column is max(72,
    // 80) = 80, height is 24 + 34 + 8 = 66, and width is 150 + 160 + 16 + 8 = 334.
    const int nameWidth = 150, gap = 16, rowGap = 8, headHeight = 24;
    int column = 0, height = headHeight;
    for (size_t i = 0; i < classic.size(); i++) {
        column = std::max(column, std::max(classic[i].width, xp[i].width));
        height += std::max(std::max(classic[i].height, xp[i].height), 16) + rowGap;
    }
    column = std::max(column, 80);
    int width = nameWidth + 2 * column + gap + rowGap;
    BITMAPINFO bi = {};
    // The negative height makes a top-down 32-bit DIB, so row 0 is the top row, as the paste
    // offsets expect.
    bi.bmiHeader = {sizeof bi.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void *bits = nullptr;
    HBITMAP bmp = CreateDIBSection(NULL, &bi, DIB_RGB_COLORS, &bits, NULL, 0);
    HDC dc = CreateCompatibleDC(NULL);
    HGDIOBJ oldBmp = SelectObject(dc, bmp);
    RECT all = {0, 0, width, height};
    FillRect(dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    // Non-antialiased Tahoma keeps the text pixels independent of the system's smoothing settings;
    // the docs test compares this picture pixel by pixel.
    HFONT font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, NONANTIALIASED_QUALITY, 0,
                             L"Tahoma");
    HFONT bold = CreateFontW(-13, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, NONANTIALIASED_QUALITY, 0,
                             L"Tahoma");
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ oldFont = SelectObject(dc, font);
    TextOutA(dc, nameWidth, 6, "classic", 7);
    TextOutA(dc, nameWidth + column + gap, 6, "Windows XP", 10);
    SelectObject(dc, bold);
    SetTextColor(dc, RGB(0, 0, 96));
    std::vector<int> tops;
    int y = headHeight;
    for (size_t i = 0; i < classic.size(); i++) {
        int rowHeight = std::max(std::max(classic[i].height, xp[i].height), 16);
        const char *name = host.classes[i]->definition->name;
        // The name is centred on a row as if the text were 16 pixels tall, which is also the
        // smallest height a row gets.
        TextOutA(dc, rowGap, y + (rowHeight - 16) / 2, name, (int)strlen(name));
        tops.push_back(y);
        y += rowHeight + rowGap;
    }
    SelectObject(dc, oldFont);
    DeleteObject(font);
    DeleteObject(bold);
    // The bitmap is deselected and the DC deleted before ImageOfBitmap reads the bitmap and
    // DeleteObject frees it. GDI does not delete a bitmap that is still selected into a DC.
    SelectObject(dc, oldBmp);
    DeleteDC(dc);
    testkit::Image out = testkit::ImageOfBitmap(bmp);
    DeleteObject(bmp);
    // Writes straight into out.pixels without clipping. Every part fits, because column is at
    // least every picture's width and each row is at least as tall as both of its pictures.
    auto paste = [&](const testkit::Image &part, int left, int top) {
        for (int py = 0; py < part.height; py++)
            for (int px = 0; px < part.width; px++)
                out.pixels[(size_t)(top + py) * out.width + left + px] = part.At(px, py);
    };
    // A picture that failed to load has zero size and pastes nothing, which leaves its cell white.
    for (size_t i = 0; i < classic.size(); i++) {
        paste(classic[i], nameWidth, tops[i]);
        paste(xp[i], nameWidth + column + gap, tops[i]);
    }
    return out;
}

void WriteControl(StandInHost &host, HostClass *cls, Reference *out)
{
    // Appends, in a fixed order, the purpose, size and interface line, the looks table, properties
    // with defaults and entry tables, methods, and events with measured coordinates. Every missing
    // purpose, look or meaning becomes a gap.
    ControlDefinition *d = cls->definition;
    std::string &md = out->markdown;
    md += Format("\n## %s\n\n", d->name);
    const char *purpose = PurposeOf(d->name);
    if (!purpose)
        out->gaps.push_back(Format("no purpose written for %s", d->name));
    md += std::string(purpose ? purpose : "(no purpose written)") + "\n\n";
    md += Format("Default size: %u × %u pixels.", d->defaultWidth, d->defaultHeight);
    if (d->interfaces)
        md += Format(" Implements the class interface `%s`", d->interfaces);
    // The first binding opens with ", with the binding", and each later one follows after ";". The
    // closing "." is added only when the class names an interface.
    for (uint32_t i = 0; d->bindings && i < d->bindingCount; i++)
        md += Format("%s binding \"%s\" described as \"%s\"", i ? ";" : ", with the", d->bindings[i].interfaceName,
                     d->bindings[i].description);
    md += d->interfaces ? ".\n" : "\n";

    std::vector<const Look *> looks = LooksOf(d->name);
    md += "\n### Looks\n\nEach picture links to its 2× enlargement.\n\n| Look | Classic | Windows XP |\n|---|---|---|\n";
    for (size_t i = 0; i < looks.size(); i++)
        md += Format("| %s | %s | %s |\n", looks[i]->label,
                     LinkedPicture(d->name, (int)i + 1, false, Format("%s, classic", looks[i]->label)).c_str(),
                     LinkedPicture(d->name, (int)i + 1, true, Format("%s, Windows XP", looks[i]->label)).c_str());
    if (looks.empty())
        out->gaps.push_back(Format("the gallery shows no look of %s", d->name));

    md += "\n### Properties\n\n";
    if (!d->propertyCount) {
        md += "None.\n";
    } else {
        // A separate instance placed at (10, 10) is used only to read defaults. If the host cannot
        // create it, every default shows as "?".
        HostControl *fresh = host.Create(d->name, 10, 10);
        md += "| Group | Name | Type | Default | Host redraws after a change |\n|---|---|---|---|---|\n";
        for (uint32_t i = 0; i < d->propertyCount; i++) {
            const PropertyDefinition &p = d->properties[i];
            std::string type = HostTypeName(p.type);
            if (type != p.type)
                type += Format(" (recorded as `%s`)", p.type);
            md += Format("| %s | %s | %s | %s | %s |\n", p.group, p.name, type.c_str(),
                         fresh ? DefaultValue(host, fresh, p, &out->gaps).c_str() : "?",
                         (p.flags & 1) ? "yes" : "no: the control redraws itself");
        }
        if (fresh)
            host.Destroy(fresh);
        // A second pass, so that the entry tables follow the property table instead of
        // interrupting it.
        for (uint32_t i = 0; i < d->propertyCount; i++) {
            const PropertyDefinition &p = d->properties[i];
            if (!p.entryCount)
                continue;
            md += Format("\nValues of %s (the integer stored is the entry's position; other numbers are stored "
                         "too and drawn by fall-back rules):\n\n| Value | Entry | Meaning |\n|---|---|---|\n", p.name);
            for (uint32_t v = 0; v < p.entryCount; v++)
                md += Format("| %u | `%s` | %s |\n", v, p.entries[v], EntryText(p, (int32_t)v, &out->gaps).c_str());
        }
    }

    md += "\n### Methods\n\n";
    if (!d->methodCount)
        md += "None.\n";
    for (uint32_t i = 0; i < d->methodCount; i++)
        md += Format("- `%s`%s\n", d->methods[i].declaration,
                     d->methods[i].assign ? "; can also be assigned to" : "");

    md += "\n### Events\n\n";
    if (!d->eventCount)
        md += "None.\n";
    // Always called, but it returns nothing for a class with no events.
    std::vector<std::pair<std::string, std::string>> coords = ProbeCoordinates(host, cls);
    for (uint32_t i = 0; i < d->eventCount; i++) {
        std::string decl = d->events[i].declaration;
        std::string name = decl.substr(0, decl.find('('));
        md += Format("- `%s`", decl.c_str());
        bool found = false;
        for (auto &c : coords)
            if (c.first == name) {
                md += "; X and Y are " + c.second;
                found = true;
            }
        // Only declarations with a parameter list get the "not raised" note; an entry without "("
        // is listed bare.
        if (!found && decl.find('(') != std::string::npos)
            md += "; not raised by a press in the middle of the control";
        md += "\n";
    }
}

}  // namespace

std::vector<std::wstring> ReferenceImageNames()
{
    // The index picture, then four names per look: classic at 1× and 2×, then the same for XP.
    // With the 66 looks in kLooks, that makes 265 names.
    std::vector<std::wstring> names = {kIndexPicture};
    for (bool xp : {false, true}) {
        const char *last = "";
        int number = 0;
        for (int i = 0; i < kLookCount; i++) {
            // Counts within each run of one class. The 31 BevelButton looks are numbered 1 to 31,
            // then DisclosureTriangle starts again at 1.
            number = strcmp(last, kLooks[i].className) == 0 ? number + 1 : 1;
            last = kLooks[i].className;
            for (int scale : {1, 2})
                names.push_back(PictureName(kLooks[i].className, number, xp, scale));
        }
    }
    return names;
}

bool BuildReference(StandInHost &host, bool xp, const std::wstring &docsFolder, Reference *out)
{
    Sheet sheet;
    // If the sheet cannot be rendered, false is returned and out is left untouched.
    if (!RenderSheet(host, xp ? "Windows XP visual style" : "classic look", &sheet))
        return false;

    // Each look cut out of the sheet with a little of its button face.
    std::vector<testkit::Image> firstLooks(host.classes.size());
    const char *last = "";
    int number = 0;
    for (int i = 0; i < kLookCount; i++) {
        number = strcmp(last, kLooks[i].className) == 0 ? number + 1 : 1;
        last = kLooks[i].className;
        // sheet.controls and sheet.cells are indexed like kLooks. A control at (100, 50)-(164, 76)
        // grows to (96, 46)-(168, 80) and is then clipped to its cell.
        RECT r = sheet.controls[i];
        InflateRect(&r, kCropMargin, kCropMargin);
        IntersectRect(&r, &r, &sheet.cells[i].rect);
        testkit::Image picture = testkit::Crop(sheet.image, r);
        out->images.push_back({PictureName(kLooks[i].className, number, xp, 1), picture});
        out->images.push_back({PictureName(kLooks[i].className, number, xp, 2), Enlarge(picture, 2)});
        // The first look of each class, stored at the class's index in host.classes, feeds this
        // look's column of the index picture.
        for (size_t c = 0; c < host.classes.size(); c++)
            if (number == 1 && strcmp(host.classes[c]->definition->name, kLooks[i].className) == 0)
                firstLooks[c] = picture;
    }
    // The XP run stops with its pictures only; it writes no text, no index and no gaps.
    if (xp)
        return true;

    // The index picture beside the XP pictures that the other look wrote.
    std::vector<testkit::Image> xpFirst(host.classes.size());
    // Reads the committed 1× XP first look of each class from the docs folder, turning "/" into
    // "\\". A missing file leaves an empty image and records a gap.
    for (size_t c = 0; c < host.classes.size(); c++) {
        std::wstring name = PictureName(host.classes[c]->definition->name, 1, true, 1);
        std::wstring path = docsFolder + L"\\" + name;
        for (wchar_t &ch : path)
            if (ch == L'/')
                ch = L'\\';
        if (!testkit::LoadPng(path, &xpFirst[c]))
            out->gaps.push_back("no XP picture " + Narrow(name) + " to put into the index picture");
        if (firstLooks[c].pixels.empty())
            out->gaps.push_back(Format("no look of %s", host.classes[c]->definition->name));
    }
    // The index picture is added only by the classic run, which is why ReferenceImageNames lists
    // it once.
    out->images.push_back({kIndexPicture, IndexPicture(host, firstLooks, xpFirst)});

    std::string &md = out->markdown;
    md = "# pavo100 controls\n\n"
         "Written by `make docs` from the registration records of `pavo100.dll` as the stand-in host loads them, "
         "and from the gallery's looks; edit `tools/docs/purposes.cpp` (what each control is for, what each "
         "enumeration entry means) or the controls, never this file. `make test` fails when it is out of date.\n\n"
         "Defaults are read from a freshly created instance. Where a control takes a default from its host, the "
         "stand-in host's answers show: caption \"" +
         host.DefaultCaption() + "\", font \"" + host.DefaultFont() + "\" at " + Format("%d", host.DefaultFontSize()) +
         " points.\n\n"
         "Events with coordinates receive them as the Events lists say, measured by pressing each control.\n\n"
         "## Index\n\n" +
         Picture(kIndexPicture, "The eight controls, classic and Windows XP visual style") +
         "\n\n| Control | What it is for | Classic | Windows XP |\n|---|---|---|---|\n";
    // Rows follow host.classes order, the same order that IndexPicture and the sections use.
    for (HostClass *cls : host.classes) {
        const char *name = cls->definition->name;
        std::string purpose = PurposeOf(name) ? PurposeOf(name) : "";
        // Only the first sentence is kept. The Placard purpose ends after "as if pushed in.", and
        // a class without a purpose gets an empty cell.
        size_t stop = purpose.find(". ");
        if (stop != std::string::npos)
            purpose = purpose.substr(0, stop + 1);
        md += Format("| [%s](%s) | %s | %s | %s |\n", name, Anchor(name).c_str(), purpose.c_str(),
                     Picture(PictureName(name, 1, false, 1), std::string(name) + ", classic").c_str(),
                     Picture(PictureName(name, 1, true, 1), std::string(name) + ", Windows XP").c_str());
    }
    // The sections come after the index table, in host.classes order.
    for (HostClass *cls : host.classes)
        WriteControl(host, cls, out);
    return true;
}
