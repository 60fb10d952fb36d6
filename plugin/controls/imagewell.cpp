// ImageWell: a sunken white frame showing one picture, centred. Its mouse
// activity goes to the user's events.
#include "imagewell.h"

#include "../frame.h"
#include "../paint.h"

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

// One side of the picture's placement: centred when it fits, otherwise
// against the leading edge so its top-left part stays visible.
static int PlacePicture(int wellStart, int wellEnd, int size)
{
    int room = wellEnd - wellStart;
    return size > room ? wellStart : wellStart + (room - size) / 2;
}

// The picture, clipped to the well when it is larger than the well. The
// well is intersected with the clip the host already set, so the picture
// never lands outside what the host meant to repaint; the host's clip is
// put back afterwards.
static void DrawWellPicture(HDC dc, const ImageWellData *data, const RECT &well)
{
    int w = data->pictureDescription.width, h = data->pictureDescription.height;
    if (w <= 0 || h <= 0)
        return;
    int x = PlacePicture(well.left, well.right, w);
    int y = PlacePicture(well.top, well.bottom, h);
    // The destination travels as a HostRect: a picture whose far edge does
    // not fit in 16 bits could only be handed over squeezed, so it is left out.
    if (!Fits16((long long)x + w) || !Fits16((long long)y + h))
        return;
    HostRect destination = {(int16_t)y, (int16_t)x, (int16_t)(y + h), (int16_t)(x + w)};
    // A picture that fits is centred inside the well: no clip to set.
    if (x + w <= well.right && y + h <= well.bottom) {
        host::DrawPicturePrimitive(dc, data->image, &destination, 0);
        return;
    }
    HRGN saved = CreateRectRgn(0, 0, 0, 0);
    if (!saved)
        return;
    bool hadClip = GetClipRgn(dc, saved) == 1;
    if (IntersectClipRect(dc, well.left, well.top, well.right, well.bottom) != ERROR)
        host::DrawPicturePrimitive(dc, data->image, &destination, 0);
    SelectClipRgn(dc, hadClip ? saved : NULL);
    DeleteObject(saved);
}

static void DrawImageWell(HostObject graphics, const ImageWellData *data, const HostRect &bounds)
{
    if (IsEmptyRect(bounds))
        return;
    HDC dc = host::GraphicsDC(graphics);
    if (!dc)
        return;
    int l = bounds.left, t = bounds.top, r = bounds.right, b = bounds.bottom;

    // A control one pixel high would start the grey edge above itself.
    {
        DcPenScope pen(dc);
        const POINT grey[3] = {{l, b - 2 < t ? t : b - 2}, {l, t}, {r - 2, t}};
        pen.SetColour(RGB(153, 153, 153));
        Polyline(dc, grey, 3);
        const POINT white[3] = {{r - 1, t}, {r - 1, b - 1}, {l, b - 1}};
        pen.SetColour(RGB(255, 255, 255));
        Polyline(dc, white, 3);
    }

    // The black frame is the area inside the edges filled black, with the
    // white well filled over it: the same pixels as a framed rectangle.
    RECT frame = {l + 1, t + 1, r - 1, b - 1};
    if (!IsEmptyRect(frame))
        FillColour(dc, &frame, RGB(0, 0, 0));
    RECT well = {l + 2, t + 2, r - 2, b - 2};
    if (IsEmptyRect(well))
        return;
    FillColour(dc, &well, RGB(255, 255, 255));
    if (data->image)
        DrawWellPicture(dc, data, well);
}

// OnRedraw and OnDrawInto.
static void PLUGIN_CALL ImageWellOnDraw(HostInstance instance, HostObject graphics)
{
    ImageWellData *data = Data(instance);
    if (!data)
        return;
    HostRect bounds;
    host::GetControlBounds(instance, &bounds);
    DrawImageWell(graphics, data, bounds);
}

extern "C" {

static void PLUGIN_CALL SetImageWellImage(HostInstance instance, int32_t, HostObject picture)
{
    ImageWellData *data = Data(instance);
    if (!data)
        return;
    // Lock the new picture before letting go of the old one: when both are
    // the same and the well holds its only lock, releasing first would let
    // the host free the picture we are about to keep.
    if (picture)
        host::LockObject(picture);
    ReleaseImage(data);
    data->image = picture;
    data->pictureDescription = HostPictureDescription();
    if (picture)
        host::LockPictureDescription(picture, &data->pictureDescription);
    host::InvalidateControl(instance);
}

static void PLUGIN_CALL ImageWellOnDestroy(HostInstance instance)
{
    if (ImageWellData *data = Data(instance))
        ReleaseImage(data);
}

}  // extern "C"

static PropertyDefinition g_imageWellProperties[] = {
    {"Appearance", "Image", "Picture", kPropertyRedraws, PLUGIN_DIRECT, PLUGIN_FN(SetImageWellImage), offsetof(ImageWellData, image), 0, 0, nullptr},
};

typedef MouseToEvents<g_imageWellDefinition> ImageWellMouse;

static ControlBehaviour g_imageWellBehaviour = {
    nullptr,               // OnCreate: the zero-filled data is the empty well
    ImageWellOnDestroy,    // OnDestroy
    ImageWellOnDraw,       // OnRedraw
    ImageWellMouse::OnMouseDown,  // OnMouseDown
    ImageWellMouse::OnMouseDrag,  // OnMouseDrag
    ImageWellMouse::OnMouseUp,    // OnMouseUp
    nullptr, nullptr, nullptr, nullptr,
    SharedOnClose,         // OnClose
    nullptr,
    ImageWellOnDraw,       // OnDrawInto
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    {},
};

ControlDefinition g_imageWellDefinition = {
    kControlRecordVersion, "ImageWell", sizeof(ImageWellData), kEveryControlFlag | kOpaqueControlFlag, 182, 183, 32, 32,
    g_imageWellProperties, CountOf(g_imageWellProperties),
    nullptr, 0,
    ImageWellMouse::events, CountOf(ImageWellMouse::events),
    &g_imageWellBehaviour,
    0, nullptr, 0,
    nullptr,
    nullptr, 0,
};
