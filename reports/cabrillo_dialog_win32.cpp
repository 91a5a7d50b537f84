// `Cabrillo`, the modal header editor (dialog template 101): shows the
// header, lets the operator change it and answers OK or Cancel. It reads and
// writes no file; CCabrilloLog::EditHeader fills it and takes the values back.
#include "platform/win32/dialog.h"
#include "platform/win32/module.h"
#include "reports/cabrillo_dialog.h"
#include "reports/cabrillo_header.h"
#include "resources/resource_ids.h"

namespace {

class Cabrillo : public ModalDialog {
public:
    explicit Cabrillo(const CabrilloHeader& header) : ModalDialog(ModuleInstance(), IDD_CABRILLO), m_fields(header) {}

    // The header as shown and edited (the soapbox in display form).
    CabrilloHeader m_fields;

protected:
    void DoDataExchange(DataExchange& dx) override {
        for (const CabrilloField& f : kCabrilloFields) {
            Text& value = m_fields.*f.member;
            if (f.control == CabrilloField::Control::List) dx.List(f.controlId, value);
            else dx.Edit(f.controlId, value);
        }
    }
};

}  // namespace

bool RunCabrilloHeaderDialog(CabrilloHeader& header) {
    try {
        // No owner given: the dialog is modal to the thread's active
        // top-level window (the host's), if there is one.
        Cabrillo dialog(header);
        if (dialog.RunModal() != IDOK) return false;
        header = dialog.m_fields;
        return true;
    } catch (...) {
        return false;  // treated as a cancelled editor
    }
}
