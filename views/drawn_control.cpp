#include "views/drawn_control.h"

#include "platform/win32/dialog.h"

namespace {

// The object painting the control, and the procedure we took over. The
// procedure stays on the window until it goes, so messages still find their
// way when the object has gone and someone subclassed the control after us.
constexpr char kObjectProperty[] = "StatsDrawnControl";
constexpr char kProcedureProperty[] = "StatsDrawnControlProc";

WNDPROC PreviousProcedure(HWND window) { return reinterpret_cast<WNDPROC>(GetPropA(window, kProcedureProperty)); }

}  // namespace

bool DrawnControl::Subclass(int id, HWND parent) {
    HWND control = parent ? GetDlgItem(parent, id) : nullptr;
    if (!control) return false;
    if (GetPropA(control, kProcedureProperty)) {
        // Our procedure is on the control already: ours again, another
        // object's, or left behind by an object that has gone.
        const HANDLE owner = GetPropA(control, kObjectProperty);
        if (owner == this) return true;
        if (owner) return false;
        Detach();
        SetPropA(control, kObjectProperty, this);
        m_window = control;
        return true;
    }
    Detach();
    const auto previous = GetWindowLongPtrA(control, GWLP_WNDPROC);
    if (!previous || !SetPropA(control, kProcedureProperty, reinterpret_cast<HANDLE>(previous))) return false;
    SetPropA(control, kObjectProperty, this);
    SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DrawnControl::WindowProc));
    m_window = control;
    return true;
}

void DrawnControl::Detach() {
    HWND window = m_window;
    m_window = nullptr;
    if (!window || !IsWindow(window)) return;
    RemovePropA(window, kObjectProperty);
    // Only while ours is the procedure on top can the old one go back;
    // otherwise ours stays in the chain and passes everything on.
    const auto current = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC));
    if (current == &DrawnControl::WindowProc) {
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PreviousProcedure(window)));
        RemovePropA(window, kProcedureProperty);
    }
}

LRESULT CALLBACK DrawnControl::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const WNDPROC previous = PreviousProcedure(window);
    auto* self = static_cast<DrawnControl*>(GetPropA(window, kObjectProperty));
    if (message == kReflectedDrawItem && self && lParam) {
        try {
            self->DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        } catch (...) {
            // Nothing leaves a window procedure; the paint is lost.
        }
        return TRUE;
    }
    if (message == WM_NCDESTROY) {
        if (self) self->m_window = nullptr;
        RemovePropA(window, kObjectProperty);
        RemovePropA(window, kProcedureProperty);
        if (reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC)) == &DrawnControl::WindowProc)
            SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    }
    return previous ? CallWindowProcA(previous, window, message, wParam, lParam)
                    : DefWindowProcA(window, message, wParam, lParam);
}
