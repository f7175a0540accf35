#pragma once

#include "model/CurvePoints.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace glimmerkey::model
{

/** A pitch LFO over a range of a note; `generatedPoints`, when not empty, replaces the note's
    pitch curve inside the range. */
struct PitchLfo
{
    double startTime = 0.0;
    double endTime = 1.0;
    double startPitch = 0.0;
    double endPitch = 0.0;
    int startAnchor = -1; ///< index in the note's pitch points, -1 = none
    int endAnchor = -1;
    double cycles = 2.0;
    double depth = 2.0;
    bool tied = true;
    bool perpendicular = false;
    int syncMode = 0; ///< 0 free, 1 phase-aligned, 2 fitted under the speed envelope
    bool keepEnd = false;
    std::vector<PitchPoint> shapePoints;
    std::vector<PitchPoint> depthPoints;
    std::vector<PitchPoint> speedPoints;
    std::vector<PitchPoint> generatedPoints;

    /** The two parts of the LFO when its note is cut at c (rL = 1/c, rR = 1/(1-c)). */
    std::pair<PitchLfo, PitchLfo> splitAt (double c, double rL, double rR) const;
};

/** An LFO over one of the expression curves (type 0 pressure, 1 slide, 2 pan). */
struct ExpressionLfo
{
    int type = 0;
    double startTime = 0.0;
    double endTime = 1.0;
    double startValue = 0.5;
    double endValue = 0.5;
    int startAnchor = -1;
    int endAnchor = -1;
    double cycles = 2.0;
    double depth = 2.0;
    bool tied = true;
    bool perpendicular = false;
    bool keepEnd = false;
    std::vector<PitchPoint> shapePoints;
    std::vector<PitchPoint> depthPoints;
    std::vector<PitchPoint> speedPoints;
    std::vector<AutomationPoint> generatedPoints;

    /** The two parts of the LFO when its note is cut at c (rL = 1/c, rR = 1/(1-c)). */
    std::pair<ExpressionLfo, ExpressionLfo> splitAt (double c, double rL, double rR) const;
};

/** Counts of expression-curve points pinned to the note's start or end (pressure, slide, pan). */
struct CurveEndPins
{
    int leadPressure = 0, leadSlide = 0, leadPan = 0;
    int trailPressure = 0, trailSlide = 0, trailPan = 0;
};

/** One sketched note: pitch and timing, its pitch and expression curves, LFOs, display settings
    and chop settings. A plain value: copies are deep and keep the id. */
struct NoteData
{
    /** How a chopped note is cut into rhythmic slices when played or exported. */
    struct ChopSettings
    {
        struct RhythmRange
        {
            double start = 0.0;
            double end = 0.0;
        };

        int mode = 0; ///< 0 = slices from sliceTimes; > 0 = from rhythmRanges when not empty
        int slices = 4;
        double gap = 0.1;
        bool followCurve = true;
        std::vector<AutomationPoint> speedEnv;
        std::vector<AutomationPoint> velocityEnv;
        std::vector<AutomationPoint> gapEnv;
        std::vector<double> sliceTimes;
        std::vector<RhythmRange> rhythmRanges;
        double rhythmLength = 4.0;
        double rate = 1.0;
        double rangeStart = 0.0;
        double rangeEnd = 1.0;
        int rangeStartAnchor = -1;
        int rangeEndAnchor = -1;

        /** The gap fraction of a slice centred at x (0..1 of the chopped range). */
        double gapAt (double x) const noexcept;
    };

    int noteNumber = 60;
    double microPitch = 0.0;
    double startBeat = 0.0;
    double lengthBeats = 1.0;
    int velocity = 100;
    int id = 0; ///< beside the place and velocity: a chop's refilled part often writes only these
    std::vector<PitchPoint> pitchPoints;
    std::vector<AutomationPoint> pressurePoints;
    std::vector<AutomationPoint> slidePoints;
    std::vector<AutomationPoint> panPoints;
    bool pressureEdited = false;
    bool slideEdited = false;
    bool panEdited = false;
    bool chopOn = false; ///< kept beside the fields a chop's parts inherit: refilling a part reads it
    int releaseVelocity = 64;
    double soundEndBeat = -1.0;   ///< when > 0, the absolute beat the note sounds until
    double curveOriginBeat = -1.0; ///< when >= 0, the absolute beat curve positions count from
    bool ghosted = false;
    bool solo = false;
    bool hasCustomColours = false;
    uint32_t colourA = 0xff22c55e;
    int outputChannel = 0;
    uint32_t colourB = 0xff16a34a;
    bool designDefault = false;
    uint32_t expressionColour = 0;
    int expressionGradient = 0;
    std::vector<GradientStop> expressionGradientStops;
    int expressionCCLane = -1;
    float lineWidth = -1.0f;
    int groupId = 0;
    float opacity = 1.0f;
    bool hasPointColour = false;
    uint32_t pointColour = 0xfffbbf24;
    std::vector<PitchLfo> pitchLfos;
    std::vector<ExpressionLfo> expressionLfos;
    ChopSettings chop;
    bool rawTake = false; ///< curves are raw recorded data not simplified yet; never saved

    static constexpr double minimumLength = 1.0 / 64.0;

    double endBeat() const noexcept { return startBeat + lengthBeats; }
    double effectivePitch() const noexcept { return (double) noteNumber + microPitch; }

    //==============================================================================
    // Curve values (allocation-free; safe on the audio thread)

    /** Pitch offset in semitones at an absolute beat, pitch-LFO override applied. */
    double pitchAt (double beat) const noexcept;
    /** Pitch offset at a note-time position (clamped to 0..1), pitch-LFO override applied. */
    double pitchAtNormalized (double x) const noexcept;
    double pressureAt (double beat) const noexcept;
    double slideAt (double beat) const noexcept;
    double panAt (double beat) const noexcept;
    /** Expression value of kind 0 pressure, 1 slide, 2 pan at an absolute beat. */
    double expressionAt (int kind, double beat) const noexcept;
    /** The expression LFO of kind `kind` that plays at note time `x` (0..1) in place of the
        curve, or null: the first whose range holds `x` and that has points. */
    const ExpressionLfo* expressionLfoAt (int kind, double x) const noexcept;
    /** Maps an absolute beat to note time 0..1 (0 for a length below 1e-4). */
    double normalizedPosition (double beat) const noexcept;

    /** The curve of kind 0 pressure, 1 slide, anything else pan. */
    std::vector<AutomationPoint>& expressionCurve (int kind) noexcept;
    const std::vector<AutomationPoint>& expressionCurve (int kind) const noexcept;

    //==============================================================================
    /** Re-attaches each pitch LFO and the chop range to the pitch points at their times. */
    void repairLfoAnchors();

    /** Fills empty expression curves with their default two points (pressure 1, slide and pan 0.5). */
    void fillDefaultExpressionCurves();

    //==============================================================================
    // Anchor bookkeeping (no lock: also used by dialogs on their own copies)

    /** Moves anchored pitch LFOs (in time and value), expression LFOs (in time) and the chop range
        with the points they are attached to. */
    void followLfoAnchors();
    /** Re-attaches pitch LFOs to the points nearest their ends, and chop anchors to exact matches. */
    void reanchorLfos();
    /** Index of the pitch point nearest x closer than 0.02, or -1. */
    int nearestPitchPoint (double x) const noexcept;
    /** Trailing placeholder points take the last ordinary point's value and time 1. */
    void alignAutoEndPoints();
    /** Replaces every pitch-point anchor a (0 <= a < map size) by map[a]. */
    void remapPitchAnchors (const std::vector<int>& oldToNew);
    /** An unanchored chop range maps r to (r - offset) * scale, clamped to 0..1. */
    void rescaleChopRange (double offset, double scale);
    /** Remaps every note-relative time (curve points, LFO ranges and their baked points, the chop
        range, slices and rhythm slices) through the piecewise-linear map from (0, 0) over the knots
        (x, y) to (1, 1). Handles are left as they are. */
    void warpTimes (const std::vector<std::pair<double, double>>& knots);
    /** Re-attaches each expression LFO to the points of its curve at its start and end times. */
    void repairExpressionLfoAnchors();

    /** Points of the expression curves that sit on the note's start or end. */
    CurveEndPins findCurveEndPins() const;
    void restoreCurveEndPins (const CurveEndPins& pins);
};

/** Field-by-field equality (deep: every list is compared). */
bool operator== (const PitchPoint& a, const PitchPoint& b) noexcept;
bool operator== (const AutomationPoint& a, const AutomationPoint& b) noexcept;
bool operator== (const GradientStop& a, const GradientStop& b) noexcept;
bool operator== (const PitchLfo& a, const PitchLfo& b) noexcept;
bool operator== (const ExpressionLfo& a, const ExpressionLfo& b) noexcept;
bool operator== (const NoteData::ChopSettings::RhythmRange& a, const NoteData::ChopSettings::RhythmRange& b) noexcept;
bool operator== (const NoteData::ChopSettings& a, const NoteData::ChopSettings& b) noexcept;
bool operator== (const NoteData& a, const NoteData& b) noexcept;
inline bool operator!= (const NoteData& a, const NoteData& b) noexcept { return ! (a == b); }

} // namespace glimmerkey::model
