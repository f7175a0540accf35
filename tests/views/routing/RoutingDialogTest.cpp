// The MIDI settings window as a user meets it: drawn headlessly, clicked where its widgets were
// drawn, typed into; what each press changes and reports.
#include "views/routing/RoutingDialog.h"

#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "support/ComponentBench.h"

#include <gtest/gtest.h>

using namespace glimmerkey;

namespace
{
// Records what the window reports through onApply and onClose. Nothing is painted in the
// constructor, so a test calls show() before it reads hitAreas(), and again after it sets a field
// directly.
struct RoutingWindow : ::testing::Test
{
    RoutingDialog window { glimmerkey::prefs::Preferences::instance(), glimmerkey::prefs::ThemeStore::instance() };
    test::ComponentBench input { window };
    int applies = 0, closes = 0;

    RoutingWindow()
    {
        prefs::Preferences::resetForTesting();
        window.setSize (900, 700);
        window.onApply = [this] { ++applies; };
        window.onClose = [this] { ++closes; };
    }

    juce::Image show() { return input.render(); }
    // Clicks the area's centre and repaints, so the next hitAreas() read matches the new state.
    // The area must not be empty: a widget that isn't drawn fails here instead of turning into a
    // click at some unrelated point. ASSERT_FALSE leaves just this helper, so the calling test
    // runs on after such a failure.
    void press (juce::Rectangle<float> area)
    {
        ASSERT_FALSE (area.isEmpty());
        input.click (area.getCentre().toInt());
        show();
    }
    void pressAt (juce::Point<float> point)
    {
        input.click (point.toInt());
        show();
    }
    /** A widget drawn in its selected (accent) look: the theme's green clearly dominates. */
    static bool looksSelected (const juce::Image& image, juce::Rectangle<float> area)
    {
        // Reads a single pixel, 4 px in from the left edge at half height. Green has to exceed red
        // by more than 40, so grey or white doesn't count as selected.
        const auto c = test::ComponentBench::pixel (image, area.getTopLeft().toInt() + juce::Point<int> (4, (int) area.getHeight() / 2));
        return c.getGreen() > c.getRed() + 40;
    }
    bool type (const juce::KeyPress& key) { return input.pressKey (key, &window); }
    bool typeDigit (char digit) { return type (juce::KeyPress (digit, {}, (juce::juce_wchar) digit)); }
};
} // namespace

TEST_F (RoutingWindow, TheChipRowsShowTheirValueAsAPresetOrAsTheCustomChip)
{
    struct Case
    {
        int mode, row, value;
        int selectedChip; // 4: the custom chip
        const char* customText;
    };
    // A value found among a row's presets selects that chip, as 7 selects chip 2 of the global
    // wheel row and 48 chip 3 of the per-note row. Any other value selects chip 4, whose text
    // becomes the value itself, as with 24. The bytes c2 b1 are the UTF-8 plus-minus sign; the
    // literal is split after them because the digits that follow would otherwise be read as part
    // of the hex escape.
    const Case cases[] = {
        { 0, RoutingDialog::globalWheelRow, 7, 2, "Custom" },
        { 0, RoutingDialog::globalWheelRow, 24, 4, "\xc2\xb1" "24" },
        { 0, RoutingDialog::mpePerNoteRow, 96, 4, "\xc2\xb1" "96" },
        { 0, RoutingDialog::mpePerNoteRow, 48, 3, "Custom" },
        { 1, RoutingDialog::pitchWheelRow, 12, 1, "Custom" },
        { 1, RoutingDialog::pitchWheelRow, 5, 4, "\xc2\xb1" "5" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.row) + ":" + juce::String (c.value));
        window.outputMode = c.mode;
        // The global wheel's chips have no area while this is off.
        window.globalWheelEnabled = true;
        (c.row == 0 ? window.pitchWheelRange : c.row == 1 ? window.mpeBendRange : window.globalWheelRange) = c.value;
        const auto image = show();
        EXPECT_EQ (RoutingDialog::customChipText (c.row, c.value), juce::String (juce::CharPointer_UTF8 (c.customText)));
        const auto& chips = window.hitAreas().chips[(size_t) c.row];
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ (looksSelected (image, chips[(size_t) i]), i == c.selectedChip) << "chip " << i;
    }
}

TEST_F (RoutingWindow, EachControlOfTheMpeTabChangesItsCopyAndReportsIt)
{
    window.outputMode = 0;
    window.mpeBendRange = 48;
    show();
    press (window.hitAreas().chips[RoutingDialog::mpePerNoteRow][1]);
    EXPECT_EQ (window.mpeBendRange, 12);
    // Has to come before the press on the global wheel chips, which have no area while the switch
    // is off.
    press (window.hitAreas().wheelSwitch);
    EXPECT_TRUE (window.globalWheelEnabled);
    press (window.hitAreas().chips[RoutingDialog::globalWheelRow][2]);
    EXPECT_EQ (window.globalWheelRange, 7);
    press (window.hitAreas().multiSwitch);
    EXPECT_TRUE (window.multiChannelOut);
    press (window.hitAreas().steppers[3]);
    EXPECT_EQ (window.multiChannelHigh, 9);
    // One report for each of the five presses; the mode and the pitch wheel chip below bring it to
    // seven.
    EXPECT_EQ (applies, 5);

    press (window.hitAreas().modes[1]);
    EXPECT_EQ (window.outputMode, 1);
    const auto image = show();
    EXPECT_TRUE (looksSelected (image, window.hitAreas().modes[1]));
    EXPECT_FALSE (looksSelected (image, window.hitAreas().modes[0]));
    // The MPE-only widgets are gone with the mode.
    EXPECT_TRUE (window.hitAreas().wheelSwitch.isEmpty());
    EXPECT_TRUE (window.hitAreas().chips[RoutingDialog::mpePerNoteRow][0].isEmpty());
    press (window.hitAreas().chips[RoutingDialog::pitchWheelRow][3]);
    EXPECT_EQ (window.pitchWheelRange, 48);
    EXPECT_EQ (applies, 7);
    EXPECT_EQ (closes, 0);
}

TEST_F (RoutingWindow, TheChannelSteppersStayInsideOneToFifteenAndKeepLowBelowHigh)
{
    struct Case
    {
        int low, high, stepper, wantLow, wantHigh;
    };
    // Steppers 0 to 3 are low -, low +, high - and high +. A step that would leave 1..15 or put
    // low above high changes nothing, while equal values are allowed: 5-5 stays 5-5 on low +, but
    // 4-9 becomes 5-9. A stepper is still drawn at its limit, since press() fails on an empty
    // area.
    const Case cases[] = {
        { 1, 8, 0, 1, 8 },   // low "-" at 1
        { 3, 15, 3, 3, 15 }, // high "+" at 15
        { 5, 5, 1, 5, 5 },   // low "+" at high
        { 5, 5, 2, 5, 5 },   // high "-" at low
        { 4, 9, 0, 3, 9 },
        { 4, 9, 1, 5, 9 },
        { 4, 9, 2, 4, 8 },
        { 4, 9, 3, 4, 10 },
    };
    window.multiChannelOut = true;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.low) + "-" + juce::String (c.high) + " stepper " + juce::String (c.stepper));
        window.multiChannelLow = c.low;
        window.multiChannelHigh = c.high;
        show();
        press (window.hitAreas().steppers[(size_t) c.stepper]);
        EXPECT_EQ (window.multiChannelLow, c.wantLow);
        EXPECT_EQ (window.multiChannelHigh, c.wantHigh);
    }
}

TEST_F (RoutingWindow, TheRangeEditorTakesTwoDigitsAndClampsOnlyOnApply)
{
    struct Case
    {
        const char* typed; // 'A' Apply button, 'R' Return, 'C' Cancel, 'E' Escape, 'B' Backspace, 'O' press outside the card
        int want;
        int appliesWanted;
    };
    // Each string is typed into an emptied field. 99 is cut to 96 on Apply; zero or an empty text
    // keeps 48 and reports nothing. In 123R the third digit is dropped, giving 12, and in 7B5R
    // Backspace removes the 7, giving 5. Cancel, Escape and a press outside throw the 24 away.
    const Case cases[] = {
        { "99A", 96, 1 }, { "0A", 48, 0 }, { "A", 48, 0 }, { "123R", 12, 1 }, { "7B5R", 5, 1 },
        { "24C", 48, 0 }, { "24E", 48, 0 }, { "24O", 48, 0 }, { "00R", 48, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        window.outputMode = 0;
        window.mpeBendRange = 48;
        applies = 0;
        show();
        // Chip 4 doesn't set a value; it opens the editor on that row, filled with the current
        // range.
        press (window.hitAreas().chips[RoutingDialog::mpePerNoteRow][4]);
        ASSERT_EQ (window.editingRange, RoutingDialog::mpePerNoteRow);
        EXPECT_EQ (window.editText, "48");
        // Two Backspaces clear the prefilled 48; with two digits already there, new ones would be
        // refused.
        type (juce::KeyPress (juce::KeyPress::backspaceKey));
        type (juce::KeyPress (juce::KeyPress::backspaceKey));
        for (const char* k = c.typed; *k != 0; ++k)
        {
            if (*k >= '0' && *k <= '9')
                EXPECT_TRUE (typeDigit (*k));
            else if (*k == 'A')
                press (window.hitAreas().editorApply);
            else if (*k == 'C')
                press (window.hitAreas().editorCancel);
            else if (*k == 'O')
                pressAt ({ 3.0f, 3.0f });
            else
                EXPECT_TRUE (type (juce::KeyPress (*k == 'R' ? juce::KeyPress::returnKey
                                                   : *k == 'E' ? juce::KeyPress::escapeKey
                                                               : juce::KeyPress::backspaceKey)));
        }
        EXPECT_EQ (window.editingRange, -1);
        EXPECT_TRUE (window.editText.isEmpty());
        EXPECT_EQ (window.mpeBendRange, c.want);
        EXPECT_EQ (applies, c.appliesWanted);
    }
    EXPECT_EQ (closes, 0); // a press outside the editor's card closes only the editor
}

TEST_F (RoutingWindow, WhileTheEditorIsOpenOnlyItsButtonsCountAndEscapeClosesItFirst)
{
    show();
    press (window.hitAreas().chips[RoutingDialog::mpePerNoteRow][4]);
    // The top 10 px of the editor's card are pressed at their middle, away from Apply and Cancel.
    press (window.hitAreas().editorCard.withHeight (10.0f)); // on the card: nothing
    EXPECT_EQ (window.editingRange, RoutingDialog::mpePerNoteRow);
    EXPECT_TRUE (type (juce::KeyPress ('q', {}, 'q'))); // swallowed, not typed
    EXPECT_EQ (window.editText, "48");
    EXPECT_TRUE (type (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (window.editingRange, -1);
    EXPECT_EQ (closes, 0);
    EXPECT_EQ (window.outputMode, 0);
    EXPECT_TRUE (type (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (closes, 1);
    EXPECT_FALSE (type (juce::KeyPress ('a', {}, 'a'))); // other keys go on to the window
    // Escape with Ctrl neither closes the window nor is consumed, unlike on the MPE check's card.
    EXPECT_FALSE (type (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_EQ (closes, 1);
}

TEST_F (RoutingWindow, AWidgetThatIsNotShownCannotBePressed)
{
    window.setPage (2);
    show();
    // Copies, not references: later paints change the hit areas, and the test needs the places
    // where these widgets used to be.
    const auto rate = window.hitAreas().rates[4];
    const auto passthroughCard = window.hitAreas().passthroughCard;
    window.setPage (0);
    window.globalWheelEnabled = true;
    show();
    const auto wheelChip = window.hitAreas().chips[RoutingDialog::globalWheelRow][0];
    window.globalWheelEnabled = false;
    show();
    EXPECT_TRUE (window.hitAreas().chips[RoutingDialog::globalWheelRow][0].isEmpty());
    int rates = 0;
    window.onRateChanged = [&] (int) { ++rates; };
    // The remembered places are clicked with pressAt(), since the window's current areas for these
    // widgets can be empty and press() would fail on them.
    for (auto point : { rate.getCentre(), passthroughCard.getCentre(), wheelChip.getCentre() })
        pressAt (point);
    EXPECT_EQ (rates, 0);
    EXPECT_FALSE (window.passthrough);
    EXPECT_EQ (window.globalWheelRange, 2);
    EXPECT_EQ (closes, 0); // inside the panel on empty space: nothing
}

// Unlike the MPE check's card, the window calls onClose for each of these requests, so three
// presses on one window count as three.
TEST_F (RoutingWindow, CloseDoneAndAPressOutsideThePanelClose)
{
    show();
    press (window.hitAreas().close);
    press (window.hitAreas().done);
    pressAt (window.hitAreas().panel.getTopLeft() - juce::Point<float> (5.0f, 5.0f));
    EXPECT_EQ (closes, 3);
    int tabs = 0;
    window.onTabChanged = [&] (int) { ++tabs; };
    press (window.hitAreas().tabs[0]); // already shown: nothing reported
    press (window.hitAreas().tabs[2]);
    EXPECT_EQ (window.getPage(), 2);
    EXPECT_EQ (tabs, 1);
}

// A window lower than the panel shows it smaller, whole, Done inside; only below half its size
// does the panel scroll instead.
TEST_F (RoutingWindow, AWindowLowerThanThePanelShrinksItOrScrollsItAndDoneStaysReachable)
{
    window.setSize (900, 400);
    show();
    show(); // the panel grew to its content at the first paint
    EXPECT_FALSE (window.scrollable);
    EXPECT_LT (window.fitScale(), 1.0f);
    EXPECT_GE (window.hitAreas().panel.getY(), 0.0f);
    EXPECT_LE (window.hitAreas().done.getBottom(), 400.0f);
    press (window.hitAreas().done);
    EXPECT_EQ (closes, 1);

    window.setSize (900, 200);
    show();
    show();
    EXPECT_TRUE (window.scrollable);
    EXPECT_FLOAT_EQ (window.fitScale(), 0.5f);
    EXPECT_FLOAT_EQ (window.hitAreas().panel.getY(), 5.0f);
    EXPECT_GT (window.hitAreas().done.getBottom(), 200.0f);
    // Twenty notches are meant to overshoot; Done must still end up inside the window, so the
    // offset has to stop at its limit and not run past it.
    for (int i = 0; i < 20; ++i)
        input.wheel ({ 450, 100 }, 0.0f, -1.0f);
    show();
    EXPECT_LE (window.hitAreas().done.getBottom(), 200.0f);
    EXPECT_GE (window.hitAreas().done.getY(), 0.0f);
    press (window.hitAreas().done);
    EXPECT_EQ (closes, 2);

    // Once the panel fits again, the leftover scroll offset has to fall back to 0, or the panel
    // would be drawn shifted.
    window.setSize (900, 900);
    show();
    EXPECT_FALSE (window.scrollable);
    EXPECT_FLOAT_EQ (window.fitScale(), 1.0f);
    EXPECT_FLOAT_EQ (window.scrollOffset, 0.0f);
}

TEST (RoutingInputStatus, TheFirstMatchingRuleNamesTheRowsState)
{
    const auto accent = juce::Colour (0xff22c55e);
    struct Case
    {
        bool failed, enabled;
        int noteAge, anyAge;
        const char* text;
        bool glow;
    };
    // A failed port is named first, even when it's off, and glows only if enabled. An enabled port
    // is receiving while its last note is under 1200 ms old; from then on the age is shown in
    // whole seconds, so 1200 gives 1s and 5400 gives 5s. With no note (-1), anyAge under 3000
    // means idle, and 3000 or -1 means nothing yet. A disabled port is off however fresh its ages
    // are.
    const Case cases[] = {
        { true, true, 100, 100, "in use elsewhere", true },
        { true, false, -1, -1, "in use elsewhere", false },
        { false, true, 0, 0, "receiving", true },
        { false, true, 1199, 0, "receiving", true },
        { false, true, 1200, 0, "1s since last note", false },
        { false, true, 5400, 5400, "5s since last note", false },
        { false, true, -1, 2999, "connected, idle", false },
        { false, true, -1, 3000, "on - nothing yet", false },
        { false, true, -1, -1, "on - nothing yet", false },
        { false, false, 100, 100, "off", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        const auto status = RoutingDialog::inputStatus (c.failed, c.enabled, c.noteAge, c.anyAge, accent);
        EXPECT_EQ (status.text, c.text);
        EXPECT_EQ (status.glow, c.glow);
    }
}

TEST_F (RoutingWindow, SixInputsShowFourRowsAndTheWheelScrollsThemWithinBounds)
{
    window.setPage (1);
    for (int i = 0; i < 6; ++i)
        window.inputNames.add ("Port " + juce::String (i));
    show();
    // Collects each drawn row's device index, which differs from its place in the list once that
    // is scrolled.
    auto shownIndices = [this] {
        std::vector<int> indices;
        for (const auto& row : window.hitAreas().inputRows)
            indices.push_back (row.first);
        return indices;
    };
    EXPECT_EQ (shownIndices(), (std::vector<int> { 0, 1, 2, 3 }));
    const auto list = window.hitAreas().inputList.getCentre().toInt();
    input.wheel (list, 0.0f, -1.0f);
    show();
    EXPECT_EQ (shownIndices(), (std::vector<int> { 1, 2, 3, 4 }));
    // Five more notches would reach 6, but six inputs in four rows leave 6 - 4 = 2 as the furthest
    // start.
    for (int i = 0; i < 5; ++i)
        input.wheel (list, 0.0f, -1.0f);
    show();
    EXPECT_EQ (shownIndices(), (std::vector<int> { 2, 3, 4, 5 }));

    juce::StringArray toggled;
    window.onInputToggled = [&] (const juce::String& name, bool enable) { toggled.add (name + (enable ? " on" : " off")); };
    window.enabledInputs = { "Port 3" };
    // Still scrolled by two, row 1 is Port 3, which is enabled and so asks for off; row 0 is Port
    // 2, which asks for on.
    press (window.hitAreas().inputRows[1].second);
    press (window.hitAreas().inputRows[0].second);
    EXPECT_EQ (toggled, juce::StringArray ({ "Port 3 off", "Port 2 on" }));

    window.inputNames.clear(); // every device unplugged while scrolled down
    show();
    // The offset of 2 has to come back to 0 once the list is empty.
    EXPECT_EQ (window.inputScroll, 0);
    EXPECT_TRUE (window.hitAreas().inputRows.empty());
}

TEST_F (RoutingWindow, TheOutputTabsControlsReportTheirNewValues)
{
    window.setPage (2);
    window.showPerNoteBends = true;
    std::vector<int> rates;
    juce::Array<bool> passes, perNote;
    window.onRateChanged = [&] (int r) { rates.push_back (r); };
    window.onPassthroughChanged = [&] (bool on) { passes.add (on); };
    window.onPerNoteBendsChanged = [&] (bool on) { perNote.add (on); };
    show();
    for (size_t i = 0; i < RoutingDialog::rateChoices.size(); ++i)
        press (window.hitAreas().rates[i]);
    EXPECT_EQ (rates, (std::vector<int> { 0, 32, 64, 128, 256 }));
    const auto image = show();
    EXPECT_TRUE (looksSelected (image, window.hitAreas().rates[4].reduced (2.0f)));
    EXPECT_FALSE (looksSelected (image, window.hitAreas().rates[0].reduced (2.0f)));
    // Two presses report true and then false: the window flips its own copy, with the test writing
    // nothing back.
    press (window.hitAreas().passthroughCard);
    press (window.hitAreas().passthroughCard);
    press (window.hitAreas().perNoteCard);
    EXPECT_EQ (passes, juce::Array<bool> ({ true, false }));
    EXPECT_EQ (perNote, juce::Array<bool> ({ true }));

    window.setPage (1);
    window.showHostSection = false;
    show();
    EXPECT_TRUE (window.hitAreas().dawCard.isEmpty()); // a stand-alone app has no host to mute
    window.showHostSection = true;
    int mutes = 0;
    window.onHostMuteChanged = [&] { ++mutes; };
    show();
    press (window.hitAreas().dawCard);
    EXPECT_TRUE (window.hostMidiMuted);
    EXPECT_EQ (mutes, 1);
}

TEST_F (RoutingWindow, ThePortMenuListsTheNamesAsTheyWereAndForgetsAGoneWindow)
{
    // Held by a pointer so that the test can destroy this window while its menu is still open.
    auto owned = std::make_unique<RoutingDialog> (glimmerkey::prefs::Preferences::instance(), glimmerkey::prefs::ThemeStore::instance());
    auto& w = *owned;
    w.setSize (900, 700);
    w.setPage (2);
    w.outputNames = { "Synth", "Drums" };
    w.outputName = "Drums";
    juce::StringArray chosen;
    w.onOutputChosen = [&] (const juce::String& name) { chosen.add (name.isEmpty() ? "<none>" : name); };
    std::vector<std::function<void (int)>> pending;
    juce::StringArray items;
    // Takes the place of showing the popup: it records the items, a star marking the ticked one,
    // and keeps the result callback so that the test can answer later, as an asynchronous menu
    // would.
    w.presentMenu = [&] (const juce::PopupMenu& menu, juce::Rectangle<int>, std::function<void (int)> result) {
        items.clear();
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            items.add (it.getItem().text + (it.getItem().isTicked ? " *" : ""));
        pending.push_back (std::move (result));
    };
    test::ComponentBench bench (w);
    bench.render();
    bench.click (w.hitAreas().portBox.getCentre().toInt());
    EXPECT_EQ (items, juce::StringArray ({ "None - host only", "Synth", "Drums *" }));
    w.outputNames.clear(); // unplugged while the menu is open
    // Result ids start at 1 with the None item, so 3 is Drums. It's still reported by name though
    // outputNames is now empty, so the callback must keep the names from when the menu opened.
    pending.back() (3);
    pending.back() (1);
    pending.back() (0); // dismissed
    pending.back() (9); // beyond the list
    EXPECT_EQ (chosen, juce::StringArray ({ "Drums", "<none>", "<none>" }));

    bench.click (w.hitAreas().portBox.getCentre().toInt());
    owned.reset();
    // The callback outlives its window, so it has to notice that the window is gone before
    // touching it; chosen keeps its three entries.
    pending.back() (2); // the window is gone: nothing happens
    EXPECT_EQ (chosen.size(), 3);
}
