#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <vector>

namespace glimmerkey::processor
{
class WindowFacingProcessor;
struct TriggerCue;
} // namespace glimmerkey::processor
namespace glimmerkey::prefs
{
class Preferences;
class ShortcutRegistry;
class ThemeStore;
} // namespace glimmerkey::prefs
namespace glimmerkey::theory
{
struct KeySpelling;
}
namespace glimmerkey::model
{
struct CCAutomationLane;
}
namespace glimmerkey::spectral
{
class ScanLayerControls;
}

namespace glimmerkey::pianoroll
{
struct RollState;
struct CuePlayback;
class RollGeometry;
class RollLayout;
class RollNotes;
class PaintProbe;
class FloatingPanels;

/** What a paint pass reads: the graphics context, the roll's state, geometry, layout and note
    copy, and the stores it takes colours and settings from. Passes draw; they change nothing. */
struct RollPaintContext
{
    juce::Graphics& g;
    const RollState& state;
    const RollGeometry& geometry;
    const RollLayout& layout;
    const RollNotes& notes;
    const prefs::Preferences& preferences;
    const prefs::ThemeStore& themes;
    /** The keys the help and the preferences list. */
    const prefs::ShortcutRegistry& shortcuts;
    /** Read only (atomics the audio thread writes, settings); null when the roll has none. */
    processor::WindowFacingProcessor* processor = nullptr;

    /** The model version the note copy was taken at (caches of derived pictures key on it). */
    std::uint64_t notesVersion = 0;
    /** The key spelling names are spelled in; null: the plain spelling (sharps). */
    const theory::KeySpelling* spelling = nullptr;
    /** The roll's copy of the CC lanes; null: none. */
    const std::vector<model::CCAutomationLane>* lanes = nullptr;
    /** The processor's scan layers (the active one shows its status); null: none. */
    const spectral::ScanLayerControls* scanLayers = nullptr;
    /** The trigger cues being edited (an open trigger setup); null: the processor's own. */
    const std::vector<processor::TriggerCue>* cues = nullptr;
    /** The cue selected in the open trigger setup (-1: none). */
    int selectedCue = -1;
    /** Cue playback as the painters see it; null: read from the processor. */
    const CuePlayback* cuePlayback = nullptr;
    /** The millisecond counter (pulses, holds) and the high-resolution clock (flashes, slides). */
    std::uint32_t nowMs = 0;
    double nowHiResMs = 0.0;
    /** The roll's own clock in high-resolution milliseconds, which hover tips are timed on (a
        test steps it); 0: not known, the real counter. */
    double clockMs = 0.0;
    /** The paint probe during a probe run (passes that report steps of their own call it); null
        otherwise. */
    PaintProbe* probe = nullptr;
    /** The panels drawn over the grid so far this frame (passes that float a panel add it); null
        outside a frame's passes. */
    FloatingPanels* floatingPanels = nullptr;

    /** The same context drawing into another graphics context (a flash capture, a picture). */
    RollPaintContext withGraphics (juce::Graphics& other) const { return with (other, geometry); }
    /** The same context over another geometry (the view at another scroll); `other` must outlive it. */
    RollPaintContext withGeometry (const RollGeometry& other) const { return with (g, other); }

private:
    RollPaintContext with (juce::Graphics& otherGraphics, const RollGeometry& otherGeometry) const
    {
        RollPaintContext c { otherGraphics, state, otherGeometry, layout, notes, preferences, themes, shortcuts, processor };
        c.notesVersion = notesVersion;
        c.spelling = spelling;
        c.lanes = lanes;
        c.scanLayers = scanLayers;
        c.cues = cues;
        c.selectedCue = selectedCue;
        c.cuePlayback = cuePlayback;
        c.nowMs = nowMs;
        c.nowHiResMs = nowHiResMs;
        c.clockMs = clockMs;
        c.probe = probe;
        c.floatingPanels = floatingPanels;
        return c;
    }
};
} // namespace glimmerkey::pianoroll
