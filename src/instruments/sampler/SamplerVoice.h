#pragma once

#include "instruments/sampler/SamplerParameters.h"
#include "instruments/sampler/SamplerZone.h"
#include "instruments/synth/VoiceFilter.h"

namespace glimmerkey::instruments
{
/** One note of the built-in sampler: resamples the zone to the note's pitch (linear or Hermite),
    loops it (forward through the precomputed crossfade, or ping-pong), shapes it with an
    attack-hold-decay-sustain-release envelope and a filter whose cutoff follows pressure and
    slide, pans it and adds it into the stereo output. Render thread only. */
class SamplerVoice
{
public:
    enum Stage { idle, attackStage, holdStage, decayStage, sustainStage, releaseStage };

    explicit SamplerVoice (const SamplerParameters& parameters);

    /** Output rate, a stopped voice and a prepared filter. */
    void prepare (double sampleRate);
    /** The zone for this block (may be null). */
    void setZone (const SamplerZone* z) noexcept { zone = z; }

    void noteOn (int note, int velocity) noexcept;
    /** Into release; `quick` releases over 3 ms (all sound off). */
    void release (bool quick) noexcept;
    /** Level 0 and idle at once. */
    void silence() noexcept;
    /** Adds the next n samples into the outputs; nothing when not active or without samples. */
    void render (float* left, float* right, int n) noexcept;

    bool isActive() const noexcept { return active; }
    int getStage() const noexcept { return stage; }
    double getLevel() const noexcept { return level; }
    double getPosition() const noexcept { return position; }
    int getNote() const noexcept { return note; }

    // Expression, set by the sampler's MIDI handling.
    double bend = 0.0;   ///< semitones
    double pan = 0.5;    ///< 0 left .. 1 right
    double pressure = 0.0, slide = 0.0;
    bool pressureSeen = false, slideSeen = false;

    /** Catmull-Rom cubic through four points at fraction t (single precision). */
    static float hermiteInterpolate (float a, float b, float c, float d, float t) noexcept;
    /** Sample `index` of a channel read through the loop region (and its crossfade). */
    float readLooped (int channel, int index) const noexcept;

private:
    void readFrame (float& outLeft, float& outRight, bool hermite) const noexcept;
    float readDirect (int channel, int i, float frac, bool hermite) const noexcept;
    float readThroughLoop (int channel, int i, float frac, bool hermite) const noexcept;

    const SamplerParameters& params;
    const SamplerZone* zone = nullptr;
    double sampleRate = 44100.0;
    int note = 60;
    float velocityGain = 0.0f;
    bool active = false;
    double position = 0.0;
    bool forward = true;
    int stage = idle;
    double level = 0.0, holdCounter = 0.0;
    bool quickRelease = false;
    VoiceFilter filter;
    double smoothedCutoff = 20000.0;
    static constexpr double pressureToCutoff = 1.0, slideToCutoff = 1.0;
};
} // namespace glimmerkey::instruments
