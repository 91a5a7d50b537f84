/*
 * Stands in for a host's automation object. An IDispatch is put in the running object table under
 * a class id; it answers three dispatch ids from the shared State and records every Invoke as a
 * HostCall. The setters change the answers under State's mutex, and Calls and Commands read back
 * what came in. The constructor writes class keys under HKEY_LOCAL_MACHINE and then registers the
 * object; the destructor undoes both. PumpMessagesFor and WaitPumping run the calling thread's
 * message queue, so calls delivered through it are handled while a test waits.
 */
#include "testhost/host_automation.h"

#include <oleauto.h>

#include <atomic>
#include <mutex>
#include <string>

// The class id under which the constructor registers the object as active.
const CLSID kHostClassId = {0x323a133e, 0x38d8, 0x4b13, {0x81, 0x7f, 0x22, 0xe6, 0x00, 0xf3, 0x33, 0xe5}};

namespace {

const char* const kProgId = "Vokt2.Application";
const char* const kClassIdText = "{323A133E-38D8-4B13-817F-22E600F333E5}";
const Text kClassesKey = "Software\\Classes\\";

// The only dispatch ids Invoke answers. GetIDsOfNames knows no names, so callers must use these
// ids directly.
constexpr DISPID kFrequency = 2, kEntryText = 8, kCommand = 16;

// Creates the key if it is missing and sets its unnamed default value. The size counts the
// terminating NUL, as REG_SZ needs. Returns false if either step fails.
bool SetDefaultValue(const Text& key, const Text& value) {
    HKEY handle;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr) !=
        ERROR_SUCCESS)
        return false;
    const LONG result = RegSetValueExA(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                       static_cast<DWORD>(value.size() + 1));
    RegCloseKey(handle);
    return result == ERROR_SUCCESS;
}

// The first call measures and the second fills. Because the length is explicit, the result holds
// no terminating NUL. A null text, a length of 0 or less, or a failed conversion gives an empty
// Text.
Text AnsiFromWide(const wchar_t* text, int length) {
    if (!text || length <= 0) return Text();
    const int size = WideCharToMultiByte(CP_ACP, 0, text, length, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return Text();
    Text narrow(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, length, &narrow[0], size, nullptr, nullptr);
    return narrow;
}

// An empty or unconvertible text gives a zero-length BSTR. The caller owns the returned string.
BSTR BstrFromAnsi(const Text& text) {
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0) MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &wide[0], length);
    return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

// Runs every message waiting in the calling thread's queue; false after a
// WM_QUIT, which is posted again for the loop outside.
bool RunPendingMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // Posting the quit again leaves it for the outer message loop, which would otherwise
            // never see it.
            PostQuitMessage(static_cast<int>(message.wParam));
            return false;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return true;
}

// Pumps until `handle` (if any) is signalled or the time is up.
bool PumpUntil(HANDLE handle, DWORD timeoutMilliseconds) {
    // The deadline is fixed here so that time spent running messages counts against the total. For
    // example, a 500 ms timeout with messages handled at 100 ms leaves about 400 ms for the next
    // wait.
    const ULONGLONG deadline = GetTickCount64() + timeoutMilliseconds;
    // With a count of 0 the wait watches only the queue, so WAIT_OBJECT_0 + count then means that
    // messages arrived.
    const DWORD count = handle ? 1 : 0;
    for (;;) {
        // After WM_QUIT the pump stops; the result is only whether the handle was already
        // signalled.
        if (!RunPendingMessages()) return handle && WaitForSingleObject(handle, 0) == WAIT_OBJECT_0;
        const ULONGLONG now = GetTickCount64();
        const DWORD left = now >= deadline ? 0 : static_cast<DWORD>(deadline - now);
        const DWORD woken =
            MsgWaitForMultipleObjectsEx(count, handle ? &handle : nullptr, left, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        // A signalled handle is checked before the messages case.
        if (handle && woken == WAIT_OBJECT_0) return true;
        if (woken == WAIT_OBJECT_0 + count) continue;  // messages to run
        return false;  // the time is up, or the wait failed
    }
}

}  // namespace

// ---- What the object answers and what it received -----------------------------------

struct HostAutomation::State {
    mutable std::mutex mutex;
    // Answered as the frequency, in hertz, until SetFrequency changes it.
    double frequency = 14080000.0;
    Text entryText;
    // Slept on every call, after the lock is released.
    DWORD delay = 0;
    // When set, frequency and entry text are answered as VT_I4 0 instead of their proper types.
    bool wrongTypes = false;
    // Every Invoke in arrival order, including the ones rejected below.
    std::vector<HostCall> calls;
};

// ---- The object ------------------------------------------------------------------------

class HostAutomation::Object : public IDispatch {
public:
    // The state is shared so it stays valid while proxies still hold the object after
    // HostAutomation is gone.
    explicit Object(std::shared_ptr<State> state) : m_state(std::move(state)) {}
    virtual ~Object() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch)) {
            *object = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Atomic, because COM may call AddRef and Release on different threads.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --m_references;
        // The initial count of 1 is HostAutomation's own reference, dropped in its destructor.
        if (left == 0) delete this;
        return left;
    }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        if (info) *info = nullptr;
        return DISP_E_BADINDEX;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return DISP_E_UNKNOWNNAME;
    }

    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD kind, DISPPARAMS* parameters, VARIANT* result,
                                     EXCEPINFO*, UINT* badArgument) override {
        // A null parameters pointer counts as no arguments.
        const UINT count = parameters ? parameters->cArgs : 0;
        // The arguments come last first: the first one stands at the end.
        const VARIANT* first = count ? &parameters->rgvarg[count - 1] : nullptr;
        // The call is recorded before any check, so rejected calls also appear in Calls(). Only
        // VT_I4 and VT_BSTR values are kept as text; for other types only vt is kept.
        HostCall call;
        call.id = id;
        call.kind = kind;
        call.argumentCount = static_cast<int>(count);
        call.thread = GetCurrentThreadId();
        if (first) {
            call.argumentType = first->vt;
            if (first->vt == VT_I4) call.argument = std::to_string(first->lVal);
            else if (first->vt == VT_BSTR) call.argument = AnsiFromWide(first->bstrVal, SysStringLen(first->bstrVal));
        }

        // Copied under the lock so that the delay and the answer run without holding it, and
        // setters are never blocked by a slow call.
        double frequency;
        Text entryText;
        DWORD delay;
        bool wrongTypes;
        {
            std::lock_guard<std::mutex> lock(m_state->mutex);
            m_state->calls.push_back(call);
            frequency = m_state->frequency;
            entryText = m_state->entryText;
            delay = m_state->delay;
            wrongTypes = m_state->wrongTypes;
        }
        if (delay) Sleep(delay);
        // The result starts as VT_EMPTY, which it stays on every error return.
        if (result) VariantInit(result);

        switch (id) {
        case kFrequency:
            // kind is a bit mask, so a call flagged as both method and property get passes.
            if (!(kind & DISPATCH_PROPERTYGET)) return DISP_E_MEMBERNOTFOUND;
            if (count != 0) return DISP_E_BADPARAMCOUNT;
            if (!result) return E_POINTER;
            if (wrongTypes) {
                result->vt = VT_I4;
                result->lVal = 0;
            } else {
                result->vt = VT_R8;
                result->dblVal = frequency;
            }
            return S_OK;
        case kEntryText:
            if (!(kind & DISPATCH_METHOD)) return DISP_E_MEMBERNOTFOUND;
            if (count != 1) return DISP_E_BADPARAMCOUNT;
            // first is non-null here because count is 1. Index 0 in badArgument names that only
            // argument.
            if (first->vt != VT_I4) {
                if (badArgument) *badArgument = 0;
                return DISP_E_TYPEMISMATCH;
            }
            if (!result) return E_POINTER;
            if (wrongTypes) {
                result->vt = VT_I4;
                result->lVal = 0;
            } else {
                // vt is set only after the allocation succeeds, so a failure leaves the result
                // VT_EMPTY.
                result->bstrVal = BstrFromAnsi(entryText);
                if (!result->bstrVal) return E_OUTOFMEMORY;
                result->vt = VT_BSTR;
            }
            return S_OK;
        case kCommand:
            if (!(kind & DISPATCH_METHOD)) return DISP_E_MEMBERNOTFOUND;
            if (count != 1) return DISP_E_BADPARAMCOUNT;
            if (first->vt != VT_BSTR) {
                if (badArgument) *badArgument = 0;
                return DISP_E_TYPEMISMATCH;
            }
            return S_OK;  // recorded above, with every call
        default:
            return DISP_E_MEMBERNOTFOUND;
        }
    }

private:
    std::atomic<ULONG> m_references{1};
    std::shared_ptr<State> m_state;
};

// ---- HostAutomation --------------------------------------------------------------------

HostAutomation::HostAutomation() : m_state(std::make_shared<State>()) {
    // The object is made even if registration fails, so the destructor can always disconnect and
    // release it.
    m_object = new Object(m_state);
    m_registeredClass = RegisterHostClass();
    // A failed registry write is reported as E_ACCESSDENIED, and no active object is registered.
    if (!m_registeredClass) {
        m_status = E_ACCESSDENIED;
        return;
    }
    // With ACTIVEOBJECT_STRONG the table holds its own reference until RevokeActiveObject drops
    // it.
    m_status = RegisterActiveObject(static_cast<IUnknown*>(m_object), kHostClassId, ACTIVEOBJECT_STRONG, &m_cookie);
    // A cookie of 0 tells the destructor there is nothing to revoke.
    if (FAILED(m_status)) m_cookie = 0;
}

HostAutomation::~HostAutomation() {
    // Revoking first means no new client can find the object during teardown.
    if (m_cookie) RevokeActiveObject(m_cookie, nullptr);
    // Proxies still held elsewhere get RPC_E_DISCONNECTED from now on.
    CoDisconnectObject(static_cast<IUnknown*>(m_object), 0);
    // Drops the constructor's reference; the object is deleted once every other holder has
    // released it.
    m_object->Release();
    if (m_registeredClass) UnregisterHostClass();
}

void HostAutomation::SetFrequency(double hertz) {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->frequency = hertz;
}

void HostAutomation::SetEntryText(const Text& call) {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->entryText = call;
}

void HostAutomation::SetDelay(DWORD milliseconds) {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->delay = milliseconds;
}

void HostAutomation::SetWrongTypes(bool wrong) {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->wrongTypes = wrong;
}

TextList HostAutomation::Commands() const {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    TextList commands;
    // Only calls to the command id with one BSTR argument count, whatever their kind.
    for (const HostCall& call : m_state->calls)
        if (call.id == kCommand && call.argumentCount == 1 && call.argumentType == VT_BSTR)
            commands.push_back(call.argument);
    return commands;
}

std::vector<HostCall> HostAutomation::Calls() const {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->calls;
}

// ---- Registration and pumps ----------------------------------------------------------

bool RegisterHostClass() {
    // Stops at the first failed write. The ProgId key names the class id, and the class id key
    // names the ProgId both as its value and in a ProgID subkey.
    return SetDefaultValue(kClassesKey + kProgId + "\\CLSID", kClassIdText) &&
           SetDefaultValue(kClassesKey + "CLSID\\" + kClassIdText, kProgId) &&
           SetDefaultValue(kClassesKey + "CLSID\\" + kClassIdText + "\\ProgID", kProgId);
}

void UnregisterHostClass() {
    const Text progId = kClassesKey + kProgId;
    const Text classId = kClassesKey + "CLSID\\" + kClassIdText;
    // Subkeys go first, since RegDeleteKeyA does not delete a key that still has subkeys. Failures
    // are ignored.
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, (progId + "\\CLSID").c_str());
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, progId.c_str());
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, (classId + "\\ProgID").c_str());
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, classId.c_str());
}

// With no handle, this runs messages until the time is up.
void PumpMessagesFor(DWORD milliseconds) { PumpUntil(nullptr, milliseconds); }

bool WaitPumping(HANDLE handle, DWORD timeoutMilliseconds) {
    // A null handle returns false at once, without pumping.
    return handle && PumpUntil(handle, timeoutMilliseconds);
}
