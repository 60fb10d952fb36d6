/*
 * Gives tests paths under build-time directories, a temporary directory deleted with its whole
 * tree on destruction, file text reading and writing, values under HKEY_CURRENT_USER, and a child
 * process that is killed if a test ends early. Windows of a child are found by polling for its
 * pid, class and title, then driven with synthetic keys and clicks. Screen or bitmap contents
 * become an Image of 0x00RRGGBB pixels, row by row from the top left. PNG files are read and
 * written through WIC, so that MatchesImageFile can compare an Image with a stored reference,
 * pixel for pixel. The remaining helpers count loader references and GDI objects.
 */
#include "testkit.h"

#include <shellapi.h>

namespace testkit {

// Takes the string by value and returns the changed copy, so the caller's string is left as it
// was.
static std::wstring Backslashes(std::wstring s)
{
    for (auto &c : s)
        if (c == L'/')
            c = L'\\';
    return s;
}

// Both join with a backslash and then flip every forward slash, so "dir/a.txt" becomes
// KAVO_SHIP_DIR\dir\a.txt whichever separator it was written with.
std::wstring ShipFile(const std::wstring &relative) { return Backslashes(std::wstring(KAVO_SHIP_DIR) + L"\\" + relative); }
std::wstring TestFile(const std::wstring &relative) { return Backslashes(std::wstring(KAVO_TEST_DIR) + L"\\" + relative); }

// Tries names of the form "t<pid>-<n> <name>", with a space before name, under the user's temp
// path, until one can be created. An error other than the name being taken leaves path_ empty, and
// the destructor then removes nothing.
TempDir::TempDir(const std::wstring &name)
{
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    // Shared by every TempDir and incremented atomically, so two made at once in one process get
    // different numbers.
    static LONG counter;
    for (;;) {
        wchar_t unique[64];
        wsprintfW(unique, L"t%lu-%ld ", GetCurrentProcessId(), InterlockedIncrement(&counter));
        std::wstring p = std::wstring(base) + unique + name;
        if (CreateDirectoryW(p.c_str(), NULL)) {
            path_ = p;
            return;
        }
        // ERROR_ALREADY_EXISTS loops to the next number; any other failure gives up at once rather
        // than retry forever.
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            return;
    }
}

// Depth first: files are deleted and subdirectories emptied before the directory itself, since
// RemoveDirectoryW removes only an empty directory. Single failures are ignored, so a file held
// open elsewhere leaves part of the tree in place.
static void RemoveTree(const std::wstring &dir)
{
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW((dir + L"\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::wstring n = fd.cFileName;
            // The listing includes the directory itself and its parent as "." and ".."; recursing
            // into them would climb out of the tree.
            if (n == L"." || n == L"..")
                continue;
            std::wstring p = dir + L"\\" + n;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(p);
            else
                DeleteFileW(p.c_str());
        } while (FindNextFileW(h, &fd));
        FindClose(h);
    }
    RemoveDirectoryW(dir.c_str());
}

TempDir::~TempDir()
{
    if (!path_.empty())
        RemoveTree(path_);
}

// FALSE lets an existing target be overwritten.
bool CopyFileTo(const std::wstring &from, const std::wstring &to) { return CopyFileW(from.c_str(), to.c_str(), FALSE) != 0; }

bool WriteText(const std::wstring &path, const std::string &text)
{
    // CREATE_ALWAYS truncates an existing file; no sharing is allowed while it is written.
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (f == INVALID_HANDLE_VALUE)
        return false;
    DWORD n = 0;
    BOOL ok = WriteFile(f, text.data(), (DWORD)text.size(), &n, NULL);
    CloseHandle(f);
    // A short write counts as failure, as does a failed call.
    return ok && n == text.size();
}

// Returns the raw bytes with no conversion; a file that cannot be opened and an empty file both
// give "". Sharing read and write lets it read a file another process still holds open for
// writing.
std::string ReadText(const std::wstring &path)
{
    HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING, 0, NULL);
    if (f == INVALID_HANDLE_VALUE)
        return "";
    std::string s;
    char buf[4096];
    DWORD n;
    // ReadFile reports end of file as success with zero bytes read, which ends the loop.
    while (ReadFile(f, buf, sizeof buf, &n, NULL) && n)
        s.append(buf, n);
    CloseHandle(f);
    return s;
}

// Splits on '\n' and drops every '\r', so CRLF and LF files give the same lines: "a\r\nb\r\n"
// gives {"a", "b"}. Empty lines inside the text are kept.
std::vector<std::string> ReadLines(const std::wstring &path)
{
    std::vector<std::string> lines;
    std::string text = ReadText(path), line;
    for (char c : text) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line += c;
        }
    }
    // A last line without a newline is still kept, but a trailing newline adds no empty line after
    // it.
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

bool FileExists(const std::wstring &path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Reads the value in two queries: the first learns its size, the second fills a buffer one wide
// character larger. A missing key or value leaves exists false; only string types fill text and
// only REG_DWORD fills number.
RegValue RegGet(const wchar_t *key, const wchar_t *name)
{
    RegValue v;
    HKEY h;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_QUERY_VALUE, &h) != ERROR_SUCCESS)
        return v;
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(h, name, NULL, &type, NULL, &size) == ERROR_SUCCESS) {
        std::vector<BYTE> data(size + sizeof(wchar_t));
        if (RegQueryValueExW(h, name, NULL, &type, data.data(), &size) == ERROR_SUCCESS) {
            v.exists = true;
            v.type = type;
            if (type == REG_SZ || type == REG_EXPAND_SZ)
                v.text = std::wstring(reinterpret_cast<wchar_t *>(data.data()), size / sizeof(wchar_t));
            // RegSetString stores the terminator too, so L"ab" comes back with size 6, three wide
            // characters, and this loop trims them to two.
            while (!v.text.empty() && v.text.back() == L'\0')
                v.text.pop_back();
            // A REG_DWORD shorter than four bytes leaves number untouched.
            if (type == REG_DWORD && size >= 4)
                v.number = *reinterpret_cast<DWORD *>(data.data());
        }
    }
    RegCloseKey(h);
    return v;
}

// Creates the key and any missing parents under HKEY_CURRENT_USER, or opens an existing one, with
// only the right to set values.
static HKEY CreateKey(const wchar_t *key)
{
    HKEY h = NULL;
    RegCreateKeyExW(HKEY_CURRENT_USER, key, 0, NULL, 0, KEY_SET_VALUE, NULL, &h, NULL);
    return h;
}

void RegSetString(const wchar_t *key, const wchar_t *name, const std::wstring &text)
{
    if (HKEY h = CreateKey(key)) {
        // The byte count includes the terminating null, so L"ab" is stored as 6 bytes.
        RegSetValueExW(h, name, 0, REG_SZ, reinterpret_cast<const BYTE *>(text.c_str()), (DWORD)((text.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(h);
    }
}

void RegSetDword(const wchar_t *key, const wchar_t *name, DWORD number)
{
    if (HKEY h = CreateKey(key)) {
        RegSetValueExW(h, name, 0, REG_DWORD, reinterpret_cast<const BYTE *>(&number), sizeof number);
        RegCloseKey(h);
    }
}

// A key that cannot be opened is left alone without an error, as is a value that is not there.
void RegDeleteValueIn(const wchar_t *key, const wchar_t *name)
{
    HKEY h;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_SET_VALUE, &h) == ERROR_SUCCESS) {
        RegDeleteValueW(h, name);
        RegCloseKey(h);
    }
}

// Deletes subkeys deepest first, since RegDeleteKeyW removes only a key with no subkeys. Each pass
// asks for index 0 afresh because deleting a subkey renumbers the rest, and the loop ends when
// enumeration at index 0 fails.
void RegDeleteTree(const wchar_t *key)
{
    HKEY h;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_ALL_ACCESS, &h) != ERROR_SUCCESS)
        return;
    wchar_t sub[256];
    while (RegEnumKeyW(h, 0, sub, 256) == ERROR_SUCCESS)
        RegDeleteTree((std::wstring(key) + L"\\" + sub).c_str());
    RegCloseKey(h);
    RegDeleteKeyW(HKEY_CURRENT_USER, key);
}

// Kills a process still running, so a child is not left running when a test ends before its Wait.
Process::~Process()
{
    Kill();
}

// Quotes exe as the first word of the command line so a path with spaces stays whole, and appends
// args unchanged, so args must already be quoted as the child expects. An empty cwd gives the
// child this process's directory. The thread handle is closed at once; only the process handle is
// kept.
bool Process::Start(const std::wstring &exe, const std::wstring &args, const std::wstring &cwd)
{
    std::wstring cmd = L"\"" + exe + L"\"";
    if (!args.empty())
        cmd += L" " + args;
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    // CreateProcessW may write into the command-line buffer, so it is given the string's own
    // characters rather than a const pointer.
    if (!CreateProcessW(exe.c_str(), &cmd[0], NULL, NULL, FALSE, 0, NULL, cwd.empty() ? NULL : cwd.c_str(), &si, &pi))
        return false;
    CloseHandle(pi.hThread);
    process_ = pi.hProcess;
    pid_ = pi.dwProcessId;
    return true;
}

// Returns the exit code, or -1 when nothing was started or the process has not ended within ms;
// the handle stays open, so Wait may be called again.
long Process::Wait(DWORD ms)
{
    if (!process_)
        return -1;
    if (WaitForSingleObject(process_, ms) != WAIT_OBJECT_0)
        return -1;
    DWORD code = 0;
    GetExitCodeProcess(process_, &code);
    return (long)code;
}

void Process::Kill()
{
    if (!process_)
        return;
    // A process that has already ended is only closed; one still running is terminated and waited
    // on for up to 5 s before its handle is closed.
    if (WaitForSingleObject(process_, 0) != WAIT_OBJECT_0) {
        TerminateProcess(process_, 99);
        WaitForSingleObject(process_, 5000);
    }
    CloseHandle(process_);
    // Clearing the handle makes a second Kill, such as the destructor's after an explicit one, do
    // nothing.
    process_ = NULL;
}

// Carries the search's inputs and its answer through EnumWindows' single LPARAM; a null cls or
// title matches any.
struct FindArgs {
    DWORD pid;
    const wchar_t *cls;
    const wchar_t *title;
    HWND found;
};

// Skips windows of other processes and, when given, those whose class or title differ in any way,
// case included; returning FALSE at the first match stops the enumeration.
static BOOL CALLBACK FindProc(HWND w, LPARAM lp)
{
    auto *a = reinterpret_cast<FindArgs *>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid != a->pid)
        return TRUE;
    wchar_t buf[512];
    if (a->cls) {
        GetClassNameW(w, buf, 512);
        if (lstrcmpW(buf, a->cls) != 0)
            return TRUE;
    }
    if (a->title) {
        GetWindowTextW(w, buf, 512);
        if (lstrcmpW(buf, a->title) != 0)
            return TRUE;
    }
    a->found = w;
    return FALSE;
}

// Polls every 20 ms until a top-level window of the process matches, returning NULL once ms has
// passed; the unsigned subtraction keeps the elapsed time right across a GetTickCount wraparound.
HWND WaitForWindow(DWORD pid, const wchar_t *cls, const wchar_t *title, DWORD ms)
{
    DWORD start = GetTickCount();
    for (;;) {
        FindArgs a = {pid, cls, title, NULL};
        EnumWindows(FindProc, reinterpret_cast<LPARAM>(&a));
        if (a.found)
            return a.found;
        if (GetTickCount() - start >= ms)
            return NULL;
        Sleep(20);
    }
}

std::wstring MessageBoxText(HWND box)
{
    // Reads the text of the box's child with control id 0xFFFF; a box without that child gives an
    // empty string, and longer text is cut to fit the buffer.
    HWND text = GetDlgItem(box, 0xFFFF);
    if (!text)
        return L"";
    wchar_t buf[2048];
    GetWindowTextW(text, buf, 2048);
    return buf;
}

void PressOk(HWND box)
{
    // Posted, not sent, so this returns at once even when the box's thread is busy; the box
    // handles the click later on its own thread.
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

// Stops at the first Static child styled as an icon that actually holds one, recording the find
// through the bool behind lp.
static BOOL CALLBACK FindIconStatic(HWND w, LPARAM lp)
{
    wchar_t cls[16];
    GetClassNameW(w, cls, 16);
    if (lstrcmpiW(cls, L"Static") == 0 && (GetWindowLongW(w, GWL_STYLE) & SS_TYPEMASK) == SS_ICON &&
        SendMessageW(w, STM_GETICON, 0, 0)) {
        *reinterpret_cast<bool *>(lp) = true;
        return FALSE;
    }
    return TRUE;
}

bool MessageBoxHasIcon(HWND box)
{
    // The control id of the icon differs between systems; its style does not.
    bool found = false;
    EnumChildWindows(box, FindIconStatic, reinterpret_cast<LPARAM>(&found));
    return found;
}

}  // namespace testkit

#include <wincodec.h>
#include <winternl.h>

namespace testkit {

// Each event goes in alone and is followed by a 30 ms pause, so the target can handle it before
// the next one arrives.
static void SendOne(INPUT in)
{
    SendInput(1, &in, sizeof in);
    Sleep(30);
}

// A key down and then up, with no scan code, so the target sees one full press of vk.
void PressKey(WORD vk)
{
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    SendOne(in);
    in.ki.dwFlags = KEYEVENTF_KEYUP;
    SendOne(in);
}

void MouseMoveTo(POINT screen)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    // Absolute coordinates run 0 to 65535 across the primary screen, so pixel x maps to
    // x*65535/(width-1): on a 1024-wide screen, x=1023 gives 65535 and x=512 gives 32800.
    in.mi.dx = MulDiv(screen.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    in.mi.dy = MulDiv(screen.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendOne(in);
}

void MouseButton(bool down, bool right)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = right ? (down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP)
                          : (down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP);
    SendOne(in);
}

// A move followed by a press and release at the same spot.
void ClickAt(POINT screen)
{
    MouseMoveTo(screen);
    MouseButton(true);
    MouseButton(false);
}

// Copies a w by h area at (x, y) of src into a 32-bit DIB; the negative height makes it top-down,
// so row 0 is the top row. GdiFlush makes sure the blit has landed in bits before they are read.
static Image FromDc(HDC src, int x, int y, int w, int h)
{
    Image img;
    img.width = w;
    img.height = h;
    img.pixels.assign((size_t)w * h, 0);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void *bits = nullptr;
    HBITMAP dib = CreateDIBSection(NULL, &bi, DIB_RGB_COLORS, &bits, NULL, 0);
    HDC mem = CreateCompatibleDC(src);
    HGDIOBJ old = SelectObject(mem, dib);
    BitBlt(mem, 0, 0, w, h, src, x, y, SRCCOPY);
    GdiFlush();
    const DWORD *p = static_cast<const DWORD *>(bits);
    for (size_t i = 0; i < img.pixels.size(); i++)
        img.pixels[i] = p[i] & 0xFFFFFF;
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(dib);
    return img;
}

Image CaptureScreen(const RECT &r)
{
    HDC screen = GetDC(NULL);
    // r's right and bottom are exclusive, so (10, 10, 20, 15) captures 10 by 5 pixels.
    Image img = FromDc(screen, r.left, r.top, r.right - r.left, r.bottom - r.top);
    ReleaseDC(NULL, screen);
    return img;
}

// client is in the window's client coordinates; only its top-left is moved to the screen, and the
// size is kept. What is on the screen there is copied, including anything covering the window.
Image CaptureClient(HWND window, const RECT &client)
{
    POINT tl = {client.left, client.top};
    ClientToScreen(window, &tl);
    RECT r = {tl.x, tl.y, tl.x + client.right - client.left, tl.y + client.bottom - client.top};
    return CaptureScreen(r);
}

// Reads through the window's own DC instead, covering the whole client area from its top-left.
Image CaptureWindowDc(HWND window)
{
    RECT rc;
    GetClientRect(window, &rc);
    HDC dc = GetDC(window);
    Image img = FromDc(dc, 0, 0, rc.right, rc.bottom);
    ReleaseDC(window, dc);
    return img;
}

// The bitmap is selected into a memory DC only for the copy and deselected afterwards, and its own
// dimensions set the image size.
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

// r's right and bottom are exclusive; pixels are appended row by row, matching the layout of
// Image.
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

// Writes a 24-bit PNG through WIC, splitting each 0x00RRGGBB pixel into blue, green and red bytes
// in that order. Each step runs only if the one before succeeded, and every interface obtained is
// released whatever happened. COM is uninitialised only if this call's initialisation succeeded,
// which includes S_FALSE when it was already initialised.
bool SavePng(const Image &image, const std::wstring &path)
{
    bool ok = false;
    HRESULT init = CoInitializeEx(NULL, COINIT_APARTMENTTHREADED);
    IWICImagingFactory *factory = nullptr;
    IWICStream *stream = nullptr;
    IWICBitmapEncoder *encoder = nullptr;
    IWICBitmapFrameEncode *frame = nullptr;
    std::vector<BYTE> bgr((size_t)image.width * image.height * 3);
    for (size_t i = 0; i < image.pixels.size(); i++) {
        bgr[i * 3] = image.pixels[i] & 0xFF;
        bgr[i * 3 + 1] = (image.pixels[i] >> 8) & 0xFF;
        bgr[i * 3 + 2] = (image.pixels[i] >> 16) & 0xFF;
    }
    // SetPixelFormat may replace format with the nearest the encoder supports; the later
    // IsEqualGUID check refuses to write then, as bgr is laid out for 24bppBGR only.
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    if (SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, NULL, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                   reinterpret_cast<void **>(&factory))) &&
        SUCCEEDED(factory->CreateStream(&stream)) &&
        SUCCEEDED(stream->InitializeFromFilename(path.c_str(), GENERIC_WRITE)) &&
        SUCCEEDED(factory->CreateEncoder(GUID_ContainerFormatPng, NULL, &encoder)) &&
        SUCCEEDED(encoder->Initialize(stream, WICBitmapEncoderNoCache)) &&
        SUCCEEDED(encoder->CreateNewFrame(&frame, NULL)) && SUCCEEDED(frame->Initialize(NULL)) &&
        SUCCEEDED(frame->SetSize(image.width, image.height)) && SUCCEEDED(frame->SetPixelFormat(&format)) &&
        IsEqualGUID(format, GUID_WICPixelFormat24bppBGR) &&
        SUCCEEDED(frame->WritePixels(image.height, image.width * 3, (UINT)bgr.size(), bgr.data())) &&
        SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit()))
        ok = true;
    if (frame)
        frame->Release();
    if (encoder)
        encoder->Release();
    if (stream)
        stream->Release();
    if (factory)
        factory->Release();
    if (SUCCEEDED(init))
        CoUninitialize();
    return ok;
}

// Creates the artifacts directory under the test directory on first use; an existing one is fine,
// as the result is ignored.
std::wstring ArtifactPath(const std::wstring &name)
{
    std::wstring dir = TestFile(L"artifacts");
    CreateDirectoryW(dir.c_str(), NULL);
    return dir + L"\\" + name;
}

}  // namespace testkit

namespace testkit {

// Decodes the first frame of any format WIC reads, converted to 32-bit BGR, into 0x00RRGGBB pixels
// with the top byte cleared, the same form FromDc produces. image is changed only once the size is
// known, so a failed pixel copy leaves it resized but returns false.
bool LoadPng(const std::wstring &path, Image *image)
{
    bool ok = false;
    HRESULT init = CoInitializeEx(NULL, COINIT_APARTMENTTHREADED);
    IWICImagingFactory *factory = nullptr;
    IWICBitmapDecoder *decoder = nullptr;
    IWICBitmapFrameDecode *frame = nullptr;
    IWICFormatConverter *converter = nullptr;
    UINT w = 0, h = 0;
    if (SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, NULL, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                   reinterpret_cast<void **>(&factory))) &&
        SUCCEEDED(factory->CreateDecoderFromFilename(path.c_str(), NULL, GENERIC_READ, WICDecodeMetadataCacheOnDemand,
                                                     &decoder)) &&
        SUCCEEDED(decoder->GetFrame(0, &frame)) && SUCCEEDED(factory->CreateFormatConverter(&converter)) &&
        SUCCEEDED(converter->Initialize(frame, GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone, NULL, 0,
                                        WICBitmapPaletteTypeCustom)) &&
        SUCCEEDED(converter->GetSize(&w, &h))) {
        image->width = (int)w;
        image->height = (int)h;
        image->pixels.assign((size_t)w * h, 0);
        if (SUCCEEDED(converter->CopyPixels(NULL, w * 4, w * h * 4, reinterpret_cast<BYTE *>(image->pixels.data())))) {
            for (auto &px : image->pixels)
                px &= 0xFFFFFF;
            ok = true;
        }
    }
    if (converter)
        converter->Release();
    if (frame)
        frame->Release();
    if (decoder)
        decoder->Release();
    if (factory)
        factory->Release();
    if (SUCCEEDED(init))
        CoUninitialize();
    return ok;
}

// The loader's record of a module, as far as its reference count (a layout
// Wine keeps, like Windows before 8).
struct LoaderEntry {
    LIST_ENTRY inLoadOrder;
    LIST_ENTRY inMemoryOrder;
    LIST_ENTRY inInitializationOrder;
    void *base;
    void *entryPoint;
    ULONG imageSize;
    UNICODE_STRING fullName;
    UNICODE_STRING baseName;
    ULONG flags;
    // The fields before it are not read here; they fix loadCount's offset.
    SHORT loadCount;
};

// The start of the loader data the process block points to, up to the head of its load-order list.
struct LoaderData {
    ULONG length;
    BOOLEAN initialized;
    void *ssHandle;
    LIST_ENTRY inLoadOrder;
};

// Returns 0 when the module is not loaded, its load count when its base is found in the load-order
// list, and -1 when no entry has that base. The list is circular, so the walk ends on coming back
// to its head.
int LoaderReferences(const wchar_t *name)
{
    HMODULE module = GetModuleHandleW(name);
    if (!module)
        return 0;
    LoaderData *ldr = reinterpret_cast<LoaderData *>(NtCurrentTeb()->ProcessEnvironmentBlock->Ldr);
    for (LIST_ENTRY *e = ldr->inLoadOrder.Flink; e != &ldr->inLoadOrder; e = e->Flink) {
        LoaderEntry *m = CONTAINING_RECORD(e, LoaderEntry, inLoadOrder);
        if (m->base == module)
            return m->loadCount;
    }
    return -1;
}

// Asks the system for the process's GDI object count; a zero answer falls back to probing every
// handle value from 1 to 0xFFFF with GetObjectType and counting those it recognises.
int GdiObjectsInUse()
{
    if (DWORD n = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS))
        return (int)n;
    int live = 0;
    for (UINT_PTR i = 1; i < 0x10000; i++)
        if (GetObjectType(reinterpret_cast<HGDIOBJ>(i)))
            live++;
    return live;
}

// Checks that the count follows real objects: creating one pen and one region must raise it by
// exactly two, and deleting them must bring it back to where it was.
bool GdiCountFollowsObjects()
{
    const int before = GdiObjectsInUse();
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    HRGN region = CreateRectRgn(0, 0, 1, 1);
    const int during = GdiObjectsInUse();
    DeleteObject(pen);
    DeleteObject(region);
    return during == before + 2 && GdiObjectsInUse() == before;
}

// Keeps ASCII as it is and turns every other character into '?', for paths and names in failure
// messages.
static std::string Narrow(const std::wstring &w)
{
    std::string s;
    for (wchar_t c : w)
        s += c < 128 ? (char)c : '?';
    return s;
}

::testing::AssertionResult MatchesReference(const Image &image, const std::wstring &name,
                                            const std::vector<Region> &regions)
{
    // References live under tests\reference in the source tree, one PNG per name.
    return MatchesImageFile(image, std::wstring(KAVO_SOURCE_DIR) + L"\\tests\\reference\\" + name + L".png", name,
                            regions);
}

::testing::AssertionResult MatchesImageFile(const Image &image, const std::wstring &path, const std::wstring &name,
                                            const std::vector<Region> &regions)
{
    std::wstring reference = Backslashes(path);
    char update[8] = "";
    // A value starting with '1' writes image as the new reference and passes without comparing
    // anything.
    if (GetEnvironmentVariableA("KAVO_UPDATE_REFERENCES", update, sizeof update) && update[0] == '1') {
        if (!SavePng(image, reference))
            return ::testing::AssertionFailure() << "cannot write " << Narrow(reference);
        return ::testing::AssertionSuccess() << "reference written";
    }
    Image want;
    // A missing or unreadable reference fails, saving the fresh image as an artifact so it can be
    // inspected or adopted.
    if (!LoadPng(reference, &want)) {
        SavePng(image, ArtifactPath(name + L"-fresh.png"));
        return ::testing::AssertionFailure() << "no reference " << Narrow(reference)
                                             << " (make references writes it)";
    }
    if (want.width != image.width || want.height != image.height) {
        SavePng(image, ArtifactPath(name + L"-fresh.png"));
        return ::testing::AssertionFailure() << Narrow(name) << ": size " << image.width << "x" << image.height
                                             << ", reference " << want.width << "x" << want.height;
    }
    Image diff = image;
    int changed = 0;
    std::vector<bool> regionChanged(regions.size(), false);
    for (int y = 0; y < image.height; y++) {
        for (int x = 0; x < image.width; x++) {
            bool same = image.At(x, y) == want.At(x, y);
            // Unchanged pixels are shown faded, changed ones red.
            DWORD px = image.At(x, y);
            // Each channel of an unchanged pixel becomes a quarter of itself plus 160, so white
            // turns to (223, 223, 223) and black to (160, 160, 160); the mask clears the bits
            // shifted in from the channel above.
            diff.pixels[y * image.width + x] =
                same ? (((px >> 2) & 0x3F3F3F) + 0xA0A0A0) : 0xFF0000;
            if (same)
                continue;
            changed++;
            POINT pt = {x, y};
            // A changed pixel marks every region containing it, so overlapping regions can all be
            // named; PtInRect leaves out the right and bottom edges.
            for (size_t i = 0; i < regions.size(); i++)
                if (PtInRect(&regions[i].rect, pt))
                    regionChanged[i] = true;
        }
    }
    // Identical images save no artifacts.
    if (!changed)
        return ::testing::AssertionSuccess();
    SavePng(image, ArtifactPath(name + L"-fresh.png"));
    SavePng(diff, ArtifactPath(name + L"-diff.png"));
    auto failure = ::testing::AssertionFailure();
    failure << Narrow(name) << ": " << changed << " pixels differ from the reference";
    std::string names;
    for (size_t i = 0; i < regions.size(); i++)
        if (regionChanged[i])
            names += (names.empty() ? "" : ", ") + regions[i].name;
    if (!names.empty())
        failure << "; changed: " << names;
    failure << " (see " << Narrow(ArtifactPath(name + L"-diff.png")) << ")";
    return failure;
}

}  // namespace testkit
