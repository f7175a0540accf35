// A shared module holding the fault guard, opened with dlopen by FaultGuardTest as a host opens the
// plug-in: the guard's per-thread state then lives in a module loaded after the process's threads
// started, as it does inside a host.
#include "platform/FaultGuard.h"

#include <cstdint>

namespace
{
volatile std::uintptr_t unmappedAddress = 16;

__attribute__ ((noinline, no_sanitize ("address", "undefined"))) void touchUnmappedMemory()
{
    *reinterpret_cast<volatile int*> (unmappedAddress) = 1;
}
} // namespace

extern "C" __attribute__ ((visibility ("default"))) void gkModuleInstallFaultGuard()
{
    glimmerkey::platform::FaultGuard::install();
}

/** 1 when a fault inside a guard on the calling thread was caught, and a clean call after it ran. */
extern "C" __attribute__ ((visibility ("default"))) int gkModuleCatchesAFault()
{
    using glimmerkey::platform::FaultGuard;
    const auto caught = FaultGuard::run ([] { touchUnmappedMemory(); });
    const auto clean = FaultGuard::run ([] {});
    return caught.faulted && caught.dataAddress == 16 && ! clean.faulted ? 1 : 0;
}
