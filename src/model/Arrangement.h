#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace glimmerkey::model
{
class NoteSequence;
struct ArrangementClip;

/** One cue hit recorded with a clip's take. */
struct ArrangementTakeCue
{
    int cueIndex = -1;
    double armPosition = 0.0;
    double releasePosition = -1.0; ///< -1 = none
    int noteNumber = -1;
    int channel = -1;
    int velocity = 100;
};

/** A clip placing a pattern on a track's timeline. */
struct ArrangementClip
{
    int id = 0;
    juce::String name;
    std::int32_t colour = 0; ///< ARGB, 0 = default
    int kind = 0;            ///< 0 note clip, 1 trigger clip
    bool hasTake = false;
    std::vector<ArrangementTakeCue> takeCues;
    int takeSourcePattern = 0;
    double takeLength = 4.0;
    double start = 0.0;
    double length = 4.0;
    int patternId = 0;
    double patternOffset = 0.0; ///< where in the pattern the clip starts
    int loop = 1;               ///< passes of the pattern; 0 or less = repeat to the clip end
    bool muted = false;

    double end() const noexcept { return start + length; }
};

/** A row of the playlist holding clips in start order. */
struct ArrangementTrack
{
    int id = 0;
    juce::String name;
    std::int32_t colour = 0;
    std::vector<ArrangementClip> clips;
    bool mute = false;
    bool solo = false;

    /** Stable sort of the clips by start. */
    void sortClips();
};

/** A time-signature change on the playlist timeline. */
struct ArrangementMarker
{
    double beat = 0.0;
    juce::String name;
    int timeSigNumerator = 4;
    int timeSigDenominator = 4;
};

/** A pattern of the arrangement: a note model of its own, or the shared main model.

    Note models are shared-owned: a view that holds `sequence()` keeps the model alive even after
    the pattern has been retired or destroyed. */
class ArrangementPattern
{
public:
    ArrangementPattern (int id, juce::String name, double lengthBeats);

    int id = 0;
    juce::String name;
    std::int32_t colour = 0;
    double length = 4.0; ///< beats, at least 0.25
    bool triggerPattern = false;

    /** True when the pattern has its own note model. */
    bool ownsSequence() const noexcept { return ownModel != nullptr; }

    /** Drops the own model (if any) and uses `model` instead; invalidates the extent cache. */
    void shareSequence (std::shared_ptr<NoteSequence> model);

    /** The model in use (own or shared). */
    const std::shared_ptr<NoteSequence>& sequence() const noexcept { return model; }

    /** Recomputes the note extent when the model's version moved or the cache is invalid. */
    void refreshNoteExtent();

    /** Length shown on the playlist: the stored length, or, when a note starts at or after it, the
        last note end rounded up to the grid (at least 0.25), never less than the stored length. */
    double displayLength (double grid);

    /** Length of one pass of the pattern inside `clip`: the span minus the clip's offset, at least 1/16 beat. */
    double passLength (const ArrangementClip& clip);

    /** Span of one pass before the offset: max(last note end, length) when played once, else length. */
    double passSpan (int clipLoop);

    double lastNoteEnd() const noexcept { return extentEnd; }
    double lastNoteStart() const noexcept { return extentStart; }
    void invalidateExtent() noexcept { extentValid = false; }

private:
    std::shared_ptr<NoteSequence> ownModel;
    std::shared_ptr<NoteSequence> model;
    double extentEnd = 0.0;
    double extentStart = 0.0;
    std::uint64_t extentVersion = 0;
    bool extentValid = false;
};

/** The playlist of a sketch: patterns, tracks of clips and time-signature markers.

    It has no lock of its own: the message thread changes and reads it. */
class Arrangement
{
public:
    static constexpr int maxRetiredPatterns = 64;

    Arrangement() = default;
    Arrangement (const Arrangement&) = delete;
    Arrangement& operator= (const Arrangement&) = delete;

    /** Empties everything and starts afresh with "Pattern 1" (length at least 4) and track "MAIN". */
    void reset (double lengthBeats);

    /** As reset, without adding the pattern and the track. */
    void clear();

    /** Moves every pattern to the retired list (the newest 64 retired ones are kept). */
    void clearPatterns();

    /** Destroys every retired pattern. Models still held elsewhere stay alive with their holders. */
    void releaseRetiredPatterns();

    ArrangementPattern& addPattern (const juce::String& name, double lengthBeats);
    ArrangementPattern& addPatternFromState (int id, const juce::String& name, double lengthBeats);
    ArrangementPattern* findPattern (int id) noexcept;
    const ArrangementPattern* findPattern (int id) const noexcept;
    ArrangementPattern* findPatternWithoutSequence() noexcept;

    ArrangementTrack& addTrack (const juce::String& name);
    ArrangementTrack& addTrackFromState (int id, const juce::String& name);
    ArrangementTrack* findTrack (int id) noexcept;

    /** Appends a clip with the given id and pattern and default fields, for a loader to fill. */
    ArrangementClip& addClipFromState (ArrangementTrack& track, int clipId, int patternId);

    /** Adds a clip while editing: next clip id, start at least 0, length at least 0.25, named after
        its pattern and a trigger clip when the pattern is a trigger pattern; the track's clips are
        sorted afterwards. The pointer stays valid until the track's clips change. */
    ArrangementClip* addClip (ArrangementTrack& track, int patternId, double start, double length);

    /** Appends a marker. */
    ArrangementMarker& addMarker (const ArrangementMarker& marker);

    std::vector<std::unique_ptr<ArrangementPattern>>& patterns() noexcept { return patternList; }
    const std::vector<std::unique_ptr<ArrangementPattern>>& patterns() const noexcept { return patternList; }
    std::vector<ArrangementTrack>& tracks() noexcept { return trackList; }
    const std::vector<ArrangementTrack>& tracks() const noexcept { return trackList; }
    std::vector<ArrangementMarker>& markers() noexcept { return markerList; }
    const std::vector<ArrangementMarker>& markers() const noexcept { return markerList; }
    size_t retiredPatternCount() const noexcept { return retiredList.size(); }

    int nextPatternId() const noexcept { return nextPattern; }
    int nextClipId() const noexcept { return nextClip; }
    int nextTrackId() const noexcept { return nextTrack; }
    /** Restores the id counters (a loader); values below 1 become 1. */
    void setCounters (int nextPatternId, int nextClipId, int nextTrackId) noexcept;

    int armedPattern() const noexcept { return armed; }
    void setArmedPattern (int patternId) noexcept { armed = patternId; }

    /** Whether the arrangement changed since the playback feed last followed it (the feed clears it). */
    bool isChanged() const noexcept { return changed; }
    void setChanged (bool isChanged = true) noexcept
    {
        changed = isChanged;
        if (isChanged)
            ++changes;
    }
    /** Raised by every change: the saved state's watcher tells one edit from the next by it,
        since the flag above stays set while nothing plays the arrangement. */
    std::uint64_t changeCount() const noexcept { return changes; }

private:
    std::vector<std::unique_ptr<ArrangementPattern>> patternList;
    std::vector<std::unique_ptr<ArrangementPattern>> retiredList;
    std::vector<ArrangementTrack> trackList;
    std::vector<ArrangementMarker> markerList;
    int nextPattern = 1;
    int nextClip = 1;
    int nextTrack = 1;
    int armed = 0;
    bool changed = false;
    std::uint64_t changes = 0;
};

/** Where the playlist's beat falls inside pattern `patternId`: the first unmuted clip of that
    pattern on an unmuted track covering the beat gives beat - (start - offset). Nothing while the
    transport is inactive or no clip covers the beat. */
std::optional<double> patternLocalBeat (bool transportActive, double beat, int patternId, const Arrangement& arrangement);
} // namespace glimmerkey::model
