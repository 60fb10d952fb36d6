// Stand-in for the product's main application: it only notes that it was
// started, with the show state and command line it got, in orvane.log beside
// itself, and ends.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR cmdLine, int nCmdShow)
{
    wchar_t path[MAX_PATH + 16];
    DWORD n = GetModuleFileNameW(NULL, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return 1;
    wchar_t *slash = wcsrchr(path, L'\\');
    if (!slash)
        return 1;
    lstrcpyW(slash + 1, L"orvane.log");

    // Several starts may race; retry while another one holds the file.
    HANDLE f = INVALID_HANDLE_VALUE;
    for (int i = 0; i < 200 && f == INVALID_HANDLE_VALUE; i++) {
        f = CreateFileW(path, FILE_APPEND_DATA, 0, NULL, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
        if (f == INVALID_HANDLE_VALUE)
            Sleep(5);
    }
    if (f == INVALID_HANDLE_VALUE)
        return 1;
    char line[600];
    int len = wsprintfA(line, "started show=%d args=[%ls]\r\n", nCmdShow, cmdLine ? cmdLine : L"");
    DWORD written;
    WriteFile(f, line, (DWORD)len, &written, NULL);
    CloseHandle(f);
    return 0;
}
