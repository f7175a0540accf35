#include "pianoroll/paint/PitchPointIntervals.h"
#include "pianoroll/paint/PitchPointLabels.h"
#include "pianoroll/support/RollPaintBench.h"
#include "prefs/Preferences.h"
#include "support/BuiltInTuning.h"

#include <gtest/gtest.h>

#include <memory>

using namespace glimmerkey;
using glimmerkey::test::RollPaintBench;

namespace
{
const juce::String middleDot = juce::String::fromUTF8 (" \xc2\xb7 ");

/** A roll snapping to a tuning with cents labels on, restoring the preferences it changes. */
struct IntervalRoll
{
    RollPaintBench bench;
    prefs::Preferences& prefs = prefs::Preferences::instance();
    const bool centsWere = prefs.pitchLabelsCents;
    const int rootSourceWas = prefs.jiRootSource;
    juce::Image scratch { juce::Image::ARGB, 4, 4, true };
    juce::Graphics g { scratch };

    explicit IntervalRoll (const theory::TuningDefinition& tuning)
    {
        prefs.pitchLabelsCents = true;
        prefs.jiRootSource = 0;
        bench.state.grid.tuningSnap = true;
        bench.state.grid.snapTuning = std::make_shared<theory::TuningDefinition> (tuning);
    }
    ~IntervalRoll()
    {
        prefs.pitchLabelsCents = centsWere;
        prefs.jiRootSource = rootSourceWas;
    }

    /** A note of key 60 over beats 2..6 with one point halfway, added to the sketch. */
    model::NoteData addNote (double pointValue)
    {
        model::NoteData n;
        n.noteNumber = 60;
        n.startBeat = 2.0;
        n.lengthBeats = 4.0;
        n.pitchPoints = { RollPaintBench::pitchPoint (0.5, pointValue) };
        return *bench.note (bench.addNote (n));
    }

    pianoroll::PitchPointLabel label (const model::NoteData& note)
    {
        const auto c = bench.context (g);
        return pianoroll::pitchPointLabelText (c, note, note.pitchPoints[0].pitch, 0);
    }
};
} // namespace

TEST (PitchPointIntervals, TheFirstRootThatNamesThePointGivesTheInterval)
{
    const double justThird = 3.863137; // 5/4 above the root, 13.69 cents under the tempered third
    const double fifthOverG = 55.0 + 7.019550 - 60.0; // 3/2 above a G below
    struct Case
    {
        const char* name;
        double point;
        int otherKey;       // another note sounding under the point (-1: none)
        bool snap;
        const char* tuning;
        int chosenRoot;     // the key's root with the root following it (-1: the harmony)
        const char* detail;
    };
    const Case cases[] = {
        { "the note's own key as the root", justThird, -1, true, "5-Limit Major", -1, "-13.69¢ · 5/4" },
        { "the harmony under the point wins", fifthOverG, 55, true, "5-Limit Major", -1, "+1.96¢ · 3/2" },
        { "a key on the tempered grid is its own root", 4.0, -1, true, "5-Limit Major", -1, "1/1" },
        { "tuning snap off: cents only", justThird, -1, false, "5-Limit Major", -1, "-13.69¢" },
        { "a tuning without interval names: cents only", justThird, -1, true, "Werckmeister III", -1, "-13.69¢" },
        { "the chosen key as the only root", 2.0 + justThird, -1, true, "5-Limit Major", 2, "-13.69¢ · 5/4" },
        { "no candidate names it", 2.0 + justThird, -1, true, "5-Limit Major", -1, "-13.69¢" },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        IntervalRoll roll (builtIn (k.tuning));
        roll.bench.state.grid.tuningSnap = k.snap;
        if (k.chosenRoot >= 0)
        {
            roll.prefs.jiRootSource = 1;
            roll.bench.state.scale.keyChosen = true;
            roll.bench.state.scale.root = k.chosenRoot;
        }
        if (k.otherKey >= 0)
            roll.bench.addNote (k.otherKey, 0.0, 8.0);
        const auto note = roll.addNote (k.point);
        EXPECT_EQ (roll.label (note).detail, juce::String::fromUTF8 (k.detail));
    }
}

TEST (PitchPointIntervals, AnotherNoteEndingAtThePointDoesNotSetTheRoot)
{
    IntervalRoll roll (builtIn ("5-Limit Major"));
    // G sounds only until the point's beat (4): the harmony there is the note's own.
    roll.bench.addNote (55, 0.0, 4.0);
    const auto note = roll.addNote (55.0 + 7.019550 - 60.0);
    const auto c = roll.bench.context (roll.g);
    EXPECT_EQ (pianoroll::pitchPointIntervalName (c, note, 0, 62.01955), "3/2") << "G still spans the note's start";
    auto later = note;
    later.startBeat = 4.0;
    EXPECT_EQ (pianoroll::pitchPointIntervalName (c, later, 0, 62.01955), "") << "nothing of G is left";
}

TEST (PitchPointIntervals, OnAnEdoGridTheIntervalFollowsTheCentsOfTheStep)
{
    // A three-step just scale laid over a 3-EDO grid: steps of 4 semitones, the second one a 5/4.
    IntervalRoll roll (theory::TuningDefinition::fromScaleCents ("Just triad", "Test", { 0.0, 386.313714, 701.955 }, 1200.0, true));
    roll.bench.state.grid.edo = 3;
    const auto note = roll.addNote (3.863137);
    const auto label = roll.label (note);
    EXPECT_EQ (label.offset, juce::String::fromUTF8 ("-13.69¢") + middleDot + "5/4");

    roll.bench.state.grid.tuningSnap = false;
    EXPECT_EQ (roll.label (note).offset, juce::String::fromUTF8 ("-13.69¢"));
}
