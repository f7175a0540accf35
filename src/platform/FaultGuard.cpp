// Signal handlers stand in here for the structured exception handling other platforms offer:
// the C++ library has nothing that survives a stray memory access inside foreign code.
#include "platform/FaultGuard.h"

#include <array>
#include <atomic>
#include <csetjmp>
#include <csignal>
#include <mutex>

#include <pthread.h>
#include <sys/mman.h>
#include <ucontext.h>

namespace glimmerkey::platform
{
namespace
{
constexpr std::array<int, 4> handledSignals { SIGSEGV, SIGBUS, SIGILL, SIGFPE };

/** One active guard of a thread. Plain data: the frame that owns it is jumped back to. */
struct GuardFrame
{
    sigjmp_buf env;
    FaultGuard::Catches catches;
    volatile int signal;
    volatile std::uintptr_t codeAddress;
    volatile std::uintptr_t dataAddress;
    GuardFrame* previous;
};

// Each thread's innermost guard is kept under a thread key, not in a thread_local. A module that
// hosts open with dlopen gets its thread-locals from the loader on first touch, which may allocate
// and take the loader's lock: the signal handler, which runs on whichever thread faulted (often
// one that never entered a guard), must not call into the loader. pthread_getspecific is a plain
// read of the thread's key table, and answers null on a thread that never set the key. (A
// thread-local placed in the static block would avoid the loader too, but it makes the whole module
// ask for static TLS, which a host that opened other modules first cannot give it.)
pthread_key_t frameKey {};
std::atomic<bool> frameKeyCreated { false };

// What the value under altStackKey holds once a thread's alternate stack was looked at and none of
// ours was handed out (the thread had one, or the pool was taken): looked at, nothing to give back.
void* const altStackLookedAt = reinterpret_cast<void*> ((std::intptr_t) -1);

GuardFrame* currentFrame() noexcept
{
    return frameKeyCreated.load (std::memory_order_acquire) ? static_cast<GuardFrame*> (pthread_getspecific (frameKey))
                                                            : nullptr;
}

void setCurrentFrame (GuardFrame* frame) noexcept
{
    if (frameKeyCreated.load (std::memory_order_acquire))
        pthread_setspecific (frameKey, frame);
}

std::array<struct sigaction, handledSignals.size()> previousActions {};
std::atomic<bool> handlersInstalled { false };
std::atomic<std::uintptr_t> lastFault { 0 };

// Alternate signal stacks, so a stack overflow inside a plug-in can still be caught. They come
// from one mapping made at installation and never unmapped: a thread may outlive this library
// with one of them still registered.
constexpr size_t altStackSize = 64 * 1024;
constexpr int altStackSlots = 32;
std::atomic<char*> altStackPool { nullptr };
std::atomic<std::uint32_t> altStacksInUse { 0 };
pthread_key_t altStackKey {};
std::atomic<bool> altStackKeyCreated { false };

size_t signalIndex (int sig) noexcept
{
    for (size_t i = 0; i < handledSignals.size(); ++i)
        if (handledSignals[i] == sig)
            return i;
    return 0;
}

bool catchesSignal (FaultGuard::Catches catches, int sig) noexcept
{
    if (sig == SIGSEGV || sig == SIGBUS)
        return true;
    return catches == FaultGuard::Catches::anyFault && (sig == SIGILL || sig == SIGFPE);
}

std::uintptr_t instructionAddress (void* context) noexcept
{
    auto* uc = static_cast<ucontext_t*> (context);
#if defined(__x86_64__)
    return (std::uintptr_t) uc->uc_mcontext.gregs[REG_RIP];
#elif defined(__aarch64__)
    return (std::uintptr_t) uc->uc_mcontext.pc;
#else
    (void) uc;
    return 0;
#endif
}

void passOn (int sig, siginfo_t* info, void* context)
{
    const auto& previous = previousActions[signalIndex (sig)];
    if ((previous.sa_flags & SA_SIGINFO) != 0 && previous.sa_sigaction != nullptr)
    {
        previous.sa_sigaction (sig, info, context);
        return;
    }
    if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN && previous.sa_handler != nullptr)
    {
        previous.sa_handler (sig);
        return;
    }
    // The default action: a fault re-runs its instruction on return and ends the process the
    // usual way (with a core file); a signal someone sent is sent again.
    signal (sig, SIG_DFL);
    if (info == nullptr || info->si_code <= 0)
        raise (sig);
}

void faultHandler (int sig, siginfo_t* info, void* context)
{
    auto* frame = currentFrame();
    // Only a fault the processor raised counts (si_code > 0), not a signal sent with kill().
    if (frame != nullptr && info != nullptr && info->si_code > 0 && catchesSignal (frame->catches, sig))
    {
        frame->signal = sig;
        frame->codeAddress = instructionAddress (context);
        frame->dataAddress = (std::uintptr_t) info->si_addr;
        lastFault.store (frame->codeAddress, std::memory_order_relaxed);
        sigset_t unblock;
        sigemptyset (&unblock);
        sigaddset (&unblock, sig);
        pthread_sigmask (SIG_UNBLOCK, &unblock, nullptr); // sigsetjmp kept no mask, to stay cheap
        siglongjmp (frame->env, 1);
    }
    passOn (sig, info, context);
}

void returnAltStack (void* slotPlusOne)
{
    if (slotPlusOne == altStackLookedAt)
        return; // none of ours: leave the thread's own stack alone
    const auto slot = (int) (reinterpret_cast<std::intptr_t> (slotPlusOne) - 1);
    stack_t off {};
    off.ss_flags = SS_DISABLE;
    sigaltstack (&off, nullptr);
    if (slot >= 0 && slot < altStackSlots)
        altStacksInUse.fetch_and (~(1u << slot));
}

void ensureAltStack() noexcept
{
    // The key's value says whether this thread was looked at (null: never). Without the key (the
    // handlers not installed yet) there is nothing to catch a fault with anyway.
    if (! altStackKeyCreated.load() || pthread_getspecific (altStackKey) != nullptr)
        return;
    pthread_setspecific (altStackKey, altStackLookedAt);

    stack_t current {};
    if (sigaltstack (nullptr, &current) != 0 || (current.ss_flags & SS_DISABLE) == 0)
        return; // the thread already has one (the sanitizer's or the host's)

    auto* pool = altStackPool.load();
    if (pool == nullptr)
        return;
    auto used = altStacksInUse.load();
    int slot = -1;
    while (slot < 0)
    {
        int free = 0;
        while (free < altStackSlots && (used & (1u << free)) != 0)
            ++free;
        if (free == altStackSlots)
            return; // all taken: guarded all the same, only not against a stack overflow
        if (altStacksInUse.compare_exchange_weak (used, used | (1u << free)))
            slot = free;
    }

    stack_t stack {};
    stack.ss_sp = pool + (size_t) slot * altStackSize;
    stack.ss_size = altStackSize;
    if (sigaltstack (&stack, nullptr) != 0)
    {
        altStacksInUse.fetch_and (~(1u << slot));
        return;
    }
    pthread_setspecific (altStackKey, reinterpret_cast<void*> ((std::intptr_t) slot + 1));
}

/** Takes our handlers out when this library is unloaded or the process ends. */
struct Uninstaller
{
    ~Uninstaller() { FaultGuard::uninstall(); }
} uninstaller;

std::mutex& installMutex()
{
    static std::mutex m;
    return m;
}
} // namespace

void FaultGuard::install()
{
    const std::lock_guard<std::mutex> lock (installMutex());
    if (handlersInstalled.load())
        return;

    if (altStackPool.load() == nullptr)
    {
        void* mapping = mmap (nullptr, altStackSize * altStackSlots, PROT_READ | PROT_WRITE,
                              MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (mapping != MAP_FAILED)
            altStackPool.store (static_cast<char*> (mapping));
    }
    if (! altStackKeyCreated.load() && pthread_key_create (&altStackKey, returnAltStack) == 0)
        altStackKeyCreated.store (true);
    if (! frameKeyCreated.load() && pthread_key_create (&frameKey, nullptr) == 0)
        frameKeyCreated.store (true, std::memory_order_release);

    for (size_t i = 0; i < handledSignals.size(); ++i)
    {
        struct sigaction action {};
        action.sa_sigaction = faultHandler;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset (&action.sa_mask);
        sigaction (handledSignals[i], &action, &previousActions[i]);
    }
    handlersInstalled.store (true);
}

void FaultGuard::uninstall()
{
    const std::lock_guard<std::mutex> lock (installMutex());
    if (handlersInstalled.exchange (false))
    {
        for (size_t i = 0; i < handledSignals.size(); ++i)
        {
            struct sigaction current {};
            if (sigaction (handledSignals[i], nullptr, &current) == 0 && (current.sa_flags & SA_SIGINFO) != 0
                && current.sa_sigaction == faultHandler)
                sigaction (handledSignals[i], &previousActions[i], nullptr);
        }
    }
    // The key's destructor lives in this library: no thread may call it once we are gone.
    if (altStackKeyCreated.exchange (false))
        pthread_key_delete (altStackKey);
    if (frameKeyCreated.exchange (false))
        pthread_key_delete (frameKey);
}

FaultGuard::Result FaultGuard::call (void (*function) (void*), void* context, Catches catches)
{
    ensureAltStack();

    GuardFrame frame;
    frame.catches = catches;
    frame.signal = 0;
    frame.codeAddress = 0;
    frame.dataAddress = 0;
    frame.previous = currentFrame();

    if (sigsetjmp (frame.env, 0) == 0)
    {
        setCurrentFrame (&frame);
        try
        {
            function (context);
        }
        catch (...)
        {
            setCurrentFrame (frame.previous);
            throw; // exceptions are the caller's business; only faults end here
        }
        setCurrentFrame (frame.previous);
        return {};
    }

    setCurrentFrame (frame.previous);
    Result result;
    result.faulted = true;
    result.signal = frame.signal;
    result.codeAddress = frame.codeAddress;
    result.dataAddress = frame.dataAddress;
    return result;
}

std::uintptr_t FaultGuard::lastFaultAddress() noexcept
{
    return lastFault.load (std::memory_order_relaxed);
}
} // namespace glimmerkey::platform
