// Every edit that multiplies notes stops at the one limit of notes that can play, before it does
// any work: a paste, a duplicate (keys, menu, a Shift drag, a chord step), a quick unison and an
// arpeggio over too many notes warn, leave the sketch as it was and record nothing, and the same
// edit over fewer notes goes ahead. The limit is made small here (a few hundred notes instead of
// half a million).
#include "dialogs/arp/ArpDialog.h"
#include "dialogs/equation/EquationDialog.h"
#include "model/ExpandedNoteIds.h"
#include "pianoroll/arpgen/ArpeggioSession.h"
#include "pianoroll/commands/NoteCommands.h"
#include "pianoroll/commands/NoteMenu.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/sessions/EquationSession.h"
#include "pianoroll/sessions/SessionFixtures.h"
#include "pianoroll/unisongen/UnisonSession.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace glimmerkey;
using namespace glimmerkey::test::sessions;
using glimmerkey::test::RollBench;

namespace
{
constexpr int limit = 400;

struct NotesPastTheLimit : ::testing::Test
{
    NotesPastTheLimit() { model::ExpandedNoteIds::limitForTesting (limit); }
    ~NotesPastTheLimit() override { model::ExpandedNoteIds::limitForTesting (0); }

    RollBench bench;
    model::NoteSequence& sequence = bench.sequence();
    const pianoroll::RollContext& context = bench.roll().context();
    std::vector<int> ids;

    /** `count` notes of two beats, half a beat apart, from beat 700 on (room for copies before
        them), one row each in turn. */
    void load (int count)
    {
        NoteList notes;
        for (int i = 0; i < count; ++i)
        {
            model::NoteData n;
            n.noteNumber = 60 + i % 3;
            n.startBeat = 700.0 + i * 2.5;
            n.lengthBeats = 2.0;
            notes.push_back (n);
        }
        sequence.replaceAllNotesWithNewIds (std::move (notes));
        ids.clear();
        for (const auto& n : sequence.copyNotes())
            ids.push_back (n.id);
        bench.state().view.zoomX = 8.0f; // a note is wide enough to press its body
        bench.showAround (700.0, 61.0);
        bench.tick();
    }

    void selectFirst (int count)
    {
        selectNotes (context, std::vector<int> (ids.begin(), ids.begin() + count));
    }
};
} // namespace

TEST_F (NotesPastTheLimit, EveryEditThatMultipliesNotesStopsBeforeItsWork)
{
    struct Case
    {
        std::string what;
        int perNote; ///< the notes each selected note becomes, itself included
        std::function<void (NotesPastTheLimit&)> edit;
    };
    const std::vector<Case> cases {
        { "Ctrl+V", 2, [] (NotesPastTheLimit& f) { f.bench.typeKey ("Ctrl+C"); f.bench.typeKey ("Ctrl+V"); } },
        { "Ctrl+B", 2, [] (NotesPastTheLimit& f) { f.bench.typeKey ("Ctrl+B"); } },
        { "Ctrl+Shift+B", 2, [] (NotesPastTheLimit& f) { f.bench.typeKey ("Ctrl+Shift+B"); } },
        { "Ctrl+Shift+Up", 2, [] (NotesPastTheLimit& f) { f.bench.typeKey ("Ctrl+Shift+Up"); } },
        { "the note menu's Duplicate", 2,
          [] (NotesPastTheLimit& f) {
              namespace menu = pianoroll::notemenu;
              const auto first = *f.sequence.findNote (f.ids[0]);
              const auto g = f.context.surface.geometry();
              pianoroll::notecommands::run (f.context, menu::workOut (f.context, first.id, g.beatToX (first.startBeat + 1.0), g.pitchToY (first.noteNumber)),
                                            menu::duplicate);
          } },
        { "a Shift drag of the selection", 2,
          [] (NotesPastTheLimit& f) {
              const auto first = *f.sequence.findNote (f.ids[0]);
              f.bench.pressOnNote (first.startBeat + 1.0, first.noteNumber,
                                   juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier));
              f.bench.dragNoteBodyBy (0.0, 5.0);
              f.bench.release();
          } },
        { "the quick unison", 3,
          [] (NotesPastTheLimit& f) {
              auto& unison = f.context.registries.folderStates.get<pianoroll::UnisonGeneratorState>();
              unison.voices = 3; // as the unison dialog left it
              unison.hasLastUnison = true;
              f.context.registries.commands.perform (f.context, "quickUnison");
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Too many: 250 notes, every one selected.
        load (250);
        selectFirst (250);
        const auto before = sequence.copyNotes();
        const int depth = bench.undoDepth();
        context.state.panels.warning = {};
        ASSERT_NO_THROW (c.edit (*this));
        bench.tick();
        EXPECT_EQ (sequence.copyNotes(), before) << "the refused edit leaves every note as it was";
        EXPECT_EQ (bench.undoDepth(), depth) << "and records nothing";
        const auto& warning = context.state.panels.warning;
        EXPECT_TRUE (warning.visible);
        EXPECT_EQ (warning.title, "Too many notes to play");
        EXPECT_TRUE (warning.detail.contains ("would make " + juce::String (250 * c.perNote) + " notes; at most 400 can play"))
            << warning.detail;

        // Over fewer notes it goes ahead.
        load (250);
        selectFirst (50);
        ASSERT_NO_THROW (c.edit (*this));
        bench.tick();
        EXPECT_EQ (sequence.noteCount(), 250 + 50 * (c.perNote - 1));
        EXPECT_EQ (bench.undoDepth(), depth + 1);
    }
}

TEST_F (NotesPastTheLimit, AnArpeggioOfTooManyNotesIsNeitherShownNorApplied)
{
    // Three hundred beats of a held chord, in eighths: 600 steps of the 400 notes that can play.
    NoteList chord;
    for (const int pitch : { 60, 64, 67 })
    {
        model::NoteData n;
        n.noteNumber = pitch;
        n.lengthBeats = 300.0;
        chord.push_back (n);
    }
    sequence.replaceAllNotesWithNewIds (std::move (chord));
    bench.tick();
    const auto before = sequence.copyNotes();
    std::vector<int> chordIds;
    for (const auto& n : before)
        chordIds.push_back (n.id);
    selectNotes (context, chordIds);

    ASSERT_TRUE (context.registries.commands.perform (context, "arpeggioDialog"));
    auto& sessions = bench.roll().editSessions();
    auto* dialog = pianoroll::arpeggioSession::openDialog (sessions);
    ASSERT_NE (dialog, nullptr);
    bench.tick();
    EXPECT_EQ (sequence.copyNotes(), before) << "the first preview is refused: the chord stays";
    EXPECT_TRUE (context.state.panels.warning.visible);
    EXPECT_EQ (context.state.panels.warning.title, "Too many notes to play");

    const int depth = bench.undoDepth();
    dialog->applyButton.onClick();
    test::runPostedMessages();
    EXPECT_EQ (sequence.copyNotes(), before) << "Apply keeps nothing the preview refused";
    EXPECT_EQ (bench.undoDepth(), depth);
    EXPECT_NE (pianoroll::arpeggioSession::openDialog (sessions), nullptr) << "the dialog stays for other settings";

    // Quarters make 300 steps: they fit, show and apply.
    dialog->rateKnob.setValue (2, juce::sendNotificationSync);
    bench.tick();
    EXPECT_NE (sequence.copyNotes(), before);
    dialog->applyButton.onClick();
    test::runPostedMessages();
    EXPECT_EQ (bench.undoDepth(), depth + 1);
    EXPECT_LE (sequence.noteCount(), limit);
}

TEST_F (NotesPastTheLimit, AnEquationOfTooManyNotesIsNotPlacedAndTheDialogWaits)
{
    load (250);
    bench.typeKey ("Y");
    auto& equation = context.registries.folderStates.get<pianoroll::equationSession::State>();
    ASSERT_NE (equation.dialog, nullptr);
    auto& dialog = *equation.dialog;
    dialog.equationEditor.setText ("y = 3", false);
    dialog.textEditorTextChanged (dialog.equationEditor);
    dialog.settings.notesMode = true;
    dialog.settings.stepBeats = 0.5;
    dialog.settings.lengthBeats = 100; // two hundred notes beside the 250
    const auto before = sequence.copyNotes();
    const int depth = bench.undoDepth();

    EXPECT_TRUE (pianoroll::equationSession::placeEquationNotes (context).empty());
    EXPECT_EQ (sequence.copyNotes(), before);
    EXPECT_EQ (bench.undoDepth(), depth);
    const auto& warning = context.state.panels.warning;
    EXPECT_TRUE (warning.visible);
    EXPECT_TRUE (warning.detail.contains ("would make 450 notes; at most 400 can play")) << warning.detail;
    ASSERT_NE (equation.dialog, nullptr) << "the dialog stays for a shorter formula";

    equation.dialog->settings.lengthBeats = 20;
    EXPECT_EQ (pianoroll::equationSession::placeEquationNotes (context).size(), 40u);
    EXPECT_EQ (sequence.noteCount(), 290);
    EXPECT_EQ (bench.undoDepth(), depth + 1);
}
