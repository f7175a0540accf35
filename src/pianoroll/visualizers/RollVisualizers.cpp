/*
 * Opens, feeds and closes the oscilloscope panels that float over the roll. Each panel pulls its
 * data through callbacks that read the roll's notes, selection, transport and held MIDI input at
 * the moment of the call, so nothing is pushed to it when the roll changes. The panels share one
 * input object, made when first needed, whose feed is switched on as a panel opens and off when
 * the last one closes. A panel's own close request is deferred to the message loop, while the
 * roll's closing paths tear panels down at once.
 */
#include "pianoroll/visualizers/RollVisualizers.h"

#include "windows/oscilloscope/Oscilloscope.h"

#include "pianoroll/core/KeySpellingCache.h"
#include "pianoroll/core/OpenStamps.h"
#include "pianoroll/core/OutOfMemoryRefusal.h"
#include "pianoroll/core/PitchNaming.h"
#include "pianoroll/core/RollCommandTable.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/engines/SoundingNotes.h"
#include "pianoroll/stamps/StampChordOffer.h"
#include "prefs/ShortcutRegistry.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingFeeds.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
// Equal-tempered frequency of a pitch in semitones, where 69 is 440 Hz: 57 gives 440 * 2^-1 = 220.
// Fractions are allowed, so bent pitches need no rounding.
double hzOf (double pitch)
{
    return 440.0 * std::pow (2.0, (pitch - 69.0) / 12.0);
}
} // namespace

RollVisualizers::RollVisualizers (const RollContext& context, juce::Component& roll) : ctx (context), rollComponent (roll)
{
}

// The panels are children of the roll's component but owned here, so each is detached before
// `panels.clear()` destroys it.
RollVisualizers::~RollVisualizers()
{
    for (auto& panel : panels)
    {
        panel->active = false;
        rollComponent.removeChildComponent (panel.get());
    }
    panels.clear();
}

//==============================================================================
double RollVisualizers::playheadBeat() const
{
    return ctx.state.transport.playheadBeat.load();
}

// Evaluates the note's pitch curve at the playhead, so the result follows a bend during playback.
// An id without a note gives 0.
float RollVisualizers::noteFrequency (int noteId) const
{
    const auto* note = ctx.model.notes().findById (noteId);
    if (note == nullptr)
        return 0.0f;
    return (float) hzOf (note->noteNumber + note->pitchAt (playheadBeat()));
}

// The primary note wins, then the lowest selected id. Ids whose note no longer exists are passed
// over, and { -1, -1 } means there is nothing to focus on.
std::pair<int, int> RollVisualizers::focusedNote() const
{
    const auto& notes = ctx.model.notes();
    const auto& selection = ctx.state.selection;
    if (selection.primaryId >= 0)
        if (const auto* note = notes.findById (selection.primaryId))
            return { note->id, note->noteNumber };
    for (int id : selection.notes) // ascending ids
        if (const auto* note = notes.findById (id))
            return { note->id, note->noteNumber };
    return { -1, -1 };
}

std::vector<double> RollVisualizers::stampChordPitches (const std::vector<model::NoteData>& chord)
{
    std::vector<double> pitches;
    for (const auto& note : chord)
        pitches.push_back (note.noteNumber + note.microPitch + note.pitchAt (note.startBeat));
    std::sort (pitches.begin(), pitches.end());
    std::vector<double> kept;
    // Sorting has put near-equal pitches side by side, so comparing with the last kept one is
    // enough: 60, 60.00005, 64 becomes 60, 64.
    for (double p : pitches)
        if (kept.empty() || std::abs (p - kept.back()) >= 0.0001)
            kept.push_back (p);
    // The list is ascending, so a larger chord loses its highest pitches.
    if (kept.size() > 8)
        kept.resize (8);
    return kept;
}

// With the stamp tool chosen, the chord on offer takes precedence; an empty offer falls through to
// what sounds at the playhead.
std::vector<double> RollVisualizers::chordPitches() const
{
    if (ctx.state.tool.tool == toolStamp)
    {
        auto pitches = stampChordPitches (stampOfferedChord (ctx));
        if (! pitches.empty())
            return pitches;
    }
    return playheadPitches();
}

// `present` is set only when the processor offers feeds, which lets the reader tell no input
// source from one with no keys held.
HeldInput RollVisualizers::heldInput() const
{
    HeldInput held;
    if (auto* feeds = processor::feedsFacet (ctx.services.processor))
    {
        // One pitch per channel of what the MIDI input holds, its bend included.
        const auto input = feeds->soundingPitches();
        held.present = true;
        held.channelMask = input.channels;
        for (std::size_t channel = 0; channel < held.pitch.size(); ++channel)
            held.pitch[channel] = input.pitch[channel];
    }
    return held;
}

std::vector<double> RollVisualizers::playheadPitches() const
{
    std::vector<double> pitches;
    for (const auto& s : sounding.atPlayhead (ctx.model.notes(), ctx.model.copiedVersion(), byTime, ctx.state.transport.playing.load(),
                                              playheadBeat(), heldInput(), ctx.state.selection.notes, ctx.state.selection.primaryId))
        pitches.push_back (s.pitch);
    return pitches;
}

std::vector<windows::GrooveHit> RollVisualizers::grooveHits (double from, double to) const
{
    std::vector<windows::GrooveHit> hits;
    // Written as a negation so that a NaN bound is turned away along with a reversed range.
    if (! (from <= to))
        return hits;
    // The time index is shared with `playheadPitches` and must match the current copy of the notes
    // before it is queried.
    byTime.refresh (ctx.model.notes(), ctx.model.copiedVersion());
    byTime.query (ctx.model.notes(), from, to, found); // in the model's order
    for (const auto* n : found)
    {
        const auto& note = *n;
        // The window excludes `from` and includes `to`, so back-to-back calls report a note once:
        // a start at 1.5 belongs to (1.0, 1.5] and not to (1.5, 2.0].
        if (note.ghosted || ! (note.startBeat > from && note.startBeat <= to))
            continue;
        windows::GrooveHit hit;
        // Position within the beat: a start at 2.75 gives 0.75, and `floor` keeps a negative start
        // in range too, -0.25 also giving 0.75.
        hit.phase = (float) (note.startBeat - std::floor (note.startBeat));
        hit.velocity = juce::jlimit (0.0f, 1.0f, note.velocity / 127.0f);
        hit.start = note.startBeat;
        hit.end = note.startBeat + note.lengthBeats;
        hits.push_back (hit);
    }
    return hits;
}

//==============================================================================
void RollVisualizers::installSources (windows::Oscilloscope& panel)
{
    panel.playheadBeat = [this] { return playheadBeat(); };
    panel.noteFrequency = [this] (int id) { return noteFrequency (id); };
    panel.focusedNote = [this] { return focusedNote(); };
    panel.chordPitches = [this] { return chordPitches(); };
    panel.grooveHitsBetween = [this] (double from, double to) { return grooveHits (from, to); };
    panel.noteName = [this] (int number) { return spellNoteName (ctx.spelling.current(), number, 0); };
    panel.refuseForLackOfMemory = [this] { outOfMemory::refuse (ctx); };
    // A weak reference lets the deferred close find out whether this object still exists before it
    // touches `this`.
    const std::weak_ptr<int> token = alive;
    auto* target = &panel;
    panel.onClose = [this, token, target] {
        // The request comes from inside the panel: it is closed once the call has returned.
        juce::Component::SafePointer<juce::Component> roll (&rollComponent);
        // Closing at once would destroy the panel, and this very callback with it, while it is
        // still running. `target` serves only as a key to look up, so a panel closed in the
        // meantime is simply not found.
        juce::MessageManager::callAsync ([this, token, target, roll] {
            if (! token.expired() && roll != nullptr)
                closeVisualizer (target);
        });
    };
}

// Does nothing once `maxPanels` are open or when there is no processor to listen to.
void RollVisualizers::addVisualizer (bool fromShortcut)
{
    auto* processor = ctx.services.processor;
    if (count() >= maxPanels || processor == nullptr)
        return;
    if (inputs == nullptr)
        inputs = std::make_unique<windows::ProcessorScopeInputs> (*processor);

    auto panel = std::make_unique<windows::Oscilloscope> (*ctx.services.preferences, *ctx.services.themes, inputs.get());
    installSources (*panel);

    const float s = ctx.surface.uiScale();
    const auto grid = ctx.surface.geometry().noteGridArea();
    const int k = count();
    // At scale 1 a grid 1000 wide gives the full 420, while one 300 wide gives 260, keeping a
    // margin of 40.
    const int width = (int) std::min (grid.getWidth() - (float) (int) (40.0f * s), (float) (int) (420.0f * s));
    const int height = (int) (220.0f * s);
    // Cascades the panels: with two already open, the third is shifted by 52 at scale 1, both
    // across and down.
    const int step = (int) (26.0f * s) * k;
    const int left = step + (int) (grid.getX() + grid.getWidth() / 2.0f) - width / 2;
    const int top = step + (int) grid.getY() + (int) (30.0f * s);
    // A grid narrower than the margin makes the width zero or negative, hence the floor of 1.
    panel->setBounds (left, top, std::max (1, width), height);

    const auto& notes = ctx.model.notes();
    const auto lockTo = [&] (int id) {
        panel->setLockedNoteId (id);
        if (const auto* note = notes.findById (id))
            panel->setLockedFrequency ((float) hzOf (note->noteNumber), note->noteNumber);
    };
    if (ctx.state.selection.primaryId >= 0)
        lockTo (ctx.state.selection.primaryId);

    panel->embedded = true;
    // Stacked with the roll's dialogs: Escape closes the topmost visualizer as its cross does.
    markRollDialog (*panel, [this, target = panel.get()] { closeVisualizer (target); });
    rollComponent.addAndMakeVisible (*panel);
    panel->toFront (false);
    inputs->setFeedEnabled (true);
    panel->startTimer (16);
    // Runs after the primary note's lock and replaces it: with 3 and 7 selected and 7 primary, the
    // shortcut locks to 3.
    if (fromShortcut && ! ctx.state.selection.notes.empty())
        lockTo (*ctx.state.selection.notes.begin());
    panels.push_back (std::move (panel));
    rollComponent.repaint();
}

// A pointer that is not in the list is ignored, so repeated close requests for one panel are
// harmless.
void RollVisualizers::closeVisualizer (windows::Oscilloscope* panel)
{
    const auto found = std::find_if (panels.begin(), panels.end(), [panel] (const auto& p) { return p.get() == panel; });
    if (found == panels.end())
        return;
    // Taken out of the list first, so `count()` and the emptiness test below already exclude it.
    auto owned = std::move (*found);
    panels.erase (found);
    owned->active = false;
    owned->stopTimer();
    owned->setVisible (false);
    rollComponent.removeChildComponent (owned.get());
    // Destroyed before the feed is switched off, since the panel was built on `inputs`.
    owned.reset();
    if (panels.empty() && inputs != nullptr)
        inputs->setFeedEnabled (false);
    rollComponent.repaint();
}

void RollVisualizers::closeAllVisualizers()
{
    for (auto& panel : panels)
    {
        panel->active = false;
        panel->stopTimer();
        panel->setVisible (false);
        rollComponent.removeChildComponent (panel.get());
    }
    panels.clear();
    if (auto* processor = ctx.services.processor)
    {
        // Made even if no panel was ever opened, so that the feed is explicitly turned off in that
        // case too.
        if (inputs == nullptr)
            inputs = std::make_unique<windows::ProcessorScopeInputs> (*processor);
        inputs->setFeedEnabled (false);
    }
    rollComponent.repaint();
}

juce::String RollVisualizers::menuLabel() const
{
    if (panels.empty())
        return "Visualizer  (O)";
    return "New Visualizer  (O)  -  " + juce::String (count()) + " open";
}

void RollVisualizers::registerCommands (RollCommandTable& table)
{
    // Shift may come from the key press itself or from the host's current modifiers; either one
    // closes all panels instead of adding another.
    table.addAction ("toggleOscilloscope", [this] (const RollContext& c, const juce::KeyPress& key) {
        if (key.getModifiers().isShiftDown() || c.host.currentModifiers().isShiftDown())
            closeAllVisualizers();
        else
            addVisualizer (true);
        return true;
    });
}
} // namespace glimmerkey::pianoroll
