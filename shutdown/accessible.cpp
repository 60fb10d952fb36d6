#include "accessible.h"

#include <oleacc.h>

namespace {

const wchar_t kPress[] = L"Press";
const wchar_t kJump[] = L"Jump";

// A label's text as it is read aloud: "&" marks the access key and is
// dropped, "&&" stands for one "&". `key` gets the access key, or 0.
void SpokenText(const wchar_t *text, wchar_t *out, int size, wchar_t *key)
{
    int n = 0;
    *key = 0;
    for (const wchar_t *p = text ? text : L""; *p && n < size - 1; p++) {
        if (*p == L'&') {
            if (!*++p)
                break;
            if (*p != L'&' && !*key)
                *key = *p;
        }
        out[n++] = *p;
    }
    out[n] = 0;
}

// Questions about the dialog itself or a child window go to the system's
// standard object for that window's client area, made for the one question.
class StandardObject {
public:
    explicit StandardObject(HWND window)
    {
        if (window)
            CreateStdAccessibleObject(window, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void **>(&object_));
    }
    ~StandardObject()
    {
        if (object_)
            object_->Release();
    }
    StandardObject(const StandardObject &) = delete;
    StandardObject &operator=(const StandardObject &) = delete;
    explicit operator bool() const { return object_ != NULL; }
    IAccessible *operator->() const { return object_; }
private:
    IAccessible *object_ = NULL;
};

void SetChild(VARIANT *v, long id)
{
    v->vt = id < 0 ? VT_EMPTY : VT_I4;
    v->lVal = id < 0 ? 0 : id;
}

}  // namespace

class DialogAccessible final : public IAccessible, public IOleWindow {
public:
    DialogAccessible(HWND hwnd, const AccView &view) : hwnd_(hwnd), view_(view)
    {
        self_.vt = VT_I4;
        self_.lVal = CHILDID_SELF;
    }

    // Shipped code has no throwing allocator: a failed allocation is a null object.
    static void *operator new(size_t size) noexcept { return HeapAlloc(GetProcessHeap(), 0, size); }
    static void operator delete(void *p) { HeapFree(GetProcessHeap(), 0, p); }

    // The window is going: no call reaches it any more, and every reference a
    // client holds through COM is dropped by the system.
    void Disconnect()
    {
        hwnd_ = NULL;
        CoDisconnectObject(static_cast<IAccessible *>(this), 0);
    }

    // A text only the system's standard object knows (value, description,
    // help): asked of it for whichever window the child lives in.
    HRESULT StandardText(VARIANT child, BSTR *out, HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR *))
    {
        if (!out)
            return E_POINTER;
        *out = NULL;
        int id;
        HRESULT hr = Check(child, &id);
        if (FAILED(hr))
            return hr;
        StandardObject sys(WindowOf(id));
        return sys ? (sys.operator->()->*get)(self_, out) : E_FAIL;
    }

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID riid, void **out) override
    {
        if (!out)
            return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, IID_IAccessible))
            *out = static_cast<IAccessible *>(this);
        else if (IsEqualIID(riid, IID_IOleWindow))
            *out = static_cast<IOleWindow *>(this);
        else {
            *out = NULL;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return (ULONG)InterlockedIncrement(&refs_); }
    STDMETHODIMP_(ULONG) Release() override
    {
        LONG n = InterlockedDecrement(&refs_);
        if (n == 0)
            delete this;
        return (ULONG)n;
    }

    // IDispatch: screen readers use the interface's own methods; there is no type library.
    STDMETHODIMP GetTypeInfoCount(UINT *count) override
    {
        if (!count)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo **info) override
    {
        if (info)
            *info = NULL;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR *, UINT, LCID, DISPID *) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS *, VARIANT *, EXCEPINFO *, UINT *) override
    {
        return E_NOTIMPL;
    }

    // IOleWindow: the window this object describes.
    STDMETHODIMP GetWindow(HWND *out) override
    {
        if (!out)
            return E_POINTER;
        *out = hwnd_;
        return hwnd_ ? S_OK : RPC_E_DISCONNECTED;
    }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IAccessible
    STDMETHODIMP get_accParent(IDispatch **parent) override
    {
        if (!parent)
            return E_POINTER;
        *parent = NULL;
        if (!hwnd_)
            return RPC_E_DISCONNECTED;
        StandardObject sys(hwnd_);
        return sys ? sys->get_accParent(parent) : E_FAIL;
    }

    STDMETHODIMP get_accChildCount(long *count) override
    {
        if (!count)
            return E_POINTER;
        *count = 0;
        if (!hwnd_)
            return RPC_E_DISCONNECTED;
        *count = view_.count;
        return S_OK;
    }

    // Every child is a simple element of this object: clients ask this
    // object about it by its id.
    STDMETHODIMP get_accChild(VARIANT child, IDispatch **out) override
    {
        if (!out)
            return E_POINTER;
        *out = NULL;
        int id;
        HRESULT hr = Check(child, &id);
        if (FAILED(hr))
            return hr;
        return id == CHILDID_SELF ? E_INVALIDARG : S_FALSE;
    }

    STDMETHODIMP get_accName(VARIANT child, BSTR *name) override
    {
        if (!name)
            return E_POINTER;
        *name = NULL;
        int id;
        HRESULT hr = Check(child, &id);
        if (FAILED(hr))
            return hr;
        int label = id == CHILDID_SELF ? view_.label : Item(id).label;
        if (label >= 0) {
            wchar_t text[256], key;
            SpokenText(view_.elements[label].text, text, 256, &key);
            *name = SysAllocString(text);
            return *name ? S_OK : E_OUTOFMEMORY;
        }
        StandardObject sys(WindowOf(id));
        return sys ? sys->get_accName(self_, name) : E_FAIL;
    }

    STDMETHODIMP get_accValue(VARIANT child, BSTR *value) override
    {
        return StandardText(child, value, &IAccessible::get_accValue);
    }

    STDMETHODIMP get_accDescription(VARIANT child, BSTR *text) override
    {
        return StandardText(child, text, &IAccessible::get_accDescription);
    }

    STDMETHODIMP get_accRole(VARIANT child, VARIANT *role) override
    {
        if (!role)
            return E_POINTER;
        VariantInit(role);
        int id;
        HRESULT hr = Check(child, &id);
        if (FAILED(hr))
            return hr;
        long r;
        switch (Own(id) ? Item(id).role : AccRole::Window) {
        case AccRole::Text:
            r = ROLE_SYSTEM_STATICTEXT;
            break;
        case AccRole::Button:
            r = ROLE_SYSTEM_PUSHBUTTON;
            break;
        case AccRole::Link:
            r = ROLE_SYSTEM_LINK;
            break;
        default: {
            StandardObject sys(WindowOf(id));
            return sys ? sys->get_accRole(self_, role) : E_FAIL;
        }
        }
        role->vt = VT_I4;
        role->lVal = r;
        return S_OK;
    }

    STDMETHODIMP get_accState(VARIANT child, VARIANT *state) override
    {
        if (!state)
            return E_POINTER;
        VariantInit(state);
        int id;
        HRESULT hr = Check(child, &id);
        if (FAILED(hr))
            return hr;
        if (!Own(id)) {
            StandardObject sys(WindowOf(id));
            return sys ? sys->get_accState(self_, state) : E_FAIL;
        }
        const AccItem &item = Item(id);
        long s = 0;
        if (item.role == AccRole::Text)
            s = STATE_SYSTEM_READONLY;
        else {
            // While a modal window is open the dialog takes no input.
            if (!IsWindowEnabled(hwnd_))
                s |= STATE_SYSTEM_UNAVAILABLE;
            if (item.role == AccRole::Link)
                s |= STATE_SYSTEM_LINKED;
            else if (view_.pressed && view_.pressed(hwnd_, item.place))
                s |= STATE_SYSTEM_PRESSED;
        }
        state->vt = VT_I4;
        state->lVal = s;
        return S_OK;
    }

    STDMETHODIMP get_accHelp(VARIANT child, BSTR *help) override
    {
        return StandardText(child, help, &IAccessible::get_accHelp);
    }

    STDMETHODIMP get_accHelpTopic(BSTR *file, VARIANT child, long *topic) override
    {
        if (!file || !topic)
            return E_POINTER;
        *file = NULL;
        *topic = 0;
        int id;
        HRESULT hr = Check(child, &id);
        return FAILED(hr) ? hr : S_FALSE;
    }

    // The access key of an action is a plain key press on this dialog.
    STDMETHODIMP get_accKeyboardShortcut(VARIANT child, BSTR *shortcut) override
    {
        if (!shortcut)
            return E_POINTER;
        *shortcut = NULL;
        int id;
        HRESULT hr = Check(child, &id);
        if (FAILED(hr))
            return hr;
        if (!Own(id)) {
            StandardObject sys(WindowOf(id));
            return sys ? sys->get_accKeyboardShortcut(self_, shortcut) : E_FAIL;
        }
        if (Item(id).role != AccRole::Button)
            return S_FALSE;
        wchar_t text[256], key[2] = {};
        SpokenText(view_.elements[Item(id).label].text, text, 256, &key[0]);
        if (!key[0])
            return S_FALSE;
        CharUpperW(key);
        *shortcut = SysAllocString(key);
        return *shortcut ? S_OK : E_OUTOFMEMORY;
    }

    // Only the child windows and the dialog itself take the keyboard.
    STDMETHODIMP get_accFocus(VARIANT *focus) override
    {
        if (!focus)
            return E_POINTER;
        VariantInit(focus);
        if (!hwnd_)
            return RPC_E_DISCONNECTED;
        HWND f = GetFocus();
        if (!f)
            return S_FALSE;
        if (f == hwnd_) {
            SetChild(focus, CHILDID_SELF);
            return S_OK;
        }
        for (int id = 1; id <= view_.count; id++) {
            HWND w = WindowOf(id);
            if (w && (f == w || IsChild(w, f))) {
                SetChild(focus, id);
                return S_OK;
            }
        }
        return S_FALSE;
    }

    STDMETHODIMP get_accSelection(VARIANT *selection) override
    {
        if (!selection)
            return E_POINTER;
        VariantInit(selection);
        return hwnd_ ? S_FALSE : RPC_E_DISCONNECTED;
    }

    STDMETHODIMP get_accDefaultAction(VARIANT child, BSTR *action) override
    {
        if (!action)
            return E_POINTER;
        *action = NULL;
        int id;
        HRESULT hr = Check(child, &id);
        if (FAILED(hr))
            return hr;
        if (!Own(id)) {
            StandardObject sys(WindowOf(id));
            return sys ? sys->get_accDefaultAction(self_, action) : E_FAIL;
        }
        AccRole role = Item(id).role;
        if (role == AccRole::Text)
            return S_FALSE;
        *action = SysAllocString(role == AccRole::Link ? kJump : kPress);
        return *action ? S_OK : E_OUTOFMEMORY;
    }

    STDMETHODIMP accSelect(long flags, VARIANT child) override
    {
        int id;
        HRESULT hr = Check(child, &id);
        if (FAILED(hr))
            return hr;
        // A child window takes the focus as a click on it gives it.
        if (id != CHILDID_SELF && !Own(id) && flags == SELFLAG_TAKEFOCUS)
            return SetFocus(WindowOf(id)) || GetFocus() == WindowOf(id) ? S_OK : E_FAIL;
        if (!Own(id)) {
            StandardObject sys(WindowOf(id));
            return sys ? sys->accSelect(flags, self_) : E_FAIL;
        }
        return S_FALSE;
    }

    STDMETHODIMP accLocation(long *left, long *top, long *width, long *height, VARIANT child) override
    {
        if (!left || !top || !width || !height)
            return E_POINTER;
        *left = *top = *width = *height = 0;
        int id;
        HRESULT hr = Check(child, &id);
        if (FAILED(hr))
            return hr;
        if (!Own(id)) {
            StandardObject sys(WindowOf(id));
            return sys ? sys->accLocation(left, top, width, height, self_) : E_FAIL;
        }
        RECT r = ScreenRect(Item(id).place);
        *left = r.left;
        *top = r.top;
        *width = r.right - r.left;
        *height = r.bottom - r.top;
        return S_OK;
    }

    // Children in reading order; from the dialog itself, anything but its
    // first and last child is the system's business.
    STDMETHODIMP accNavigate(long dir, VARIANT start, VARIANT *end) override
    {
        if (!end)
            return E_POINTER;
        VariantInit(end);
        int id;
        HRESULT hr = Check(start, &id);
        if (FAILED(hr))
            return hr;
        long next = -1;
        if (id == CHILDID_SELF) {
            if (dir != NAVDIR_FIRSTCHILD && dir != NAVDIR_LASTCHILD) {
                StandardObject sys(WindowOf(id));
                return sys ? sys->accNavigate(dir, self_, end) : E_FAIL;
            }
            if (view_.count > 0)
                next = dir == NAVDIR_FIRSTCHILD ? 1 : view_.count;
        } else if (dir == NAVDIR_NEXT && id < view_.count) {
            next = id + 1;
        } else if (dir == NAVDIR_PREVIOUS && id > 1) {
            next = id - 1;
        }
        SetChild(end, next);
        return next < 0 ? S_FALSE : S_OK;
    }

    // Child windows lie above every painted element.
    STDMETHODIMP accHitTest(long x, long y, VARIANT *hit) override
    {
        if (!hit)
            return E_POINTER;
        VariantInit(hit);
        if (!hwnd_)
            return RPC_E_DISCONNECTED;
        POINT screen = {x, y}, pt = screen;
        ScreenToClient(hwnd_, &pt);
        RECT client;
        GetClientRect(hwnd_, &client);
        if (!PtInRect(&client, pt))
            return S_FALSE;
        long found = CHILDID_SELF;
        for (int id = 1; id <= view_.count && found == CHILDID_SELF; id++) {
            HWND w = WindowOf(id);
            RECT r;
            if (w && IsWindowVisible(w) && GetWindowRect(w, &r) && PtInRect(&r, screen))
                found = id;
        }
        for (int id = view_.count; id >= 1 && found == CHILDID_SELF; id--) {
            if (Own(id) && Item(id).place >= 0) {
                RECT r = ClientRect(Item(id).place);
                if (PtInRect(&r, pt))
                    found = id;
            }
        }
        SetChild(hit, found);
        return S_OK;
    }

    // A press is posted to the dialog, which handles it as a click on the
    // element, so it takes exactly the path a click takes.
    STDMETHODIMP accDoDefaultAction(VARIANT child) override
    {
        int id;
        HRESULT hr = Check(child, &id);
        if (FAILED(hr))
            return hr;
        if (!Own(id)) {
            StandardObject sys(WindowOf(id));
            return sys ? sys->accDoDefaultAction(self_) : E_FAIL;
        }
        const AccItem &item = Item(id);
        if (item.role == AccRole::Text)
            return DISP_E_MEMBERNOTFOUND;
        if (!IsWindowEnabled(hwnd_))
            return E_FAIL;
        return PostMessageW(hwnd_, kAccPress, (WPARAM)item.place, 0) ? S_OK : E_FAIL;
    }

    STDMETHODIMP put_accName(VARIANT child, BSTR) override { return Unsupported(child); }
    STDMETHODIMP put_accValue(VARIANT child, BSTR) override { return Unsupported(child); }

private:
    LONG refs_ = 1;
    HWND hwnd_;
    AccView view_;
    VARIANT self_;   // the child id by which a standard object means itself

    const AccItem &Item(int id) const { return view_.items[id - 1]; }

    // Whether this object itself describes the child (not the system).
    bool Own(int id) const { return id != CHILDID_SELF && Item(id).role != AccRole::Window; }

    // The window of the dialog itself or of a child window item, else null.
    HWND WindowOf(int id) const
    {
        if (id == CHILDID_SELF)
            return hwnd_;
        return Item(id).role == AccRole::Window ? GetDlgItem(hwnd_, Item(id).window) : NULL;
    }

    // The id a client passed: 0 for the dialog, 1 to count for its children.
    HRESULT Check(const VARIANT &child, int *id) const
    {
        *id = -1;
        if (!hwnd_)
            return RPC_E_DISCONNECTED;
        if (child.vt != VT_I4 || child.lVal < 0 || child.lVal > view_.count)
            return E_INVALIDARG;
        *id = (int)child.lVal;
        return S_OK;
    }

    HRESULT Unsupported(const VARIANT &child) const
    {
        int id;
        HRESULT hr = Check(child, &id);
        return FAILED(hr) ? hr : E_NOTIMPL;
    }

    // Where the window paints the element, at the scale it paints at.
    RECT ClientRect(int element) const
    {
        const SkinWindow *skin = SkinWindow::Of(hwnd_);
        RECT r = {};
        if (skin)
            r = skin->Rect(view_.elements[element]);
        return r;
    }

    RECT ScreenRect(int element) const
    {
        RECT r = ClientRect(element);
        MapWindowPoints(hwnd_, NULL, reinterpret_cast<POINT *>(&r), 2);
        return r;
    }
};

LRESULT AnswerGetObject(DialogAccessible **slot, HWND hwnd, const AccView &view, WPARAM wp, LPARAM lp)
{
    if ((LONG)lp != OBJID_CLIENT)
        return DefWindowProcW(hwnd, WM_GETOBJECT, wp, lp);
    // Handing the object out goes through COM: the thread that runs the
    // dialogs has joined it for as long as they can be called.
    if (!*slot)
        *slot = new DialogAccessible(hwnd, view);
    if (!*slot)
        return 0;
    return LresultFromObject(IID_IAccessible, wp, static_cast<IAccessible *>(*slot));
}

void ReleaseAccessible(DialogAccessible **slot)
{
    DialogAccessible *obj = *slot;
    if (!obj)
        return;
    *slot = NULL;
    obj->Disconnect();
    obj->Release();
}

void AccessibleStateChanged(HWND hwnd, const AccView &view, int element)
{
    for (int i = 0; i < view.count; i++)
        if (view.items[i].role == AccRole::Button && view.items[i].place == element)
            NotifyWinEvent(EVENT_OBJECT_STATECHANGE, hwnd, OBJID_CLIENT, i + 1);
}
