// COM automation as the plug-in uses it: a thread's apartment, owners of an
// interface pointer, a VARIANT and a BSTR, the running object of a ProgID,
// and a dispatch driver that calls an automation object by dispatch
// identifier.
//
// Nothing here throws, and no failure crashes: every call that can fail
// answers with an HRESULT or an empty optional. An interface belongs to
// the apartment (thread) that obtained it: use and release it there.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include "platform/text.h"

// The calling thread's membership of a single-threaded apartment:
// CoInitialize when made, CoUninitialize when left, but only when the
// CoInitialize succeeded (S_OK, or S_FALSE for a thread already in one).
// Make and leave it on the same thread.
class ComApartment {
public:
    ComApartment() : m_result(CoInitialize(nullptr)), m_joined(SUCCEEDED(m_result)) {}
    ~ComApartment() { Leave(); }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

    bool Joined() const { return m_joined; }
    HRESULT Result() const { return m_result; }
    // CoUninitialize now, if the apartment was joined; later calls do nothing.
    void Leave() {
        if (std::exchange(m_joined, false)) CoUninitialize();
    }
    // Stays in the apartment for good: no CoUninitialize, now or later (a
    // thread that ends while its library unloads).
    void Abandon() { m_joined = false; }

private:
    HRESULT m_result;
    bool m_joined;
};

// Owns one reference to an interface: Release when it goes, AddRef when it
// is copied.
template <typename T>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    ~ComPtr() { Reset(); }
    ComPtr(const ComPtr& other) : m_pointer(other.m_pointer) {
        if (m_pointer) m_pointer->AddRef();
    }
    ComPtr(ComPtr&& other) noexcept : m_pointer(std::exchange(other.m_pointer, nullptr)) {}
    ComPtr& operator=(ComPtr other) noexcept {
        std::swap(m_pointer, other.m_pointer);
        return *this;
    }

    // Takes over a reference the caller holds (no AddRef).
    static ComPtr Adopt(T* pointer) {
        ComPtr owner;
        owner.m_pointer = pointer;
        return owner;
    }
    // Adds a reference of its own to a pointer the caller keeps.
    static ComPtr Share(T* pointer) {
        if (pointer) pointer->AddRef();
        return Adopt(pointer);
    }

    T* Get() const { return m_pointer; }
    T* operator->() const { return m_pointer; }
    explicit operator bool() const { return m_pointer != nullptr; }

    // Releases the reference held (if any); safe to call again.
    void Reset() {
        if (T* pointer = std::exchange(m_pointer, nullptr)) pointer->Release();
    }
    // Releases what is held and gives the address for a function that
    // returns a new reference through a `T**` or `void**` argument.
    T** Receive() {
        Reset();
        return &m_pointer;
    }
    void** ReceiveVoid() { return reinterpret_cast<void**>(Receive()); }

private:
    T* m_pointer = nullptr;
};

// 8-bit text in the ANSI code page (CP_ACP) as a new BSTR, and a BSTR back
// to 8-bit text in the thread's ANSI code page (CP_THREAD_ACP); characters
// the code page lacks become its default character. A null BSTR is the
// empty text.
BSTR AllocBstr(const Text& text);
Text TextFromBstr(BSTR text);

// Owns one BSTR (SysFreeString when it goes). Move-only.
class Bstr {
public:
    Bstr() = default;
    explicit Bstr(const Text& text) : m_text(AllocBstr(text)) {}
    ~Bstr() { SysFreeString(m_text); }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    Bstr(Bstr&& other) noexcept : m_text(std::exchange(other.m_text, nullptr)) {}
    Bstr& operator=(Bstr&& other) noexcept {
        if (this != &other) SysFreeString(std::exchange(m_text, std::exchange(other.m_text, nullptr)));
        return *this;
    }

    BSTR Get() const { return m_text; }
    // Gives the string up without freeing it.
    BSTR Detach() { return std::exchange(m_text, nullptr); }
    Text ToText() const { return TextFromBstr(m_text); }

private:
    BSTR m_text = nullptr;
};

// Owns one VARIANT (VariantClear when it goes, or when it is reused).
// Copies are deep (VariantCopy); a copy that fails is empty.
class Variant {
public:
    Variant() { VariantInit(&m_value); }
    explicit Variant(int value) : Variant() {
        m_value.vt = VT_I4;
        m_value.lVal = value;
    }
    explicit Variant(double value) : Variant() {
        m_value.vt = VT_R8;
        m_value.dblVal = value;
    }
    // A VT_BSTR holding `text` (CP_ACP); empty when the string could not be
    // allocated.
    static Variant FromText(const Text& text);

    ~Variant() { VariantClear(&m_value); }
    Variant(const Variant& other) : Variant() { VariantCopy(&m_value, const_cast<VARIANT*>(&other.m_value)); }
    Variant(Variant&& other) noexcept : m_value(other.m_value) { VariantInit(&other.m_value); }
    Variant& operator=(Variant other) noexcept {
        std::swap(m_value, other.m_value);
        return *this;
    }

    VARTYPE Type() const { return m_value.vt; }
    const VARIANT& Get() const { return m_value; }
    // Clears the value and gives its address to a function that fills it.
    VARIANT* Receive() {
        VariantClear(&m_value);
        return &m_value;
    }

    // The value, only when the VARIANT holds exactly that type (VT_R8,
    // VT_I4, VT_BSTR); no conversion between types.
    std::optional<double> AsDouble() const;
    std::optional<int> AsInt() const;
    std::optional<Text> AsText() const;

private:
    VARIANT m_value;
};

// The running object registered for `progId` (CLSIDFromProgID, then
// GetActiveObject), as its IDispatch interface. The IUnknown that
// GetActiveObject gives is released on every path. The calling thread must
// be in an apartment. On failure `dispatch` is empty and the result is
// the failing call's HRESULT (CO_E_CLASSSTRING: the ProgID is unknown;
// MK_E_UNAVAILABLE: nothing of that class is running; E_NOINTERFACE).
HRESULT GetActiveDispatch(const Text& progId, ComPtr<IDispatch>& dispatch);

// Calls an automation object by dispatch identifier. Empty until an
// interface is attached; on an empty driver every call fails with
// E_POINTER. Each call blocks until the object has answered (an object in
// another apartment answers only while its thread pumps messages).
class DispatchDriver {
public:
    DispatchDriver() = default;
    explicit DispatchDriver(ComPtr<IDispatch> object) : m_object(std::move(object)) {}

    void Attach(ComPtr<IDispatch> object) { m_object = std::move(object); }
    bool HasObject() const { return static_cast<bool>(m_object); }
    // Releases the interface; safe to call again, and on an empty driver.
    void Release() { m_object.Reset(); }

    // A property get without arguments.
    HRESULT GetProperty(DISPID id, Variant& result) const;
    // A method call; `arguments` in the order of the method's parameters.
    // `result` may be null when no result is wanted.
    HRESULT CallMethod(DISPID id, const std::vector<Variant>& arguments, Variant* result) const;

private:
    HRESULT Invoke(DISPID id, WORD kind, const std::vector<Variant>& arguments, Variant* result) const;

    ComPtr<IDispatch> m_object;
};

// Waits for `handle` at most `timeoutMs` milliseconds while COM calls from
// other apartments into this thread go on running (the calling thread's
// messages are pumped as COM's modal loop does). On a thread outside COM,
// into which no such call can come, a plain wait. True when the handle was
// signalled.
bool WaitKeepingComFlowing(HANDLE handle, DWORD timeoutMs);

// ---- The host program's automation object -------------------------------------
// Registered by the running host under this ProgID; three calls by dispatch
// identifier. Each answers nothing (an empty optional, an error) when the
// driver is empty, the call fails or the answer has another type.
constexpr const char* kHostProgId = "Vokt2.Application";
constexpr DISPID kHostFrequencyId = 2;   // property get: the frequency in Hz, VT_R8
constexpr DISPID kHostEntryTextId = 8;   // method (VT_I4 5): the entry field's call, VT_BSTR
constexpr DISPID kHostCommandId = 16;    // method (VT_BSTR): a command text, no result
constexpr int kHostEntryField = 5;

std::optional<double> HostFrequency(const DispatchDriver& host);
std::optional<Text> HostEntryText(const DispatchDriver& host);
HRESULT HostCommand(const DispatchDriver& host, const Text& command);
