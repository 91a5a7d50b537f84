/*
 * Answers the Cabrillo header dialog and the output message box, and notes one transcript line for
 * each. On Windows, Start runs a thread that looks for the two windows every 20 ms and clicks
 * their OK buttons. Natively, Start installs a front end that answers the same two hooks with the
 * same lines. Note and Transcript share m_transcript under m_mutex, so the answering thread can
 * append while a test reads. Stop undoes Start, and the destructor calls it.
 */
#include "testhost/dialog_answerer.h"

#include <chrono>

#if defined(_WIN32)
#include <windows.h>

#include "testhost/window_shots.h"
#else
#include "reports/cabrillo_log.h"
#endif
#include "reports/cabrillo_front_end.h"

DialogAnswerer::DialogAnswerer() = default;
DialogAnswerer::~DialogAnswerer() { Stop(); }

void DialogAnswerer::Note(const Text& line) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Each line ends with a newline, so the transcript splits into one line per answered window.
    m_transcript += line + "\n";
}

Text DialogAnswerer::Transcript() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_transcript;
}

#if defined(_WIN32)

namespace {

const char* const kHeaderCaption = "SARTG-WW-RTTY Contest ";
const char* const kOutputCaption = "Output";

// Presses the dialog's OK button the way a click does; true once it is gone.
bool PressOk(HWND dialog) {
    HWND ok = GetDlgItem(dialog, IDOK);
    if (!ok) return false;
    SendMessageA(ok, BM_CLICK, 0, 0);
    // Waits at most 100 × 10 ms, about one second, for the dialog to close or hide after the
    // click.
    for (int i = 0; i < 100 && IsWindow(dialog) && IsWindowVisible(dialog); ++i) Sleep(10);
    return !IsWindow(dialog) || !IsWindowVisible(dialog);
}

}  // namespace

void DialogAnswerer::Watch() {
    while (m_running) {
        if (HWND header = FindDialogByCaption(kHeaderCaption)) {
            if (PressOk(header)) Note("Header dialog: OK");
        }
        if (HWND output = FindDialogByCaption(kOutputCaption)) {
            // The text is read before OK is pressed, because once the box is gone its text control
            // is gone too.
            const Text text = WindowText(GetDlgItem(output, kMessageBoxTextId));
            if (PressOk(output)) Note("Output: " + text);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void DialogAnswerer::Start() {
    // A second Start is a no-op, so only one watcher thread ever runs.
    if (m_running.exchange(true)) return;
    m_watcher = std::thread([this] { Watch(); });
}

void DialogAnswerer::Stop() {
    // Stop without Start, or a second Stop, returns at once; join waits for the current pass of
    // the loop to end.
    if (!m_running.exchange(false)) return;
    if (m_watcher.joinable()) m_watcher.join();
}

#else

namespace {

// The operator who accepts every header as shown and reads every message.
class AnsweringFrontEnd : public CabrilloFrontEnd {
public:
    explicit AnsweringFrontEnd(DialogAnswerer& answerer) : m_answerer(answerer) {}
    bool EditCabrilloHeader(CabrilloHeader&) override {
        m_answerer.Note("Header dialog: OK");
        return true;
    }
    void ShowOutputMessage(const Text& text) override { m_answerer.Note("Output: " + text); }

private:
    DialogAnswerer& m_answerer;
};

}  // namespace

void DialogAnswerer::Start() {
    if (m_running.exchange(true)) return;
    m_frontEnd = std::make_unique<AnsweringFrontEnd>(*this);
    // The installed pointer stays owned by m_frontEnd.
    InstallCabrilloFrontEnd(m_frontEnd.get());
}

void DialogAnswerer::Stop() {
    if (!m_running.exchange(false)) return;
    // The hook is removed before the object is freed, so it never points at a deleted front end.
    InstallCabrilloFrontEnd(nullptr);
    m_frontEnd.reset();
}

void DialogAnswerer::Watch() {}

#endif
