/*
 * Checks that the installation marker file exists, then reads the stored "Faster but ruder" state
 * and parses it strictly as 0, 1 or 2.
 */
#include "load_steps.h"
#include "messages.h"
#include "settings.h"
#include "system_calls.h"

bool ParseRudeState(const wchar_t *text, int *state)
{
    size_t i = 0, end = lstrlenW(text);
    while (i < end && text[i] == L' ')
        i++;
    while (end > i && text[end - 1] == L' ')
        end--;
    bool negative = false;
    // " -0 " is accepted as 0, while "-1" fails further down.
    if (i < end && (text[i] == L'+' || text[i] == L'-'))
        negative = text[i++] == L'-';
    if (i == end)
        return false;
    long value = 0;
    for (; i < end; i++) {
        if (text[i] < L'0' || text[i] > L'9')
            return false;
        value = value * 10 + (text[i] - L'0');
        // Checked after each digit, so "12" fails at 12 and no long can overflow; "002" passes as
        // 2.
        if (value > 2)
            return false;
    }
    if (negative && value != 0)
        return false;
    *state = (int)value;
    return true;
}

bool RunDialogLoadSteps(int *rudeState)
{
    if (!FileExists(ProgramFile(L"kavo.dat"))) {
        ShowMessage(KavoMessage::M2);
        g_sys.endProgram(1);
        return false;
    }
    // The result is ignored, so on bad text *rudeState keeps what the caller put in.
    ParseRudeState(ReadSetting(kRudePath, L"0").c_str(), rudeState);
    return true;
}
