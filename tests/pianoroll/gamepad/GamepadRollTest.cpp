// A game controller driving the roll, from an SDL virtual controller through the manager to the
// roll's handling: the cursor, placing, grabbing and lengthening notes, the tools, and a
// controller pulled out in the middle of a gesture.
#include "model/NoteSequence.h"
#include "pianoroll/core/PitchGrid.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/gamepad/GamepadControl.h"
#include "pianoroll/gamepad/GamepadQuickMenu.h"
#include "pianoroll/gamepad/GamepadRegistration.h"
#include "pianoroll/support/RollBench.h"
#include "platform/GamepadManager.h"
#include "platform/GamepadSignal.h"
#include "platform/support/VirtualGamepad.h"
#include "prefs/Preferences.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace gamepadroll
{
using glimmerkey::platform::ButtonEdges;
using glimmerkey::platform::GamepadManager;
using glimmerkey::platform::GamepadState;
using glimmerkey::test::RollBench;
using glimmerkey::test::VirtualGamepad;
namespace gamepadcontrol = glimmerkey::pianoroll::gamepadcontrol;

/** A roll 1000 x 600 around middle C, a manager forwarding to it as the stand-alone window does,
    and a virtual controller plugged in and past its calibration. */
struct PadRoll
{
    // Members are destroyed in reverse order, so the bench, declared first, outlives the manager
    // whose listener holds a reference to its roll. Keep it first.
    RollBench bench { { 1000, 600 } };
    GamepadManager manager;
    // Held by pointer so that a test can unplug this controller and put a new one in its place
    // while the roll and manager live on.
    std::unique_ptr<VirtualGamepad> pad = std::make_unique<VirtualGamepad>();
    int calls = 0;

    PadRoll()
    {
        bench.showAround (2.0, 60.0);
        auto& roll = bench.roll();
        // The listener captures this and a reference to the bench's roll, so a PadRoll must stay
        // at the address where it was built: never copy or move one.
        manager.listener = [this, &roll] (const GamepadState& s, const ButtonEdges& e) {
            ++calls;
            roll.registries().folderStates.get<glimmerkey::pianoroll::GamepadFrameInput>().handle (roll.context(), s, e);
        };
        // A constructor cannot use ASSERT_TRUE, which returns from the function, so a failed start
        // is reported here and construction goes on.
        EXPECT_TRUE (manager.start());
        poll (glimmerkey::platform::gamepadsignal::calibrationPolls + 1);
    }
    // Stopping in the body comes before any member is destroyed, so the controller, the listener's
    // target and the roll all still exist while the manager shuts down.
    ~PadRoll() { manager.stop(); }

    /** Polls as the manager's timer does, 16 ms apart. */
    void poll (int count = 1)
    {
        for (int i = 0; i < count; ++i)
        {
            // The clock moves before the poll, so the roll handles each frame at its new time.
            // Time passes on the bench clock alone: poll (12) stands for 192 ms however fast the
            // test runs.
            bench.clock().ms += 16;
            manager.poll();
        }
    }
    void tap (SDL_GameControllerButton button)
    {
        pad->setButton (button, true);
        // A poll has to fall between down and up so that the manager sees the button held once. A
        // whole tap takes two polls, 32 ms on the bench clock, short enough to count as a press
        // and not as a hold.
        poll();
        pad->setButton (button, false);
        poll();
    }
    // This refers to the live state, which changes with the next poll. A test that needs an
    // earlier position must copy the beat or row first.
    const glimmerkey::pianoroll::GamepadCursor& cursor() { return bench.state().overlays.gamepad.cursor; }
    // Worked out from the current zoom at each call, so expectations follow the bench's geometry
    // instead of a fixed step.
    double step() { return gamepadcontrol::stepFor (bench.geometry().pixelsPerBeat()); }
};

TEST (GamepadRollStep, TheCursorStepFollowsTheZoom)
{
    // Pixels per beat against the expected step in beats. The pairs 41 and 40, and 6.0 and 5.9,
    // sit on either side of a change: 40 already gets the coarser step of 1 beat, while 6.0 still
    // has it. Each step is a power of two, so comparing doubles exactly is sound.
    const std::pair<double, double> cases[] = { { 250.0, 1.0 / 16.0 }, { 150.0, 1.0 / 8.0 }, { 100.0, 0.25 },
                                                { 41.0, 0.25 },        { 40.0, 1.0 },        { 6.0, 1.0 },
                                                { 5.9, 4.0 } };
    for (const auto& [pixels, step] : cases)
        EXPECT_EQ (gamepadcontrol::stepFor (pixels), step) << pixels;
}

TEST (GamepadRoll, TheDpadMovesTheCursorAndAPlacesANoteThereThenGrabsIt)
{
    PadRoll r;
    EXPECT_FALSE (r.cursor().active);
    r.tap (SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    ASSERT_TRUE (r.cursor().active) << "a d-pad press shows the cursor in the view";
    // The first press has already moved the cursor as well as shown it, so the position after it
    // is the baseline for the next two taps.
    const double beat = r.cursor().beat;
    const int row = r.cursor().row;
    r.tap (SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    r.tap (SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_NEAR (r.cursor().beat, beat + r.step(), 1e-9);
    EXPECT_EQ (r.cursor().row, row + 1);

    r.tap (SDL_CONTROLLER_BUTTON_A);
    auto notes = r.bench.sequence().copyNotes();
    ASSERT_EQ (notes.size(), 1u);
    EXPECT_EQ (notes[0].noteNumber, row + 1);
    // The note starts at the snapped beat, which may differ from the cursor's free beat.
    EXPECT_NEAR (notes[0].startBeat, r.cursor().snappedBeat, 1e-9);
    EXPECT_NEAR (notes[0].lengthBeats, 1.0, 1e-9) << "the last used length";
    EXPECT_TRUE (r.bench.state().selection.isSelected (notes[0].id));
    EXPECT_EQ (r.bench.undoDepth(), 1);

    r.tap (SDL_CONTROLLER_BUTTON_A); // the same spot again: grabs it, places no second note
    EXPECT_EQ (r.bench.sequence().copyNotes().size(), 1u);
    // Grabbing and releasing without a move changes no note, so no undo step is added.
    EXPECT_EQ (r.bench.undoDepth(), 1);

    r.tap (SDL_CONTROLLER_BUTTON_B);
    EXPECT_TRUE (r.bench.sequence().copyNotes().empty()) << "B deletes the selected note";
}

TEST (GamepadRoll, TheLeftStickMovesTheCursorAndItHidesFiveSecondsLater)
{
    PadRoll r;
    r.pad->setAxis (SDL_CONTROLLER_AXIS_LEFTX, 1.0f);
    r.poll();
    ASSERT_TRUE (r.cursor().active);
    // The baseline is read after the poll that shows the cursor, so where the cursor first appears
    // does not matter to the distance measured.
    const double beat = r.cursor().beat;
    r.poll (10);
    // Full deflection moves the cursor 0.05 beats per 16 ms poll at this zoom, so ten polls make
    // half a beat.
    EXPECT_NEAR (r.cursor().beat, beat + 10 * 0.05, 1e-6);
    r.pad->setAxis (SDL_CONTROLLER_AXIS_LEFTX, 0.0f);
    r.poll();
    // Moving the clock runs no handling by itself; the poll after it does the hiding. That poll
    // adds its own 16 ms, so the frame comes 5017 ms after the one before it.
    r.bench.clock().ms += 5001;
    r.poll();
    EXPECT_FALSE (r.cursor().active);
}

TEST (GamepadRoll, HoldingAOnAPlacedNoteLetsTheDpadLengthenItButNeverBelowOneStep)
{
    PadRoll r;
    r.tap (SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    r.pad->setButton (SDL_CONTROLLER_BUTTON_A, true);
    // Twelve polls hold A for 192 ms, long enough to turn the press into a hold. Mode 1 is
    // lengthening the note just placed, mode 2 is moving a grabbed note, and 0 is no gesture.
    r.poll (12);
    EXPECT_EQ (r.bench.state().overlays.gamepad.mode, 1);
    const int id = r.bench.sequence().copyNotes().at (0).id;
    r.tap (SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_NEAR (r.bench.note (id)->lengthBeats, 1.0 + r.step(), 1e-9);
    // A is still down, so each tap shortens the note. Forty taps overshoot at any step: with 1/16,
    // a length of 1.0625 reaches one step after 16 taps, and the other 24 press against the lower
    // limit.
    for (int i = 0; i < 40; ++i)
        r.tap (SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    EXPECT_NEAR (r.bench.note (id)->lengthBeats, r.step(), 1e-9);
    r.pad->setButton (SDL_CONTROLLER_BUTTON_A, false);
    r.poll();
    EXPECT_EQ (r.bench.state().overlays.gamepad.mode, 0);
    EXPECT_EQ (r.bench.undoDepth(), 1) << "placing and lengthening are one step";
    // Clicking the left stick undoes. As placing and lengthening share a step, the note vanishes
    // and does not merely go back to its first length.
    r.tap (SDL_CONTROLLER_BUTTON_LEFTSTICK);
    EXPECT_TRUE (r.bench.sequence().copyNotes().empty()) << "one undo takes the placed note away";
}

TEST (GamepadRoll, HoldingAOnANoteUnderTheCursorMovesItWithTheDpadAsOneUndoStep)
{
    PadRoll r;
    r.tap (SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    const double beat = r.cursor().snappedBeat;
    const int row = r.cursor().row;
    // Put exactly at the cursor's snapped beat and row, so that A finds a note there and grabs it
    // instead of placing one.
    const int id = r.bench.addNote (row, beat, 1.0);
    const int other = r.bench.addNote (row - 5, beat, 1.0);
    // Another note is selected beforehand to show that a grab replaces the selection and does not
    // add to it; otherwise the d-pad could carry both.
    r.bench.state().selection.notes.insert (other);
    // Read after the two notes are added, so that the later comparison counts the gesture alone.
    const int before = r.bench.undoDepth();

    r.pad->setButton (SDL_CONTROLLER_BUTTON_A, true);
    r.poll (12);
    ASSERT_EQ (r.bench.state().overlays.gamepad.mode, 2) << "the note under the cursor was grabbed";
    EXPECT_TRUE (r.bench.state().selection.isSelected (id));
    EXPECT_FALSE (r.bench.state().selection.isSelected (other)) << "the grabbed note is the only one selected";
    r.tap (SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    r.tap (SDL_CONTROLLER_BUTTON_DPAD_UP);
    r.tap (SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_NEAR (r.bench.note (id)->startBeat, beat + r.step(), 1e-9);
    EXPECT_EQ (r.bench.note (id)->noteNumber, row + 2);
    EXPECT_NEAR (r.cursor().snappedBeat, beat + r.step(), 1e-9) << "the cursor follows the note";
    EXPECT_EQ (r.cursor().row, row + 2);
    r.pad->setButton (SDL_CONTROLLER_BUTTON_A, false);
    r.poll();
    // One step right and two rows up were three separate taps, yet they count as one undo step
    // once A is released.
    EXPECT_EQ (r.bench.undoDepth(), before + 1);

    r.tap (SDL_CONTROLLER_BUTTON_LEFTSTICK);
    EXPECT_NEAR (r.bench.note (id)->startBeat, beat, 1e-9) << "one undo puts the note back where it was grabbed";
    EXPECT_EQ (r.bench.note (id)->noteNumber, row);
}

TEST (GamepadRoll, TheCursorStartsAtTheViewCentreAndIsDrawnAtItsBeatAndRow)
{
    PadRoll r;
    const auto g = r.bench.geometry();
    const auto grid = g.noteGridArea();
    // The beat halfway between the grid's left and right edges, taken before any input.
    const double centre = 0.5 * (g.xToBeat (grid.getX()) + g.xToBeat (grid.getRight()));
    r.tap (SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    ASSERT_TRUE (r.cursor().active);
    EXPECT_NEAR (r.cursor().beat, centre + r.step(), 1e-6) << "from the centre, one step right";
    // The bottom edge is one pixel in, so that it still lies on the grid. Edges at 72.4 and 47.8,
    // for example, average 60.1 and round to row 60; the limit keeps the result a valid note
    // number.
    const int centreRow = juce::jlimit (0, 127, (int) std::round (0.5 * (g.yToNoteNumber (grid.getY()) + g.yToNoteNumber (grid.getBottom() - 1.0f))));
    EXPECT_EQ (r.cursor().row, centreRow);

    // The cross-hair's right arm, where the grid puts the snapped beat and the row's centre.
    const auto& view = r.bench.state().view;
    // Pixels per beat times the distance from the view's left beat, added to the grid's left edge.
    // It is worked out here from the view state so that drawing is checked against an independent
    // position.
    const float x = grid.getX() + grid.getWidth() / g.visibleBeatCount() * (float) (r.cursor().snappedBeat - view.scrollX);
    const float yc = g.pitchToY (r.cursor().row) + g.rowHeight() / 2.0f;
    // The arm starts a gap away from the centre, and 4 px more lands on the arm itself. A row
    // height of 20 gives a gap of 6 and a probe 10 px right of x; a row height of 8 gives 2.4,
    // raised to 3, and a probe at 7.
    const float arm = x + juce::jlimit (3.0f, 8.0f, 0.3f * g.rowHeight()) + 4.0f;
    const auto shown = r.bench.render();
    // Only the cursor flag changes between the two renders, so any differing pixel belongs to the
    // cross-hair.
    r.bench.state().overlays.gamepad.cursor.active = false;
    const auto hidden = r.bench.render();
    // Compares a 3 x 3 block around the point, so rounding to whole pixels cannot make the probe
    // miss a thin line.
    const auto differs = [&] (float px, float py) {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (shown.getPixelAt ((int) px + dx, (int) py + dy) != hidden.getPixelAt ((int) px + dx, (int) py + dy))
                    return true;
        return false;
    };
    EXPECT_TRUE (differs (arm, yc)) << "the arm is drawn at x " << arm << ", y " << yc;
    EXPECT_FALSE (differs (arm, yc + 3.0f * g.rowHeight())) << "nothing is drawn rows away";
}

TEST (GamepadRollFrames, AOnAnEmptySpotPlacesTheScaleSnappedPitchUnlessANoteAlreadySoundsIt)
{
    // What already lies at the snapped pitch under the cursor. A plain note and one with a flat
    // curve sound that pitch and stop the placing; one bent by -2.0 throughout sounds elsewhere,
    // and a ghosted one does not count.
    enum Blocker { none, plainNote, flatCurve, bentAway, ghosted };
    const std::pair<Blocker, bool> cases[] = { { none, true }, { plainNote, false }, { flatCurve, false },
                                               { bentAway, true }, { ghosted, true } };
    for (const auto& [blocker, placed] : cases)
    {
        SCOPED_TRACE ((int) blocker);
        RollBench bench { { 1000, 600 } };
        bench.showAround (2.0, 60.0);
        auto& state = bench.state();
        state.scale.highlight = state.scale.lock = true; // C major: 61 snaps onto the scale
        const int key = glimmerkey::pianoroll::PitchGrid (state.grid, state.scale).snapToScale (61);
        // Were 61 already in the scale, the cases could not tell a snapped pitch from a raw one.
        ASSERT_NE (key, 61);
        if (blocker != none)
        {
            // Covers beats 1 to 3, so the cursor at beat 2 falls inside it and not on an edge.
            const int id = bench.addNote (key, 1.0, 2.0);
            if (blocker == flatCurve || blocker == bentAway)
            {
                const double bend = blocker == bentAway ? -2.0 : 0.0;
                bench.sequence().setPitchPoints (id, { { 0.0, bend }, { 1.0, bend } });
            }
            if (blocker == ghosted)
                bench.sequence().setNoteGhosted (id, true);
            // The note, curve and ghosting were set on the sequence directly, so the roll's model
            // is brought up to date before the frame looks for a blocker.
            bench.roll().context().model.syncNotes();
        }
        auto& cursor = state.overlays.gamepad.cursor;
        cursor.active = true;
        cursor.beat = 2.0;
        cursor.pitch = 61.0;
        cursor.row = 61;
        // Stamped with the present time, or the frame could take the cursor for an idle one and
        // hide it.
        cursor.lastInputMs = bench.clock().ms;
        GamepadState pad;
        pad.connected = pad.a = true;
        ButtonEdges press;
        press.aPressed = true;
        const auto count = bench.sequence().copyNotes().size();
        gamepadcontrol::handleFrame (bench.roll().context(), pad, press);
        const auto notes = bench.sequence().copyNotes();
        ASSERT_EQ (notes.size(), count + (placed ? 1u : 0u));
        if (placed)
        {
            // The new note is the last one: it was added last and also starts later than the
            // blocker, at 2.0 against 1.0.
            EXPECT_EQ (notes.back().noteNumber, key);
            EXPECT_NEAR (notes.back().startBeat, 2.0, 1e-9);
        }
    }
}

TEST (GamepadRollFrames, BDeletesTheSelectedNotesAndWithNoneSelectedOnlyLetsGo)
{
    using glimmerkey::pianoroll::toolPoint;
    RollBench bench { { 1000, 600 } };
    bench.showAround (2.0, 60.0);
    auto& state = bench.state();
    const int picked = bench.addNote (60, 1.0, 1.0);
    const int chosen = bench.addNote (64, 1.0, 1.0);
    bench.sequence().insertPitchPoint (picked, 0.5, 1.0);
    bench.roll().context().model.syncNotes();
    state.tool.tool = toolPoint; // where the Delete key would take the picked points
    // The picked point belongs to a note that is not selected itself, so the test can tell
    // deleting notes from deleting points.
    state.selection.points.insert (picked, 0);
    state.selection.notes.insert (chosen);
    state.selection.primaryId = chosen;
    GamepadState pad;
    pad.connected = true;
    ButtonEdges b;
    b.bPressed = true;
    gamepadcontrol::handleFrame (bench.roll().context(), pad, b);
    EXPECT_FALSE (bench.note (chosen).has_value()) << "B deletes the selected note";
    ASSERT_TRUE (bench.note (picked).has_value());
    EXPECT_FALSE (bench.note (picked)->pitchPoints.empty()) << "and not the picked point";

    // Nothing selected: the current note and the picked points are let go, nothing is deleted.
    state.selection.primaryId = picked;
    // Picked again, so that the second press has a point to let go whatever the first press did to
    // the selection.
    state.selection.points.insert (picked, 0);
    const int depth = bench.undoDepth();
    gamepadcontrol::handleFrame (bench.roll().context(), pad, b);
    EXPECT_TRUE (bench.note (picked).has_value());
    // An id of -1 stands for no current note.
    EXPECT_EQ (state.selection.primaryId, -1);
    EXPECT_TRUE (state.selection.points.empty());
    EXPECT_EQ (bench.undoDepth(), depth);
}

TEST (GamepadRollFrames, ACursorAtTheLeftEdgeScrollsTheViewNoFurtherThanTheRollAllows)
{
    auto& prefs = glimmerkey::prefs::Preferences::instance();
    // The preferences are one shared instance for the whole process, so the value is kept here and
    // put back at the end; otherwise later tests would run with the last case's setting.
    const bool saved = prefs.viewBeforeBarOne;
    for (const bool beforeBarOne : { false, true })
    {
        SCOPED_TRACE (beforeBarOne);
        prefs.viewBeforeBarOne = beforeBarOne;
        RollBench bench { { 1000, 600 } };
        auto& view = bench.state().view;
        // The view starts 0.6 beats in, which leaves the cursor at beat 0 outside its left edge
        // and makes the frames scroll.
        view.scrollX = 0.6f;
        auto& cursor = bench.state().overlays.gamepad.cursor;
        cursor.active = true;
        cursor.beat = 0.0;
        cursor.row = 60;
        cursor.lastInputMs = bench.clock().ms;
        GamepadState pad;
        pad.connected = true;
        // Enough frames for the scrolling to come to rest. The clock stands still meanwhile, so
        // the cursor does not time out.
        for (int poll = 0; poll < 400; ++poll)
            gamepadcontrol::handleFrame (bench.roll().context(), pad, {});
        // The view stops once the cursor is 40 px inside; before bar 1 only with the preference.
        const auto g = bench.geometry();
        if (beforeBarOne)
        {
            EXPECT_LT (view.scrollX, 0.0f);
            // The furthest scroll before bar 1 is a quarter of the content, divided by the zoom:
            // 64 beats at zoom 1 would allow -16.
            EXPECT_GE (view.scrollX, -0.25f * (float) view.contentBeats / view.zoomX);
            EXPECT_GE (g.beatToX (0.0) - g.noteGridArea().getX(), 40.0f);
        }
        else
            EXPECT_FLOAT_EQ (view.scrollX, 0.0f);
    }
    prefs.viewBeforeBarOne = saved;
}

TEST (GamepadRoll, TheShouldersStepThroughTheToolsAndWrapAround)
{
    PadRoll r;
    r.bench.state().tool.tool = glimmerkey::pianoroll::toolPencil;
    // Left from the pencil wraps to the stamp and right comes back, so both directions cross the
    // end of the cycle.
    r.tap (SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    EXPECT_EQ (r.bench.state().tool.tool, glimmerkey::pianoroll::toolStamp);
    r.tap (SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    EXPECT_EQ (r.bench.state().tool.tool, glimmerkey::pianoroll::toolPencil);
    r.bench.state().tool.tool = glimmerkey::pianoroll::toolCamera;
    r.tap (SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    EXPECT_EQ (r.bench.state().tool.tool, glimmerkey::pianoroll::toolPoint);
}

TEST (GamepadRollFrames, ATouchpadClickRecentresTheSticksAndSaysSo)
{
    RollBench bench { { 1000, 600 } };
    GamepadState pad;
    pad.connected = true;
    ButtonEdges click;
    click.touchpadPressed = true;
    gamepadcontrol::handleFrame (bench.roll().context(), pad, click);
    EXPECT_EQ (bench.roll().currentToast(), "Sticks re-centred - keep them still for a moment");
}

TEST (GamepadRollFrames, ABoxDrawnOverNothingSelectsNothing)
{
    RollBench bench { { 1000, 600 } };
    bench.showAround (2.0, 60.0);
    // Far from the cursor in both pitch and time, so a box around the cursor must not reach it.
    const int away = bench.addNote (40, 30.0, 1.0);
    GamepadState pad;
    pad.connected = true;
    pad.dpadRight = true;
    ButtonEdges right;
    right.dpadRightPressed = true;
    auto& roll = bench.roll();
    // The d-pad press shows the cursor, which gives the box a place to start. The cursor then
    // stays put, so the box encloses no note.
    gamepadcontrol::handleFrame (roll.context(), pad, right);
    pad.dpadRight = false;
    pad.leftTrigger = 1.0f;
    gamepadcontrol::handleFrame (roll.context(), pad, {});
    EXPECT_TRUE (bench.state().overlays.gamepad.boxSelect);
    EXPECT_FALSE (bench.state().selection.isSelected (away));
    // Letting go of the trigger ends the box, and the selection is checked again after that.
    pad.leftTrigger = 0.0f;
    gamepadcontrol::handleFrame (roll.context(), pad, {});
    EXPECT_FALSE (bench.state().overlays.gamepad.boxSelect);
    EXPECT_TRUE (bench.state().selection.notes.empty());
}

// Flattens a menu into its texts, with "-" for a separator, so one comparison checks wording,
// order and grouping. The iterator starts before the first item, so next() must succeed before
// getItem() is called.
juce::StringArray menuTexts (const juce::PopupMenu& menu)
{
    juce::StringArray texts;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        texts.add (it.getItem().isSeparator ? juce::String ("-") : it.getItem().text);
    return texts;
}

TEST (GamepadQuickMenu, NamesTheSelectedNotesAndActsOnThem)
{
    namespace menu = glimmerkey::pianoroll::gamepadmenu;
    RollBench bench { { 1000, 600 } };
    auto& roll = bench.roll();
    EXPECT_EQ (menu::build (roll.context()).getNumItems(), 0) << "no selection, no menu";

    const int one = bench.addNote (60, 1.0, 1.0);
    const int two = bench.addNote (62, 2.0, 1.0);
    auto& selection = bench.state().selection;
    selection.notes.insert (one);
    EXPECT_EQ (menuTexts (menu::build (roll.context())),
               juce::StringArray ({ "Delete 1 note", "Copy 1 note", "-", "Ghost 1 note", "Simplify Pitch Points", "-", "Join notes" }));
    selection.notes.insert (two);
    EXPECT_EQ (menuTexts (menu::build (roll.context()))[0], "Delete 2 notes");

    const int undoBefore = bench.undoDepth();
    menu::run (roll.context(), menu::ghostNotes);
    EXPECT_TRUE (bench.note (one)->ghosted && bench.note (two)->ghosted);
    // Ghosting changes both notes but leaves the undo depth as it was, unlike placing a note.
    EXPECT_EQ (bench.undoDepth(), undoBefore);

    menu::run (roll.context(), 0); // dismissed
    EXPECT_EQ (bench.sequence().copyNotes().size(), 2u);
    menu::run (roll.context(), menu::deleteNotes);
    EXPECT_TRUE (bench.sequence().copyNotes().empty());
    // Deleting also clears the selection, so no ids of deleted notes stay behind in it.
    EXPECT_TRUE (selection.notes.empty());
}

TEST (GamepadRollUnplugged, PullingTheControllerOutMidGestureLetsGoAndHidesTheCursor)
{
    PadRoll r;
    r.tap (SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    r.pad->setButton (SDL_CONTROLLER_BUTTON_A, true);
    r.pad->setAxis (SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1.0f);
    r.poll (12); // a note placed and being lengthened, a box being drawn
    // A reference to the live overlay state, so the checks after unplugging read the current
    // values.
    auto& view = r.bench.state().overlays.gamepad;
    ASSERT_EQ (view.mode, 1);
    ASSERT_TRUE (view.boxSelect);
    const auto before = r.bench.sequence().copyNotes();
    ASSERT_EQ (before.size(), 1u);

    r.pad->unplug();
    // Unplugging reaches the roll through the manager's polls, so a few must run before the state
    // is checked.
    r.poll (3);
    EXPECT_FALSE (view.cursor.active);
    EXPECT_EQ (view.mode, 0);
    EXPECT_FALSE (view.boxSelect);
    const auto after = r.bench.sequence().copyNotes();
    ASSERT_EQ (after.size(), 1u) << "the note placed stays, nothing is added or lost";
    EXPECT_EQ (after[0].lengthBeats, before[0].lengthBeats);
    // The broken-off gesture still counts as the single step that placed the note.
    EXPECT_EQ (r.bench.undoDepth(), 1);
    r.bench.render(); // paints with the controller gone

    // A new controller starts afresh: its first A is a press, not the end of the old hold.
    r.pad = std::make_unique<VirtualGamepad>();
    // The replacement goes through its own calibration, so the same wait as in the constructor is
    // needed before its input is used.
    r.poll (glimmerkey::platform::gamepadsignal::calibrationPolls + 1);
    r.tap (SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    // Two steps left take the cursor off the first note, so A places a second one instead of
    // grabbing the first.
    r.tap (SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    r.tap (SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ (r.bench.sequence().copyNotes().size(), 2u);
    EXPECT_EQ (view.mode, 0);
}
} // namespace gamepadroll
