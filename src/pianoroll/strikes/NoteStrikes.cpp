/*
 * Keeps short-lived pitch labels for notes that the playhead strikes and works out where each one
 * sits. One timer step runs in a fixed order over the shared state: release, expire, follow the
 * pitch, strike new notes, then lay out again. The layout is a pure function of a label and a
 * time, so the step and the painting reach the same rectangle for the same moment. Each step
 * returns the area that needs repainting, which covers both old and new positions.
 */
#include "pianoroll/strikes/NoteStrikes.h"

#include "model/CurveEvaluation.h"
#include "pianoroll/core/NoteTimeIndex.h"
#include "pianoroll/core/RollGeometry.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
constexpr double riseMs = 220.0, fadeMs = 550.0, longestMs = 6000.0;

// Pitch in semitones with the curve read at the playhead's share of the note, held within 0 to 1.
// A note at beat 4 lasting 2 beats is read at 0.5 when the playhead is at 5. A note of almost no
// length is read at 0, which avoids a division by zero.
double pitchAt (const model::NoteData& note, double playhead)
{
    const double d = note.lengthBeats <= 1e-9 ? 0.0 : juce::jlimit (0.0, 1.0, (playhead - note.startBeat) / note.lengthBeats);
    return note.noteNumber + (note.pitchPoints.empty() ? 0.0 : model::evaluatePitchCurve (note.pitchPoints, d));
}

// An empty rectangle counts as no area here. A plain union with a default rectangle would stretch
// the result to the origin.
juce::Rectangle<float> unite (juce::Rectangle<float> a, juce::Rectangle<float> b)
{
    return a.isEmpty() ? b : (b.isEmpty() ? a : a.getUnion (b));
}
} // namespace

NoteStrikeLook noteStrikeLayout (const NoteStrike& strike, double now, const RollGeometry& geometry)
{
    const float s = geometry.uiScale();
    const double age = juce::jmax (now - strike.born, 0.0);
    // Cubic ease-out: e falls from 1 to 0 over riseMs. At 110 ms e is 0.5, so the rise is 22 * (1
    // - 0.125) = 19.25.
    const double e = 1.0 - juce::jlimit (0.0, 1.0, age / riseMs);
    const double rise = 22.0 * (1.0 - e * e * e);
    double drift = age / 1000.0 * 9.0;
    NoteStrikeLook look;
    if (strike.released > 0.0)
    {
        const double since = juce::jmax (now - strike.released, 0.0);
        // The fade starts slowly: halfway through, opacity is still 1 - 0.25 = 0.75.
        const double f = juce::jlimit (0.0, 1.0, since / fadeMs);
        look.opacity = (float) (1.0 - f * f);
        drift += since / 1000.0 * 22.0;
    }
    const int row = juce::jlimit (0, 127, (int) std::lround (strike.pitch));
    const float bottom = geometry.noteRowToY (row) - (float) (3.0 + rise + drift) * s;
    look.bounds = { geometry.beatToX (strike.start) + 2.0f * s, bottom - 15.0f * s, 64.0f * s, 15.0f * s };
    return look;
}

juce::Rectangle<float> updateNoteStrikes (NoteStrikeState& st, const RollNotes& notes, NoteTimeIndex& byTime,
                                          const NoteStrikeInputs& in, const RollGeometry& geometry)
{
    const bool hadLabels = ! st.labels.empty();
    juce::Rectangle<float> area;
    st.notesLookedAt = 0;

    // A released label keeps its first release time, otherwise the fade would restart at every
    // step. The tiny tolerance before the start absorbs rounding in the playhead.
    for (auto& label : st.labels)
        if (label.released <= 0.0
            && (! in.playing || in.playhead >= label.end || in.playhead < label.start - 0.000001 || in.now - label.born > longestMs))
            label.released = in.now;
    for (auto it = st.labels.begin(); it != st.labels.end();)
    {
        if (it->released > 0.0 && in.now - it->released > fadeMs)
        {
            // The last drawn place must be repainted too, or the expired label's pixels would stay
            // on screen.
            area = unite (area, it->lastRect);
            it = st.labels.erase (it);
        }
        else
            ++it;
    }

    if (! in.enabled)
    {
        for (const auto& label : st.labels)
            area = unite (area, label.lastRect);
        st.labels.clear();
        st.struckIds.clear();
        // With the stamp reset and the id list empty, the next playing step takes the ids afresh
        // and treats none of the notes already there as newly appeared.
        st.idsVersion = ~std::uint64_t { 0 };
        st.lastPlayhead = -1.0;
        return hadLabels ? area.expanded (4.0f) : juce::Rectangle<float>();
    }

    for (auto& label : st.labels)
        if (label.released <= 0.0)
            if (const auto* note = notes.findById (label.noteId))
                label.pitch = pitchAt (*note, in.playhead);

    if (in.playing && in.playhead >= 0.0)
    {
        double p = st.lastPlayhead;
        st.lastPlayhead = in.playhead;
        // The usual step length is learnt only from forward moves under 2 beats. After a wrap to
        // beat 4 with a step of 0.05, p becomes just under 3.95, so a note exactly on beat 4 still
        // counts as crossed.
        if (p >= 0.0 && in.playhead > p && in.playhead - p < 2.0)
            st.step = juce::jlimit (0.01, 0.5, in.playhead - p);
        else
            p = in.playhead - st.step - 0.000001; // a start, a loop wrap or a jump: one ordinary step

        // Only a note starting within the step or within half a beat of the playhead can be
        // struck: the time index finds those, and a step over a big sketch looks at no other.
        // The ids present are taken again only when the notes' ids moved: a note can only have
        // appeared then.
        constexpr double appearReach = 0.5;
        const bool idsMoved = notes.idsStamp() != st.idsVersion;
        const bool haveSeen = ! st.struckIds.empty();
        byTime.refresh (notes, in.notesVersion);
        // The pointers gathered here are read only in the loop below; clearing keeps the storage
        // for the next step.
        st.near.clear();
        byTime.query (notes, std::min (p, in.playhead - appearReach), in.playhead + appearReach, st.near);
        st.notesLookedAt = st.near.size();
        for (const auto* found : st.near)
        {
            const auto& note = *found;
            // Open at p and closed at the playhead, so a note on the border of two consecutive
            // steps is struck once.
            const bool crossed = p < note.startBeat && note.startBeat <= in.playhead;
            const bool appeared = idsMoved && haveSeen && std::abs (note.startBeat - in.playhead) < appearReach
                                  && ! std::binary_search (st.struckIds.begin(), st.struckIds.end(), note.id);
            if (! crossed && ! appeared)
                continue;
            NoteStrike label;
            label.noteId = note.id;
            label.start = note.startBeat;
            label.end = note.startBeat + note.lengthBeats;
            label.noteNumber = note.noteNumber;
            label.born = in.now;
            label.pitch = note.noteNumber + (note.pitchPoints.empty() ? 0.0 : model::evaluatePitchCurve (note.pitchPoints, 0.0));
            st.labels.push_back (label);
        }
        // The list is replaced only after the loop, because the search above needs the ids from
        // before the change.
        if (idsMoved)
        {
            notes.copyIdsAscending (st.struckIds);
            st.idsVersion = notes.idsStamp();
        }

        // New labels are appended, so the front holds the oldest and these are dropped first.
        if ((int) st.labels.size() > NoteStrikeState::maxLabels)
        {
            const auto excess = st.labels.size() - (size_t) NoteStrikeState::maxLabels;
            for (size_t i = 0; i < excess; ++i)
                area = unite (area, st.labels[i].lastRect);
            st.labels.erase (st.labels.begin(), st.labels.begin() + (std::ptrdiff_t) excess);
        }
    }
    else
    {
        st.lastPlayhead = -1.0;
        st.struckIds.clear();
        st.idsVersion = ~std::uint64_t { 0 };
        if (! hadLabels)
            return area.isEmpty() ? area : area.expanded (4.0f);
    }

    for (auto& label : st.labels)
    {
        const auto now = noteStrikeLayout (label, in.now, geometry).bounds;
        // Joining the previous and the new rectangle erases the old drawing as well as showing the
        // new one.
        area = unite (area, unite (now, label.lastRect));
        label.lastRect = now;
    }
    return area.isEmpty() ? area : area.expanded (4.0f);
}

juce::String strikeCentsText (double pitch)
{
    // 60.23 gives key 60 and "+23¢", 59.6 gives key 60 and "-40¢". Less than half a cent off a key
    // gives an empty text. The minus sign comes from the number itself.
    const int v = juce::jlimit (0, 127, (int) std::lround (pitch));
    const int c = (int) std::lround ((pitch - v) * 100.0);
    const juce::String cent (juce::CharPointer_UTF8 ("\xc2\xa2"));
    if (c > 0)
        return "+" + juce::String (c) + cent;
    if (c < 0)
        return juce::String (c) + cent;
    return {};
}
} // namespace glimmerkey::pianoroll
