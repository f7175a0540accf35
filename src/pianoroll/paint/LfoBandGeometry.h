#pragma once

#include "model/NoteData.h"
#include "pianoroll/paint/RibbonInput.h"

#include <array>
#include <vector>

namespace glimmerkey::pianoroll
{
class RollGeometry;
struct RollLfoControlState;

/** What the roll's look adds to a note's own values when setting a bent note's pen. */
struct RibbonLook
{
    float noteThickness = 0.35f; ///< the roll's line width, for notes without their own
    bool edoGrid = false;
    double pitchStep = 1.0;      ///< one pitch-grid step in semitones
    int widthSource = 0;         ///< 0 none, 1 pressure, 2 slide, 3 pan
};

/** A bent note's ribbon on its row with its pen, over the whole note: the note painter narrows the
    part it samples, the LFO controls' layout reads the pen where the curve tops out. */
RibbonInput ribbonOnRow (const model::NoteData& note, const RollGeometry& geometry, float rowTop, float rowHeight,
                         const RibbonLook& look);

/** The top of a note's drawn curve over a pitch LFO: the highest of the LFO's generated points
    inside its span, raised by the pen's radius there. False when no point lies in the span. */
bool lfoCurveTop (const RibbonInput& ribbon, const model::PitchLfo& lfo, float& top);

/** Where one note sits on screen. */
struct NoteScreenPlace
{
    float x = 0.0f, w = 0.0f, centreY = 0.0f;
    double base = 0.0;

    NoteScreenPlace (const RollGeometry& geometry, const model::NoteData& note);
    float xAt (double time) const noexcept { return x + w * (float) time; }
};

/** The LFO controls sample an LFO's span at 49 points. */
constexpr int lfoBandSamples = 48;
using LfoSamples = std::array<float, lfoBandSamples + 1>;

/** The pitch curve an LFO rides: the live preview's while the first preview slot is live for the
    note, else the note's own. */
const std::vector<model::PitchPoint>& lfoCurveOf (const RollLfoControlState& lfoState, const model::NoteData& note);

/** The depth band around the curve: 49 samples of its x, upper and lower edge, and its top (the
    smallest upper y). */
struct LfoDepthBand
{
    LfoSamples x {}, upper {}, lower {};
    float top = 0.0f;
};
LfoDepthBand lfoDepthBand (const RollGeometry& geometry, const model::NoteData& note, const model::PitchLfo& lfo,
                           const std::vector<model::PitchPoint>& curve);

/** The envelope line's 49 ys (pitch curve plus envelope times depth), lifted so that its top meets
    the span's y when it would lie below it; flat at the span's y without a depth envelope. */
LfoSamples lfoEnvelopeLine (const RollGeometry& geometry, const model::NoteData& note, const model::PitchLfo& lfo,
                            const std::vector<model::PitchPoint>& curve, float spanY);

/** The envelope line's y at x, between its samples over x0..x1. */
float lfoLineYAt (const LfoSamples& line, float x0, float x1, float x) noexcept;

/** How far an end tick of the envelope line at `tickX` hangs below the line: 6 px, or down to
    8 px above the depth envelope's first (`atEnd`: last) point when that lies more than 12 px
    lower, so the tick reaches the point it belongs to. */
float lfoEndTickLength (const model::PitchLfo& lfo, const LfoSamples& line, float x0, float x1, float tickX,
                        bool atEnd) noexcept;

/** Where a pitch LFO's on-note controls hang: above its highest generated point. */
struct LfoAnchor
{
    float x = 0.0f, y = 0.0f;
    double time = 0.0;
};
/** False without generated points; else x at the highest point's time (moved right of the keys
    when it lies behind them while the LFO reaches well past them), y 18 px above that point. */
bool lfoDepthAnchor (const RollGeometry& geometry, const model::NoteData& note, int lfoIndex, LfoAnchor& anchor);
} // namespace glimmerkey::pianoroll
