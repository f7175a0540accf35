/*
 * Takes one snapshot of theme, preferences, transport and view at the start of a paint, so that
 * the painters reading it agree with each other. The pitch range is carried over between paints,
 * guarded by a key of note version, note count and mapping settings; this only saves work if the
 * same object is updated from paint to paint. The processor and the scan layers may be absent, and
 * the fields that depend on them then fall back to off or transparent.
 */
#include "pianoroll/paint/PaintFrame.h"

#include "pianoroll/core/PitchGrid.h"
#include "pianoroll/core/TimeGrid.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/paint/PaintColours.h"
#include "pianoroll/core/RollPaintContext.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingSketch.h"
#include "processor/WindowFacingTransport.h"
#include "processor/instances/InstanceRegistry.h"
#include "spectral/ScanLayerControls.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
void PaintFrame::update (const RollPaintContext& c)
{
    const auto& theme = c.themes.currentTheme();
    const auto& state = c.state;
    lightTheme = c.themes.isLight();
    accent = c.themes.accent();
    accent2 = c.themes.accent2();
    noteColour = c.themes.currentNoteColour();
    playColour = c.themes.playColour();

    // A trigger pattern's notes take the second accent, lightened at the top.
    if (state.tool.triggerPattern)
    {
        colours.defaultColour = lighten (accent2, 0.78125f);
        colours.secondColour = accent2;
    }
    else
    {
        colours.defaultColour = theme.noteFillColour();
        colours.secondColour = noteColour;
    }
    colours.lanes = c.lanes;
    selectionColour = c.themes.noteHighlightColour();

    const auto& look = state.look;
    // Walking the notes is the costly step, so it waits for a change in the key. The stored
    // version starts at the largest 64-bit value, so a first update does not match an ordinary
    // version and works the range out.
    if (rangeVersion != c.notesVersion || rangeGlobal != look.exprPitchGlobal || rangeMin != look.exprPitchMin
        || rangeMax != look.exprPitchMax || rangeCount != c.notes.size())
    {
        rangeVersion = c.notesVersion;
        rangeGlobal = look.exprPitchGlobal;
        rangeMin = look.exprPitchMin;
        rangeMax = look.exprPitchMax;
        rangeCount = c.notes.size();
        if (look.exprPitchGlobal)
        {
            const double lo = juce::jmin (look.exprPitchMin, look.exprPitchMax);
            const double hi = juce::jmax (look.exprPitchMin, look.exprPitchMax);
            colours.pitchLow = lo;
            // The two settings may come in either order. The top is held at least 0.5 above the
            // bottom, so the range cannot have zero width: 2 and 2 give 2 to 2.5.
            colours.pitchHigh = juce::jmax (hi, lo + 0.5);
        }
        else
        {
            const auto range = sketchRange.of (c.notes);
            colours.pitchLow = range.getStart();
            colours.pitchHigh = range.getEnd();
        }
    }

    // Loaded once for the whole paint: a playhead that moves meanwhile cannot put two painters at
    // different beats.
    playing = state.transport.playing.load();
    playheadBeat = state.transport.playheadBeat.load();
    const PitchGrid pitchGrid (state.grid, state.scale);
    edoGrid = pitchGrid.usesEdoGrid();
    pitchStep = pitchGrid.step();
    edoDivisions = pitchGrid.divisions();
    noteThickness = look.noteWidthFactor;
    cleanView = state.tool.cleanView;
    uiScale = c.geometry.uiScale();
    uiScalePercent = uiScale * 100.0f;
    const auto& prefs = c.preferences;
    widthSource = juce::jlimit (0, 3, prefs.assignWidthSource);
    const auto* layer = c.scanLayers != nullptr ? c.scanLayers->activeLayer() : nullptr;
    scanGhosts = prefs.scanGhostNotes && layer != nullptr && layer->analyzer->hasAnalysisSnapshot();
    hideGhostsWhilePlaying = prefs.hideGhostsDuringPlayback;
    noteShading = prefs.noteShading;
    bentNoteShading = prefs.bentNoteShading;
    shadingDepth = prefs.noteShadingDepth;
    soloActive = c.processor != nullptr && processor::transportFacet (c.processor)->getSoloCount() > 0;
    // Cleared first because this object can serve many paints: without it, an instance that is no
    // longer linked would leave its old tint behind.
    linkTint = juce::Colour (0x00000000);
    if (c.processor != nullptr)
        if (const auto source = processor::sketchFacet (c.processor)->linkSource())
            linkTint = juce::Colour (processor::InstanceRegistry::instance().getColour (source));
    physicalScale = physicalScaleOf (c.g);
    // A content length of 0 still leaves a timeline of one beat.
    songEnd = (double) juce::jmax (1, state.view.contentBeats);
    beatsPerBar = state.time.beatsPerBar();
    // Has to come before the time grid below, which takes this value: NaN, infinity, zero and
    // negative lengths become 4 beats.
    if (! (std::isfinite (beatsPerBar) && beatsPerBar > 0.0))
        beatsPerBar = 4.0;
    divisionsPerBeat = TimeGrid (state.grid, c.geometry.pixelsPerBeat(), prefs.autoGridDensity, beatsPerBar,
                                 &state.groove.current)
                           .divisionsPerBeat();
    grooveActive = state.groove.current.isActive();
}
} // namespace glimmerkey::pianoroll
