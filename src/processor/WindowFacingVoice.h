#pragma once

#include "processor/VoiceTuneChoice.h"

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <cstdint>

namespace glimmerkey::voice
{
class CalibrationControls;
struct TrackerFrame;
class VoiceEngineDriver;
struct VoiceEngineSettings;
class VoiceInputControls;
class VoicePanelEngine;
} // namespace glimmerkey::voice

namespace glimmerkey::processor
{
/** The window's view of voice input: what it does with the recorder, the voice bus the recorder
    can take its audio from, the bus routes, the live voice-to-MIDI engine and the singer's
    calibration. */
class WindowFacingVoice
{
public:
    virtual ~WindowFacingVoice() = default;

    /** What the window starts, tunes, captures and reads of the voice input, for the window's life. */
    virtual voice::VoiceInputControls& voiceInputControls() noexcept = 0;
    /** The voice bus the recorder can take its audio from: its index (0..7, A..H) and whether
        it is mapped. */
    virtual int voiceBusIndex() const noexcept = 0;
    virtual bool voiceBusOpen() const noexcept = 0;
    /** Changes whenever the sender delivers audio; 0 while the bus is not open. */
    virtual std::uint64_t voiceBusWrites() const noexcept = 0;
    /** The sender's sample rate; 0 while the bus is not open. */
    virtual double voiceBusSenderRate() const noexcept = 0;
    /** Readers of another layout seen on the bus. */
    virtual int voiceBusForeignReaders() const noexcept = 0;
    /** True while a block of another layout holds the bus; takes it over after 2 s without activity. */
    virtual bool reclaimForeignVoiceBus() = 0;
    /** The live voice-to-MIDI engine, which the recorder's frames drive: its settings, which the
        panel, the presets and the profiles write at any time; what the voice panel reads and does
        with it for the window's life; and what prepares it, feeds it frames and ends its note. */
    virtual voice::VoiceEngineSettings& voiceEngineSettings() noexcept = 0;
    virtual voice::VoicePanelEngine& voicePanelEngine() noexcept = 0;
    virtual voice::VoiceEngineDriver& voiceEngineDriver() noexcept = 0;
    /** The singer's calibration, which the recorder's frames drive too: what the calibration tab
        starts, shows and takes, for the window's life. */
    virtual voice::CalibrationControls& calibrationControls() noexcept = 0;
    /** The recorder's analysis thread: a frame for the singer's calibration, measured only while
        one of its steps runs. */
    virtual void measureCalibrationFrame (const voice::TrackerFrame& frame, double sampleRate) = 0;
    /** The voice panel's route rows and their print spacings as the saved state keeps them: comma
        lists of route kinds and of milliseconds. */
    virtual juce::String voiceRouteSlots() const = 0;
    virtual juce::String voiceRouteSpacing() const = 0;
    virtual void setVoiceRouteLists (const juce::String& slots, const juce::String& spacing) = 0;
    /** True once after a restored state replaced the route lists; the window's timer asks. */
    virtual bool takeRestoredVoiceRoutes() noexcept = 0;
    /** Selects voice bus A..H (clamped). */
    virtual void setVoiceBusIndex (int index) = 0;
    /** True the first time it is asked on this instance: the first window opened on it loads the
        default voice preset. */
    virtual bool takeFirstVoiceWindow() noexcept = 0;
    /** The Tune tab's key and scale choice, kept from one window to the next. */
    virtual VoiceTuneChoice& keptVoiceTuneChoice() noexcept = 0;
    /** Where the user left the "Voice / Input Settings" window on the screen, kept from one
        window to the next (empty before the first one closed). */
    virtual juce::Rectangle<int>& keptVoiceWindowBounds() noexcept = 0;
};
} // namespace glimmerkey::processor
