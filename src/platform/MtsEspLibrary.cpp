#include "platform/MtsEspLibrary.h"

#include "platform/Utf8Text.h"

#include <atomic>
#include <dlfcn.h>

namespace glimmerkey::platform
{
namespace
{
// Being local to the function, the slot is initialised before its first use, even from another
// file's static initialiser.
std::atomic<MtsEspSource*>& standInSlot()
{
    static std::atomic<MtsEspSource*> slot { nullptr };
    return slot;
}

template <typename Fn>
Fn lookUp (void* handle, const char* name)
{
    return reinterpret_cast<Fn> (dlsym (handle, name));
}
} // namespace

MtsEspSource& MtsEspSource::current()
{
    if (auto* standIn = standInSlot().load())
        return *standIn;
    return MtsEspLibrary::instance();
}

void MtsEspSource::installForTesting (MtsEspSource* standIn)
{
    standInSlot().store (standIn);
}

MtsEspSource* MtsEspSource::installedForTesting()
{
    return standInSlot().load();
}

//==============================================================================
MtsEspLibrary& MtsEspLibrary::instance()
{
    static MtsEspLibrary library; // thread-safe one-time look-up
    return library;
}

MtsEspLibrary::MtsEspLibrary()
{
    for (const char* candidate : { "libMTS.so", "/usr/local/lib/libMTS.so" })
    {
        // RTLD_NOW makes an unresolved function fail the load here rather than at a later call;
        // RTLD_LOCAL keeps the library's symbols from resolving those of libraries loaded later.
        if ((handle = dlopen (candidate, RTLD_NOW | RTLD_LOCAL)) != nullptr)
        {
            location = candidate;
            break;
        }
    }
    if (handle == nullptr)
        return;

    registerFn = lookUp<VoidFn> (handle, "MTS_RegisterClient");
    deregisterFn = lookUp<VoidFn> (handle, "MTS_DeregisterClient");
    hasMasterFn = lookUp<BoolFn> (handle, "MTS_HasMaster");
    tuningFn = lookUp<TableFn> (handle, "MTS_GetTuning");
    scaleNameFn = lookUp<NameFn> (handle, "MTS_GetScaleName");
}

bool MtsEspLibrary::isLoaded() const { return handle != nullptr; }

void MtsEspLibrary::registerClient()
{
    if (registerFn != nullptr)
        registerFn();
}

void MtsEspLibrary::deregisterClient()
{
    if (deregisterFn != nullptr)
        deregisterFn();
}

bool MtsEspLibrary::hasMaster() const
{
    // The table function counts too, so noteFrequencies() can call it without a check of its own.
    return hasMasterFn != nullptr && tuningFn != nullptr && hasMasterFn();
}

const double* MtsEspLibrary::noteFrequencies() const
{
    return hasMaster() ? tuningFn() : nullptr;
}

juce::String MtsEspLibrary::scaleName() const
{
    if (! hasMaster() || scaleNameFn == nullptr)
        return {};
    const char* name = scaleNameFn();
    return Utf8Text::fromCString (name, 256); // another plug-in's bytes
}
} // namespace glimmerkey::platform
