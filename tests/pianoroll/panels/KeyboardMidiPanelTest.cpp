// The "Computer Keyboard" panel opened from the roll: from the keyboard banner's press, placed in
// the roll's corner, and switching, shifting and closing the roll's own keyboard MIDI.
#include "pianoroll/core/RollState.h"
#include "pianoroll/paint/Banners.h"
#include "pianoroll/panels/KeyboardMidiDialog.h"
#include "pianoroll/panels/KeyboardMidiPanel.h"
#include "prefs/Preferences.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using pianoroll::KeyboardMidiDialog;

namespace
{
KeyboardMidiDialog* panelIn (juce::Component& roll)
{
    for (auto* child : roll.getChildren())
        if (auto* panel = dynamic_cast<KeyboardMidiDialog*> (child); panel != nullptr && panel->isVisible())
            return panel;
    return nullptr;
}

struct RollWithPanel : ::testing::Test
{
    test::RollBench bench { test::RollBench::Options { 1000, 600, 1.0f, true } };

    /** Presses a control of the panel where the user sees it. */
    void press (KeyboardMidiDialog& panel, juce::Rectangle<float> control)
    {
        ASSERT_FALSE (control.isEmpty());
        bench.input().click (panel.getBounds().getTopLeft() + control.getCentre().toInt());
    }
    bool sent (bool noteOn)
    {
        for (const auto& m : bench.postedMidi())
            if (noteOn ? m.isNoteOn() : m.isNoteOff())
                return true;
        return false;
    }
};
} // namespace

TEST_F (RollWithPanel, TheBannerOpensThePanelInTheRollsCornerAndOnlyWhileItShows)
{
    auto& state = bench.state();
    const auto banner = [&] { return pianoroll::keyboardBannerBounds (state, bench.geometry()); };
    state.overlays.computerKeyboardMidi = false;
    bench.render();
    EXPECT_TRUE (banner().isEmpty());
    EXPECT_EQ (panelIn (bench.roll()), nullptr);

    state.overlays.computerKeyboardMidi = true;
    bench.render();
    ASSERT_FALSE (banner().isEmpty());
    bench.pressAt (banner().getCentre().toInt());
    bench.release();
    auto* panel = panelIn (bench.roll());
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (1000 - 380 - 20, 600 - 420 - 70, 380, 420));

    // A second open raises the same panel; the help overlay goes.
    state.panels.helpShown = true;
    pianoroll::keyboardmidipanel::open (bench.roll().context());
    EXPECT_EQ (panelIn (bench.roll()), panel);
    EXPECT_FALSE (state.panels.helpShown);
}

TEST_F (RollWithPanel, ThePanelSwitchesShiftsAndClosesTheRollsKeyboardMidi)
{
    auto& state = bench.state();
    pianoroll::keyboardmidipanel::open (bench.roll().context());
    auto* panel = panelIn (bench.roll());
    ASSERT_NE (panel, nullptr);
    bench.render();

    press (*panel, panel->layout().toggle);
    EXPECT_TRUE (state.audition.keyboardMidiOn);
    EXPECT_TRUE (state.overlays.computerKeyboardMidi); // and the banner says so
    bench.postedMidi();
    EXPECT_TRUE (bench.typeKey ("Z"));
    EXPECT_TRUE (sent (true));

    const int before = state.quick.keyboardOctave;
    press (*panel, panel->layout().octaveUp);
    EXPECT_EQ (state.quick.keyboardOctave, before + 1);
    EXPECT_TRUE (sent (false)); // the held key's note ended before the octave moved
    for (int i = 0; i < 12; ++i)
        press (*panel, panel->layout().octaveUp);
    EXPECT_EQ (state.quick.keyboardOctave, 8);

    press (*panel, panel->layout().toggle);
    EXPECT_FALSE (state.audition.keyboardMidiOn);
    EXPECT_FALSE (state.overlays.computerKeyboardMidi);

    press (*panel, panel->layout().close);
    EXPECT_EQ (panelIn (bench.roll()), nullptr);
    EXPECT_EQ (pianoroll::keyboardmidipanel::openPanel (bench.roll().context()), nullptr);
    pianoroll::keyboardmidipanel::open (bench.roll().context()); // opens afresh
    EXPECT_NE (panelIn (bench.roll()), nullptr);
}
