// The COM helpers (platform/win32/com.h) against the test host's automation
// object. As in the plug-in, the calls come from a thread of their own (the
// window thread) while the host's object lives on this thread, which pumps
// its messages meanwhile, as the host's main thread does.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

#include "platform/win32/com.h"
#include "testhost/host_automation.h"
#include "tests/windows/watchdog.h"

namespace {

// A limit, in milliseconds, for each pumped wait on a window thread or event. It sits below each
// test's 30-second watchdog, so a stuck thread normally shows up as a failed assertion before the
// watchdog ends the program.
constexpr DWORD kThreadTimeout = 15000;

// Thread entry point. It runs the std::function it is given but does not free it, because the
// creator owns it.
DWORD WINAPI RunJob(void* job) {
    (*static_cast<std::function<void()>*>(job))();
    return 0;
}

// Runs `work` on a new thread while this one pumps; false when the thread
// did not end in time (it is then left running; the watchdog ends it all).
bool RunOnWindowThread(std::function<void()> work) {
    // The job lives on the heap because the new thread may outlive this call. It is freed only
    // when the thread has ended. On a timeout the thread may still be running it, so it is kept.
    auto* job = new std::function<void()>(std::move(work));
    HANDLE thread = CreateThread(
        nullptr, 0,
        &RunJob,
        job, 0, nullptr);
    if (!thread) {
        delete job;
        return false;
    }
    // The wait pumps this thread's messages. Calls from the window thread into the host's
    // single-threaded apartment are delivered that way, so a plain blocking wait would stall them.
    const bool ended = WaitPumping(thread, kThreadTimeout);
    CloseHandle(thread);
    if (ended) delete job;
    return ended;
}

// What the window thread got from the host.
struct Answers {
    // Starts as a failure, so a window thread that never connects reads as failed. The optionals
    // stay empty when no usable answer came back.
    HRESULT connect = E_FAIL;
    std::optional<double> frequency;
    std::optional<Text> entryText;
    std::vector<HRESULT> commands;
};

// The window thread's part: its own apartment, the running object, the
// three calls, then the interface released (twice: the second does nothing).
Answers AskHost(const TextList& commands) {
    // The apartment is joined on the window thread itself, before any COM call is made there.
    Answers answers;
    ComApartment apartment;
    ComPtr<IDispatch> dispatch;
    answers.connect = GetActiveDispatch(kHostProgId, dispatch);
    DispatchDriver host(dispatch);
    // Resetting the ComPtr right after building the driver shows that the driver holds its own
    // reference: the calls below still reach the host.
    dispatch.Reset();
    answers.frequency = HostFrequency(host);
    answers.entryText = HostEntryText(host);
    for (const Text& command : commands) answers.commands.push_back(HostCommand(host, command));
    host.Release();
    host.Release();
    return answers;
}

class ComLayerTest : public ::testing::Test {
protected:
    // Fails the test early, printing the HRESULT in hex, if this thread could not join its
    // apartment. Every host object in these tests relies on that apartment.
    void SetUp() override { ASSERT_TRUE(m_apartment.Joined()) << std::hex << m_apartment.Result(); }

    ComApartment m_apartment;  // the host's main thread: a single-threaded apartment
};

// ---- Against the running host ---------------------------------------------------------

TEST_F(ComLayerTest, TheHostAnswersTheWindowThreadWhileItsThreadPumps) {
    Watchdog watchdog(30000, "calls into the host's automation object");
    HostAutomation host;
    ASSERT_EQ(host.Status(), S_OK);
    // A fractional value checks that the frequency arrives as an unrounded double.
    host.SetFrequency(14080300.5);

    const struct {
        const char* what;
        Text entry;
    } cases[] = {
        {"a call", "DL1ABC"},
        {"an empty entry field", ""},
        {"a long text", Text(300, 'K') + "/P"},
        {"bytes above 127 in the ANSI code page", "SM5\xC5\xC4\xD6"},
    };
    // Each case runs a fresh window thread that makes two calls, one for the frequency and one for
    // the entry text. The four cases therefore leave 8 calls on the host's record.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host.SetEntryText(c.entry);
        Answers answers;
        ASSERT_TRUE(RunOnWindowThread([&] { answers = AskHost({}); }));
        EXPECT_EQ(answers.connect, S_OK);
        EXPECT_EQ(answers.frequency, 14080300.5);
        EXPECT_EQ(answers.entryText, c.entry);
    }

    Answers answers;
    // The final run adds its own two queries plus three commands. The host must accept each
    // command and keep them in the order they were sent.
    ASSERT_TRUE(RunOnWindowThread([&] { answers = AskHost({"<MODE:RTTY>", "<BAUDRATE:45.45>", "<SP1>"}); }));
    EXPECT_EQ(answers.commands, (std::vector<HRESULT>{S_OK, S_OK, S_OK}));
    EXPECT_EQ(host.Commands(), (TextList{"<MODE:RTTY>", "<BAUDRATE:45.45>", "<SP1>"}));

    // How the calls arrived: the kinds and arguments the host expects.
    const std::vector<HostCall> calls = host.Calls();
    // Four runs of two calls plus the final run's five calls: 5 × 2 + 3 = 13.
    ASSERT_EQ(calls.size(), 5u * 2 + 3);
    // The last five entries belong to the final run: frequency, entry text, then the three
    // commands. So index size − 5 is its frequency read and size − 4 its entry-text call.
    const HostCall& frequency = calls[calls.size() - 5];
    const HostCall& entry = calls[calls.size() - 4];
    const HostCall& command = calls.back();
    EXPECT_EQ(frequency.id, 2);
    EXPECT_EQ(frequency.kind, DISPATCH_PROPERTYGET);
    EXPECT_EQ(frequency.argumentCount, 0);
    EXPECT_EQ(entry.id, 8);
    EXPECT_EQ(entry.kind, DISPATCH_METHOD);
    EXPECT_EQ(entry.argumentCount, 1);
    EXPECT_EQ(entry.argumentType, VT_I4);
    // The host records arguments in text form, so the integer argument is compared as "5".
    EXPECT_EQ(entry.argument, "5");
    EXPECT_EQ(command.id, 16);
    EXPECT_EQ(command.kind, DISPATCH_METHOD);
    EXPECT_EQ(command.argumentType, VT_BSTR);
    // In a single-threaded apartment, every call is carried over to the object's own thread. Each
    // recorded thread id must therefore be this test thread, not the window thread.
    for (const HostCall& call : calls) EXPECT_EQ(call.thread, GetCurrentThreadId()) << "a call ran off the host's thread";
}

TEST_F(ComLayerTest, AnAnswerOfTheWrongTypeIsNoAnswer) {
    Watchdog watchdog(30000, "answers of the wrong type");
    HostAutomation host;
    ASSERT_EQ(host.Status(), S_OK);
    host.SetEntryText("DL1ABC");
    host.SetWrongTypes(true);  // VT_I4 for the frequency and the entry text
    Answers answers;
    ASSERT_TRUE(RunOnWindowThread([&] { answers = AskHost({"<SP1>"}); }));
    EXPECT_EQ(answers.connect, S_OK);
    // When the answer has the wrong variant type, the helpers give no value at all rather than
    // converting it.
    EXPECT_EQ(answers.frequency, std::nullopt);
    EXPECT_EQ(answers.entryText, std::nullopt);
    EXPECT_EQ(answers.commands, std::vector<HRESULT>{S_OK});
    // The command still succeeds, because only the two queries are answered with the wrong types.
    EXPECT_EQ(host.Calls().size(), 3u);  // asked, answered, refused here
}

TEST_F(ComLayerTest, ASlowHostIsWaitedFor) {
    Watchdog watchdog(30000, "a slow host");
    HostAutomation host;
    ASSERT_EQ(host.Status(), S_OK);
    host.SetDelay(30);
    host.SetFrequency(7040000.0);
    host.SetEntryText("OH2BH");
    Answers answers;
    // The time is printed, not asserted. Only the watchdog and the thread timeout bound it.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(RunOnWindowThread([&] { answers = AskHost({"<MODE:RTTY>", "<BAUDRATE:45.45>"}); }));
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    EXPECT_EQ(answers.frequency, 7040000.0);
    EXPECT_EQ(answers.entryText, "OH2BH");
    EXPECT_EQ(answers.commands, (std::vector<HRESULT>{S_OK, S_OK}));
    std::printf("four calls to a host that answers after 30 ms: %lld ms\n", static_cast<long long>(elapsed.count()));
}

// The driver's own failures: unknown members, wrong arguments. Two arguments
// show their order: the host records the first one.
TEST_F(ComLayerTest, TheDriverReportsRefusedCalls) {
    Watchdog watchdog(30000, "refused calls");
    HostAutomation host;
    ASSERT_EQ(host.Status(), S_OK);
    // These start at S_OK. If the connect fails, the lambda returns early, and all four checks
    // below, which expect error codes, then fail.
    HRESULT unknown = S_OK, wrongType = S_OK, twoArguments = S_OK, propertyAsMethod = S_OK;
    ASSERT_TRUE(RunOnWindowThread([&] {
        ComApartment apartment;
        ComPtr<IDispatch> dispatch;
        if (FAILED(GetActiveDispatch(kHostProgId, dispatch))) return;
        const DispatchDriver driver(dispatch);
        Variant result;
        unknown = driver.CallMethod(99, {}, &result);
        // The command member takes a BSTR, so an integer argument is refused with a type mismatch.
        wrongType = driver.CallMethod(kHostCommandId, {Variant(7)}, nullptr);
        twoArguments = driver.CallMethod(kHostCommandId, {Variant::FromText("first"), Variant(2)}, nullptr);
        // Invoking the frequency property as a method finds no such member.
        propertyAsMethod = driver.CallMethod(kHostFrequencyId, {}, &result);
    }));
    EXPECT_EQ(unknown, DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(wrongType, DISP_E_TYPEMISMATCH);
    EXPECT_EQ(twoArguments, DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(propertyAsMethod, DISP_E_MEMBERNOTFOUND);
    const std::vector<HostCall> calls = host.Calls();
    // All four refused calls are still recorded by the host. The third shows that the first
    // argument listed, "first", is the one it records.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[2].argumentCount, 2);
    EXPECT_EQ(calls[2].argumentType, VT_BSTR);
    EXPECT_EQ(calls[2].argument, "first");
    // None of the refused command calls may reach the host's command list.
    EXPECT_TRUE(host.Commands().empty());
}

// ---- Without the host -------------------------------------------------------------------

TEST_F(ComLayerTest, WithoutTheHostEveryCallIsAnEmptyAnswer) {
    // before and after set up and undo the registration for each case. The third case also skips
    // the apartment on the calling thread, so that connecting fails for that reason too.
    Watchdog watchdog(30000, "calls without a host");
    const struct {
        const char* what;
        std::function<void()> before, after;
        bool apartment;
    } cases[] = {
        {"nothing registered", [] { UnregisterHostClass(); }, [] {}, true},
        {"the class registered, nothing running", [] { RegisterHostClass(); }, [] { UnregisterHostClass(); }, true},
        {"no apartment on the calling thread", [] { RegisterHostClass(); }, [] { UnregisterHostClass(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        HRESULT connect = S_OK, command = S_OK;
        bool empty = false;
        // The starting values are deliberately non-empty, so the checks prove the helpers
        // overwrite them with empty answers rather than leaving them untouched.
        std::optional<double> frequency = 1.0;
        std::optional<Text> entry = Text("stale");
        ASSERT_TRUE(RunOnWindowThread([&] {
            std::optional<ComApartment> apartment;
            if (c.apartment) apartment.emplace();
            ComPtr<IDispatch> dispatch;
            connect = GetActiveDispatch(kHostProgId, dispatch);
            empty = !dispatch;
            DispatchDriver host(dispatch);
            frequency = HostFrequency(host);
            entry = HostEntryText(host);
            command = HostCommand(host, "<MODE:RTTY>");
            host.Release();
        }));
        c.after();
        EXPECT_TRUE(FAILED(connect)) << std::hex << connect;
        EXPECT_TRUE(empty);
        EXPECT_EQ(frequency, std::nullopt);
        EXPECT_EQ(entry, std::nullopt);
        // With an empty driver, the command helper reports E_POINTER instead of attempting a call.
        EXPECT_EQ(command, E_POINTER);
    }
}

// The host goes away while the window thread still holds its interface.
TEST_F(ComLayerTest, CallsToAHostThatWentAwayFail) {
    Watchdog watchdog(30000, "calls after the host went away");
    auto host = std::make_unique<HostAutomation>();
    ASSERT_EQ(host->Status(), S_OK);
    // Manual-reset events that start unset, so each one stays signalled once it is set, however
    // late the other thread waits.
    HANDLE connected = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE gone = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HRESULT connect = E_FAIL, command = S_OK;
    std::optional<double> frequency = 1.0;
    HANDLE thread = CreateThread(
        nullptr, 0,
        &RunJob,
        new std::function<void()>([&] {
            ComApartment apartment;
            ComPtr<IDispatch> dispatch;
            connect = GetActiveDispatch(kHostProgId, dispatch);
            DispatchDriver driver(dispatch);
            SetEvent(connected);
            // The window thread holds its interface and pumps until the host object has been
            // destroyed on this thread.
            WaitPumping(gone, kThreadTimeout);
            frequency = HostFrequency(driver);
            command = HostCommand(driver, "<SP1>");
            driver.Release();
        }),
        0, nullptr);
    ASSERT_TRUE(thread);
    ASSERT_TRUE(WaitPumping(connected, kThreadTimeout));
    // Destroying the host while the window thread still holds a reference means the calls that
    // follow must fail, not hang.
    host.reset();
    SetEvent(gone);
    ASSERT_TRUE(WaitPumping(thread, kThreadTimeout));
    CloseHandle(thread);
    CloseHandle(connected);
    CloseHandle(gone);
    EXPECT_EQ(connect, S_OK);
    EXPECT_EQ(frequency, std::nullopt);
    EXPECT_TRUE(FAILED(command));
}

// ---- Owners -----------------------------------------------------------------------------

// An object that counts its references.
class Counted : public IUnknown {
public:
    // A stack object whose count the tests read directly. QueryInterface always refuses, and
    // Release never deletes, so the count can be checked down to 0.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; }
    virtual ~Counted() = default;
    // Starts at 1, as an object just handed over by a creator would.
    ULONG references = 1;
};

TEST(ComOwners, AnInterfacePointerHoldsExactlyItsReferences) {
    Counted object;
    {
        // Adopt takes over that single reference without AddRef, so the count stays 1.
        auto first = ComPtr<IUnknown>::Adopt(&object);  // takes the one reference there is
        EXPECT_EQ(object.references, 1u);
        ComPtr<IUnknown> copy = first;
        EXPECT_EQ(object.references, 2u);
        // A move transfers the reference without touching the count and leaves the source empty.
        ComPtr<IUnknown> moved = std::move(copy);
        EXPECT_EQ(object.references, 2u);
        EXPECT_FALSE(copy);
        copy = moved;  // assigned over an empty pointer
        EXPECT_EQ(object.references, 3u);
        // Assigning a pointer to the same object adds one reference and releases one, so the count
        // stays at 3.
        copy = first;  // assigned over a reference to the same object
        EXPECT_EQ(object.references, 3u);
        copy = copy;
        EXPECT_EQ(object.references, 3u);
        // The second Reset on an empty pointer releases nothing, so only one reference goes, from
        // 3 to 2.
        copy.Reset();
        copy.Reset();
        EXPECT_EQ(object.references, 2u);
        // Share adds a reference of its own, from 2 to 3.
        auto shared = ComPtr<IUnknown>::Share(&object);
        EXPECT_EQ(object.references, 3u);
        *shared.Receive() = nullptr;  // releases before receiving
        EXPECT_EQ(object.references, 2u);
    }
    // Leaving the scope releases the two remaining holders, first and moved, bringing the count
    // from 2 to 0. copy and shared are already empty.
    EXPECT_EQ(object.references, 0u);
}

TEST(ComOwners, AnApartmentIsLeftOnlyWhenItWasJoined) {
    Watchdog watchdog(30000, "apartments");
    // Each case runs on a fresh thread; afterwards CoInitializeEx tells
    // whether the thread is still in an apartment (S_FALSE) or not (S_OK).
    const struct {
        const char* what;
        bool multithreadedBefore;
        int apartments;
        HRESULT result;
        bool joined;
    } cases[] = {
        {"one apartment", false, 1, S_OK, true},
        {"joined twice, left twice", false, 2, S_FALSE, true},
        {"a thread already multithreaded", true, 1, RPC_E_CHANGED_MODE, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HRESULT last = E_FAIL, after = E_FAIL;
        bool joined = false, leftTwiceSafe = false;
        ASSERT_TRUE(RunOnWindowThread([&] {
            if (c.multithreadedBefore) CoInitializeEx(nullptr, COINIT_MULTITHREADED);
            {
                std::vector<std::unique_ptr<ComApartment>> apartments;
                for (int i = 0; i < c.apartments; ++i) apartments.push_back(std::make_unique<ComApartment>());
                // Only the last apartment is examined. In the two-join case its result is S_FALSE,
                // which still counts as joined and must be left.
                last = apartments.back()->Result();
                joined = apartments.back()->Joined();
                // Leave is called twice. The second call must do nothing, both for a joined
                // apartment and for one that never joined.
                apartments.back()->Leave();
                apartments.back()->Leave();
                leftTwiceSafe = !apartments.back()->Joined();
            }
            // A probe run after every ComApartment is gone. S_OK means the thread is in no
            // apartment any more. S_FALSE means it is still multithreaded, which is the expected
            // outcome only when the test made it so before.
            after = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
            // Undoes the probe's own join, so the thread ends in no apartment.
            if (SUCCEEDED(after)) CoUninitialize();
            if (c.multithreadedBefore) CoUninitialize();
        }));
        EXPECT_EQ(last, c.result);
        EXPECT_EQ(joined, c.joined);
        EXPECT_TRUE(leftTwiceSafe);
        // Left exactly as often as joined: a multithreaded thread stays so.
        EXPECT_EQ(after, c.multithreadedBefore ? S_FALSE : S_OK) << std::hex << after;
    }
}

TEST(ComOwners, TextsGoToBstrAndBack) {
    // The texts include an empty text and bytes above 127, so the round trip is checked at both of
    // those edges.
    for (const Text& text : {Text(), Text("DL1ABC"), Text("<BAUDRATE:45.45>"), Text("SM5\xC5\xC4\xD6")}) {
        SCOPED_TRACE(text);
        Bstr bstr(text);
        ASSERT_NE(bstr.Get(), nullptr);  // an empty text is an empty string, not null
        EXPECT_EQ(bstr.ToText(), text);
        const Variant variant = Variant::FromText(text);
        const Variant copy = variant;  // deep: each frees its own string
        EXPECT_NE(copy.Get().bstrVal, variant.Get().bstrVal);
        EXPECT_EQ(copy.AsText(), text);
        // A string variant gives no double, and no conversion is attempted.
        EXPECT_EQ(copy.AsDouble(), std::nullopt);
    }
    // A null BSTR reads as an empty text.
    EXPECT_EQ(TextFromBstr(nullptr), "");
    EXPECT_EQ(Bstr(Text("a\0b", 3)).ToText(), Text("a\0b", 3));  // the length, not the terminator
}

}  // namespace
