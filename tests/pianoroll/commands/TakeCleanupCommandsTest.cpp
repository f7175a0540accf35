// The note menu's take clean-up: "Convert vibrato to LFO" and "Polish Take" on the clicked note or
// the selection holding it, each one undo step, and the toast that says what happened (or why
// nothing did). Also the two items of the menu that hand over to another folder's dialog.
#include "model/NotePitchEdits.h"
#include "model/NoteSequence.h"
#include "model/NoteXml.h"
#include "pianoroll/commands/NoteCommands.h"
#include "pianoroll/commands/NoteCommandsState.h"
#include "pianoroll/commands/NoteMenu.h"
#include "pianoroll/core/PitchGrid.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/pitchtext/SetPitchPanel.h"
#include "pianoroll/stamps/SaveStampDialog.h"
#include "pianoroll/support/RollBench.h"
#include "voice/takes/LFODetect.h"
#include "voice/takes/TakePolish.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

namespace takecleanuptest
{
using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;
namespace model = glimmerkey::model;
namespace voice = glimmerkey::voice;

/** A sung take's curve: `cycles` cycles of vibrato of `depth` semitones over the note, sampled
    densely as a recording is. */
std::vector<model::PitchPoint> vibratoCurve (double cycles, double depth)
{
    std::vector<model::PitchPoint> points;
    for (int i = 0; i <= 400; ++i)
    {
        const double t = i / 400.0;
        points.push_back ({ t, -depth * std::cos (2.0 * M_PI * cycles * t) });
    }
    return points;
}

struct TakeRoll
{
    RollBench bench { RollBench::Options { 1000, 600 } };
    model::NoteSequence& seq() { return bench.sequence(); }
    const pr::RollContext& context() { return bench.roll().context(); }
    int bent (int key, double start, std::vector<model::PitchPoint> points)
    {
        const int id = bench.addNote (key, start, 4.0);
        seq().setPitchPoints (id, points);
        context().model.syncNotes();
        return id;
    }
    void select (std::vector<int> ids)
    {
        auto& s = bench.state().selection;
        s.clear();
        for (int id : ids)
            s.notes.insert (id);
        s.primaryId = ids.empty() ? -1 : ids.front();
    }
    void choose (int clicked, int item) { pr::notecommands::run (context(), pr::NoteMenuContext { clicked }, item); }
    model::NoteData note (int id) { return *seq().findNote (id); }
};

TEST (TakeCleanup, SteadyVibratoBecomesAnLfoAsOneUndoStep)
{
    TakeRoll roll;
    const int id = roll.bent (60, 0.0, vibratoCurve (8.0, 0.5));
    const auto before = roll.note (id);
    roll.select ({ id });
    roll.choose (id, pr::notemenu::vibratoToLfo);
    const auto after = roll.note (id);
    ASSERT_FALSE (after.pitchLfos.empty()) << roll.bench.toast();
    EXPECT_LT (after.pitchPoints.size(), before.pitchPoints.size()) << "the wobble's points give way to its centre line";
    EXPECT_EQ (roll.bench.toast(), after.pitchLfos.size() == 1 ? juce::String ("1 LFO captured")
                                                               : juce::String ((int) after.pitchLfos.size()) + " LFOs captured");
    EXPECT_EQ (roll.bench.undoDepth(), 1);
    // The captured LFO sounds like the sung wobble it replaced.
    for (double t = 0.1; t < 0.9; t += 0.05)
        EXPECT_NEAR (after.pitchAtNormalized (t), before.pitchAtNormalized (t), 0.3) << "at " << t;
    roll.bench.typeKey ("Ctrl+Z");
    EXPECT_TRUE (roll.note (id).pitchLfos.empty());
    EXPECT_EQ (roll.note (id).pitchPoints.size(), before.pitchPoints.size());
}

TEST (TakeCleanup, NoCaptureSaysWhyAndTakesNoUndoStep)
{
    struct Case
    {
        const char* name;
        int selected; ///< how many of the two bent notes are selected
        juce::String toast;
    };
    const Case cases[] = {
        { "the clicked note alone: the reason from its search", 1, "No capture: only 2 swings detected" },
        { "a selection: one line for all", 2, "No capture: no steady vibrato found on the selected notes" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TakeRoll roll;
        // A slow bend up and back with a few points: no vibrato in it.
        std::vector<model::PitchPoint> bend;
        for (int i = 0; i <= 20; ++i)
            bend.push_back ({ i / 20.0, 2.0 * std::sin (M_PI * i / 20.0) });
        const int a = roll.bent (60, 0.0, bend);
        const int b = roll.bent (64, 0.0, bend);
        roll.select (c.selected == 1 ? std::vector<int> { a } : std::vector<int> { a, b });
        roll.choose (a, pr::notemenu::vibratoToLfo);
        EXPECT_EQ (roll.bench.toast(), c.toast);
        EXPECT_EQ (roll.bench.undoDepth(), 0);
        EXPECT_TRUE (roll.note (a).pitchLfos.empty());
    }
}

TEST (TakeCleanup, PolishSnapsTheTakesLevelsAndCountsTheNotesItChanged)
{
    TakeRoll roll;
    // A take that wanders around a held step a little under two semitones up.
    std::vector<model::PitchPoint> take;
    for (int i = 0; i <= 40; ++i)
    {
        const double t = i / 40.0;
        take.push_back ({ t, t < 0.2 ? 0.04 * std::sin (i * 1.3) : 1.86 + 0.04 * std::sin (i * 1.7) });
    }
    const int a = roll.bent (60, 0.0, take);
    const int plain = roll.bench.addNote (64, 0.0, 4.0);
    roll.context().model.syncNotes();

    roll.select ({ a });
    roll.choose (a, pr::notemenu::polishTake);
    EXPECT_EQ (roll.bench.toast(), "Polished: 12TET levels, easy glides");
    EXPECT_EQ (roll.bench.undoDepth(), 1);
    const auto polished = roll.note (a);
    EXPECT_LT (polished.pitchPoints.size(), take.size());
    EXPECT_NEAR (polished.pitchAtNormalized (0.8), 2.0, 0.05) << "the held level lands on the semitone";

    roll.select ({ a, plain });
    roll.choose (a, pr::notemenu::polishTake);
    EXPECT_EQ (roll.bench.toast(), "Nothing to polish on these notes");
    roll.select ({});
    roll.choose (plain, pr::notemenu::polishTake);
    EXPECT_EQ (roll.bench.toast(), "Nothing to polish on this note");
    EXPECT_EQ (roll.bench.undoDepth(), 1) << "nothing changed, no step";
}

// The menu works on copies of the notes off the message thread and writes back only what the polish
// changed: each note must come out as polishing the whole note itself leaves it, including what
// hangs on its points (expression LFOs, the chop range). Pitch LFOs are left out here: the roll
// re-anchors them after the edit.
TEST (TakeCleanup, PolishFromTheMenuLeavesEachNoteAsPolishingItAloneDoesAndUndoes)
{
    TakeRoll roll;
    std::vector<model::PitchPoint> take;
    for (int i = 0; i <= 96; ++i)
    {
        const double t = i / 96.0;
        take.push_back ({ t, 0.9 * t + 0.4 * std::sin (2.0 * M_PI * 6.0 * t) });
    }
    const int plain = roll.bent (60, 0.1, take);
    const int withExpressionLfo = roll.bent (64, 0.55, take);
    const int chopped = roll.bent (65, 0.8, take);
    auto notes = roll.seq().copyNotes();
    for (auto& n : notes)
    {
        if (n.id == withExpressionLfo)
        {
            model::ExpressionLfo lfo;
            lfo.startTime = 0.2;
            lfo.endTime = 0.7;
            n.expressionLfos.push_back (lfo);
        }
        if (n.id == chopped)
        {
            n.chopOn = true;
            n.chop.rangeStart = take[13].time;
            n.chop.rangeEnd = take[77].time;
            n.chop.rangeStartAnchor = 13;
            n.chop.rangeEndAnchor = 77;
        }
    }
    roll.seq().replaceNotes (notes);
    roll.context().model.syncNotes();
    const auto before = roll.seq().copyNotes();

    roll.select ({ plain, withExpressionLfo, chopped });
    roll.choose (plain, pr::notemenu::polishTake);
    EXPECT_EQ (roll.bench.toast(), "Polished 3 of 3 notes: 12TET levels, easy glides");

    const auto& state = roll.bench.state();
    voice::TakePolishParams params;
    params.levelStep = pr::PitchGrid (state.grid, state.scale).step();
    for (auto expected : before)
    {
        SCOPED_TRACE (expected.id);
        const auto previousCount = expected.pitchPoints.size();
        ASSERT_TRUE (voice::TakePolish (expected, 0.25, params));
        auto points = std::move (expected.pitchPoints);
        auto lfos = std::move (expected.pitchLfos);
        expected.pitchLfos.clear();
        model::pitchedits::takePitchCurve (expected, std::move (points), previousCount);
        for (auto& lfo : lfos)
            model::pitchedits::addPitchLfo (expected, std::move (lfo));
        EXPECT_EQ (model::writeNoteXml (roll.note (expected.id))->toString(), model::writeNoteXml (expected)->toString());
    }

    // One undo step brings every note back as it was, and redo gives the polished notes again.
    const auto xmlOf = [] (const std::vector<model::NoteData>& notes) { return model::writeNotesXml (notes)->toString(); };
    const auto polished = roll.seq().copyNotes();
    roll.bench.typeKey ("Ctrl+Z");
    EXPECT_EQ (xmlOf (roll.seq().copyNotes()), xmlOf (before));
    roll.bench.typeKey ("Ctrl+Shift+Z");
    EXPECT_EQ (xmlOf (roll.seq().copyNotes()), xmlOf (polished));
}

// The menu searches the notes side by side without copying them and copies only those it
// captured on: each note must come out as the search on the whole note alone leaves it, what
// hangs on its points included (expression LFOs, the chop range), and notes it finds nothing on
// or may not search must stay as they were.
TEST (TakeCleanup, VibratoFromTheMenuLeavesEachNoteAsTheSearchOnItAloneDoesAndUndoes)
{
    TakeRoll roll;
    std::vector<model::PitchPoint> risingTake, bend, shallow;
    for (int i = 0; i <= 96; ++i)
    {
        const double t = i / 96.0;
        risingTake.push_back ({ t, 0.9 * t + 0.4 * std::sin (2.0 * M_PI * 6.0 * t) });
        bend.push_back ({ t, 2.0 * std::sin (M_PI * t) });
        shallow.push_back ({ t, 0.03 * std::sin (2.0 * M_PI * 8.0 * t) });
    }
    const int steady = roll.bent (60, 0.0, vibratoCurve (8.0, 0.5));
    const int rising = roll.bent (62, 0.3, risingTake);
    const int bent = roll.bent (63, 0.6, bend);
    const int flat = roll.bent (64, 0.9, shallow);
    const int withExpressionLfo = roll.bent (65, 1.2, vibratoCurve (6.0, 0.4));
    const int chopped = roll.bent (67, 1.5, risingTake);
    const int withPitchLfo = roll.bent (69, 1.8, vibratoCurve (8.0, 0.5));
    auto notes = roll.seq().copyNotes();
    for (auto& n : notes)
    {
        if (n.id == withExpressionLfo)
        {
            model::ExpressionLfo lfo;
            lfo.startTime = 0.2;
            lfo.endTime = 0.7;
            n.expressionLfos.push_back (lfo);
        }
        if (n.id == chopped)
        {
            n.chopOn = true;
            n.chop.rangeStart = risingTake[13].time;
            n.chop.rangeEnd = risingTake[77].time;
            n.chop.rangeStartAnchor = 13;
            n.chop.rangeEndAnchor = 77;
        }
        if (n.id == withPitchLfo)
        {
            model::PitchLfo lfo;
            lfo.startTime = 0.4;
            lfo.endTime = 0.6;
            n.pitchLfos.push_back (lfo);
        }
    }
    roll.seq().replaceNotes (notes);
    roll.context().model.syncNotes();
    const auto before = roll.seq().copyNotes();

    const std::vector<int> all { steady, rising, bent, flat, withExpressionLfo, chopped, withPitchLfo };
    roll.select (all);
    roll.choose (steady, pr::notemenu::vibratoToLfo);

    // The search on each whole note by itself, as the sequence's own edits take what it found.
    int lfos = 0, notesCaptured = 0;
    std::set<int> expectCaptured;
    for (auto expected : before)
    {
        SCOPED_TRACE (expected.id);
        const auto previousCount = expected.pitchPoints.size();
        if (const int found = voice::LFODetect::run (expected, voice::LFODetect::Options::standard()); found > 0)
        {
            lfos += found;
            ++notesCaptured;
            expectCaptured.insert (expected.id);
            auto points = std::move (expected.pitchPoints);
            auto foundLfos = std::move (expected.pitchLfos);
            expected.pitchLfos.clear();
            model::pitchedits::takePitchCurve (expected, std::move (points), previousCount);
            for (auto& lfo : foundLfos)
                model::pitchedits::addPitchLfo (expected, std::move (lfo));
        }
        EXPECT_EQ (model::writeNoteXml (roll.note (expected.id))->toString(), model::writeNoteXml (expected)->toString());
    }
    EXPECT_EQ (expectCaptured, (std::set<int> { steady, rising, withExpressionLfo, chopped }))
        << "the table holds notes the search captures on, finds nothing on and may not search";
    EXPECT_EQ (roll.bench.toast(), juce::String (lfos) + " LFOs captured on " + juce::String (notesCaptured) + " of "
                                       + juce::String ((int) all.size()) + " notes");

    // One undo step brings every note back as it was.
    const auto xmlOf = [] (const std::vector<model::NoteData>& list) { return model::writeNotesXml (list)->toString(); };
    EXPECT_EQ (roll.bench.undoDepth(), 1);
    roll.bench.typeKey ("Ctrl+Z");
    EXPECT_EQ (xmlOf (roll.seq().copyNotes()), xmlOf (before));
}

TEST (TakeCleanup, TheItemsAreOfferedForBentNotesAndTheirHandOversOpenTheirDialogs)
{
    TakeRoll roll;
    const int bentId = roll.bent (60, 0.0, vibratoCurve (8.0, 0.5));
    roll.select ({ bentId });
    const auto menu = pr::notemenu::build (roll.context(), pr::NoteMenuContext { bentId });
    int enabled = 0;
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if ((it.getItem().text == "Convert vibrato to LFO" || it.getItem().text == "Polish Take") && it.getItem().isEnabled)
            ++enabled;
    EXPECT_EQ (enabled, 2);

    // Set Pitch... works on the notes even with pitch points selected; Save as Pattern... asks
    // for the pattern's name.
    roll.bench.state().selection.points.insert (bentId, 0);
    roll.choose (bentId, pr::notemenu::setPitch);
    const auto& panel = roll.bench.roll().registries().folderStates.get<pr::SetPitchState>();
    EXPECT_EQ (panel.notes, (std::set<int> { bentId }));
    EXPECT_TRUE (panel.points.empty());
    pr::setPitchPanel::close (roll.context());
    roll.choose (bentId, pr::notemenu::saveAsPattern);
    EXPECT_TRUE (pr::saveStampDialogOpen (roll.context()));
}
} // namespace takecleanuptest
