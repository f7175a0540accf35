/*
 * Keeps the playlist's patterns, tracks, clips and markers, hands out their ids and works out how
 * long a pattern lasts. Pattern lengths rest on a cached note extent, recomputed under the
 * sequence's mutex when its version moves. Editing calls draw fresh ids from counters, while the
 * FromState calls take stored ids and push the counters past them. Structural edits end in
 * setChanged, which raises the flag and the change count.
 */
#include "model/Arrangement.h"

#include "model/NoteSequence.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace glimmerkey::model
{
void ArrangementTrack::sortClips()
{
    // Clips with equal starts keep their relative order, so repeated sorting never swaps
    // overlapping clips.
    std::stable_sort (clips.begin(), clips.end(), [] (const ArrangementClip& a, const ArrangementClip& b) { return a.start < b.start; });
}

//==============================================================================
ArrangementPattern::ArrangementPattern (int patternId, juce::String patternName, double lengthBeats)
    : id (patternId), name (std::move (patternName)), length (std::max (lengthBeats, 0.25)),
      ownModel (std::make_shared<NoteSequence>()), model (ownModel)
{
}

void ArrangementPattern::shareSequence (std::shared_ptr<NoteSequence> shared)
{
    ownModel.reset();
    model = std::move (shared);
    extentValid = false;
}

void ArrangementPattern::refreshNoteExtent()
{
    // Without a model the extent is zero, so the lengths below fall back to the stored length.
    if (model == nullptr)
    {
        extentStart = extentEnd = 0.0;
        extentValid = false;
        return;
    }

    // The version is read before the notes: an edit landing in between leaves an older version in
    // the cache, so the next call recomputes instead of trusting a stale extent.
    const auto version = model->version();
    if (extentValid && version == extentVersion)
        return;

    // The two maxima may come from different notes: a long early note can end after the last one
    // to start.
    double latestStart = 0.0, latestEnd = 0.0;
    {
        const std::lock_guard<std::mutex> lock (model->mutex());
        for (const auto& note : model->notesLocked())
        {
            latestStart = std::max (latestStart, note.startBeat);
            latestEnd = std::max (latestEnd, note.startBeat + note.lengthBeats);
        }
    }

    extentStart = latestStart;
    extentEnd = latestEnd;
    extentVersion = version;
    extentValid = true;
}

double ArrangementPattern::displayLength (double grid)
{
    refreshNoteExtent();
    // With length 4, a note from 3.5 to 6 starts inside and leaves 4. A note from 4 to 4.5 on grid
    // 1 gives ceil(4.5) = 5.
    if (extentStart < length - 1e-9)
        return length;

    grid = std::max (grid, 0.25);
    // The small subtraction keeps rounding noise just above a grid line from adding a whole extra
    // step.
    return std::max (std::ceil (extentEnd / grid - 1e-9) * grid, length);
}

double ArrangementPattern::passSpan (int clipLoop)
{
    // A single pass lets the tail ring out, as nothing follows it; repeated passes must keep the
    // stored length to stay in time.
    if (clipLoop == 1)
    {
        refreshNoteExtent();
        return std::max (extentEnd, length);
    }
    return length;
}

double ArrangementPattern::passLength (const ArrangementClip& clip)
{
    // Span 4 with offset 1 gives 3; the floor keeps an offset at or past the span from giving a
    // zero or negative pass.
    return std::max (passSpan (clip.loop) - clip.patternOffset, 0.0625);
}

//==============================================================================
void Arrangement::reset (double lengthBeats)
{
    clear();
    addPattern ("Pattern 1", std::max (lengthBeats, 4.0));
    addTrack ("MAIN");
    // One reset raises the change count four times, so compare counts for difference, not as a
    // number of edits.
    setChanged();
}

void Arrangement::clear()
{
    clearPatterns();
    trackList.clear();
    markerList.clear();
    // Ids start again from 1, so an id kept from before a clear may later name a different item.
    nextPattern = nextClip = nextTrack = 1;
    armed = 0;
    setChanged();
}

void Arrangement::clearPatterns()
{
    // Only the owning pointer moves; the pattern keeps its address, and raw pointers to it hold
    // until it leaves the retired list.
    for (auto& pattern : patternList)
        retiredList.push_back (std::move (pattern));
    patternList.clear();

    // The oldest sit at the front: with 70 retired, the first 6 are destroyed.
    if (retiredList.size() > (size_t) maxRetiredPatterns)
        retiredList.erase (retiredList.begin(), retiredList.end() - maxRetiredPatterns);
}

void Arrangement::releaseRetiredPatterns()
{
    retiredList.clear();
}

ArrangementPattern& Arrangement::addPattern (const juce::String& patternName, double lengthBeats)
{
    const int id = nextPattern++;
    auto pattern = std::make_unique<ArrangementPattern> (id, patternName.isEmpty() ? "Pattern " + juce::String (id) : patternName, lengthBeats);
    patternList.push_back (std::move (pattern));
    setChanged();
    return *patternList.back();
}

ArrangementPattern& Arrangement::addPatternFromState (int id, const juce::String& patternName, double lengthBeats)
{
    patternList.push_back (std::make_unique<ArrangementPattern> (id, patternName, lengthBeats));
    // The largest int has no successor, so id + 1 would overflow; the counter then stays as it
    // was.
    if (id < std::numeric_limits<int>::max())
        nextPattern = std::max (nextPattern, id + 1);
    setChanged();
    return *patternList.back();
}

ArrangementPattern* Arrangement::findPattern (int id) noexcept
{
    for (auto& pattern : patternList)
        if (pattern->id == id)
            return pattern.get();
    return nullptr;
}

const ArrangementPattern* Arrangement::findPattern (int id) const noexcept
{
    return const_cast<Arrangement*> (this)->findPattern (id);
}

ArrangementPattern* Arrangement::findPatternWithoutSequence() noexcept
{
    for (auto& pattern : patternList)
        if (! pattern->ownsSequence())
            return pattern.get();
    return nullptr;
}

ArrangementTrack& Arrangement::addTrack (const juce::String& trackName)
{
    const int id = nextTrack++;
    ArrangementTrack track;
    track.id = id;
    track.name = trackName.isEmpty() ? "Track " + juce::String (id) : trackName;
    trackList.push_back (std::move (track));
    setChanged();
    // The reference points into the vector and may dangle once another track is added.
    return trackList.back();
}

ArrangementTrack& Arrangement::addTrackFromState (int id, const juce::String& trackName)
{
    ArrangementTrack track;
    track.id = id;
    track.name = trackName.isEmpty() ? "Track " + juce::String (id) : trackName;
    trackList.push_back (std::move (track));
    if (id < std::numeric_limits<int>::max())
        nextTrack = std::max (nextTrack, id + 1);
    setChanged();
    return trackList.back();
}

ArrangementTrack* Arrangement::findTrack (int id) noexcept
{
    for (auto& track : trackList)
        if (track.id == id)
            return &track;
    return nullptr;
}

ArrangementClip& Arrangement::addClipFromState (ArrangementTrack& track, int clipId, int patternId)
{
    ArrangementClip clip;
    clip.id = clipId;
    clip.patternId = patternId;
    // Appended unsorted, since the start is still the default; sort the track once the loader has
    // filled in its clips.
    track.clips.push_back (clip);
    if (clipId < std::numeric_limits<int>::max())
        nextClip = std::max (nextClip, clipId + 1);
    setChanged();
    return track.clips.back();
}

ArrangementClip* Arrangement::addClip (ArrangementTrack& track, int patternId, double start, double length)
{
    ArrangementClip clip;
    clip.id = nextClip++;
    clip.start = std::max (start, 0.0);
    clip.length = std::max (length, 0.25);
    clip.patternId = patternId;
    // An unknown pattern id still adds the clip, unnamed and as a note clip.
    if (const auto* pattern = findPattern (patternId))
    {
        clip.name = pattern->name;
        if (pattern->triggerPattern)
            clip.kind = 1;
    }

    // Sorting moves clips within the vector, so the new one is found again by id rather than by
    // position.
    const int id = clip.id;
    track.clips.push_back (clip);
    track.sortClips();
    setChanged();

    for (auto& c : track.clips)
        if (c.id == id)
            return &c;
    return nullptr;
}

ArrangementMarker& Arrangement::addMarker (const ArrangementMarker& marker)
{
    markerList.push_back (marker);
    setChanged();
    return markerList.back();
}

void Arrangement::setCounters (int nextPatternId, int nextClipId, int nextTrackId) noexcept
{
    // Unlike the FromState calls this can lower a counter; pass values above the ids in use, or
    // later additions repeat them.
    nextPattern = std::max (nextPatternId, 1);
    nextClip = std::max (nextClipId, 1);
    nextTrack = std::max (nextTrackId, 1);
}

std::optional<double> patternLocalBeat (bool transportActive, double beat, int patternId, const Arrangement& arrangement)
{
    if (! transportActive)
        return std::nullopt;

    for (const auto& track : arrangement.tracks())
    {
        if (track.mute)
            continue;
        for (const auto& clip : track.clips)
        {
            if (clip.muted || clip.patternId != patternId)
                continue;
            // The end is exclusive, so of two adjoining clips the later one owns the shared beat.
            // A clip at 8 with offset 2 gives 9 - (8 - 2) = 3 at beat 9.
            if (clip.start <= beat && beat < clip.start + clip.length)
                return beat - (clip.start - clip.patternOffset);
        }
    }
    return std::nullopt;
}
} // namespace glimmerkey::model
