#pragma once

namespace glimmerkey::voice
{
struct RoutePanelMeters;
class TriggerDetector;
struct VoiceEngineReadings;
struct VoiceEngineSettings;

/** What a view reads of the live voice engine while it is shown: the settings it paints, the
    sounding note, the frame timing, and what the engine, its routes and its trigger detector
    publish as frames go by. The route meters, the vowel map and the take's trace points hold the
    engine over time and only ever read it, so they get this instead of the engine. Any thread:
    everything behind it is atomic or a lock-free record. */
class VoiceEngineReadout
{
public:
    virtual ~VoiceEngineReadout() = default;

    virtual const VoiceEngineSettings& liveSettings() const noexcept = 0;
    /** The sounding note, -1 when none. */
    virtual int currentNote() const noexcept = 0;
    /** The analysis hop in milliseconds, and how many frames the note entry watches before it
        commits to a note. */
    virtual double getHopMs() const noexcept = 0;
    virtual int attackWindowFrames() const noexcept = 0;

    virtual const VoiceEngineReadings& readings() const noexcept = 0;
    virtual const RoutePanelMeters& routeMeters() const noexcept = 0;
    /** The detector's decisions, hits and teaching captures. */
    virtual const TriggerDetector& triggerReadings() const noexcept = 0;
};
} // namespace glimmerkey::voice
