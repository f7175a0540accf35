#pragma once

#include "instruments/sampler/SamplerZone.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace glimmerkey::instruments
{
/** What the sampler page does with the built-in sampler: loads a sound, shows its waveform and
    zone, edits the root note, loop and play ranges, and shows and sets the level, pitch, envelope
    and filter. The page holds it for the window's life, so it gets this instead of the sampler:
    the render, prepare, bend and state calls stay with the processor. Message thread (the getters
    may run on any). */
class BuiltInSamplerControls
{
public:
    virtual ~BuiltInSamplerControls() = default;

    /** On failure the current sound stays and `error` gets the reason. */
    virtual bool loadSample (const juce::File& file, juce::String* error = nullptr) = 0;
    virtual bool hasSample() const noexcept = 0;
    /** The zone the render plays now (null without a sound). */
    virtual std::shared_ptr<const SamplerZone> currentZone() const = 0;
    virtual int rootNote() const = 0;
    virtual int loopMode() const = 0;

    // Zone edits: each publishes a new zone; nothing happens without a sound.
    virtual void setRootNote (int note) = 0;
    virtual void setLoopMode (int mode) = 0;
    virtual void setLoopRange (int start, int end) = 0;
    virtual void setPlayRange (int start, int end) = 0;
    virtual void setLoopCrossfade (int samples) = 0;

    virtual void setLevel (float db) = 0;
    virtual void setOctave (int octaves) = 0;
    virtual void setSemitone (int semitones) = 0;
    virtual void setInterpolation (int mode) = 0;
    virtual void setAttack (double seconds) = 0;
    virtual void setHold (double seconds) = 0;
    virtual void setDecay (double seconds) = 0;
    virtual void setSustain (double level) = 0;
    virtual void setRelease (double seconds) = 0;
    virtual void setFilterEnabled (bool on) = 0;
    virtual void setFilterType (int type) = 0;
    virtual void setFilterCutoff (double hz) = 0;
    virtual void setFilterResonance (double amount) = 0;
    virtual void setFilterDrive (double amount) = 0;
    virtual void setFilterMix (double amount) = 0;
    virtual float getLevel() const noexcept = 0;
    virtual int getOctave() const noexcept = 0;
    virtual int getSemitone() const noexcept = 0;
    virtual int getInterpolation() const noexcept = 0;
    virtual double getAttack() const noexcept = 0;
    virtual double getHold() const noexcept = 0;
    virtual double getDecay() const noexcept = 0;
    virtual double getSustain() const noexcept = 0;
    virtual double getRelease() const noexcept = 0;
    virtual bool isFilterEnabled() const noexcept = 0;
    virtual int getFilterType() const noexcept = 0;
    virtual double getFilterCutoff() const noexcept = 0;
    virtual double getFilterResonance() const noexcept = 0;
    virtual double getFilterMix() const noexcept = 0;
};
} // namespace glimmerkey::instruments
