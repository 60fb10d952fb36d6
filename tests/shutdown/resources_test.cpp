// The shipped exe's own resources, read back with the system's resource and
// version functions.
#include "resource.h"
#include "stored_pictures.h"
#include "testkit.h"

#include <gtest/gtest.h>

namespace {

// Maps the shipped executable for reading only, so its resources can be inspected without running
// it.
class Resources : public ::testing::Test {
protected:
    void SetUp() override
    {
        // LOAD_LIBRARY_AS_DATAFILE maps the file for resource lookup alone, so none of its code
        // runs.
        exe = LoadLibraryExW(testkit::ShipFile(L"shutdown/IntKavo.exe").c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_TRUE(exe);
    }
    void TearDown() override { FreeLibrary(exe); }
    // Returns the raw bytes of a resource, or an empty string when it is missing. A missing
    // resource then makes later find() checks fail instead of crashing.
    std::string Data(LPCWSTR type, LPCWSTR name)
    {
        HRSRC r = FindResourceW(exe, name, type);
        if (!r)
            return "";
        // LockResource data is not NUL-terminated, so the length comes from SizeofResource. The
        // pointer stays valid only while the module is loaded.
        const char *p = static_cast<const char *>(LockResource(LoadResource(exe, r)));
        return std::string(p, SizeofResource(exe, r));
    }
    HMODULE exe = NULL;
};

#pragma pack(push, 2)
// Mirrors one entry of an icon group resource. With 2-byte packing it takes 14 bytes (4 + 2 + 2 +
// 4 + 2); without packing, DWORD alignment would add padding and the arithmetic below would go
// wrong.
struct GroupEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

}  // namespace

TEST_F(Resources, VersionStrings)
{
    std::wstring path = testkit::ShipFile(L"shutdown/IntKavo.exe");
    DWORD handle = 0, size = GetFileVersionInfoSizeW(path.c_str(), &handle);
    ASSERT_GT(size, 0u);
    std::vector<BYTE> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, info.data()));
    const struct {
        const wchar_t *name, *value;
    } strings[] = {
        {L"FileVersion", L"1.03.0001"}, {L"ProductVersion", L"1.03.0001"}, {L"ProductName", L"Kavo"},
        {L"InternalName", L"IntKavo"},  {L"OriginalFilename", L"IntKavo.exe"},
    };
    for (const auto &s : strings) {
        wchar_t *value = nullptr;
        UINT len = 0;
        // Each string is looked up in the version resource's 040904B0 string table block. If the
        // strings sit in another language block, this lookup fails.
        std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + s.name;
        // VerQueryValueW points value into info, so info must outlive the comparison.
        ASSERT_TRUE(VerQueryValueW(info.data(), key.c_str(), reinterpret_cast<void **>(&value), &len)) << key;
        EXPECT_STREQ(s.value, value);
    }
}

TEST_F(Resources, ManifestAsksForCommonControlsSix)
{
    // Resource type 24 is RT_MANIFEST and id 1 is the manifest that applies to an executable.
    std::string manifest = Data(MAKEINTRESOURCEW(24), MAKEINTRESOURCEW(1));
    // These are plain substring searches, so attribute order, quoting and spacing in the manifest
    // must match exactly.
    for (const char *needle : {"name=\"Kavo.exe\" version=\"1.0.0.0\" processorArchitecture=\"x86\"",
                               "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
                               "publicKeyToken=\"6595b64144ccf1df\""})
        EXPECT_NE(std::string::npos, manifest.find(needle)) << needle;
}

// Read by the system's own manifest reader, as the loader reads it: the
// scale settings, and the rest as strings (the reader has no query for them).
TEST_F(Resources, ManifestDeclaresScaleAwarenessRunsAsInvokerAndNamesWindowsVistaToEleven)
{
    std::wstring path = testkit::ShipFile(L"shutdown/IntKavo.exe");
    // The first field is the structure size, so everything after it is zeroed before the flags and
    // source are set.
    ACTCTXW ctx = {sizeof ctx};
    ctx.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    ctx.lpSource = path.c_str();
    ctx.lpResourceName = MAKEINTRESOURCEW(1);
    // CreateActCtxW parses the manifest the way the loader does, so INVALID_HANDLE_VALUE here
    // means the XML or its schema was rejected.
    HANDLE actx = CreateActCtxW(&ctx);
    ASSERT_NE(INVALID_HANDLE_VALUE, actx) << "the manifest is well formed: " << GetLastError();
    typedef BOOL(WINAPI * QuerySettingsFn)(DWORD, HANDLE, const wchar_t *, const wchar_t *, wchar_t *, SIZE_T,
                                           SIZE_T *);
    // Looked up at run time from kernel32 rather than linked, and asserted non-null before use.
    auto query = reinterpret_cast<QuerySettingsFn>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "QueryActCtxSettingsW"));
    ASSERT_TRUE(query);
    const struct {
        const wchar_t *ns, *name, *value;
    } settings[] = {
        {L"http://schemas.microsoft.com/SMI/2005/WindowsSettings", L"dpiAware", L"true/pm"},
        {L"http://schemas.microsoft.com/SMI/2016/WindowsSettings", L"dpiAwareness", L"PerMonitorV2, PerMonitor"},
    };
    for (const auto &s : settings) {
        // The buffer holds 64 wide characters, and 64 is passed as its size in characters. A
        // longer setting value would not fit.
        wchar_t value[64] = L"";
        SIZE_T written = 0;
        EXPECT_TRUE(query(0, actx, s.ns, s.name, value, 64, &written)) << s.name;
        EXPECT_STREQ(s.value, value) << s.name;
    }
    // The activation context is released before the raw manifest is searched, since only the
    // settings query needs it.
    ReleaseActCtx(actx);

    std::string manifest = Data(MAKEINTRESOURCEW(24), MAKEINTRESOURCEW(1));
    for (const char *needle : {"<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>",
                               "<supportedOS Id=\"{e2011457-1546-43c5-a5fe-008deee3d3f0}\"/>",   // Vista
                               "<supportedOS Id=\"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}\"/>",   // 7
                               "<supportedOS Id=\"{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}\"/>",   // 8
                               "<supportedOS Id=\"{1f676c76-80e1-4239-95bb-83d0f6d0da78}\"/>",   // 8.1
                               "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>"})   // 10, 11
        EXPECT_NE(std::string::npos, manifest.find(needle)) << needle;
}

TEST_F(Resources, IconCursorAndPictures)
{
    // Type 14 is RT_GROUP_ICON. The group is a 6-byte header followed by one 14-byte GroupEntry
    // per image, so 6 + 2 × 14 = 34 bytes means exactly two images.
    std::string group = Data(MAKEINTRESOURCEW(14), MAKEINTRESOURCEW(IDI_KAVO));
    ASSERT_EQ(6 + 2 * sizeof(GroupEntry), group.size());
    auto *icons = reinterpret_cast<const GroupEntry *>(group.data() + 6);
    EXPECT_EQ(16, icons[0].width);
    EXPECT_EQ(24, icons[0].bitCount);
    EXPECT_EQ(32, icons[1].width);
    EXPECT_EQ(8, icons[1].bitCount) << "256 colours";

    // With zero width, zero height and no flags, LoadImageW keeps the cursor at the size stored in
    // the resource, so the 32-pixel check below sees the stored size.
    HCURSOR hand = (HCURSOR)LoadImageW(exe, MAKEINTRESOURCEW(IDC_HANDPOINT), IMAGE_CURSOR, 0, 0, 0);
    ASSERT_TRUE(hand);
    ICONINFO ii = {};
    // GetIconInfo creates the mask and colour bitmaps for the caller, which is why both are
    // deleted below.
    ASSERT_TRUE(GetIconInfo(hand, &ii));
    EXPECT_FALSE(ii.fIcon);
    EXPECT_EQ(4u, ii.xHotspot);
    EXPECT_EQ(1u, ii.yHotspot);
    BITMAP mask = {};
    GetObjectW(ii.hbmMask, sizeof mask, &mask);
    EXPECT_EQ(32, mask.bmWidth);
    DeleteObject(ii.hbmMask);
    DeleteObject(ii.hbmColor);
    DestroyCursor(hand);

    // The dialog draws its pictures; the generator's, which it must equal at
    // 100 %, travel with the tests.
    EXPECT_FALSE(FindResourceW(exe, MAKEINTRESOURCEW(IDB_BACKGROUND), MAKEINTRESOURCEW(10))) << "no stored picture";
    // The module of the running process, which is the test program itself. The reference pictures
    // are read from its own resources, not from IntKavo.exe.
    HMODULE stored = GetModuleHandleW(NULL);
    const struct {
        int id, width, height;
    } pictures[] = {
        {IDB_BACKGROUND, 224, 326}, {IDB_SHUT1, 31, 31},  {IDB_SHUT2, 31, 31},  {IDB_REST1, 31, 31},
        {IDB_REST2, 31, 31},        {IDB_DOS1, 31, 31},   {IDB_DOS2, 31, 31},   {IDB_STAND1, 31, 31},
        {IDB_STAND2, 31, 31},       {IDB_HIBER1, 31, 31}, {IDB_HIBER2, 31, 31},
    };
    for (const auto &p : pictures) {
        // Each bitmap LoadPicture returns is deleted after its size is read.
        HBITMAP bmp = LoadPicture(stored, p.id);
        BITMAP bm = {};
        ASSERT_TRUE(bmp) << "bitmap " << p.id;
        GetObjectW(bmp, sizeof bm, &bm);
        EXPECT_EQ(p.width, bm.bmWidth) << "bitmap " << p.id;
        EXPECT_EQ(p.height, bm.bmHeight) << "bitmap " << p.id;
        DeleteObject(bmp);
    }
    // One id past IDB_HIBER2 and the unrelated id 1 must both give a null bitmap.
    EXPECT_FALSE(LoadPicture(stored, IDB_HIBER2 + 1)) << "no such picture";
    EXPECT_FALSE(LoadPicture(stored, 1)) << "that id holds no picture";
}

TEST_F(Resources, PressedTilesAreDarkerThanNormalOnes)
{
    const int pairs[][2] = {{IDB_SHUT1, IDB_SHUT2}, {IDB_REST1, IDB_REST2}, {IDB_DOS1, IDB_DOS2},
                            {IDB_STAND1, IDB_STAND2}, {IDB_HIBER1, IDB_HIBER2}};
    // Sums the blue, green and red bytes of every pixel and ignores the top byte. For a 31 × 31
    // tile the largest sum is 961 × 765 = 735165, which fits easily in a long.
    auto brightness = [&](int id) {
        HBITMAP bmp = LoadPicture(GetModuleHandleW(NULL), id);
        testkit::Image img = testkit::ImageOfBitmap(bmp);
        DeleteObject(bmp);
        long sum = 0;
        for (DWORD px : img.pixels)
            sum += (px & 0xFF) + ((px >> 8) & 0xFF) + ((px >> 16) & 0xFF);
        return sum;
    };
    for (const auto &p : pairs)
        EXPECT_LT(brightness(p[1]), brightness(p[0]) * 8 / 10) << "tile " << p[0];
}
