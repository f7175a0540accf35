#pragma once

#include "model/CurvePoints.h"
#include "pianoroll/core/NoteTimeIndex.h"
#include "pianoroll/paint/SelectedIdBits.h"
#include "pianoroll/lanes/CurveCrowdColumns.h"
#include "pianoroll/lanes/StemStacks.h"
#include "pianoroll/lanes/StemStarts.h"
#include "pianoroll/lanes/VelocityStemBins.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** Where the expression bar's controls sit: laid out from the panel state by one function
    (ExpressionBarLayout) that the painter draws from and the presses and hover test. */
struct ExpressionBarAreas
{
    juce::Rectangle<float> toggle;
    juce::Rectangle<float> tabViewport;
    float tabMaxScroll = 0.0f;
    std::array<juce::Rectangle<float>, 4> tabs;
    std::array<juce::Rectangle<float>, 2> velocityModes;
    juce::Rectangle<float> simplify, rec, lock, snap;
    juce::Rectangle<float> selectedTabVisible;
    std::vector<juce::Rectangle<float>> ccChips;
    juce::Rectangle<float> addChip;
    /** The arrows at the strip's two ends (left, right) while its chips do not all fit; a press
        scrolls the row by one tab. Empty while everything fits. */
    std::array<juce::Rectangle<float>, 2> tabScrollArrows;
    float modePillsLeft = 100.0f;
    juce::Rectangle<int> barSlot;
    float contentWidth = 0.0f, visibleWidth = 0.0f, chipWidth = 0.0f;
};

/** A set of lane points of one owner (a note id on the note lanes, a lane id on a CC lane). */
struct LanePointSelection
{
    int owner = -1;
    std::set<int> indexes;
    bool holds (int ownerId, int index) const { return owner == ownerId && ownerId >= 0 && indexes.count (index) != 0; }
    void clear() { owner = -1; indexes.clear(); }
};

/** A rectangle dragged over a lane to pick points. */
struct LaneMarquee
{
    bool active = false;
    juce::Point<float> anchor, current;
    juce::Rectangle<float> area() const { return juce::Rectangle<float> (anchor, current); }
};

/** What the lanes folder keeps between presses and paints: the panel's switches, the record
    arms, the tab strip's scroll, the point selections and what the hover and drags show. */
struct LanesState
{
    /** The notes by time, for the lane hover's search of the notes under the pointer. */
    NoteTimeIndex hoverIndex;
    /** The notes by time for the lanes' paints (the velocity stems, the note curves), which visit
        only the notes that can show; one lane is painted a frame, so they share it. The lists they
        fill are kept, so a paint allocates nothing once it has grown. */
    NoteTimeIndex stemIndex;
    std::vector<const model::NoteData*> stemsInView;
    /** The selected curves a note curve lane shows, and their columns when they crowd it. */
    std::vector<const model::NoteData*> curvesInView;
    CurveCrowdColumns curveColumns;
    /** Parallel to stemsInView, per paint: 1 where the note is selected. */
    std::vector<char> stemsSelected;
    VelocityStemBins stemBins;
    /** The selection as a flag per id, and which notes stack on an earlier note's start, for the
        velocity lane's paint: each made again only when what it follows changes. */
    SelectedIdBits stemSelection;
    StemStacks stemStacks;
    /** The starts the stacks are found with, or a frame collects when they are not known. */
    StemStarts stemStarts;
    int velocityLaneMode = 0; ///< 0 strike (note-on), 1 release (note-off)
    bool expressionSnap = false;
    bool ccLockToNotes = false;
    std::array<bool, 4> expressionRecArm { false, true, true, false };
    std::map<int, bool> ccLaneRecArm;
    int ccLaneLearnId = -1;
    int learnBaseline = 0;            ///< the processor's controller counter when learn began
    std::uint32_t learnStartMs = 0;

    float laneTabScroll = 0.0f;
    int laneTabScrollKey = -1;

    ExpressionBarAreas areas;

    LanePointSelection exprSelection; ///< owner: a note id
    LanePointSelection ccSelection;   ///< owner: a lane id
    LaneMarquee exprMarquee, ccMarquee;
    /** The handle group a drag shows (owner, first index, -1 none) and whether it bends a segment. */
    int dragOwner = -1, dragIndex = -1;
    bool dragIsBend = false;

    int hoveredVelocityStem = -1; ///< note id
    int hoveredExprNote = -1, hoveredExprIndex = -1;
    int hoveredCcLane = -1, hoveredCcIndex = -1;

    /** Time range and cursor set on the ruler: in fractions of a note, or in beats on a CC lane. */
    struct NoteRange { bool on = false; int noteId = -1; double f0 = 0.0, f1 = 0.0; } noteTimeRange;
    struct NoteCursor { bool on = false; int noteId = -1; double f = 0.0; } noteTimeCursor;
    struct BeatRange { bool on = false; double b0 = 0.0, b1 = 0.0; } ccTimeRange;
    struct BeatCursor { bool on = false; double beat = 0.0; } ccTimeCursor;

    /** Copied lane points: times 0..1 across the copied span; kind 1..3 a note curve, 4 a CC lane. */
    struct Clipboard
    {
        std::vector<model::AutomationPoint> points;
        int kind = 0;
        double span = 0.0;
        int sourceLane = -1;
    } clipboard;

    /** One value copied from a point menu, 0..1; negative while nothing was copied. The note lanes
        and the CC lanes keep separate ones, so a pan value is never offered to a CC lane. */
    double copiedExprValue = -1.0;
    double copiedCcValue = -1.0;

    /** The LFO generator over points first..last of a note's curve (lane type 1..3) or of a CC
        lane, chosen on `shown`, the curve as the roll showed it (an open generator's preview may
        be spliced into it); set by the generator's folder, which owns the dialog sessions. */
    std::function<void (const RollContext&, int noteId, int laneType, const std::vector<model::AutomationPoint>& shown, int first,
                        int last)>
        openExpressionLfo;
    std::function<void (const RollContext&, int laneId, const std::vector<model::AutomationPoint>& shown, int first, int last)>
        openCcLaneLfo;
    /** The menu of one LFO under a right press (edit, bake, delete): a note's expression LFO
        (owner = note id) or a CC lane's LFO segment (owner = lane id), at a screen point; set by
        the generator's folder. */
    std::function<void (const RollContext&, int ownerId, int lfoIndex, juce::Point<int> screenPoint)> showExpressionLfoMenu;
    std::function<void (const RollContext&, int ownerId, int lfoIndex, juce::Point<int> screenPoint)> showCcLaneLfoMenu;
    /** The live simplify of the lane shown (the point menu's "Simplify"); set by whoever shows
        its dialog. */
    std::function<void (const RollContext&)> openSimplify;
};
} // namespace glimmerkey::pianoroll
