// Preloaded into the stand-alone app (LD_PRELOAD) when the app may end without a word: an
// uncaught exception, an abort or a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL) writes the
// stack of the thread that ended it to the error output, with the fault address and where the
// executable is loaded (to turn the offsets into lines: addr2line -e APP -f -C OFFSET), then the
// app ends as it would have anyway (same signal, same exit code). The random-input soak keeps
// the app's last forty lines of error output in its report, so the stack lands there. With
// GK_STACK_FILE set, the stack and every mapping of the process are appended to that file too.
// The signal handler runs on an alternate stack, so a stack overflow is written as well.
// scripts/soak-app-with-stacks.sh builds it and makes the app that preloads it.
#include <exception>
#include <initializer_list>

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
constexpr int maxFrames = 32; // the soak keeps forty lines of error output
char stackFile[512] = {};

/** The mappings of the process: all of them, or only the executable's first (its load address). */
void copyMaps (int fd, bool all)
{
    const int maps = open ("/proc/self/maps", O_RDONLY);
    if (maps < 0)
        return;
    char exe[512] = {};
    const ssize_t exeLength = readlink ("/proc/self/exe", exe, sizeof exe - 1);
    char buffer[8192];
    ssize_t got;
    while ((got = read (maps, buffer, sizeof buffer)) > 0)
    {
        if (all)
        {
            if (write (fd, buffer, (size_t) got) < 0)
                break;
            continue;
        }
        // Only the executable's first mapping. A line cut at the buffer's end is missed, which
        // costs one line of a report written on the way down, never a second fault.
        buffer[got == (ssize_t) sizeof buffer ? got - 1 : got] = '\0';
        if (exeLength <= 0)
            break;
        if (char* at = strstr (buffer, exe))
        {
            char* start = at;
            while (start > buffer && start[-1] != '\n')
                --start;
            dprintf (fd, "loaded at: %.*s\n", (int) (at - start) + (int) exeLength, start);
            break;
        }
    }
    close (maps);
}

void writeStackTo (int fd, const char* why, const void* faultAddress, bool allMaps)
{
    void* frames[maxFrames];
    const int n = backtrace (frames, maxFrames);
    dprintf (fd, "=== stack at %s, fault address %p, thread %d ===\n", why, faultAddress, (int) gettid());
    backtrace_symbols_fd (frames, n, fd);
    copyMaps (fd, allMaps);
}

void writeStack (const char* why, const void* faultAddress)
{
    writeStackTo (STDERR_FILENO, why, faultAddress, false);
    if (stackFile[0] != '\0')
        if (const int fd = open (stackFile, O_WRONLY | O_CREAT | O_APPEND, 0644); fd >= 0)
        {
            writeStackTo (fd, why, faultAddress, true);
            close (fd);
        }
}

void onTerminate()
{
    writeStack ("terminate", nullptr);
    signal (SIGABRT, SIG_DFL);
    abort();
}

void onFatalSignal (int sig, siginfo_t* info, void*)
{
    writeStack (strsignal (sig), info != nullptr ? info->si_addr : nullptr);
    signal (sig, SIG_DFL);
    raise (sig);
}

__attribute__ ((constructor)) void install()
{
    if (const char* named = getenv ("GK_STACK_FILE"))
        snprintf (stackFile, sizeof stackFile, "%s", named);
    // The first backtrace() loads the unwinder, which allocates: not inside a handler.
    void* warm[1];
    backtrace (warm, 1);

    std::set_terminate (onTerminate);

    // An alternate stack belongs to the thread that installs it: here the app's main thread,
    // which is its message thread. Other threads' faults are written from their own stacks.
    static char alternateStack[1 << 16];
    stack_t ss {};
    ss.ss_sp = alternateStack;
    ss.ss_size = sizeof alternateStack;
    sigaltstack (&ss, nullptr);

    struct sigaction action {};
    action.sa_sigaction = onFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset (&action.sa_mask);
    for (int sig : { SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT })
        sigaction (sig, &action, nullptr);
}
} // namespace
