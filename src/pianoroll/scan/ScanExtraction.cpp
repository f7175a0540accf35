/*
 * Extracts notes from the active scan layer's audio, shows them as a preview over the roll and
 * inserts them into the sketch on request. analyze submits a job, whose result callback keeps the
 * result and has buildPreview turn it into notes; accept then inserts them, or discard drops them.
 * The session in the folder state ties these together through its generation number, the last
 * result and the shown part. A result is used only if its generation and job id match the latest
 * submission, and a preview is inserted only if sketch and layer are still the ones analysed.
 * watch drops or rebuilds a preview when the surroundings change.
 */
#include "pianoroll/scan/ScanExtraction.h"

#include "model/NoteSequence.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/keys/KeyEdits.h"
#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/scan/ScanAudioCard.h"
#include "pianoroll/scan/ScanAudioCardState.h"
#include "pianoroll/scan/ScanJobResults.h"
#include "pianoroll/sessions/DeferredRollCalls.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingTransport.h"
#include "spectral/ScanLayerControls.h"
#include "spectral/extract/ExtractJob.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::pianoroll
{
ScanExtractionSession::ScanExtractionSession() = default;
ScanExtractionSession::~ScanExtractionSession() = default;

namespace scanExtraction
{
namespace
{
// The range is in semitones; 48 stands in when there is no processor to ask.
int bendRangeOf (const RollContext& context)
{
    return context.services.processor != nullptr ? processor::transportFacet (context.services.processor)->pitchBendRange() : 48;
}

// The address serves purely as a number to compare, together with the version, and is not turned
// back into a pointer here.
std::int64_t sketchIdentity (const model::NoteSequence* sequence)
{
    return (std::int64_t) reinterpret_cast<std::intptr_t> (sequence);
}

/** The median of the bend curve over the middle 60 % of the note, in cents. */
double middleCents (const std::vector<extract::ExtractedBend>& bends)
{
    // Takes 121 evenly spaced samples from position 0.2 to 0.8, so the note's start and end do not
    // sway the tuning. The bends must not be empty and should rise in position. With 0 cents at 0,
    // 40 at 0.5 and 40 at 1, the samples climb from 16 to 40 and the median is 40.
    std::vector<double> samples;
    samples.reserve (121);
    const int n = (int) bends.size();
    for (int i = 0; i <= 120; ++i)
    {
        const double p = 0.2 + 0.6 * i / 120.0;
        int j = 0;
        // Advances to the first segment ending at or after p, or stops at the last one. The j + 2
        // test comes first and keeps the j + 1 access inside the vector, also for a single bend.
        while (! (j + 2 >= n || p <= bends[(size_t) j + 1].position))
            ++j;
        const auto& a = bends[(size_t) j];
        // Before the first point, or with a single point, its value is held.
        if (a.position >= p || j + 1 >= n)
        {
            samples.push_back (a.cents);
            continue;
        }
        const auto& b = bends[(size_t) j + 1];
        // Past the last point its value is held rather than extended along the slope.
        if (p >= b.position)
            samples.push_back (b.cents);
        else
            samples.push_back (a.cents + (b.cents - a.cents) * (p - a.position) / juce::jmax (1.0e-9, b.position - a.position));
    }
    std::sort (samples.begin(), samples.end());
    // The middle of the 121 sorted samples, with 60 on either side.
    return samples[60];
}

// Leaves the status text alone: accept and discard each set it afterwards, so they must call this
// first or keep what they need from the preview.
void clearPreview (const RollContext& context)
{
    auto& x = scanExtraction::sessionOf (context).shown;
    auto& session = sessionOf (context);
    x.previewShown = false;
    x.previewNotes.clear();
    session.previewResult.reset();
    session.warnings.clear();
}

// The id alone is not enough: a layer analysed again keeps its id, but its snapshot carries
// another generation and no longer matches.
bool activeLayerMatches (const RollContext& context, int layerId, std::int64_t stamp)
{
    const auto* set = context.services.scanLayers;
    const auto* active = set != nullptr ? set->activeLayer() : nullptr;
    const auto snapshot = active != nullptr ? active->analyzer->analysisSnapshot() : nullptr;
    return active != nullptr && active->id == layerId && snapshot != nullptr && snapshot->generation == stamp;
}
} // namespace

ScanExtractionSession& sessionOf (const RollContext& context)
{
    return context.registries.folderStates.get<ScanExtractionSession>();
}

// Mode 0 gives the plain key, mode 1 adds one fixed tuning offset, and mode 2 keeps the bend
// curve. Mode 2 without bends ends up like mode 0. The pitch curve has at least two points in each
// case, and warning is empty unless a bend exceeds the range.
model::NoteData previewNote (const extract::ExtractedNote& e, int mode, int bendRange, int index, juce::String& warning)
{
    warning.clear();
    model::NoteData n;
    n.noteNumber = juce::jlimit (0, 127, (int) e.noteNumber);
    // A start or length that is not finite must not reach the sketch, so it becomes beat 0 or the
    // minimum length of 0.001 beats.
    n.startBeat = std::isfinite (e.startBeat) ? e.startBeat : 0.0;
    n.lengthBeats = std::isfinite (e.lengthBeats) ? juce::jmax (0.001, e.lengthBeats) : 0.001;
    n.velocity = juce::jlimit (1, 127, (int) e.velocity);
    n.microPitch = 0.0;
    const double range = juce::jmax (1, bendRange);
    if (mode == 2 && ! e.bends.empty())
    {
        double largest = 0.0;
        for (const auto& b : e.bends)
        {
            model::PitchPoint p;
            p.time = juce::jlimit (0.0, 1.0, b.position);
            // Cents become semitones, the unit of the bend range: 250 cents is 2.5.
            p.pitch = b.cents / 100.0;
            largest = juce::jmax (largest, std::abs (p.pitch));
            n.pitchPoints.push_back (p);
        }
        // The sort is stable so that points sharing a time, such as a sudden jump, keep their
        // order.
        std::stable_sort (n.pitchPoints.begin(), n.pitchPoints.end(), [] (const auto& a, const auto& b) { return a.time < b.time; });
        // The curve has to span the whole note, so the outer values are held to times 0 and 1.
        // Bends of 20 cents at 0.1 and -30 at 0.9 become four points: 0.2, 0.2, -0.3, -0.3.
        if (n.pitchPoints.front().time > 0.0)
        {
            auto first = n.pitchPoints.front();
            first.time = 0.0;
            n.pitchPoints.insert (n.pitchPoints.begin(), first);
        }
        if (n.pitchPoints.back().time < 1.0)
        {
            auto last = n.pitchPoints.back();
            last.time = 1.0;
            n.pitchPoints.push_back (last);
        }
        // The small margin lets a bend exactly at the range pass. With a range of 2, a bend of 250
        // cents warns against 200. The curve itself is not clamped.
        if (largest > range + 1.0e-9)
            warning = "note " + juce::String (index) + " bends " + juce::String ((juce::int64) std::llround (largest * 100.0))
                      + " cents, beyond the receiver's " + juce::String ((juce::int64) std::llround (range * 100.0))
                      + " - kept as extracted; split it or raise the bend range";
    }
    else
    {
        model::PitchPoint a, b;
        b.time = 1.0;
        n.pitchPoints = { a, b };
        if (mode == 1)
        {
            // No bends: the note's own offset. One: its value. More: the median over the middle of
            // the note. A result of 30 cents is stored as 0.3 semitones.
            const double cents = e.bends.empty() ? e.centsOffset : e.bends.size() == 1 ? e.bends.front().cents : middleCents (e.bends);
            n.microPitch = cents / 100.0;
        }
    }
    const auto flat = [] (double v) {
        model::AutomationPoint a, b;
        a.value = b.value = v;
        b.time = 1.0;
        return std::vector<model::AutomationPoint> { a, b };
    };
    n.pressurePoints = flat (1.0);
    n.slidePoints = flat (0.5);
    n.panPoints = flat (0.5);
    return n;
}

// Rebuilds the notes from the kept result without a new analysis, which is why a changed note mode
// or bend range can simply call it again. Without a result it leaves the preview notes and
// warnings empty.
void buildPreview (const RollContext& context)
{
    auto& session = sessionOf (context);
    auto& x = scanExtraction::sessionOf (context).shown;
    x.previewNotes.clear();
    session.warnings.clear();
    if (session.previewResult == nullptr)
        return;
    // Remembered so that watch can tell when the range has changed and the warnings are out of
    // date.
    session.previewBendRange = bendRangeOf (context);
    const int mode = juce::jlimit (0, 2, session.notesMode);
    int index = 0;
    for (const auto& e : session.previewResult->notes)
    {
        juce::String warning;
        // The index is raised before use, so warnings count notes from 1.
        x.previewNotes.push_back (previewNote (e, mode, session.previewBendRange, ++index, warning));
        if (warning.isNotEmpty())
            session.warnings.add (warning);
    }
    session.warnings.addArray (session.previewResult->warnings);
    context.host.repaintRoll();
}

// Also serves as the cancel command: called while a job runs, it asks for cancellation and submits
// nothing.
void analyze (const RollContext& context)
{
    auto* set = context.services.scanLayers;
    auto* active = set != nullptr ? set->activeLayer() : nullptr;
    if (active == nullptr)
        return;
    auto& session = sessionOf (context);
    auto& x = scanExtraction::sessionOf (context).shown;
    if (session.job == nullptr)
        session.job = std::make_unique<extract::ExtractJob>();
    // Tested before the engine choice and the audio checks, so cancelling does not depend on
    // either. The running flag stays set here.
    if (x.running)
    {
        session.job->cancel();
        x.status = "Cancelling...";
        context.host.repaintRoll();
        return;
    }
    if (session.engine == 1)
    {
        scanClassic::startClassicExtraction (context);
        return;
    }
    const auto snapshot = active->analyzer->analysisSnapshot();
    const auto source = snapshot != nullptr ? snapshot->source : nullptr;
    if (source == nullptr || source->audio == nullptr || source->audio->empty())
    {
        x.status = "Scan a file first.";
        context.host.repaintRoll();
        return;
    }

    extract::ExtractJob::Request request;
    request.source = source;
    // Stamp and audio come from the same snapshot, so accept can later check that the layer still
    // holds the analysis these notes came from.
    request.layerStamp = snapshot->generation;
    request.layerId = set->activeLayerId();
    auto* sequence = context.model.model();
    request.sketchRef = sketchIdentity (sequence);
    // Taken at submission: any edit to the sketch while the job runs changes the version and makes
    // accept refuse the preview.
    request.sketchVersion = sequence != nullptr ? (std::int64_t) sequence->version() : -1;
    const auto count = (std::int64_t) source->audio->size();
    request.startSample = 0;
    request.sampleCount = count;

    const auto& marks = context.state.marks;
    // A selection narrower than a millionth of a beat counts as none, and the whole file is
    // analysed.
    const bool selection = marks.selectionActive && marks.selectionEnd > marks.selectionStart + 1.0e-6;
    const double rate = source->sampleRate;
    if (selection)
    {
        const double tempo = source->tempo > 0.0 ? source->tempo : 120.0;
        const double origin = source->firstSampleBeat();
        // Converts a beat to a sample index held within the audio. At 120 BPM, 44100 Hz and an
        // origin of beat 0, beat 4 is 2 seconds, or sample 88200.
        const auto toSample = [&] (double beat) {
            return juce::jlimit<std::int64_t> (0, count, (std::int64_t) std::llround ((beat - origin) * 60.0 / tempo * rate));
        };
        const auto first = toSample (marks.selectionStart), last = toSample (marks.selectionEnd);
        // At 44100 Hz the minimum is 2205 samples. A selection wholly outside the audio has both
        // ends clamped to the same sample, so its length is 0 and it is refused here too.
        if (last - first < (std::int64_t) (rate * 0.05))
        {
            x.status = "The time selection is outside the audio or shorter than 50 ms - clear it or select more.";
            context.host.repaintRoll();
            return;
        }
        request.startSample = first;
        request.sampleCount = last - first;
    }
    request.notesMode = juce::jlimit (0, 2, session.notesMode);
    // The result callback rebuilds the preview through the roll's hook, in the panel's note mode.
    const RollContext* ctx = &context;
    context.hooks.buildExtractedNotes = [ctx] { buildPreview (*ctx); };
    session.job->setGeneration (session.generation);
    x.running = true;
    x.status = juce::String (selection ? "Analyzing the selection, " : "Analyzing ")
               + juce::String ((double) request.sampleCount / juce::jmax (rate, 1.0), 1) + " s...";
    // The callback may arrive after the roll has gone, so it holds a reference it can test for
    // null instead of the context's address.
    const later::RollRef ref (context);
    x.jobId[0] = session.generation;
    x.jobId[1] = session.job->submit (request, [ref] (extract::ExtractJob::Result result) {
        const auto* c = ref.get();
        if (c == nullptr || result == nullptr)
            return;
        auto& x = scanExtraction::sessionOf (*c).shown;
        // Drops a result from an earlier submission, or from before a discard, so it cannot
        // replace newer state.
        if (result->generation != x.jobId[0] || result->jobId != x.jobId[1])
            return;
        // Stored before onExtractionResult, because the hook that builds the notes reads it from
        // the session. A status outside these three leaves the previous result in place.
        if (result->status == extract::statusOk)
            sessionOf (*c).previewResult = result;
        else if (result->status == extract::statusEmpty || result->status == extract::statusFailed)
            sessionOf (*c).previewResult.reset();
        deferred::onExtractionResult (*c, *result);
        // A result is kept only as long as a preview made from it is on show.
        if (! x.previewShown)
            sessionOf (*c).previewResult.reset();
    });
    context.host.repaintRoll();
}

// Refuses with a status message, leaving the preview in place, if the sketch or the layer has
// changed since the analysis; with nothing to insert it returns silently.
void accept (const RollContext& context)
{
    auto& session = sessionOf (context);
    auto& x = scanExtraction::sessionOf (context).shown;
    const auto result = session.previewResult;
    if (result == nullptr || x.previewNotes.empty())
        return;
    auto* sequence = context.model.model();
    // The same address with another version means the sketch was edited; both must match what
    // analyze recorded.
    if (result->status != extract::statusOk || sequence == nullptr || result->sketchRef != sketchIdentity (sequence)
        || result->sketchVersion != (std::int64_t) sequence->version())
    {
        x.status = "The sketch changed since this preview - analyze again.";
        context.host.repaintRoll();
        return;
    }
    if (! activeLayerMatches (context, x.previewLayerId, (std::int64_t) x.previewRevision))
    {
        x.status = "The layer changed since this preview - analyze again.";
        context.host.repaintRoll();
        return;
    }
    // A copy, since clearPreview empties the session's list before the status text reads the
    // count.
    const auto notes = x.previewNotes;
    auto& selection = context.state.selection;
    selection.notes.clear();
    selection.primaryId = -1;
    selection.points.clear();
    selection.segments.clear();
    std::vector<int> added;
    // All notes go in as one undo step, and the return value reports whether anything was added.
    // Only ids above 0 count as added.
    keyedits::asOneStep (context, [&] (model::NoteSequence& s) {
        model::NoteSequence::BatchScope batch (s);
        for (const auto& n : notes)
        {
            const int id = s.addNote (n);
            if (id > 0)
                added.push_back (id);
        }
        return ! added.empty();
    });
    for (const int id : added)
        selection.notes.insert (id);
    // The first inserted note leads the new selection; -1 means there is none.
    selection.primaryId = added.empty() ? -1 : added.front();
    clearPreview (context);
    x.status = "Inserted " + juce::String ((int) notes.size()) + " notes (Ctrl+Z undoes all of them).";
    context.model.syncNotes();
    context.host.repaintRoll();
}

// Works with a job running, with a preview shown, or with neither. If generation 3 was in flight,
// the session moves to 4 and the late result fails the callback's comparison.
void discard (const RollContext& context)
{
    auto& session = sessionOf (context);
    auto& x = scanExtraction::sessionOf (context).shown;
    ++session.generation;
    // A result counts only while it carries the current generation: whatever was in flight is void.
    x.jobId[0] = session.generation;
    if (session.job != nullptr)
    {
        session.job->setGeneration (session.generation);
        session.job->cancel();
    }
    x.running = false;
    clearPreview (context);
    x.status.clear();
    context.host.repaintRoll();
}

// Cheap when idle, since it returns at once with no preview and no job. Losing the active layer
// ends both, and a shown preview also ends when another layer becomes active.
void watch (const RollContext& context)
{
    const auto& x = scanExtraction::sessionOf (context).shown;
    if (! x.previewShown && ! x.running)
        return;
    const auto* set = context.services.scanLayers;
    const auto* active = set != nullptr ? set->activeLayer() : nullptr;
    if (active == nullptr || (x.previewShown && x.previewLayerId != active->id))
    {
        discard (context);
        return;
    }
    auto& session = sessionOf (context);
    // The rebuild waits until tab 4 is chosen. buildPreview stores the new range, so one change
    // causes one rebuild.
    const auto* prefs = context.services.preferences;
    if (x.previewShown && context.services.processor != nullptr && prefs != nullptr && prefs->scanPanelTab == 4
        && bendRangeOf (context) != session.previewBendRange)
        buildPreview (context);
}

void setNoteChoice (const RollContext& context, bool bent, bool keepTuning)
{
    auto& session = sessionOf (context);
    session.keepTuning = keepTuning;
    // Bent wins over keepTuning. keepTuning is stored separately, so that choice is not lost while
    // bends are on.
    session.notesMode = bent ? 2 : keepTuning ? 1 : 0;
    buildPreview (context);
    context.host.repaintRoll();
}

// Returns the pixel area covered by the note bodies, clipped to the roll, or an empty rectangle
// when nothing is drawn.
juce::Rectangle<int> drawPreview (const RollPaintContext& pc, const ScanExtractionSession& session)
{
    const auto& notes = session.shown.previewNotes;
    if (notes.empty() || ! session.shown.previewShown)
        return {};
    auto& g = pc.g;
    const auto& geo = pc.geometry;
    const float s = geo.uiScale(), row = geo.rowHeight();
    const auto accent = pc.themes.accent();
    const float left = geo.noteGridArea().getX(), width = (float) geo.width();
    juce::Rectangle<float> drawn;
    for (const auto& n : notes)
    {
        const float x0 = geo.beatToX (n.startBeat), x1 = geo.beatToX (n.startBeat + n.lengthBeats);
        // Skips notes wholly left of the grid or right of the roll.
        if (x1 < left || x0 > width)
            continue;
        const double pitch = n.noteNumber + n.microPitch;
        const float y = geo.pitchToY (pitch) + s;
        // Very short notes still get a visible width of two scaled pixels, and the height leaves
        // one free above and below in the row.
        const float w = juce::jmax (x1 - x0, 2.0f * s), h = row - 2.0f * s;
        const juce::Rectangle<float> body (x0, y, w, h);
        g.setColour (accent.withAlpha ((juce::uint8) 0x47));
        g.fillRoundedRectangle (body, 3.0f * s);
        const auto inset = juce::Rectangle<float> (x0 + s * 0.5f, y + s * 0.5f, juce::jmax (0.0f, w - s), juce::jmax (0.0f, h - s));
        g.setColour (accent.withAlpha ((juce::uint8) 0xd9));
        g.drawRoundedRectangle (inset, 3.0f * s, 1.2f * s);
        // The first body replaces the default rectangle; a union with that one would stretch the
        // area to the origin.
        drawn = drawn.isEmpty() ? body : drawn.getUnion (body);

        // An unbent note has two points at pitch 0 and needs no curve.
        const bool bent = n.pitchPoints.size() > 2
                          || std::any_of (n.pitchPoints.begin(), n.pitchPoints.end(), [] (const auto& p) { return std::abs (p.pitch) > 1.0e-6; });
        if (! bent)
            continue;
        juce::Path line;
        const float base = geo.pitchToY (pitch) + row * 0.5f;
        for (size_t i = 0; i < n.pitchPoints.size(); ++i)
        {
            const auto& p = n.pitchPoints[i];
            // Screen y grows downwards, so pitch is subtracted: a bend of 0.5 semitones lifts the
            // line by half a row from the middle of the note.
            const juce::Point<float> at (x0 + (float) p.time * w, base - (float) p.pitch * row);
            if (i == 0)
                line.startNewSubPath (at);
            else
                line.lineTo (at);
        }
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xd9));
        g.strokePath (line, juce::PathStrokeType (1.5f * s, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }
    return drawn.getSmallestIntegerContainer().getIntersection ({ 0, 0, geo.width(), geo.height() });
}
} // namespace scanExtraction
} // namespace glimmerkey::pianoroll
