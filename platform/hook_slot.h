// A replaceable object behind a global accessor, in the manner of a
// database's OS layer: the object installed, or the slot's own default.
// `Interface`'s default-constructed object is that default (a do-nothing
// set, or the system's own calls). Installing is done before any other
// thread uses the slot; the installer keeps the object alive while it is in
// force. The library's slots: the front end (engine/front_end.h), the
// Cabrillo export's (reports/cabrillo_front_end.h) and the file table
// (platform/file_table.h).
#pragma once

#include <atomic>

template <typename Interface>
class HookSlot {
public:
    Interface& Get() { return *m_current.load(std::memory_order_acquire); }
    // Null puts the default back.
    void Set(Interface* object) { m_current.store(object ? object : &m_default, std::memory_order_release); }

private:
    Interface m_default;
    std::atomic<Interface*> m_current{&m_default};
};
