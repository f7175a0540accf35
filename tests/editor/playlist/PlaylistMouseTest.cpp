/*
 * Sends presses, drags, releases and wheel turns to the playlist view and reads the result from
 * the arrangement, the view's state and the fixture's callback counts. A clip drag writes to the
 * arrangement while it runs and reports to the owner on release. flattened() then shows which
 * notes the edited clips produce. Positions assume 24 px per beat with the lanes starting at x
 * 128, and steps within a test build on the ones before, so their order matters.
 */
#include "PlaylistFixture.h"

using namespace glimmerkey;
using glimmerkey::test::PlaylistFixture;

namespace
{
const auto left = juce::ModifierKeys::leftButtonModifier;
const auto ctrlLeft = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
const auto shiftLeft = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
} // namespace

TEST_F (PlaylistFixture, DraggingAClipTwoBeatsSnapsToWholeBeatsAndMovesItsFlattenedNotes)
{
    ASSERT_EQ (flattened(), (std::vector<std::pair<int, double>> { { 60, 4.0 } }));
    // The press is two beats inside the clip, so the distance dragged counts and not the mouse's
    // own beat: 4 + 2.3 = 6.3, which snaps to 6.
    mouse.mouseDown (at (6.0));
    mouse.mouseDrag (at (7.0));
    mouse.mouseDrag (at (8.3));
    EXPECT_EQ (arrangementChanges, 0); // the owner hears once, when the drag ends
    EXPECT_TRUE (arrangement.isChanged());
    mouse.mouseUp (at (8.3));

    EXPECT_DOUBLE_EQ (find (clip)->start, 6.0);
    EXPECT_DOUBLE_EQ (find (clip)->length, 4.0);
    EXPECT_EQ (arrangementChanges, 1);
    EXPECT_EQ (view.state().selectedClipId, clip);
    EXPECT_EQ (view.state().dragMode, PlaylistView::DragMode::None);
    EXPECT_EQ (flattened(), (std::vector<std::pair<int, double>> { { 60, 6.0 } }));

    // Ctrl held: no snap.
    mouse.mouseDown (at (8.0));
    // Ctrl is given with the drag and not with the press, so snapping is decided while the mouse
    // moves.
    mouse.mouseDrag (at (8.3), ctrlLeft);
    mouse.mouseUp (at (8.3));
    // at() rounds to whole pixels: beat 8.3 is x 327 and beat 8 is x 320, so the clip moves 7 / 24
    // of a beat and not 0.3.
    EXPECT_NEAR (find (clip)->start, 6.0 + (at (8.3).x - at (8.0).x) / 24.0, 1e-9);
    EXPECT_NE (find (clip)->start, 6.0);

    // Dragged far before the start: clamped to beat 0.
    mouse.drag (at (9.0), { 130, at (0).y });
    EXPECT_DOUBLE_EQ (find (clip)->start, 0.0);
}

TEST_F (PlaylistFixture, ResizingTheEdgesKeepsTheContentInTimeAndRespectsOnePass)
{
    // Right edge of a play-once clip: one pass of its 4-beat pattern at most.
    const int right = (int) view.xAtBeat (8.0) - 2;
    mouse.drag ({ right, at (0).y }, at (12.0));
    EXPECT_DOUBLE_EQ (find (clip)->length, 4.0);
    // The end goes 70 px left to about beat 5.08 and snaps to 5, which leaves one beat.
    mouse.drag ({ right, at (0).y }, at (5.0));
    EXPECT_DOUBLE_EQ (find (clip)->length, 1.0);

    // A looping clip may grow.
    find (clip)->loop = 0;
    // The clip now ends at beat 5, so the edge has to be grabbed there.
    const int shortRight = (int) view.xAtBeat (5.0) - 2;
    mouse.drag ({ shortRight, at (0).y }, at (12.0));
    EXPECT_DOUBLE_EQ (find (clip)->length, 8.0);

    // Left edge one beat in: the offset moves by the same amount and the right edge stays.
    find (clip)->loop = 1;
    find (clip)->length = 4.0;
    view.layOut();
    mouse.drag ({ (int) view.xAtBeat (4.0) + 2, at (0).y }, at (5.0));
    const auto& c = *find (clip);
    EXPECT_DOUBLE_EQ (c.start, 5.0);
    EXPECT_DOUBLE_EQ (c.patternOffset, 1.0);
    EXPECT_DOUBLE_EQ (c.end(), 8.0);
    EXPECT_TRUE (flattened().empty()); // the verse note (beat 0..1) is now before the offset
    // One report for each of the four drags, including the first, which ended at the length it
    // began with.
    EXPECT_EQ (arrangementChanges, 4);
}

TEST_F (PlaylistFixture, ShiftPressDragsACopyAndLeavesTheClipInPlace)
{
    // Gives the clip values that differ from a new clip's, so the checks below show that the copy
    // takes them over.
    auto& source = *find (clip);
    source.name = "Hook";
    source.colour = (std::int32_t) 0xff336699;
    source.patternOffset = 0.5;
    source.loop = 2;
    // Shift is held for the press alone; the drag that follows moves the copy, 4 beats on from
    // beat 4 to beat 8.
    mouse.mouseDown (at (6.0), shiftLeft);
    mouse.mouseDrag (at (10.0));
    mouse.mouseUp (at (10.0));

    const auto& clips = arrangement.tracks().front().clips;
    ASSERT_EQ (clips.size(), 2u);
    EXPECT_DOUBLE_EQ (clips[0].start, 4.0);
    EXPECT_EQ (clips[0].id, clip);
    const auto& copy = clips[1];
    EXPECT_DOUBLE_EQ (copy.start, 8.0);
    EXPECT_EQ (copy.name, "Hook");
    EXPECT_EQ (copy.colour, (std::int32_t) 0xff336699);
    EXPECT_DOUBLE_EQ (copy.patternOffset, 0.5);
    EXPECT_EQ (copy.loop, 2);
    EXPECT_EQ (view.state().selectedClipId, copy.id);
}

TEST_F (PlaylistFixture, DraggingAPatternFromTheColumnPlacesItOnAWholeBeatOfTheFirstTrack)
{
    // The press opens the pattern at once, before it is known whether a drag follows.
    mouse.mouseDown (row (1));
    EXPECT_EQ (opened, std::vector<int> { chorus });
    mouse.mouseDrag ({ 100, 60 }); // still over the column: no preview
    EXPECT_FALSE (view.state().dropPreviewVisible);
    // Lane 1 has no track. The drop is still accepted and goes to the first track, and beat 10.4
    // snaps to 10.
    mouse.mouseDrag (at (10.4, 1));
    EXPECT_TRUE (view.state().dropPreviewVisible);
    EXPECT_DOUBLE_EQ (view.state().dropBeat, 10.0);
    mouse.mouseUp (at (10.4, 1));

    const auto& clips = arrangement.tracks().front().clips;
    ASSERT_EQ (clips.size(), 2u);
    EXPECT_EQ (clips[1].patternId, chorus);
    EXPECT_DOUBLE_EQ (clips[1].start, 10.0);
    EXPECT_DOUBLE_EQ (clips[1].length, 4.0);
    EXPECT_EQ (clips[1].name, "Chorus");
    EXPECT_EQ (view.state().selectedClipId, clips[1].id);
    EXPECT_EQ (arrangementChanges, 1);
    EXPECT_FALSE (view.state().dropPreviewVisible);
    // The Chorus note lies at beat 1 of its pattern, so it sounds at 10 + 1 = 11.
    EXPECT_EQ (flattened(), (std::vector<std::pair<int, double>> { { 60, 4.0 }, { 67, 11.0 } }));
}

TEST_F (PlaylistFixture, RulerSeeksToWholeBeatsUnlessCtrlAndArmButtonsToggle)
{
    // The cast drops the fraction of 209.6, so x is 209 and the exact beat is 81 / 24 = 3.375, not
    // 3.4. The Ctrl seek is therefore compared with the pixel's beat.
    const int x = (int) view.xAtBeat (3.4);
    mouse.click ({ x, 8 });
    mouse.click ({ x, 8 }, ctrlLeft);
    ASSERT_EQ (seeks.size(), 2u);
    EXPECT_DOUBLE_EQ (seeks[0], 3.0);
    EXPECT_NEAR (seeks[1], (x - 128) / 24.0, 1e-9);
    EXPECT_DOUBLE_EQ (view.getPlayheadBeat(), seeks[1]);
    EXPECT_EQ (arrangementChanges, 2); // a seek ends like any gesture

    // x 117 is the arm button at the right of the column, and y 56 is the middle of the second
    // row.
    mouse.click ({ 117, 20 + 24 + 12 });
    EXPECT_EQ (arrangement.armedPattern(), chorus);
    mouse.click ({ 117, 20 + 24 + 12 });
    EXPECT_EQ (arrangement.armedPattern(), 0);
    EXPECT_TRUE (opened.empty()); // the arm button does not open the pattern
}

TEST_F (PlaylistFixture, WheelZoomsAroundTheMouseAndScrollsWithinTheContent)
{
    const juce::Point<int> p { 500, 40 };
    // The beat under the mouse, which has to stay there while the zoom changes.
    const double beat = view.beatAtX (500);
    mouse.wheel (p, 0.0f, 0.5f, juce::ModifierKeys::ctrlModifier);
    // Half a wheel unit with Ctrl is one zoom step of 1.25: 24 * 1.25 = 30, and the turn back
    // divides by the same factor.
    EXPECT_DOUBLE_EQ (view.state().pixelsPerBeat, 30.0);
    EXPECT_NEAR (view.beatAtX (500), beat, 1e-9);
    mouse.wheel (p, 0.0f, -0.5f, juce::ModifierKeys::ctrlModifier);
    EXPECT_NEAR (view.state().pixelsPerBeat, 24.0, 1e-12);

    mouse.wheel (p, 0.0f, -1.0f); // scroll right, as far as the content allows
    // About beat 3.17: the content end of 16 plus 8 beats, less half of the visible 41.67.
    EXPECT_NEAR (view.state().scrollBeat, 16.0 + 8.0 - 1000.0 / 24.0 * 0.5, 1e-9);
    mouse.wheel (p, 0.0f, 5.0f);
    EXPECT_DOUBLE_EQ (view.state().scrollBeat, 0.0);
    mouse.wheel (p, 0.0f, 0.0001f); // below the dead zone: nothing
    EXPECT_DOUBLE_EQ (view.state().scrollBeat, 0.0);
}

TEST_F (PlaylistFixture, MiddleButtonPansAndDoubleClickOpensTheClipAtItsOrigin)
{
    find (clip)->patternOffset = 1.0;
    mouse.doubleClick (at (6.0));
    ASSERT_EQ (openedClips.size(), 1u);
    EXPECT_EQ (openedClips[0].first, verse);
    // The origin is where the pattern's beat 0 would lie: clip start 4 less offset 1.
    EXPECT_DOUBLE_EQ (openedClips[0].second, 3.0);

    mouse.mouseDown ({ 600, 40 }, juce::ModifierKeys::middleButtonModifier);
    // 48 px to the left at 24 px per beat scrolls 2 beats on, still below the limit of about 3.17.
    mouse.mouseDrag ({ 552, 40 });
    mouse.mouseUp ({ 552, 40 });
    EXPECT_DOUBLE_EQ (view.state().scrollBeat, 2.0);
}
