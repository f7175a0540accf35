// "Save as Chop Rhythm": the selected notes' timing written as a rhythm file under a typed name,
// the question before replacing one, and an open chop dialog listing it at once.
#include "dialogs/chop/ChopDialog.h"
#include "dialogs/chop/ChopRhythms.h"
#include "pianoroll/chopgen/ChopGeneratorState.h"
#include "pianoroll/chopgen/ChopRhythmSave.h"
#include "pianoroll/chopgen/ChopSession.h"
#include "pianoroll/core/RollCommandTable.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/sessions/SessionFixtures.h"
#include "platform/AppFolders.h"
#include "support/MessagePump.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using namespace glimmerkey::test::sessions;
using glimmerkey::test::RollBench;
namespace save = glimmerkey::pianoroll::chopRhythmSave;

namespace
{
// Points the app folders at a temporary root before the roll bench exists, so rhythm files saved
// by these tests land there. Members initialise in declaration order, so root, rooted and bench
// must keep this sequence.
struct ChopRhythmSaveFixture : ::testing::Test
{
    test::TempFolder root;
    // The value is never read; the member exists so that its initialiser sets the override between
    // the two members around it.
    bool rooted = [this] {
        platform::AppFolders::overrideRootForTesting (root.get());
        return true;
    }();
    RollBench bench;
    model::NoteSequence& sequence = bench.sequence();
    pianoroll::RollSessions& sessions = bench.roll().editSessions();
    const pianoroll::RollContext& context = bench.roll().context();

    // The body runs before the members are destroyed, so the override is lifted while the bench
    // and the temporary folder still exist.
    ~ChopRhythmSaveFixture() override { platform::AppFolders::overrideRootForTesting ({}); }

    // Replaces the whole sequence, so notes from an earlier call are gone. The ids are handed out
    // during the replacement, which is why the selection is filled from the notes read back and
    // not from the list.
    void selectNotesAt (std::initializer_list<std::pair<double, double>> notes)
    {
        NoteList list;
        for (const auto& [start, length] : notes)
        {
            model::NoteData n;
            n.startBeat = start;
            n.lengthBeats = length;
            list.push_back (n);
        }
        sequence.replaceAllNotesWithNewIds (std::move (list));
        bench.tick();
        context.state.selection.clear();
        for (const auto& n : sequence.copyNotes())
            context.state.selection.notes.insert (n.id);
    }

    pianoroll::ChopGeneratorState& state() { return context.registries.folderStates.get<pianoroll::ChopGeneratorState>(); }

    // Calls the prompt's result handler directly, then runs the messages it posted. A failed
    // ASSERT leaves only this helper, and the test goes on. The suggested name must be "My Rhythm"
    // each time, even after a save under another name.
    void answerName (const juce::String& name, bool ok)
    {
        auto* prompt = state().rhythmNamePrompt.get();
        ASSERT_NE (prompt, nullptr);
        ASSERT_NE (prompt->getTextInput(), nullptr);
        EXPECT_EQ (prompt->getInputText(), "My Rhythm");
        prompt->getTextInput()->setText (name);
        prompt->onResult (ok);
        test::runPostedMessages();
    }
};
} // namespace

TEST_F (ChopRhythmSaveFixture, WritesTheSelectedTimingUnderTheTypedName)
{
    selectNotesAt ({ { 4.5, 0.25 }, { 5.0, 0.25 } });
    // Taken after the notes are loaded, so loading them doesn't count as a change.
    const auto before = sequence.copyNotes();
    const int depth = bench.undoDepth();
    ASSERT_TRUE (context.registries.commands.perform (context, "saveChopRhythm"));
    answerName ("  Off/Beat:2 ", true);
    // The outer spaces, the slash and the colon are dropped from the typed name.
    const auto file = save::rhythmsFolder().getChildFile ("OffBeat2.mid");
    ASSERT_TRUE (file.existsAsFile());
    juce::FileInputStream in (file);
    juce::MidiFile midi;
    ASSERT_TRUE (midi.readFrom (in));
    std::vector<double> ticks;
    for (const auto* e : *midi.getTrack (0))
        if (e->message.isNoteOnOrOff())
            ticks.push_back (e->message.getTimeStamp());
    // Times count from beat 4, the whole beat at or before the first note, at 960 ticks a beat:
    // 4.5 gives 0.5 * 960 = 480, and its end at 4.75 gives 720.
    EXPECT_EQ (ticks, (std::vector<double> { 480, 720, 960, 1200 }));
    EXPECT_EQ (sequence.copyNotes(), before);
    EXPECT_EQ (bench.undoDepth(), depth) << "nothing in the sketch changes";

    // The same name again asks first; an open chop dialog lists the new rhythm at once.
    ASSERT_NE (pianoroll::chopSession::open (sessions, context), nullptr);
    auto* dialog = pianoroll::chopSession::openDialog (sessions);
    // The first save is already in this count, so replacing that file must leave it unchanged.
    const auto listed = dialog->rhythms.size();
    // Three notes against the two saved before, so the event count tells the new file from the
    // old.
    selectNotesAt ({ { 0.0, 1.0 }, { 2.0, 1.0 }, { 3.0, 0.5 } });
    ASSERT_TRUE (context.registries.commands.perform (context, "saveChopRhythm"));
    answerName ("OffBeat2", true);
    ASSERT_NE (state().rhythmReplacePrompt, nullptr);
    state().rhythmReplacePrompt->onResult (true);
    test::runPostedMessages();
    EXPECT_EQ (dialogs::readChopRhythmFile (file).events.size(), 3u);
    EXPECT_EQ (dialog->rhythms.size(), listed);
    EXPECT_EQ (dialog->rhythms.back().events.size(), 3u) << "the dialog read the replaced file";
}

TEST_F (ChopRhythmSaveFixture, OnsetsCountFromTheWholeBeatAndBadNamesWriteNothing)
{
    selectNotesAt ({ { 3.9999995, 0.5 }, { 4.5, 0.0 } });
    const auto onsets = save::onsetsOfSelection (context);
    ASSERT_EQ (onsets.size(), 1u) << "a note without length is left out";
    // Rounding plainly down would give beat 3 and an onset of 0.9999995; a start this close below
    // beat 4 counts from 4, so the onset comes out slightly negative.
    EXPECT_NEAR (onsets[0].first, -0.0000005, 1e-9) << "counts as beat 4";

    // A name with nothing left after trimming gives the empty File.
    EXPECT_EQ (save::rhythmFileFor (root.get(), "   "), juce::File());
    EXPECT_EQ (save::rhythmFileFor (root.get(), " a?b* ").getFileName(), "ab.mid");

    ASSERT_TRUE (context.registries.commands.perform (context, "saveChopRhythm"));
    // The name is a valid one, so only the refused result keeps the file from being written.
    answerName ("Kept", false);
    EXPECT_FALSE (save::rhythmsFolder().getChildFile ("Kept.mid").exists()) << "Cancel writes nothing";

    context.state.selection.clear();
    ASSERT_TRUE (context.registries.commands.perform (context, "saveChopRhythm"));
    // This also shows that the prompt cancelled above was let go.
    EXPECT_EQ (state().rhythmNamePrompt, nullptr) << "no prompt without a selected note";
}
