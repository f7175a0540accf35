#pragma once

namespace glimmerkey::pianoroll
{
class RollWheelRouter;

/** The wheel over the roll's panels and modals, and with the Stamp tool: the quick-detune rail's
    voice count, the scrolled panels (shortcuts, scan panel, colour picker, the design, preferences,
    playback settings and Tuning Snap modals, the stamp patterns, the expression lanes) and the
    stamp chord choice. Each step works on the state its panel reads and draws from. */
void registerPanelWheelSteps (RollWheelRouter& router);
} // namespace glimmerkey::pianoroll
