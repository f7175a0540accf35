// Vibrato capture and the take polish over a table of sketched takes, each result held against
// a digest of what the search and the polish gave for it before they were made faster: the
// faster paths (scratch lists kept per thread, early answers, walked evaluations) must give the
// same points, LFOs and statistics to the last bit, not merely something close.
#include "TakeFixtures.h"

#include "model/Sha256.h"
#include "voice/takes/LFODetect.h"
#include "voice/takes/TakePolish.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace takesketchdigest
{
using namespace glimmerkey;
using namespace glimmerkey::testing;
using model::PitchLfo;
using voice::LFODetect;

/** A digest of every field the search and the polish write, bit for bit. */
class Digest
{
public:
    // Hashes the bytes as they lie in memory, so a difference in the last bit, or between 0.0 and
    // -0.0, gives another digest.
    void add (double v) { sha.update (&v, sizeof (v)); }
    void add (int v) { sha.update (&v, sizeof (v)); }
    // Goes in as a full int of 1 or 0, through the overload above.
    void add (bool v) { add (v ? 1 : 0); }
    // The count goes in first to keep neighbouring lists apart. An LFO adds four lists in a row,
    // and without counts a point moved from the end of one to the start of the next would leave
    // the bytes unchanged.
    void add (const std::vector<PitchPoint>& points)
    {
        add ((int) points.size());
        for (const auto& p : points)
        {
            add (p.time), add (p.pitch), add (p.handleInX), add (p.handleInY), add (p.handleOutX), add (p.handleOutY);
            add (p.broken), add (p.original);
        }
    }
    // The order of fields is part of the digest. Reordering them or adding one changes the result
    // for each sketch that ends with an LFO, and the table must then be made anew.
    void add (const PitchLfo& l)
    {
        add (l.startTime), add (l.endTime), add (l.startPitch), add (l.endPitch), add (l.startAnchor), add (l.endAnchor);
        add (l.cycles), add (l.depth), add (l.tied), add (l.perpendicular), add (l.syncMode), add (l.keepEnd);
        add (l.shapePoints), add (l.depthPoints), add (l.speedPoints), add (l.generatedPoints);
    }
    // Covers the pitch points and the LFOs, the latter with their count in front for the same
    // reason as the point lists.
    void add (const NoteData& note)
    {
        add (note.pitchPoints);
        add ((int) note.pitchLfos.size());
        for (const auto& l : note.pitchLfos)
            add (l);
    }
    // The counters tell how the search went, so a shortcut that finds the same LFO but weighs a
    // different number of candidates is noticed too.
    void add (const LFODetect::Stats& s)
    {
        add (s.extremaCount), add (s.runCount), add (s.longestRun), add (s.shortRuns), add (s.irregularRuns);
        add (s.candidateCount), add (s.bestError), add (s.bestTolerance), add (s.capturedCount);
    }

    /** The first eight bytes, in hex. */
    std::string hex()
    {
        // Closes the hash, so it comes after the last add; the helpers below call hex once, as
        // their final step.
        const auto bytes = sha.finish();
        std::string out;
        for (int i = 0; i < 8; ++i)
        {
            // High half of the byte first, so a byte of 0x3b becomes "3b" and eight bytes make 16
            // characters.
            static const char digits[] = "0123456789abcdef";
            out += digits[bytes[(size_t) i] >> 4];
            out += digits[bytes[(size_t) i] & 15];
        }
        return out;
    }

private:
    model::Sha256 sha { false };
};

/** Noise of a fixed sequence: the engine's raw output, which the standard fixes, scaled here. */
struct Noise
{
    std::mt19937 engine;
    explicit Noise (unsigned seed) : engine (seed) {}
    // Maps the engine's 0 .. 4294967295 onto -amount .. +amount. Each call moves the sequence on,
    // so the number and order of calls decide which point gets which value. A standard
    // distribution is avoided here because its output may differ between libraries.
    double operator() (double amount) { return amount * ((double) engine() / 4294967295.0 * 2.0 - 1.0); }
};

// The name is also the key into the table of expected digests, so the two spellings must match
// exactly.
struct Sketch
{
    const char* name;
    std::function<NoteData()> make;
};

// A sine around a moving centre. warp bends time inside the sine alone, which changes the speed
// but not the centre, and swell scales the depth over the note. Either may be left empty. For
// example, a warp of t + 0.25 / 8 with 8 cycles shifts the phase by a quarter cycle, so the wave
// starts on a peak.
NoteData wave (int count, double cycles, double depth, const std::function<double (double)>& centre,
               const std::function<double (double)>& warp = {}, const std::function<double (double)>& swell = {},
               double noise = 0.0, unsigned seed = 1)
{
    Noise n (seed);
    return rawNote (sampled (count, [&] (double t) {
        // Capturing by reference is fine because sampled calls this before it returns. It does so
        // in time order, which ties the noise sequence to the points.
        const double u = warp ? warp (t) : t;
        const double d = swell ? swell (t) * depth : depth;
        return centre (t) + d * std::sin (2.0 * M_PI * cycles * u) + (noise > 0.0 ? n (noise) : 0.0);
    }));
}

const auto flat = [] (double) { return 0.0; };

// Besides plain vibrato the list holds takes that sit near a limit or strain the evaluation: 15
// and 16 points, repeated times, bent handles and huge times. Changing a sketch's formula, count
// or seed changes its digests.
std::vector<Sketch> sketches()
{
    return {
        { "steady", [] { return wave (400, 8, 0.5, flat); } },
        { "steady from a peak", [] { return wave (400, 8, 0.5, flat, [] (double t) { return t + 0.25 / 8.0; }); } },
        { "the benchmark's take",
          [] { return rawNote (sampled (97, [] (double t) { return 0.9 * t + 0.4 * std::sin (2.0 * M_PI * 6.0 * t); }), 1.0, 3.0); } },
        { "speeding up", [] { return wave (500, 7, 0.45, flat, [] (double t) { return std::pow (t, 1.4); }); } },
        { "speed wandering", [] { return wave (600, 9, 0.4, flat, [] (double t) { return t + 0.03 * std::sin (9.0 * t); }); } },
        { "swelling", [] { return wave (400, 8, 0.6, flat, {}, [] (double t) { return 0.2 + 0.8 * t; }); } },
        { "noisy", [] { return wave (400, 7, 0.5, flat, {}, {}, 0.06, 7); } },
        { "very noisy", [] { return wave (300, 6, 0.3, flat, {}, {}, 0.25, 11); } },
        { "on a glide up", [] { return wave (400, 8, 0.4, [] (double t) { return 2.0 * t; }); } },
        { "on a bent centre", [] { return wave (400, 10, 0.35, [] (double t) { return 1.5 * std::sin (M_PI * t); }); } },
        { "near a semitone", [] { return wave (300, 6, 0.3, [] (double) { return 1.1; }); } },
        { "two stretches",
          [] {
              return rawNote (sampled (600, [] (double t) {
                  // Each swinging stretch holds 4.8 cycles. The wave is cut at about -0.48 rather
                  // than at zero, so the take jumps at the edges of the still part.
                  const bool swinging = t < 0.4 || t > 0.6;
                  return swinging ? 0.5 * std::sin (2.0 * M_PI * 12.0 * t) : 0.0;
              }));
          } },
        { "a held tail",
          [] { return rawNote (sampled (400, [] (double t) { return t < 0.75 ? 0.5 * std::sin (2.0 * M_PI * 8.0 * t) : 0.0; })); } },
        { "square-ish",
          [] { return rawNote (sampled (400, [] (double t) { return std::tanh (6.0 * std::sin (2.0 * M_PI * 6.0 * t)) * 0.5; })); } },
        { "triangle",
          [] { return rawNote (sampled (400, [] (double t) { return 0.5 * (2.0 / M_PI) * std::asin (std::sin (2.0 * M_PI * 7.0 * t)); })); } },
        { "shallow", [] { return wave (400, 8, 0.04, flat); } },
        { "two cycles only", [] { return wave (200, 2, 0.5, flat); } },
        { "irregular wobble",
          [] {
              Noise n (3);
              double phase = 0.0;
              std::vector<PitchPoint> points;
              for (int i = 0; i < 400; ++i)
              {
                  // The phase advances by 0.01 to 0.07 of a cycle per point, so a full swing takes
                  // anywhere from about 14 to 100 points. Adding up the phase keeps the curve
                  // continuous while its speed jumps.
                  phase += 2.0 * M_PI * (0.01 + std::abs (n (0.06)));
                  points.push_back (pp (i / 399.0, 0.5 * std::sin (phase)));
              }
              return rawNote (points);
          } },
        { "flat", [] { return rawNote (sampled (200, flat)); } },
        { "flat near zero", [] { return wave (200, 3, 0.01, flat); } },
        { "slow bend", [] { return rawNote (sampled (60, [] (double t) { return 2.0 * std::sin (M_PI * t); })); } },
        { "fifteen points", [] { return wave (15, 3, 0.5, flat); } },
        { "sixteen points", [] { return wave (16, 3, 0.5, flat); } },
        { "sparse swings", [] { return wave (40, 8, 0.5, flat); } },
        { "with an LFO already",
          [] {
              // The wave still runs underneath the LFO placed here, so the search meets a range
              // that is already taken.
              auto note = wave (400, 8, 0.5, flat);
              PitchLfo lfo;
              lfo.startTime = 0.3;
              lfo.endTime = 0.6;
              lfo.shapePoints = voice::triangleLfoShape();
              note.pitchLfos.push_back (lfo);
              return note;
          } },
        { "handles",
          [] {
              std::vector<PitchPoint> points;
              for (int i = 0; i <= 48; ++i)
              {
                  const double t = i / 48.0;
                  // Points alternate between peak and trough, two to a cycle. The handles are
                  // level and reach 0.006 into gaps of about 0.021, so those on either side of a
                  // gap do not overlap.
                  points.push_back (pp (t, i % 2 == 0 ? 0.5 : -0.5, -0.006, 0.0, 0.006, 0.0));
              }
              return rawNote (points);
          } },
        { "repeated times",
          [] {
              auto note = wave (300, 6, 0.5, flat);
              // Gives eight pairs, starting with points 10 and 11, a shared time and so a segment
              // of no length. Times still never run backwards.
              for (size_t i = 10; i + 1 < note.pitchPoints.size(); i += 37)
                  note.pitchPoints[i + 1].time = note.pitchPoints[i].time;
              return note;
          } },
        { "steps", [] { return rawNote (sampled (200, [] (double t) { return std::floor (t * 5.0) * 0.9 + 0.05 * std::sin (40.0 * t); }), 2.0, 0.5); } },
        { "dense and fast", [] { return wave (1200, 24, 0.3, [] (double t) { return -0.5 + t; }); } },
        // Held levels (after the level snap) beside what the sampler reads at their ends.
        { "held levels with bent neighbours",
          [] {
              auto points = sampled (120, [] (double t) { return std::floor (t * 6.0) + 0.1 * std::sin (3.0 * t); });
              // With 20 points to a level, this bends the way into points 9, 29, 49 and so on, and
              // the next loop bends the way out of 30, 50 and so on. The segment between 29 and 30
              // stays straight with a bent one on either side.
              for (size_t i = 9; i < points.size(); i += 20)
                  points[i].handleInX = -0.002, points[i].handleInY = 0.3;
              for (size_t i = 30; i < points.size(); i += 20)
                  points[i].handleOutX = 0.002, points[i].handleOutY = -0.2;
              return rawNote (points);
          } },
        { "held levels to automatic end points",
          [] {
              // Both levels lie 0.05 from a whole semitone, close enough to snap. The last two
              // points are then marked original, so the upper level runs into them.
              auto note = rawNote (sampled (80, [] (double t) { return t < 0.5 ? 0.05 : 1.95; }));
              note.pitchPoints.back().original = true;
              note.pitchPoints[note.pitchPoints.size() - 2].original = true;
              return note;
          } },
        { "held levels meeting at one time",
          [] {
              auto points = sampled (90, [] (double t) { return std::floor (t * 4.0) * 1.02; });
              // Pulls the first point of each new level back to the time of the last point before
              // it, which turns the ramp into a jump. The final point, alone on its level at 4.08,
              // lands on 88 / 89 in this way.
              for (size_t i = 1; i + 1 < points.size(); ++i)
                  if (points[i + 1].pitch != points[i].pitch)
                      points[i + 1].time = points[i].time;
              // The loop starts at 1, so the first two points are joined here, at time 0 and on
              // the same level.
              points[1].time = points[0].time;
              return rawNote (points);
          } },
        // A held level whose span is too long for its sample times to stay finite.
        { "a held level across the whole range of times",
          [] {
              // The level of 1.0 runs from -1.0e308 to 1.0e308. That length, 2.0e308, is above the
              // largest double of about 1.8e308 and overflows to infinity.
              return rawNote ({ pp (-1.7e308, 0.0), pp (-1.0e308, 1.0), pp (-2.0e307, 1.0), pp (0.5, 1.0), pp (1.0e308, 1.0),
                                pp (1.7e308, 0.3) });
          } },
    };
}

// Rows are found by name, so their order is free. Equal results share a digest: "shallow", "flat"
// and "flat near zero" all have the same polished one.
struct Expected
{
    const char* name;
    const char* standard; ///< the search with the standard options
    const char* strict;   ///< with the strict ones
    const char* polished; ///< the take polished, LFOs found by the standard search kept
};

// What the search and the polish gave for each sketch before they were made faster.
const Expected expected[] = {
    { "steady", "3be172824a80a18d", "3be172824a80a18d", "72ba61be28dee5a3" },
    { "steady from a peak", "4105631ac776fafd", "4105631ac776fafd", "06ceae077644ebb6" },
    { "the benchmark's take", "3200c8d657204c0f", "3200c8d657204c0f", "6c68b600df5ac1e6" },
    { "speeding up", "306315c2b04f5f04", "306315c2b04f5f04", "9771d6d84cbc7bed" },
    { "speed wandering", "9f9ef03696bb8983", "9f9ef03696bb8983", "03085339f2f9d38a" },
    { "swelling", "d52dcaa3be588fc8", "d52dcaa3be588fc8", "2c099abd4c03dd54" },
    { "noisy", "9090846b39b19143", "7ab6c2718b5bb6c3", "ac5b0f3997c64ad9" },
    { "very noisy", "1ed870fdff060705", "e1ecc8e4a4617d48", "8a32d15079612d6f" },
    { "on a glide up", "933ce30005d8f77b", "933ce30005d8f77b", "d4c0135f0a9fe068" },
    { "on a bent centre", "c2b298eb211b4e21", "c2b298eb211b4e21", "7e97cb799c1e2de0" },
    { "near a semitone", "9f72c6c0f02697da", "9f72c6c0f02697da", "aa687ebe6b2aad4b" },
    { "two stretches", "e349a153a8fa4d1f", "fd095b4e13a758f1", "bd03f42afdcaf594" },
    { "a held tail", "25c2d352c3040658", "25c2d352c3040658", "2a271cc5032533b0" },
    { "square-ish", "d47e204a8e90b161", "d47e204a8e90b161", "d6cd70491e6fe87a" },
    { "triangle", "3ee7fecc1489654d", "3ee7fecc1489654d", "8bf31c1769cdaa33" },
    { "shallow", "0dbbee90d3bc219d", "2d2acd096ca5ce63", "32edb6022c0921d9" },
    { "two cycles only", "2d5724fc6ba15ad6", "2d5724fc6ba15ad6", "f161b8c275260631" },
    { "irregular wobble", "62cb7675ad271434", "62cb7675ad271434", "b69ba7faf46f3669" },
    { "flat", "e0319428bdbdde4b", "e0319428bdbdde4b", "32edb6022c0921d9" },
    { "flat near zero", "66e0cd3005011704", "66e0cd3005011704", "32edb6022c0921d9" },
    { "slow bend", "25661d47df8e012c", "25661d47df8e012c", "1e4d51e1635bea92" },
    { "fifteen points", "b59a5217cc7870df", "b59a5217cc7870df", "e4f0a0a9b8108b3b" },
    { "sixteen points", "c2565965502ec0e3", "c2565965502ec0e3", "610c1a52aec16a8c" },
    { "sparse swings", "35ded13e9505669f", "35ded13e9505669f", "53e451521ddf38e2" },
    { "with an LFO already", "58cbf04e46381182", "58cbf04e46381182", "6ed15f5bb04279ba" },
    { "handles", "e024ab5f3680ac61", "e024ab5f3680ac61", "0f91c71450bb8c13" },
    { "repeated times", "7e601178ab8d926c", "7e601178ab8d926c", "1848b5ae7a025320" },
    { "steps", "a562cf4418f1fc05", "7f273130ba2358f5", "573355a55e8387f9" },
    { "dense and fast", "94baa3b5f1c1bbc1", "94baa3b5f1c1bbc1", "88ddfcd029953ded" },
    { "held levels with bent neighbours", "351b5b8110791fb1", "351b5b8110791fb1", "1137841e830b5279" },
    { "held levels to automatic end points", "deddb02ee4318eb0", "deddb02ee4318eb0", "94b7cf395570a2d2" },
    { "held levels meeting at one time", "aac087c2ab7a2078", "aac087c2ab7a2078", "9b94f0f03fcff919" },
    { "a held level across the whole range of times", "d5f6709bd919cf14", "d5f6709bd919cf14", "7df348110c7a36ec" },
};

// Compares text, not pointers, since name is a std::string. Gives null for a sketch without a row,
// which the test must check before using the result.
const Expected* expectedFor (const std::string& name)
{
    for (const auto& e : expected)
        if (name == e.name)
            return &e;
    return nullptr;
}

// Takes the note by value because the search writes into it, and the caller needs the same
// unsearched take for the next set of options.
std::string searchDigest (NoteData note, const LFODetect::Options& options)
{
    LFODetect::Stats stats;
    const int found = LFODetect::run (note, options, &stats);
    Digest d;
    d.add (found);
    d.add (stats);
    d.add (note);
    return d.hex();
}

// The search runs first so that the polish meets captured LFOs as well as plain points. The second
// polish, with a finer grid and half the level step, starts from what the first one left, so a
// change in the first usually carries into both.
std::string polishDigest (NoteData note)
{
    LFODetect::run (note, LFODetect::Options::standard());
    Digest d;
    voice::TakePolishParams semitones;
    d.add (voice::TakePolish (note, 0.25, semitones));
    // Hashing the note between the two passes pins the first result even where the second would
    // hide a difference.
    d.add (note);
    voice::TakePolishParams quarterTones;
    quarterTones.levelStep = 0.5;
    d.add (voice::TakePolish (note, 0.125, quarterTones));
    d.add (note);
    return d.hex();
}

TEST (TakeSketches, SearchAndPolishGiveTheResultsTheyAlwaysGave)
{
    for (const auto& sketch : sketches())
    {
        SCOPED_TRACE (sketch.name);
        // Built once per sketch; the three digests below each work on their own copy.
        const auto note = sketch.make();
        const auto standard = searchDigest (note, LFODetect::Options::standard());
        const auto strict = searchDigest (note, LFODetect::Options::strict());
        const auto polished = polishDigest (note);
        const auto* e = expectedFor (sketch.name);
        // A sketch without a row fails the test but prints its row ready to paste into the table,
        // then moves on, so one run yields the rows for several new sketches.
        if (e == nullptr)
        {
            ADD_FAILURE() << "{ \"" << sketch.name << "\", \"" << standard << "\", \"" << strict << "\", \"" << polished << "\" },";
            continue;
        }
        EXPECT_EQ (standard, e->standard);
        EXPECT_EQ (strict, e->strict);
        EXPECT_EQ (polished, e->polished);
    }
}
} // namespace takesketchdigest
