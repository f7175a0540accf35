// The "Ctrl+T to Warp" pill over a selection: drawn with the box, a press on it opens the free
// transform, its close button hides it for good.
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/notes/SelectionBoxes.h"
#include "pianoroll/notes/WarpHint.h"
#include "pianoroll/cursors/RollCursors.h"
#include "pianoroll/support/RollBench.h"
#include "pianoroll/transform/TransformStates.h"
#include "prefs/Preferences.h"
#include "support/TempFolder.h"
#include "platform/AppFolders.h"

#include <gtest/gtest.h>

namespace glimmerkey::test
{
namespace
{
// Two selected notes under a settings folder of their own. The hint's dismissal lives in the
// preferences shared by the whole process, so it is reset on the way in and on the way out. The
// folder is declared before the bench and so outlives it, and the destructor's body lifts the
// override while the folder still exists.
struct WarpRoll
{
    TempFolder root;
    RollBench bench { { 1000, 600 } };
    WarpRoll()
    {
        platform::AppFolders::overrideRootForTesting (root.get());
        prefs::Preferences::instance().warpHintDismissed = false;
        bench.showAround (0.0, 62.0);
        const int a = bench.addNote (60, 2.0, 1.0), b = bench.addNote (64, 4.0, 2.0);
        bench.state().tool.tool = pianoroll::toolSelect;
        bench.state().selection.notes = { a, b };
        bench.state().selection.primaryId = a;
    }
    ~WarpRoll()
    {
        // The preferences are the process's: a later test of this program sees the hint again.
        prefs::Preferences::instance().warpHintDismissed = false;
        platform::AppFolders::overrideRootForTesting ({});
    }
    // Works the places out afresh from the present tool, selection and preferences, so a test can
    // change any of these and ask again. The pill is placed from the selection's box, which is
    // measured first.
    pianoroll::warpHint::Boxes boxes()
    {
        const auto box = pianoroll::selectionBoxes::selectionBox (bench.geometry(), bench.roll().context().model.notes(), bench.state().selection);
        return pianoroll::warpHint::place (bench.geometry(), bench.state(), prefs::Preferences::instance(), box);
    }
};
} // namespace

TEST (WarpHint, ThePillShowsOverTheSelectionAndOpensTheTransform)
{
    WarpRoll t;
    const auto b = t.boxes();
    ASSERT_FALSE (b.pill.isEmpty());
    EXPECT_EQ (pianoroll::warpHint::text(), "Ctrl+T to Warp");
    // Drawn: the pill's text and cross change the picture there, and are gone once dismissed.
    const auto shown = t.bench.render();
    // Only the dismissal differs between the two pictures, so each changed pixel belongs to the
    // hint. It is set back below because the presses that follow need the pill.
    prefs::Preferences::instance().warpHintDismissed = true;
    const auto hidden = t.bench.render();
    prefs::Preferences::instance().warpHintDismissed = false;
    int changed = 0;
    for (int y = (int) b.pill.getY(); y < (int) b.pill.getBottom(); ++y)
        for (int x = (int) b.pill.getX(); x < (int) b.pill.getRight(); ++x)
            changed += shown.getPixelAt (x, y) != hidden.getPixelAt (x, y) ? 1 : 0;
    // More than a quarter of the pill's area must differ, which a few stray pixels could not
    // reach.
    EXPECT_GT (changed, (int) (b.pill.getWidth() * b.pill.getHeight() / 4));
    EXPECT_EQ (b.close.getWidth(), 24.0f);

    // The pointer over the pill gets the hand, as over any button.
    t.bench.moveToPoint (b.pill.getCentre().translated (-20.0f, 0.0f).toInt());
    EXPECT_EQ (t.bench.roll().getMouseCursor(), glimmerkey::pianoroll::RollCursors::sharedHand());

    // Twenty pixels left of the centre is the pill's body and not its close button: the press must
    // open the transform, not dismiss the hint.
    t.bench.pressAt (b.pill.getCentre().translated (-20.0f, 0.0f).toInt());
    t.bench.release();
    EXPECT_TRUE (pianoroll::freeTransformOf (t.bench.roll().context()).open);
    t.bench.typeKey ("Escape");
    EXPECT_FALSE (pianoroll::freeTransformOf (t.bench.roll().context()).open);
}

TEST (WarpHint, SitsHigherOverTheRepeatSpansButtons)
{
    struct Case
    {
        const char* name;
        int tool;
        bool wholeNoteBox;
        float above; ///< from the pill's top to the selection box's top
    };
    // The pill stands 40 pixels above the box, or 54 where the repeat span's buttons show, 14
    // higher. The whole-note flag decides only for the pencil: the select tool shows the buttons
    // without it, the point tool has none even with it.
    const Case cases[] = { { "select tool: the buttons show", pianoroll::toolSelect, false, 54.0f },
                           { "pencil's box of whole notes: they show", pianoroll::toolPencil, true, 54.0f },
                           { "pencil's click selection: none", pianoroll::toolPencil, false, 40.0f },
                           { "point tool: none", pianoroll::toolPoint, true, 40.0f } };
    WarpRoll t;
    // Measured once for all cases, as the loop changes the tool and the flag but not the selected
    // notes.
    const auto box = pianoroll::selectionBoxes::selectionBox (t.bench.geometry(), t.bench.roll().context().model.notes(),
                                                              t.bench.state().selection);
    // The higher place needs 54 pixels; with less room above the box, the distances below would
    // not be a fair measure.
    ASSERT_GT (box.getY() - t.bench.geometry().noteGridArea().getY(), 60.0f) << "room above the box for both places";
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        t.bench.state().tool.tool = k.tool;
        t.bench.state().selection.wholeNoteSelection = k.wholeNoteBox;
        const auto pill = t.boxes().pill;
        ASSERT_FALSE (pill.isEmpty());
        // Y grows downwards, so the box's top less the pill's top is the height above it.
        EXPECT_FLOAT_EQ (box.getY() - pill.getY(), k.above);
    }
}

TEST (WarpHint, TheCloseButtonHidesItForGood)
{
    WarpRoll t;
    const auto b = t.boxes();
    ASSERT_FALSE (b.close.isEmpty());
    t.bench.pressAt (b.close.getCentre().toInt());
    t.bench.release();
    // The press on the close button must not also count as one on the pill, which would open the
    // transform.
    EXPECT_FALSE (pianoroll::freeTransformOf (t.bench.roll().context()).open);
    EXPECT_TRUE (prefs::Preferences::instance().warpHintDismissed);
    EXPECT_TRUE (t.boxes().pill.isEmpty());
    // The file is read straight after the press, with no save asked for here: dismissing must
    // itself write the setting. The file lies under the temporary root set by the fixture.
    EXPECT_TRUE (prefs::Preferences::settingsFile().loadFileAsString().contains ("warpHintDismissed"));
}
} // namespace glimmerkey::test
