#pragma once

#include <juce_core/juce_core.h>

namespace glimmerkey::platform
{
/** What the MTS-ESP client library offers a client. The real source is MtsEspLibrary; tests
    install an MtsEspStandIn to play a master with a known table. Message thread only. */
class MtsEspSource
{
public:
    virtual ~MtsEspSource() = default;

    /** True when the client library was found (a stand-in always counts as found). */
    virtual bool isLoaded() const = 0;

    virtual void registerClient() = 0;
    virtual void deregisterClient() = 0;

    /** True when a tuning master runs. */
    virtual bool hasMaster() const = 0;

    /** The master's frequencies in Hz of keys 0..127, or nullptr when there is none. */
    virtual const double* noteFrequencies() const = 0;

    /** The master's scale name; empty when there is none. */
    virtual juce::String scaleName() const = 0;

    /** False when the library has no way to ask for a scale name (an older library). */
    virtual bool offersScaleName() const = 0;

    /** The source clients use now: an installed stand-in, else the library. */
    static MtsEspSource& current();

    /** Installs a stand-in for tests (nullptr restores the library). The stand-in must outlive
        every client created while it is installed. */
    static void installForTesting (MtsEspSource* standIn);

    /** The stand-in installed now, or nullptr. */
    static MtsEspSource* installedForTesting();
};
} // namespace glimmerkey::platform
