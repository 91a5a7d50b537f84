#include "platform/win32/thread_exit.h"

// The jump: set up the stack so that NtSetEvent (a system call stub of
// ntdll, which does not care about stack alignment) returns into
// ExitThread, then jump to NtSetEvent. Arguments: the event, NtSetEvent,
// ExitThread. The exit code is what the system call leaves behind; nobody
// reads it.
extern "C" [[noreturn]] void StatsJumpToSetEventThenExit(HANDLE event, void* ntSetEvent, void* exitThread);

#if defined(__i386__)
// stdcall on both sides: NtSetEvent(event, NULL) pops its two arguments on
// return, leaving ExitThread a (never used) return address and its argument.
asm(".text\n"
    ".globl _StatsJumpToSetEventThenExit\n"
    "_StatsJumpToSetEventThenExit:\n"
    "    movl 4(%esp), %eax\n"   // event
    "    movl 8(%esp), %edx\n"   // NtSetEvent
    "    movl 12(%esp), %ecx\n"  // ExitThread
    "    pushl $0\n"             // ExitThread's exit code
    "    pushl $0\n"             // ExitThread's return address (never used)
    "    pushl $0\n"             // NtSetEvent's previous-state pointer: none
    "    pushl %eax\n"           // NtSetEvent's event
    "    pushl %ecx\n"           // NtSetEvent returns into ExitThread
    "    jmp *%edx\n");
#elif defined(__x86_64__)
// Microsoft x64: the event in rcx, no previous-state pointer in rdx. The stack
// is set so that ExitThread starts aligned as after a call, with room above
// for its home area.
asm(".text\n"
    ".globl StatsJumpToSetEventThenExit\n"
    "StatsJumpToSetEventThenExit:\n"
    "    movq %rdx, %rax\n"      // NtSetEvent
    "    andq $-16, %rsp\n"
    "    subq $64, %rsp\n"
    "    movq %r8, (%rsp)\n"     // NtSetEvent returns into ExitThread
    "    xorl %edx, %edx\n"
    "    jmp *%rax\n");
#else
#error "no thread exit for this processor"
#endif

ThreadExit::ThreadExit()
    : m_ntSetEvent(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtSetEvent"))),
      m_exitThread(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "ExitThread"))) {}

void ThreadExit::SignalEventAndExit(HANDLE event) const {
    if (!m_ntSetEvent || !m_exitThread) {
        // Not to be expected on any Windows; the ordinary way is then the
        // only one left.
        SetEvent(event);
        ExitThread(0);
    }
    StatsJumpToSetEventThenExit(event, m_ntSetEvent, m_exitThread);
}
