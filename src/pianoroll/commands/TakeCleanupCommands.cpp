#include "pianoroll/commands/TakeCleanupCommands.h"

#include "model/NotePitchEdits.h"
#include "model/NotePrefetch.h"
#include "model/NoteSequence.h"
#include "model/sequence/ForkJoin.h"
#include "model/sequence/LateRelease.h"
#include "model/sequence/NoteStore.h"
#include "pianoroll/core/PitchGrid.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/keys/KeyEdits.h"
#include "voice/takes/LFODetect.h"
#include "voice/takes/TakePolish.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace glimmerkey::pianoroll::takecleanup
{
namespace
{
/** Why the search on one note captured nothing, the first reason that fits. */
juce::String whyNoCapture (const voice::LFODetect::Stats& s)
{
    if (s.extremaCount < 7)
        return "No capture: only " + juce::String (s.extremaCount) + " swings detected";
    if (s.candidateCount > 0 && s.bestError < 0.0)
        return "No capture: no steady vibrato found";
    if (s.candidateCount > 0)
        return "No capture: fit off by " + juce::String (s.bestError * 100.0) + " cents (allowed "
               + juce::String (s.bestTolerance * 100.0) + ")";
    if (s.irregularRuns == 0)
        return "No capture: longest steady run " + juce::String (s.longestRun / 2) + " cycles (need 3)";
    return "No capture: wobble too irregular (period spread)";
}

/** A note the clean-up works on, and the note as the command leaves it. */
struct Worked
{
    int id = -1;
    const model::NoteData* source = nullptr; ///< in the roll's copy, which stays put until the edit is made
    model::NoteData result;
    model::NoteStore::Cell cell; ///< a copy of a whole `result`, made beside it, for the store to take over
    voice::LFODetect::Stats stats;
    int captured = 0;
    bool changed = false;
    /** `result` holds only what the clean-up reads and changes: the pitch curve and its LFOs. */
    bool curveOnly = false;
};

/** The sequence's version the roll's copy was taken at (just synced). */
std::uint64_t versionOf (const RollContext& context)
{
    const auto* sequence = context.model.model();
    return sequence != nullptr ? sequence->version() : 0;
}

/** The notes still there (one that went while the menu was open is skipped). */
std::vector<Worked> notesOf (const RollContext& context, const std::vector<int>& ids)
{
    std::vector<Worked> out;
    out.reserve (ids.size());
    for (const int id : ids)
        if (const auto* source = context.model.notes().findById (id))
        {
            Worked w;
            w.id = id;
            w.source = source;
            out.push_back (std::move (w));
        }
    return out;
}

/** After a clean-up found a new curve and LFOs on `note`, which had `previousCount` points: the
    note as the sequence's own edits leave it, the curve set and then each LFO added. */
void settleFound (model::NoteData& note, std::size_t previousCount)
{
    auto points = std::move (note.pitchPoints);
    auto lfos = std::move (note.pitchLfos);
    note.pitchLfos.clear();
    model::pitchedits::takePitchCurve (note, std::move (points), previousCount);
    for (auto& lfo : lfos)
        model::pitchedits::addPitchLfo (note, std::move (lfo));
}

/** The note takes the curve and LFOs a vibrato search found on it, as the sequence's own edits
    leave it: the curve set and then each LFO added. The search only finds on notes without LFOs,
    so the found list is all new. */
void takeFound (model::NoteData& note, std::vector<model::PitchPoint>&& points, std::vector<model::PitchLfo>&& lfos)
{
    const auto previousCount = note.pitchPoints.size();
    note.pitchLfos.clear();
    model::pitchedits::takePitchCurve (note, std::move (points), previousCount);
    for (auto& lfo : lfos)
        model::pitchedits::addPitchLfo (note, std::move (lfo));
}

/** Steady vibrato captured as LFOs on the note; the number captured. */
int captureVibrato (model::NoteData& note, voice::LFODetect::Stats* stats)
{
    std::vector<model::PitchPoint> points;
    std::vector<model::PitchLfo> lfos;
    const int captured = voice::LFODetect::find (note, voice::LFODetect::Options::standard(), stats, points, lfos);
    if (captured > 0)
        takeFound (note, std::move (points), std::move (lfos));
    return captured;
}

/** The note's curve polished; whether it changed. Its LFOs go and come back from the polished
    copy, whose anchors fit its new points: the old ones would otherwise be re-anchored onto points
    they never had. */
bool polishNote (model::NoteData& note, double gridBeats, const voice::TakePolishParams& params)
{
    const auto previousCount = note.pitchPoints.size();
    if (! voice::TakePolish (note, gridBeats, params))
        return false;
    settleFound (note, previousCount);
    return true;
}

/** What the work leaves (the notes the command replaced: thousands of notes' curves) is freed
    on the release thread. */
void releaseWork (std::vector<Worked>& work)
{
    model::LateRelease::shared().release (std::move (work));
    work.clear();
}

/** The sequence takes over the worked notes `which`, each whole result with its cell, in one
    publication: nothing is copied again here. The notes must not have changed since the work
    started. */
void adoptResults (model::NoteSequence& sequence, std::vector<Worked>& work, const std::vector<std::size_t>& which)
{
    std::vector<int> ids;
    std::vector<model::NoteSequence::AdoptedNote> adopted;
    ids.reserve (which.size());
    adopted.reserve (which.size());
    for (const auto i : which)
    {
        ids.push_back (work[i].id);
        adopted.push_back ({ &work[i].result, std::move (work[i].cell) }); // the old notes come back in the work
    }
    sequence.adoptNotes (ids, adopted);
}

/** Writes the results of the worked notes `which` in place, in one publication. When the notes
    changed since the work started (`asWorkedOn` false), `clean` runs on each note itself. */
template <typename Clean>
void writeResults (model::NoteSequence& sequence, std::vector<Worked>& work, const std::vector<std::size_t>& which,
                   bool asWorkedOn, Clean&& clean)
{
    std::vector<int> ids;
    ids.reserve (which.size());
    for (const auto i : which)
        ids.push_back (work[i].id);
    sequence.rewriteNotes (ids, [&] (std::size_t k, model::NoteData& note) {
        auto& w = work[which[k]];
        if (asWorkedOn && w.curveOnly)
        {
            std::swap (note.pitchPoints, w.result.pitchPoints);
            std::swap (note.pitchLfos, w.result.pitchLfos);
        }
        else if (asWorkedOn)
            std::swap (note, w.result); // the old lists are freed with the work
        else
            clean (note);
    });
}
} // namespace

std::vector<int> targetIds (const RollContext& context, int clicked)
{
    const auto& selection = context.state.selection.notes;
    if (selection.contains (clicked))
        return selection.toVector();
    return { clicked };
}

int convertVibratoToLfo (const RollContext& context, const std::vector<int>& ids, int clicked)
{
    context.model.syncNotes();
    const auto syncedVersion = versionOf (context);
    auto work = notesOf (context, ids);
    // Each note's search reads its note and writes only its own copy: they run side by side. The
    // search leaves the note as it is, so only a note it captured on is copied.
    model::ForkJoin::shared().run (work.size(), [&work] (std::size_t i) {
        auto& w = work[i];
        // The search reads every point at once: the next item (usually this thread's next) is
        // asked for ahead, or it would wait on memory point after point.
        if (i + 1 < work.size())
            model::prefetchPitchCurve (*work[i + 1].source);
        std::vector<model::PitchPoint> points;
        std::vector<model::PitchLfo> lfos;
        w.captured = voice::LFODetect::find (*w.source, voice::LFODetect::Options::standard(), &w.stats, points, lfos);
        if (w.captured <= 0)
            return;
        w.result = *w.source;
        takeFound (w.result, std::move (points), std::move (lfos));
        w.cell = model::NoteStore::makeCell (w.result);
    });
    int total = 0, notesCaptured = 0;
    voice::LFODetect::Stats clickedStats;
    std::vector<std::size_t> captured;
    for (std::size_t i = 0; i < work.size(); ++i)
    {
        const auto& w = work[i];
        if (w.id == clicked)
            clickedStats = w.stats;
        if (w.captured <= 0)
            continue;
        captured.push_back (i);
        total += w.captured;
        ++notesCaptured;
    }
    keyedits::asOneStep (context, [&] (model::NoteSequence& sequence) {
        if (captured.empty())
            return false;
        if (sequence.version() == syncedVersion)
            adoptResults (sequence, work, captured);
        else
            writeResults (sequence, work, captured, false, [] (model::NoteData& note) { captureVibrato (note, nullptr); });
        return true;
    });
    releaseWork (work);

    context.model.syncNotes();
    const int count = (int) ids.size();
    if (total >= 1)
    {
        juce::String text = juce::String (total) + (total == 1 ? " LFO captured" : " LFOs captured");
        if (count > 1)
            text << " on " << notesCaptured << " of " << count << " notes";
        context.showToast (text, 4000);
    }
    else if (count > 1)
        context.showToast ("No capture: no steady vibrato found on the selected notes", 6000);
    else
        context.showToast (whyNoCapture (clickedStats), 6000);
    return total;
}

int polishTake (const RollContext& context, const std::vector<int>& ids)
{
    context.model.syncNotes();
    voice::TakePolishParams params;
    params.levelStep = PitchGrid (context.state.grid, context.state.scale).step();
    constexpr double gridBeats = 0.25;
    const auto syncedVersion = versionOf (context);
    auto work = notesOf (context, ids);
    model::ForkJoin::shared().run (work.size(), [&work, &params] (std::size_t i) {
        auto& w = work[i];
        // The polish reads the note as it is; only a note it changes is copied, and then without
        // the curve it replaces.
        std::vector<model::PitchPoint> curve;
        w.changed = voice::polishedPitchCurve (*w.source, gridBeats, params, curve);
        if (! w.changed)
            return;
        // The polish changes the curve and pitch LFOs; the LFOs' anchors only reach the expression
        // LFOs and the chop range when the note has those.
        w.curveOnly = w.source->expressionLfos.empty() && ! w.source->chopOn;
        if (w.curveOnly)
        {
            w.result.startBeat = w.source->startBeat;
            w.result.lengthBeats = w.source->lengthBeats;
            w.result.pitchLfos = w.source->pitchLfos;
        }
        else
        {
            w.result = *w.source;
        }
        voice::takePolishedCurve (w.result, std::move (curve));
        settleFound (w.result, w.source->pitchPoints.size());
    });
    std::vector<std::size_t> which;
    std::vector<int> withLfos;
    for (std::size_t i = 0; i < work.size(); ++i)
        if (work[i].changed)
        {
            which.push_back (i);
            if (! work[i].result.pitchLfos.empty())
                withLfos.push_back (work[i].id);
        }
    keyedits::asOneStep (context, [&] (model::NoteSequence& sequence) {
        if (which.empty())
            return false;
        writeResults (sequence, work, which, sequence.version() == syncedVersion,
                      [&] (model::NoteData& note) { polishNote (note, gridBeats, params); });
        return true;
    });
    // Each note left one old curve behind: freeing them here costs less than waking the helpers.
    work.clear();
    // A note without LFOs has nothing to re-anchor.
    for (const int id : withLfos)
        context.hooks.reanchorNoteLfos (id);
    context.model.syncNotes();
    const int count = (int) ids.size(), n = (int) which.size();
    if (n == 0)
        context.showToast (count == 1 ? "Nothing to polish on this note" : "Nothing to polish on these notes", 4000);
    else if (count == 1)
        context.showToast ("Polished: 12TET levels, easy glides", 4000);
    else
        context.showToast ("Polished " + juce::String (n) + " of " + juce::String (count) + " notes: 12TET levels, easy glides", 4000);
    return n;
}
} // namespace glimmerkey::pianoroll::takecleanup
