// The host's objects (strings, pictures, graphics, receivers, the window
// object) and the lock accounting a test reads back.
#include "host_state.h"

#include <stdio.h>
#include <string.h>

// Objects are keyed by the address of their head, which is the pointer handed to the plug-in, so
// any other pointer, null included, gives null.
HostObjectRec *HostState::FindObject(const void *p)
{
    auto it = objects.find(p);
    return it == objects.end() ? nullptr : it->second;
}

// The head is zeroed and the record registered; locks and baseline are left for the caller to set.
HostObjectRec *HostState::NewObject(int kind)
{
    HostObjectRec *o = new HostObjectRec();
    memset(&o->head, 0, sizeof o->head);
    o->kind = kind;
    objects[&o->head] = o;
    return o;
}

// Storage holds a leading byte with the length capped at 255, the text, and a trailing zero: 300
// characters store 255 in that byte yet keep all 300 and a length of 300. Null text becomes empty.
// The baseline is the lock count Imbalances expects at the end: 1 when the test keeps the string,
// 0 when the plug-in must unlock it.
HostString HostState::MakeString(const char *text, int length, int hostLocks)
{
    HostObjectRec *o = NewObject(kString);
    if (!text)
        length = 0;
    o->storage.assign(length + 2, 0);
    o->storage[0] = (char)(length > 255 ? 255 : length);   // the host's own byte
    if (length > 0)
        memcpy(&o->storage[1], text, length);
    o->head.string.storage = o->storage.data();
    o->head.string.length = length;
    o->locks = 1;
    o->baseline = hostLocks;
    return &o->head.string;
}

void HostState::FreeObjects()
{
    // Each picture's bitmap is selected out before its DC is deleted, then the bitmap is deleted,
    // so neither is freed while in use.
    for (auto &o : objects) {
        if (o.second->pictureDC) {
            SelectObject(o.second->pictureDC, o.second->pictureOld);
            DeleteDC(o.second->pictureDC);
        }
        if (o.second->bitmap)
            DeleteObject(o.second->bitmap);
        delete o.second;
    }
    objects.clear();
}


HostString StandInHost::NewString(const char *text)
{
    // Baseline 1 because the test, not the plug-in, holds this string's lock.
    return state_->MakeString(text, text ? (int)strlen(text) : 0, 1);
}

std::string StandInHost::Text(HostString s)
{
    // Anything not registered as a string, null included, reads as empty; the text is taken from
    // after the leading byte using the full recorded length.
    HostObjectRec *o = state_->FindObject(s);
    if (!o || o->kind != kString)
        return std::string();
    return std::string(o->storage.data() + 1, o->head.string.length);
}

// The width and height are stored as given, but the DIB is at least 1 by 1; the fill covers the
// requested rectangle, so a zero or negative size paints nothing.
HostObject StandInHost::NewPicture(int width, int height, COLORREF colour, uint32_t option)
{
    HostObjectRec *o = state_->NewObject(kPicture);
    o->width = width;
    o->height = height;
    o->locks = o->baseline = 1;
    o->head.picture.drawOption = option;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width > 0 ? width : 1;
    bi.bmiHeader.biHeight = -(height > 0 ? height : 1);
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void *bits = nullptr;
    o->bitmap = CreateDIBSection(NULL, &bi, DIB_RGB_COLORS, &bits, NULL, 0);
    o->pictureDC = CreateCompatibleDC(NULL);
    o->pictureOld = SelectObject(o->pictureDC, o->bitmap);
    HBRUSH brush = CreateSolidBrush(colour);
    RECT r = {0, 0, width, height};
    FillRect(o->pictureDC, &r, brush);
    DeleteObject(brush);
    return &o->head;
}

HostObject StandInHost::NewReceiver(bool implementsPerformAction)
{
    HostObjectRec *o = state_->NewObject(kReceiver);
    o->locks = o->baseline = 1;
    o->implementsPerformAction = implementsPerformAction;
    return &o->head;
}

int StandInHost::Locks(const void *object)
{
    HostObjectRec *o = state_->FindObject(object);
    return o ? o->locks : 0;
}

int StandInHost::LockCalls(const void *object)
{
    HostObjectRec *o = state_->FindObject(object);
    return o ? o->lockCalls : 0;
}

int StandInHost::UnlockCalls(const void *object)
{
    HostObjectRec *o = state_->FindObject(object);
    return o ? o->unlockCalls : 0;
}

int StandInHost::DescriptionLocks(HostObject picture)
{
    HostObjectRec *o = state_->FindObject(picture);
    return o ? o->descriptionLocks : 0;
}

void StandInHost::AddLocks(const void *object, int delta)
{
    if (HostObjectRec *o = state_->FindObject(object))
        o->locks += delta;
}

void StandInHost::AddDescriptionLocks(HostObject picture, int delta)
{
    if (HostObjectRec *o = state_->FindObject(picture))
        o->descriptionLocks += delta;
}

// Each object whose lock count differs from its baseline adds one line, and each whose description
// locks do not net to zero adds another; strings show their text in quotes, and lines follow the
// map's pointer order.
std::vector<std::string> StandInHost::Imbalances()
{
    static const char *const kinds[] = {"string", "picture", "graphics", "receiver", "window"};
    std::vector<std::string> out;
    for (auto &e : state_->objects) {
        HostObjectRec *o = e.second;
        char msg[256];
        if (o->locks != o->baseline) {
            snprintf(msg, sizeof msg, "%s%s%s%s: %d locks, the host holds %d", kinds[o->kind],
                     o->kind == kString ? " \"" : "", o->kind == kString ? Text(&o->head.string).c_str() : "",
                     o->kind == kString ? "\"" : "", o->locks, o->baseline);
            out.push_back(msg);
        }
        if (o->descriptionLocks != 0) {
            snprintf(msg, sizeof msg, "picture: description locked %d times more than unlocked", o->descriptionLocks);
            out.push_back(msg);
        }
    }
    return out;
}
