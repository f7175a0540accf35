#pragma once

namespace glimmerkey::editor
{
struct TickContext;

/** The tick's steps that keep the header's widgets in step with the processor. Each repaints its
    widget only when what it shows changed. */
struct HeaderTickSteps
{
    /** The loop button's lamp, its selection offer and its tooltip. */
    static void loopButtonTip (TickContext& tick);
    static void undoRedo (TickContext& tick);
    static void transportStrip (TickContext& tick);
    static void recordButton (TickContext& tick);
    static void outputModePill (TickContext& tick);
    static void playingStrip (TickContext& tick);
    static void tempoDisplay (TickContext& tick);
    /** The beat being heard, into the tempo display and the metronome's flash. */
    static void beatDisplay (TickContext& tick);
    static void followAndReveal (TickContext& tick);
    static void soundButton (TickContext& tick);

};
} // namespace glimmerkey::editor
