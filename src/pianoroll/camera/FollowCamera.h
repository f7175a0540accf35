#pragma once

#include "model/CurvePoints.h"

#include <cstddef>
#include <vector>

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollState;
class RollGeometry;
class RollNotes;

/** The follow camera: while playback runs with a follow mode on, each paint moves the view before
    anything is drawn. Every mode keeps the playhead in the middle; Cam lifts the view along the
    camera path, Follow Note glides it after the followed note's sounding pitch; a shake amount
    adds a wobble around that aim. The aim is kept and put back once after playback stops. */
namespace followcamera
{
inline constexpr int off = 0, play = 1, cam = 2, followNote = 3;

/** The row scroll whose view the camera path's height 0 stands for (pitch 72 at the top). */
inline constexpr float pathOriginRows = 55.0f;

/** The camera path's height in rows at `beat`: the first key's before it, the last key's after
    it, else its segment's, straight when neither key has a handle and along the Bezier of the
    first key's forward handle and the second key's backward handle otherwise (the pairing the
    path is drawn with). 0 for an empty path. */
double pathHeightAt (const std::vector<model::AutomationPoint>& path, double beat) noexcept;

/** The shake's wobble for an amount 0..1 at a time in seconds: at most 1.5 x amount rows and
    0.8 x amount beats, each a sum of three sines. */
struct Wobble
{
    double rows = 0.0, beats = 0.0;
};
Wobble shakeAt (double amount, double seconds) noexcept;

/** What one paint's camera step reads besides the roll's state. */
struct Inputs
{
    const RollGeometry& geometry;
    const RollNotes& notes;
    const std::vector<model::AutomationPoint>& path;
    float smoothing = 0.5f; ///< "cameraFollowSmoothing": 0 jumps to the note, 1 moves 2 % per paint
    float shake = 0.0f;     ///< the session's shake amount, 0..1
    double nowSeconds = 0.0;
    bool viewBeforeBarOne = true;
};

/** The camera's step of one paint on the view of `state`: while playing, the follow modes' aim
    (kept in the view's follow scroll) with the shake's wobble around it, shown on whole pixels and
    not clamped; the first paint after playback puts the aim back, clamped. Nothing with the
    follow mode off. */
void moveView (RollState& state, const Inputs& inputs);

/** moveView for the roll, with its preferences, camera path and clock. */
void beforePaint (const RollContext& context);

/** The mode the Cycle Follow key gives: Off, Play, then Cam when the camera path has two keys
    or more to follow, then Off again; Follow Note goes off. */
int nextCycledMode (int mode, std::size_t pathKeys) noexcept;
} // namespace followcamera
} // namespace glimmerkey::pianoroll
