#pragma once

namespace glimmerkey::editor
{
struct TickContext;

/** The tick's steps that keep the window's views and overlays in step: the view tip, the synth
    view's strip, the quick-start card, the performance overlay, the status bar, the hosted
    instrument's editor, the theme's colours and the roll's own per-tick work. */
struct PanelTickSteps
{
    static void viewTip (TickContext& tick);
    static void synthStripMode (TickContext& tick);
    static void themeColours (TickContext& tick);
    static void quickStartCard (TickContext& tick);
    static void perfOverlay (TickContext& tick);
    static void rollWork (TickContext& tick);
    static void keyboardNotesOnSynthTab (TickContext& tick);
    static void statusBar (TickContext& tick);
    static void hostedInstrument (TickContext& tick);
};
} // namespace glimmerkey::editor
