// Our Win32 layer under Wine: the modal loop, which must serve modeless
// dialogs created inside it, and the window, button and tab control views
// where they can go wrong. The templates are the test's own
// (window_layer_test.rc).
//
// A modal dialog's test runs as a script of steps posted to the dialog, so
// each step runs inside the modal loop after everything the step before it
// posted (key presses included) has been handled.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

#include "platform/win32/dialog.h"
#include "platform/win32/tab_control.h"
#include "platform/win32/window.h"
#include "tests/windows/gui/window_layer_test_ids.h"
#include "tests/windows/watchdog.h"

namespace {

// In the WM_APP range, which the system leaves to applications, so no control sends it.
constexpr UINT kStepMessage = WM_APP + 1;

// The test executable's own module, where the test's dialog templates are linked.
HINSTANCE Resources() { return GetModuleHandleA(nullptr); }

// A key down and up in the window that has the focus, through the loop.
void PressKey(WPARAM key) {
    HWND focus = GetFocus();
    // GetFocus answers the calling thread's focus, so steps call this on the dialog's thread.
    // Posting queues the keys behind anything already posted, and the loop's dialog handling turns
    // Tab, Enter and Esc into navigation and commands.
    PostMessageA(focus, WM_KEYDOWN, key, 1);
    PostMessageA(focus, WM_KEYUP, key, 0xC0000001);
}

// A dialog that runs `steps` one after the other from its own message loop.
class ScriptedDialog : public ModalDialog {
public:
    using Step = std::function<void(ScriptedDialog&)>;

    ScriptedDialog(int templateId, std::vector<Step> steps)
        : ModalDialog(Resources(), templateId), m_steps(std::move(steps)) {
        // Each step runs by index from kStepMessage, and the next is posted rather than called, so
        // it runs after whatever the step posted. The chain stops after the last step or once a
        // step has closed the dialog.
        RouteMessage(kStepMessage, [this](WPARAM index, LPARAM) -> Reply {
            if (index < m_steps.size()) m_steps[index](*this);
            if (index + 1 < m_steps.size() && IsOpen()) Post(kStepMessage, index + 1, 0);
            return 0;
        });
    }

protected:
    bool OnInitDialog() override {
        // Posted during WM_INITDIALOG, so step 0 runs only once the modal loop is pumping.
        Post(kStepMessage, 0, 0);
        return Dialog::OnInitDialog();
    }

private:
    std::vector<Step> m_steps;
};

// A view window as the plug-in has them: Enter does nothing, Esc hides it.
class ViewDialog : public ModelessDialog {
public:
    ViewDialog() : ModelessDialog(Resources(), IDD_TEST_VIEW) {}
    int m_okCount = 0;

protected:
    // Overriding OnOK makes Enter only count, so the view stays open.
    void OnOK() override { ++m_okCount; }
};

class WindowLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal assertion in SetUp skips the test body when no X display is set.
        ASSERT_TRUE(std::getenv("DISPLAY")) << "the window tests need an X server: start Xvfb and set DISPLAY";
    }
};

// ---- The modal loop ---------------------------------------------------------------------

TEST_F(WindowLayerTest, KeysReachAModelessDialogOpenedInsideTheModalLoop) {
    Watchdog watchdog(20000, "the modal loop with a modeless view");
    ViewDialog view;
    auto focusIs = [&view](int id) { return GetFocus() == view.Item(id); };
    ScriptedDialog modal(IDD_TEST_MODAL, {
        [&](ScriptedDialog&) {
            // The view is created inside the modal loop, so the keys below reach it only if that
            // loop also serves modeless dialogs.
            ASSERT_TRUE(view.Create());
            ShowWindow(view.Handle(), SW_SHOW);
            SetFocus(view.Item(IDC_TEST_FIRST));
            ASSERT_TRUE(focusIs(IDC_TEST_FIRST));
            PressKey(VK_TAB);
        },
        [&](ScriptedDialog&) {
            // The focus reaches the second control only if the loop handled the view's dialog
            // navigation.
            EXPECT_TRUE(focusIs(IDC_TEST_SECOND)) << "Tab did not move the focus inside the view";
            PressKey(VK_RETURN);
        },
        [&](ScriptedDialog&) {
            EXPECT_EQ(view.m_okCount, 1) << "Enter did not reach the view";
            EXPECT_TRUE(IsWindowVisible(view.Handle())) << "Enter closed a view whose OK does nothing";
            PressKey(VK_ESCAPE);
        },
        [&](ScriptedDialog& self) {
            EXPECT_FALSE(IsWindowVisible(view.Handle())) << "Esc did not hide the view";
            EXPECT_TRUE(IsWindow(view.Handle()));
            // Ending from the last step stops the chain, since the dialog is then no longer open.
            self.End(IDOK);
        },
    });
    EXPECT_EQ(modal.RunModal(nullptr), IDOK);  // the view's Esc did not end the modal dialog

    HWND window = view.Handle();
    ASSERT_TRUE(view.IsOpen());  // hidden, still there
    // The hidden view stays a live window until Destroy, after which both the handle and IsOpen
    // say it is gone.
    view.Destroy();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(view.IsOpen());
}

TEST_F(WindowLayerTest, TheModalLoopEndsAsAModalDialogDoes) {
    struct Case {
        const char* how;
        bool ownerDisabledBefore;
        INT_PTR expected;
        ScriptedDialog::Step step;
    };
    bool shownBeforeClose = false;
    // Declared outside the cases so the thread outlives the step that starts it; it and
    // shownBeforeClose are read after the join below.
    std::thread closer;
    const Case cases[] = {
        {"Esc in the dialog", false, IDCANCEL,
         [](ScriptedDialog& self) {
             HWND ok = self.Item(IDOK);
             // Posted to the OK button as a key press would be; the dialog's loop turns Esc into
             // IDCANCEL, the expected result.
             PostMessageA(ok, WM_KEYDOWN, VK_ESCAPE, 1);
             PostMessageA(ok, WM_KEYUP, VK_ESCAPE, 0xC0000001);
         }},
        {"End from a handler", false, 7, [](ScriptedDialog& self) { self.End(7); }},
        {"End, owner disabled before", true, 7, [](ScriptedDialog& self) { self.End(7); }},
        {"WM_QUIT", false, 0, [](ScriptedDialog&) { PostQuitMessage(5); }},
        // Once the dialog is shown (at the first empty queue), another thread
        // closes it the way the host closes the plug-in's windows; nothing
        // else is posted to wake the loop.
        {"WM_CLOSE sent from another thread", false, IDCANCEL,
         [&](ScriptedDialog& self) {
             HWND window = self.Handle();
             closer = std::thread([window, &shownBeforeClose] {
                 // Waits up to 2000 × 10 ms, 20 s, for the dialog to be shown, then sends
                 // WM_CLOSE, which blocks until the dialog's thread handles it inside the modal
                 // loop.
                 for (int i = 0; i < 2000 && !IsWindowVisible(window); ++i) Sleep(10);
                 shownBeforeClose = IsWindowVisible(window) != FALSE;
                 SendMessageA(window, WM_CLOSE, 0, 0);
             });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Watchdog watchdog(20000, c.how);
        // Each case gets its own owner, so a case that leaves its owner disabled cannot affect the
        // next one.
        ViewDialog owner;
        ASSERT_TRUE(owner.Create());
        ShowWindow(owner.Handle(), SW_SHOW);
        if (c.ownerDisabledBefore) EnableWindow(owner.Handle(), FALSE);

        ScriptedDialog modal(IDD_TEST_MODAL, {[&](ScriptedDialog& self) {
                                 // While the modal dialog runs, its owner must be disabled,
                                 // whether or not it was before.
                                 EXPECT_FALSE(IsWindowEnabled(owner.Handle())) << "the owner is enabled";
                                 c.step(self);
                             }});
        EXPECT_EQ(modal.RunModal(owner.Handle()), c.expected);
        EXPECT_FALSE(modal.IsOpen());
        // The owner is enabled again only if it was enabled before, so the End case with a
        // disabled owner expects it still disabled.
        EXPECT_EQ(IsWindowEnabled(owner.Handle()) != FALSE, !c.ownerDisabledBefore);

        MSG quit;
        // Removing the WM_QUIT keeps it from ending a later loop. Only the WM_QUIT case, whose
        // expected result is 0, must find it, carrying the exit code 5 it was posted with.
        const bool quitPosted = PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
        EXPECT_EQ(quitPosted, c.expected == 0) << "the WM_QUIT is posted again, and only then";
        if (quitPosted) {
            EXPECT_EQ(quit.wParam, 5u);
        }
        // Only the WM_CLOSE case starts the closer; it is joined here before the next case could
        // reuse it.
        if (closer.joinable()) {
            closer.join();
            EXPECT_TRUE(shownBeforeClose) << "a modal dialog without WS_VISIBLE was never shown";
        }
    }
}

// ---- Window and button views --------------------------------------------------------

TEST_F(WindowLayerTest, MovingAndTopmostKeepWhatTheyShould) {
    ViewDialog active, moved;
    ASSERT_TRUE(active.Create());
    ASSERT_TRUE(moved.Create());
    ShowWindow(active.Handle(), SW_SHOW);
    ShowWindow(moved.Handle(), SW_SHOW);
    // Read through a Window reference so that the base class's methods are the ones tested.
    const Window& window = moved;  // a dialog is a window
    const RECT start = window.ScreenRect();
    const LONG width = start.right - start.left, height = start.bottom - start.top;
    ASSERT_GT(width, 0);

    // The other dialog is made active so that any activation by the moves would show.
    SetActiveWindow(active.Handle());
    ASSERT_EQ(GetActiveWindow(), active.Handle());
    // These include places past the screen's left and top edges; -1200 and -5 must be kept
    // exactly, not clamped into view.
    const POINT places[] = {{-1200, 30}, {10, 10}, {300, -5}};
    for (const POINT& place : places) {
        ASSERT_TRUE(window.MoveTo(place.x, place.y));
        const RECT now = window.ScreenRect();
        EXPECT_EQ(now.left, place.x);
        EXPECT_EQ(now.top, place.y);
        EXPECT_EQ(now.right - now.left, width);
        EXPECT_EQ(now.bottom - now.top, height);
        EXPECT_EQ(GetActiveWindow(), active.Handle()) << "moving it activated it";
    }

    const RECT before = window.ScreenRect();
    EXPECT_FALSE(GetWindowLongPtrA(moved.Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    // WS_EX_TOPMOST must be set without activating the window or moving its left, top and right
    // edges.
    ASSERT_TRUE(window.MakeTopmost());
    EXPECT_TRUE(GetWindowLongPtrA(moved.Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(window.IsTopmost());
    EXPECT_EQ(GetActiveWindow(), active.Handle()) << "making it topmost activated it";
    const RECT after = window.ScreenRect();
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.right, before.right);
}

TEST_F(WindowLayerTest, TheSystemMenuCloseItemIsDisabledNotGreyed) {
    ViewDialog view;
    ASSERT_TRUE(view.Create());
    ASSERT_TRUE(view.DisableSystemClose());
    // GetMenuState answers -1 when SC_CLOSE is not in the menu, which the next check rules out.
    // The item must carry MF_DISABLED without MF_GRAYED.
    const UINT state = GetMenuState(GetSystemMenu(view.Handle(), FALSE), SC_CLOSE, MF_BYCOMMAND);
    EXPECT_NE(state, static_cast<UINT>(-1));
    EXPECT_TRUE(state & MF_DISABLED);
    EXPECT_FALSE(state & MF_GRAYED);

    // A template without a system menu makes DisableSystemClose answer false, as does a
    // default-constructed Window.
    ModelessDialog bare(Resources(), IDD_TEST_BARE);  // no system menu
    ASSERT_TRUE(bare.Create());
    EXPECT_FALSE(bare.DisableSystemClose());
    EXPECT_FALSE(Window().DisableSystemClose());
}

TEST_F(WindowLayerTest, TextsAndButtons) {
    // The IDD_TEST_TABS template holds the tab control, whose class must be registered before the
    // dialog can be created.
    TabControl::RegisterClasses();
    int clicks = 0;
    struct Boxes : ModelessDialog {
        explicit Boxes(int& clicks) : ModelessDialog(Resources(), IDD_TEST_TABS) {
            // Counts the commands the check box sends the dialog, one per click.
            RouteCommand(IDC_TEST_CHECK, [&clicks] { ++clicks; });
        }
    } dialog(clicks);
    ASSERT_TRUE(dialog.Create());

    const Window& window = dialog;
    // A 604-character text (600 'x's and " end") and the empty text must both come back unchanged.
    for (const Text& text : {Text(600, 'x') + " end", Text()}) {
        ASSERT_TRUE(window.SetText(text));
        EXPECT_EQ(window.GetText(), text);
    }
    EXPECT_EQ(Window().GetText(), "");

    Button box(dialog.Item(IDC_TEST_CHECK));
    EXPECT_EQ(box.CheckState(), BST_UNCHECKED);
    // Each click toggles the automatic check box and reaches the routed command once: checked
    // after 1 click, unchecked again after 2.
    box.Click();
    EXPECT_EQ(box.CheckState(), BST_CHECKED);
    EXPECT_EQ(clicks, 1);
    box.Click();
    EXPECT_EQ(box.CheckState(), BST_UNCHECKED);
    EXPECT_EQ(clicks, 2);

    Button three(dialog.Item(IDC_TEST_THREE_STATE));
    for (int state : {BST_INDETERMINATE, BST_CHECKED, BST_UNCHECKED}) {
        three.SetCheckState(state);
        EXPECT_EQ(three.CheckState(), state);
    }
}

// ---- Tab control ------------------------------------------------------------------------

TEST_F(WindowLayerTest, TabItemsSelectionAndTheClickedTab) {
    ASSERT_TRUE(TabControl::RegisterClasses());
    ASSERT_TRUE(TabControl::RegisterClasses());  // once per process; later calls answer the same

    struct Tabs : ModelessDialog {
        Tabs() : ModelessDialog(Resources(), IDD_TEST_TABS) {
            // Records the focused tab and the selection each time the control reports a selection
            // change; kDefault leaves the rest to the default handling.
            RouteNotify(IDC_TEST_TAB, TCN_SELCHANGE, [this](const NMHDR&) -> Reply {
                const TabControl tab(Item(IDC_TEST_TAB));
                changes.push_back({tab.FocusItem(), tab.Selection()});
                return kDefault;
            });
        }
        std::vector<std::pair<int, int>> changes;  // (focus, selection) at each TCN_SELCHANGE
    } dialog;
    ASSERT_TRUE(dialog.Create()) << "the tab control's class is not registered";
    ShowWindow(dialog.Handle(), SW_SHOW);

    const TabControl tab(dialog.Item(IDC_TEST_TAB));
    const Text labels[] = {"   EU ", "   AF ", "   AS ", "   NA ", "   SA ", "   OC "};
    // Inserting at the end answers each new item's index, 0 to 5.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(tab.InsertItem(i, labels[i]), i);
    ASSERT_EQ(tab.ItemCount(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(tab.ItemText(i), labels[i]);

    EXPECT_EQ(tab.Selection(), 0);
    // SetSelection answers the previous selection, 0 here. An index outside 0 to 5 answers -1 and
    // leaves 3 selected.
    EXPECT_EQ(tab.SetSelection(3), 0);
    EXPECT_EQ(tab.Selection(), 3);
    for (int outside : {6, 9, -2}) {
        SCOPED_TRACE(outside);
        EXPECT_EQ(tab.SetSelection(outside), -1);
        EXPECT_EQ(tab.Selection(), 3);
    }
    EXPECT_TRUE(dialog.changes.empty()) << "selecting by message notified the dialog";

    // A click on the fifth tab, as the mouse gives it.
    RECT item{};
    ASSERT_TRUE(SendMessageA(tab.Handle(), TCM_GETITEMRECT, 4, reinterpret_cast<LPARAM>(&item)));
    // MAKELPARAM packs the centre of item 4's client rectangle, x in the low word and y in the
    // high word, as a mouse message carries it.
    const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    SendMessageA(tab.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(tab.Handle(), WM_LBUTTONUP, 0, at);
    // Unlike SetSelection, the click must notify exactly once, with both the focus and the
    // selection on index 4.
    ASSERT_EQ(dialog.changes.size(), 1u);
    EXPECT_EQ(dialog.changes[0].first, 4);
    EXPECT_EQ(dialog.changes[0].second, 4);

    const RECT rect = tab.ScreenRect();
    EXPECT_GT(rect.right - rect.left, 200);
}

}  // namespace
