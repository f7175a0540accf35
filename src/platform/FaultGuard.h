#pragma once

#include <cstdint>
#include <utility>

namespace glimmerkey::platform
{
/** Runs foreign code (a hosted plug-in's calls) so that a crash inside it is caught instead of
    ending the process. A process-wide signal handler on an alternate stack catches SIGSEGV and
    SIGBUS (and, for scans, SIGILL and SIGFPE) raised on a thread that is inside a guard and jumps
    back to the guard; a signal raised anywhere else goes on to the handler that was installed
    before ours, or to the default action.

    What a caught fault leaves behind: the frames between the guard and the fault are abandoned
    without their destructors, so every lock they held stays held. An object whose call faulted
    must never be called or destroyed again. */
class FaultGuard
{
public:
    /** Which signals a guard catches. */
    enum class Catches
    {
        memoryAccess, ///< SIGSEGV and SIGBUS: a hosted plug-in's processing, installation, editor
        anyFault      ///< also SIGILL and SIGFPE: the in-process scan of a plug-in file
    };

    struct Result
    {
        bool faulted = false;
        int signal = 0;
        /** The instruction that faulted (what a report names), not the address it touched. */
        std::uintptr_t codeAddress = 0;
        std::uintptr_t dataAddress = 0;
    };

    /** Installs the handlers once per process (message thread; later calls do nothing). */
    static void install();

    /** Puts the handlers that were there before back, when ours are still the installed ones. */
    static void uninstall();

    /** Runs `function (context)` inside a guard. Allocation-free and lock-free, so the audio
        thread may call it: the first guarded call on a thread hands it an alternate signal stack
        from a fixed pool when it has none. An exception thrown by the function passes through. */
    static Result call (void (*function) (void*), void* context, Catches catches = Catches::memoryAccess);

    /** The same for a callable; `fn` must live until the call returns. */
    template <typename Fn>
    static Result run (Fn&& fn, Catches catches = Catches::memoryAccess)
    {
        auto* target = &fn;
        return call ([] (void* p) { (*static_cast<decltype (target)> (p))(); }, target, catches);
    }

    /** The most recent fault caught on any thread (0 when none): what fault reports name. */
    static std::uintptr_t lastFaultAddress() noexcept;
};
} // namespace glimmerkey::platform
