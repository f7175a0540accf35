#pragma once

#include "platform/MtsEspSource.h"

#include <array>

namespace glimmerkey::platform
{
/** A tuning master for tests: installs itself as the current MTS-ESP source for its lifetime
    and answers with the table it is given. */
class MtsEspStandIn final : public MtsEspSource
{
public:
    MtsEspStandIn();
    ~MtsEspStandIn() override;

    /** Starts or stops the pretend master. */
    void setMasterRunning (bool running) { masterRunning = running; }

    /** Sets key k's retuning in semitones from 12-TET at 440 Hz. */
    void setRetuning (int key, double semitones);
    void setScaleName (const juce::String& name) { name_ = name; }
    /** Plays an older library that cannot be asked for the scale name. */
    void setOffersScaleName (bool offers) { namesScale = offers; }

    int registeredClients() const { return clients; }

    bool isLoaded() const override { return true; }
    void registerClient() override { ++clients; }
    void deregisterClient() override { --clients; }
    bool hasMaster() const override { return masterRunning; }
    const double* noteFrequencies() const override { return masterRunning ? frequencies.data() : nullptr; }
    juce::String scaleName() const override { return masterRunning && namesScale ? name_ : juce::String(); }
    bool offersScaleName() const override { return namesScale; }

private:
    std::array<double, 128> frequencies {};
    juce::String name_;
    bool masterRunning = true;
    bool namesScale = true;
    int clients = 0;
    MtsEspSource* previous = nullptr;
};
} // namespace glimmerkey::platform
