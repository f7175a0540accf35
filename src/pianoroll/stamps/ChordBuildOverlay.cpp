#include "pianoroll/stamps/ChordBuildOverlay.h"

#include "model/CurveEvaluation.h"
#include "pianoroll/core/NoteHitTests.h"
#include "pianoroll/core/PitchGrid.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/stamps/StampChordModel.h"
#include "pianoroll/stamps/StampState.h"
#include "pianoroll/stamps/StampTuning.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

#include <algorithm>

namespace glimmerkey::pianoroll
{
namespace
{
/** A note's outline as the overlays draw it: its box, or a band along its pitch curve. */
juce::Path outlineOf (const RollGeometry& g, const model::NoteData& n)
{
    juce::Path path;
    const float h = g.rowHeight();
    const float x = g.beatToX (n.startBeat), w = (float) (n.lengthBeats * g.pixelsPerBeat());
    if (w <= 0.0f)
        return path;
    const float y = g.pitchToY (n.noteNumber + n.microPitch);
    if (n.pitchPoints.empty())
    {
        path.addRoundedRectangle (x, y, w, h, 2.0f);
        return path;
    }
    const int steps = juce::jlimit (2, 1024, (int) (w / 3.0f));
    juce::Path line;
    for (int i = 0; i <= steps; ++i)
    {
        const double t = (double) i / steps;
        const float py = g.pitchToY (n.noteNumber + n.microPitch + model::evaluatePitchCurve (n.pitchPoints, t)) + h / 2.0f;
        const float px = x + w * (float) t;
        if (i == 0)
            line.startNewSubPath (px, py);
        else
            line.lineTo (px, py);
    }
    juce::PathStrokeType (std::max (h * 0.5f, 1.5f), juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (path, line);
    return path;
}

void dashed (juce::Graphics& g, const juce::Path& outline, juce::Colour colour, float width)
{
    juce::Path stroke;
    const float dashes[] = { 5.0f, 4.0f };
    juce::PathStrokeType (width).createDashedStroke (stroke, outline, dashes, 2);
    g.setColour (colour);
    g.fillPath (stroke);
}

juce::Colour baseColour (const StampState& stamp, juce::Colour accent)
{
    return stamp.arpOn && stampChordIntervals (stamp).size() >= 2 ? juce::Colour (0xff22c55e) : accent;
}
} // namespace

const model::NoteData* chordBuildRoot (const RollState& state, const StampState& stamp, const RollNotes& notes)
{
    if (state.tool.tool != toolStamp || stamp.panelTab != 0 || stamp.rootNoteId < 0 || stampChordIntervals (stamp).size() < 2)
        return nullptr;
    const auto& selection = state.selection;
    if (selection.notes.size() > 1 || (selection.notes.size() == 1 && ! selection.notes.contains (stamp.rootNoteId)))
        return nullptr;
    return notes.findById (stamp.rootNoteId);
}

juce::Rectangle<float> addChordButtonBounds (const RollState& state, const StampState& stamp, const RollGeometry& g, juce::Rectangle<float> grid,
                                             const RollNotes& notes)
{
    const auto* root = chordBuildRoot (state, stamp, notes);
    if (root == nullptr)
        return {};
    const auto chord = buildChordNotesForRoot (state, stamp, *root);
    if (chord.empty())
        return {};
    const float K = g.uiScale();
    const float c = uikit::uiFontSemiBold (8.5f).getStringWidthFloat ("ENTER") + 10.0f * K;
    const float R = uikit::uiFontSemiBold (12.0f).getStringWidthFloat ("Add chord") + 38.0f * K + c + 6.0f * K;
    const float rootTop = g.noteRowToY (root->noteNumber);
    float top = rootTop;
    for (const auto& n : chord)
        top = std::min (top, g.noteRowToY (n.noteNumber));
    float x = g.beatToX (root->startBeat + root->lengthBeats) - R;
    x = std::max (std::min (x, grid.getRight() - R - 4.0f * K), grid.getX() + 4.0f * K);
    float y = top - 24.0f * K - 6.0f * K;
    if (y < grid.getY() + 4.0f * K)
        y = rootTop + g.rowHeight() + 6.0f * K;
    return { x, y, R, 24.0f * K };
}

bool paintChordBuild (const RollPaintContext& paint, const StampState& stamp, StampTuningCache& tuning)
{
    const auto& state = paint.state;
    const auto& g0 = paint.geometry;
    auto& g = paint.g;
    const float s = g0.uiScale();
    const auto accent = paint.themes.accent();
    const auto base = baseColour (stamp, accent);
    if (const auto* root = chordBuildRoot (state, stamp, paint.notes))
    {
        juce::Graphics::ScopedSaveState save (g);
        g.reduceClipRegion (paint.layout.grid.toNearestInt());
        const auto chord = buildChordNotesForRoot (state, stamp, *root);
        // Degree 0 of the tuning lies on the root's scale-snapped key.
        const PitchGrid grid (state.grid, state.scale);
        const auto shifts = stampGhostShifts (tuning, stampTuningInputs (paint, stamp), chord, root, grid.snapToScale (root->noteNumber));
        if (stampReplacesRoot (stamp))
        {
            g.setColour (base.withAlpha ((juce::uint8) 0xe6));
            g.strokePath (outlineOf (g0, *root), juce::PathStrokeType (1.6f));
        }
        for (size_t i = 0; i < chord.size(); ++i)
        {
            const auto& n = chord[i];
            auto outline = outlineOf (g0, n);
            outline.applyTransform (juce::AffineTransform::translation (0.0f, g0.semitonesToPixelsAt (n.noteNumber, shifts[i])));
            g.setColour (base.withAlpha ((juce::uint8) 0x33));
            g.fillPath (outline);
            dashed (g, outline, base.withAlpha ((juce::uint8) 0xd9), 1.2f);
        }
        const auto button = addChordButtonBounds (state, stamp, g0, paint.layout.grid, paint.notes);
        if (! button.isEmpty())
        {
            const float K = s, mid = button.getY() + 12.0f * K;
            g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x59));
            g.fillRoundedRectangle (button.translated (0.0f, 1.5f * K), 4.0f * K);
            g.setColour (juce::Colour (0xee0f172a));
            g.fillRoundedRectangle (button, 4.0f * K);
            g.setColour (juce::Colour (0x15ffffff));
            g.fillRect (juce::Rectangle<float> (button.getX() + 4.0f * K, button.getY(), button.getWidth() - 8.0f * K, 1.0f));
            // Under the pointer the button's border comes up to full strength and weight.
            const bool over = button.contains (stamp.ghostX, stamp.ghostY);
            g.setColour (over ? base : base.withAlpha (0.8f));
            g.drawRoundedRectangle (button.reduced (0.5f), 4.0f * K, (over ? 1.6f : 1.2f) * K);
            juce::Path tick;
            tick.startNewSubPath (button.getX() + 10.0f * K, mid);
            tick.lineTo (button.getX() + 14.0f * K, mid + 4.0f * K);
            tick.lineTo (button.getX() + 21.0f * K, mid - 5.0f * K);
            g.setColour (base);
            g.strokePath (tick, juce::PathStrokeType (2.2f * K, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
            const float c = uikit::uiFontSemiBold (8.5f).getStringWidthFloat ("ENTER") + 10.0f * K;
            g.setFont (uikit::uiFontSemiBold (12.0f));
            g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xf2));
            g.drawText ("Add chord", juce::Rectangle<float> (button.getX() + 28.0f * K, button.getY(),
                                                             std::max (0.0f, button.getWidth() - 28.0f * K - 12.0f * K - c), 24.0f * K),
                        juce::Justification::centredLeft, false);
            const juce::Rectangle<float> cap (button.getRight() - c - 6.0f * K, mid - 7.0f * K, c, 14.0f * K);
            g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x0f));
            g.fillRoundedRectangle (cap, 2.5f * K);
            g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x47));
            g.drawRoundedRectangle (cap, 2.5f * K, 1.0f);
            g.setFont (uikit::uiFontSemiBold (8.5f));
            g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x99));
            g.drawText ("ENTER", cap, juce::Justification::centred);
        }
        return true;
    }

    // The hint: the chord a click would build on the note under the pointer.
    if (state.tool.tool != toolStamp || stamp.panelTab != 0 || stampChordIntervals (stamp).size() < 2 || state.gesture.isDragging())
        return false;
    const int id = hits::noteIdAt (g0, paint.notes, state.selection, stamp.ghostX, stamp.ghostY);
    const auto* note = paint.notes.findById (id);
    if (note == nullptr || (state.selection.notes.size() > 1 && state.selection.notes.contains (id)))
        return false;
    juce::Graphics::ScopedSaveState save (g);
    g.setColour (base.withAlpha ((juce::uint8) 0xf2));
    g.strokePath (outlineOf (g0, *note), juce::PathStrokeType (1.6f * s));
    for (const auto& n : buildChordNotesForRoot (state, stamp, *note))
        dashed (g, outlineOf (g0, n), base.withAlpha ((juce::uint8) 0xcc), 1.2f * s);
    const auto font = uikit::uiFont (11.0f);
    const juce::String tip = "Click: build chord here";
    const float w = font.getStringWidthFloat (tip) + 14.0f * s + 2.0f, h = font.getHeight() + 12.0f * s;
    float x = stamp.ghostX + 16.0f * s, y = stamp.ghostY + 18.0f * s;
    if (x + w > (float) g0.width() - 4.0f)
        x = stamp.ghostX - w - 10.0f * s;
    if (y + h > (float) g0.height() - 4.0f)
        y = stamp.ghostY - h - 10.0f * s;
    const juce::Rectangle<float> box (x, y, w, h);
    g.setColour (juce::Colour (0xf20e1220));
    g.fillRoundedRectangle (box, 4.0f * s);
    g.setColour (juce::Colour (0xff334155));
    g.drawRoundedRectangle (box.reduced (0.5f), 4.0f * s, 1.0f);
    g.setFont (font);
    g.setColour (juce::Colour (0xffe2e8f0));
    g.drawText (tip, box.reduced (7.0f * s, 0.0f), juce::Justification::centredLeft, false);
    return true;
}

void registerChordBuildLayout (RollRegistries& r)
{
    const auto& stamp = r.folderStates.get<StampState>();
    r.layoutSteps.add ("stampChordBuild", [&stamp] (const RollLayoutContext& c, RollLayout& out) {
        if (c.notes == nullptr)
            return;
        const auto button = addChordButtonBounds (c.state, stamp, c.geometry, out.grid, *c.notes);
        if (! button.isEmpty())
            out.addTarget ("addChordButton", button);
    }, [&stamp] (const RollLayoutContext& c, LayoutDigest& d) {
        d.add (c.state.tool.tool);
        d.add (stamp.rootNoteId);
        d.add (stamp.panelTab);
        d.add (stampSettingsHash (stamp));
        d.add ((int) c.state.selection.notes.size());
        d.add ((std::uint64_t) c.notesVersion);
    });
}
} // namespace glimmerkey::pianoroll
