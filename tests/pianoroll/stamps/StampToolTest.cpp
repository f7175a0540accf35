/*
 * Works the Stamp tool through the roll as a user would: placing chords and patterns, choosing
 * them in the panel, saving a selection as a pattern, making a custom chord and sounding a chord.
 * The fixture points the application folders and the stamp library at a temporary folder, then
 * undoes this when it is destroyed, because both outlive a single test. Panel items are looked up
 * by kind and value in a newly computed layout and pressed at their pixel position. Results are
 * read from the note sequence, the stamp state, rendered pixels, saved files or MIDI output.
 */
#include "model/NoteSequence.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollSnapping.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/stamps/CustomChordEditor.h"
#include "pianoroll/stamps/PatternChoice.h"
#include "pianoroll/stamps/StampChordChoice.h"
#include "pianoroll/stamps/SaveStampDialog.h"
#include "pianoroll/stamps/StampChordModel.h"
#include "pianoroll/stamps/StampLibrary.h"
#include "pianoroll/stamps/StampPanelPress.h"
#include "pianoroll/stamps/StampState.h"
#include "pianoroll/stamps/StampStroke.h"
#include "pianoroll/core/PanelHostArea.h"
#include "pianoroll/support/RollBench.h"
#include "platform/AppFolders.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;
namespace model = glimmerkey::model;
using Kind = pr::StampPanelItem::Kind;

namespace
{
/** A roll with the Stamp tool on the first triad, its patterns and files in a folder of its own. */
struct StampTool
{
    // Declared before the bench and so destroyed after it; the folder exists for as long as the
    // roll does.
    glimmerkey::test::TempFolder folder;
    RollBench bench;

    explicit StampTool (RollBench::Options options = { 1400, 800 }) : bench (options)
    {
        glimmerkey::platform::AppFolders::overrideRootForTesting (folder.get());
        pr::StampLibrary::setUserFolderForTesting (folder / "Stamps");
        // Has to follow the folder change. The library is shared by the process and may still hold
        // another test's patterns; scanning the new, empty folder drops them, so the first pattern
        // a test saves gets index 0.
        pr::StampLibrary::instance().rescan();
        bench.state().tool.tool = pr::toolStamp;
        bench.showAround (4.0, 62.0);
    }
    // The folder overrides and the library are static, so without this the next test would start
    // with this test's folder and patterns.
    ~StampTool()
    {
        pr::StampLibrary::setUserFolderForTesting ({});
        pr::StampLibrary::instance().stamps.clear();
        pr::StampLibrary::instance().tags.clear();
        glimmerkey::platform::AppFolders::overrideRootForTesting ({});
    }

    pr::StampState& stamp() { return pr::stampStateOf (bench.roll().context()); }
    const pr::RollContext& context() { return bench.roll().context(); }

    // The keys of all notes in the sequence, including those the test added itself, in rising
    // order with duplicates kept.
    std::vector<int> keys()
    {
        std::vector<int> k;
        for (const auto& n : bench.sequence().copyNotes())
            k.push_back (n.noteNumber);
        std::sort (k.begin(), k.end());
        return k;
    }

    /** Presses the centre of a panel item as the panel lays it out now. */
    void pressItem (Kind kind, int value = 0, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        bench.moveTo (4.0, 62.0); // the hover notes the panel where it is drawn
        // Computed again for each press because choosing a tab, family or option changes the
        // layout. The item points into this local panel, which must therefore stay alive until the
        // press is sent.
        const auto panel = pr::currentStampPanel (context());
        const auto* item = panel.find (kind, value);
        // A fatal failure returns from this helper only; the test that called it carries on.
        ASSERT_NE (item, nullptr);
        bench.pressAt (item->bounds.getCentre().toInt(), mods);
        bench.release();
    }

    int savePattern (const juce::String& name, std::vector<model::NoteData> notes)
    {
        auto stamp = pr::Stamp::fromNotes (notes);
        stamp.name = name;
        // An EXPECT because gtest's fatal checks work only in functions that return void, and this
        // one returns an index.
        EXPECT_TRUE (pr::StampLibrary::instance().saveStamp (stamp));
        // A new pattern goes to the end of the library, so its index is the size less one.
        return (int) pr::StampLibrary::instance().size() - 1;
    }
};

model::NoteData noteAt (int key, double start, double length)
{
    model::NoteData n;
    n.noteNumber = key;
    n.startBeat = start;
    n.lengthBeats = length;
    return n;
}
} // namespace

TEST (StampTool, AClickPlacesTheChordShapedByInversionBassAndScale)
{
    struct Case
    {
        const char* name;
        int family, chord, inversion;
        bool bassOn, bassBelow, scaleLock;
        // Left empty for the scale lock case, whose middle key may be either of two and is checked
        // separately.
        std::vector<int> keys;
    };
    // All cases click key 60. The first inversion's { -8, -5, 0 } gives 52, 55 and 60. Bass below
    // adds 48 and leaves the chord in place; with root as bass, 60 is the bass and the triad moves
    // up to 72, 76 and 79. With bassOn false, bassBelow has no effect.
    const Case cases[] = {
        { "a major triad on the clicked key", 2, 0, 0, false, true, false, { 60, 64, 67 } },
        { "the first inversion lies below the key", 2, 0, 1, false, true, false, { 52, 55, 60 } },
        { "the second inversion", 2, 0, 2, false, true, false, { 55, 60, 64 } },
        { "bass below: an octave under the key", 2, 0, 0, true, true, false, { 48, 60, 64, 67 } },
        { "root is bass: the chord an octave higher", 2, 0, 0, true, false, false, { 60, 72, 76, 79 } },
        { "a single note takes no bass", 0, 0, 0, true, true, false, { 60 } },
        { "scale lock moves the minor third onto C major", 2, 1, 0, false, true, true, {} },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        StampTool t;
        auto& s = t.stamp();
        s.chordFamily = k.family;
        s.chordIndex = k.chord;
        s.inversion = k.inversion;
        s.bassOn = k.bassOn;
        s.bassBelow = k.bassBelow;
        auto& scale = t.bench.state().scale;
        scale.highlight = scale.lock = k.scaleLock;
        scale.root = 0;
        scale.mode = 0;
        ASSERT_EQ (pr::stampChordIntervals (s).size() >= 1, true);
        // Only the scale lock case uses chord 1. This confirms that the chord starts with a minor
        // third, so that a changed middle key can only come from the lock.
        if (k.chord == 1)
        {
            ASSERT_EQ (pr::stampChordIntervals (s), (std::vector<int> { 0, 3, 7 })) << "the Triads' second chord is minor";
        }

        // Beat 4.3 is meant to fall off the grid so that the start has to be snapped. The pixel is
        // kept to work out the expected start from the same point.
        const auto press = t.bench.pointAt (4.3, 60);
        t.bench.pressAt (press);
        t.bench.release();
        if (k.scaleLock)
        {
            const auto keys = t.keys();
            ASSERT_EQ (keys.size(), 3u);
            EXPECT_EQ (keys[0], 60);
            // The minor third is key 63, which lies midway between 62 and 64 in C major, so either
            // neighbour is accepted. Keys 60 and 67 are in the scale already and stay.
            EXPECT_TRUE (keys[1] == 62 || keys[1] == 64) << keys[1];
            EXPECT_EQ (keys[2], 67);
        }
        else
            EXPECT_EQ (t.keys(), k.keys);
        // Goes from pixel to beat to grid as the press does. Starting from 4.3 would leave out the
        // rounding of the pointer to a whole pixel.
        const double snapped = pr::snapBeatNonNegative (t.context(), t.bench.geometry().xToBeat ((float) press.x), false);
        for (const auto& n : t.bench.sequence().copyNotes())
        {
            EXPECT_DOUBLE_EQ (n.startBeat, snapped);
            EXPECT_DOUBLE_EQ (n.lengthBeats, 4.0) << "a click places the remembered 4 beats";
        }
        // One step however many notes the chord has, the four-note bass cases included.
        EXPECT_EQ (t.bench.undoDepth(), 1);
        t.bench.typeKey ("Ctrl+Z");
        EXPECT_EQ (t.bench.sequence().noteCount(), 0) << "one undo removes the whole chord";
    }
}

TEST (StampTool, ClickingANoteSelectsItAndEnterBuildsTheChordAroundIt)
{
    StampTool t;
    const int root = t.bench.addNote (60, 4.0, 2.0);
    t.stamp().bassOn = true;
    // The existing note at 60 becomes the bass and the triad is added at 72, 76 and 79, which
    // makes four notes in all.
    t.stamp().bassBelow = false; // root is bass: the chord sits an octave higher
    t.bench.pressOnNote (4.5, 60);
    t.bench.release();
    EXPECT_EQ (t.stamp().rootNoteId, root);
    EXPECT_EQ (t.bench.sequence().noteCount(), 1) << "choosing the root adds nothing";
    t.bench.typeKey ("Return");
    EXPECT_EQ (t.keys(), (std::vector<int> { 60, 72, 76, 79 }));
    for (const auto& n : t.bench.sequence().copyNotes())
        EXPECT_DOUBLE_EQ (n.lengthBeats, 2.0) << "the chord copies its root's timing";
    EXPECT_EQ (t.stamp().rootNoteId, -1);
    t.bench.typeKey ("Ctrl+Z");
    EXPECT_EQ (t.keys(), (std::vector<int> { 60 })) << "the chord build is one undo step";

    // A press on empty grid with a root chosen only lets the root go.
    t.bench.pressOnNote (4.5, 60);
    t.bench.release();
    // Beat 12 at key 70 is empty, where a press would otherwise place a chord. With a root chosen
    // the press is used up by letting it go, so the count stays at one.
    t.bench.pressOnGrid (12.0, 70);
    t.bench.release();
    EXPECT_EQ (t.stamp().rootNoteId, -1);
    EXPECT_EQ (t.bench.sequence().noteCount(), 1);
}

TEST (StampTool, ASelectedPatternIsPlacedAtOnceInOneStep)
{
    StampTool t;
    // Carries a pitch point with a handle, to show that curve data survives both saving the
    // pattern and placing it.
    auto curved = noteAt (64, 3.0, 2.0);
    model::PitchPoint p;
    p.time = 0.5;
    p.pitch = 2.0;
    p.handleOutX = 0.1;
    curved.pitchPoints = { p };
    const int index = t.savePattern ("Riff", { noteAt (60, 2.0, 1.0), curved });
    // Both are needed for the press to place a pattern: the Patterns tab must be showing and a
    // pattern must be chosen.
    t.stamp().panelTab = 1;
    pr::choosePattern (t.stamp(), index);
    const int existing = t.bench.addNote (50, 0.0, 1.0);
    t.bench.state().selection.notes = { existing };

    // The pattern's first note, saved at key 60, lands on the pressed key 70; the other keeps its
    // distance of four keys and lands on 74.
    t.bench.pressOnGrid (8.0, 70);
    t.bench.release();
    auto notes = t.bench.sequence().copyNotes();
    ASSERT_EQ (notes.size(), 3u);
    // Sorting by key puts the existing note at 50 first, so indexes 1 and 2 below are the
    // pattern's notes.
    std::sort (notes.begin(), notes.end(), [] (const auto& a, const auto& b) { return a.noteNumber < b.noteNumber; });
    EXPECT_EQ (notes[1].noteNumber, 70);
    EXPECT_EQ (notes[2].noteNumber, 74);
    // Only the spacing is compared, 3.0 - 2.0 = 1 beat as saved, because the absolute start
    // depends on where the press snaps.
    EXPECT_DOUBLE_EQ (notes[2].startBeat - notes[1].startBeat, 1.0);
    ASSERT_EQ (notes[2].pitchPoints.size(), 1u);
    EXPECT_DOUBLE_EQ (notes[2].pitchPoints[0].handleOutX, 0.1);
    EXPECT_EQ (t.bench.state().selection.notes, (pr::NoteIdSet { existing })) << "placing a pattern leaves the selection";
    EXPECT_EQ (t.bench.undoDepth(), 1);
    t.bench.typeKey ("Ctrl+Z");
    EXPECT_EQ (t.bench.sequence().noteCount(), 1) << "one undo takes the whole pattern";

    // Deleting the chosen pattern elsewhere: the next press places the chord instead.
    pr::StampLibrary::instance().remove (index);
    t.bench.pressOnGrid (12.0, 60);
    t.bench.release();
    // The one existing note plus a triad makes four, although the Patterns tab is still showing.
    EXPECT_EQ (t.bench.sequence().noteCount(), 4);
    // -1 stands for no pattern chosen; the removed one must not be replaced by another that takes
    // over its index.
    EXPECT_EQ (pr::selectedPatternIndex (t.stamp()), -1);
}

TEST (StampTool, GhostsFollowThePointerWithoutTouchingTheSketch)
{
    StampTool t;
    t.bench.addNote (40, 0.0, 1.0);
    // Taken after the note is added and compared at the end, so any write to the sequence while
    // ghosts are drawn would show, even one that leaves the note count the same.
    const auto version = t.bench.sequence().version();
    // Renders anew on each call, so the pixel shows the ghost for the pointer's latest position.
    // It is read 0.3 beat past the given beat, to fall inside a note starting there and not on its
    // edge.
    const auto pixelsNear = [&t] (double beat, double pitch) {
        const auto image = t.bench.render();
        const auto at = t.bench.pointAt (beat + 0.3, pitch);
        return image.getPixelAt (at.x, at.y);
    };
    t.bench.moveTo (8.0, 60.0);
    const auto onChord = pixelsNear (8.0, 60.0);
    t.bench.moveTo (14.0, 72.0);
    const auto leftBehind = pixelsNear (8.0, 60.0);
    EXPECT_NE (onChord, leftBehind) << "the chord ghost moved with the pointer";
    // The ghost at the new position gives the same colour as it did at the first, so it moved
    // along and did not merely vanish.
    EXPECT_EQ (pixelsNear (14.0, 72.0), onChord);

    // With the pointer at key 55 this pattern covers 55 and 58. Key 58 is sampled because a major
    // triad on 55 would cover 55, 59 and 62, so a chord ghost could not be taken for the
    // pattern's.
    const int index = t.savePattern ("Two", { noteAt (60, 0.0, 2.0), noteAt (63, 0.0, 2.0) });
    t.stamp().panelTab = 1;
    pr::choosePattern (t.stamp(), index);
    t.bench.moveTo (8.0, 55.0);
    const auto onPattern = pixelsNear (8.0, 58.0);
    t.bench.moveTo (14.0, 64.0);
    EXPECT_NE (pixelsNear (8.0, 58.0), onPattern) << "the pattern ghost moved with the pointer";

    EXPECT_EQ (t.bench.sequence().version(), version);
    EXPECT_EQ (t.bench.sequence().noteCount(), 1);
    EXPECT_EQ (t.bench.undoDepth(), 0);
}

TEST (StampTool, APatternGhostsBentNoteIsAsThickAsTheRollDrawsBentNotes)
{
    StampTool t;
    // Sixteen beats long so that it still reaches the sampled column, far to the right of the
    // pointer.
    auto bent = noteAt (60, 0.0, 16.0);
    model::PitchPoint flat;
    flat.time = 0.0;
    // One pitch point at the very start is enough for the note to be drawn the way bent notes are.
    bent.pitchPoints = { flat };
    const int index = t.savePattern ("Bent", { bent });
    t.stamp().panelTab = 1;
    t.bench.moveTo (8.0, 60.0);
    const auto pointer = t.bench.pointAt (8.0, 60.0);
    // A column well right of the pointer's label, inside the ghost note, across the rows around its key.
    const int column = pointer.x + 300;
    // The note runs from beat 8 to 24; requiring the column to be left of beat 23 keeps the sample
    // inside it at any zoom.
    ASSERT_LT (column, t.bench.pointAt (23.0, 60.0).x);
    // Pixel rows grow downwards, so the higher key gives the smaller y. The range covers two keys
    // on either side of the note's.
    const int top = t.bench.pointAt (8.0, 62.0).y, bottom = t.bench.pointAt (8.0, 58.0).y;
    const float row = t.bench.roll().surface().geometry().rowHeight();
    // The two thicknesses below could hardly be told apart on very low rows.
    ASSERT_GT (row, 8.0f);

    // Renders the roll with and without the pattern chosen and counts the pixels that differ in
    // one column. What both pictures share, such as grid lines, cancels out, and the count is the
    // ghost's height in pixels.
    const auto thickness = [&] (float factor) {
        t.bench.state().look.noteWidthFactor = factor;
        pr::choosePattern (t.stamp(), -1);
        const auto without = t.bench.render();
        pr::choosePattern (t.stamp(), index);
        const auto with = t.bench.render();
        int tinted = 0;
        for (int y = top; y <= bottom; ++y)
            tinted += with.getPixelAt (column, y) != without.getPixelAt (column, y) ? 1 : 0;
        return tinted;
    };
    const int thick = thickness (0.9f), thin = thickness (0.1f);
    // With a row of 20 pixels, factor 0.9 makes a ghost of about 18, and at least 16 are required;
    // factor 0.1 makes about 2, and at most 4 are allowed. The margins leave room for soft edges.
    EXPECT_GE (thick, (int) (row * 0.8f)) << "row " << row;
    EXPECT_LE (thin, 4) << "row " << row;
}

TEST (StampTool, ThePanelChoosesTheChordAndItsOptions)
{
    StampTool t;
    t.pressItem (Kind::family, 3);
    EXPECT_EQ (t.stamp().chordFamily, 3);
    t.pressItem (Kind::chord, 1);
    EXPECT_EQ (t.stamp().chordIndex, 1);
    t.pressItem (Kind::inversion, 2);
    EXPECT_EQ (t.stamp().inversion, 2);

    const float closed = pr::currentStampPanel (t.context()).bounds.getHeight();
    t.pressItem (Kind::arp);
    EXPECT_TRUE (t.stamp().arpOn);
    // Both heights are measured from the panel with neither option on: the arpeggio's rows add
    // 104, and the bass row brings the total to 132, so 28 more.
    EXPECT_NEAR (pr::currentStampPanel (t.context()).bounds.getHeight() - closed, 104.0f, 0.01f);
    t.pressItem (Kind::bass);
    EXPECT_NEAR (pr::currentStampPanel (t.context()).bounds.getHeight() - closed, 132.0f, 0.01f);
    t.pressItem (Kind::rate, 5);
    EXPECT_EQ (t.stamp().arpRate, 5);
    t.pressItem (Kind::direction, 4);
    EXPECT_EQ (t.stamp().arpPattern, 4);

    // The gate's left end gives 0.05, never 0.
    const auto withArp = pr::currentStampPanel (t.context());
    // Pressed by hand at its left edge, because pressItem presses an item's centre.
    const auto* gate = withArp.find (Kind::gate);
    ASSERT_NE (gate, nullptr);
    t.bench.pressAt ({ (int) gate->bounds.getX(), (int) gate->bounds.getCentreY() });
    t.bench.release();
    EXPECT_DOUBLE_EQ (t.stamp().arpGate, 0.05);

    // The chord chips keep one height whatever family shows, so the rows below stay put.
    const auto inversionTop = [&t] {
        const auto panel = pr::currentStampPanel (t.context());
        const auto* root = panel.find (Kind::inversion, 0);
        return root != nullptr ? root->bounds.getY() : -1.0f;
    };
    const float before = inversionTop();
    t.pressItem (Kind::family, 0);
    EXPECT_FLOAT_EQ (inversionTop(), before);

    // A press on the panel never places a chord.
    EXPECT_EQ (t.bench.sequence().noteCount(), 0);
    const auto header = pr::currentStampPanel (t.context()).bounds;
    // From 2 to 42 pixels below the panel's top is a move of 40 down, the offset expected below.
    // The drag also goes 60 to the left, so it is not purely vertical.
    t.bench.pressAt ({ (int) header.getCentreX() - 100, (int) header.getY() + 2 });
    t.bench.dragToPoint ({ (int) header.getCentreX() - 160, (int) header.getY() + 42 });
    t.bench.release();
    EXPECT_FLOAT_EQ (t.stamp().panelOffsetY, 40.0f) << "the header strip drags the panel";
    EXPECT_EQ (t.bench.sequence().noteCount(), 0);
}

TEST (StampTool, ThePatternsTabListsSearchesAndChoosesPatterns)
{
    StampTool t;
    auto lead = pr::Stamp::fromNotes ({ noteAt (60, 0.0, 1.0) });
    lead.name = "Lead";
    lead.tags = { "Bass" };
    ASSERT_TRUE (pr::StampLibrary::instance().saveStamp (lead));
    t.savePattern ("Pad", { noteAt (60, 0.0, 1.0) });
    pr::StampLibrary::instance().stamps.clear(); // only a rescan (opening the tab) brings them

    // The list in memory is empty but the two files remain, so finding both afterwards shows that
    // opening the tab reads the folder.
    t.pressItem (Kind::tab, 1);
    EXPECT_EQ (t.stamp().panelTab, 1);
    EXPECT_EQ (pr::StampLibrary::instance().size(), 2);
    // A snapshot of the layout, which does not follow later changes; it is fetched again after
    // each one.
    auto panel = pr::currentStampPanel (t.context());
    EXPECT_NE (panel.find (Kind::card, 0), nullptr);
    EXPECT_NE (panel.find (Kind::card, 1), nullptr);
    EXPECT_NE (panel.find (Kind::rescan), nullptr);

    // Card 0 is Lead, with its tag, and card 1 is Pad, without one. That is why the tag filter
    // below hides card 1.
    t.pressItem (Kind::card, 1);
    EXPECT_EQ (pr::selectedPatternIndex (t.stamp()), 1);
    t.pressItem (Kind::tag, 0);
    // The filter holds the tag in lower case although it was saved as "Bass".
    EXPECT_EQ (t.stamp().patternTagFilter, juce::String ("bass"));
    panel = pr::currentStampPanel (t.context());
    EXPECT_EQ (panel.find (Kind::card, 1), nullptr) << "the tag hides the untagged pattern";
    t.pressItem (Kind::tag, 0);
    EXPECT_TRUE (t.stamp().patternTagFilter.isEmpty()) << "the active chip again shows all";

    t.stamp().patternSearch = "nothing like it";
    panel = pr::currentStampPanel (t.context());
    EXPECT_NE (panel.find (Kind::emptyList), nullptr);
    EXPECT_NE (panel.find (Kind::rescan), nullptr) << "the folder's buttons stay without results";
    t.stamp().patternSearch = {};

    t.pressItem (Kind::rescan);
    // A rescan rebuilds the list, so a chosen index might mean another pattern afterwards; the
    // choice is dropped.
    EXPECT_EQ (pr::selectedPatternIndex (t.stamp()), -1);
}

TEST (StampTool, SaveAsPatternStoresTheSelectionAndChoosesIt)
{
    StampTool t;
    const int a = t.bench.addNote (60, 2.0, 1.0);
    const int b = t.bench.addNote (64, 3.0, 2.0);
    t.bench.state().selection.notes = { a, b };
    ASSERT_TRUE (t.bench.roll().registries().commands.perform (t.context(), "saveAsPattern"));
    ASSERT_TRUE (pr::saveStampDialogOpen (t.context()));
    const auto& dialog = t.bench.roll().registries().folderStates.get<pr::SaveStampDialogState>();
    // The selection runs from beat 2 to 5, the end of the longer note, so it spans 3 beats, and
    // keys 60 to 64 span 4.
    EXPECT_EQ (dialog.pending.noteCount, 2);
    EXPECT_DOUBLE_EQ (dialog.pending.totalBeats, 3.0);
    EXPECT_EQ (dialog.pending.pitchSpan, 4);
    ASSERT_NE (dialog.nameEditor, nullptr);
    // The true makes the JUCE editor send its change message, so listeners learn of the name as
    // they would from typing.
    dialog.nameEditor->setText ("Two Notes", true);

    // Must be given the same size as the bench's roll, or the offsets below would miss the button.
    // They are measured from the panel's corner and depend on the dialog's layout.
    const auto panel = pr::saveStampPanel (1400.0f, 800.0f);
    t.bench.pressAt ({ (int) panel.getX() + 230, (int) panel.getY() + 338 }); // Save
    t.bench.release();
    EXPECT_FALSE (pr::saveStampDialogOpen (t.context()));
    auto& library = pr::StampLibrary::instance();
    ASSERT_EQ (library.size(), 1);
    EXPECT_EQ (library.stamps[0].name, juce::String ("Two Notes"));
    EXPECT_EQ (t.stamp().panelTab, 1);
    EXPECT_EQ (pr::selectedPatternIndex (t.stamp()), 0);
    // Reads the file back from disk, which shows that the notes were written and not only kept in
    // the library's list.
    const auto reread = pr::StampLibrary::readStampFile (library.stamps[0].file, false);
    EXPECT_TRUE (reread.notes == library.stamps[0].notes);

    // An empty name becomes "Pattern N"; a press outside closes without saving.
    t.bench.state().selection.notes = { a };
    t.bench.roll().registries().commands.perform (t.context(), "saveAsPattern");
    // Twenty pixels to the left of the panel, so outside it.
    t.bench.pressAt ({ (int) panel.getX() - 20, (int) panel.getY() });
    t.bench.release();
    EXPECT_FALSE (pr::saveStampDialogOpen (t.context()));
    EXPECT_EQ (library.size(), 1);
    t.bench.roll().registries().commands.perform (t.context(), "saveAsPattern");
    t.bench.pressAt ({ (int) panel.getX() + 230, (int) panel.getY() + 338 });
    t.bench.release();
    ASSERT_EQ (library.size(), 2);
    // One pattern was saved already and the name was left untouched, so this one is number 2.
    EXPECT_EQ (library.stamps[1].name, juce::String ("Pattern 2"));
}

TEST (StampTool, TheCustomChordEditorMakesAChordOfTheChosenKeys)
{
    StampTool t;
    t.pressItem (Kind::create);
    auto& editor = t.bench.roll().registries().folderStates.get<pr::CustomChordEditorState>();
    ASSERT_TRUE (editor.open);
    // Worked out from the bench's size and the panel host area; the keys and the Save button are
    // located from these bounds.
    const auto panel = editor.bounds (1400.0f, 800.0f, pr::panelHostArea (t.bench.geometry()).toFloat());
    // Finds the key by its interval above the root and clicks it. An interval the keyboard lacks
    // runs off the end of the loop and fails the test.
    const auto pressKey = [&] (int interval) {
        for (const auto& key : pr::chordEditorKeys (panel))
            if (key.interval == interval)
            {
                // White keys below the black ones, as a player would.
                t.bench.pressAt ({ (int) key.bounds.getCentreX(), (int) key.bounds.getBottom() - 4 });
                t.bench.release();
                return;
            }
        FAIL() << interval;
    };
    pressKey (0); // the root stays
    pressKey (3);
    pressKey (7);
    // Pressed twice: the first press adds the interval and the second removes it, so 24 is missing
    // from the result. Key 0 does not toggle this way, because a chord keeps its root.
    pressKey (24);
    pressKey (24);
    EXPECT_EQ (editor.intervals, (std::vector<int> { 0, 3, 7 }));
    EXPECT_FALSE (editor.canSave()) << "no name yet";
    editor.name = "Minor";
    t.bench.pressAt ({ (int) panel.getRight() - 60, (int) panel.getY() + 242 }); // Save
    t.bench.release();
    EXPECT_FALSE (editor.open);
    // Saving also chooses the new chord, so the stamp's intervals are now the keys that were
    // pressed.
    ASSERT_EQ (t.stamp().customChords.chords.size(), 1u);
    EXPECT_EQ (t.stamp().chordFamily, pr::StampChordChoice::customFamily);
    EXPECT_EQ (pr::stampChordIntervals (t.stamp()), (std::vector<int> { 0, 3, 7 }));
    // A second list loaded from the default file shows that the chord reached the disk. The
    // fixture's folder override keeps that file inside the temporary folder.
    pr::CustomChordList saved;
    ASSERT_TRUE (saved.load (pr::CustomChordList::defaultFile()));
    EXPECT_EQ (saved.chords.size(), 1u);

    pr::deleteCustomChord (t.context(), 0);
    EXPECT_TRUE (t.stamp().customChords.chords.empty());
    // The deleted chord was the one chosen, so the index must not be left pointing past the end of
    // the list.
    EXPECT_EQ (t.stamp().chordIndex, 0);
}

TEST (StampTool, TheAuditionKeySoundsTheChordThroughTheProcessor)
{
    StampTool t ({ 1400, 800, 1.0f, true });
    // The audition key sounds the chord at the pointer, so key 60 here gives 60, 64 and 67.
    t.bench.moveTo (4.0, 60.0);
    t.bench.typeKey ("Shift+Space");
    std::vector<int> on;
    // The note-ons may be spread over several blocks, so up to eight are read, stopping once three
    // have arrived.
    for (int block = 0; block < 8 && on.size() < 3; ++block)
        for (const auto& m : t.bench.midiOut())
            if (m.isNoteOn())
                on.push_back (m.getNoteNumber());
    std::sort (on.begin(), on.end());
    // std::unique removes only neighbouring duplicates, so the sort has to come first. A key that
    // was started twice then counts once.
    on.erase (std::unique (on.begin(), on.end()), on.end());
    EXPECT_EQ (on, (std::vector<int> { 60, 64, 67 }));
}
