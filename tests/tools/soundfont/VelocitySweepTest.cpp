#include "soundfont/VelocitySweep.h"

#include <gtest/gtest.h>

#include <cmath>

using glimmerkey::tools::VelocitySweep;

namespace
{
constexpr double sweepRate = 8000.0;

/** A render of the sweep in which each note is a constant level of `db (velocity)` dB, held from
    its note-on for the note's length. */
juce::AudioBuffer<float> renderOf (int programs, const std::function<double (int velocity)>& db)
{
    juce::AudioBuffer<float> audio (2, (int) (VelocitySweep::noteOnTime (programs, 1) * sweepRate));
    audio.clear();
    for (int p = 0; p < programs; ++p)
        for (int v = 1; v <= 127; ++v)
        {
            const int start = (int) (VelocitySweep::noteOnTime (p, v) * sweepRate);
            const float level = (float) std::pow (10.0, db (v) / 20.0);
            for (int i = 0; i < (int) (VelocitySweep::noteLength * sweepRate); ++i)
                for (int c = 0; c < 2; ++c)
                    audio.setSample (c, start + i, (i % 2 == 0 ? 1.0f : -1.0f) * level);
        }
    return audio;
}
} // namespace

TEST (VelocitySweep, EachNoteIsTakenAgainstItsProgramsLoudestAndJudgedByTheLargestDifference)
{
    // The sweep's own file: every velocity once per program, after a silence.
    const auto midi = VelocitySweep::make ({ 0, 48 });
    int notes = 0, changes = 0;
    for (const auto* e : *midi.getTrack (0))
    {
        notes += e->message.isNoteOn() ? 1 : 0;
        changes += e->message.isProgramChange() ? 1 : 0;
    }
    EXPECT_EQ (notes, 2 * 127);
    EXPECT_EQ (changes, 2);

    // The peer follows 40 log10 (v / 127) dB; renders at other overall gains still agree.
    const auto curve = [] (int v) { return 40.0 * std::log10 (v / 127.0); };
    const auto peer = renderOf (2, [&] (int v) { return curve (v) - 12.0; });
    const auto same = VelocitySweep::measure ({ 0, 48 }, renderOf (2, [&] (int v) { return curve (v) - 3.0; }), peer, sweepRate);
    ASSERT_EQ (same.size(), 2u * 127u);
    EXPECT_NEAR (same[39].peerDb, curve (40), 0.01);
    EXPECT_NEAR (same[39].oursDb, curve (40), 0.01);
    EXPECT_TRUE (VelocitySweep::report (same, 1.5));

    // Half the slope (20 log10, the old curve) is far off at soft notes; a 2 dB step at one
    // velocity of one program is over the limit too.
    EXPECT_FALSE (VelocitySweep::report (VelocitySweep::measure ({ 0, 48 }, renderOf (2, [] (int v) { return 20.0 * std::log10 (v / 127.0); }), peer, sweepRate), 1.5));
    EXPECT_FALSE (VelocitySweep::report (
        VelocitySweep::measure ({ 0, 48 }, renderOf (2, [&] (int v) { return curve (v) + (v == 64 ? 2.0 : 0.0); }), peer, sweepRate), 1.5));
}
