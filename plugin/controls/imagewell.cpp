// ImageWell: a sunken white frame showing one picture, centred. Its mouse
// activity goes to the user's events.
#include "imagewell.h"

#include "../frame.h"

enum { kMouseDownEvent, kMouseDragEvent, kMouseUpEvent };

static ImageWellData *Data(HostInstance instance)
{
    return InstanceData<ImageWellData>(instance, g_imageWellDefinition);
}

static void ReleaseImage(ImageWellData *data)
{
    if (!data->image)
        return;
    host::UnlockPictureDescription(data->image);
    host::UnlockObject(data->image);
    data->image = nullptr;
}

extern "C" {

static void PLUGIN_CALL SetImageWellImage(HostInstance instance, int32_t, HostObject picture)
{
    ImageWellData *data = Data(instance);
    if (!data)
        return;
    // Lock the new picture before letting go of the old one, which may be the same.
    host::LockObject(picture);
    ReleaseImage(data);
    data->image = picture;
    if (picture)
        host::LockPictureDescription(picture, &data->pictureDescription);
    host::InvalidateControl(instance);
}

static void PLUGIN_CALL ImageWellOnDestroy(HostInstance instance)
{
    if (ImageWellData *data = Data(instance))
        ReleaseImage(data);
}

static bool PLUGIN_CALL ImageWellOnMouseDown(HostInstance instance, int x, int y)
{
    return RaiseMouseEventBool(instance, g_imageWellDefinition, kMouseDownEvent, x, y);
}

static void PLUGIN_CALL ImageWellOnMouseDrag(HostInstance instance, int x, int y)
{
    RaiseMouseEvent(instance, g_imageWellDefinition, kMouseDragEvent, x, y);
}

static void PLUGIN_CALL ImageWellOnMouseUp(HostInstance instance, int x, int y)
{
    RaiseMouseEvent(instance, g_imageWellDefinition, kMouseUpEvent, x, y);
}

}  // extern "C"

static PropertyDefinition g_imageWellProperties[] = {
    {"Appearance", "Image", "Picture", 1, PLUGIN_DIRECT, PLUGIN_FN(SetImageWellImage), 20, 0, 0, nullptr},
};

static EventDefinition g_imageWellEvents[] = {
    {"MouseDown(X As Integer, Y As Integer) As Boolean", 0},
    {"MouseDrag(X As Integer, Y As Integer)", 0},
    {"MouseUp(X As Integer, Y As Integer)", 0},
};

// Drawing (OnRedraw, OnDrawInto) is not built yet.
static ControlBehaviour g_imageWellBehaviour = {
    nullptr,               // OnCreate: the zero-filled data is the empty well
    ImageWellOnDestroy,    // OnDestroy
    nullptr,               // OnRedraw
    ImageWellOnMouseDown,  // OnMouseDown
    ImageWellOnMouseDrag,  // OnMouseDrag
    ImageWellOnMouseUp,    // OnMouseUp
    nullptr, nullptr, nullptr, nullptr,
    SharedOnClose,         // OnClose
    nullptr,
    nullptr,               // OnDrawInto
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    {},
};

ControlDefinition g_imageWellDefinition = {
    5, "ImageWell", sizeof(ImageWellData), 24, 182, 183, 32, 32,
    g_imageWellProperties, CountOf(g_imageWellProperties),
    nullptr, 0,
    g_imageWellEvents, CountOf(g_imageWellEvents),
    &g_imageWellBehaviour,
    0, nullptr, 0,
    nullptr,
    nullptr, 0,
};
