/*
 * Draws contact sheets in which every entry of kLooks becomes a labelled cell showing the control
 * as the loaded DLL paints it. RenderSheet first lays out all cells, starting a new headed row for
 * each class and wrapping after kColumns cells. It then paints a white 32-bit bitmap, creating,
 * setting up, redrawing, copying and destroying one control per cell. The sheet keeps one cell
 * region and one control rectangle per look, in kLooks order, and Enlarge scales a finished image
 * up by whole pixels.
 */
#include "sheet.h"

#include <string.h>

namespace {

const int kColumns = 6;
const int kCellWidth = 112;
const int kLabelHeight = 34;
const int kHeadingHeight = 18;
const int kMargin = 8;
const int kTitleHeight = 28;
const COLORREF kPaper = RGB(255, 255, 255);

// A look's place on the sheet, worked out before any drawing so the bitmap's size is known.
struct Placed {
    const Look *look;
    bool firstOfClass;
    int x, y;          // top-left of the cell on the sheet
    int width, height; // control size
};

}  // namespace

SheetLook GalleryLook(bool xp)
{
    // The name goes into file names and the title heads the sheet.
    if (xp)
        return {L"xp", "pavo100 controls, Windows XP visual style"};
    return {L"classic", "pavo100 controls, classic look"};
}

bool RenderSheet(StandInHost &host, const char *title, Sheet *sheet)
{
    // Returns false only when the DLL cannot be loaded; a class it lacks still gets a cell.
    if (!host.Load(testkit::ShipFile(L"plugin/pavo100.dll").c_str()))
        return false;

    // Lay out: a new row for every class, kColumns cells a row.
    std::vector<Placed> placed;
    int x = 0, y = kTitleHeight, rowHeight = 0;
    const char *lastClass = "";
    for (int i = 0; i < kLookCount; i++) {
        const Look &look = kLooks[i];
        HostClass *cls = host.FindClass(look.className);
        // Size comes from the look, else the class's default, else 16 when the class is not found.
        int w = look.width > 0 ? look.width : cls ? (int)cls->definition->defaultWidth : 16;
        int h = look.height > 0 ? look.height : cls ? (int)cls->definition->defaultHeight : 16;
        bool first = strcmp(lastClass, look.className) != 0;
        // A new class or a full row starts a new row: the first look sets y to 28 + 18 = 46, and a
        // seventh look of one class moves down by the row height without a heading.
        if (first || x == kColumns) {
            if (i > 0)
                y += rowHeight;
            if (first)
                y += kHeadingHeight;
            x = 0;
            rowHeight = 0;
            lastClass = look.className;
        }
        placed.push_back({&look, first, x * kCellWidth, y, w, h});
        // A row is as tall as its tallest cell, counting margin, control and label space: a
        // 26-pixel control needs 8 + 26 + 34 = 68.
        rowHeight = std::max(rowHeight, kMargin + h + kLabelHeight);
        x++;
    }
    // The sheet is always 6 * 112 = 672 pixels wide.
    int width = kColumns * kCellWidth, height = y + rowHeight + kMargin;

    HDC screen = GetDC(NULL);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(NULL, screen);
    BITMAPINFO bi = {};
    // A negative height makes the bitmap top-down, so row 0 is the top of the sheet.
    bi.bmiHeader = {sizeof bi.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void *bits = nullptr;
    HBITMAP bmp = CreateDIBSection(NULL, &bi, DIB_RGB_COLORS, &bits, NULL, 0);
    HGDIOBJ oldBmp = SelectObject(dc, bmp);
    RECT all = {0, 0, width, height};
    HBRUSH paper = CreateSolidBrush(kPaper);
    FillRect(dc, &all, paper);
    DeleteObject(paper);
    // Fonts without antialiasing keep the text pixels independent of the system's font smoothing.
    HFONT font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, NONANTIALIASED_QUALITY, 0,
                             L"Tahoma");
    HFONT bold = CreateFontW(-13, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, NONANTIALIASED_QUALITY, 0,
                             L"Tahoma");
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ oldFont = SelectObject(dc, bold);
    TextOutA(dc, kMargin, 6, title, (int)strlen(title));
    SelectObject(dc, font);

    sheet->cells.clear();
    sheet->controls.clear();
    for (const Placed &p : placed) {
        if (p.firstOfClass) {
            SelectObject(dc, bold);
            SetTextColor(dc, RGB(0, 0, 96));
            TextOutA(dc, kMargin / 2, p.y - kHeadingHeight + 2, p.look->className, (int)strlen(p.look->className));
            SelectObject(dc, font);
        }
        // Each control sits on the button-face colour its host window shows.
        HostControl *c = host.Create(p.look->className, 10, 10, p.width, p.height);
        // The cell leaves half a margin on each side; the button-face swatch covers it from the
        // top to just below the control, and the label fills the rest.
        RECT cell = {p.x + kMargin / 2, p.y + kMargin / 2, p.x + kCellWidth - kMargin / 2,
                     p.y + kMargin + p.height + kLabelHeight - 2};
        sheet->cells.push_back({cell, std::string(p.look->className) + ": " + p.look->label});
        HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
        RECT swatch = {cell.left, cell.top, cell.right, p.y + kMargin + p.height + kMargin / 2};
        FillRect(dc, &swatch, face);
        DeleteObject(face);
        // The control is centred across the cell: a 110-pixel control starts 1 pixel in from the
        // cell's edge.
        int cx = p.x + (kCellWidth - p.width) / 2, cy = p.y + kMargin;
        // The place is recorded even when creation failed, so cells and controls stay one per
        // look.
        sheet->controls.push_back({cx, cy, cx + p.width, cy + p.height});
        if (c) {
            host.Fill(c, GetSysColor(COLOR_BTNFACE));
            p.look->setUp(host, c);
            host.Redraw(c);
            // The control's area is copied from its canvas, starting at the control's bounds,
            // before the control is destroyed.
            BitBlt(dc, cx, cy, c->canvas.width, c->canvas.height, c->canvas.dc, c->bounds.left, c->bounds.top, SRCCOPY);
            host.Destroy(c);
        }
        RECT label = {cell.left, p.y + kMargin + p.height + kMargin / 2, cell.right, cell.bottom};
        SetTextColor(dc, RGB(0, 0, 0));
        // DT_NOPREFIX keeps an ampersand in a label as plain text.
        DrawTextA(dc, p.look->label, -1, &label, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    }
    SelectObject(dc, oldFont);
    DeleteObject(font);
    DeleteObject(bold);
    // The bitmap is deselected before it is read into the image and deleted.
    SelectObject(dc, oldBmp);
    DeleteDC(dc);
    sheet->image = testkit::ImageOfBitmap(bmp);
    DeleteObject(bmp);
    return true;
}

testkit::Image Enlarge(const testkit::Image &image, int factor)
{
    testkit::Image out;
    out.width = image.width * factor;
    out.height = image.height * factor;
    // Each output pixel repeats the source pixel at its coordinates divided by factor: with factor
    // 3, output (7, 4) comes from (2, 1). A factor of 0 gives an empty image.
    out.pixels.resize((size_t)out.width * out.height);
    for (int y = 0; y < out.height; y++)
        for (int x = 0; x < out.width; x++)
            out.pixels[(size_t)y * out.width + x] = image.At(x / factor, y / factor);
    return out;
}
