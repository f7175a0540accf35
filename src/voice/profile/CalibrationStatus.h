#pragma once

#include "voice/profile/VoiceProfile.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace glimmerkey::voice
{
/** The CALIBRATE button's text and the status line under it. */
struct CalibrationStatusText
{
    juce::String button, line;
};

/** Ticks without a new analysis frame after which a running calibration says the input is silent
    (about 233 ms at the panel's 30 ticks a second). */
constexpr int calibrationStallTicks = 7;

/** While the calibration wizard runs: "CANCEL" and its step text (or the no-input warning once it
    stalled); otherwise "CALIBRATE" and a summary of the profile: its formant ranges, how many of
    the ten vowel shapes it holds and its noise floor. */
CalibrationStatusText calibrationStatus (const VoiceProfile& profile, bool wizardRunning, const juce::String& stepText, int stallTicks);

/** Counts the panel's ticks in which a running wizard consumed no frame. */
class CalibrationStallCounter
{
public:
    /** One tick: the wizard's state and frame counter; returns the ticks since its last new frame. */
    int tick (bool running, int frameCount) noexcept;
    /** The wizard (re)started with its frame counter at `frameCount`. */
    void reset (int frameCount) noexcept
    {
        stalled = 0;
        lastFrames = frameCount;
    }
    int ticks() const noexcept { return stalled; }

private:
    int lastFrames = -1;
    int stalled = 0;
};

/** A typed formant scale: its number clamped to 0.25..4 (text that is no number gives 0.25). */
float parseFormantScale (const juce::String& text);

/** One entry of the profile selector. */
struct ProfileMenuItem
{
    enum class Kind
    {
        heading,
        separator,
        item
    };
    Kind kind = Kind::item;
    int id = 0;
    juce::String text;
};

/** The profile selector's entries: "Typical voices" with ids 1..5, then, when profiles are saved,
    "Calibrated" with id 100 + index per non-empty name; and the id to select for `profileName`
    (a saved profile of that exact name first, the last such wins; then a typical voice; else 0). */
struct ProfileMenu
{
    std::vector<ProfileMenuItem> items;
    int selectedId = 0;
};
ProfileMenu buildProfileMenu (const juce::StringArray& savedNames, const juce::String& profileName);
} // namespace glimmerkey::voice
