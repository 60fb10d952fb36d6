/*
 * Looks up the text, caption and beep flag of a KavoMessage, adds the download address where the
 * text asks for it, and shows it in a modal stop box.
 */
#include "messages.h"
#include "system_calls.h"

#include "text.h"

const wchar_t kDownloadAddress[] = L"http://www.orvane.com/kavo/download.html";

// Indexed by the KavoMessage value, so these entries must stay in the order M1, M2, M3, M4.
static const MessageText kMessages[] = {
    {L"Sorry, but Kavo failed to find a vital library. Kavo is damaged, reinstall a fresh copy.",
     L"Kavo - Critical Error", false},
    {L"Sorry, but Kavo is not properly installed on your computer. You can download it at: ",
     L"Kavo - Error", true},
    {L"Sorry, but the Orvane couldn't be launched. Your copy is damaged, download a new one at: ",
     L"Kavo - Error", true},
    {L"Sorry, but the Orvane couldn't be launched. Your copy of Kavo is damaged, download a new one at: ",
     L"Kavo - Error", true},
};

const MessageText &MessageOf(KavoMessage m)
{
    return kMessages[static_cast<int>(m)];
}

void ShowMessage(KavoMessage m, HWND owner)
{
    const MessageText &msg = MessageOf(m);
    Text text(msg.text);
    // True for M2, M3 and M4, whose texts end in "at: "; M1 is shown unchanged.
    if (text.EndsWith(L"at: "))
        text.Append(kDownloadAddress);
    // Only M1 has beepFirst false, so it is the one message shown without a beep.
    if (msg.beepFirst)
        g_sys.messageBeep(MB_OK);
    g_sys.messageBox(owner, text.c_str(), msg.caption, MB_OK | MB_ICONSTOP);
}
