/*
 * Spreads one note into a stack of detuned voices while the user pulls, and lets them shape the
 * result on a small rail before keeping it. Arming opens an edit transaction and swaps the note
 * for voices; drags, wheel steps and keys then change the spread, voice count or depth envelope
 * and rebuild the stack through one shared function. Apply commits the transaction, Cancel rolls
 * it back, and both finish in the same clean-up. The mouse, key and paint code share one
 * QuickDetuneState, and an armed flag gates them, so arming has to come first.
 */
#include "pianoroll/transform/QuickDetuneRail.h"

#include "engines/UnisonVoices.h"
#include "model/EditTransaction.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/ModelSwitch.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/unisongen/UnisonSession.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/cursors/RollCursors.h"
#include "pianoroll/notes/SelectionBoxes.h"
#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/core/RollPress.h"
#include "pianoroll/transform/TransformStates.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace glimmerkey::pianoroll
{
namespace
{
// Shared by the rail, its guide and the panel's buttons; the Apply button takes the theme's accent
// instead.
const juce::Colour railAmber (0xfff59e0b);

// The transaction lives in the registries apart from QuickDetuneState, so resetting the rail does
// not destroy it; apply and cancel take it out themselves.
QuickDetuneSessionState& railSession (const RollContext& context)
{
    return context.registries.folderStates.get<QuickDetuneSessionState>();
}

/** Back to idle: the voice count and the source note stay for the next arming. */
void resetRail (QuickDetuneState& rail)
{
    // Starting from a default object means a field added to the state later is cleared too, unless
    // it is copied over here. The hover point is carried across as well.
    QuickDetuneState fresh;
    fresh.voices = rail.voices;
    fresh.sourceNote = rail.sourceNote;
    fresh.hoverPoint = rail.hoverPoint;
    rail = std::move (fresh);
}

void setHint (const RollContext& context, const juce::String& text) { context.state.hover.hoverHelp = text; }

juce::String spreadText (const QuickDetuneState& rail) { return juce::String (rail.spread, 2); }

// Runs on each arming but binds once. Without the flag, every arming would add another cancel
// handler to the model switch.
void bindHooks (const RollContext& context)
{
    auto& session = railSession (context);
    if (session.hooksBound)
        return;
    session.hooksBound = true;
    // The hook keeps the address of the context, not a copy, so the context must outlive the hook.
    const RollContext* ctx = &context;
    context.hooks.rebuildQuickDetune = [ctx] { quickdetune::rebuildQuickDetuneVoices (*ctx); };
    // Showing another sequence cancels the rail first: its voices live in the one it armed on.
    modelswitch::alsoOnModelSwitch (context, [] (const RollContext& c) { quickdetune::cancelQuickDetune (c); });
}

// Takes off half a row so that the middle of a row, not its top edge, reads as that row's pitch.
// The guide in drawQuickDetune adds the same half row going the other way; change both together.
double pitchUnder (const RollGeometry& g, float y) { return g.yToPitch (y - g.rowHeight() * 0.5f); }

// Last step of both apply and cancel. The transaction must be finished and the selection set
// before this call, because the reset clears the voice ids and the source id.
void endRail (const RollContext& context)
{
    resetRail (quickDetuneOf (context));
    context.state.panels.quickDetuneOpen = false;
    setHint (context, {});
    rollcursors::showRestingCursor (context);
    context.model.syncNotes();
    context.state.layoutStale = true;
    context.host.repaintRoll();
}

// Copies the computed layout into the state, where the mouse handlers hit-test against it. They
// call this first because scrolling, zooming or a new spread may have moved the rail since the
// last time. The count cell is not stored: a press on it simply falls to the panel.
void refreshLayout (const RollContext& context)
{
    auto& rail = quickDetuneOf (context);
    const auto layout = layoutQuickDetune (quickDetuneOf (context), context.surface.geometry());
    rail.rail = layout.rail;
    rail.panel = layout.panel;
    rail.minusButton = layout.minus;
    rail.plusButton = layout.plus;
    rail.applyButton = layout.apply;
    rail.cancelButton = layout.cancel;
    // Points map time to x and depth to y, with depth 1 at the top. On a rail 200 wide starting at
    // x 100, time 0.25 lands at x 150. The list keeps the envelope's order, so an index here is
    // also an index into depthEnvelope.
    rail.railPointPositions.clear();
    for (const auto& p : rail.depthEnvelope)
        rail.railPointPositions.push_back ({ layout.rail.getX() + (float) p.time * layout.rail.getWidth(),
                                             layout.rail.getBottom() - (float) juce::jlimit (0.0, 1.0, p.pitch) * layout.rail.getHeight() });
}

// Returns the index of a point within 8 pixels, or -1. Where several qualify, the lowest index
// wins with last false and the highest with last true; it does not look for the closest.
int railPointNear (const QuickDetuneState& rail, juce::Point<float> at, bool last)
{
    int found = -1;
    for (int i = 0; i < (int) rail.railPointPositions.size(); ++i)
        if (rail.railPointPositions[(size_t) i].getDistanceFrom (at) <= 8.0f)
        {
            found = i;
            if (! last)
                break;
        }
    return found;
}

// Used by the panel's buttons and the arrow keys. The count stops at 2 and 9, so a step up from 9
// rebuilds the same nine voices.
void stepVoices (const RollContext& context, int by)
{
    auto& rail = quickDetuneOf (context);
    rail.voices = juce::jlimit (QuickDetuneState::minVoices, QuickDetuneState::maxVoices, rail.voices + by);
    quickdetune::rebuildQuickDetuneVoices (context);
}

// The highlight colour shows only when lit; an unlit cell gets faint white whatever colour is
// passed.
void drawButton (juce::Graphics& g, juce::Rectangle<float> r, const juce::String& text, juce::Colour highlight, bool lit)
{
    g.setColour (lit ? highlight.withAlpha ((juce::uint8) 0x59) : juce::Colour (0x12ffffff));
    g.fillRoundedRectangle (r, 4.0f);
    g.setColour (lit ? highlight.withAlpha ((juce::uint8) 0xe6) : juce::Colour (0x22ffffff));
    g.drawRoundedRectangle (r, 4.0f, 0.8f);
    g.setColour (juce::Colours::white);
    g.setFont (uikit::uiCondensedFontSemiBold (9.5f));
    g.drawText (text, r, juce::Justification::centred, false);
}
} // namespace

// Pure geometry shared by painting and hit-testing, which keeps the two in agreement. An unarmed
// rail yields empty rectangles. Lengths are multiplied by the UI scale.
QuickDetuneLayout layoutQuickDetune (const QuickDetuneState& rail, const RollGeometry& g)
{
    QuickDetuneLayout out;
    if (! rail.armed)
        return out;
    const float k = g.uiScale();
    const auto grid = g.noteGridArea();
    const auto& note = rail.sourceNote;
    const float x = g.beatToX (note.startBeat);
    // A short note still gets a rail 40 scaled units wide, so its two end points stay apart.
    const float width = std::max (g.beatToX (note.endBeat()) - x, 40.0f * k);
    const float height = 18.0f * k;
    const double pitch = note.effectivePitch();
    // Finds the highest pitch the spread can reach, bends included. A note at 60 with a bend point
    // of 0.5 and a spread of 2 gives 62.5, and the rail sits above that.
    double top = pitch + rail.spread;
    for (const auto& p : note.pitchPoints)
        top = std::max (top, pitch + p.pitch + rail.spread);
    // The offset of 28 is the rail's height of 18 plus a gap of 10. The result is held 2 units
    // inside the grid's top, then inside its bottom, where 20 is the height plus the same 2.
    float y = std::max (g.pitchToY (top) - 28.0f * k, grid.getY() + 2.0f * k);
    if (y + height > grid.getBottom() - 2.0f * k)
        y = grid.getBottom() - 20.0f * k;
    out.rail = { x, y, width, height };

    const float innerRight = std::min (grid.getRight() - 2.0f * k, out.rail.getRight());
    const float pw = 300.0f * k, ph = 26.0f * k;
    const float left = grid.getX() + 4.0f * k;
    // The panel ends no further right than the rail, but never starts left of the grid's margin.
    // At scale 1 with a grid from 0 to 1000, a rail ending at 700 puts it at 400 to 700; one
    // ending at 200 leaves too little room, so it starts at 4.
    const float px = left > innerRight - pw ? left : std::min (std::max (grid.getRight() - 304.0f * k, left), innerRight - pw);
    float py = out.rail.getBottom() + 6.0f * k;
    // With no room below, the panel goes above the rail: 32 is its height of 26 plus the same gap
    // of 6.
    if (py + ph > grid.getBottom() - 2.0f * k)
        py = out.rail.getY() - 32.0f * k;
    out.panel = { px, py, pw, ph };
    float bx = px + 6.0f * k;
    const float by = py + 4.0f * k, bh = 18.0f * k;
    // Each call hands out one cell and moves bx past it, so the calls below must stay in
    // left-to-right order. At scale 1, from the panel's left edge, the cells are 6 to 28, 32 to
    // 92, 96 to 118, then after the extra gap of 8, 130 to 212 and 216 to 298, which fits the
    // width of 300.
    auto next = [&] (float w) {
        const juce::Rectangle<float> r (bx, by, w * k, bh);
        bx += (w + 4.0f) * k;
        return r;
    };
    out.minus = next (22.0f);
    out.count = next (60.0f);
    out.plus = next (22.0f);
    bx += 8.0f * k;
    out.apply = next (82.0f);
    out.cancel = next (82.0f);
    return out;
}

namespace quickdetune
{
// Checks everything before it changes anything, so a false return leaves the sketch and the
// selection as they were. On success the pull is already running, and the drags that follow set
// the spread.
bool armQuickDetune (const RollContext& context, int handle)
{
    auto& state = context.state;
    auto& rail = quickDetuneOf (context);
    auto* sequence = context.model.model();
    const auto& selection = state.selection;
    if (rail.armed || rail.pulling || (handle != 1 && handle != 5) || state.panels.lfoGeneratorOpen || sequence == nullptr
        || unisonSession::isDialogOpen (context))
        return false;
    // A single selected note wins. The primary id counts only when the set is empty, and two or
    // more selected notes leave -1, which refuses.
    int id = -1;
    if (selection.notes.size() == 1)
        id = *selection.notes.begin();
    else if (selection.notes.empty() && selection.primaryId >= 0)
        id = selection.primaryId;
    if (id < 0)
        return false;
    // Only a note whose pitch stays within about a semitone has a unison to spread.
    RollSelection one;
    // The bounds are measured through a temporary selection, so the user's own selection is not
    // touched by the test.
    one.primaryId = id;
    const auto bounds = selectionBoxes::selectionBounds (context.model.notes(), one);
    const auto* note = context.model.notes().findById (id);
    if (note == nullptr || bounds.empty || bounds.maxPitch - bounds.minPitch > 1.001)
        return false;

    bindHooks (context);
    // The transaction must open before the source note is removed, so that cancelling can bring
    // the note back.
    railSession (context).transaction = std::make_unique<model::EditTransaction> (*sequence);
    resetRail (rail);
    // Copied by value before removeNote below, since the pointer refers to a note in the model.
    // Later rebuilds start from this copy, so detuning does not pile up from one to the next.
    rail.sourceNote = *note;
    rail.sourceNoteId = id;
    // The last applied voice count is offered again, or 3 without preferences, and clamped in case
    // the stored number is out of range.
    const int saved = context.services.preferences != nullptr ? context.services.preferences->quickDetuneVoices : 3;
    rail.voices = juce::jlimit (QuickDetuneState::minVoices, QuickDetuneState::maxVoices, saved);
    // Two end points at depth 1 give full spread along the whole note. They cannot be deleted or
    // moved in time, so the envelope keeps both ends.
    model::PitchPoint first, last;
    first.time = 0.0;
    first.pitch = 1.0;
    last.time = 1.0;
    last.pitch = 1.0;
    rail.depthEnvelope = { first, last };
    rail.armed = rail.pulling = rail.wheelAnywhere = true;
    rail.pullFromTop = handle == 1;
    state.panels.quickDetuneOpen = true;
    // The rebuild just below puts the note back as a plain copy, since the spread is still 0, and
    // records its id as a voice. From then on the rebuilds own what stands in for the note.
    sequence->removeNote (id);
    rail.spread = 0.0;
    rebuildQuickDetuneVoices (context);
    setHint (context, "Pull for spread  |  wheel: voices  |  Ctrl: free cents");
    context.host.repaintRoll();
    return true;
}

// Replaces the old voices with a fresh stack made from the source note, so it can run again for
// any change of spread, count or envelope. Nothing happens once the rail is idle or its
// transaction has been taken.
void rebuildQuickDetuneVoices (const RollContext& context)
{
    auto& rail = quickDetuneOf (context);
    auto* sequence = context.model.model();
    auto* transaction = railSession (context).transaction.get();
    if (! rail.armed || sequence == nullptr || transaction == nullptr)
        return;
    sequence->removeNotes (std::set<int> (rail.voiceIds.begin(), rail.voiceIds.end()));
    rail.voiceIds.clear();
    std::vector<model::NoteData> voices;
    if (rail.spread > 1e-4)
        voices = engines::buildUnisonVoices (rail.sourceNote, rail.voices, rail.spread, rail.depthEnvelope);
    // With next to no spread, or when the engine returns nothing, the source note stands in alone,
    // so the sketch does not lose it. Its id is cleared, and the one addNote returns is kept
    // instead.
    if (voices.empty())
    {
        voices.push_back (rail.sourceNote);
        voices.back().id = 0;
    }
    // The selection follows the voices, because the ids it held went away with the old stack.
    auto& selection = context.state.selection;
    selection.clear();
    for (auto& voice : voices)
    {
        const int id = sequence->addNote (voice);
        rail.voiceIds.push_back (id);
        selection.notes.insert (id);
    }
    selection.primaryId = rail.voiceIds.empty() ? -1 : rail.voiceIds.front();
    // Remembered so a drag that does not change the spread can skip the rebuild.
    rail.appliedSpread = rail.spread;
    rail.appliedVoiceCount = rail.voices;
    // The voices go out as one publish: the audio thread never plays half a stack.
    transaction->publishStep();
    context.model.syncNotes();
    refreshLayout (context);
    context.state.layoutStale = true;
    context.host.repaintRoll();
}

// Keeps the voices and remembers the count and spread in the preferences. Also called when a press
// lands elsewhere or another key arrives, so leaving the rail keeps the result.
void applyQuickDetune (const RollContext& context)
{
    auto& rail = quickDetuneOf (context);
    if (! rail.armed)
        return;
    if (auto* prefs = context.services.preferences)
    {
        prefs->quickDetuneVoices = juce::jlimit (QuickDetuneState::minVoices, QuickDetuneState::maxVoices, rail.voices);
        prefs->quickDetuneSpread = rail.spread;
        prefs->save();
    }
    auto& selection = context.state.selection;
    selection.clear();
    for (const int id : rail.voiceIds)
        selection.notes.insert (id);
    selection.primaryId = rail.voiceIds.empty() ? -1 : rail.voiceIds.front();
    selection.wholeNoteSelection = true; // the voices show the box the rail was pulled from
    // Moving the pointer out empties the session first; a rebuild triggered during the commit
    // would find no transaction and return.
    if (auto transaction = std::move (railSession (context).transaction))
        transaction->commit();
    endRail (context);
}

// Drops the voices and selects the original note again. It also runs on a model switch and after a
// pull that went nowhere.
void cancelQuickDetune (const RollContext& context)
{
    auto& rail = quickDetuneOf (context);
    if (! rail.armed)
        return;
    const int source = rail.sourceNoteId;
    if (auto transaction = std::move (railSession (context).transaction))
        transaction->cancel();
    // The rolled-back note has to be synced into the roll's list first, or the lookup below would
    // miss it and the selection would stay empty.
    context.model.syncNotes();
    auto& selection = context.state.selection;
    selection.clear();
    if (context.model.notes().findById (source) != nullptr)
    {
        selection.notes.insert (source);
        selection.primaryId = source;
        selection.wholeNoteSelection = true;
    }
    endRail (context);
}

// Tests the buttons, the panel, the points and then the rail, in that order, so a control wins
// over whatever lies beneath it. True means the press is used up.
bool quickDetuneMouseDown (const RollContext& context, const RollPress& press)
{
    auto& rail = quickDetuneOf (context);
    if (! rail.armed || rail.pulling)
        return false;
    refreshLayout (context);
    const auto p = press.point();
    if (rail.applyButton.contains (p))
        return applyQuickDetune (context), true;
    if (rail.cancelButton.contains (p))
        return cancelQuickDetune (context), true;
    if (rail.minusButton.contains (p))
        return stepVoices (context, -1), true;
    if (rail.plusButton.contains (p))
        return stepVoices (context, 1), true;
    // Presses between the buttons are swallowed, so they do not apply the rail or reach the notes
    // below.
    if (rail.panel.contains (p))
        return true;
    auto& env = rail.depthEnvelope;
    if (const int point = railPointNear (rail, p, false); point >= 0)
    {
        // A plain press starts dragging the point; a right or Alt press deletes it. The first and
        // last points are exempt, but the press on them is still taken.
        if (! press.mods.isRightButtonDown() && ! press.mods.isAltDown())
            rail.dragPoint = point;
        else if (point > 0 && point < (int) env.size() - 1)
        {
            env.erase (env.begin() + point);
            rebuildQuickDetuneVoices (context);
        }
        context.host.repaintRoll();
        return true;
    }
    // The band reaches 6 pixels above and below the rail, so points at depth 0 or 1 are easy to
    // place. The size checks guard the divisions below.
    const auto band = rail.rail.expanded (0.0f, 6.0f);
    if (band.contains (p) && rail.rail.getWidth() > 0.0f && rail.rail.getHeight() > 0.0f)
    {
        model::PitchPoint added;
        // The limits keep a new point strictly between the end points at 0 and 1, so these stay
        // first and last after the sort.
        added.time = juce::jlimit (0.001, 0.999, (double) ((p.x - rail.rail.getX()) / rail.rail.getWidth()));
        added.pitch = juce::jlimit (0.0, 1.0, (double) ((rail.rail.getBottom() - p.y) / rail.rail.getHeight()));
        env.push_back (added);
        // The new point was pushed last and the sort is stable, so it follows older points at the
        // same time. The loop keeps the last match, which makes the new point the one the same
        // press goes on dragging.
        std::stable_sort (env.begin(), env.end(), [] (const auto& a, const auto& b) { return a.time < b.time; });
        for (int i = 0; i < (int) env.size(); ++i)
            if (std::abs (env[(size_t) i].time - added.time) <= 1e-9)
                rail.dragPoint = i;
        rebuildQuickDetuneVoices (context);
        return true;
    }
    // A press elsewhere keeps the voices and returns false, so the roll can still handle that
    // press.
    applyQuickDetune (context);
    return false;
}

bool quickDetuneMouseDrag (const RollContext& context, const RollPress& drag)
{
    auto& rail = quickDetuneOf (context);
    if (! rail.armed)
        return false;
    const auto g = context.surface.geometry();
    if (rail.pulling)
    {
        // Only the distance from the note's pitch counts, so pulling up or down gives the same
        // spread.
        double d = std::abs (pitchUnder (g, drag.y) - rail.sourceNote.effectivePitch());
        // Snaps to half semitones unless Ctrl or Command is held: 1.3 becomes 2.6, rounds to 3 and
        // gives 1.5.
        if (! (drag.mods.isCtrlDown() || drag.mods.isCommandDown()))
            d = std::round (d * 2.0) / 2.0;
        // The spread stays within 0 to 12 semitones, and a value that is not finite becomes 0.
        d = std::isfinite (d) ? juce::jlimit (0.0, 12.0, d) : 0.0;
        // Most mouse moves leave a snapped spread unchanged, and this saves a rebuild and a
        // publish for them.
        if (std::abs (d - rail.appliedSpread) > 0.005)
        {
            rail.spread = d;
            rebuildQuickDetuneVoices (context);
        }
        setHint (context, "Detune  " + spreadText (rail) + " st  |  " + juce::String (rail.voices) + " voices (wheel)  |  Ctrl: free cents");
        context.host.repaintRoll();
        return true;
    }
    auto& env = rail.depthEnvelope;
    if (rail.dragPoint < 0 || rail.dragPoint >= (int) env.size())
        return false;
    refreshLayout (context);
    const auto r = rail.rail;
    auto& point = env[(size_t) rail.dragPoint];
    if (r.getHeight() > 0.0f)
        point.pitch = juce::jlimit (0.0, 1.0, (double) ((r.getBottom() - drag.y) / r.getHeight()));
    // End points change depth only. Inner points also move in time but stop 0.005 short of their
    // neighbours: between 0.2 and 0.6 the range is 0.205 to 0.595. That keeps the envelope in time
    // order without sorting, so dragPoint stays valid.
    if (rail.dragPoint > 0 && rail.dragPoint < (int) env.size() - 1 && r.getWidth() > 0.0f)
    {
        const double t = (drag.x - r.getX()) / r.getWidth();
        const double lo = env[(size_t) rail.dragPoint - 1].time + 0.005, hi = env[(size_t) rail.dragPoint + 1].time - 0.005;
        point.time = std::max (lo, std::min (t, hi));
    }
    rebuildQuickDetuneVoices (context);
    return true;
}

bool quickDetuneMouseUp (const RollContext& context)
{
    auto& rail = quickDetuneOf (context);
    if (! rail.armed)
        return false;
    // The first release ends the pull and leaves the rail armed for editing. If the spread is
    // still under 0.01, the press was in effect a click, and the note comes back untouched.
    if (rail.pulling)
    {
        rail.pulling = rail.wheelAnywhere = false;
        if (rail.spread < 0.01)
        {
            cancelQuickDetune (context);
            return true;
        }
        setHint (context, "Detune armed  |  drag rail points: depth  |  click rail: add  |  wheel: voices  |  Enter: apply  |  Esc: cancel");
    }
    rail.dragPoint = -1;
    context.host.repaintRoll();
    return true;
}

bool quickDetuneMouseMove (const RollContext& context, const RollPress& pointer)
{
    auto& rail = quickDetuneOf (context);
    if (! rail.armed)
        return false;
    refreshLayout (context);
    const auto p = pointer.point();
    // Takes the highest index because later points are painted over earlier ones, so the visible
    // one lights up.
    rail.hoverPoint = railPointNear (rail, p, true);
    const bool over = rail.hoverPoint >= 0 || rail.rail.contains (p) || rail.panel.contains (p);
    if (over)
        context.host.setRollCursor (juce::MouseCursor::PointingHandCursor);
    else
        rollcursors::showRestingCursor (context);
    context.host.repaintRoll();
    return over;
}

bool quickDetuneKeyPressed (const RollContext& context, const juce::KeyPress& key)
{
    auto& rail = quickDetuneOf (context);
    if (! rail.armed)
        return false;
    const int code = key.getKeyCode();
    if (code == juce::KeyPress::returnKey)
        return applyQuickDetune (context), true;
    if (code == juce::KeyPress::escapeKey)
        return cancelQuickDetune (context), true;
    if (code == juce::KeyPress::upKey)
        return stepVoices (context, 1), true;
    if (code == juce::KeyPress::downKey)
        return stepVoices (context, -1), true;
    // Any other key edits the sketch as usual once the voices are kept, so an undo or a delete
    // never lands inside the rail's open step.
    applyQuickDetune (context);
    return false;
}

// Works from its own layout and leaves the state unchanged. Returns the area covered by the rail
// and its panel, with a margin.
juce::Rectangle<int> drawQuickDetune (const RollPaintContext& c, const QuickDetuneState& rail)
{
    if (! rail.armed)
        return {};
    auto& g = c.g;
    const auto& geo = c.geometry;
    const float k = geo.uiScale();
    const auto grid = geo.noteGridArea();
    const auto layout = layoutQuickDetune (rail, geo);
    const auto r = layout.rail;
    {
        // The clip holds for this block only, so the rail stays inside the grid while the panel,
        // drawn after it, is not cut off.
        juce::Graphics::ScopedSaveState save (g);
        g.reduceClipRegion (grid.toNearestInt());
        // The guide shows the pull as a bracket from the note's pitch to the spread, on the side
        // the pull came from.
        if (rail.pulling && rail.spread > 0.0)
        {
            const double pitch = rail.sourceNote.effectivePitch();
            const float half = geo.rowHeight() * 0.5f;
            const float gx = r.getX() - 8.0f * k;
            const float y0 = geo.pitchToY (pitch) + half;
            const float y1 = geo.pitchToY (rail.pullFromTop ? pitch + rail.spread : pitch - rail.spread) + half;
            g.setColour (railAmber.withAlpha (0.9f));
            g.drawLine (gx, y0, gx, y1, 1.6f);
            g.drawLine (gx - 4.0f * k, y0, gx + 4.0f * k, y0, 1.6f);
            g.drawLine (gx - 4.0f * k, y1, gx + 4.0f * k, y1, 1.6f);
        }
        // The body is trimmed to the visible grid and kept at least 10 units wide, while the
        // points use the full rail, so they stay at their beats when the note is partly scrolled
        // off.
        const float bodyLeft = std::max (grid.getX() + 2.0f * k, r.getX());
        const float bodyRight = std::max (bodyLeft + 10.0f * k, std::min (grid.getRight() - 2.0f * k, r.getRight()));
        const juce::Rectangle<float> body (bodyLeft, r.getY(), bodyRight - bodyLeft, r.getHeight());
        g.setColour (juce::Colour (0xe00b111c));
        g.fillRoundedRectangle (body, 4.0f);
        g.setColour (railAmber.withAlpha ((juce::uint8) 0x73));
        g.drawRoundedRectangle (body, 4.0f, 0.8f);

        juce::Path curve, area;
        std::vector<juce::Point<float>> at;
        for (const auto& p : rail.depthEnvelope)
            at.push_back ({ r.getX() + (float) p.time * r.getWidth(), r.getBottom() - (float) juce::jlimit (0.0, 1.0, p.pitch) * r.getHeight() });
        if (! at.empty())
        {
            curve.startNewSubPath (at.front());
            // The fill starts and ends on the rail's bottom edge, under the first and last points,
            // so it closes into the area below the curve.
            area.startNewSubPath (at.front().x, r.getBottom());
            for (const auto& p : at)
            {
                curve.lineTo (p);
                area.lineTo (p);
            }
            area.lineTo (at.back().x, r.getBottom());
            area.closeSubPath();
            g.setColour (railAmber.withAlpha ((juce::uint8) 0x2e));
            g.fillPath (area);
            g.setColour (railAmber.withAlpha ((juce::uint8) 0xf2));
            g.strokePath (curve, juce::PathStrokeType (1.6f));
        }
        for (int i = 0; i < (int) at.size(); ++i)
        {
            const bool hot = i == rail.hoverPoint || i == rail.dragPoint;
            const float radius = (hot ? 6.5f : 5.0f) * k;
            g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x80));
            g.fillEllipse (at[(size_t) i].x - radius, at[(size_t) i].y - radius + 1.0f, radius * 2, radius * 2);
            g.setColour (juce::Colours::white);
            g.fillEllipse (at[(size_t) i].x - radius, at[(size_t) i].y - radius, radius * 2, radius * 2);
            g.setColour (hot ? juce::Colour (0xfffbbf24) : railAmber);
            g.drawEllipse (at[(size_t) i].x - radius, at[(size_t) i].y - radius, radius * 2, radius * 2, 1.4f);
        }
        g.setColour (juce::Colour (0xfffde68a));
        g.setFont (uikit::uiCondensedFontSemiBold (8.5f));
        const juce::String dot (juce::CharPointer_UTF8 ("\xc2\xb7"));
        g.drawText ("DETUNE  " + spreadText (rail) + " st  " + dot + "  " + juce::String (rail.voices) + " voices  " + dot + "  depth",
                    juce::Rectangle<float> (r.getX() + 6.0f * k, r.getY(), r.getWidth() - 12.0f * k, 18.0f * k),
                    juce::Justification::centredLeft, false);
    }
    const auto panel = layout.panel;
    g.setColour (juce::Colour (0x55000000));
    g.fillRoundedRectangle (panel.translated (0.0f, 2.0f), 6.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xf4141c2c), panel.getX(), panel.getY(), juce::Colour (0xf40b111c),
                                             panel.getX(), panel.getBottom(), false));
    g.fillRoundedRectangle (panel, 6.0f);
    g.setColour (juce::Colour (0x2affffff));
    g.drawRoundedRectangle (panel, 6.0f, 1.0f);
    const juce::String minus (juce::CharPointer_UTF8 ("\xe2\x88\x92"));
    drawButton (g, layout.minus, minus, railAmber, false);
    drawButton (g, layout.count, juce::String (rail.voices) + " VOICES", railAmber, true);
    drawButton (g, layout.plus, "+", railAmber, false);
    drawButton (g, layout.apply, "APPLY  Enter", c.themes.accent(), true);
    drawButton (g, layout.cancel, "CANCEL  Esc", railAmber, false);
    // The margin of 12 takes in the guide's ticks, which reach 8 plus 4 units left of the rail.
    return r.getUnion (panel).expanded (12.0f * k).getSmallestIntegerContainer();
}
} // namespace quickdetune
} // namespace glimmerkey::pianoroll
