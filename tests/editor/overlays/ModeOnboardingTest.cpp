/*
 * Checks the first-run question between MPE and pitch wheel: what answers it, what the answer sets
 * and how the dialog fits its window. One test goes through the editor, so a card press is
 * followed to the processor's mode, the pill and a reopened window. The other builds the dialog
 * alone and reads the answer from onChoose.
 */
#include "editor/bench/EditorBench.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "editor/core/EditorViews.h"
#include "processor/ProcessorSettings.h"
#include "views/routing/ModeOnboardingDialog.h"

#include <gtest/gtest.h>

using namespace glimmerkey;

namespace
{
// Searches the window's children, so it also tells whether the dialog is really on show; a hidden
// one counts as none.
ModeOnboardingDialog* shownOnboarding (test::EditorBench& bench)
{
    for (auto* child : bench.editor().getChildren())
        if (auto* dialog = dynamic_cast<ModeOnboardingDialog*> (child); dialog != nullptr && dialog->isVisible())
            return dialog;
    return nullptr;
}
} // namespace

TEST (ModeOnboarding, OnlyACardPressChoosesAndThePillTakesTheModesValues)
{
    test::EditorBench bench;
    auto& settings = bench.processor().processorSettings();
    // Set before the choice, so the pill has a value to take over: it reads 12st afterwards.
    settings.monoBendRange.store (12);
    bench.editor().showModeOnboarding();
    auto* dialog = shownOnboarding (bench);
    ASSERT_NE (dialog, nullptr);

    bench.input().click ({ 3, 3 }); // outside the cards
    // False means the dialog did not use the key, so Escape cannot dismiss the question
    // unanswered.
    EXPECT_FALSE (bench.input().pressKey (juce::KeyPress (juce::KeyPress::escapeKey), dialog));
    EXPECT_EQ (shownOnboarding (bench), dialog);
    EXPECT_FALSE (dialog->mpeCard.isEmpty());

    bench.input().click (dialog->pitchWheelCard.getCentre().toInt());
    EXPECT_EQ (settings.midiOutputMode.load(), 1);
    EXPECT_EQ (bench.views().outputModePill.currentText(), "PW: 12st");
    bench.runPostedMessages();
    EXPECT_EQ (shownOnboarding (bench), nullptr);

    // The processor outlives its window and remembers the answer.
    bench.reopenWindow(); // chosen in this instance: not asked again
    bench.editor().showModeOnboarding();
    EXPECT_EQ (shownOnboarding (bench), nullptr);
}

TEST (ModeOnboarding, ThePanelShrinksWithASmallWindowAndTheCardsWithIt)
{
    struct Case
    {
        int width, height;
        float panelWidth, panelHeight;
    };
    // A roomy window gives the full 720 by 520; a small one leaves 32 less than its own size: 600
    // becomes 568, and 400 becomes 368.
    const Case cases[] = { { 1400, 850, 720.0f, 520.0f }, { 600, 850, 568.0f, 520.0f }, { 1400, 400, 720.0f, 368.0f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        const auto panel = ModeOnboardingDialog::panelFor ({ 0, 0, c.width, c.height }, 1.0f);
        EXPECT_FLOAT_EQ (panel.getWidth(), c.panelWidth);
        EXPECT_FLOAT_EQ (panel.getHeight(), c.panelHeight);
        ModeOnboardingDialog dialog { glimmerkey::prefs::Preferences::instance(), glimmerkey::prefs::ThemeStore::instance() };
        dialog.setSize (c.width, c.height);
        // Two equal cards share what 76 of margins and gap leave: 322 each in a panel of 720, 246
        // in one of 568.
        EXPECT_FLOAT_EQ (dialog.mpeCard.getWidth(), (c.panelWidth - 76.0f) / 2.0f);
        EXPECT_TRUE (panel.contains (dialog.pitchWheelCard));
        // Starts at -1 because 0 is itself an answer, MPE.
        int chosen = -1;
        dialog.onChoose = [&chosen] (int mode) { chosen = mode; };
        test::ComponentBench (dialog).click (dialog.mpeCard.getCentre().toInt());
        EXPECT_EQ (chosen, 0);
    }
}
