/*
 * Binds dialog windows made from templates to C++ objects that route their messages to handlers
 * and exchange fields with controls. DialogProc attaches the object through DWLP_USER at
 * WM_INITDIALOG and drops it at WM_NCDESTROY or Detach. In between, Dispatch tries built-in
 * handling and the route maps, and Handled shapes the return value. ModalDialog pumps its own loop
 * until End sets m_ended or the handle goes, then destroys the window. ModelessDialog leaves its
 * window to the thread's loop.
 */
#include "platform/win32/dialog.h"

#include <cstring>
#include <vector>

#include "platform/win32/window.h"

namespace {

// Requests of the initial-data resource and the messages they stand for.
constexpr WORD kInitListBoxAddString = 0x0401;
constexpr WORD kInitComboBoxAddString = 0x0403;

Text WindowText(HWND window) { return Window(window).GetText(); }

Text ComboItemText(HWND combo, int index) {
    // CB_GETLBTEXT writes a terminator too, hence the extra byte. Its return value, the length
    // without the terminator, sizes the result.
    const LRESULT length = SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == CB_ERR || length <= 0) return Text();
    std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
    const LRESULT copied =
        SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
    return copied == CB_ERR ? Text() : Text(buffer.data(), static_cast<size_t>(copied));
}

bool BeginsWithNoCase(const Text& text, const Text& prefix) {
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

// Messages whose result the dialog procedure returns itself instead of
// through DWLP_MSGRESULT.
bool ReturnsResultDirectly(UINT message) {
    switch (message) {
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
    case WM_INITDIALOG:
        return true;
    default:
        return false;
    }
}

bool IsControlColor(UINT message) { return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC; }

bool IsDialogWindow(HWND window) {
    char name[8] = {};
    // GetClassNameA returns the number of characters copied. With an 8-byte buffer a longer name
    // is cut to 7 and fails the count, so only an exact 6-character name reaches strcmp.
    return GetClassNameA(window, name, sizeof name) == 6 && std::strcmp(name, "#32770") == 0;
}

}  // namespace

bool TranslateDialogMessage(MSG& message) {
    // A page of a tabbed window is a dialog inside a dialog: the outer one
    // runs the keyboard interface for both.
    HWND dialog = nullptr;
    // The loop climbs while each window is a child and stops after the first top-level one.
    // `dialog` keeps being overwritten, so a key in an edit on a page inside a top-level dialog
    // goes to that top-level dialog.
    for (HWND window = message.hwnd; window;) {
        if (IsDialogWindow(window)) dialog = window;
        if (!(GetWindowLongPtrA(window, GWL_STYLE) & WS_CHILD)) break;
        window = GetParent(window);
    }
    return dialog && IsDialogMessageA(dialog, &message);
}

// ---- DataExchange ----------------------------------------------------------

void DataExchange::Edit(int id, Text& value) {
    HWND control = Item(id);
    if (!control) return;
    if (ToControls()) SetWindowTextA(control, value.c_str());
    else value = WindowText(control);
}

void DataExchange::Check(int id, int& value) {
    HWND control = Item(id);
    if (!control) return;
    if (ToControls()) {
        // Any value other than 1 or 2 is pushed as unchecked, and any state other than checked or
        // indeterminate reads back as 0.
        const WPARAM state = value == 1 ? BST_CHECKED : value == 2 ? BST_INDETERMINATE : BST_UNCHECKED;
        SendMessageA(control, BM_SETCHECK, state, 0);
    } else {
        const LRESULT state = SendMessageA(control, BM_GETCHECK, 0, 0);
        value = state == BST_CHECKED ? 1 : state == BST_INDETERMINATE ? 2 : 0;
    }
}

void DataExchange::List(int id, Text& value) {
    HWND combo = Item(id);
    if (!combo) return;
    if (!ToControls()) {
        value = WindowText(combo);
        return;
    }
    if (!value.empty()) {
        const LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
        // Stops at the first prefix match in list order. For example, value "ab" against items
        // "Xy", "Abc", "abd" selects "Abc" at index 1.
        for (int i = 0; i < count; ++i)
            if (BeginsWithNoCase(ComboItemText(combo, i), value)) {
                SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
                return;
            }
    }
    // Reached on an empty value or no match. The selection is cleared first, so the text set
    // afterwards stands in the edit part with no item chosen.
    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    SetWindowTextA(combo, value.c_str());
}

// ---- Dialog ------------------------------------------------------------------

Dialog::~Dialog() { Detach(); }

HWND Dialog::CreateFromTemplate(HWND owner) {
    // `this` goes in as the creation parameter and reaches DialogProc as the WM_INITDIALOG lParam.
    return CreateDialogParamA(m_resources, MAKEINTRESOURCEA(m_templateId), owner, &Dialog::DialogProc,
                              reinterpret_cast<LPARAM>(this));
}

HWND Dialog::Detach() {
    HWND window = Handle();
    if (!window) return nullptr;
    SetHandle(nullptr);
    // With DWLP_USER cleared, DialogProc finds no object for any later message, so those messages
    // get the system's default handling.
    SetWindowLongPtrA(window, DWLP_USER, 0);
    return window;
}

// ---- ModalDialog ---------------------------------------------------------------

// The derived parts are gone already: no handler may run for the window's
// last messages (there is a window only if the object goes while it runs).
ModalDialog::~ModalDialog() { Detach(); }

INT_PTR ModalDialog::RunModal() {
    HWND active = GetActiveWindow();
    return RunModal(active ? GetAncestor(active, GA_ROOT) : nullptr);
}

INT_PTR ModalDialog::RunModal(HWND owner) {
    if (IsOpen()) return kFailed;
    m_ended = false;
    m_result = 0;
    m_disabledOwner = nullptr;
    HWND window = CreateFromTemplate(owner);
    if (!window) return kFailed;
    // The owner the system gave the window: the top-level one of `owner`.
    HWND realOwner = GetWindow(window, GW_OWNER);
    // An owner that is already disabled is not recorded, so the run never enables a window it did
    // not disable. An End during creation skips the loop, so nothing is disabled.
    if (!m_ended && realOwner && IsWindowEnabled(realOwner)) {
        EnableWindow(realOwner, FALSE);
        m_disabledOwner = realOwner;
    }
    // Shown once the queue is first empty, so that what the dialog posts to
    // itself as it opens (the setup window's first refresh) runs first.
    bool shown = IsWindowVisible(window) != FALSE;
    MSG message;
    while (!m_ended && IsOpen()) {
        // PM_NOREMOVE only peeks. The first time the queue is empty the window is shown, and the
        // loop checks again before blocking in GetMessage.
        if (!shown && !PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) {
            ShowWindow(window, m_showCommand);
            shown = true;
            continue;
        }
        const BOOL got = GetMessageA(&message, nullptr, 0, 0);
        if (got == -1) break;
        if (got == 0) {
            // GetMessage has removed WM_QUIT, so it is posted again with its exit code for the
            // enclosing loop.
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        if (!TranslateDialogMessage(message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    // A window destroyed without End leaves IsOpen false with m_ended unset, which gives 0.
    const INT_PTR result = m_ended ? m_result : 0;
    // The owner first, so that it is the window activated when this one goes.
    EnableOwner();
    // DestroyWindow leads to WM_NCDESTROY, where DialogProc clears DWLP_USER and the handle.
    if (IsOpen()) DestroyWindow(Handle());
    m_ended = false;
    SetHandle(nullptr);
    return result;
}

void ModalDialog::End(INT_PTR result) {
    if (!IsOpen()) return;
    // The result is stored before the repeat check, so a second End replaces the first one's
    // result while the rest runs only once.
    m_result = result;
    if (m_ended) return;
    m_ended = true;
    EnableOwner();
    if (IsChild(Handle(), GetFocus())) SetFocus(Handle());
    Hide();
    // The loop may be waiting in GetMessage, where a message sent from
    // another thread ran this: a posted message wakes it.
    Post(WM_NULL);
}

void ModalDialog::OnHandlerFailed() {
    if (IsOpen()) End(kFailed);
}

void ModalDialog::EnableOwner() {
    // The owner is exchanged out, so End and RunModal's exit re-enable it only once between them.
    if (m_disabledOwner) EnableWindow(std::exchange(m_disabledOwner, nullptr), TRUE);
}

// ---- ModelessDialog ------------------------------------------------------------

ModelessDialog::~ModelessDialog() {
    // The derived parts are gone already: detach before the window goes, so
    // that no handler runs for its last messages.
    if (HWND window = Detach()) DestroyWindow(window);
}

bool ModelessDialog::Create(HWND owner) {
    if (IsOpen()) return false;
    return CreateFromTemplate(owner) != nullptr;
}

void ModelessDialog::Destroy() {
    if (IsOpen()) DestroyWindow(Handle());
}

void ModelessDialog::Abandon() {
    if (!IsOpen()) return;
    Hide();
    HWND window = Detach();
    // Detach already makes DialogProc ignore the window. Clearing the dialog procedure stops the
    // system from calling into this library at all for the messages the window still gets.
    SetWindowLongPtrA(window, DWLP_DLGPROC, 0);
}

void ModelessDialog::End(INT_PTR) { Hide(); }

// ---- Handlers and routes ---------------------------------------------------------

bool Dialog::OnInitDialog() {
    PushToControls();
    return true;
}

void Dialog::OnOK() {
    PullFromControls();
    End(IDOK);
}

void Dialog::OnCancel() { End(IDCANCEL); }

void Dialog::RouteMessage(UINT message, std::function<Reply(WPARAM, LPARAM)> handler) {
    // Each route map keeps one handler per key, so routing the same key again replaces the earlier
    // handler.
    m_messages[message] = std::move(handler);
}

void Dialog::RouteCommand(int id, WORD code, std::function<void()> handler) {
    m_commands[{id, code}] = std::move(handler);
}

void Dialog::RouteNotify(int id, UINT code, std::function<Reply(const NMHDR&)> handler) {
    m_notifications[{id, code}] = std::move(handler);
}

void Dialog::RouteControlColor(std::function<HBRUSH(HDC, HWND)> handler) { m_controlColor = std::move(handler); }

void Dialog::RouteDrawItem(int id, std::function<void(const DRAWITEMSTRUCT&)> handler) {
    m_drawItems[id] = std::move(handler);
}

void Dialog::Exchange(DataExchange::Direction direction) {
    if (!IsOpen()) return;
    DataExchange dx(Handle(), direction);
    DoDataExchange(dx);
}

void Dialog::FillInitialLists() {
    HRSRC found = FindResourceA(m_resources, MAKEINTRESOURCEA(m_templateId), MAKEINTRESOURCEA(kDialogInitResourceType));
    if (!found) return;
    HGLOBAL loaded = LoadResource(m_resources, found);
    const auto* data = static_cast<const unsigned char*>(loaded ? LockResource(loaded) : nullptr);
    const size_t size = SizeofResource(m_resources, found);
    if (!data) return;
    size_t pos = 0;
    // Each entry needs its 8-byte head before any data, and memcpy reads the unaligned words. For
    // example, with size 20, an entry of length 12 at 0 ends exactly at 20 and the loop stops;
    // length 13 breaks out below.
    while (pos + 8 <= size) {
        WORD id, request;
        DWORD length;
        std::memcpy(&id, data + pos, 2);
        if (id == 0) break;
        std::memcpy(&request, data + pos + 2, 2);
        std::memcpy(&length, data + pos + 4, 4);
        pos += 8;
        // Here pos never exceeds size, so `size - pos` cannot wrap the way `pos + length` could.
        if (length > size - pos) break;
        Text item(reinterpret_cast<const char*>(data + pos), length);
        pos += length;
        // Only the text up to the first zero byte is sent, as a C string.
        const size_t end = item.find('\0');
        if (end != Text::npos) item.resize(end);
        UINT message = 0;
        if (request == kInitComboBoxAddString) message = CB_ADDSTRING;
        else if (request == kInitListBoxAddString) message = LB_ADDSTRING;
        if (message) SendDlgItemMessageA(Handle(), id, message, 0, reinterpret_cast<LPARAM>(item.c_str()));
    }
}

INT_PTR Dialog::Handled(UINT message, LRESULT result) {
    // Messages listed in ReturnsResultDirectly carry their result as the return value. All others
    // return TRUE with the result in DWLP_MSGRESULT; for example, a notify reply of 5 is stored
    // there.
    if (ReturnsResultDirectly(message)) return static_cast<INT_PTR>(result);
    SetWindowLongPtrA(Handle(), DWLP_MSGRESULT, result);
    return TRUE;
}

INT_PTR Dialog::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        FillInitialLists();
        // The lists are filled first, so the push in OnInitDialog can select among them.
        return OnInitDialog() ? TRUE : FALSE;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        const WORD code = HIWORD(wParam);
        auto route = m_commands.find({id, code});
        // A command route takes precedence over the built-in OK and Cancel, so routing IDOK with
        // BN_CLICKED replaces OnOK.
        if (route != m_commands.end()) {
            route->second();
            return TRUE;
        }
        if (code == BN_CLICKED && id == IDOK) {
            OnOK();
            return TRUE;
        }
        if (code == BN_CLICKED && id == IDCANCEL) {
            OnCancel();
            return TRUE;
        }
        return FALSE;
    }
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (!header) return FALSE;
        auto route = m_notifications.find({static_cast<int>(header->idFrom), header->code});
        if (route == m_notifications.end()) return FALSE;
        const Reply reply = route->second(*header);
        return reply ? Handled(message, *reply) : FALSE;
    }
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        auto route = item ? m_drawItems.find(static_cast<int>(item->CtlID)) : m_drawItems.end();
        if (route != m_drawItems.end()) {
            route->second(*item);
            return Handled(message, TRUE);
        }
        // Menu items have no control window, hence the ODT_MENU check. A nonzero answer from the
        // control marks the message handled.
        if (item && item->CtlType != ODT_MENU && item->hwndItem &&
            SendMessageA(item->hwndItem, kReflectedDrawItem, wParam, lParam) != 0)
            return Handled(message, TRUE);
        // An unhandled WM_DRAWITEM falls through to the generic routes below, so RouteMessage can
        // still take it.
        break;
    }
    default:
        break;
    }
    if (IsControlColor(message) && m_controlColor) {
        HWND control = message == WM_CTLCOLORDLG ? Handle() : reinterpret_cast<HWND>(lParam);
        HBRUSH brush = m_controlColor(reinterpret_cast<HDC>(wParam), control);
        return brush ? Handled(message, reinterpret_cast<LRESULT>(brush)) : FALSE;
    }
    auto route = m_messages.find(message);
    if (route == m_messages.end()) return FALSE;
    const Reply reply = route->second(wParam, lParam);
    return reply ? Handled(message, *reply) : FALSE;
}

INT_PTR CALLBACK Dialog::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Dialog* self;
    if (message == WM_INITDIALOG) {
        self = reinterpret_cast<Dialog*>(lParam);
        SetWindowLongPtrA(window, DWLP_USER, lParam);
        if (self) self->SetHandle(window);
    } else {
        // Messages before WM_INITDIALOG, and any after Detach or WM_NCDESTROY, read zero here and
        // are left to the system.
        self = reinterpret_cast<Dialog*>(GetWindowLongPtrA(window, DWLP_USER));
    }
    if (!self) return FALSE;
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrA(window, DWLP_USER, 0);
        // Clearing the handle makes IsOpen false once the window is gone, which is how RunModal's
        // loop notices a window destroyed without End.
        self->SetHandle(nullptr);
        return FALSE;
    }
    try {
        return self->Dispatch(message, wParam, lParam);
    } catch (...) {
        // Nothing may reach the system's code (and from there the host): the
        // message counts as not handled, and a modal dialog gives up.
        self->OnHandlerFailed();
        return FALSE;
    }
}
