#pragma once

#include <juce_core/juce_core.h>

namespace glimmerkey::voice
{
struct VoiceProfile;

/** What the calibration tab does with the singer's calibration: starts and cancels it, shows its
    step and instruction, watches its frames for a stall, and takes the profile it measured. The
    tab holds it for the window's life, so it gets this instead of the calibrator: the frames it
    measures stay with the processor's side. Message thread. */
class CalibrationControls
{
public:
    virtual ~CalibrationControls() = default;

    /** While idle or done: a new profile from the noise step. */
    virtual void start() = 0;
    virtual void cancel() noexcept = 0;
    virtual bool isRunning() const noexcept = 0;
    virtual juce::String stepText() const = 0;
    virtual juce::String instructionText() const = 0;
    /** The frames measured so far: a stall shows as a count that stops moving. */
    virtual int framesMeasured() const noexcept = 0;
    /** Once a calibration finished: copies the profile it measured into `out` and forgets that it
        finished, so it is taken once; false (and `out` untouched) otherwise. */
    virtual bool takeMeasuredProfile (VoiceProfile& out) = 0;
};
} // namespace glimmerkey::voice
