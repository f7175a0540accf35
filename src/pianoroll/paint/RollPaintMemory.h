#pragma once

#include "pianoroll/engines/BackgroundStackedDuplicates.h"
#include "pianoroll/paint/BuriedNotes.h"
#include "pianoroll/paint/ChannelOutlines.h"
#include "pianoroll/paint/ChopSliceCache.h"
#include "pianoroll/paint/DrawingOrder.h"
#include "pianoroll/paint/EnvelopeRibbon.h"
#include "pianoroll/paint/GridImageCache.h"
#include "pianoroll/paint/MarkerSprites.h"
#include "pianoroll/paint/MitredRibbon.h"
#include "pianoroll/paint/NarrowBodyRaster.h"
#include "pianoroll/paint/NarrowMarkBoxes.h"
#include "pianoroll/paint/NarrowCurveRanges.h"
#include "pianoroll/paint/NavigationMemory.h"
#include "pianoroll/paint/NoteBodyPictures.h"
#include "pianoroll/paint/NoteFlashes.h"
#include "pianoroll/core/NoteTimeIndex.h"
#include "pianoroll/paint/PaintFrame.h"
#include "pianoroll/paint/PileBudget.h"
#include "pianoroll/paint/PlayheadPicture.h"
#include "pianoroll/paint/PointMarkPictures.h"
#include "pianoroll/paint/RunnerSprites.h"
#include "pianoroll/paint/SelectedIdBits.h"
#include "pianoroll/paint/SelectedPointsByNote.h"
#include "pianoroll/paint/SamePitchSpans.h"
#include "uikit/ShadowPictures.h"
#include "pianoroll/paint/TextPictures.h"
#include "pianoroll/paint/ToolButtonPictures.h"
#include "pianoroll/paint/ToolIcons.h"
#include "pianoroll/paint/WheelDeviation.h"
#include "processor/LiveRecordDisplay.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <vector>


namespace glimmerkey::pianoroll
{
struct RollPaintContext;

/** What the roll's painters keep between paints: caches of pictures that are expensive to make
    (the grid, chopped notes' slices, the minimap), anchors other passes read, animation records and
    scratch buffers that are only grown. Owned by the roll next to its paint passes; message thread
    only. It is never part of the roll's state: dropping it costs one slower paint, nothing else. */
struct RollPaintMemory
{
    /** Worked out at the start of every paint (the first pass calls it). */
    void beginFrame (const RollPaintContext& context);

    PaintFrame frame;
    /** The playhead beat of the last paint while playing, and where playback stopped (-1: none);
        the stop line of the stand-alone app is drawn there until playback runs again. */
    double lastPlayingBeat = -1.0, stopBeat = -1.0;

    /** The ruler's tick marks: collected with the numbers, drawn over the playback bar. */
    struct RulerTick
    {
        float x, top, bottom;
        juce::Colour colour;
    };
    std::vector<RulerTick> rulerTicks;
    GridImageCache grid;
    /** How the last paint drew the grid (the cache's tests and the paint report read it). */
    GridImageCache::Outcome lastGridOutcome = GridImageCache::Outcome::direct;
    ChopSliceCache chopSlices;
    /** Pictures of bent notes' bodies, and the layers of the body being drawn. */
    NoteBodyPictures bodies;
    NoteBodyLayers bodyLayers;
    /** Pictures of the round marks of pitch points, of all marks of a note, and the marks of the
        note being drawn. */
    MarkerSprites sprites;
    PointMarkPictures markPictures;
    PointMarks pointMarks;
    /** The blurred shadows of the quick bar's buttons. */
    uikit::ShadowPictures shadows;
    /** The blurred shadow of the header bar's settings gear, drawn on every paint of the header. */
    uikit::ShadowPictures headerShadows;
    /** Pictures of the keys' names and the ruler's numbers. */
    TextPictures labels;
    /** The header's tool icons, built with the roll. */
    ToolIconSet toolIcons;
    ToolButtonPictures toolButtons;
    NavigationMemory navigation;
    /** The user's picture in place of the playhead's marker (none: the standard playhead), and the
        setting it was loaded from. */
    PlayheadPicture playheadPicture;
    juce::String playheadPictureFile;
    /** The running figure's frames, plain and tinted (made on first use). */
    RunnerSprites runner;
    /** Where the runner was drawn by the last paint and the one before (empty: not drawn); the
        playhead follower repaints there as the figure moves. */
    juce::Rectangle<int> runnerDrawn, runnerDrawnBefore;
    /** Notes flashing after an edit (the roll's flash timer steps them). */
    NoteFlashes flashes;
    /** While the notes pass draws the selected notes: where notes of each pitch start and end. */
    const SamePitchSpans* joins = nullptr;

    /** Notes stacked on a partner of the same sounding pitch (cached on the notes and selection;
        a search too big for a frame goes on in a job, and the roll repaints when it ends). */
    BackgroundStackedDuplicates stacked;
    /** Which notes in view are stacked copies and which are the copies kept, asked of every note
        of a crowded frame (each a search through sets as large as the sketch, otherwise). */
    SelectedIdBits duplicateIds, keptIds;

    /** The notes by time, and the ones overlapping the visible beats in this paint. */
    NoteTimeIndex timeIndex;
    std::vector<const model::NoteData*> inView, atPlayhead;
    /** More notes in view than `grid` has pixel columns: a note a pixel or two wide, or narrower
        than a marker, would only pile its details on its neighbours'. */
    bool crowdedIn (juce::Rectangle<float> grid) const noexcept { return (float) inView.size() > grid.getWidth(); }
    /** Which notes are selected, asked of every note in view by the notes pass. */
    SelectedIdBits selectedIds;
    /** Each note's selected points, for the point marks: each roll keeps its own, so two rolls on
        the message thread do not make each other's again every frame. */
    SelectedPointsByNote selectedPointsByNote;
    // The notes pass's lists, kept so a paint allocates nothing once they have grown.
    std::vector<const model::NoteData*> unselected, selected, soloed;
    /** The drawing orders of `unselected` and `selected`, kept while they hold. */
    DrawingOrder unselectedOrder, selectedOrder;
    SamePitchSpans spans;
    /** What `spans` was filled from (the notes' version, the beats in view, soloed notes left
        out), and how many times it was filled. */
    SpansKey spansKey;
    std::uint64_t spansFills = 0;
    NarrowCurveRanges narrowRanges;
    /** The narrow bodies of a crowded view, drawn in a blit while the notes pass draws its
        notes. */
    NarrowBodyRaster narrowBodies;
    /** The boxes those narrow bodies were drawn as, for their stacked-copy marks. */
    NarrowMarkBoxes narrowMarks;
    /** How many times this notes pass measured a narrow bent note's box from its curve (its
        points and pen, read from the note's memory). */
    std::uint64_t narrowBoxesMeasured = 0;
    /** The notes of a crowded view under a pile: found and forgotten within each notes pass, kept
        here so a crowded frame allocates nothing once its lists have grown. */
    BuriedNotes buried;
    /** The point marks and stacked-copy marks this notes pass drew on each place: a pile of notes
        that differ draws a few of them on one place, not one for each note. */
    PileBudget pile;
    /** A crowded view's end handles before they are thinned to one a box, and the boxes taken. */
    std::vector<const model::NoteData*> endHandleNotes;
    std::vector<std::uint8_t> endHandleCells;
    /** A crowded view's base-line dashes on each pixel of the rows in the clip. */
    std::vector<std::uint8_t> baselineCells;
    /** A crowded view's chop ranges: which pixels of the clip they cover (ChopRangeBudget), their
        dashes gathered to be filled at once, and the dashes' outline. */
    std::vector<std::uint8_t> chopRangeCells;
    juce::Path chopDashes, chopOutline;
    channelOutlines::Scratch channelOutlines;
    /** The note of the note copy the notes pass is drawing (its ranges may be kept), else null. */
    const model::NoteData* sketchNote = nullptr;
    WheelDeviation wheel;
    std::array<processor::LiveRecordView, processor::LiveRecordDisplay::maxViews> liveViews {};

    // Scratch, only grown.
    EnvelopeRibbon envelope;
    MitredRibbon mitred;
    juce::Path path, shadowPath, bandPath;
    std::vector<float> values, weights, edgeX, edgeTop, edgeBottom;
};
} // namespace glimmerkey::pianoroll
