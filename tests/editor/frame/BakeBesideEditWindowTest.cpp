// Work lost by an edit made while the chop dialog's Bake runs, in the whole window built
// headlessly: with 400 bent notes in the roll, Ctrl+A and Ctrl+K open the chop dialog over all of
// them, its preview is set to 2 slices, and a click on Bake starts its job. While the job runs the
// musician nudges every selected note with Right in the roll. Once the job's parts are taken in,
// the bake must hold the nudge: exactly what baking after the nudge makes (a second window makes
// the nudge first, then the same chop and Bake). Ctrl+Z then gives back the nudged notes as the
// window showed them before the bake, and a second Ctrl+Z the notes as they were opened. The bake used the notes as its job
// read them when it began, so the nudge was lost without a word. With GK_SCREENSHOTS set to a
// folder, the window is kept there at each stage (bake-beside-*.png).
#include "dialogs/chop/ChopDialog.h"
#include "editor/bench/EditorBench.h"
#include "editor/core/EditorViews.h"
#include "model/NoteSequence.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/chopgen/ChopSession.h"
#include "support/BentSketch.h"
#include "support/HeldJobs.h"
#include "support/ReviewPicture.h"
#include "support/SortedWithoutIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <tuple>
#include <vector>

namespace
{
using glimmerkey::test::EditorBench;
using NoteList = glimmerkey::model::NoteSequence::NoteList;
namespace chop = glimmerkey::pianoroll::chopSession;

NoteList bentNotes()
{
    NoteList notes;
    for (int i = 0; i < 400; ++i)
        notes.push_back (glimmerkey::benchsupport::bentNote (i));
    return notes;
}

/** A window over the 400 bent notes whose jobs wait for the test. */
struct BakeWindow
{
    glimmerkey::test::HeldJobs jobs; // outlives the window, as the window's pool does
    std::unique_ptr<EditorBench> bench;

    BakeWindow()
    {
        EditorBench::Options options;
        options.width = 1600;
        options.height = 900;
        options.restoredState = glimmerkey::benchsupport::sketchFileOf (bentNotes());
        options.jobs = &jobs;
        bench = std::make_unique<EditorBench> (std::move (options));
        bench->answerFirstRun();
        bench->tick (2);
    }

    PianoRollEditor& roll() { return bench->views().roll; }
    glimmerkey::model::NoteSequence& sequence() { return bench->processor().getMainSequence(); }
    glimmerkey::dialogs::ChopDialog* dialog() { return chop::openDialog (roll().editSessions()); }

    void press (const juce::KeyPress& key)
    {
        bench->input().pressKey (key, &roll());
        bench->tick (2);
    }

    /** Ctrl+A, Ctrl+K and the slices slider at 2, the preview's chop made and shown. */
    void openChopIntoTwo()
    {
        press (juce::KeyPress ('a', juce::ModifierKeys::ctrlModifier, 0));
        press (juce::KeyPress ('k', juce::ModifierKeys::ctrlModifier, 0));
        ASSERT_NE (dialog(), nullptr) << "Ctrl+K opened no chop dialog";
        dialog()->slicesSlider.setValue (2, juce::sendNotificationSync);
        jobs.runAndDeliver();
        bench->tick (2);
    }

    void clickBake()
    {
        auto& button = dialog()->bakeButton;
        bench->input().click (bench->editor().getLocalPoint (&button, button.getLocalBounds().getCentre()));
    }

    /** Every job the Bake started, and those their completions start, run to the end. */
    void finishJobs()
    {
        while (! jobs.held.empty())
            jobs.runAndDeliver();
        bench->runPostedMessages();
        bench->tick (2);
    }

    void keepPicture (const char* name) { glimmerkey::test::writeReviewPicture (bench->render(), juce::String ("bake-beside-") + name + ".png"); }
};

const juce::KeyPress right (juce::KeyPress::rightKey, juce::ModifierKeys::noModifiers, 0);

std::size_t choppedIn (const NoteList& notes)
{
    return (std::size_t) std::count_if (notes.begin(), notes.end(), [] (const auto& n) { return n.chopOn; });
}
} // namespace

TEST (BakeBesideEditWindow, ANudgeMadeWhileBakeRunsIsBakedAndUndoGivesBackTheNudgeThenTheOpening)
{
    // What baking after the nudge makes, with nothing running meanwhile.
    NoteList nudgedFirst, bakedAfterNudge;
    {
        BakeWindow reference;
        reference.press (juce::KeyPress ('a', juce::ModifierKeys::ctrlModifier, 0));
        reference.press (right);
        nudgedFirst = reference.sequence().copyNotes();
        reference.openChopIntoTwo();
        ASSERT_FALSE (HasFailure());
        reference.clickBake();
        reference.finishJobs();
        ASSERT_EQ (reference.dialog(), nullptr) << "the reference's Bake closed its dialog";
        bakedAfterNudge = reference.sequence().copyNotes();
    }
    ASSERT_EQ (bakedAfterNudge.size(), 800u) << "every note baked into its two slices";

    BakeWindow window;
    const auto opening = window.sequence().copyNotes();
    ASSERT_NE (glimmerkey::test::sortedWithoutIds (opening), glimmerkey::test::sortedWithoutIds (nudgedFirst)) << "Right moves the notes";
    const int depth = window.sequence().undoDepth();
    window.openChopIntoTwo();
    ASSERT_FALSE (HasFailure());
    window.keepPicture ("1-preview");

    window.jobs.holding = true;
    window.clickBake();
    ASSERT_FALSE (window.jobs.held.empty()) << "Bake runs as a job";
    ASSERT_NE (window.dialog(), nullptr);
    EXPECT_TRUE (window.dialog()->isWorking()) << "the dialog shows the Bake's progress";
    window.press (right);
    EXPECT_EQ (window.sequence().undoDepth(), depth + 1) << "the nudge beside the dialog is one step";
    const auto shownBeforeTheBake = window.sequence().copyNotes();
    window.keepPicture ("2-nudged-while-baking");

    window.finishJobs();
    window.jobs.holding = false;
    ASSERT_EQ (window.dialog(), nullptr) << "Bake closed the dialog once its parts were in";
    window.keepPicture ("3-baked");
    const auto baked = window.sequence().copyNotes();
    EXPECT_EQ (choppedIn (baked), 0u);
    EXPECT_EQ (baked.size(), 800u);
    EXPECT_TRUE (glimmerkey::test::sortedWithoutIds (baked) == glimmerkey::test::sortedWithoutIds (bakedAfterNudge)) << "the bake holds the nudge made while it ran";
    EXPECT_EQ (window.sequence().undoDepth(), depth + 2) << "the nudge and the bake, a step each";

    window.press (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 0));
    window.keepPicture ("4-bake-undone");
    EXPECT_TRUE (window.sequence().copyNotes() == shownBeforeTheBake) << "undo of the bake gives back the nudged notes as they were shown";
    window.press (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 0));
    EXPECT_TRUE (window.sequence().copyNotes() == opening) << "undo of the nudge gives back the notes as they were opened";
    EXPECT_EQ (window.sequence().undoDepth(), depth);
    window.press (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier, 0));
    window.press (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier, 0));
    EXPECT_TRUE (window.sequence().copyNotes() == baked) << "redo brings the nudge and the bake back";
}
