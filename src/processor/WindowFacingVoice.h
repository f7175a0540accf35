#pragma once

namespace glimmerkey::voice
{
class InputRecorder;
class VoiceBus;
class VoiceCalibrator;
class VoiceEngine;
class VoiceRouteSettings;
} // namespace glimmerkey::voice

namespace glimmerkey::processor
{
/** The window's view of voice input: the recorder and the voice bus it can take its audio from,
    the bus routes, the live voice-to-MIDI engine and the singer's calibration. */
class WindowFacingVoice
{
public:
    virtual ~WindowFacingVoice() = default;

    virtual voice::InputRecorder& inputRecorder() noexcept = 0;
    virtual voice::VoiceBus& voiceBus() noexcept = 0;
    /** The live voice-to-MIDI engine and the singer's calibration, which the recorder's frames drive. */
    virtual voice::VoiceEngine& voiceEngine() noexcept = 0;
    virtual voice::VoiceCalibrator& voiceCalibrator() noexcept = 0;
    virtual voice::VoiceRouteSettings& voiceRouteSettings() noexcept = 0;
    /** Selects voice bus A..H (clamped). */
    virtual void setVoiceBusIndex (int index) = 0;
    /** True the first time it is asked on this instance: the first window opened on it loads the
        default voice preset. */
    virtual bool takeFirstVoiceWindow() noexcept = 0;
};
} // namespace glimmerkey::processor
