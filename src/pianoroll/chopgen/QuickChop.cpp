#include "pianoroll/chopgen/QuickChop.h"

#include "pianoroll/chopgen/QuickChopJob.h"

#include "model/ChoppedPart.h"
#include "model/CurveEvaluation.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/NoteCountLimit.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/keys/KeyEdits.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace glimmerkey::pianoroll::quickChop
{
namespace
{
using model::NoteData;
using model::PitchPoint;

/** The speed of the remembered curve at x: straight segments, the ends held to 0..1 and the
    inside to 0.05..4. */
double speedAt (const std::vector<PitchPoint>& c, double x)
{
    if (c.size() < 2)
        return 1.0;
    if (x <= c.front().time)
        return juce::jlimit (0.0, 1.0, c.front().pitch);
    if (x >= c.back().time)
        return juce::jlimit (0.0, 1.0, c.back().pitch);
    for (size_t i = 0; i + 1 < c.size(); ++i)
    {
        const auto& a = c[i];
        const auto& b = c[i + 1];
        if (a.time <= x && x <= b.time)
        {
            if (b.time - a.time < 1e-4)
                return juce::jlimit (0.0, 1.0, a.pitch);
            return juce::jlimit (0.05, 4.0, a.pitch + (b.pitch - a.pitch) * (x - a.time) / (b.time - a.time));
        }
    }
    return 1.0;
}

double curveAt (const std::vector<PitchPoint>& c, double x)
{
    const double v = model::evaluateLfoEnvelope (c, x);
    return std::isfinite (v) ? juce::jlimit (0.0, 1.0, v) : 1.0;
}

/** The source's pitch curve over a..b of the note, mapped onto 0..1 of the part. */
std::vector<PitchPoint> pitchOver (const NoteData& source, double a, double b, double innerFrom, double innerTo)
{
    const auto& P = source.pitchPoints;
    std::vector<PitchPoint> out;
    if (P.empty())
        return out;
    const double span = b - a;
    out.push_back ({ 0.0, model::evaluatePitchCurve (P, a) });
    for (const auto& p : P)
        if (p.time > innerFrom && p.time < innerTo)
            out.push_back ({ span > 0.0 ? juce::jlimit (0.0, 1.0, (p.time - a) / span) : 0.0, p.pitch });
    out.push_back ({ 1.0, model::evaluatePitchCurve (P, b) });
    return out;
}
} // namespace

std::vector<double> boundaries (const LastChop& chop)
{
    double W[257] {};
    for (int k = 0; k < 256; ++k)
        W[k + 1] = W[k] + speedAt (chop.speedCurve, (k + 0.5) / 256.0) / 256.0;
    const double total = W[256];
    std::vector<double> p;
    if (total < 0.001)
        return p;
    const int N = juce::jlimit (2, 256, chop.slices);
    p.reserve ((size_t) N + 1);
    for (int i = 0; i <= N; ++i)
    {
        const double target = total * i / N;
        double at = 1.0;
        for (int k = 0; k < 256; ++k)
            if (W[k + 1] >= target)
            {
                at = (k + (target - W[k]) / (W[k + 1] - W[k] + 1e-12)) / 256.0;
                break;
            }
        p.push_back (at);
    }
    return p;
}

std::vector<NoteData> chopNote (const NoteData& source, const LastChop& chop, const std::vector<double>& p, double r0, double r1)
{
    std::vector<NoteData> out;
    if (p.size() < 2)
        return out;
    const double h = source.startBeat, l = source.lengthBeats, span = r1 - r0;
    const double gap = juce::jlimit (0.0, 0.99, chop.gap);
    if (r0 > 0.001)
    {
        auto before = model::choppedPartOf (source, h, l * r0, source.velocity);
        before.pitchPoints = pitchOver (source, 0.0, r0, 0.001, r0 - 0.001);
        out.push_back (std::move (before));
    }
    for (size_t i = 0; i + 1 < p.size(); ++i)
    {
        const double u = p[i], w = p[i + 1], mid = (u + w) / 2.0;
        double g = gap;
        if (chop.gapCurve.size() >= 2)
            g *= curveAt (chop.gapCurve, mid);
        const double s = u * span + r0;
        const double e = std::max (0.001, (1.0 - g) * (w * span + r0 - s));
        int velocity = source.velocity;
        if (! chop.velocityCurve.empty())
            velocity = juce::jlimit (1, 127, (int) std::round (velocity * curveAt (chop.velocityCurve, mid)));
        auto slice = model::choppedPartOf (source, h + s * l, e * l, velocity);
        slice.pitchPoints = pitchOver (source, s, s + e, s + 0.001, s + e - 0.001);
        out.push_back (std::move (slice));
    }
    if (r1 < 0.999)
    {
        auto after = model::choppedPartOf (source, h + r1 * l, (1.0 - r1) * l, source.velocity);
        after.pitchPoints = pitchOver (source, r1, 1.0, r1 + 0.001, 0.999);
        out.push_back (std::move (after));
    }
    return out;
}

namespace
{
/** The chop of the notes of `chosen` over r0..r1 of each, baked here as one undo step; the new
    notes become the selection. */
void chopNotesOver (const RollContext& context, const std::set<int>& chosen, const LastChop& chop, double r0, double r1)
{
    const auto cuts = boundaries (chop);
    context.model.syncNotes();
    const auto& notes = context.model.notes();
    std::set<int> sources;
    std::vector<NoteData> made;
    if (! cuts.empty())
        for (const auto& note : notes)
            if (chosen.count (note.id) != 0)
            {
                sources.insert (note.id);
                auto parts = chopNote (note, chop, cuts, r0, r1);
                made.insert (made.end(), std::make_move_iterator (parts.begin()), std::make_move_iterator (parts.end()));
            }
    std::set<int> newIds;
    // A speed curve that leaves no time chops nothing (and records no step).
    keyedits::asOneStep (context, [&] (model::NoteSequence& sequence) {
        if (sources.empty())
            return false;
        // Moved in: a chop of every note of a big sketch makes several times its notes, and a
        // copy of them all beside these would be held until the step ends.
        newIds = sequence.replaceNotesWithNew (sources, std::move (made));
        return true;
    });
    if (sources.empty())
        return;
    auto& sel = context.state.selection;
    sel.clear();
    for (const int id : newIds)
        sel.notes.insert (id);
    if (! newIds.empty())
        sel.primaryId = *newIds.begin();
    context.model.syncNotes();
    context.host.repaintRoll();
}
} // namespace

void chopNotes (const RollContext& context, const std::set<int>& chosen, const LastChop& chop)
{
    // Made of the notes as they stand now, which may be more than there were at the press: the
    // note limit is asked again before any part is made.
    const auto cuts = boundaries (chop);
    if (cuts.empty())
        return;
    context.model.syncNotes();
    std::size_t chopping = 0;
    for (const auto& note : context.model.notes())
        chopping += chosen.count (note.id) != 0 ? 1 : 0;
    if (! noteLimit::allows (context, noteLimit::notesAfter (context, chopping, chopping * (cuts.size() - 1))))
        return;
    chopNotesOver (context, chosen, chop, 0.0, 1.0);
}

void repeatLastChop (const RollContext& context, const std::function<void()>& openDialog)
{
    const auto& selection = context.state.selection;
    if (selection.notes.empty())
        return;
    const auto& generator = context.registries.folderStates.get<ChopGeneratorState>();
    if (! generator.hasLastChop)
    {
        if (openDialog)
            openDialog();
        return;
    }
    // The chop under way already takes these notes apart; the status line shows how far.
    if (quickChopJob::isRunning (context))
        return;
    context.model.syncNotes();
    const auto& notes = context.model.notes();

    double r0 = 0.0, r1 = 1.0;
    if (! selection.points.empty() && selection.notes.size() == 1)
    {
        const int only = *selection.notes.begin();
        std::vector<int> indexes;
        for (const auto& [id, index] : selection.points)
            if (id == only)
                indexes.push_back (index);
        std::sort (indexes.begin(), indexes.end());
        if (indexes.size() >= 2)
            if (const auto* note = notes.findById (only))
            {
                const int i0 = indexes.front(), i1 = indexes.back();
                const auto& P = note->pitchPoints;
                if (i0 >= 0 && i1 < (int) P.size() && P[(size_t) i0].time < P[(size_t) i1].time)
                {
                    r0 = juce::jlimit (0.0, 1.0, P[(size_t) i0].time);
                    r1 = juce::jlimit (0.0, 1.0, P[(size_t) i1].time);
                }
            }
    }
    auto cuts = boundaries (generator.last);
    // A speed curve that leaves no time chops nothing (and records no step).
    if (cuts.empty())
        return;
    // Each chopped note becomes its slices and the parts before and after the range: asked
    // before any is made, as a press of the key again and again multiplies the notes.
    const std::size_t partsEach = cuts.size() - 1 + (r0 > 0.001 ? 1 : 0) + (r1 < 0.999 ? 1 : 0);
    std::set<int> chosen;
    std::size_t chopping = 0;
    for (const auto& note : notes)
        if (selection.notes.contains (note.id))
        {
            ++chopping;
            chosen.insert (chosen.end(), note.id);
        }
    if (! noteLimit::allows (context, noteLimit::notesAfter (context, chopping, chopping * partsEach)))
        return;
    // A big selection is chopped in a job (the chop, the new note list and its undo step's
    // change walk every note): the window keeps answering, and Esc leaves the sketch as it was.
    if (chopping >= quickChopJob::notesForJob && context.services.jobs != nullptr)
    {
        quickChopJob::start (context, std::move (chosen), generator.last, std::move (cuts));
        return;
    }
    chopNotesOver (context, chosen, generator.last, r0, r1);
}
} // namespace glimmerkey::pianoroll::quickChop
