#include "platform/CodeAddress.h"
#include "platform/FaultGuard.h"

#include <gtest/gtest.h>

#include <csignal>
#include <dlfcn.h>
#include <future>
#include <stdexcept>
#include <thread>

using glimmerkey::platform::CodeAddress;
using glimmerkey::platform::FaultGuard;

namespace
{
// Read at run time, so that no compiler can see the faults coming.
volatile std::uintptr_t unmappedAddress = 16;
volatile int zero = 0;
// Where the quotient goes: an optimised build drops a division whose result nobody reads.
volatile int quotient = 0;

__attribute__ ((noinline, no_sanitize ("address", "undefined"))) void touchUnmappedMemory()
{
    *reinterpret_cast<volatile int*> (unmappedAddress) = 1;
}

__attribute__ ((noinline, no_sanitize ("undefined"))) int divideByZero()
{
    return 7 / zero;
}

// Overflowing the stack is the point: the compiler's warning about it is expected here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winfinite-recursion"
__attribute__ ((noinline, no_sanitize ("address"))) int recurseForever (int depth)
{
    volatile char frame[4096];
    frame[0] = (char) depth;
    return recurseForever (depth + 1) + frame[0];
}
#pragma GCC diagnostic pop

struct FaultGuardTest : ::testing::Test
{
    FaultGuardTest()
    {
        GTEST_FLAG_SET (death_test_style, "threadsafe");
        FaultGuard::install();
    }
};
} // namespace

TEST_F (FaultGuardTest, CatchesAMemoryFaultAndNamesTheInstructionThatMadeIt)
{
    for (int attempt = 0; attempt < 3; ++attempt) // the guard is good again after every catch
    {
        const auto result = FaultGuard::run ([] { touchUnmappedMemory(); });
        ASSERT_TRUE (result.faulted);
        EXPECT_EQ (result.signal, SIGSEGV);
        EXPECT_EQ (result.dataAddress, 16u);
        EXPECT_EQ (FaultGuard::lastFaultAddress(), result.codeAddress);

        // The faulting store sits a few instructions into the function.
        const auto function = reinterpret_cast<std::uintptr_t> (&touchUnmappedMemory);
        EXPECT_GE (result.codeAddress, function);
        EXPECT_LT (result.codeAddress, function + 128);
    }
    EXPECT_FALSE (FaultGuard::run ([] {}).faulted);
}

TEST_F (FaultGuardTest, GuardsNestOnEveryThreadAndLetExceptionsThrough)
{
    bool innerCaught = false, outerGoesOn = false;
    const auto outer = FaultGuard::run ([&] {
        innerCaught = FaultGuard::run ([] { touchUnmappedMemory(); }).faulted;
        outerGoesOn = true;
    });
    EXPECT_TRUE (innerCaught);
    EXPECT_TRUE (outerGoesOn);
    EXPECT_FALSE (outer.faulted);

    bool caughtElsewhere = false;
    std::thread other ([&] { caughtElsewhere = FaultGuard::run ([] { touchUnmappedMemory(); }).faulted; });
    other.join();
    EXPECT_TRUE (caughtElsewhere);

    EXPECT_THROW (FaultGuard::run ([] { throw std::runtime_error ("not a fault"); }), std::runtime_error);
    EXPECT_TRUE (FaultGuard::run ([] { touchUnmappedMemory(); }).faulted);
}

TEST_F (FaultGuardTest, AStackOverflowIsCaughtOnTheAlternateStack)
{
    FaultGuard::Result result;
    std::thread audio ([&] { result = FaultGuard::run ([] { recurseForever (0); }); });
    audio.join();
    EXPECT_TRUE (result.faulted);
    EXPECT_EQ (result.signal, SIGSEGV);
}

TEST_F (FaultGuardTest, ArithmeticFaultsAreCaughtOnlyByScanGuards)
{
    const auto scan = FaultGuard::run ([] { quotient = divideByZero(); }, FaultGuard::Catches::anyFault);
    EXPECT_TRUE (scan.faulted);
    EXPECT_EQ (scan.signal, SIGFPE);
    EXPECT_DEATH (FaultGuard::run ([] { quotient = divideByZero(); }), "");
}

TEST_F (FaultGuardTest, OutsideAGuardAFaultGoesToTheHandlerThatWasThereBefore)
{
    EXPECT_DEATH (touchUnmappedMemory(), "");
}

// A host opens the plug-in after some of its threads started (its audio thread may start before or
// after), and the module's per-thread state comes from the loader; a fault on any of those threads
// inside a guard of the module is caught.
TEST (FaultGuardInAModule, CatchesFaultsOnThreadsStartedBeforeAndAfterTheModuleWasOpened)
{
    std::promise<int (*)()> opened;
    auto earlyThreadCaught = std::async (std::launch::async, [future = opened.get_future()]() mutable {
        return future.get()();
    });

    void* module = dlopen (GK_FAULT_GUARD_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE (module, nullptr) << dlerror();
    auto install = reinterpret_cast<void (*)()> (dlsym (module, "gkModuleInstallFaultGuard"));
    auto catchesAFault = reinterpret_cast<int (*)()> (dlsym (module, "gkModuleCatchesAFault"));
    ASSERT_NE (install, nullptr);
    ASSERT_NE (catchesAFault, nullptr);
    install();

    opened.set_value (catchesAFault);
    EXPECT_EQ (earlyThreadCaught.get(), 1) << "a thread that was running before the module was opened";

    int lateThreadCaught = 0;
    std::thread late ([&] { lateThreadCaught = catchesAFault(); });
    late.join();
    EXPECT_EQ (lateThreadCaught, 1) << "a thread started after the module was opened";
    EXPECT_EQ (catchesAFault(), 1) << "the thread that opened it";
    // The module stays open: its handlers are installed in this process from here on.
}

TEST (CodeAddress, NamesTheModuleAndTheOffsetIntoIt)
{
    EXPECT_EQ (CodeAddress::describe (0), "?");
    EXPECT_EQ (CodeAddress::describe (16), "0x10 (no module)");

    const auto address = reinterpret_cast<std::uintptr_t> (&touchUnmappedMemory);
    Dl_info info {};
    ASSERT_NE (dladdr (reinterpret_cast<void*> (address), &info), 0);
    const auto offset = address - reinterpret_cast<std::uintptr_t> (info.dli_fbase);
    EXPECT_EQ (CodeAddress::describe (address), "gk_platform_tests+0x" + juce::String::toHexString ((juce::int64) offset));
}
