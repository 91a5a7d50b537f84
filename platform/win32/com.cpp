/*
 * Converts between the program's 8-bit text and COM's wide BSTRs, reads VARIANTs by exact type,
 * finds a running automation object by ProgID and calls it through IDispatch. GetProperty and
 * CallMethod both go through Invoke, which reverses the arguments, makes the call, frees any error
 * strings the object fills in and clears a failed result. The Host helpers use that driver with
 * fixed dispatch identifiers. Each public function catches std::bad_alloc and turns it into an
 * empty answer or E_OUTOFMEMORY.
 */
#include "platform/win32/com.h"

#include <new>
#include <string>

namespace {

// Two passes: the first call only measures the wide length and the second fills a buffer of
// exactly that size. The explicit input length keeps any terminator out. A failed conversion gives
// an empty string, and a failed allocation throws for the caller to catch.
std::wstring WideFromAnsi(const Text& text) {
    if (text.empty()) return std::wstring();
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
    if (length <= 0) return std::wstring();
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), size, &wide[0], length);
    return wide;
}

}  // namespace

// ---- Texts ------------------------------------------------------------------------

BSTR AllocBstr(const Text& text) {
    // An empty or unconvertible text still gives a zero-length BSTR, so nullptr comes back only
    // when allocation fails.
    try {
        const std::wstring wide = WideFromAnsi(text);
        return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

Text TextFromBstr(BSTR text) {
    // SysStringLen of a null BSTR is 0, so a null string takes this early return as the empty
    // text.
    const int length = static_cast<int>(SysStringLen(text));
    if (length == 0) return Text();
    try {
        const int size = WideCharToMultiByte(CP_THREAD_ACP, 0, text, length, nullptr, 0, nullptr, nullptr);
        if (size <= 0) return Text();
        Text narrow(static_cast<size_t>(size), '\0');
        WideCharToMultiByte(CP_THREAD_ACP, 0, text, length, &narrow[0], size, nullptr, nullptr);
        return narrow;
    } catch (const std::bad_alloc&) {
        return Text();
    }
}

// ---- Variant ----------------------------------------------------------------------

Variant Variant::FromText(const Text& text) {
    Variant value;
    // When allocation fails the value stays VT_EMPTY, which HostCommand tests for.
    if (BSTR string = AllocBstr(text)) {
        value.m_value.vt = VT_BSTR;
        value.m_value.bstrVal = string;
    }
    return value;
}

std::optional<double> Variant::AsDouble() const {
    if (m_value.vt != VT_R8) return std::nullopt;
    return m_value.dblVal;
}

std::optional<int> Variant::AsInt() const {
    if (m_value.vt != VT_I4) return std::nullopt;
    return static_cast<int>(m_value.lVal);
}

std::optional<Text> Variant::AsText() const {
    if (m_value.vt != VT_BSTR) return std::nullopt;
    return TextFromBstr(m_value.bstrVal);
}

// ---- The running object -----------------------------------------------------------

HRESULT GetActiveDispatch(const Text& progId, ComPtr<IDispatch>& dispatch) {
    // Emptied first, so every early return leaves `dispatch` empty. A failed QueryInterface also
    // nulls its output.
    dispatch.Reset();
    CLSID classId;
    HRESULT result;
    try {
        result = CLSIDFromProgID(WideFromAnsi(progId).c_str(), &classId);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    if (FAILED(result)) return result;
    ComPtr<IUnknown> running;
    result = GetActiveObject(classId, nullptr, running.Receive());
    if (FAILED(result)) return result;
    if (!running) return E_POINTER;
    return running->QueryInterface(IID_IDispatch, dispatch.ReceiveVoid());
}

// ---- DispatchDriver ---------------------------------------------------------------

HRESULT DispatchDriver::GetProperty(DISPID id, Variant& result) const {
    return Invoke(id, DISPATCH_PROPERTYGET, {}, &result);
}

HRESULT DispatchDriver::CallMethod(DISPID id, const std::vector<Variant>& arguments, Variant* result) const {
    return Invoke(id, DISPATCH_METHOD, arguments, result);
}

HRESULT DispatchDriver::Invoke(DISPID id, WORD kind, const std::vector<Variant>& arguments, Variant* result) const {
    if (!m_object) return E_POINTER;
    // IDispatch takes the arguments last first. The copies are shallow: the
    // strings stay owned by `arguments`.
    std::vector<VARIANTARG> reversed;
    // With the full size reserved, the push_back calls below never reallocate, so only this step
    // can throw.
    try {
        reversed.reserve(arguments.size());
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    for (auto argument = arguments.rbegin(); argument != arguments.rend(); ++argument)
        reversed.push_back(argument->Get());
    DISPPARAMS parameters{};
    parameters.rgvarg = reversed.empty() ? nullptr : reversed.data();
    parameters.cArgs = static_cast<UINT>(reversed.size());

    Variant unused;
    // With no caller result, the answer lands in a local Variant whose destructor clears it.
    VARIANT* answer = result ? result->Receive() : unused.Receive();
    // Zero-initialized, so the three string fields stay null unless the object fills them;
    // SysFreeString ignores null.
    EXCEPINFO exception{};
    UINT badArgument = 0;
    const HRESULT outcome =
        m_object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, kind, &parameters, answer, &exception, &badArgument);
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    if (FAILED(outcome)) VariantClear(answer);
    return outcome;
}

// ---- The host program's automation object -----------------------------------------

std::optional<double> HostFrequency(const DispatchDriver& host) {
    Variant answer;
    if (FAILED(host.GetProperty(kHostFrequencyId, answer))) return std::nullopt;
    return answer.AsDouble();
}

std::optional<Text> HostEntryText(const DispatchDriver& host) {
    Variant answer;
    try {
        // Building the one-argument vector, a VT_I4 field number, can throw, hence the catch.
        if (FAILED(host.CallMethod(kHostEntryTextId, {Variant(kHostEntryField)}, &answer))) return std::nullopt;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    return answer.AsText();
}

HRESULT HostCommand(const DispatchDriver& host, const Text& command) {
    Variant text = Variant::FromText(command);
    if (text.Type() != VT_BSTR) return E_OUTOFMEMORY;
    try {
        return host.CallMethod(kHostCommandId, {std::move(text)}, nullptr);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

bool WaitKeepingComFlowing(HANDLE handle, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    DWORD index = 0;
    // With no flags, the wait ends on the one handle or the timeout, and COM dispatches incoming
    // calls while it waits.
    const HRESULT hr = CoWaitForMultipleHandles(0, timeoutMs, 1, &handle, &index);
    if (hr == S_OK) return true;
    if (hr == RPC_S_CALLPENDING) return false;  // the time is up
    // No apartment on this thread: nothing to pump.
    const DWORD spent = GetTickCount() - start;
    // Any other HRESULT falls back to a plain wait for the time left. Unsigned subtraction keeps
    // `spent` right across a GetTickCount wraparound. For example, a timeout of 1000 with 30 ms
    // spent waits 970, and 1000 or more spent waits 0, a single poll.
    return WaitForSingleObject(handle, spent < timeoutMs ? timeoutMs - spent : 0) == WAIT_OBJECT_0;
}
