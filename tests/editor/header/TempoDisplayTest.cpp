/*
 * Drives the tempo controls through taps, typed text, clicks, the wheel and pointer moves, then
 * checks the tempo they end on. A tempo the user sets reaches the onTempoChanged callback and
 * turns followsSource off, while refused or cancelled input leaves the source's tempo showing. The
 * tests read both the callback and the display's own state, so a value that is shown but not
 * reported, or the reverse, fails. Displays and tap counters are built anew for every case,
 * because they carry state from one input to the next; the theme store and the preferences are
 * shared singletons.
 */
#include "editor/header/BpmDisplay.h"
#include "editor/header/TapTempo.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "support/ComponentBench.h"

#include <gtest/gtest.h>

#include <vector>

using namespace glimmerkey;
using test::ComponentBench;

// The tempo is 60000 divided by the mean gap in milliseconds, rounded to a tenth and held to 999
// at most: a gap of 333 gives 180.18, so 180.2. In the case with twelve taps, the last nine run
// from 1000 to 5000, eight gaps of 500, which is 120; counting all twelve would give 5000 / 11 and
// about 132. A gap of 2100 starts over, one of 2000 does not, and a gap of zero yields 0 instead
// of a division by zero.
TEST (TapTempo, TempoFromTheLastNineTapsWithAPauseStartingOver)
{
    struct Case
    {
        const char* name;
        std::vector<double> taps;
        double bpm; ///< after the last tap; 0: none yet
    };
    const Case cases[] = {
        { "one tap gives nothing", { 1000 }, 0.0 },
        { "two taps 500 ms apart", { 1000, 1500 }, 120.0 },
        { "steady 500 ms", { 0, 500, 1000, 1500 }, 120.0 },
        { "rounded to a tenth", { 0, 333 }, 180.2 },
        { "a pause over 2 s starts a new series", { 0, 400, 2500 }, 0.0 },
        { "exactly 2 s keeps the series", { 0, 2000 }, 30.0 },
        { "only the last nine of twelve count", { 0, 100, 200, 1000, 1500, 2000, 2500, 3000, 3500, 4000, 4500, 5000 }, 120.0 },
        { "fast taps clamp at 999", { 0, 10 }, 999.0 },
        { "just under the pause", { 0, 1999 }, 30.0 },
        { "two taps at one instant carry no tempo", { 700, 700 }, 0.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        editor::TapTempo tap;
        double last = 0.0;
        for (double t : c.taps)
            last = tap.tap (t);
        // The tolerance is far below a tenth, so the rounding has to happen inside tap(): an
        // unrounded 180.18 or 30.015 would fail.
        EXPECT_NEAR (last, c.bpm, 1.0e-9);
    }
}

// A number from 20 to 999 is accepted, with spaces before it or a "bpm" after it. Signs, hex,
// exponents, "nan", "inf" and a second number after a space are refused outright rather than read
// up to the first odd character, so "12 0" does not become 12.
TEST (TempoDisplay, TypedTextIsTakenOnlyAsATempoInRange)
{
    struct Case
    {
        const char* typed;
        bool taken;
        double bpm;
    };
    const Case cases[] = {
        { "200", true, 200.0 },     { "120.5", true, 120.5 },  { "  99 bpm", true, 99.0 }, { "20", true, 20.0 },
        { "999", true, 999.0 },     { "1000", false, 0.0 },    { "19", false, 0.0 },      { "", false, 0.0 },
        { "abc", false, 0.0 },      { "nan", false, 0.0 },     { "inf", false, 0.0 },     { "-150", false, 0.0 },
        { "0x20", false, 0.0 },     { "1e3", false, 0.0 },     { "..", false, 0.0 },      { "\xc3\xa9\xc3\xa9", false, 0.0 },
        { "12 0", false, 0.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        editor::BpmDisplay display (prefs::ThemeStore::instance(), prefs::Preferences::instance());
        display.setSize (92, 28);
        // Starts below any tempo, so a value of zero or more afterwards means that the callback
        // ran.
        double told = -1.0;
        display.onTempoChanged = [&told] (double bpm) { told = bpm; };
        display.beginTyping();
        ASSERT_TRUE (display.isTyping());
        display.typingField().setText (juce::String::fromUTF8 (c.typed), juce::dontSendNotification);
        display.finishTyping (true);
        EXPECT_FALSE (display.isTyping());
        EXPECT_EQ (told >= 0.0, c.taken);
        EXPECT_DOUBLE_EQ (display.shownBpm(), c.taken ? c.bpm : 120.0); // a dropped value leaves the display as it was
        EXPECT_EQ (display.followsSource, ! c.taken);
    }
}

TEST (TempoDisplay, EscapeLeavesTheTempoAndTheFieldOpensOnTheShownValue)
{
    // 120.25 has an exact binary form, so the comparison after the cancel can be strict. The field
    // opens with four decimals, and finishTyping (false) drops the 200 typed over them.
    editor::BpmDisplay display (prefs::ThemeStore::instance(), prefs::Preferences::instance());
    display.setSize (92, 28);
    display.sourceBpm = 120.25;
    display.beginTyping();
    EXPECT_EQ (display.typingField().getText(), "120.2500");
    display.typingField().setText ("200", juce::dontSendNotification);
    display.finishTyping (false);
    EXPECT_DOUBLE_EQ (display.shownBpm(), 120.25);
    EXPECT_TRUE (display.followsSource);
}

TEST (TempoDisplay, ZonesStepTheWheelSlidesAndBothStayWithinRange)
{
    struct Case
    {
        const char* name;
        double start;
        std::function<void (ComponentBench&)> gesture;
        double expected;
    };
    const juce::Point<int> minus { 5, 14 }, plus { 88, 14 };
    // A zone click steps by 1, or by 0.1 with shift. The wheel moves 5 BPM per unit of delta, or
    // 0.5 with shift: 0.25 gives 1.25 and 0.125. A delta of -10 from 30 would reach -20 and is
    // held at 20.
    const Case cases[] = {
        { "plus", 120.0, [plus] (ComponentBench& b) { b.click (plus); }, 121.0 },
        { "shift plus", 120.0, [plus] (ComponentBench& b) { b.click (plus, juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier); }, 120.1 },
        { "minus at 20 stays", 20.0, [minus] (ComponentBench& b) { b.click (minus); }, 20.0 },
        { "plus at 999 stays", 999.0, [plus] (ComponentBench& b) { b.click (plus); }, 999.0 },
        { "wheel", 120.0, [] (ComponentBench& b) { b.wheel ({ 46, 14 }, 0.0f, 0.25f); }, 121.25 },
        { "shift wheel", 120.0, [] (ComponentBench& b) { b.wheel ({ 46, 14 }, 0.0f, 0.25f, juce::ModifierKeys::shiftModifier); }, 120.125 },
        { "wheel down far", 30.0, [] (ComponentBench& b) { b.wheel ({ 46, 14 }, 0.0f, -10.0f); }, 20.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        editor::BpmDisplay display (prefs::ThemeStore::instance(), prefs::Preferences::instance());
        display.setSize (94, 28);
        display.sourceBpm = c.start;
        double told = 0.0;
        display.onTempoChanged = [&told] (double bpm) { told = bpm; };
        ComponentBench bench (display);
        c.gesture (bench);
        EXPECT_NEAR (display.shownBpm(), c.expected, 1.0e-9);
        // The callback runs even when the limit leaves the number unchanged: told starts at 0 and
        // must become 20 or 999 in the "stays" cases. Such a click also stops the display
        // following its source.
        EXPECT_NEAR (told, c.expected, 1.0e-9);
        EXPECT_FALSE (display.followsSource);
    }
}

namespace
{
/** Stands in for the display's kept image: every repaint asked of the display reaches it. */
struct TempoRepaintSpy : juce::CachedComponentImage
{
    int invalidations = 0;
    void paint (juce::Graphics&) override {}
    // The true result lets JUCE carry on with the repaint once it has been counted.
    bool invalidateAll() override { return ++invalidations, true; }
    bool invalidate (const juce::Rectangle<int>&) override { return ++invalidations, true; }
    void releaseResources() override {}
};
} // namespace

// The pointer lights a zone or the number's underline: it repaints when it crosses from one to
// another, not on every move inside one.
TEST (TempoDisplay, APointerMovingInsideOneZoneRepaintsNothing)
{
    editor::BpmDisplay display (prefs::ThemeStore::instance(), prefs::Preferences::instance());
    display.setSize (94, 28);
    // JUCE drops the repaints of an invisible component before they reach its cached image.
    display.setVisible (true);
    ComponentBench bench (display);
    // The display takes ownership of the spy, so it is not deleted here.
    auto* spy = new TempoRepaintSpy;
    display.setCachedComponentImage (spy);
    // Compares the count before and after one step, so repaints from installing the spy or from
    // earlier moves do not matter.
    const auto repaintsAfter = [&] (auto&& step) {
        const int before = spy->invalidations;
        step();
        return spy->invalidations - before;
    };
    EXPECT_GT (repaintsAfter ([&] { bench.mouseMove ({ 46, 14 }); }), 0); // onto the number
    EXPECT_EQ (repaintsAfter ([&] { bench.mouseMove ({ 50, 12 }); }), 0);
    EXPECT_EQ (repaintsAfter ([&] { bench.mouseMove ({ 40, 16 }); }), 0);
    EXPECT_GT (repaintsAfter ([&] { bench.mouseMove ({ 5, 14 }); }), 0); // into the minus zone
    EXPECT_EQ (repaintsAfter ([&] { bench.mouseMove ({ 8, 10 }); }), 0);
    EXPECT_GT (repaintsAfter ([&] { bench.mouseMove ({ 88, 14 }); }), 0); // the plus zone
    // Deletes the spy; the pointer and repaintsAfter must not be used beyond this point.
    display.setCachedComponentImage (nullptr);
}

TEST (TempoDisplay, InAHostClicksAndTheWheelAreRefusedButADoubleClickStillTypes)
{
    editor::BpmDisplay display (prefs::ThemeStore::instance(), prefs::Preferences::instance());
    display.setSize (94, 28);
    display.hostLocked = display.hostControlled = true;
    int refusals = 0, changes = 0;
    display.onLockedClick = [&refusals] { ++refusals; };
    display.onTempoChanged = [&changes] (double) { ++changes; };
    ComponentBench bench (display);
    // The click and the wheel each count as one refusal, and neither opens the field or changes
    // the tempo.
    bench.click ({ 88, 14 });
    bench.wheel ({ 46, 14 }, 0.0f, 1.0f);
    EXPECT_EQ (refusals, 2);
    EXPECT_EQ (changes, 0);
    EXPECT_FALSE (display.isTyping());

    // The event is built by hand with a click count of 2 and handed straight to the handler, so no
    // single click comes before it to add a refusal.
    display.mouseDoubleClick (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 46.0f, 14.0f }, {}, 1.0f, 0.0f, 0.0f,
                                                0.0f, 0.0f, &display, &display, juce::Time(), { 46.0f, 14.0f }, juce::Time(), 2, false));
    ASSERT_TRUE (display.isTyping());
    display.typingField().setText ("140", juce::dontSendNotification);
    display.finishTyping (true);
    EXPECT_EQ (changes, 1);
    EXPECT_FALSE (display.followsSource); // the number and the outline turn amber

    const auto menu = display.buildMenu();
    // The iterator walks the items of the menu it is given, so the menu is kept in a local that
    // outlives it.
    juce::PopupMenu::MenuItemIterator items (menu);
    std::vector<std::pair<juce::String, bool>> seen;
    while (items.next())
        if (! items.getItem().isSeparator)
            seen.push_back ({ items.getItem().text, items.getItem().isEnabled });
    ASSERT_EQ (seen.size(), 3u);
    EXPECT_FALSE (seen[0].second); // "Type BPM..."
    EXPECT_FALSE (seen[1].second); // "Tap Tempo..."
    EXPECT_TRUE (seen[2].second);  // "Stretch MIDI to BPM..."
}

TEST (TempoDisplay, TheBeatDotsShowAtMostSixteenBeats)
{
    struct Case
    {
        int beat, perBar;
        bool dots;
    };
    const Case cases[] = { { -1, 4, false }, { 0, 7, true }, { 3, 12, true }, { 19, 20, true } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.perBar);
        editor::BpmDisplay display (prefs::ThemeStore::instance(), prefs::Preferences::instance());
        display.setSize (120, 28);
        // Taken before a beat is set, as the picture without dots that the second one is compared
        // with.
        const auto stopped = ComponentBench (display).render();
        display.beatIndex = c.beat;
        display.beatsPerBar = c.perBar;
        const auto shown = ComponentBench (display).render();
        int changed = 0;
        // Looks at the rows near the bottom edge alone, where the dots appear; one differing pixel
        // is enough to count as dots.
        for (int y = 22; y < 27; ++y)
            for (int x = 0; x < 120; ++x)
                changed += shown.getPixelAt (x, y) != stopped.getPixelAt (x, y) ? 1 : 0;
        EXPECT_EQ (changed > 0, c.dots);
    }
}

TEST (TempoDisplay, TheTapPadTellsTheDisplayFromTheSecondTap)
{
    editor::BpmDisplay display (prefs::ThemeStore::instance(), prefs::Preferences::instance());
    editor::BpmDisplay::TapTempoComp pad (prefs::ThemeStore::instance());
    double now = 1000.0;
    // A hand-moved clock replaces real time, so the gap between the taps is exactly 500 ms and the
    // tempo exactly 120.
    pad.clock = [&now] { return now; };
    pad.onTempo = [&display] (double bpm) { display.takeTappedTempo (bpm); };
    double told = 0.0;
    display.onTempoChanged = [&told] (double bpm) { told = bpm; };
    ComponentBench bench (pad);
    bench.click ({ 100, 40 });
    EXPECT_EQ (told, 0.0);
    now += 500.0;
    bench.click ({ 100, 40 });
    EXPECT_DOUBLE_EQ (told, 120.0);
    EXPECT_DOUBLE_EQ (display.ownBpm, 120.0);
    // A fresh display shows 120 as well, so the number alone would not prove that the tap was
    // taken; this flag and the callback do.
    EXPECT_FALSE (display.followsSource);
    EXPECT_DOUBLE_EQ (pad.tappedBpm, 120.0);
}
