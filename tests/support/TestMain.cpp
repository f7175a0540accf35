// One main for every test program: JUCE's message manager and its singletons exist for the
// whole run, as they do inside a host.
#include "support/MessagePump.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
/** Ends the children of this program that are still this program's image: forks that never
    reached their exec. JUCE (in the test plug-ins too) starts helper programs with fork() and
    allocates before the exec; under AddressSanitizer such a child can block for ever on the
    sanitizer's allocator lock that another thread held at the fork. JUCE stops waiting for its
    display-scale probe after 200 ms and leaves the child, which would outlive the test program,
    spinning. Children that did exec (sox, fluidsynth) are another image and are left alone. */
void endChildrenStuckBeforeExec()
{
    namespace fs = std::filesystem;
    std::error_code error;
    const auto self = fs::read_symlink ("/proc/self/exe", error);
    if (error)
        return;
    for (const auto& entry : fs::directory_iterator ("/proc", error))
    {
        const auto name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of ("0123456789") != std::string::npos)
            continue;
        std::ifstream stat (entry.path() / "stat");
        std::string line;
        std::getline (stat, line);
        // "pid (name) state ppid ...": the name may hold spaces and parentheses, the last ')' ends it.
        const auto close = line.rfind (')');
        if (close == std::string::npos)
            continue;
        char state = 0;
        long parent = 0;
        if (std::sscanf (line.c_str() + close + 1, " %c %ld", &state, &parent) != 2 || parent != (long) getpid())
            continue;
        std::error_code exeError;
        if (fs::read_symlink (entry.path() / "exe", exeError) != self || exeError)
            continue;
        const auto pid = (pid_t) std::stol (name);
        kill (pid, SIGKILL);
        waitpid (pid, nullptr, 0);
    }
}
/** Writes the processor time the program used (its own threads, and the children it waited for:
    the apps and tools its tests start) into its results file, beside the wall time GoogleTest
    writes; scripts/test-summary.py tables both for every run. A program that spins while it
    waits shows here as processor time that grows when fewer cores share the work. */
class ProcessorTimeRecord : public testing::Environment
{
public:
    void TearDown() override
    {
        const auto seconds = [] (int who) {
            rusage usage {};
            getrusage (who, &usage);
            const auto of = [] (const timeval& t) { return (double) t.tv_sec + (double) t.tv_usec / 1e6; };
            return of (usage.ru_utime) + of (usage.ru_stime);
        };
        char text[32];
        std::snprintf (text, sizeof (text), "%.2f", seconds (RUSAGE_SELF) + seconds (RUSAGE_CHILDREN));
        testing::Test::RecordProperty ("processor_seconds", text);
    }
};
} // namespace

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    testing::AddGlobalTestEnvironment (new ProcessorTimeRecord());
    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
        // What the last test left posted (a dismissed dialog deleted later, say) runs while JUCE
        // is up, as the next test would have run it: left in the queue, it would be deleted
        // after the desktop and bring the desktop back, which JUCE then reports as leaked.
        glimmerkey::test::runPostedMessages();
    }
    endChildrenStuckBeforeExec();
    return result;
}
