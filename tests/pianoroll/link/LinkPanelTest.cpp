// The link panel between two processors of one process: a newly seen instance starts hidden, its
// eye shows its notes as ghosts, EDIT takes over its notes and hands edits back, a refused link
// says why, a merge drag copies its notes in as one undo step, and the synth prompt keeps presses.

#include "model/NoteSequence.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/link/LinkPanelLayout.h"
#include "pianoroll/link/LinkPanelState.h"
#include "pianoroll/support/RollBench.h"
#include "support/ReviewPicture.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "processor/instances/InstanceLinks.h"
#include "processor/state/BuiltInViewKeys.h"
#include "processor/WindowFacingSketch.h"

#include <gtest/gtest.h>

using namespace glimmerkey::pianoroll;
using glimmerkey::test::RollBench;

namespace
{
// Shared fixture: the bench's processor starts with one note, 60 at beat 0, and `other` starts
// with 72 at beat 2 and 74 at beat 3. The pitch sets do not overlap, so a list such as { 60 } or {
// 72, 74 } tells at once whose notes a sequence holds. `other` is declared after `bench` and so is
// destroyed before it.
struct TwoInstances
{
    RollBench bench { [] {
        RollBench::Options o;
        o.width = 1200;
        o.height = 700;
        o.withProcessor = true;
        return o;
    }() };
    GlimmerkeyAudioProcessor other;

    TwoInstances()
    {
        bench.addNote (60, 0.0, 1.0);
        glimmerkey::model::NoteData n;
        n.noteNumber = 72;
        n.startBeat = 2.0;
        n.lengthBeats = 1.0;
        other.getMainSequence().addNote (n);
        n.noteNumber = 74;
        n.startBeat = 3.0;
        other.getMainSequence().addNote (n);
    }

    // Works out the panel's boxes afresh from the current geometry, the stored drag offset and
    // whether this processor is linked. Call it again after a drag or after linking or unlinking,
    // because a layout kept from before would still use the old offset and editing flag.
    LinkPanelLayout layout()
    {
        const bool editing = bench.processor()->instanceLinks().getLinkSource() != nullptr;
        return linkPanelLayout (bench.geometry(), 2, bench.roll().registries().folderStates.get<LinkPanelState>().offset, editing);
    }
    // A full press and release at the box's centre, rounded to whole pixels. Tests that need to
    // drag call pressAt themselves, since this helper leaves no button held.
    void click (juce::Rectangle<float> box, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        bench.pressAt (box.getCentre().roundToInt(), mods);
        bench.release();
    }
    // Sets the panel's flag directly instead of going through a button, then ticks once so the
    // roll can react before a test clicks or paints.
    void open()
    {
        bench.state().panels.linkPanelOpen = true;
        bench.tick();
    }
    // Sorted, so the expected lists depend on neither start beats nor the order in which notes
    // were added. Duplicates are kept, so a note copied twice would show up.
    std::vector<int> pitchesHere()
    {
        std::vector<int> p;
        for (const auto& n : bench.sequence().copyNotes())
            p.push_back (n.noteNumber);
        std::sort (p.begin(), p.end());
        return p;
    }
    std::vector<int> pitchesThere()
    {
        std::vector<int> p;
        for (const auto& n : other.getMainSequence().copyNotes())
            p.push_back (n.noteNumber);
        std::sort (p.begin(), p.end());
        return p;
    }
};
} // namespace

TEST (LinkPanel, ANewInstanceStartsHiddenAndItsEyeShowsItsGhostNotes)
{
    TwoInstances t;
    t.open();
    const auto l = t.layout();
    EXPECT_FLOAT_EQ (l.panel.getHeight(), 156.0f);
    EXPECT_TRUE (t.bench.paintReport().contains ("drawLinkPanel"));
    EXPECT_FALSE (t.bench.paintReport().contains ("drawLinkedGhostNotes")) << "newly seen: hidden";
    t.click (l.eyeArea (0));
    EXPECT_TRUE (t.bench.state().panels.linkPanelOpen);
    EXPECT_TRUE (t.bench.paintReport().contains ("drawLinkedGhostNotes"));
    // The layout from before the first click still fits: toggling the eye neither drags the panel
    // nor starts a link.
    t.click (l.eyeArea (0));
    EXPECT_FALSE (t.bench.paintReport().contains ("drawLinkedGhostNotes"));
}

TEST (LinkPanel, EditTakesTheOtherNotesHandsEditsBackAndSwitchesBack)
{
    TwoInstances t;
    t.open();
    t.click (t.layout().editButton (0));
    EXPECT_EQ (t.pitchesHere(), std::vector<int> ({ 72, 74 }));
    // Read after linking, so whatever the link itself did to the other history is left out and the
    // later check counts the edit alone.
    const int otherDepth = t.other.getMainSequence().undoDepth();

    // The bench's sequence now shows the other instance's notes, so this counts as an edit to
    // them. It reaches the other processor during the tick that follows.
    t.bench.addNote (79, 5.0, 1.0);
    t.bench.tick();
    EXPECT_EQ (t.pitchesThere(), std::vector<int> ({ 72, 74, 79 })) << "the edit reached the other instance";
    EXPECT_EQ (t.other.getMainSequence().undoDepth(), otherDepth + 1);
    // A second tick with no new edit: if the handed-back change returned as a fresh one, this is
    // where notes would double or go missing.
    t.bench.tick();
    EXPECT_EQ (t.pitchesHere(), std::vector<int> ({ 72, 74, 79 })) << "no hand-back loop";

    // The same button ends the link. The layout is computed again because the editing flag passed
    // to it is now true.
    t.click (t.layout().editButton (0));
    // This processor's own note returns alone; the 79 added while linked stays with the other
    // instance.
    EXPECT_EQ (t.pitchesHere(), std::vector<int> ({ 60 }));
    EXPECT_EQ (t.bench.processor()->instanceLinks().getLinkSource(), nullptr);
}

TEST (LinkPanel, LinkingToAnInstanceThatEditsYoursIsRefused)
{
    TwoInstances t;
    // Links in the opposite direction first, straight through the processor, so that the click
    // below would make the two edit each other.
    t.other.instanceLinks().linkTo (t.bench.processor()->selfInstance());
    ASSERT_NE (t.other.instanceLinks().getLinkSource(), nullptr);
    t.open();
    t.click (t.layout().editButton (0));
    EXPECT_EQ (t.bench.processor()->instanceLinks().getLinkSource(), nullptr);
    // The name is looked up rather than written out, so the expected text follows whatever the
    // registry calls this instance.
    const auto name = glimmerkey::processor::InstanceRegistry::instance().getDisplayName (&t.other);
    EXPECT_EQ (t.bench.state().panels.linkNotice, name + " is already editing your notes");
    EXPECT_EQ (t.pitchesHere(), std::vector<int> ({ 60 }));
}

TEST (LinkPanel, AMergeDragCopiesTheNotesAsOneUndoStepOnlyOverTheGrid)
{
    TwoInstances t;
    t.open();
    // Taken before both drags, so the final depth + 1 also shows that the drag dropped on the keys
    // left no undo step.
    const int depth = t.bench.undoDepth();
    // Released over the keys: nothing.
    t.bench.pressAt (t.layout().previewBox (0).getCentre().roundToInt());
    // Pressing the preview box closes the panel as the drag begins, which is why it is opened
    // again before the second drag.
    EXPECT_FALSE (t.bench.state().panels.linkPanelOpen);
    t.bench.dragToPoint ({ 10, 300 });
    t.bench.release();
    EXPECT_EQ (t.pitchesHere(), std::vector<int> ({ 60 }));

    t.open();
    t.bench.pressAt (t.layout().previewBox (0).getCentre().roundToInt());
    ASSERT_TRUE (t.bench.roll().registries().folderStates.get<LinkPanelState>().mergeActive);
    EXPECT_EQ (t.bench.roll().registries().folderStates.get<LinkPanelState>().mergeNotes.size(), 2u);
    t.bench.dragToPoint (t.bench.geometry().noteGridArea().getCentre().roundToInt());
    ASSERT_TRUE (t.bench.roll().registries().folderStates.get<LinkPanelState>().mergeActive);
    EXPECT_TRUE (t.bench.paintReport().contains ("drawLinkDragPreview"));
    t.bench.release();
    EXPECT_FALSE (t.bench.roll().registries().folderStates.get<LinkPanelState>().mergeActive);
    EXPECT_EQ (t.pitchesHere(), std::vector<int> ({ 60, 72, 74 }));
    for (const auto& n : t.bench.sequence().copyNotes())
    {
        if (n.noteNumber == 72)
        {
            // The drop was at the centre of the grid, yet 72 still starts at beat 2: the drop
            // point decides whether the notes are copied, not where they land.
            EXPECT_DOUBLE_EQ (n.startBeat, 2.0) << "the notes keep their beats";
        }
    }
    EXPECT_EQ (t.bench.undoDepth(), depth + 1);
    // One undo removes both 72 and 74, leaving the 60 that was there before.
    t.bench.typeKey ("Ctrl+Z");
    EXPECT_EQ (t.pitchesHere(), std::vector<int> ({ 60 }));
}

TEST (LinkPanel, TheSynthPromptKeepsPressesUntilCancelled)
{
    TwoInstances t;
    t.open();
    t.click (t.layout().synthButton (0));
    // A reference into the live state, so the checks after each click read the current values.
    auto& prompt = t.bench.state().overlays.synthSwap;
    ASSERT_TRUE (prompt.open);
    EXPECT_FALSE (prompt.restoring);
    t.bench.tick();
    const auto card = t.bench.roll().surface().layout().boundsOf ("synthSwapPanel");
    // An empty box would put the next click near the window's corner and prove nothing about the
    // card, so the test stops here.
    ASSERT_FALSE (card.isEmpty());
    t.click ({ card.getX() + 30.0f, card.getY() + 60.0f, 4.0f, 4.0f });
    EXPECT_TRUE (prompt.open) << "inside the card, away from its buttons";
    t.click (t.bench.roll().surface().layout().boundsOf ("synthSwapCancel"));
    EXPECT_FALSE (prompt.open);
    EXPECT_TRUE (t.bench.state().panels.linkPanelOpen);
}

TEST (LinkPanel, SwapSynthPlaysThroughTheOtherInstancesSetUpAndTheSameButtonRestoresIt)
{
    TwoInstances t;
    auto& mine = *t.bench.processor();
    // The two modes differ, so instrumentMode() tells whose set-up is playing: 3 while swapped, 1
    // once restored.
    mine.setInstrumentMode (1);
    t.other.setInstrumentMode (3);
    int closings = 0;
    t.bench.roll().registries().folderStates.get<LinkPanelState>().onBeforeSynthSwap = [&] { ++closings; };
    t.open();
    auto& prompt = t.bench.state().overlays.synthSwap;
    // Ticks before looking up the button, since the click that opened the prompt came just before,
    // and again afterwards so the result is in place for the checks.
    const auto confirm = [&] {
        t.bench.tick();
        t.click (t.bench.roll().surface().layout().boundsOf ("synthSwapConfirm"));
        t.bench.tick();
    };

    t.click (t.layout().synthButton (0));
    ASSERT_TRUE (prompt.open);
    confirm();
    EXPECT_FALSE (prompt.open);
    EXPECT_EQ (closings, 1);
    EXPECT_EQ (mine.instanceLinks().getSynthSource(), &t.other);
    EXPECT_EQ (mine.instrumentMode(), 3);

    // The other instance cannot take this one's synth now: it is told why.
    EXPECT_FALSE (t.other.instanceLinks().swapToLinkedSynth (&mine));
    EXPECT_TRUE (t.other.instanceLinks().takeLinkRefused());

    t.click (t.layout().synthButton (0));
    ASSERT_TRUE (prompt.open);
    // The button is the same as for the swap; the existing synth source is what turns the prompt
    // into a restore.
    EXPECT_TRUE (prompt.restoring);
    confirm();
    EXPECT_EQ (mine.instanceLinks().getSynthSource(), nullptr);
    EXPECT_EQ (mine.instrumentMode(), 1);
    // One call for the swap and one for the restore. The other instance's refused attempt in
    // between added none.
    EXPECT_EQ (closings, 2);
}

TEST (LinkPanel, SwapSynthToAnInstancePlayingThroughThisOnesSynthIsRefusedWithItsName)
{
    TwoInstances t;
    auto& mine = *t.bench.processor();
    mine.setInstrumentMode (2);
    // Sets up the conflict directly: the other instance already plays through this one's synth
    // before the panel is used.
    ASSERT_TRUE (t.other.instanceLinks().swapToLinkedSynth (&mine));
    int closings = 0;
    t.bench.roll().registries().folderStates.get<LinkPanelState>().onBeforeSynthSwap = [&] { ++closings; };
    t.open();
    t.click (t.layout().synthButton (0));
    t.bench.tick();
    t.click (t.bench.roll().surface().layout().boundsOf ("synthSwapConfirm"));
    EXPECT_EQ (mine.instanceLinks().getSynthSource(), nullptr);
    // Still its own mode 2, so the refusal left the instrument as it was.
    EXPECT_EQ (mine.instrumentMode(), 2);
    const auto name = glimmerkey::processor::InstanceRegistry::instance().getDisplayName (&t.other);
    EXPECT_EQ (t.bench.state().panels.linkNotice, name + " is already using your synth");
    EXPECT_EQ (closings, 0) << "the synth's windows stay open when nothing is swapped";
}

TEST (LinkPanel, TheDraggedPanelStaysInsideTheRoll)
{
    TwoInstances t;
    t.open();
    const auto title = t.layout().titleBand;
    t.bench.pressAt ({ (int) title.getX() + 40, (int) title.getY() + 10 });
    // Far past the right edge and far above the top, so one drag tests both limits.
    t.bench.dragToPoint ({ 5000, -500 });
    t.bench.release();
    const auto moved = t.layout().panel;
    EXPECT_LE (moved.getRight(), (float) t.bench.geometry().width());
    EXPECT_GE (moved.getY(), t.bench.geometry().noteGridArea().getY());
}

TEST (LinkPanel, TheOpenPanelIsSavedWithTheSketchAndComesBackWithTheWindow)
{
    TwoInstances t;
    glimmerkey::processor::WindowFacingSketch& sketch = *t.bench.processor();
    t.bench.state().panels.linkPanelOpen = true;
    // The roll writes its view state into the sketch's values inside this callback; the next check
    // reads the stored key back from the sketch.
    sketch.editViewValues ([&t] (glimmerkey::processor::state::ViewStateValues& values) { t.bench.roll().storeViewState (values); });
    EXPECT_TRUE (sketch.viewValue (glimmerkey::processor::state::viewkeys::uiLinkPanel));
    // Cleared first, so the flag can only become true again through applyViewState.
    t.bench.state().panels.linkPanelOpen = false;
    t.bench.roll().applyViewState (sketch.viewValues());
    EXPECT_TRUE (t.bench.state().panels.linkPanelOpen);
}

TEST (LinkPanel, TheEditButtonsTipIsDrawnOverThePanel)
{
    TwoInstances t;
    t.open();
    const auto edit = t.layout().editButton (0);
    // Only moves the pointer, with no press, so the tip is set by hovering and no link is started.
    t.bench.moveToPoint (edit.getCentre().roundToInt());
    auto& tip = t.bench.state().hover.tip;
    ASSERT_EQ (tip.title, "Edit this instance");
    tip.showAtMs = 0.0; // its half second has passed
    const auto& report = t.bench.paintReport();
    EXPECT_TRUE (report.contains ("drawLinkPanel"));
    EXPECT_TRUE (report.contains ("headerTipOverLinkPanel")) << "drawn again after the panel that covers its button";

    // A tip elsewhere is drawn once, under the panels.
    tip.area = { 5.0f, 5.0f, 10.0f, 10.0f };
    // Only the tip's area has changed since the last paint, so the position is what decides the
    // second drawing.
    EXPECT_FALSE (t.bench.paintReport().contains ("headerTipOverLinkPanel"));
}

TEST (LinkPanel, APressBesideThePanelLeavesItOpenAndReachesTheTool)
{
    TwoInstances t;
    t.open();
    const auto panel = t.layout().panel;
    const auto notesBefore = t.pitchesHere();
    // On the empty grid left of the panel: the Pencil draws its note there, the panel stays.
    t.bench.pressAt ({ (int) t.bench.geometry().noteGridArea().getX() + 60, (int) panel.getCentreY() });
    t.bench.release();
    EXPECT_TRUE (t.bench.state().panels.linkPanelOpen);
    // Exactly one note more: the press went through to the tool once and was not swallowed by the
    // open panel.
    EXPECT_EQ (t.pitchesHere().size(), notesBefore.size() + 1);
    EXPECT_TRUE (t.bench.paintReport().contains ("drawLinkPanel"));
    glimmerkey::test::writeReviewPicture (t.bench.render(), "link-panel-press-beside.png");
}
