#pragma once

namespace glimmerkey::editor
{
struct TickContext;

/** The tick's one-off warnings: too many voices, notes left sounding after the transport
    stopped, and a track the host does not process. */
struct NoticeTickSteps
{
    static constexpr int polyphonyVoices = 15;
    static constexpr int polyphonyCooldownTicks = 180;
    static constexpr int stuckNotesTicks = 90;
    static constexpr int stuckNotesCooldownTicks = 300;

    static void polyphony (TickContext& tick);
    static void stuckNotes (TickContext& tick);
    static void trackNotPlaying (TickContext& tick);
};
} // namespace glimmerkey::editor
