// A replaceable set of outward calls: the object installed, or a do-nothing
// default. The library installs its Windows versions when it loads; tests
// install recording ones. Installing is done before any other thread runs.
#pragma once

#include <atomic>

template <typename Hooks>
class HookSlot {
public:
    Hooks& Get() { return *m_current.load(std::memory_order_acquire); }
    // Null puts the do-nothing set back.
    void Set(Hooks* hooks) { m_current.store(hooks ? hooks : &m_none, std::memory_order_release); }

private:
    Hooks m_none;
    std::atomic<Hooks*> m_current{&m_none};
};
