#include "pianoroll/gestures/AuditionBend.h"
#include "model/NoteSequence.h"
#include "pianoroll/support/RollBench.h"
#include "prefs/Preferences.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>

using glimmerkey::test::RollBench;
using glimmerkey::theory::TuningDefinition;

namespace
{
/** Without a processor the audition bend spans 48 semitones: 8192 / 48 units per semitone. */
int bendOf (double semitones)
{
    return 8192 + (int) std::lround (8192.0 / 48.0 * semitones);
}

std::shared_ptr<const TuningDefinition> justMajor()
{
    return std::make_shared<TuningDefinition> (TuningDefinition::fromScaleCents (
        "just", "test", { 0, 111.73, 203.91, 315.64, 386.31, 498.04, 590.22, 701.96, 813.69, 884.36, 1017.6, 1088.27 },
        1200.0, true));
}

struct AuditionBendTest : ::testing::Test
{
    glimmerkey::prefs::Preferences& prefs = glimmerkey::prefs::Preferences::instance();
    const int savedRootSource = prefs.jiRootSource;
    RollBench bench;
    glimmerkey::pianoroll::RollGridState& grid = bench.state().grid;

    AuditionBendTest() { grid.tuningSnap = true; }
    ~AuditionBendTest() override { prefs.jiRootSource = savedRootSource; }

    int bend (int key) { return glimmerkey::pianoroll::auditionBendFor (bench.roll().context(), key); }
};
} // namespace

TEST_F (AuditionBendTest, NoSnapNoTuningOrATuningThatDoesNotFitTheGridLeaveTheKeyUntouched)
{
    grid.snapTuning = justMajor();
    grid.tuningSnap = false;
    EXPECT_EQ (bend (64), 8192);
    grid.tuningSnap = true;
    grid.snapTuning = nullptr;
    EXPECT_EQ (bend (64), 8192);
    grid.snapTuning = justMajor(); // twelve degrees laid over a 7-step grid
    grid.edo = 7;
    EXPECT_EQ (bend (64), 8192);
}

TEST_F (AuditionBendTest, AMissingTuningIsResolvedOnceMoreBeforeTheKeyIsLeftUntouched)
{
    grid.snapTuning = nullptr;
    prefs.jiRootSource = 1;
    bench.state().scale.keyChosen = true;
    bench.state().scale.root = 0;
    int asked = 0;
    bench.roll().context().hooks.refreshSnapTuning = [&] { ++asked; };
    EXPECT_EQ (bend (64), 8192);
    EXPECT_EQ (asked, 1);
    bench.roll().context().hooks.refreshSnapTuning = [&] { ++asked; grid.snapTuning = justMajor(); };
    EXPECT_EQ (bend (64), bendOf (-0.1369));
    EXPECT_EQ (asked, 2);
    EXPECT_EQ (bend (64), bendOf (-0.1369)); // held now: not resolved again
    EXPECT_EQ (asked, 2);
}

TEST_F (AuditionBendTest, TwelveStepKeysTakeTheTuningsDeviationFromTheirRoot)
{
    grid.snapTuning = justMajor();
    prefs.jiRootSource = 1;
    bench.state().scale.keyChosen = true;
    bench.state().scale.root = 0;
    EXPECT_EQ (bend (64), bendOf (-0.1369)); // a just major third above C
    EXPECT_EQ (bend (60), 8192);             // the root itself sounds at the reference

    grid.tuningReferenceHz = 442.0;
    EXPECT_EQ (bend (60), bendOf (12.0 * std::log2 (442.0 / 440.0)));
    grid.tuningReferenceHz = 440.0 * 64.0; // six octaves up: beyond the bend range
    EXPECT_EQ (bend (60), 16383);
    grid.tuningReferenceHz = 440.0 / 64.0;
    EXPECT_EQ (bend (60), 0);
    grid.tuningReferenceHz = 440.0;

    // Following the bass: a D sounding at the play-start marker makes D the root.
    prefs.jiRootSource = 0;
    bench.sequence().createNote (62, 0.0, 4.0);
    bench.tick();
    EXPECT_EQ (bend (64), bendOf (0.0391)); // a just major second above D
}

// The bass is looked for among the roll's own notes: a key pressed over a big sketch copied every
// note, curves and all, first.
TEST_F (AuditionBendTest, AKeyFollowingTheBassCopiesNoNoteToFindIt)
{
    grid.snapTuning = justMajor();
    prefs.jiRootSource = 0;
    {
        glimmerkey::model::NoteSequence::BatchScope batch (bench.sequence());
        bench.sequence().createNote (62, 0.0, 4.0);
        for (int i = 0; i < 2000; ++i)
            bench.sequence().createNote (70 + i % 24, 0.5 + i * 0.25, 1.0);
    }
    bench.tick();
    const glimmerkey::testsupport::AllocationCounter allocations;
    EXPECT_EQ (bend (64), bendOf (0.0391)); // a just major second above D, the bass
    EXPECT_LT (allocations.count(), 100) << "the notes were copied to find the bass";
}

TEST_F (AuditionBendTest, StepGridKeysSoundAtTheirStepsPitchWithHalvesRoundedAwayFromZero)
{
    struct Case
    {
        int divisions, key;
        double offset;
    };
    const Case cases[] = {
        { 24, 61, 0.0 },  // degree 2 of 24 is key 61 itself
        { 24, 67, 0.0 },
        { 5, 66, 1.2 },   // 2.5 steps round to 3: 60 + 3 x 2.4 = 67.2
        { 5, 54, -1.2 },  // -2.5 steps round to -3: 52.8
        { 5, 61, -1.0 },  // 0.42 steps round to 0: 60
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.divisions) + "-EDO key " + juce::String (c.key));
        grid.edo = c.divisions;
        grid.snapTuning = std::make_shared<TuningDefinition> (TuningDefinition::edo (c.divisions));
        EXPECT_EQ (bend (c.key), bendOf (c.offset));
    }
}
