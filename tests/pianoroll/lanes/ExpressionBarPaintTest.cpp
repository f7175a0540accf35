// What the expression panel's bar and ruler show, read back from rendered frames: the header
// buttons of each tab and how a lit one looks, the bar's colour, the selected tab flowing into
// the ruler, a closing panel keeping its open layout, the ruler's ticks, numbers, spans and
// cursors, and the tab strip's chips, scrolling, fades and the arrows of a row that does not fit.
#include "model/NoteSequence.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/lanes/ExpressionPanelWidgets.h"
#include "pianoroll/lanes/LanesState.h"
#include "pianoroll/paint/HelpOverlay.h"
#include "pianoroll/panels/ShortcutsPanel.h"
#include "pianoroll/support/RollBench.h"
#include "prefs/Theme.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;

namespace expressionbarpaint
{
// Sums the red, green and blue differences, so 0 means the same colour and black against white
// gives 765. Alpha is ignored; a test that cares whether a pixel was painted at all has to check
// it separately.
int distance (juce::Colour a, juce::Colour b)
{
    return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue());
}

// Opens the panel and paints once before each test body. The tests then change the live state
// through the accessors, call render() and read back both the pixels and the rectangles in
// LanesState::areas.
class BarPaint : public ::testing::Test
{
protected:
    BarPaint() : bench ({ 1000, 700 })
    {
        bench.roll().setExpressionPanelOpen (true);
        bench.paintReport();
    }
    // Returns the live state, not a copy. A reference taken to its areas therefore shows the
    // rectangles of the latest frame, and a rectangle that must outlast the next render has to be
    // copied.
    pr::LanesState& lanes() { return bench.roll().registries().folderStates.get<pr::LanesState>(); }
    pr::ExpressionPanelState& panel() { return bench.state().panels.expression; }
    const glimmerkey::prefs::ThemeStore& themes() { return *bench.roll().context().services.themes; }
    juce::Rectangle<float> laneArea() { return bench.geometry().expressionLaneArea().toFloat(); }
    // The ruler is worked out here as the 18 px strip directly above the lane area, so the tests
    // do not depend on a rectangle the painting code reports. A change of the ruler's height has
    // to be made here too.
    juce::Rectangle<float> ruler()
    {
        const auto e = laneArea();
        return { e.getX(), e.getY() - 18.0f, e.getWidth(), 18.0f };
    }
    float barBottom() { return ruler().getY(); }
    juce::Colour rulerColour()
    {
        // A rulerBg of 0 counts as not set, and the header colour stands in for it.
        const auto& t = themes().currentTheme();
        return juce::Colour (t.rulerBg != 0 ? t.rulerBg : t.headerBg);
    }
    // Adds a CC lane with a flat curve at 0.5 from beat 0 to beat 8 and returns the model's id for
    // it. The lane is written straight into the sequence, so syncLanes() has to follow before the
    // roll is rendered.
    int addLane (int controller, const juce::String& name = {})
    {
        const int id = bench.sequence().addCCLane (controller, name);
        bench.sequence().setCCLanePoints (id, { { 0.0, 0.5 }, { 8.0, 0.5 } });
        bench.roll().context().model.syncLanes();
        return id;
    }
    // Kind 4 stands for all CC lanes, so laneId has to say which one. The fixed tabs use the lower
    // kinds and are selected by laneKind alone.
    void showLane (int id)
    {
        panel().laneKind = 4;
        panel().laneId = id;
    }
    // Coordinates are cut to whole pixels, not rounded: x = 999.5 reads column 999.
    juce::Colour at (const juce::Image& image, juce::Point<float> p) { return image.getPixelAt ((int) p.x, (int) p.y); }

    RollBench bench;
};

//==============================================================================
// The header buttons.
TEST_F (BarPaint, EachTabShowsItsButtonsFromTheRightAndALitRecordButtonHasAWhiteDot)
{
    const int laneId = addLane (1);
    // One row per tab: the laneKind to select, whether each of the four buttons is shown, and
    // whether the record button is lit.
    struct Case
    {
        int tab;
        bool simp, rec, lock, snap;
        bool recLit;
    };
    // Pressure and slide are armed from the start, velocity and pan are not.
    const Case cases[] = { { 0, false, true, false, false, false },
                           { 1, true, true, false, true, true },
                           { 3, true, true, false, true, false },
                           { 4, true, true, true, true, false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.tab);
        if (c.tab == 4)
            showLane (laneId);
        else
            panel().laneKind = c.tab;
        // The frame has to be rendered after the tab changes and before the areas are read,
        // because they describe the last painted frame.
        const auto image = bench.render();
        const auto& a = lanes().areas;
        // A button that the tab does not have is reported as an empty rectangle.
        EXPECT_EQ (! a.simplify.isEmpty(), c.simp);
        EXPECT_EQ (! a.rec.isEmpty(), c.rec);
        EXPECT_EQ (! a.lock.isEmpty(), c.lock);
        EXPECT_EQ (! a.snap.isEmpty(), c.snap);
        // From the right: 8 px in, 4 px apart, SNAP 48, LOCK 48, REC 52, SIMP 46.
        float right = 1000.0f - 8.0f;
        // Absent buttons take no space. On tab 1 SNAP spans 944 to 992, LOCK is skipped, and REC
        // ends at 940 and starts at 888, so SIMP ends at 884. On tab 4 LOCK takes 892 to 940 and
        // REC moves left to 836 to 888.
        for (const auto* r : { &a.snap, &a.lock, &a.rec, &a.simplify })
            if (! r->isEmpty())
            {
                EXPECT_FLOAT_EQ (r->getRight(), right);
                right = r->getX() - 4.0f;
            }
        EXPECT_FLOAT_EQ (a.rec.getWidth(), 52.0f);
        // The dot is sampled 11 px in from the button's left edge at mid height; the fill is
        // sampled near the opposite top corner, away from the dot.
        const auto dot = at (image, { a.rec.getX() + 11.0f, a.rec.getCentreY() });
        if (c.recLit)
            EXPECT_GT (dot.getPerceivedBrightness(), 0.9f) << dot.toDisplayString (true);
        else
            EXPECT_LT (distance (dot, juce::Colour (0xffef4444)), 130) << "the button's red at 75 % over dark: " << dot.toDisplayString (true);
        // A lit button is filled with its colour; an unlit one stays near black.
        const auto fill = at (image, { a.rec.getRight() - 6.0f, a.rec.getY() + 4.0f });
        EXPECT_EQ (fill.getRed() > 120, c.recLit) << fill.toDisplayString (true);
    }
}

TEST_F (BarPaint, SnapLightsInThePlayColourWhenOn)
{
    panel().laneKind = 2;
    for (const bool on : { false, true })
    {
        lanes().expressionSnap = on;
        const auto image = bench.render();
        const auto& snap = lanes().areas.snap;
        const auto fill = at (image, { snap.getRight() - 10.0f, snap.getY() + 4.0f });
        // Comparing the two booleans checks both directions: the fill has to be within 90 of the
        // play colour when snap is on, and at least 90 away when it is off.
        EXPECT_EQ (distance (fill, themes().playColour().darker (0.05f)) < 90, on) << fill.toDisplayString (true);
    }
}

TEST (ExpressionBarColour, TheBarIsAlwaysDark)
{
    struct Case
    {
        juce::uint32 lane, button, expected;
    };
    // The cases follow the order of choice: the lane colour if it is dark, otherwise the button
    // colour if that is dark, otherwise a fixed colour. In the first row the light button colour
    // must not matter.
    const Case cases[] = { { 0xff101820, 0xffe2e8f0, 0xff101820 },  // a dark lane is the bar
                           { 0xffe2e8f0, 0xff202830, 0xff202830 },  // a light lane takes the dark button colour
                           { 0xffe2e8f0, 0xfff0f0f0, 0xff0a0e18 } }; // both light: the fixed dark
    for (const auto& c : cases)
    {
        glimmerkey::prefs::Theme theme;
        theme.buttonBg = c.button;
        EXPECT_EQ (pr::lanewidgets::expressionBarColour (juce::Colour (c.lane), theme).getARGB(), c.expected)
            << juce::String::toHexString ((int) c.lane);
    }
}

TEST (LaneBackground, OnlyALaneFromTheLeftEdgeCoversTheKeysColumn)
{
    const glimmerkey::prefs::Theme theme;
    // The expected colour of the keys column: a light lane gets a fixed dark colour, a dark lane
    // its own colour darkened by 0.35.
    const auto keys = theme.laneColour().getBrightness() > 0.5f ? juce::Colour (0xff10141f) : theme.laneColour().darker (0.35f);
    struct Case
    {
        float left;
        bool keysColumn;
    };
    // A lane starting at 0.5 still counts as starting at the left edge, so a fractional position
    // does not lose the keys column.
    for (const auto& c : { Case { 0.0f, true }, Case { 0.5f, true }, Case { 50.0f, false } })
    {
        SCOPED_TRACE (c.left);
        // The image starts out fully transparent, so a pixel that nothing was drawn on keeps alpha
        // 0.
        juce::Image image (juce::Image::ARGB, 200, 40, true);
        {
            // The Graphics object lives in its own scope so that drawing is finished before pixels
            // are read from the image.
            juce::Graphics g (image);
            // The last argument is the keys column's width. With 40 the column covers x 0 to 39,
            // so x = 20 lies inside it, while a lane starting at 50 leaves that pixel untouched.
            pr::lanewidgets::drawLaneBackground (g, { c.left, 0.0f, 200.0f - c.left, 40.0f }, theme, 40.0f);
        }
        const auto inKeys = image.getPixelAt (20, 20);
        // The alpha check keeps an untouched transparent pixel from passing as a very dark keys
        // colour.
        EXPECT_EQ (distance (inKeys, keys) < 6 && inKeys.getAlpha() == 255, c.keysColumn) << inKeys.toDisplayString (true);
        if (c.keysColumn)
        {
            // Column 39 is the last one of the 40 px keys column; the separator there has to be
            // darker than the column itself.
            EXPECT_LT (distance (image.getPixelAt (39, 20), juce::Colours::black), distance (keys, juce::Colours::black))
                << "the separator at its right edge";
        }
    }
}

//==============================================================================
// The selected tab and the ruler's top line.
TEST_F (BarPaint, TheSelectedTabJoinsTheRulerAndTheOthersSitLower)
{
    panel().laneKind = 2;
    const auto image = bench.render();
    const auto& a = lanes().areas;
    const float lineY = barBottom();
    const auto selected = a.tabs[2], other = a.tabs[0];
    // Both samples lie on the ruler's first pixel row and differ only in x, so the line has to be
    // interrupted exactly where the selected tab stands.
    const auto lineUnderOther = at (image, { other.getCentreX(), lineY });
    const auto lineUnderSelected = at (image, { selected.getCentreX(), lineY });
    EXPECT_LT (distance (lineUnderSelected, rulerColour()), 8) << "no line under the selected tab: " << lineUnderSelected.toDisplayString (true);
    EXPECT_GT (distance (lineUnderOther, rulerColour()), 8) << "the accent line elsewhere";
    // One pixel below the chip's top the selected tab is filled in its colour; an unselected one
    // starts 2 px lower, so the bar shows there.
    const float chipTop = a.tabs[0].getY();
    const auto selectedTop = at (image, { selected.getCentreX(), chipTop + 3.0f });
    const auto otherTop = at (image, { other.getCentreX(), chipTop + 1.0f });
    EXPECT_LT (distance (selectedTop, juce::Colour (0xff8b5cf6).brighter (0.12f)), 60) << selectedTop.toDisplayString (true);
    EXPECT_GT (distance (otherTop, juce::Colour (0xffeab308)), 200) << otherTop.toDisplayString (true);
}

TEST_F (BarPaint, AClosingPanelKeepsItsOpenLayoutUntilItHasAlmostGone)
{
    struct Case
    {
        float progress;
        bool tabsShown;
    };
    // The switch lies between 0.002 and 0.001: a panel that is still barely visible keeps its
    // tabs.
    for (const auto& c : { Case { 0.5f, true }, Case { 0.002f, true }, Case { 0.001f, false } })
    {
        SCOPED_TRACE (c.progress);
        // The state is written directly instead of through setExpressionPanelOpen, which lets each
        // case choose its own progress for a panel that is already marked closed.
        panel().open = false;
        panel().progress = c.progress;
        bench.render();
        EXPECT_EQ (! lanes().areas.tabs[0].isEmpty(), c.tabsShown);
        // The tabs and the collapsed bar's slot exclude each other, so this expects the slot to be
        // empty exactly when the tabs are shown.
        EXPECT_EQ (lanes().areas.barSlot.isEmpty(), c.tabsShown) << "the collapsed bar's slot comes back only when closed";
    }
}

// The collapsed bar offers the space right of its label to the window; while the shortcut help
// card is up, that space stops 10 px short of the card instead of reaching under it.
TEST (ExpressionBarSlot, TheCollapsedBarsSlotStopsShortOfTheHelpCard)
{
    // Wide enough that some of the bar stays free left of the centred card.
    RollBench bench ({ 1800, 700 });
    auto& lanes = bench.roll().registries().folderStates.get<pr::LanesState>();
    bench.render();
    // A copy, because the render with the card open replaces the rectangle held in the state.
    const auto wide = lanes.areas.barSlot;
    ASSERT_FALSE (wide.isEmpty());

    pr::shortcutspanel::openReference (bench.state());
    bench.render();
    const auto card = pr::helpPanelBoxes (bench.geometry()).panel;
    const auto slot = lanes.areas.barSlot;
    ASSERT_FALSE (slot.isEmpty());
    EXPECT_EQ (slot.getX(), wide.getX());
    // The left edge and the width are cut to whole pixels separately, which can differ from
    // cutting the right edge. With pills ending at 100.6 and a limit of 500.4 the result is 100 +
    // 399 = 499, not 500.
    EXPECT_EQ (slot.getRight(), (int) lanes.areas.modePillsLeft + (int) (card.getX() - 10.0f - lanes.areas.modePillsLeft));
    EXPECT_LT (slot.getRight(), wide.getRight());

    // A narrow window leaves no room beside the card: nothing is offered under it.
    RollBench narrow ({ 1000, 700 });
    pr::shortcutspanel::openReference (narrow.state());
    narrow.render();
    EXPECT_TRUE (narrow.roll().registries().folderStates.get<pr::LanesState>().areas.barSlot.isEmpty());
}

//==============================================================================
// The ruler.
TEST_F (BarPaint, TheRulerTicksEveryBeatOfTheTimeSignature)
{
    // A tick is 4 / denominator quarter-note beats. In 6/8 that is 0.5, and six of them make a bar
    // of 3 beats.
    struct Case
    {
        int numerator, denominator;
        double tick; // beats between ticks
        int ticksPerBar;
    };
    const Case cases[] = { { 4, 4, 1.0, 4 }, { 6, 8, 0.5, 6 }, { 1, 4, 1.0, 1 } };
    // Twelve beats across the view keep the ticks far enough apart for the point halfway between
    // two of them to be plain background, even in 6/8.
    bench.state().view.zoomX = bench.state().view.contentBeats / 12.0f; // about 78 px a beat
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.numerator) + "/" + juce::String (c.denominator));
        bench.state().time.numerator = c.numerator;
        bench.state().time.denominator = c.denominator;
        const auto image = bench.render();
        const auto g = bench.geometry();
        ASSERT_GT (g.pixelsPerBeat(), 40.0f);
        const float y = ruler().getY() + 9.0f;
        // The bar's length in beats is also where the second bar starts. For 6/8 it is 6 * 4 / 8 =
        // 3, so ticks are expected at 3, 3.5 and so on up to 5.5.
        const double bar = c.numerator * 4.0 / c.denominator;
        // The second bar: its line, each tick, and nothing halfway between two ticks.
        for (int t = 0; t < c.ticksPerBar; ++t)
        {
            const double beat = bar + t * c.tick;
            const auto ink = at (image, { (float) (int) g.beatToX (beat), y });
            const auto between = at (image, { (float) (int) g.beatToX (beat + c.tick / 2.0), y });
            EXPECT_GT (distance (ink, rulerColour()), 12) << "a tick at beat " << beat;
            EXPECT_LT (distance (between, rulerColour()), 6) << "nothing at beat " << beat + c.tick / 2.0;
        }
    }
}

TEST_F (BarPaint, BarNumbersGoWhenABarIsTooNarrowForThem)
{
    // Counts bright pixels in the whole ruler. Two rows are left out at the top and bottom so that
    // the lines along its edges are not taken for digits.
    const auto whiteInRuler = [&] (const juce::Image& image) {
        int count = 0;
        const auto r = ruler().toNearestInt();
        for (int y = r.getY() + 2; y < r.getBottom() - 2; ++y)
            for (int x = r.getX(); x < r.getRight(); ++x)
                count += image.getPixelAt (x, y).getPerceivedBrightness() > 0.8f ? 1 : 0;
        return count;
    };
    // Room for four digits in the ruler's number font, used below to prove that the bars really
    // are too narrow.
    const float numberW = glimmerkey::uikit::uiCondensedFontSemiBold (9.5f).getStringWidthFloat ("0000");
    auto& view = bench.state().view;
    view.zoomX = view.contentBeats / 40.0f; // 4/4 bars of about 94 px
    EXPECT_GT (whiteInRuler (bench.render()), 20) << "numbers on wide bars";
    view.zoomX = 0.05f;
    bench.render();
    // A 4/4 bar has to be narrower than four digits plus 6 px; otherwise finding no bright pixels
    // would say nothing about the rule under test.
    ASSERT_LT (4.0f * bench.geometry().pixelsPerBeat(), 6.0f + numberW);
    EXPECT_EQ (whiteInRuler (bench.render()), 0) << "bar lines only";
}

TEST_F (BarPaint, TheRulerMarksThePrimaryNoteItsRangeAndCursors)
{
    const int id = bench.addNote (60, 2.0, 4.0);
    panel().laneKind = 1;
    // The range and the cursor are fractions of the note's length. The note covers beats 2 to 6,
    // so 0.25 to 0.5 is beat 3 to 4 and 0.625 is beat 4.5.
    lanes().noteTimeRange = { true, id, 0.25, 0.5 };
    lanes().noteTimeCursor = { true, id, 0.625 };
    const auto g = bench.geometry();
    const float y = ruler().getY() + 12.0f;
    const auto red = juce::Colour (0xffff3333);
    // Three probes inside the note: 3.5 in the middle of the range, 4.5 on the cursor, and 5.5
    // where only the note's own span can show.
    const float inRange = g.beatToX (3.5), cursorX = g.beatToX (4.5), span = g.beatToX (5.5);

    // No primary note: none of them, though their flags are set.
    auto image = bench.render();
    EXPECT_LT (distance (at (image, { inRange, y }), rulerColour()), 6);
    EXPECT_LT (distance (at (image, { span, y }), rulerColour()), 6);
    EXPECT_LT (distance (at (image, { cursorX, y }), rulerColour()), 6);

    // Only the selection changes between the two frames, so whatever appears now depends on the
    // note being the primary one.
    bench.state().selection.primaryId = id;
    image = bench.render();
    EXPECT_GT (at (image, { inRange, y }).getRed(), rulerColour().getRed() + 30) << "the range in red";
    EXPECT_LT (distance (at (image, { inRange, y }), red), distance (rulerColour(), red));
    EXPECT_GT (distance (at (image, { span, y }), rulerColour()), 6) << "the note's span tinted blue";
    EXPECT_LT (distance (at (image, { (float) (int) cursorX, y }), themes().accent()), 60) << "the cursor in the accent";
    const float below = laneArea().getY() + 60.0f;
    // The lane's own colour at this height is not known here, so the cursor's pixel is compared
    // with one 3 px to its right.
    EXPECT_GT (distance (at (image, { (float) (int) cursorX, below }), at (image, { (float) (int) cursorX + 3.0f, below })), 20)
        << "and on down through the lane";
}

TEST_F (BarPaint, ACcCursorBeforeTheVisibleTimeIsDrawnAtTheRulersLeftEdge)
{
    const int laneId = addLane (7);
    showLane (laneId);
    bench.showAround (8.0, 60.0);
    // Unlike the note cursor, this one is given in beats. Beat 1 has to end up left of the view,
    // which the assertion after the render makes sure of.
    lanes().ccTimeCursor = { true, 1.0 };
    const auto image = bench.render();
    ASSERT_LT (bench.geometry().beatToX (1.0), ruler().getX());
    EXPECT_LT (distance (at (image, { ruler().getX(), ruler().getY() + 12.0f }), themes().accent()), 60);
}

//==============================================================================
// The tab strip.
TEST_F (BarPaint, CcChipsShareTheWidthOfTheLongestName)
{
    struct Case
    {
        const char* name;
    };
    for (const auto& c : { Case { "" }, Case { "A controller with a long name" } })
    {
        SCOPED_TRACE (c.name);
        // The lane from the first pass stays, so the second pass has two chips, and both have to
        // take the width that the long name asks for.
        addLane (11, c.name);
        bench.render();
        const auto& a = lanes().areas;
        const float widest = glimmerkey::uikit::uiCondensedFontSemiBold (9.5f).getStringWidthFloat (c.name);
        // A chip is the widest name plus 12 px, but at least 76. A name 40 px wide gives 52 and so
        // 76; one 150 px wide gives 162.
        EXPECT_FLOAT_EQ (a.chipWidth, juce::jmax (76.0f, widest + 12.0f));
        for (const auto& chip : a.ccChips)
            EXPECT_FLOAT_EQ (chip.getWidth(), a.chipWidth);
        EXPECT_FLOAT_EQ (a.addChip.getX(), a.ccChips.back().getRight() + 4.0f);
    }
}

TEST_F (BarPaint, ANewlyShownLaneScrollsIntoViewAndFadesMarkTheHiddenChips)
{
    std::vector<int> ids;
    // Twelve chips are more than this window's strip can hold, which the assertion on tabMaxScroll
    // confirms before any fade is checked.
    for (int i = 0; i < 12; ++i)
        ids.push_back (addLane (20 + i));
    panel().laneKind = 0;
    auto image = bench.render();
    const auto& a = lanes().areas;
    ASSERT_GT (a.tabMaxScroll, 0.5f);
    const float barMid = a.tabViewport.getCentreY();
    const auto laneColour = themes().currentTheme().laneColour();
    // The fades are recognised by the strip's edge taking on the lane colour; an edge with nothing
    // hidden behind it has to stay clearly different.
    const auto rightEdge = at (image, { a.tabViewport.getRight() - 0.5f, barMid });
    EXPECT_LT (distance (rightEdge, laneColour), 30) << "more to the right: the fade";
    const auto leftEdge = at (image, { a.tabViewport.getX() + 2.0f, barMid });
    EXPECT_GT (distance (leftEdge, laneColour), 30) << "nothing hidden on the left";

    showLane (ids.back());
    image = bench.render();
    // This is the part of the selected tab that is in view, so a full chip width means nothing of
    // it is cut off. It is flush with the right edge because the row scrolls no further than
    // needed.
    const auto shown = a.selectedTabVisible;
    ASSERT_FALSE (shown.isEmpty());
    EXPECT_NEAR (shown.getWidth(), a.chipWidth, 0.01f) << "the whole chip in view";
    EXPECT_NEAR (shown.getRight(), a.tabViewport.getRight(), 0.01f);
    EXPECT_LT (distance (at (image, { a.tabViewport.getX() + 0.5f, barMid }), laneColour), 30) << "hidden chips on the left";

    // The user's wheel position stays once the chip was revealed.
    lanes().laneTabScroll = 5.0f;
    // The selection has not changed since the last frame, so rendering must not reveal the chip
    // again. If it did, the row would jump back each time the user scrolled away.
    bench.render();
    EXPECT_FLOAT_EQ (lanes().laneTabScroll, 5.0f);

    // Back to a fixed tab that scrolled out: the top line of the ruler runs unbroken.
    panel().laneKind = 0;
    // Without this key tab 0 would count as newly selected, and the render would scroll back to it
    // instead of leaving it out of view.
    lanes().laneTabScrollKey = 0; // as if already revealed, then scrolled away by the wheel
    lanes().laneTabScroll = a.tabMaxScroll;
    image = bench.render();
    EXPECT_TRUE (lanes().areas.selectedTabVisible.isEmpty());
    const auto line = at (image, { a.tabViewport.getX() + 30.0f, barBottom() });
    EXPECT_GT (distance (line, rulerColour()), 8) << line.toDisplayString (true);
}

TEST_F (BarPaint, ARowThatDoesNotFitHasArrowsThatScrollItOneTabAtATime)
{
    for (int i = 0; i < 6; ++i)
        addLane (20 + i);
    panel().laneKind = 0;
    bench.render();
    const auto& a = lanes().areas;
    ASSERT_GT (a.tabMaxScroll, 0.5f);
    // Copies are enough here, as the arrows stay in place while the chips scroll. The areas
    // themselves are read through the reference and follow each frame.
    const auto left = a.tabScrollArrows[0], right = a.tabScrollArrows[1];
    ASSERT_FALSE (left.isEmpty() || right.isEmpty()) << "a row that scrolls shows its arrows";
    // The arrows stand outside the scrolled chips, at the row's two ends.
    EXPECT_LE (left.getRight(), a.tabViewport.getX());
    EXPECT_GE (right.getX(), a.tabViewport.getRight());
    for (const auto& mode : a.velocityModes)
        EXPECT_GE (mode.getX(), right.getRight()) << "Strike / Release beside the row, not over it";

    // Right, one tab at a time, up to the end where the "+" chip shows whole; left comes back.
    float before = lanes().laneTabScroll;
    EXPECT_FLOAT_EQ (before, 0.0f);
    // The limit of 40 presses makes an arrow that does nothing fail the test instead of looping
    // forever.
    int presses = 0;
    while (lanes().laneTabScroll < a.tabMaxScroll - 0.5f && presses < 40)
    {
        bench.pressAt (right.getCentre().roundToInt());
        bench.release();
        bench.render();
        ++presses;
        // Each press moves the row by 90 px, and the last one is cut short at the end. With a
        // maximum of 200 the positions are 90, 180 and 200.
        EXPECT_NEAR (lanes().laneTabScroll, juce::jmin (before + 90.0f, a.tabMaxScroll), 0.01f);
        before = lanes().laneTabScroll;
    }
    // More than one press also means the maximum is above 90, so the single step back at the end
    // of this test cannot run into zero.
    EXPECT_GT (presses, 1);
    // The chip is reduced to a height of 1 px so that the check is about its horizontal position;
    // half a pixel of rounding is allowed.
    EXPECT_TRUE (a.tabViewport.expanded (0.5f).contains (a.addChip.withHeight (1.0f))) << "the + chip in view at the end";
    bench.pressAt (right.getCentre().roundToInt());
    bench.release();
    // Read without another render: the press itself has to keep the position within its limit.
    EXPECT_FLOAT_EQ (lanes().laneTabScroll, a.tabMaxScroll) << "no further at the end";
    bench.pressAt (left.getCentre().roundToInt());
    bench.release();
    EXPECT_NEAR (lanes().laneTabScroll, a.tabMaxScroll - 90.0f, 0.01f);

    // A row that fits has no arrows.
    RollBench wide ({ 1800, 700 });
    wide.roll().setExpressionPanelOpen (true);
    wide.paintReport();
    const auto& fits = wide.roll().registries().folderStates.get<pr::LanesState>().areas;
    EXPECT_FLOAT_EQ (fits.tabMaxScroll, 0.0f);
    EXPECT_TRUE (fits.tabScrollArrows[0].isEmpty() && fits.tabScrollArrows[1].isEmpty());
}

TEST_F (BarPaint, TheLearningChipIsDrawnInRed)
{
    const int id = addLane (74);
    bench.render();
    const auto chip = lanes().areas.ccChips[0];
    // The reddest pixel on the chip's left edge, a little below its top.
    const auto redness = [&] (const juce::Image& image) {
        // The lowest value the measure can take. Redness is red minus the larger of green and
        // blue: 255 for pure red, 0 for white or grey, -255 for pure green.
        int most = -255;
        // Four columns around the edge are searched, as the outline can fall between pixels when
        // the chip's x is fractional.
        for (int dx = -1; dx <= 2; ++dx)
        {
            const auto p = image.getPixelAt ((int) chip.getX() + dx, (int) chip.getY() + 10);
            most = juce::jmax (most, p.getRed() - juce::jmax (p.getGreen(), p.getBlue()));
        }
        return most;
    };
    EXPECT_LT (redness (bench.render()), 40) << "a plain chip in the lane's green";
    // Matched by the lane's id, not by its controller number or its position in the row.
    lanes().ccLaneLearnId = id;
    EXPECT_GT (redness (bench.render()), 100) << "learning: outlined in red";
}

TEST_F (BarPaint, ARollTooNarrowForTheStripDrawsNoChips)
{
    // At this width the buttons use up the bar. The strip has to shrink to exactly zero, not to a
    // negative width, and the selected tab then has no visible part.
    RollBench narrow ({ 260, 500 });
    narrow.roll().setExpressionPanelOpen (true);
    narrow.state().panels.expression.laneKind = 1; // the pressure tab's row of buttons is the widest
    narrow.paintReport();
    const auto& a = narrow.roll().registries().folderStates.get<pr::LanesState>().areas;
    EXPECT_FLOAT_EQ (a.tabViewport.getWidth(), 0.0f);
    EXPECT_TRUE (a.selectedTabVisible.isEmpty());
    EXPECT_FALSE (a.rec.isEmpty()) << "the buttons keep their place";
}
} // namespace expressionbarpaint
