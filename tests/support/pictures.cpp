/*
 * Turns GDI drawing and screen content into Image values of 0x00RRGGBB pixels, moves them to and
 * from PNG files through WIC, and compares them. Every capture goes through FromDc, which blits a
 * source DC into a temporary Dib and reads its top-down bits back with the top byte masked off.
 * The Wic helper owns COM initialisation and every interface made during one SavePng or LoadPng
 * call. Differences and CheckAgainstFile share SizeDifference and Compare, which write got, want
 * and diff pictures to the artifacts folder whenever the two pictures disagree.
 */
#include "pictures.h"

#include "files.h"

#include <wincodec.h>

#include <stdio.h>

namespace testkit {

// The negative height makes the section top-down, so bits_[y * width + x] is pixel (x, y), the
// same order Image uses. At 32 bits per pixel each pixel is one DWORD and rows need no padding. If
// CreateDIBSection fails, bits_ stays null and Read answers zeroed pixels.
Dib::Dib(int width, int height, HDC compatible) : width_(width), height_(height)
{
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void *bits = nullptr;
    bitmap_ = CreateDIBSection(NULL, &bi, DIB_RGB_COLORS, &bits, NULL, 0);
    bits_ = static_cast<DWORD *>(bits);
    dc_ = CreateCompatibleDC(compatible);
    old_ = SelectObject(dc_, bitmap_);
}

// The original bitmap is selected back before the DC is deleted, because a bitmap still selected
// into a DC cannot be deleted.
Dib::~Dib()
{
    SelectObject(dc_, old_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
}

// GdiFlush pushes drawing that GDI still holds in its batch into the bits before they are copied.
// The top byte is cleared so that a pixel equals its 0x00RRGGBB value whatever GDI left in that
// byte.
Image Dib::Read() const
{
    GdiFlush();
    Image img;
    img.width = width_;
    img.height = height_;
    img.pixels.assign((size_t)width_ * height_, 0);
    if (bits_)
        for (size_t i = 0; i < img.pixels.size(); i++)
            img.pixels[i] = bits_[i] & 0xFFFFFF;
    return img;
}

// The Dib is made compatible with the source DC for the BitBlt. Read copies the pixels out before
// the Dib and its DC are freed on return.
static Image FromDc(HDC src, int x, int y, int w, int h)
{
    Dib dib(w, h, src);
    BitBlt(dib.Dc(), 0, 0, w, h, src, x, y, SRCCOPY);
    return dib.Read();
}

// Right and bottom are exclusive: {10, 20, 110, 70} captures 100 x 50 pixels starting at screen
// point (10, 20).
Image CaptureScreen(const RECT &r)
{
    HDC screen = GetDC(NULL);
    Image img = FromDc(screen, r.left, r.top, r.right - r.left, r.bottom - r.top);
    ReleaseDC(NULL, screen);
    return img;
}

// Only the top-left corner is mapped to screen coordinates; the width and height carry over
// unchanged. With client {5, 5, 25, 15} and the client origin at screen (300, 200), the screen
// rectangle is {305, 205, 325, 215}.
Image CaptureClient(HWND window, const RECT &client)
{
    POINT tl = {client.left, client.top};
    ClientToScreen(window, &tl);
    RECT r = {tl.x, tl.y, tl.x + client.right - client.left, tl.y + client.bottom - client.top};
    return CaptureScreen(r);
}

// GetClientRect always answers left and top as 0, so right and bottom are the client width and
// height.
Image CaptureWindowDc(HWND window)
{
    RECT rc;
    GetClientRect(window, &rc);
    HDC dc = GetDC(window);
    Image img = FromDc(dc, 0, 0, rc.right, rc.bottom);
    ReleaseDC(window, dc);
    return img;
}

// A bitmap can only be a BitBlt source while it is selected into a DC, so it goes into a temporary
// memory DC, and the DC's old object is put back before the DC is deleted.
Image ImageOfBitmap(HBITMAP bitmap)
{
    BITMAP bm = {};
    GetObjectW(bitmap, sizeof bm, &bm);
    HDC mem = CreateCompatibleDC(NULL);
    HGDIOBJ old = SelectObject(mem, bitmap);
    Image img = FromDc(mem, 0, 0, bm.bmWidth, bm.bmHeight);
    SelectObject(mem, old);
    DeleteDC(mem);
    return img;
}

// Rows are walked from the top and each row from the left, so out.pixels ends up width x height
// long in Image's own order.
Image Crop(const Image &image, const RECT &r)
{
    Image out;
    out.width = r.right - r.left;
    out.height = r.bottom - r.top;
    for (int y = r.top; y < r.bottom; y++)
        for (int x = r.left; x < r.right; x++)
            out.pixels.push_back(image.At(x, y));
    return out;
}


// Image keeps red in bits 16 to 23, while a COLORREF keeps it in the low byte. Each pixel is split
// and rebuilt with RGB, so 0x00112233 becomes 0x00332211; Rgb in the header goes the other way.
std::vector<COLORREF> Colours(const Image &image)
{
    std::vector<COLORREF> out;
    for (DWORD v : image.pixels)
        out.push_back(RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF));
    return out;
}

// `rgb` is compared as a whole DWORD, so it has to be 0x00RRGGBB with the top byte clear, as the
// pixels of every Image made here are.
bool Contains(const Image &image, DWORD rgb)
{
    for (DWORD px : image.pixels)
        if (px == rgb)
            return true;
    return false;
}

// The imaging component for one call: COM set up, the factory made, and
// every interface taken from it released again.
class Wic {
public:
    // init_ is kept so that the destructor calls CoUninitialize only when CoInitializeEx
    // succeeded. S_FALSE, answered when the thread is already initialised, counts as success and
    // needs the same balancing call. The factory is passed to Keep so that it is released along
    // with everything else.
    Wic()
    {
        init_ = CoInitializeEx(NULL, COINIT_APARTMENTTHREADED);
        CoCreateInstance(CLSID_WICImagingFactory, NULL, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                         reinterpret_cast<void **>(&factory_));
        Keep(factory_);
    }
    ~Wic()
    {
        // Interfaces are released in the reverse of the order they were made: frame before
        // encoder, encoder before stream, and the factory last.
        for (size_t i = held_.size(); i-- > 0;)
            held_[i]->Release();
        if (SUCCEEDED(init_))
            CoUninitialize();
    }
    IWICImagingFactory *Factory() const { return factory_; }
    // Released when this goes away; answers whether it was made.
    bool Keep(IUnknown *made)
    {
        // Answering whether `made` is non-null lets Keep sit inside a && chain, so a call that
        // reports success but yields null stops the chain there.
        if (made)
            held_.push_back(made);
        return made != nullptr;
    }
private:
    HRESULT init_;
    IWICImagingFactory *factory_ = nullptr;
    std::vector<IUnknown *> held_;
};

// Each 0x00RRGGBB pixel becomes the bytes BB, GG, RR, packed with no row padding, so the stride is
// width * 3. Every interface is kept as soon as it is made, so stopping the chain at any failed
// step still releases what was made.
bool SavePng(const Image &image, const std::wstring &path)
{
    std::vector<BYTE> bgr((size_t)image.width * image.height * 3);
    for (size_t i = 0; i < image.pixels.size(); i++) {
        bgr[i * 3] = image.pixels[i] & 0xFF;
        bgr[i * 3 + 1] = (image.pixels[i] >> 8) & 0xFF;
        bgr[i * 3 + 2] = (image.pixels[i] >> 16) & 0xFF;
    }
    Wic wic;
    IWICStream *stream = nullptr;
    IWICBitmapEncoder *encoder = nullptr;
    IWICBitmapFrameEncode *frame = nullptr;
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    // SetPixelFormat may replace `format` with the nearest format the encoder supports. The
    // IsEqualGUID check stops the write when the format changed, because bgr is laid out only as
    // 24bpp BGR.
    return wic.Factory() && SUCCEEDED(wic.Factory()->CreateStream(&stream)) && wic.Keep(stream) &&
           SUCCEEDED(stream->InitializeFromFilename(path.c_str(), GENERIC_WRITE)) &&
           SUCCEEDED(wic.Factory()->CreateEncoder(GUID_ContainerFormatPng, NULL, &encoder)) && wic.Keep(encoder) &&
           SUCCEEDED(encoder->Initialize(stream, WICBitmapEncoderNoCache)) &&
           SUCCEEDED(encoder->CreateNewFrame(&frame, NULL)) && wic.Keep(frame) && SUCCEEDED(frame->Initialize(NULL)) &&
           SUCCEEDED(frame->SetSize(image.width, image.height)) && SUCCEEDED(frame->SetPixelFormat(&format)) &&
           IsEqualGUID(format, GUID_WICPixelFormat24bppBGR) &&
           SUCCEEDED(frame->WritePixels(image.height, image.width * 3, (UINT)bgr.size(), bgr.data())) &&
           SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
}

bool LoadPng(const std::wstring &path, Image *image)
{
    Wic wic;
    IWICBitmapDecoder *decoder = nullptr;
    IWICBitmapFrameDecode *frame = nullptr;
    IWICFormatConverter *converter = nullptr;
    UINT w = 0, h = 0;
    if (!(wic.Factory() &&
          SUCCEEDED(wic.Factory()->CreateDecoderFromFilename(path.c_str(), NULL, GENERIC_READ,
                                                             WICDecodeMetadataCacheOnDemand, &decoder)) &&
          wic.Keep(decoder) && SUCCEEDED(decoder->GetFrame(0, &frame)) && wic.Keep(frame) &&
          SUCCEEDED(wic.Factory()->CreateFormatConverter(&converter)) && wic.Keep(converter) &&
          SUCCEEDED(converter->Initialize(frame, GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone, NULL, 0,
                                          WICBitmapPaletteTypeCustom)) &&
          SUCCEEDED(converter->GetSize(&w, &h))))
        return false;
    image->width = (int)w;
    image->height = (int)h;
    image->pixels.assign((size_t)w * h, 0);
    if (FAILED(converter->CopyPixels(NULL, w * 4, w * h * 4, reinterpret_cast<BYTE *>(image->pixels.data()))))
        return false;
    for (auto &px : image->pixels)
        px &= 0xFFFFFF;
    return true;
}

// The folder is created on every call. A failure, including the folder already existing, is
// ignored.
std::wstring ArtifactPath(const std::wstring &name)
{
    std::wstring dir = TestFile(L"artifacts");
    CreateDirectoryW(dir.c_str(), NULL);
    return dir + L"\\" + name;
}

// Characters outside ASCII become '?', so messages built from paths stay single-byte text.
static std::string Narrow(const std::wstring &w)
{
    std::string s;
    for (wchar_t c : w)
        s += c < 128 ? (char)c : '?';
    return s;
}

// Each byte is widened as it stands, which keeps ASCII names unchanged.
static std::wstring Wide(const std::string &s)
{
    return std::wstring(s.begin(), s.end());
}

// What Differences and MatchesReference share: the count, the first few
// changed pixels, the changed regions, and the artifacts on a difference.
struct Comparison {
    // Counts every differing pixel, while `first` describes at most six of them.
    int changed = 0;
    std::string first;
    // One flag for each region passed to Compare, in the same order.
    std::vector<bool> regionChanged;
};

static void WriteArtifacts(const Image &got, const Image &want, const std::wstring &name, const Image *diff)
{
    SavePng(got, ArtifactPath(name + L"-got.png"));
    if (want.width)
        SavePng(want, ArtifactPath(name + L"-want.png"));
    if (diff)
        SavePng(*diff, ArtifactPath(name + L"-diff.png"));
}

// Callers check the sizes first, so both pictures have got's width and height. Pixels outside
// `only`, when it is given, count as the same.
static Comparison Compare(const Image &got, const Image &want, const std::wstring &name, const RECT *only,
                          const std::vector<Region> &regions)
{
    Comparison c;
    c.regionChanged.assign(regions.size(), false);
    Image diff = got;
    for (int y = 0; y < got.height; y++) {
        for (int x = 0; x < got.width; x++) {
            POINT pt = {x, y};
            bool same = (only && !PtInRect(only, pt)) || got.At(x, y) == want.At(x, y);
            // Unchanged pixels are shown faded, changed ones red.
            DWORD px = got.At(x, y);
            // The faded colour keeps a quarter of each channel and adds 0xA0, so no channel can
            // carry into the next. White 0xFFFFFF becomes 0xDFDFDF and black becomes 0xA0A0A0,
            // both lighter than the pure red that marks a change.
            diff.pixels[y * got.width + x] = same ? (((px >> 2) & 0x3F3F3F) + 0xA0A0A0) : 0xFF0000;
            if (same)
                continue;
            // The post-increment counts every changed pixel but formats only the first six.
            if (c.changed++ < 6) {
                char buf[80];
                snprintf(buf, sizeof buf, " (%d,%d) %06lx want %06lx;", x, y, (unsigned long)got.At(x, y),
                         (unsigned long)want.At(x, y));
                c.first += buf;
            }
            for (size_t i = 0; i < regions.size(); i++)
                if (PtInRect(&regions[i].rect, pt))
                    c.regionChanged[i] = true;
        }
    }
    // Nothing is written when the pictures agree, so the artifacts folder only holds pictures that
    // differed.
    if (c.changed)
        WriteArtifacts(got, want, name, &diff);
    return c;
}

// An empty answer means the sizes agree. On a mismatch only got and want are written, since no
// pixel-by-pixel diff exists.
static std::string SizeDifference(const Image &got, const Image &want, const std::wstring &name)
{
    if (got.width == want.width && got.height == want.height)
        return "";
    WriteArtifacts(got, want, name, nullptr);
    return "size " + std::to_string(got.width) + "x" + std::to_string(got.height) + " instead of " +
           std::to_string(want.width) + "x" + std::to_string(want.height);
}

std::string Describe(const RECT &r)
{
    char text[80];
    snprintf(text, sizeof text, "(%ld, %ld)-(%ld, %ld)", r.left, r.top, r.right, r.bottom);
    return text;
}

std::string Differences(const Image &got, const Image &want, const std::string &name, const RECT *only)
{
    std::string size = SizeDifference(got, want, Wide(name));
    if (!size.empty())
        return size;
    // No regions are passed, so only the count and the first pixels go into the message.
    Comparison c = Compare(got, want, Wide(name), only, {});
    if (!c.changed)
        return "";
    return std::to_string(c.changed) + " pixels differ:" + c.first;
}

// Writes nothing and builds no diff, which makes it cheap to call for many pictures.
int DifferingPixels(const Image &got, const Image &want)
{
    if (got.width != want.width || got.height != want.height || got.pixels.size() != want.pixels.size())
        return -1;
    int changed = 0;
    for (size_t i = 0; i < got.pixels.size(); i++)
        changed += got.pixels[i] != want.pixels[i];
    return changed;
}

ReferenceCheck CheckAgainstFile(const Image &image, const std::wstring &path, const std::wstring &name,
                                const std::vector<Region> &regions)
{
    ReferenceCheck check;
    std::wstring reference = WindowsPath(path);
    char update[8] = "";
    // The variable is read into a buffer that starts empty, so it counts only when it is set and
    // its value begins with '1'. In that case the picture is written as the reference and
    // `matches` reports whether the write succeeded.
    if (GetEnvironmentVariableA("KAVO_UPDATE_REFERENCES", update, sizeof update) && update[0] == '1') {
        check.matches = SavePng(image, reference);
        check.message = (check.matches ? "reference written: " : "cannot write ") + Narrow(reference);
        return check;
    }
    Image want;
    if (!LoadPng(reference, &want)) {
        // The empty Image has width 0, so WriteArtifacts writes only the got picture.
        WriteArtifacts(image, Image(), name, nullptr);
        check.message = "no reference picture " + Narrow(reference) +
                        ": run make references, look at the new picture and commit it";
        return check;
    }
    std::string size = SizeDifference(image, want, name);
    if (!size.empty()) {
        check.message = Narrow(name) + ": " + size + " of the reference";
        return check;
    }
    Comparison c = Compare(image, want, name, nullptr, regions);
    if (!c.changed) {
        check.matches = true;
        return check;
    }
    check.message = Narrow(name) + ": " + std::to_string(c.changed) + " pixels differ from the reference";
    std::string names;
    // Regions are named in the order the caller gave them, each at most once.
    for (size_t i = 0; i < regions.size(); i++)
        if (c.regionChanged[i])
            names += (names.empty() ? "" : ", ") + regions[i].name;
    if (!names.empty())
        check.message += "; changed: " + names;
    // Compare has written the diff picture, since at least one pixel differed.
    check.message += " (see " + Narrow(ArtifactPath(name + L"-diff.png")) + ")";
    return check;
}

}  // namespace testkit
