#include "soundfont/GainRules.h"
#include "support/SoundFontBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

using namespace glimmerkey;
using B = test::SoundFontBuilder;
namespace sf2 = test::sf2;

namespace
{
/** The simple font's sine in one zone per attenuation (centibels), all on every key, all centred:
    the layers sound in phase, so their amplitudes add. */
B layered (std::initializer_list<int> attenuations)
{
    auto b = B::simple();
    b.instruments[0].zones.clear();
    for (const int centibels : attenuations)
        b.instruments[0].zones.push_back ({ B::gen (sf2::initialAttenuation, centibels), B::gen (sf2::sampleModes, 1), B::gen (sf2::sampleID, 0) });
    return b;
}

/** Amplitudes of in-phase layers at `dbPerCentibel`, summed, in dB. */
double sumDb (std::initializer_list<int> attenuations, double dbPerCentibel)
{
    double amplitude = 0.0;
    for (const int centibels : attenuations)
        amplitude += std::pow (10.0, -centibels * dbPerCentibel / 20.0);
    return 20.0 * std::log10 (amplitude);
}
} // namespace

TEST (GainRules, WeighEachLayerByWhatItAddsToTheNote)
{
    // One layer: ours 0.01 dB a centibel, fluidsynth's 0.04. Two layers 10 dB apart in ours (40 in
    // fluidsynth's): the loud one carries the note, some 2.3 dB of difference, where the mean of
    // their attenuations would claim 15.
    const struct
    {
        const char* name;
        std::initializer_list<int> attenuations;
    } cases[] { { "one layer, none", { 0 } }, { "one layer, 200 cB", { 200 } }, { "two layers, 0 and 1000 cB", { 0, 1000 } },
                { "three layers", { 100, 300, 700 } } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::TemporaryFile file (".sf2");
        layered (c.attenuations).write (file.getFile());
        auto rules = tools::GainRules::load (file.getFile(), 44100.0);
        ASSERT_NE (rules, nullptr);
        const double expected = sumDb (c.attenuations, 0.01) - sumDb (c.attenuations, 0.04);
        EXPECT_NEAR (rules->difference (0, 0, 60, 127, 1.0, 0.15, 0.5), expected, 0.05);
        EXPECT_NEAR (rules->difference (0, 0, 60, 40, 1.0, 0.15, 0.5), expected, 0.05); // velocity is the same rule on both sides
    }
}

TEST (GainRules, ACutoffTheFontLowersForSoftNotesIsLoweredUnderBothRules)
{
    // A cutoff that the font's own velocity-to-cutoff modulator brings down onto the 100 Hz tone at
    // velocity 1 (3 dB down there), far above it at 127: both renderers play the font's modulator,
    // so the rules differ by nothing at either velocity. Without the modulator nothing moves either.
    const int onTheTone = 4336, lowered = (int) std::lround (2400.0 * 126.0 / 127.0);
    for (const bool modulated : { true, false })
    {
        SCOPED_TRACE (modulated ? "the font's modulator" : "no modulator");
        auto font = B::simple();
        font.instruments[0].zones = { { B::gen (sf2::initialFilterFc, onTheTone + lowered), B::gen (sf2::sampleModes, 1),
                                        B::gen (sf2::sampleID, 0) } };
        if (modulated)
            font.instruments[0].modulators = { { { 0x0102, sf2::initialFilterFc, -2400, 0, 0 } } };
        juce::TemporaryFile file (".sf2");
        font.write (file.getFile());
        auto rules = tools::GainRules::load (file.getFile(), 44100.0);
        ASSERT_NE (rules, nullptr);
        EXPECT_NEAR (rules->difference (0, 0, 60, 127, 1.0, 0.15, 0.5), 0.0, 0.1);
        EXPECT_NEAR (rules->difference (0, 0, 60, 1, 1.0, 0.15, 0.5), 0.0, 0.1);
    }
}

TEST (GainRules, APresetTheFontLacksOrANoteNotMeasuredChangesNothing)
{
    juce::TemporaryFile file (".sf2");
    layered ({ 300 }).write (file.getFile());
    auto rules = tools::GainRules::load (file.getFile(), 44100.0);
    ASSERT_NE (rules, nullptr);
    EXPECT_EQ (rules->difference (0, 5, 60, 127, 1.0, 0.15, 0.5), 0.0); // no program 5
    EXPECT_EQ (rules->difference (0, 0, 60, 127, 0.1, 1.0, 0.5), 0.0);  // measured after its release has ended
    EXPECT_NEAR (rules->difference (0, 0, 60, 127, 1.0, 0.15, 0.5), 9.0, 0.05);
    // The rule leaves the font as it found it: asked again, the same answer.
    EXPECT_NEAR (rules->difference (0, 0, 60, 127, 1.0, 0.15, 0.5), 9.0, 0.05);

    juce::TemporaryFile notAFont (".sf2");
    ASSERT_TRUE (notAFont.getFile().replaceWithText ("RIFF, but no font"));
    EXPECT_EQ (tools::GainRules::load (notAFont.getFile(), 44100.0), nullptr);
}

TEST (GainRules, ANoteAloneInThePeersBalanceTakesItsPanLawAndAttenuation)
{
    // One layer panned 30 % right at 200 cB: fluidsynth's law puts cos and sin of 0.8 of a quarter
    // turn on the channels (0.31, 0.95; the player's square roots give 0.45, 0.89), and its
    // attenuation takes 8 dB off (the player's 2).
    auto font = B::simple();
    font.instruments[0].zones = { { B::gen (sf2::pan, 300), B::gen (sf2::initialAttenuation, 200), B::gen (sf2::sampleModes, 1),
                                    B::gen (sf2::sampleID, 0) } };
    juce::TemporaryFile file (".sf2");
    font.write (file.getFile());
    auto rules = tools::GainRules::load (file.getFile(), 44100.0);
    ASSERT_NE (rules, nullptr);
    const auto alone = rules->aloneInPeerBalance (0, 0, 60, 127, 1.0, 0.5);
    ASSERT_EQ (alone.getNumChannels(), 2);
    const double left = alone.getRMSLevel (0, 4410, 17640), right = alone.getRMSLevel (1, 4410, 17640);
    const double quarter = 0.8 * juce::MathConstants<double>::halfPi;
    EXPECT_NEAR (left / right, std::cos (quarter) / std::sin (quarter), 0.01);
    const auto plain = B::simple();
    juce::TemporaryFile plainFile (".sf2");
    plain.write (plainFile.getFile());
    auto centred = tools::GainRules::load (plainFile.getFile(), 44100.0);
    ASSERT_NE (centred, nullptr);
    const auto loud = centred->aloneInPeerBalance (0, 0, 60, 127, 1.0, 0.5);
    const double centre = loud.getRMSLevel (0, 4410, 17640) / std::cos (0.5 * juce::MathConstants<double>::halfPi);
    EXPECT_NEAR (20.0 * std::log10 (right / std::sin (quarter) / centre), -8.0, 0.1);
    EXPECT_EQ (rules->aloneInPeerBalance (0, 5, 60, 127, 1.0, 0.5).getNumChannels(), 0); // no such preset
}
