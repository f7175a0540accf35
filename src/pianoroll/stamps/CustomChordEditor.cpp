/*
 * Runs a modal panel, painted straight onto the roll, in which a custom chord is named and its
 * intervals are picked on a two-octave keyboard. Opening fills the editor state from a stored
 * chord or leaves it blank, presses and drags change only that state, and Save copies it into the
 * stamp's chord list, makes it the chosen chord and writes the list to disk. Painting and pressing
 * work out the panel and its keys with the same functions, but the name box, tick box and buttons
 * have their coordinates written out in both. Move those in both places.
 */
#include "pianoroll/stamps/CustomChordEditor.h"

#include "pianoroll/core/PanelHostArea.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/core/RollPress.h"
#include "pianoroll/sessions/DeferredRollCalls.h"
#include "pianoroll/stamps/StampChordChoice.h"
#include "pianoroll/stamps/StampChordModel.h"
#include "pianoroll/stamps/StampState.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>

namespace glimmerkey::pianoroll
{
namespace
{
constexpr int whiteIntervals[] = { 0, 2, 4, 5, 7, 9, 11, 12, 14, 16, 17, 19, 21, 23, 24 };
constexpr int blackIntervals[] = { 1, 3, 6, 8, 10, 13, 15, 18, 20, 22 };
// Measured in white key widths and matched by index to `blackIntervals`, so the two arrays must
// keep the same length and order.
constexpr float blackPositions[] = { 0.7f, 1.7f, 3.7f, 4.7f, 5.7f, 7.7f, 8.7f, 10.7f, 11.7f, 12.7f };

CustomChordEditorState& editorOf (const RollContext& context)
{
    return context.registries.folderStates.get<CustomChordEditorState>();
}

juce::Rectangle<float> boundsIn (const RollContext& context)
{
    const auto g = context.surface.geometry();
    return editorOf (context).bounds ((float) g.width(), (float) g.height(), panelHostArea (g).toFloat());
}

// Call this after the list and the chosen index are up to date, because the chord name shown is
// derived from them at the end. A failed save raises a toast, but the change stays in memory.
void saveList (const RollContext& context)
{
    auto& stamp = stampStateOf (context);
    if (! stamp.customChords.save (CustomChordList::defaultFile()))
        context.showToast ("Couldn't save custom chords", 3000);
    stamp.chordName = currentStampChordName (stamp);
}

juce::Colour lift (juce::Colour c, float f)
{
    // Shrinks the distance to 255 by the factor: 100 with 0.5 becomes 255 - 77 = 178. A factor of
    // 1 leaves the colour alone and 0 gives white; alpha is kept.
    const auto up = [f] (juce::uint8 v) { return (juce::uint8) (255 - (int) ((255 - v) * f)); };
    return juce::Colour (up (c.getRed()), up (c.getGreen()), up (c.getBlue()), c.getAlpha());
}
} // namespace

juce::Rectangle<float> CustomChordEditorState::bounds (float rollWidth, float rollHeight, juce::Rectangle<float> host) const noexcept
{
    // Starts from the centre, with 170 and 180 as half of a 340 by 360 panel, plus what the user
    // has dragged. A roll of 1000 by 700 without an offset gives 330, 170.
    float x = rollWidth / 2.0f - 170.0f + offset.x;
    float y = rollHeight / 2.0f - 180.0f + offset.y;
    // The inner std::max keeps the upper limit from falling below the lower one when the roll is
    // smaller than the panel, which jlimit does not allow. Only the result is limited; `offset`
    // keeps the full drag.
    x = juce::jlimit (0.0f, std::max (0.0f, host.getRight() - width), x);
    y = juce::jlimit (host.getY(), std::max (host.getY(), rollHeight - height), y);
    return { x, y, width, height };
}

void CustomChordEditorState::toggle (int interval)
{
    // The root can't be switched off or added twice. With 0, 4, 7 set, toggling 4 leaves 0, 7, and
    // toggling 3 then gives 0, 3, 7.
    if (interval == 0)
        return;
    const auto it = std::find (intervals.begin(), intervals.end(), interval);
    if (it != intervals.end())
        intervals.erase (it);
    else
        intervals.push_back (interval);
    std::sort (intervals.begin(), intervals.end());
}

std::vector<ChordEditorKey> chordEditorKeys (juce::Rectangle<float> panel)
{
    std::vector<ChordEditorKey> keys;
    // For a panel 340 wide a white key takes 20 pixels. The black key for interval 1 then starts
    // at 20 * 1.2 - 6 = 18 from the margin and is 12 wide.
    const float m = panel.getX() + 20.0f, t = (panel.getWidth() - 40.0f) / 15.0f, k = panel.getY() + 112.0f;
    // Black keys first: they lie over the white ones and take the press.
    for (size_t i = 0; i < std::size (blackIntervals); ++i)
        keys.push_back ({ blackIntervals[i], { m + t * (blackPositions[i] + 0.5f) - 0.3f * t, k, 0.6f * t, 38.0f }, true });
    for (size_t i = 0; i < std::size (whiteIntervals); ++i)
        keys.push_back ({ whiteIntervals[i], { m + (float) i * t, k, t - 1.0f, 60.0f }, false });
    return keys;
}

void openCustomChordEditor (const RollContext& context, int index)
{
    auto& editor = editorOf (context);
    const auto& chords = stampStateOf (context).customChords.chords;
    // Resets everything, the drag offset included, so the panel opens centred and nothing is left
    // over from the last edit.
    editor = {};
    editor.open = true;
    // Any index outside the list means a new chord. A valid one is kept in `editIndex`, so that
    // Save overwrites that entry.
    if (juce::isPositiveAndBelow (index, (int) chords.size()))
    {
        const auto& chord = chords[(size_t) index];
        editor.name = chord.name;
        editor.intervals = chord.intervals;
        // The editor works on a sorted copy, whatever order the stored chord has; the list itself
        // is untouched until Save.
        std::sort (editor.intervals.begin(), editor.intervals.end());
        editor.allowInversions = chord.allowInversions;
        editor.editIndex = index;
    }
    context.host.repaintRoll();
}

void deleteCustomChord (const RollContext& context, int index)
{
    auto& stamp = stampStateOf (context);
    auto& chords = stamp.customChords.chords;
    if (! juce::isPositiveAndBelow (index, (int) chords.size()))
        return;
    chords.erase (chords.begin() + index);
    // Keeps the choice inside the shorter list: with index 2 chosen out of three, a deletion moves
    // it to 1. An emptied list gives 0. Other families have their own indexes and are left alone.
    if (stamp.chordFamily == StampChordChoice::customFamily)
        stamp.chordIndex = stamp.chordIndex < 0 ? 0 : std::min (stamp.chordIndex, std::max ((int) chords.size() - 1, 0));
    saveList (context);
}

// Throws the edits away without touching the chord list. False tells the caller that no editor was
// open, so the key or press was not used here.
bool cancelCustomChordEditor (const RollContext& context)
{
    auto& editor = editorOf (context);
    if (! editor.open)
        return false;
    editor.open = false;
    editor.dragging = false;
    editor.editIndex = -1;
    context.host.repaintRoll();
    return true;
}

// An open editor takes every press, also one that hits nothing, so none reaches the roll behind
// it. The areas are tried from the top down, and the first that contains the point wins.
bool customChordEditorPress (const RollContext& context, const RollPress& press)
{
    auto& editor = editorOf (context);
    if (! editor.open)
        return false;
    const auto panel = boundsIn (context);
    const auto p = press.point();
    const float x0 = panel.getX(), y0 = panel.getY(), w = panel.getWidth();
    const float m = x0 + 20.0f, k = y0 + 112.0f;
    // A press beside the panel closes it and drops the edits, and is used up by that.
    if (! panel.contains (p))
    {
        editor.open = false;
        context.host.repaintRoll();
        return true;
    }
    // The top 28 pixels are the handle. The press point is remembered because the drag works with
    // differences from it.
    if (p.y < y0 + 28.0f)
    {
        editor.dragging = true;
        editor.lastDrag = p;
        return true;
    }
    if (juce::Rectangle<float> (m, y0 + 60.0f, w - 40.0f, 26.0f).contains (p))
    {
        auto* window = new juce::AlertWindow ("Chord Name", "Enter a name for your custom chord:", juce::MessageBoxIconType::NoIcon);
        window->addTextEditor ("name", editor.name, "Name");
        window->addButton ("OK", 1);
        window->addButton ("Cancel", 0);
        // The window must outlive this call, so the callback holds a share of it and can still
        // read the text field once the dialog has ended. That is also why enterModalState is told
        // not to delete it: it would be freed twice.
        std::shared_ptr<juce::AlertWindow> owned (window);
        window->enterModalState (true, later::modalCallback (later::RollRef (context), [owned] (int result, const RollContext& c) {
                                     // Runs after this method has returned, so it fetches the
                                     // editor through the context it is given instead of using the
                                     // local reference. Any result but OK leaves the name as it
                                     // was.
                                     if (result == 1)
                                         editorOf (c).name = owned->getTextEditorContents ("name");
                                     c.host.repaintRoll();
                                 }),
                                 false);
        return true;
    }
    // The black keys come first in this list, so where they overlap a white key the press goes to
    // the black one.
    for (const auto& key : chordEditorKeys (panel))
        if (key.bounds.contains (p))
        {
            editor.toggle (key.interval);
            if (key.interval != 0)
                context.host.repaintRoll();
            return true;
        }
    // `k` is 112 below the panel's top, so this row is at 204, where the painter draws the tick
    // box. In a 340 wide panel Cancel likewise begins at 128 and Save at 230.
    if (juce::Rectangle<float> (m, k + 92.0f, 140.0f, 14.0f).contains (p))
        editor.allowInversions = ! editor.allowInversions;
    else if (juce::Rectangle<float> (x0 + w - 212.0f, k + 116.0f, 90.0f, 28.0f).contains (p))
        return cancelCustomChordEditor (context);
    else if (juce::Rectangle<float> (x0 + w - 110.0f, k + 116.0f, 90.0f, 28.0f).contains (p))
    {
        // With nothing valid to save the press is still taken, and the panel stays open.
        if (editor.canSave())
        {
            auto& stamp = stampStateOf (context);
            auto& chords = stamp.customChords.chords;
            CustomChord chord { editor.name, editor.intervals, "Custom", editor.allowInversions };
            int index = editor.editIndex;
            // The index is checked again here because the list may have become shorter since the
            // editor was opened. In that case the chord is appended instead of written past the
            // end.
            if (juce::isPositiveAndBelow (index, (int) chords.size()))
                chords[(size_t) index] = chord;
            else
            {
                chords.push_back (chord);
                index = (int) chords.size() - 1;
            }
            // The saved chord becomes the stamp's choice, without inversion. This has to happen
            // before saveList, which takes the displayed name from the family and index set here.
            stamp.chordFamily = StampChordChoice::customFamily;
            stamp.chordIndex = index;
            stamp.inversion = 0;
            stamp.settingsChanged = true;
            saveList (context);
            editor.editIndex = -1;
            editor.open = false;
        }
    }
    else
        return true;
    context.host.repaintRoll();
    return true;
}

bool dragCustomChordEditor (const RollContext& context, const RollPress& drag)
{
    auto& editor = editorOf (context);
    if (! editor.open || ! editor.dragging)
        return false;
    // Adds only the movement since the last event and then moves the reference point. Without that
    // update each event would add the whole distance again.
    editor.offset += drag.point() - editor.lastDrag;
    editor.lastDrag = drag.point();
    context.host.repaintRoll();
    return true;
}

void paintCustomChordEditor (const RollPaintContext& paint, const CustomChordEditorState& editor)
{
    auto& g = paint.g;
    const auto& geometry = paint.geometry;
    // The same bounds the press handler uses, so keys and buttons are drawn where they react.
    const auto panel = editor.bounds ((float) geometry.width(), (float) geometry.height(), panelHostArea (geometry).toFloat());
    const float x0 = panel.getX(), y0 = panel.getY();
    const auto accent = paint.themes.accent();
    const auto lit = lift (accent, 0.86956525f);
    const auto lighter = lift (lit, 0.7692308f);

    // Dims the whole roll first, so this must be painted before the panel.
    g.setColour (juce::Colour (0x99000000));
    g.fillRect (0, 0, geometry.width(), geometry.height());
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xf20e1220), x0, y0, juce::Colour (0xf2060a12), x0, y0 + 360.0f, false));
    g.fillRoundedRectangle (panel, 3.0f);
    g.setColour (juce::Colour (0xff334155));
    g.drawRoundedRectangle (panel.reduced (0.5f), 3.0f, 1.0f);
    g.setColour (juce::Colour (0x12ffffff));
    g.fillRect (x0, y0, 340.0f, 1.0f);
    g.setColour (juce::Colours::white);
    g.setFont (uikit::uiFontSemiBold (16.0f));
    g.drawText (editor.editIndex < 0 ? "Create Custom Chord" : "Edit Custom Chord", juce::Rectangle<float> (x0 + 20.0f, y0 + 16.0f, 270.0f, 20.0f),
                juce::Justification::centredLeft);
    g.setColour (juce::Colour (0x28ffffff));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j)
            g.fillEllipse (x0 + 310.0f + 8.0f * (float) i, y0 + 10.0f + 6.0f * (float) j, 2.5f, 2.5f);
    g.setFont (uikit::uiFont (10.0f));
    g.setColour (juce::Colour (0xff94a3b8));
    g.drawText ("Name", juce::Rectangle<float> (x0 + 20.0f, y0 + 44.0f, 300.0f, 14.0f), juce::Justification::centredLeft);
    const juce::Rectangle<float> nameBox (x0 + 20.0f, y0 + 60.0f, 300.0f, 26.0f);
    g.setColour (juce::Colour (0xff0f0f14));
    g.fillRoundedRectangle (nameBox, 3.0f);
    g.setColour (juce::Colour (0xff252530));
    g.drawRoundedRectangle (nameBox, 3.0f, 1.0f);
    g.setFont (uikit::uiFont (12.0f));
    g.setColour (editor.name.isEmpty() ? juce::Colour (0xff64748b) : juce::Colours::white);
    g.drawText (editor.name.isEmpty() ? juce::String ("Enter chord name...") : editor.name,
                juce::Rectangle<float> (x0 + 28.0f, y0 + 60.0f, 284.0f, 26.0f), juce::Justification::centredLeft, true);
    g.setFont (uikit::uiFont (10.0f));
    g.setColour (juce::Colour (0xff94a3b8));
    g.drawText ("Intervals (click to toggle)", juce::Rectangle<float> (x0 + 20.0f, y0 + 94.0f, 300.0f, 14.0f), juce::Justification::centredLeft);

    // Looks the interval up in the edited chord, so a toggle shows on the next repaint without any
    // state kept per key.
    const auto on = [&editor] (int interval) {
        return std::find (editor.intervals.begin(), editor.intervals.end(), interval) != editor.intervals.end();
    };
    auto keys = chordEditorKeys (panel);
    // Painted white first, black over them.
    std::stable_partition (keys.begin(), keys.end(), [] (const ChordEditorKey& k) { return ! k.black; });
    for (const auto& key : keys)
    {
        const bool lit1 = on (key.interval);
        if (! key.black)
        {
            // The root has a tint of its own, whether or not 0 is in the list, as a press can't
            // change it.
            g.setColour (key.interval == 0 ? lit.withAlpha (0.3f) : lit1 ? lit.withAlpha (0.5f) : juce::Colour (0xffe2e8f0));
            g.fillRoundedRectangle (key.bounds, 2.0f);
            g.setColour (lit1 ? lit : juce::Colour (0xff94a3b8));
            g.drawRoundedRectangle (key.bounds, 2.0f, lit1 ? 1.5f : 0.5f);
            if (lit1 || key.interval == 0)
            {
                g.setFont (uikit::uiFontSemiBold (8.0f));
                g.setColour (key.interval == 0 ? lit : juce::Colour (0xff1a2236));
                // Sits at the foot of the key: 158 + 14 = 172, which is the key's top at 112 plus
                // its height of 60.
                g.drawText (juce::String (key.interval), juce::Rectangle<float> (key.bounds.getX(), y0 + 158.0f, 19.0f, 14.0f),
                            juce::Justification::centred);
            }
            continue;
        }
        g.setColour (lit1 ? lit : juce::Colour (0xff1a2236));
        g.fillRoundedRectangle (key.bounds, 2.0f);
        g.setColour (lit1 ? lighter : juce::Colour (0xff2d3a52));
        g.drawRoundedRectangle (key.bounds, 2.0f, 1.0f);
        if (lit1)
        {
            g.setFont (uikit::uiFontSemiBold (7.0f));
            g.setColour (juce::Colours::white);
            g.drawText (juce::String (key.interval), juce::Rectangle<float> (key.bounds.getX(), y0 + 138.0f, 12.0f, 12.0f),
                        juce::Justification::centred);
        }
    }
    juce::StringArray list;
    for (int v : editor.intervals)
        list.add (juce::String (v));
    g.setFont (uikit::uiFont (10.0f));
    g.setColour (juce::Colour (0xff94a3b8));
    g.drawText ("Intervals: " + list.joinIntoString (", "), juce::Rectangle<float> (x0 + 20.0f, y0 + 184.0f, 300.0f, 14.0f),
                juce::Justification::centredLeft);
    const juce::Rectangle<float> box (x0 + 20.0f, y0 + 204.0f, 14.0f, 14.0f);
    g.setColour (juce::Colour (0xff1a2236));
    g.fillRoundedRectangle (box, 3.0f);
    g.setColour (editor.allowInversions ? lit : juce::Colour (0xff2d3a52));
    g.drawRoundedRectangle (box, 3.0f, 1.0f);
    if (editor.allowInversions)
    {
        juce::Path tick;
        tick.startNewSubPath (box.getX() + 3.0f, box.getY() + 7.0f);
        tick.lineTo (box.getX() + 6.0f, box.getY() + 10.0f);
        tick.lineTo (box.getX() + 11.0f, box.getY() + 4.0f);
        g.strokePath (tick, juce::PathStrokeType (2.0f));
    }
    g.setColour (juce::Colour (0xffe2e8f0));
    g.drawText ("Allow inversions", juce::Rectangle<float> (x0 + 40.0f, y0 + 204.0f, 120.0f, 14.0f), juce::Justification::centredLeft);

    const juce::Rectangle<float> cancel (x0 + 128.0f, y0 + 228.0f, 90.0f, 28.0f), save (x0 + 230.0f, y0 + 228.0f, 90.0f, 28.0f);
    g.setColour (juce::Colour (0xff0f0f14));
    g.fillRoundedRectangle (cancel, 3.0f);
    g.setColour (juce::Colour (0xff252530));
    g.drawRoundedRectangle (cancel, 3.0f, 1.0f);
    g.setFont (uikit::uiFont (12.0f));
    g.setColour (juce::Colour (0xff94a3b8));
    g.drawText ("Cancel", cancel, juce::Justification::centred);
    // The same test the press handler makes, so Save looks active exactly when it would store the
    // chord.
    const bool enabled = editor.canSave();
    g.setColour (enabled ? lit.withAlpha ((juce::uint8) 76) : juce::Colour (0xff0f0f14));
    g.fillRoundedRectangle (save, 3.0f);
    g.setColour (enabled ? lit : juce::Colour (0xff252530));
    g.drawRoundedRectangle (save, 3.0f, enabled ? 1.5f : 0.5f);
    g.setFont (enabled ? uikit::uiFontSemiBold (12.0f) : uikit::uiFont (12.0f));
    g.setColour (enabled ? lit : juce::Colour (0xff64748b));
    g.drawText ("Save", save, juce::Justification::centred);
}
} // namespace glimmerkey::pianoroll
