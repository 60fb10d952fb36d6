// The settings store against the real registry, and the small parsers.
#include "load_steps.h"
#include "settings.h"
#include "testkit.h"

#include <gtest/gtest.h>

using testkit::RegGet;

namespace {

// The key is relative to HKCU. kPath is the full form that ReadSetting and WriteSetting take, with
// the value name as its last part.
const wchar_t kKey[] = L"Software\\KavoTest\\Data";
const wchar_t kPath[] = L"HKCU\\Software\\KavoTest\\Data\\Value";

// Writes any type and byte count, including strings without their NUL, so edge cases can be
// planted. An assertion failure here returns only from this helper.
void PutRaw(DWORD type, const void *data, DWORD size)
{
    HKEY h;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, NULL, 0, KEY_SET_VALUE, NULL, &h, NULL));
    RegSetValueExW(h, L"Value", 0, type, static_cast<const BYTE *>(data), size);
    RegCloseKey(h);
}

class Settings : public ::testing::Test {
protected:
    // The tree is removed before and after each test, so no value leaks between tests or into
    // later runs.
    void SetUp() override { testkit::RegDeleteTree(L"Software\\KavoTest"); }
    void TearDown() override { testkit::RegDeleteTree(L"Software\\KavoTest"); }
};

}  // namespace

TEST_F(Settings, ReadSettingReturnsTextAndWritesTheDefaultWhenEmpty)
{
    // 4000000000 is above 2^31, so it must be formatted as an unsigned number and never as a
    // negative one.
    const DWORD zero = 0, seven = 7, big = 4000000000u;
    // noNul holds two characters with no terminator, only 4 bytes, to check that the read stops at
    // the stored size.
    const wchar_t text[] = L"abc", empty[] = L"", noNul[] = {L'4', L'2'};
    // Set in this process so a REG_EXPAND_SZ value is expanded to "axyz" when read.
    SetEnvironmentVariableW(L"KAVO_TEST_VAR", L"xyz");
    const wchar_t expand[] = L"a%KAVO_TEST_VAR%";
    const struct {
        const char *name;
        DWORD type;       // REG_NONE: leave the value missing
        const void *data;
        DWORD size;
        const wchar_t *read;
        bool defaultWritten;
    } cases[] = {
        {"missing", REG_NONE, nullptr, 0, L"dflt", true},
        {"empty string", REG_SZ, empty, sizeof empty, L"dflt", true},
        {"number zero", REG_DWORD, &zero, 4, L"dflt", true},
        {"text", REG_SZ, text, sizeof text, L"abc", false},
        {"text without its NUL", REG_SZ, noNul, sizeof noNul, L"42", false},
        {"number", REG_DWORD, &seven, 4, L"7", false},
        {"number above 2^31", REG_DWORD, &big, 4, L"4000000000", false},
        {"expandable text", REG_EXPAND_SZ, expand, sizeof expand, L"axyz", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a missing key, so values from the previous case cannot satisfy
        // this one.
        testkit::RegDeleteTree(L"Software\\KavoTest");
        if (c.type != REG_NONE)
            PutRaw(c.type, c.data, c.size);
        EXPECT_EQ(std::wstring(c.read), ReadSetting(kPath, L"dflt").c_str());
        auto v = RegGet(kKey, L"Value");
        ASSERT_TRUE(v.exists);
        // Missing, empty and zero values are replaced by the default, stored as REG_SZ text. Any
        // other value keeps its original type.
        if (c.defaultWritten) {
            EXPECT_EQ((DWORD)REG_SZ, v.type);
            EXPECT_EQ(L"dflt", v.text);
        } else {
            EXPECT_EQ(c.type, v.type) << "a value with content is never rewritten";
        }
    }
}

TEST_F(Settings, BinaryDataIsNeitherReadNorOverwritten)
{
    const BYTE blob[] = {1, 2, 3};
    PutRaw(REG_BINARY, blob, sizeof blob);
    // Binary data reads as empty rather than as the default, and the REG_BINARY value is not
    // replaced.
    EXPECT_EQ(std::wstring(), ReadSetting(kPath, L"0").c_str());
    EXPECT_EQ((DWORD)REG_BINARY, RegGet(kKey, L"Value").type);
}

TEST_F(Settings, WriteSettingCreatesTheKeyAndStoresText)
{
    WriteSetting(kPath, L"1");
    auto v = RegGet(kKey, L"Value");
    EXPECT_EQ((DWORD)REG_SZ, v.type);
    EXPECT_EQ(L"1", v.text);
    // Writing an empty string still leaves the value in place, holding empty text.
    WriteSetting(kPath, L"");
    EXPECT_EQ(L"", RegGet(kKey, L"Value").text);
    EXPECT_TRUE(RegGet(kKey, L"Value").exists);
}

TEST_F(Settings, MalformedPathsAreIgnored)
{
    // The path is empty, has no hive, names an unknown hive, or holds only separators. None may
    // read anything or create a value.
    for (const wchar_t *path : {L"", L"Rel", L"HKXX\\Software\\KavoTest\\Data\\Value", L"\\\\"}) {
        EXPECT_EQ(std::wstring(), ReadSetting(path, L"0").c_str());
        WriteSetting(path, L"1");
    }
    EXPECT_FALSE(RegGet(kKey, L"Value").exists);
}

TEST(FileExists, FilesAndFoldersExistMissingOnesDoNot)
{
    // The folder name has a non-ASCII letter, so the wide-character path handling is exercised.
    testkit::TempDir dir(L"Kavo \u0416");
    ASSERT_TRUE(testkit::WriteText(dir.File(L"kavo.dat"), ""));
    EXPECT_TRUE(FileExists(dir.File(L"kavo.dat").c_str()));
    EXPECT_TRUE(FileExists(dir.Path().c_str()));
    EXPECT_FALSE(FileExists(dir.File(L"orvane.dat").c_str()));
    EXPECT_FALSE(FileExists(L""));
}

TEST(ParseRudeState, AcceptsOnlyTheThreeStates)
{
    const struct {
        const wchar_t *text;
        bool ok;
        int state;
    } cases[] = {
        {L"0", true, 0}, {L"1", true, 1}, {L"2", true, 2}, {L" 2 ", true, 2}, {L"+1", true, 1},
        {L"-0", true, 0}, {L"002", true, 2}, {L"3", false, 0}, {L"7", false, 0}, {L"-1", false, 0},
        {L"abc", false, 0}, {L"", false, 0}, {L"1a", false, 0}, {L"99999999999999999999", false, 0},
    };
    for (const auto &c : cases) {
        // The state is seeded with 42 so a rejected text can be shown to leave the output
        // untouched.
        int state = 42;
        EXPECT_EQ(c.ok, ParseRudeState(c.text, &state)) << "text \"" << testing::PrintToString(std::wstring(c.text)) << "\"";
        EXPECT_EQ(c.ok ? c.state : 42, state);
    }
}

TEST(TextCut, ACutTextStaysCutThroughEveryCopyAndAppend)
{
    // A folder that could not be had whole, and one cut because it did not fit.
    Text marked;
    marked.MarkCut();
    // The name is 10 characters over capacity, so building the Text from it must set the cut flag.
    std::wstring longName(Text::kCapacity + 10, L'x');
    Text overflowed(longName.c_str());
    ASSERT_TRUE(overflowed.Cut());

    for (const Text *folder : {&marked, &overflowed}) {
        SCOPED_TRACE(folder == &marked ? "marked cut" : "cut on overflow");
        Text copy(*folder);
        EXPECT_TRUE(copy.Cut()) << "copied";
        // Append returns the Text, so the calls can be chained as when a command line is built.
        Text exe = Text(*folder).Append(L"\\Orvane.exe");
        EXPECT_TRUE(exe.Cut()) << "text appended to it";
        Text quoted = Text(L"\"").Append(exe).Append(L"\"");
        EXPECT_TRUE(quoted.Cut()) << "appended to another text, as a command line is built";
        EXPECT_TRUE(Text().Append(*folder).Cut()) << "appended to an empty text";
    }
    // Built only from texts that fit, so the result must not be marked cut and must compare equal
    // to the full quoted path.
    Text whole = Text(L"\"").Append(Text(L"C:\\Kavo\\Orvane.exe")).Append(L"\"");
    EXPECT_FALSE(whole.Cut());
    EXPECT_TRUE(whole == L"\"C:\\Kavo\\Orvane.exe\"");
}
