// Our dialog layer: windows bound to a dialog template, with their
// messages and control notifications routed to handler functions and their
// member fields exchanged with their controls. One class per kind of dialog:
//
// - `Dialog`, what both kinds share: it IS a `Window` (window.h), the view
//   of its own handle, so `dialog.Post(...)`, `dialog.SetText(...)` and
//   `dialog.IsVisible()` work on it directly;
// - `ModalDialog`, run by our own modal loop (`RunModal`) until `End` gives
//   its result;
// - `ModelessDialog`, made by `Create` and left to the thread's loop, hidden
//   by `End`, gone with `Destroy`, `Abandon` or its object.
//
// A dialog class derives from one of the two, names its template in the
// constructor, routes what it handles there and lists its fields in
// `DoDataExchange` (the setup window, ui/setup_window.cpp, is a full one):
//
//     class Choice : public ModalDialog {
//     public:
//         explicit Choice(HINSTANCE resources) : ModalDialog(resources, IDD_CHOICE) {
//             RouteCommand(IDC_CHOICE_RESET, [this] {
//                 m_checked = 0;
//                 PushToControls();
//             });
//             RouteMessage(WM_SETCURSOR, [](WPARAM, LPARAM) -> Reply { return kDefault; });
//             RouteControlColor([this](HDC, HWND) { return m_brush.Get(); });
//         }
//         int m_checked = 0;
//
//     protected:
//         void DoDataExchange(DataExchange& dx) override { dx.Check(IDC_CHOICE_BOX, m_checked); }
//
//     private:
//         Brush m_brush = SolidBrush(RGB(255, 250, 198));
//     };
//
//     Choice choice(ModuleInstance());
//     const bool checked = choice.RunModal(owner) == IDOK && choice.m_checked == 1;
//
// The convention for every dialog of the library:
//
// - Thread. A dialog object is made, used and destroyed on one thread, the
//   thread that creates its window and runs the loop that serves it. Other
//   threads only post to its window (or send WM_CLOSE, which the system's
//   dialog procedure turns into a posted cancel). Here: the setup window
//   (modal), the view windows and their continent pages (modeless) on the
//   window thread, whose only loop is the setup window's; the Cabrillo
//   header editor (modal) on the host's thread, inside an export.
// - Lifetime. The object outlives its window: the window exists from
//   RunModal or Create until the dialog ends (modal) or is destroyed
//   (modeless); `IsOpen` tells. When the object goes first, its window is
//   cut off from it before being destroyed, so that no handler runs for the
//   window's last messages.
// - Who destroys. A modal window is destroyed by RunModal itself before it
//   returns: the caller owns nothing afterwards. A modeless window is
//   destroyed by its owner's `Destroy` or by the object's destructor; at an
//   unload (`Abandon`) it is left to the system, which destroys it with its
//   thread. A modeless child dialog (a page inside another dialog) goes with
//   its parent's window at the latest.
//
// No exception leaves a handler: the dialog procedure stops it, the message
// counts as not handled, and a modal dialog ends with `kFailed`.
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
#include "platform/win32/window.h"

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

// What modal and modeless dialogs share: the template, the routes, the
// field exchange, and the window itself (this object is the view of its
// handle; every Window call is empty while the dialog is not open).
class Dialog : public Window {
public:
    // What a message handler answers: a result, or kDefault for the system's
    // own processing of the message.
    using Reply = std::optional<LRESULT>;
    static constexpr std::nullopt_t kDefault = std::nullopt;

    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    bool IsOpen() const { return Handle() != nullptr; }
    HWND Item(int id) const { return Handle() ? GetDlgItem(Handle(), id) : nullptr; }

    // Ends the dialog: see ModalDialog::End and ModelessDialog::End.
    virtual void End(INT_PTR result) = 0;

    // The fields to the controls, or the controls to the fields.
    void PushToControls() { Exchange(DataExchange::Direction::ToControls); }
    void PullFromControls() { Exchange(DataExchange::Direction::FromControls); }

protected:
    Dialog(HINSTANCE resources, int templateId) : m_resources(resources), m_templateId(templateId) {}
    // Cuts the window (if any) off from the object; destroying it is the
    // derived class's part.
    virtual ~Dialog();

    // Creates the window from the template with this object's dialog
    // procedure; null when it could not be created. The handle is this
    // object's from WM_INITDIALOG on.
    HWND CreateFromTemplate(HWND owner);
    // Cuts the window off from this object and its handlers and returns it
    // (null when none is open); the caller decides what becomes of it.
    HWND Detach();
    // A handler let an exception through (stopped at the dialog procedure).
    virtual void OnHandlerFailed() {}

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

    HINSTANCE m_resources;
    int m_templateId;
    std::map<UINT, std::function<Reply(WPARAM, LPARAM)>> m_messages;
    std::map<std::pair<int, WORD>, std::function<void()>> m_commands;
    std::map<std::pair<int, UINT>, std::function<Reply(const NMHDR&)>> m_notifications;
    std::function<HBRUSH(HDC, HWND)> m_controlColor;
    std::map<int, std::function<void(const DRAWITEMSTRUCT&)>> m_drawItems;
};

// A dialog run modally on the calling thread by our own loop. Its window
// lives only inside RunModal.
class ModalDialog : public Dialog {
public:
    // The result of a modal run that could not start or whose handler failed.
    static constexpr INT_PTR kFailed = -1;

    ModalDialog(HINSTANCE resources, int templateId) : Dialog(resources, templateId) {}
    ~ModalDialog() override;

    // Runs the dialog modally and returns the code it ended with (IDOK,
    // IDCANCEL...), or kFailed when it could not be created or is running
    // already. Without an owner the dialog is owned by the calling thread's
    // active top-level window, if any. The owner (the top-level window of
    // `owner`) is disabled while the dialog runs, if it was enabled, and
    // enabled again when the dialog ends. The dialog is shown, whatever its
    // template says, when the queue is first empty (activated, unless
    // ShowWithoutActivation was called). A WM_QUIT ends the loop
    // and is posted again for the loop outside; RunModal then returns 0, as
    // it does when the window is destroyed without End. The window is
    // destroyed before RunModal returns.
    INT_PTR RunModal();
    INT_PTR RunModal(HWND owner);

    // Ends the running dialog: it is hidden, its owner enabled again, and its
    // loop returns `result` from RunModal (also when End comes in a message
    // sent from another thread). The last End before the loop returns gives
    // the result.
    void End(INT_PTR result) override;

protected:
    void OnHandlerFailed() override;
    // The dialog appears without taking the foreground or the focus (a
    // window beside another program's, which keeps the operator's keys).
    // For a dialog whose OnInitDialog returns false.
    void ShowWithoutActivation() { m_showCommand = SW_SHOWNOACTIVATE; }

private:
    void EnableOwner();

    int m_showCommand = SW_SHOWNORMAL;
    bool m_ended = false;  // End was called on the running dialog
    INT_PTR m_result = 0;
    HWND m_disabledOwner = nullptr;  // the owner RunModal disabled
};

// A dialog created modelessly and served by whatever loop pumps its thread
// (on the window thread: the setup window's modal loop, through
// TranslateDialogMessage). Its window lives from Create until Destroy,
// Abandon or the object's end.
class ModelessDialog : public Dialog {
public:
    ModelessDialog(HINSTANCE resources, int templateId) : Dialog(resources, templateId) {}
    // A window that is still open is destroyed with its object.
    ~ModelessDialog() override;

    // Creates the window (hidden unless the template says WS_VISIBLE), owned
    // by `owner`, or a child of it when the template says WS_CHILD; false
    // when it could not be created or is open already (one window per
    // object).
    bool Create(HWND owner = nullptr);
    // Destroys the window (one ended by End stays, hidden, until then or
    // until the object goes).
    void Destroy();
    // Lets the window go without destroying it: hidden, cut off from this
    // object and its handlers, left for the system to destroy with its
    // thread. For a thread that ends while its library unloads: destroying
    // some controls (the tab control) waits for the loader lock there, and
    // the window must not call into the library once it is gone.
    void Abandon();

    // Hides the window; it stays open (IsOpen) until destroyed.
    void End(INT_PTR result) override;
};
