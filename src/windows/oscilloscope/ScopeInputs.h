#pragma once

#include "processor/OscilloscopeFeed.h"

#include <juce_core/juce_core.h>

#include <utility>

namespace glimmerkey::processor
{
class WindowFacingProcessor;
}

namespace glimmerkey::windows
{
/** What a visualizer panel reads of the processor: the output rings the audio thread fills while
    the scope feed is on, the lock-note frequencies, the sample rate and tempo, and the transports.
    The real one reads the processor; tests feed their own rings. Message thread. */
class ScopeInputs
{
public:
    virtual ~ScopeInputs() = default;

    virtual const processor::OscilloscopeReader& feed() const = 0;
    virtual processor::LockNotePitch::Frequencies pitches() const = 0;
    virtual double sampleRate() const = 0;
    virtual double tempo() const = 0;
    virtual bool hostPlaying() const = 0;
    virtual double hostBeat() const = 0;
    /** The plug-in's own playback (playing by itself while the host stands still). */
    virtual bool ownPlaying() const = 0;
    virtual double ownBeat() const = 0;
    virtual std::pair<int, int> timeSignature() const = 0;
    /** The processor's scope-feed flag: while set, the audio thread copies its output for the scopes. */
    virtual void setFeedEnabled (bool on) = 0;
    virtual bool feedEnabled() const = 0;
};

/** The panel's inputs over the plug-in's processor. */
class ProcessorScopeInputs final : public ScopeInputs
{
public:
    explicit ProcessorScopeInputs (processor::WindowFacingProcessor& p) : proc (p) {}

    const processor::OscilloscopeReader& feed() const override;
    processor::LockNotePitch::Frequencies pitches() const override;
    double sampleRate() const override;
    double tempo() const override;
    bool hostPlaying() const override;
    double hostBeat() const override;
    bool ownPlaying() const override;
    double ownBeat() const override;
    std::pair<int, int> timeSignature() const override;
    void setFeedEnabled (bool on) override;
    bool feedEnabled() const override;

private:
    processor::WindowFacingProcessor& proc;
};
} // namespace glimmerkey::windows
