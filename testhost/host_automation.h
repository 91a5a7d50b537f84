// The host's automation object, as Vokt offers it to the plug-in: an
// IDispatch object on the host's main thread, in the running-object table
// under ProgID "Vokt2.Application", answering three dispatch identifiers:
//
//   2   property get, no arguments      the frequency in Hz (VT_R8)
//   8   method, one integer (VT_I4)     the call in the entry field (VT_BSTR)
//   16  method, one string (VT_BSTR)    a command; recorded, nothing returned
//
// Any other identifier gives DISP_E_MEMBERNOTFOUND, a wrong argument count
// DISP_E_BADPARAMCOUNT and a wrong argument type DISP_E_TYPEMISMATCH.
//
// The object runs in the single-threaded apartment of the thread that makes
// it: calls from other threads run there, and only while that thread pumps
// messages (PumpMessagesFor, WaitPumping), as a real host's thread does
// between its own work. Windows only.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "platform/text.h"

// One call the object received, in arrival order.
struct HostCall {
    DISPID id = 0;
    WORD kind = 0;             // DISPATCH_METHOD, DISPATCH_PROPERTYGET...
    int argumentCount = 0;
    VARTYPE argumentType = VT_EMPTY;  // of the first argument
    Text argument;             // the first argument: an integer in decimal, or a string
    DWORD thread = 0;          // the thread that ran the call
};

class HostAutomation {
public:
    // Makes the object, registers the ProgID (HKLM\Software\Classes, where
    // Wine looks) and puts the object in the running-object table (strong
    // registration). The calling thread must have joined a single-threaded
    // apartment (CoInitialize) and must keep it while the object lives.
    HostAutomation();
    // Takes the object out of the running-object table, cuts off the
    // clients still holding it, and removes the ProgID.
    ~HostAutomation();
    HostAutomation(const HostAutomation&) = delete;
    HostAutomation& operator=(const HostAutomation&) = delete;

    // S_OK when the object is registered and running; else why not.
    HRESULT Status() const { return m_status; }

    // What the object answers from now on; safe from any thread.
    void SetFrequency(double hertz);
    void SetEntryText(const Text& call);
    // A slow host: Invoke sleeps this long before every answer.
    void SetDelay(DWORD milliseconds);
    // Answers identifiers 2 and 8 with a VT_I4 (0) instead of their types.
    void SetWrongTypes(bool wrong);

    // Readable from any thread while calls come in.
    TextList Commands() const;
    std::vector<HostCall> Calls() const;

private:
    class Object;
    struct State;

    std::shared_ptr<State> m_state;
    Object* m_object = nullptr;  // one reference held
    DWORD m_cookie = 0;
    bool m_registeredClass = false;
    HRESULT m_status = E_FAIL;
};

// The ProgID "Vokt2.Application" and our class identifier for it, in
// HKLM\Software\Classes; the removal undoes it (nothing when absent).
bool RegisterHostClass();
void UnregisterHostClass();
// Our class identifier, {323A133E-38D8-4B13-817F-22E600F333E5}.
extern const CLSID kHostClassId;

// Runs the calling thread's messages (and so the COM calls waiting for it)
// for `milliseconds`.
void PumpMessagesFor(DWORD milliseconds);
// Waits until `handle` is signalled, running the thread's messages
// meanwhile; false when `timeoutMilliseconds` passed first.
bool WaitPumping(HANDLE handle, DWORD timeoutMilliseconds);
