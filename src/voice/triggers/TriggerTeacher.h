#pragma once

#include "voice/engine/TriggerDetector.h"
#include "voice/triggers/VoiceTrigger.h"

#include <functional>
#include <vector>

namespace glimmerkey::voice
{
/** Teaches trigger pads from the hits the voice engine isolates: every new capture while capture is
    armed becomes a take of the selected pad (appended, or replacing the take being re-done); a take
    that matches the earlier takes too little is held back as a possible variant, and two such takes
    in a row teach the pad a second sound. Holds the pad list and the teaching state of the voice
    panel; message thread only. */
class TriggerTeacher
{
public:
    static constexpr int maxPads = 8;

    /** What the teacher reaches outside itself; empty functions do nothing. */
    struct Services
    {
        std::function<void (const juce::String& title, const juce::String& detail)> banner;
        /** The newest 24000 input samples (the recorder's last half second). */
        std::function<void (std::vector<float>&)> recentInput;
        std::function<bool()> voiceInputOn;
        std::function<void (bool)> setVoiceInput;
        /** Rebuilds and publishes the detector table from the pads. */
        std::function<void()> republish;
        /** The capture state or the selected pad's editors changed. */
        std::function<void()> captureChanged, padEditorsChanged;
        /** The teaching log ("trig_teach.log"); a file whose folder is missing is not written. */
        juce::File logFile;
    };

    struct PendingVariant
    {
        VoiceTrigger::Features features {};
        float peakDb = 0.0f, decisionDb = 0.0f, brightness = 0.0f;
        bool pending = false;
    };

    /** One hit as the engine publishes it: 32 features, peak and decision levels, brightness. */
    struct Hit
    {
        VoiceTrigger::Features features {};
        float peak = 0.0f, decision = 0.0f, brightness = 0.0f;
    };
    static Hit hitFromCapture (const TriggerDetector::Capture& capture) noexcept;

    /** Teaches the pads of `padList`, which the owner keeps (it outlives a rebuilt panel). */
    TriggerTeacher (Services services, std::vector<VoiceTrigger>& padList);

    /** The selected pad: none for an empty list, the first for a negative index. */
    VoiceTrigger* selectedTrigger() noexcept;
    int selectedIndex() const noexcept { return selected; }
    void select (int index);

    /** "+": a pad named "Trigger " + its position, note 38 (at most 8). */
    bool addPad();
    /** "+ REJECT": only while no Reject pad exists and at most 6 pads do. */
    bool addRejectPad();
    bool canAddRejectPad() const noexcept;
    /** DELETE: only while two or more pads exist. */
    bool deleteSelected();
    /** CLEAR of the selected pad's teaching. */
    void clearSelected();

    /** The capture button: arms or stops capturing (switching voice input on while it runs). */
    void setCapturing (bool on);
    bool isCapturing() const noexcept { return capturing; }
    /** A click on take slot k of the selected pad: re-do that one take. */
    bool redoTake (int k);
    int redoIndex() const noexcept { return redo; }
    /** Forgets a take chosen for redoing: the next hit is a new take again. */
    void forgetRedo() noexcept { redo = -1; }

    /** One timer tick while capturing: consumes the engine's newest capture once. */
    void captureTriggerTake (const PublishedRecord<TriggerDetector::Capture>& capture);
    /** The teaching step for one hit (what a new capture does). */
    void teach (const Hit& hit);

    std::vector<VoiceTrigger>& pads;
    PendingVariant pendingVariant;

private:
    void storeTake (VoiceTrigger& pad, int index, const Hit& hit, bool withAudio);
    void finishPad (VoiceTrigger& pad);
    void endCapture();
    void writeLog (const VoiceTrigger& pad, int take);
    void say (const juce::String& title, const juce::String& detail) const;
    void notify (const std::function<void()>& f) const
    {
        if (f)
            f();
    }

    Services services;
    int selected = 0;
    bool capturing = false;
    int redo = -1;
    uint32_t lastSequence = 0;
    bool sequenceSeen = false;
    bool captureTurnedInputOn = false;
};
} // namespace glimmerkey::voice
