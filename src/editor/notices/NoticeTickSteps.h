#pragma once

namespace glimmerkey::editor
{
struct TickContext;

/** The tick's one-off warnings: too many voices, notes left sounding after the transport
    stopped, a track the host does not process, and the voice
    input hearing the plug-in's own output. */
struct NoticeTickSteps
{
    static constexpr int polyphonyVoices = 15;
    static constexpr int polyphonyCooldownTicks = 180;
    static constexpr int stuckNotesTicks = 90;
    static constexpr int stuckNotesCooldownTicks = 300;

    static void polyphony (TickContext& tick);
    static void stuckNotes (TickContext& tick);
    static void trackNotPlaying (TickContext& tick);
    /** Each tick: the roll's warning banner drifts up and fades; the roll repaints while it shows. */
    static void warningBanner (TickContext& tick);
    /** Every 30th tick: warns when the voice input is a delayed copy of the plug-in's own sound. */
    static void feedbackLoop (TickContext& tick);
    /** Once per process, when the roll shows: what was wrong with the settings file at start-up;
        and once for each run of saves of the settings that fail, why. */
    static void settingsProblem (TickContext& tick);
};
} // namespace glimmerkey::editor
