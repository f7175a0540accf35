// The ramp on the roll: previewed on every selected note (no undo step), Apply as one step that
// remembers the ramp, Cancel and Escape restoring exactly, and quick ramp.
#include "dialogs/ramp/RampDialog.h"
#include "pianoroll/core/RollCommandTable.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/rampgen/RampSession.h"
#include "pianoroll/sessions/SessionFixtures.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using namespace glimmerkey::test::sessions;
using glimmerkey::test::RollBench;
namespace ramp = glimmerkey::pianoroll::rampSession;

namespace
{
// Drives the ramp dialog and the quick ramp on a roll of curved notes. The notes as they stood in
// `before` are the yardstick: an exact restore is plain equality with them, and the undo depth
// tells a preview from a committed step. Posted messages are run after the dialog is opened,
// applied or cancelled, and only then are the notes read. What Apply leaves in the state's quick
// values is what the quick ramp later works from.
struct RampSessionFixture : RollWithCurvedNotes
{
    RampSessionFixture()
    {
        bench.tick();
        // Emptied first so that the selection is exactly ids[0] and ids[2]; ids[1] stays out as
        // the neighbour a preview must not touch.
        context.state.selection.clear();
        context.state.selection.notes.insert (ids[0]);
        context.state.selection.notes.insert (ids[2]);
    }
};
} // namespace

TEST_F (RampSessionFixture, PreviewsOnEveryNoteAndCancelRestores)
{
    const int depth = bench.undoDepth();
    ASSERT_TRUE (context.registries.commands.perform (context, "rampDialog"));
    auto* dialog = ramp::openDialog (sessions);
    ASSERT_NE (dialog, nullptr);
    EXPECT_DOUBLE_EQ (dialog->timeBeats, 0.25) << "shorter than the 0.75-beat note";
    test::runPostedMessages();
    for (const int id : { ids[0], ids[2] })
        EXPECT_NE (sequence.findNote (id)->pitchPoints, noteIn (before, id).pitchPoints) << "the ramp is on the note";
    EXPECT_EQ (sequence.findNote (ids[1])->pitchPoints, noteIn (before, ids[1]).pitchPoints);
    EXPECT_EQ (bench.undoDepth(), depth);
    bench.typeKey ("Escape");
    test::runPostedMessages();
    EXPECT_EQ (ramp::openDialog (sessions), nullptr);
    EXPECT_EQ (sequence.copyNotes(), before);
}

TEST_F (RampSessionFixture, ApplyRemembersAndQuickRampRepeats)
{
    const int depth = bench.undoDepth();
    auto* dialog = ramp::open (sessions, context);
    ASSERT_NE (dialog, nullptr);
    test::runPostedMessages();
    // The synchronous notification runs the slider's listeners before the call returns, so the
    // depth is in place before notifyChanged and Apply.
    dialog->depthSlider.setValue (12.0, juce::sendNotificationSync);
    dialog->extendMidi = true;
    dialog->notifyChanged();
    dialog->onApply();
    test::runPostedMessages();
    EXPECT_EQ (bench.undoDepth(), depth + 1);
    EXPECT_DOUBLE_EQ (context.state.quick.rampDepth, 12.0);
    EXPECT_TRUE (context.state.quick.rampExtend);
    EXPECT_GT (sequence.findNote (ids[0])->lengthBeats, noteIn (before, ids[0]).lengthBeats) << "Extend MIDI lengthens the note";
    // One undo must take back the pitch points and the longer notes together.
    bench.typeKey ("Ctrl+Z");
    EXPECT_EQ (sequence.copyNotes(), before);

    context.state.selection.clear();
    context.state.selection.notes.insert (ids[3]);
    ASSERT_TRUE (context.registries.commands.perform (context, "quickRamp"));
    // The undo above brought the depth back to its start, so this single step gives depth + 1
    // again, not + 2.
    EXPECT_EQ (bench.undoDepth(), depth + 1);
    const auto quick = sequence.findNote (ids[3]);
    EXPECT_GT (quick->lengthBeats, noteIn (before, ids[3]).lengthBeats);
    // The remembered depth is 12, so the first point drops by 12 / 2 = 6: a note starting at pitch
    // 0 would now start at -6.
    EXPECT_NEAR (quick->pitchPoints.front().pitch, noteIn (before, ids[3]).pitchPoints.front().pitch - 6.0, 1e-9) << "half the depth below";
}
