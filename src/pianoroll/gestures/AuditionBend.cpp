/*
 * Works out the pitch wheel value that makes a previewed key sound at its tuned pitch.
 * auditionBendFor first makes sure a usable tuning exists, then finds the key's offset in
 * semitones, and bendFor turns that offset into wheel units. On the 12-step grid the offset comes
 * from the tuning's cents for the key; on other grids it is the tuned pitch of the nearest grid
 * step minus the key.
 */
#include "pianoroll/gestures/AuditionBend.h"

#include "pianoroll/core/OutputPitch.h"
#include "pianoroll/core/PlayStart.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/TuningRoot.h"
#include "prefs/Preferences.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingTransport.h"
#include "theory/GridDegrees.h"
#include "theory/TheoryMath.h"
#include "theory/TuningApplication.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
// The wheel value that bends nothing, returned whenever no tuning can be applied.
constexpr int centre = 8192;

int chosenRoot (const RollContext& context)
{
    return chosenTuningRoot (context.state, *context.services.preferences);
}

/** Where the root is looked for: the play position while playing, else the play-start marker. */
double rootBeat (const RollContext& context)
{
    const auto& state = context.state;
    const auto* p = processor::transportFacet (context.services.processor);
    const bool playing = (p != nullptr && p->hostPlaying()) || state.transport.playing.load();
    const double at = state.transport.playheadBeat.load();
    // A negative playhead beat falls back to the play-start marker even while playing.
    return playing && at >= 0.0 ? at : playStartBeat (state);
}

// An offset beyond the bend range is held at the end of the wheel. The finite check must come
// before the cast, because converting NaN to int is undefined.
int bendFor (const RollContext& context, double offsetSemitones)
{
    const auto* p = processor::transportFacet (context.services.processor);
    const double units = bendUnitsPerSemitone (p != nullptr ? p->pitchBendRange() : 48);
    const double bend = centre + std::round (units * offsetSemitones);
    return std::isfinite (bend) ? (int) juce::jlimit (0.0, 16383.0, bend) : centre;
}
} // namespace

int tuningRootDegreeAt (const RollContext& context, double beat, int excludeId, bool atEnd)
{
    return pianoroll::tuningRootDegreeAt (context.state, *context.services.preferences, context.model.notes(), beat,
                                          excludeId, atEnd);
}

int auditionBendFor (const RollContext& context, int key)
{
    const auto& grid = context.state.grid;
    if (! grid.tuningSnap)
        return centre;
    if (grid.snapTuning == nullptr)
        context.hooks.refreshSnapTuning(); // resolved once more before giving up
    const auto* tuning = grid.snapTuning.get();
    if (tuning == nullptr)
        return centre;
    const int n = grid.edo;
    // A step count below 2 is treated as the 12-step grid, so the divisions by n further down
    // never meet zero.
    const bool twelve = n < 2 || n == 12;
    if (! twelve && ! tuning->fitsDegreeCount (n))
        return centre;

    const double referenceHz = grid.tuningReferenceHz;
    const double shift = tuning->referenceOffsetSemitones (referenceHz);
    const bool rootRelative = tuning->rootDependent;
    const double beat = rootBeat (context);

    if (twelve)
    {
        const int p = theory::pitchClassOf (key);
        // The key starts as its own root, so when no note sounds at the beat p == r holds and a
        // root-relative tuning gives it the plain reference shift.
        int r = p;
        if (rootRelative)
        {
            if (const int chosen = chosenRoot (context); chosen >= 0)
                r = chosen;
            else
            {
                const auto& notes = context.model.notes();
                for (const auto& note : notes)
                    if (soundsAtRootBeat (note, beat, false))
                    {
                        // The bass among the roll's own notes: a copy of every note, curves and
                        // all, for each key pressed held the window over a big sketch.
                        theory::BassSearch bass;
                        // This search runs at most once per call: the first sounding note found
                        // starts it over all notes, then the outer loop breaks.
                        for (const auto& other : notes)
                            bass.consider (other, beat, -1, shift, false);
                        r = bass.pitchClass;
                        break;
                    }
            }
        }
        const double offset = rootRelative && p == r ? shift : tuning->centsOffset (key, r, referenceHz) / 100.0;
        return bendFor (context, offset);
    }

    const auto cents = tuning->scaleDegreeCents (n);
    // Guards the cents[i] lookup below, where i can be anything from 0 to n - 1.
    if ((int) cents.size() != n)
        return centre;
    const double step = 12.0 / n;
    // Steps counted as (key - 60) * n / 12, multiplying first, so a half step stays an exact half.
    const int d = theory::roundToInt32 ((double) (key - 60) * n / 12.0);
    int h = tuningRootDegreeAt (context, beat, -1, false);
    if (h < 0)
        h = theory::wrapMod (d, n);
    const int o = grid.tuningRootNote >= 0 ? theory::roundToInt32 ((double) (grid.tuningRootNote - 60) * n / 12.0)
                                           : (rootRelative ? theory::wrapMod (h, n) : 0);
    const int k = d - o;
    // floor, not truncation, keeps i in 0..n-1 below the origin. With n = 19, key 59 and o = 0, d
    // and k are -2, octaves is -1 and i is 17; if cents[17] is 1080, the target is 60 - 12 + 10.8
    // = 58.8 plus shift.
    const int octaves = (int) std::floor ((double) k / n);
    const int i = k - n * octaves;
    const double target = 60.0 + step * o + 12.0 * octaves + cents[(size_t) i] / 100.0 + shift;
    return bendFor (context, target - key);
}
} // namespace glimmerkey::pianoroll
