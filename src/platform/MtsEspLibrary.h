#pragma once

#include "platform/MtsEspSource.h"

namespace glimmerkey::platform
{
/** The MTS-ESP client library, looked for once with dlopen (libMTS.so in the loader path, then
    /usr/local/lib). Without it, or without one of its functions, every query answers that no
    master runs. The library is never unloaded. */
class MtsEspLibrary final : public MtsEspSource
{
public:
    /** The one instance; the first call looks for the library. */
    static MtsEspLibrary& instance();

    bool isLoaded() const override;
    void registerClient() override;
    void deregisterClient() override;
    bool hasMaster() const override;
    const double* noteFrequencies() const override;
    juce::String scaleName() const override;
    bool offersScaleName() const override { return scaleNameFn != nullptr; }

    /** Where the library was loaded from (empty when it was not found). */
    juce::String loadedFrom() const { return location; }

private:
    MtsEspLibrary();

    // Our own declarations of the few library functions we call.
    using VoidFn = void (*)();
    using BoolFn = bool (*)();
    using TableFn = const double* (*)();
    using NameFn = const char* (*)();

    void* handle = nullptr;
    VoidFn registerFn = nullptr;
    VoidFn deregisterFn = nullptr;
    BoolFn hasMasterFn = nullptr;
    TableFn tuningFn = nullptr;
    NameFn scaleNameFn = nullptr;
    juce::String location;
};
} // namespace glimmerkey::platform
