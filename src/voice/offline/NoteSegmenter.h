#pragma once

#include "model/NoteData.h"

#include <vector>

namespace glimmerkey::voice
{
/** Splits recorded notes where the sung pitch settles on another semitone without a break in the
    voice. The live engine bends a step of up to three semitones within the sounding note (a glide
    on one MPE voice), which is right for playing but not for a transcription: a legato melody
    would come out as one long bent note. Vibrato and short slides stay inside their note. */
struct NoteSegmenter
{
    struct Options
    {
        double minimumSeconds = 0.07;  ///< a new pitch must hold this long to become its own note
        double smoothingSeconds = 0.03; ///< median window over the pitch curve
    };

    /** One measured pitch: time in seconds, fractional MIDI note. */
    struct PitchSample
    {
        double seconds = 0.0;
        double pitch = 0.0;
    };

    /** Splits each note where `track` (sorted by time, voiced frames only) settles on another
        semitone. The track rather than the note's bends decides: the bends follow the voice with
        the engine's smoothing and glide limits, so they would place every split late.
        `secondsPerBeat` converts the notes' beats to seconds. */
    static std::vector<model::NoteData> split (const std::vector<model::NoteData>& notes, double secondsPerBeat,
                                               const std::vector<PitchSample>& track, const Options& options);

    /** Joins a note to the one it directly follows where `track` over it holds that note's semitone
        and not its own: the engine's note was decided on frames that read another pitch (an
        octave slip, a blend of both notes), and the alignment then gave it the old note's ringing.
        A note that reads its own semitone, a repeat of the old one included, stays. A note whose
        frames reach its own semitone only by its end, directly followed by a note on that semitone,
        was the new note's slow attack under the old one's release: it joins the note after it. */
    static void joinMisreadNotes (std::vector<model::NoteData>& notes, double secondsPerBeat, const std::vector<PitchSample>& track);

    /** Brings each bend point that strays more than a semitone from `track` (its median over the
        smoothing window, an octave slip folded back onto the note's semitone) back onto it, where
        the track is on the note's own semitone. The
        engine's bend chases every slip of the tracker with its glide and needs a while to come
        back, so an octave blip leaves a swoop of several semitones in a held note. */
    static void followTrack (std::vector<model::NoteData>& notes, double secondsPerBeat, const std::vector<PitchSample>& track,
                             const Options& options);

    /** One level measurement: time in seconds, level in decibels. */
    struct LevelSample
    {
        double seconds = 0.0;
        double decibels = 0.0;
    };

    /** Splits a note where the level falls into a deep valley and swells again: a repeat of the
        same pitch, which the pitch cannot show. The valley must fall and rise by `minimumDepthDb`
        and lie `belowTypicalDb` under the level typical of the 0.6 s around it, so the swells of a
        bowed or sung held note (a few decibels under it) stay inside their note. */
    static std::vector<model::NoteData> splitAtReattacks (const std::vector<model::NoteData>& notes, double secondsPerBeat,
                                                          const std::vector<LevelSample>& levels, const Options& options,
                                                          double minimumDepthDb = 8.0, double belowTypicalDb = 9.0);

    /** Moves the start of a note that follows another with (almost) no pause back to the level
        valley just before it, where its attack began (at most `maxEarlierSeconds`): an instrument
        or a voice that moves on without a break still lets the old note fall away and the new one
        swell, and the new pitch is measured only once the attack has grown. A valley counts when
        the level falls by `minimumDepthDb` into it and rises by as much out of it; the deepest wins,
        since the old note falling away and the new one swelling make the deepest dip. `levels` holds every analysis frame, sorted by time. */
    static void alignToAttacks (std::vector<model::NoteData>& notes, double secondsPerBeat, const std::vector<LevelSample>& levels,
                                double maxEarlierSeconds = 0.2, double minimumDepthDb = 4.0);

    /** Moves the start of a note that follows another on a different pitch with (almost) no pause
        back to where `track` first held its pitch without a break (at most `maxEarlierSeconds`):
        the engine decides on a note only once its attack is stable, so such a start comes late.
        Right after another note the walk also runs through frames on neither pitch (the two notes
        heard as one), up to `maxBlendSeconds`. The note before is shortened to meet it. */
    static void alignOnsets (std::vector<model::NoteData>& notes, double secondsPerBeat, const std::vector<PitchSample>& track,
                             double maxEarlierSeconds = 0.1, double maxBlendSeconds = 0.4);
};
} // namespace glimmerkey::voice
