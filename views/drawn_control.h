// A dialog's child control that paints itself: the object takes over the
// control's window procedure and answers the WM_DRAWITEM that our dialog
// layer reflects to the control (kReflectedDrawItem, platform/win32/dialog.h),
// so the parent needs no route per control id. Every other message goes to
// the control's own procedure unchanged.
//
// Window thread only: attach, paint and detach on the thread that owns the
// control. The object may go before or after its control: whichever goes
// first unhooks the two, and a control whose object has gone keeps working
// as the plain control it was.
#pragma once

#include <windows.h>

class DrawnControl {
public:
    DrawnControl() = default;
    DrawnControl(const DrawnControl&) = delete;
    DrawnControl& operator=(const DrawnControl&) = delete;

    HWND Handle() const { return m_window; }
    bool IsAttached() const { return m_window != nullptr; }

protected:
    // Leaves the control as it was when the object goes first.
    ~DrawnControl() { Detach(); }

    // Takes over `parent`'s child with this id. False, changing nothing,
    // when there is no such child or it is another DrawnControl's. An
    // object already attached lets its old control go first.
    bool Subclass(int id, HWND parent);
    void Detach();

    // Paints the control from its draw-item record.
    virtual void DrawItem(const DRAWITEMSTRUCT& item) = 0;

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_window = nullptr;
};
