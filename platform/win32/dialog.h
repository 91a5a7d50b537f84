// Our dialog layer: a window bound to a dialog template, run modally or
// modelessly, with its messages and control notifications routed to handler
// functions and its member fields exchanged with its controls.
//
// A dialog class derives from `Dialog`, names its template in the
// constructor, routes what it handles there and lists its fields in
// `DoDataExchange`:
//
//     Setup::Setup() : Dialog(ModuleInstance(), IDD_SETUP) {
//         RouteCommand(IDC_SETUP_DXCC, [this] { OnShowDxcc(); });
//         RouteMessage(WM_SETCURSOR, [this](WPARAM, LPARAM) { SavePosition(); return kDefault; });
//         RouteControlColor([this](HDC dc, HWND) { return m_brush.Get(); });
//     }
//     void Setup::DoDataExchange(DataExchange& dx) { dx.Check(IDC_SETUP_DXCC, m_showDxcc); }
//
// Everything runs on the thread that owns the window. No exception leaves a
// handler: the dialog procedure stops it, the message counts as not handled,
// and a modal dialog ends with `kFailed`.
//
// A modal dialog runs its own message loop (not DialogBox's), which gives the
// keyboard interface (Tab, Enter, Esc, arrows) to every dialog of the thread:
// modeless dialogs created while it runs are served as well as the modal one.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <optional>
#include <utility>

#include "platform/text.h"

// Resource type of a dialog's initial data, stored under the dialog's own
// id: a list of entries (control id as a 16-bit word, request as a word,
// length of the data as a 32-bit word, the data) ending with a zero word.
// Request 0x0403 adds the zero-terminated text to a combo box, 0x0401 to a
// list box; others are skipped.
constexpr WORD kDialogInitResourceType = 240;

// A WM_DRAWITEM that the dialog has no route for is sent on to the control
// it names as this message, with the same wParam and lParam (the usual
// reflection number, 0x2000 + WM_DRAWITEM). A control that paints itself
// answers nonzero; otherwise the dialog leaves WM_DRAWITEM unhandled, as
// before.
constexpr UINT kReflectedDrawItem = 0x2000 + WM_DRAWITEM;

// Moves values between a dialog's fields and its controls, in one direction
// per pass. A control that does not exist leaves its field alone.
class DataExchange {
public:
    enum class Direction { ToControls, FromControls };

    DataExchange(HWND dialog, Direction direction) : m_dialog(dialog), m_direction(direction) {}
    bool ToControls() const { return m_direction == Direction::ToControls; }

    // An edit or any control with a text: the field becomes the text, or the
    // whole text becomes the field.
    void Edit(int id, Text& value);
    // A check box: 0 unchecked, 1 checked, 2 indeterminate.
    void Check(int id, int& value);
    // A combo box. To the control: the first item that begins with the value,
    // ignoring ASCII case, is selected; an empty value or one that begins no
    // item selects nothing and stands in the edit part as it is. From the
    // control: the text the box shows.
    void List(int id, Text& value);

private:
    HWND Item(int id) const { return GetDlgItem(m_dialog, id); }

    HWND m_dialog;
    Direction m_direction;
};

// Gives a message of the calling thread's queue to the dialog it is meant
// for: the outermost dialog ("#32770") among the target window and its
// parents, through IsDialogMessage, which handles the dialog keys and
// dispatches the message. False when no dialog took it; the caller then
// translates and dispatches it itself.
bool TranslateDialogMessage(MSG& message);

class Dialog {
public:
    // What a message handler answers: a result, or kDefault for the system's
    // own processing of the message.
    using Reply = std::optional<LRESULT>;
    static constexpr std::nullopt_t kDefault = std::nullopt;
    // The result of a modal run that could not start or whose handler failed.
    static constexpr INT_PTR kFailed = -1;

    Dialog(HINSTANCE resources, int templateId) : m_resources(resources), m_templateId(templateId) {}
    // A modeless window that is still open is destroyed with its object.
    virtual ~Dialog();
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    // Runs the dialog modally and returns the code it ended with (IDOK,
    // IDCANCEL...), or kFailed when it could not be created. Without an
    // owner the dialog is owned by the calling thread's active top-level
    // window, if any. The owner (the top-level window of `owner`) is
    // disabled while the dialog runs, if it was enabled, and enabled again
    // when the dialog ends. The dialog is shown, whatever its template says,
    // when the queue is first empty. A WM_QUIT ends the loop and is posted
    // again for the loop outside; RunModal then returns 0, as it does when
    // the window is destroyed without End.
    INT_PTR RunModal();
    INT_PTR RunModal(HWND owner);
    // Creates the window modelessly (hidden unless the template says
    // WS_VISIBLE); false when it could not be created.
    bool Create(HWND owner = nullptr);
    // Destroys a modeless window (one ended by End stays, hidden, until then
    // or until the object goes). Nothing for a modal dialog: End it.
    void Destroy();
    // Lets a modeless window go without destroying it: hidden, cut off from
    // this object and its handlers, left for the system to destroy with its
    // thread. For a thread that ends while its library unloads: destroying
    // some controls (the tab control) waits for the loader lock there, and
    // the window must not call into the library once it is gone.
    void Abandon();

    HWND Handle() const { return m_window; }
    bool IsOpen() const { return m_window != nullptr; }
    HWND Item(int id) const { return m_window ? GetDlgItem(m_window, id) : nullptr; }

    // Ends the dialog: a modal one is hidden, its owner enabled again, and
    // its loop returns `result` from RunModal (also when End comes in a
    // message sent from another thread); a modeless one is hidden.
    void End(INT_PTR result);

    // The fields to the controls, or the controls to the fields.
    void PushToControls() { Exchange(DataExchange::Direction::ToControls); }
    void PullFromControls() { Exchange(DataExchange::Direction::FromControls); }

protected:
    // The field list, run by PushToControls and PullFromControls.
    virtual void DoDataExchange(DataExchange&) {}
    // The window exists and its initial lists are filled. By default the
    // fields go to the controls. True lets the system set the focus.
    virtual bool OnInitDialog();
    // OK (button IDOK or Enter): by default the controls to the fields, then
    // End(IDOK).
    virtual void OnOK();
    // Cancel (button IDCANCEL, Esc or the close box): by default End(IDCANCEL).
    // WM_CLOSE arrives here through the system's dialog procedure, which
    // posts the IDCANCEL command: a WM_CLOSE sent to the window returns
    // before the dialog has ended, and the dialog's thread ends it when it
    // next runs its queue.
    virtual void OnCancel();

    // ---- Routing: call these in the constructor ------------------------------
    // A window message. WM_INITDIALOG, WM_COMMAND and WM_NOTIFY have routes
    // of their own (OnInitDialog, RouteCommand, RouteNotify).
    void RouteMessage(UINT message, std::function<Reply(WPARAM, LPARAM)> handler);
    // A command from a control or menu: `code` is the notification code
    // (BN_CLICKED for a button click, CBN_SELCHANGE, EN_CHANGE...).
    void RouteCommand(int id, WORD code, std::function<void()> handler);
    void RouteCommand(int id, std::function<void()> handler) { RouteCommand(id, BN_CLICKED, std::move(handler)); }
    // A WM_NOTIFY from a common control.
    void RouteNotify(int id, UINT code, std::function<Reply(const NMHDR&)> handler);
    // Every WM_CTLCOLOR* message (dialog, static, edit, button, list box,
    // scroll bar, message box): the handler gets the device context and the
    // control (the dialog itself for WM_CTLCOLORDLG) and returns the brush to
    // paint with, or null for the system's default.
    void RouteControlColor(std::function<HBRUSH(HDC, HWND)> handler);
    // WM_DRAWITEM of one owner-drawn control. An id with no route is
    // reflected to its control (kReflectedDrawItem).
    void RouteDrawItem(int id, std::function<void(const DRAWITEMSTRUCT&)> handler);

private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    // The result of a handled message as the dialog procedure gives it back.
    INT_PTR Handled(UINT message, LRESULT result);
    void FillInitialLists();
    void Exchange(DataExchange::Direction direction);
    void EnableOwner();

    HINSTANCE m_resources;
    int m_templateId;
    HWND m_window = nullptr;
    bool m_modal = false;
    bool m_ended = false;  // End was called on the running modal dialog
    INT_PTR m_result = 0;
    HWND m_disabledOwner = nullptr;  // the owner RunModal disabled
    std::map<UINT, std::function<Reply(WPARAM, LPARAM)>> m_messages;
    std::map<std::pair<int, WORD>, std::function<void()>> m_commands;
    std::map<std::pair<int, UINT>, std::function<Reply(const NMHDR&)>> m_notifications;
    std::function<HBRUSH(HDC, HWND)> m_controlColor;
    std::map<int, std::function<void(const DRAWITEMSTRUCT&)>> m_drawItems;
};
