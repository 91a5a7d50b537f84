/*
 * Implements the fixture for the plug-in's windows. SetUp starts COM and the host's automation
 * object on top of PluginTest's own set-up, and TearDown undoes them in reverse, unloading the
 * plug-in first under a watchdog. Every wait pumps this thread in 20 ms rounds, beating through
 * Beat unless told not to, and runs m_eachPump after each round. OnWorker runs work that needs
 * messages on a second thread while this thread keeps pumping, and ItemText, Checked, Click and
 * WaitUntil are built on it. ThreadsStartedIn counts this process's live threads whose start
 * address lies inside a module's image, reading the image's size from its PE headers.
 */
#include "tests/windows/gui/gui_harness.h"

#include <tlhelp32.h>
#include <winternl.h>

#include <cstdio>
#include <cstdlib>
#include <vector>


namespace {

// Thread entry for OnWorker: calls the std::function passed by address. The caller must keep that
// object alive until the thread ends.
DWORD WINAPI RunWork(void* work) {
    (*static_cast<const std::function<void()>*>(work))();
    return 0;
}

// NtQueryInformationThread's class for the address a thread started at.
constexpr THREADINFOCLASS kThreadStartAddress = static_cast<THREADINFOCLASS>(9);
using NtQueryInformationThreadFn = LONG(NTAPI*)(HANDLE, THREADINFOCLASS, void*, ULONG, ULONG*);

}  // namespace

// Returns -1 when there is no module, when ntdll has no such export, or when the snapshot fails;
// otherwise the count, which may be 0.
int ThreadsStartedIn(HMODULE module) {
    // Looked up once per process; a failed lookup stays null and every later call returns -1.
    static const auto query = reinterpret_cast<NtQueryInformationThreadFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQueryInformationThread")));
    if (!module || !query) return -1;
    // The image spans [begin, end): from the module base, SizeOfImage bytes as the NT headers give
    // it, found through the DOS header's e_lfanew.
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(module);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(reinterpret_cast<const char*>(module) + dos->e_lfanew);
    const auto begin = reinterpret_cast<ULONG_PTR>(module), end = begin + nt->OptionalHeader.SizeOfImage;

    // The snapshot holds the threads of every process, so threads of other processes are skipped
    // below.
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return -1;
    int count = 0;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID != GetCurrentProcessId()) continue;
        HANDLE thread = OpenThread(THREAD_QUERY_INFORMATION, FALSE, entry.th32ThreadID);
        // A thread that cannot be opened, for example one that has already exited, is left out of
        // the count.
        if (!thread) continue;
        ULONG_PTR start = 0;
        DWORD code = 0;
        // Counted only when the query succeeds (status 0), the start address lies inside the
        // image, and the thread has not ended yet.
        if (query(thread, kThreadStartAddress, &start, sizeof start, nullptr) == 0 && start >= begin && start < end &&
            GetExitCodeThread(thread, &code) && code == STILL_ACTIVE)
            ++count;
        CloseHandle(thread);
    }
    CloseHandle(snapshot);
    return count;
}

// ---- The fixture ---------------------------------------------------------------------

void GuiPluginTest::SetUp() {
    Phase("the set-up");
    ASSERT_TRUE(std::getenv("DISPLAY")) << "the window tests need an X server: start Xvfb and set DISPLAY";
    PluginTest::SetUp();
    // The base set-up's fatal failure has already been recorded; going on would start COM and the
    // host object with nothing to tear them down against.
    if (HasFatalFailure()) return;
    // The result is kept so that TearDown calls CoUninitialize only after a successful call,
    // S_FALSE included.
    m_com = CoInitialize(nullptr);
    ASSERT_TRUE(SUCCEEDED(m_com)) << std::hex << m_com;
    m_host = std::make_unique<HostAutomation>();
    ASSERT_EQ(m_host->Status(), S_OK);
    m_host->SetFrequency(14080000);
    m_host->SetEntryText("");
    Phase("the test's body");
}

void GuiPluginTest::TearDown() {
    // The unload closes the windows; the window thread may call the host's
    // object until then.
    Phase("the unload of the library");
    {
        // The watchdog guards only the unload; it ends with this block, before the host object is
        // released.
        const Watchdog dog(30000, RunningTestName() + ", unloading the plug-in,");
        UnloadPlugin();
    }
    Phase("the end of the host's object and of COM");
    m_host.reset();
    if (SUCCEEDED(m_com)) CoUninitialize();
    PluginTest::TearDown();
}

void GuiPluginTest::Phase(const char* what) { TestWatchdog().Describe(RunningTestName() + ", in " + what + ","); }

int GuiPluginTest::Reset(const Text& ownCountry, const Text& ownContinent, int exportRun) {
    return Calls().Reset(HostFolder(), exportRun, m_ownCall, DateTime::FromParts(2017, 8, 19, 0, 0),
                         DateTime::FromParts(2017, 8, 20, 23, 59), ownCountry, ownContinent);
}

void GuiPluginTest::Beat() { Calls().Check(m_beatCall, m_beatBand, "RTTY", m_beatCountry, m_beatContinent, m_beatAreaText); }

int GuiPluginTest::PluginThreads() const {
    HMODULE module = nullptr;
    // The module is the one holding the plug-in's ResetStats0, found without taking a reference;
    // if it is not found, module stays null and ThreadsStartedIn returns -1.
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<const char*>(Api().ResetStats0), &module);
    return ThreadsStartedIn(module);
}

bool GuiPluginTest::PumpUntil(const std::function<bool()>& condition, DWORD bound, bool beat) {
    const DWORD start = GetTickCount();
    // The condition is checked before any pump, so one that already holds returns true at once.
    // The unsigned tick difference stays right across a wrap of GetTickCount.
    while (!condition()) {
        if (GetTickCount() - start > bound) return false;
        if (beat) Beat();
        PumpMessagesFor(20);
        if (m_eachPump) m_eachPump();
    }
    return true;
}

void GuiPluginTest::PumpFor(DWORD ms) {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
        Beat();
        PumpMessagesFor(20);
        if (m_eachPump) m_eachPump();
    }
}

bool GuiPluginTest::OnWorker(const std::function<void()>& work, DWORD bound, bool beat) {
    // `work` outlives the thread because this function does not return before the thread has ended
    // (see the loop at 511).
    HANDLE thread = CreateThread(nullptr, 0, &RunWork, const_cast<std::function<void()>*>(&work), 0, nullptr);
    if (!thread) {
        ADD_FAILURE() << "no second thread";
        return false;
    }
    // `work` cannot be left behind while it is in use: work that has not
    // ended 10 s past its bound ends the program.
    const Watchdog dog(bound + 10000, RunningTestName() + ": work on the plug-in's windows");
    const DWORD start = GetTickCount();
    bool ended = false;
    // Each round waits up to 20 ms for the thread while pumping. The loop leaves as soon as the
    // thread ends or once the bound has passed.
    while (!(ended = WaitPumping(thread, 20)) && GetTickCount() - start < bound) {
        if (m_eachPump) m_eachPump();
        if (beat) Beat();
    }
    if (!ended) {
        ADD_FAILURE() << "work on the plug-in's windows took more than " << bound << " ms";
        while (!WaitPumping(thread, 20)) {
        }
    }
    CloseHandle(thread);
    return ended;
}

bool GuiPluginTest::WaitUntil(const std::function<bool()>& condition, DWORD bound) {
    // Written on the worker thread and read here only after OnWorker has waited for that thread to
    // end.
    bool held = false;
    OnWorker(
        [&] {
            const DWORD start = GetTickCount();
            while (!(held = condition()) && GetTickCount() - start < bound) Sleep(10);
        },
        bound + 10000);
    return held;
}

PluginWindows GuiPluginTest::WaitForWindows(const std::function<bool(const PluginWindows&)>& enough, DWORD bound) {
    // No heartbeat: the setup window asks for the first refresh itself, and
    // that opens the views. A modal setup window shows only once its
    // thread's queue is first empty, which refreshes asked for one after
    // the other can put off for longer than any bound.
    PluginWindows w;
    PumpUntil([&] { return enough(w = FindPluginWindows()); }, bound, false);
    return w;
}

PluginWindows GuiPluginTest::WaitForSetup(DWORD bound) {
    return WaitForWindows([](const PluginWindows& w) { return w.setup != nullptr; }, bound);
}

Text GuiPluginTest::ItemText(HWND window, int id) {
    // Texts longer than 255 characters come back cut short.
    char text[256] = "";
    OnWorker([&] { GetDlgItemTextA(window, id, text, sizeof text); });
    return text;
}

int GuiPluginTest::Checked(HWND window, int id) {
    int state = -1;
    OnWorker([&] { state = static_cast<int>(SendDlgItemMessageA(window, id, BM_GETCHECK, 0, 0)); });
    return state;
}

void GuiPluginTest::Click(HWND window, int id) {
    OnWorker([&] { SendDlgItemMessageA(window, id, BM_CLICK, 0, 0); });
}

void GuiPluginTest::Press(HWND window, WPARAM key) {
    // Posted, not sent, so this thread does not block on the plug-in's window. The key-up lParam
    // sets bits 30 and 31 (previous state down, key being released), as the keyboard gives them.
    PostMessageA(window, WM_KEYDOWN, key, 0);
    PostMessageA(window, WM_KEYUP, key, 0xC0000000);
}
