/*
 * Exercises the oscilloscope panel as a user would, with simulated mouse events inside a parent
 * component, and checks its state, its repaint count and the pixels it renders. Samples come from
 * fake inputs and reach the panel when the test calls refresh, which stands for one tick. Mouse
 * positions are in the parent's coordinates while the panel's layout is in its own, so clicks add
 * the panel's position. The layout also changes with hover, mode and the open picker, so tests
 * read it again after such a change.
 */
#include "windows/support/FakeScopeInputs.h"
#include "windows/oscilloscope/Oscilloscope.h"
#include "uikit/OwnThemeStore.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"

#include "support/ComponentBench.h"
#include "support/ReviewPicture.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using glimmerkey::test::ComponentBench;
using glimmerkey::test::FakeScopeInputs;
using windows::Oscilloscope;

namespace
{
/** A roll-sized parent that records the presses a locked panel passes on. */
struct Parent : juce::Component
{
    int downs = 0, drags = 0, ups = 0;
    juce::Point<int> lastDown;
    void mouseDown (const juce::MouseEvent& e) override
    {
        ++downs;
        lastDown = e.getPosition();
    }
    void mouseDrag (const juce::MouseEvent&) override { ++drags; }
    void mouseUp (const juce::MouseEvent&) override { ++ups; }
};

/** A panel over fake rings inside a parent, at UI scale 1, with a clock the test sets. */
struct PanelBench
{
    // The order of the members matters: the panel holds a pointer to the inputs and becomes a
    // child of the parent, so both are declared before it and outlive it.
    FakeScopeInputs inputs;
    Parent parent;
    Oscilloscope panel { prefs::Preferences::instance(), prefs::ThemeStore::instance(), &inputs };
    double ms = 1000.0;
    const juce::Colour accent { 0xff3b82f6 };

    PanelBench()
    {
        parent.setSize (1000, 600);
        parent.setVisible (true);
        // Scale 1 makes layout units equal to the pixels the tests write. The hooks below that
        // capture `this` tie the panel to this object's address, so a bench must not be copied or
        // moved.
        panel.uiScale = [] { return 1.0f; };
        panel.accent = [this] { return accent; };
        panel.clockMs = [this] { return ms; };
        panel.onScreen = [] { return true; };
        panel.setBounds (100, 100, 420, 220);
        parent.addAndMakeVisible (panel);
    }
    // Built from the parent before the constructor's body runs and, being declared last, destroyed
    // before the parent and the panel.
    ComponentBench bench { parent };

    // Compares each channel on its own, which allows for blended edges of drawn lines. Alpha is
    // ignored.
    bool near (juce::Colour a, juce::Colour b, int tolerance = 30) const
    {
        return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
               && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
    }
};
} // namespace

TEST (OscilloscopePanel, ScalesAndColoursFromTheStoresItIsGiven)
{
    // Stores apart from the process's, set away from its defaults: the panel must follow these.
    prefs::Preferences preferences;
    preferences.uiScale = 175;
    glimmerkey::test::OwnThemeStore own (juce::Colour (0xffff00ff));
    FakeScopeInputs inputs;
    Oscilloscope panel { preferences, own.themes, &inputs };
    EXPECT_FLOAT_EQ (panel.uiScale(), preferences.uiScaleFactor());
    // If both factors were equal, the check above could not tell the given store from the
    // process's own.
    EXPECT_NE (panel.uiScale(), prefs::Preferences::instance().uiScaleFactor());
    EXPECT_EQ (panel.accent(), juce::Colour (0xffff00ff));
}

TEST (OscilloscopePanel, KeepInsideAndMinimumSize)
{
    using windows::OscilloscopeLayout;
    struct Case
    {
        const char* name;
        juce::Rectangle<int> bounds;
        bool compact;
        juce::Point<int> expected;
    } cases[] = {
        { "inside stays", { 100, 100, 420, 220 }, false, { 100, 100 } },
        { "past the right: 80 px stay in", { 990, 100, 420, 220 }, false, { 920, 100 } },
        { "past the left", { -800, 100, 420, 220 }, false, { -340, 100 } },
        { "a full panel never above the top", { 100, -50, 420, 220 }, false, { 100, 0 } },
        { "below: 32 px stay in", { 100, 700, 420, 220 }, false, { 100, 568 } },
        { "compact: 40 px, above allowed", { 990, -500, 420, 220 }, true, { 960, -180 } },
        { "a margin never wider than the panel", { 5000, 100, 30, 20 }, false, { 970, 100 } },
    };
    // In a parent of 1000 x 600 the limits are simple sums: right 1000 - 80 = 920, left 80 - 420 =
    // -340, bottom 600 - 32 = 568. Compact, with 40 px, gives 1000 - 40 = 960 and 40 - 220 = -180.
    // A panel 30 wide can show only 30, hence 1000 - 30 = 970.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (OscilloscopeLayout::keepInside (c.bounds, { 1000, 600 }, 1.0f, c.compact).getPosition(), c.expected);
    }

    // Dragged far away the panel stops at the edges; resized small it stops at 200 x 120.
    PanelBench b;
    const auto middle = juce::Point<int> (300, 190); // the view area, in the parent
    b.bench.mouseDown (middle);
    // Unlimited, the panel would land at (2100, -800). The release back at the starting point must
    // not move it again.
    b.bench.mouseDrag (middle + juce::Point<int> (2000, -900));
    b.bench.mouseUp (middle);
    EXPECT_EQ (b.panel.getPosition(), juce::Point<int> (920, 0));
    b.panel.setTopLeftPosition (100, 100);
    // The resize grip is grabbed 8 px inside the bottom right corner. The drag asks for a size of
    // -180 x -380, and the top left corner has to stay where it is while the size stops at its
    // minimum.
    const auto grip = b.panel.getBounds().getBottomRight() - juce::Point<int> (8, 8);
    b.bench.mouseDown (grip);
    b.bench.mouseDrag (grip - juce::Point<int> (600, 600));
    b.bench.mouseUp (grip);
    EXPECT_EQ (b.panel.getBounds(), juce::Rectangle<int> (100, 100, 200, 120));
}

TEST (OscilloscopePanel, ALockedPanelPassesPressesOn)
{
    PanelBench b;
    // Entry 1 of the context menu switches the lock; entry 2, used below, switches the compact
    // form.
    b.panel.applyContextMenu (1);
    EXPECT_TRUE (b.panel.locked);
    const auto at = juce::Point<int> (300, 200);
    b.bench.mouseDown (at);
    b.bench.mouseDrag (at + juce::Point<int> (20, 0));
    b.bench.mouseUp (at);
    EXPECT_EQ (b.parent.downs, 1);
    EXPECT_EQ (b.parent.drags, 1);
    EXPECT_EQ (b.parent.ups, 1);
    // The parent must see the press in its own coordinates, (300, 200), not in the panel's, where
    // the same point is (200, 100).
    EXPECT_EQ (b.parent.lastDown, at);
    EXPECT_EQ (b.panel.getPosition(), juce::Point<int> (100, 100));

    // "LOCKED" shows in the compact panel only.
    auto lockedPixels = [&] {
        const auto image = b.bench.render();
        return ComponentBench::countPixels (image, b.panel.getBounds().withHeight (24), [] (juce::Colour p) {
            return p.getRed() > 100 && p.getRed() > p.getGreen() + 30 && p.getGreen() > 50 && p.getBlue() < 60; // amber
        });
    };
    EXPECT_EQ (lockedPixels(), 0);
    b.panel.applyContextMenu (2);
    EXPECT_TRUE (b.panel.compact);
    // An opaque JUCE component promises to fill its whole area, and what lies behind it is not
    // painted. The compact panel makes no such promise.
    EXPECT_FALSE (b.panel.isOpaque());
    EXPECT_GT (lockedPixels(), 0);
}

TEST (OscilloscopePanel, AnIdlePanelStopsRepaintingAfterOneFrame)
{
    PanelBench b;
    // Silence lets the panel count its ticks as quiet. With 30 ticks, 17 are left after the last
    // repaint to show that it really stops.
    b.inputs.feedSamples (8192, [] (std::int64_t) { return 0.0f; });
    int before = b.panel.repaintsAsked();
    for (int i = 0; i < 30; ++i)
        b.panel.refresh();
    // 12 ticks before the quiet count reaches 13, one more, then none.
    EXPECT_EQ (b.panel.repaintsAsked() - before, 13);
    before = b.panel.repaintsAsked();
    // Moving the mouse over the panel must wake it from its idle state.
    b.bench.mouseMove ({ 300, 200 });
    b.panel.refresh();
    b.panel.refresh();
    EXPECT_EQ (b.panel.repaintsAsked() - before, 2);

    // XY at full persistence keeps its trail repainting for 551 quiet ticks.
    PanelBench xy;
    xy.panel.applyViewMenu (2);
    xy.panel.setXyParameter (1, 1.0f);
    xy.inputs.feedSamples (8192, [] (std::int64_t) { return 0.0f; });
    before = xy.panel.repaintsAsked();
    for (int i = 0; i < 600; ++i)
        xy.panel.refresh();
    // The 551 ticks of the trail and one more; the other 48 of the 600 ask for nothing.
    EXPECT_EQ (xy.panel.repaintsAsked() - before, 552);
}

TEST (OscilloscopePanel, ThePickerSetsAndResetsTheColour)
{
    PanelBench b;
    // The swatch can be clicked only while the mouse is over the panel, as the footer is hidden
    // otherwise.
    b.bench.mouseMove ({ 300, 200 });
    const auto layout = b.panel.layout();
    const auto origin = b.panel.getPosition().toFloat();
    b.bench.click ((layout.swatch.getCentre() + origin).toInt());
    ASSERT_TRUE (b.panel.pickerOpen);
    // With no custom colour set, the picker starts from this hue.
    EXPECT_FLOAT_EQ (b.panel.pickerHue, 0.33f);
    const auto open = b.panel.layout();
    // The top right of the square: full saturation and brightness at the picker's hue.
    b.bench.click ((open.pickerSquare.getTopRight() + origin + juce::Point<float> (-1.0f, 1.0f)).toInt());
    ASSERT_TRUE (b.panel.customColour.has_value());
    EXPECT_GT (b.panel.customColour->getSaturation(), 0.95f);
    // The trace colour is worked out in refresh, so it must run before each comparison.
    b.panel.refresh();
    EXPECT_EQ (b.panel.traceColour, *b.panel.customColour);

    b.bench.click ((open.pickerReset.getCentre() + origin).toInt());
    EXPECT_FALSE (b.panel.customColour.has_value());
    EXPECT_FALSE (b.panel.pickerOpen);
    b.panel.refresh();
    // Without a custom colour the wave view mixes its colour from the signal level and the accent,
    // while the view chosen by entry 4 takes the accent as it is.
    EXPECT_EQ (b.panel.traceColour, windows::WaveView::levelColour (b.panel.wave.levelRms, b.accent));
    b.panel.applyViewMenu (4);
    b.panel.refresh();
    EXPECT_EQ (b.panel.traceColour, b.accent);
}

TEST (OscilloscopePanel, ResettingTheColourClearsTheXyTrailOfTheOldColour)
{
    PanelBench b;
    b.panel.applyViewMenu (2);
    b.panel.setXyParameter (1, 1.0f); // the longest trail
    b.bench.mouseMove ({ 300, 200 });
    const auto origin = b.panel.getPosition().toFloat();
    b.bench.click ((b.panel.layout().swatch.getCentre() + origin).toInt());
    const auto open = b.panel.layout();
    // Full saturation and brightness at the picker's first hue: a green far from the accent's blue.
    b.bench.click ((open.pickerSquare.getTopRight() + origin + juce::Point<float> (-1.0f, 1.0f)).toInt());
    ASSERT_TRUE (b.panel.customColour.has_value());
    const auto custom = *b.panel.customColour;
    // Two different sines on the two channels draw an open XY figure with many pixels; equal ones
    // would give only a straight line.
    b.inputs.feedSamples (8192, b.inputs.sine (220.0), b.inputs.sine (330.0));
    b.panel.refresh();
    auto image = b.bench.render();
    const auto view = b.panel.layout().viewArea.toNearestInt() + b.panel.getPosition();
    const auto inCustom = [&] (juce::Colour c) { return b.near (c, custom, 40); };
    glimmerkey::test::writeReviewPicture (image.getClippedImage (view), "scope_xy_trail_custom.png");
    // A precondition: unless the old colour is visible here, finding none of it after the reset
    // would prove nothing.
    ASSERT_GT (ComponentBench::countPixels (image, view, inCustom), 50);

    b.bench.click ((open.pickerReset.getCentre() + origin).toInt());
    ASSERT_FALSE (b.panel.customColour.has_value());
    // Silence draws no new figure, so any custom colour left would come from the trail. At full
    // persistence one tick is far too short for the trail to fade by itself, so a count of 0 means
    // that the reset cleared it.
    b.inputs.feedSamples (8192, [] (std::int64_t) { return 0.0f; });
    b.panel.refresh();
    image = b.bench.render();
    glimmerkey::test::writeReviewPicture (image.getClippedImage (view), "scope_xy_trail_after_reset.png");
    EXPECT_EQ (ComponentBench::countPixels (image, view, inCustom), 0);
}

TEST (OscilloscopePanel, TheFooterShowsWhileTheMouseIsOver)
{
    PanelBench b;
    // The fake analysis reports the frequency of the sine that is fed, so the wave view gets
    // figures that agree with its samples.
    b.inputs.frequencies.lowestHz = 441.0f;
    b.inputs.feedSamples (16384, b.inputs.sine (441.0));
    b.panel.refresh();
    EXPECT_FALSE (b.panel.layout().footerShown);
    b.bench.mouseMove ({ 300, 200 });
    const auto l = b.panel.layout();
    ASSERT_TRUE (l.footerShown);

    // The trace: pixels of the trace colour in the view area.
    const auto image = b.bench.render();
    const auto view = l.viewArea.translated ((float) b.panel.getX(), (float) b.panel.getY()).toNearestInt();
    const auto trace = b.panel.traceColour;
    EXPECT_GT (ComponentBench::countPixels (image, view, [&] (juce::Colour p) { return b.near (p, trace); }), 200);

    // The mode buttons: Snap, then its lengths.
    const auto origin = b.panel.getPosition().toFloat();
    b.bench.click ((l.modeButtons[2].getCentre() + origin).toInt());
    EXPECT_EQ (b.panel.wave.mode, windows::WaveView::Mode::snap);
    // The layout is read again because the length buttons belong to Snap mode, which the click
    // before has just switched on.
    b.bench.click ((b.panel.layout().snapButtons[4].getCentre() + origin).toInt());
    EXPECT_EQ (b.panel.wave.snapIndex, 4);
}

TEST (OscilloscopePanel, LearnLocksToTheNoteInFocus)
{
    PanelBench b;
    // The pair holds a note id and a pitch, with -1 for no note. The hook captures it by
    // reference, so a later assignment is seen at the next refresh.
    std::pair<int, int> focus { -1, -1 };
    b.panel.focusedNote = [&] { return focus; };
    b.panel.noteFrequency = [] (int) { return 262.0f; };
    b.bench.mouseMove ({ 300, 200 });
    const auto origin = b.panel.getPosition().toFloat();
    b.bench.click ((b.panel.layout().modeButtons[1].getCentre() + origin).toInt());
    b.bench.click ((b.panel.layout().learn.getCentre() + origin).toInt());
    EXPECT_TRUE (b.panel.wave.learning);
    // With no note in focus, learning goes on and the panel asks for one.
    b.panel.refresh();
    EXPECT_EQ (b.panel.wave.infoLeft(), "Click a note...");
    // The id, 7, is what the view locks to, and the frequency shown is the 262 Hz that the hook
    // returns for any pitch.
    focus = { 7, 60 };
    b.panel.refresh();
    EXPECT_FALSE (b.panel.wave.learning);
    EXPECT_EQ (b.panel.wave.lockedNoteId, 7);
    EXPECT_EQ (b.panel.wave.infoLeft(), "262.0 Hz (locked)");
}

TEST (OscilloscopePanel, CompactChordOrbitsUnlessShiftIsHeld)
{
    PanelBench b;
    b.panel.applyViewMenu (4);
    b.panel.setCompact (true);
    b.bench.mouseMove ({ 300, 200 });
    const auto before = b.panel.getPosition();
    b.bench.mouseDown ({ 300, 200 }, juce::ModifierKeys::leftButtonModifier);
    b.bench.mouseDrag ({ 340, 200 });
    b.bench.mouseUp ({ 340, 200 });
    EXPECT_EQ (b.panel.getPosition(), before);
    // 40 px at 0.008 rad a pixel make 0.32. No refresh has run, so no spin has been added to the
    // yaw.
    EXPECT_NEAR (b.panel.chord.yaw, 0.32f, 1e-4f);
    // With Shift the same drag moves the panel by its 40 px. The drag event carries the modifiers
    // as well as the press, as a real one would.
    b.bench.mouseDown ({ 300, 200 }, juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
    b.bench.mouseDrag ({ 340, 200 }, juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
    b.bench.mouseUp ({ 340, 200 });
    EXPECT_EQ (b.panel.getPosition(), before + juce::Point<int> (40, 0));
}
