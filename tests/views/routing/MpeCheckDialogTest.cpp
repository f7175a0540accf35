// The MPE check's card: its rows, its buttons in label order, and how it closes (once).
#include "views/routing/MpeCheckDialog.h"
#include "prefs/ThemeStore.h"

#include "prefs/Preferences.h"
#include "support/ComponentBench.h"

#include <gtest/gtest.h>

using namespace glimmerkey;

namespace
{
// GoogleTest builds a fresh fixture for each test, so actions and closes start empty and the card
// starts with two rows and two action buttons.
struct CheckCard : ::testing::Test
{
    MpeCheckDialog card { glimmerkey::prefs::Preferences::instance(), glimmerkey::prefs::ThemeStore::instance() };
    test::ComponentBench input { card };
    std::vector<int> actions;
    int closes = 0;

    CheckCard()
    {
        prefs::Preferences::resetForTesting();
        card.setSize (1000, 700);
        card.onAction = [this] (int i) { actions.push_back (i); };
        card.onClose = [this] { ++closes; };
        card.setContent ("MPE check: Synth", { { "MPE is on.", MpeCheckDialog::Kind::good }, { "Hint", MpeCheckDialog::Kind::hint } },
                         { "Match bend range (2)", "Check again" });
        input.render();
    }
};
} // namespace

TEST_F (CheckCard, ButtonsReadInLabelOrderWithCloseOnTheirLeft)
{
    const auto first = card.buttonArea ("Match bend range (2)"), second = card.buttonArea ("Check again"),
               close = card.buttonArea ("Close");
    ASSERT_FALSE (first.isEmpty() || second.isEmpty() || close.isEmpty());
    EXPECT_LT (close.getRight(), first.getX());
    EXPECT_LT (first.getRight(), second.getX());
    EXPECT_FLOAT_EQ (second.getRight(), card.cardArea().getRight() - 18.0f);
    EXPECT_FLOAT_EQ (close.getWidth(), 72.0f);

    // The right button is clicked first, so the expected { 1, 0 } shows that onAction gets the
    // label's index, not the order of clicks; neither press closes the card.
    input.click (second.getCentre().toInt());
    input.click (first.getCentre().toInt());
    EXPECT_EQ (actions, (std::vector<int> { 1, 0 }));
    EXPECT_EQ (closes, 0);
}

TEST_F (CheckCard, ItClosesOnceFromCloseTheBackdropOrEscapeButNotFromTheCard)
{
    input.click (card.cardArea().getTopLeft().toInt() + juce::Point<int> (200, 30)); // the card's empty area
    EXPECT_EQ (closes, 0);
    // Ctrl+Escape is consumed like the plain letter below but doesn't count as Escape, so closes
    // stays 0.
    EXPECT_TRUE (input.pressKey (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::ctrlModifier, 0), &card));
    EXPECT_TRUE (input.pressKey (juce::KeyPress ('a', {}, 'a'), &card)); // consumed: the card is modal
    EXPECT_EQ (closes, 0);
    input.click ({ 3, 3 }); // the backdrop
    EXPECT_EQ (closes, 1);
    // Escape is still consumed after the close, yet onClose isn't called again.
    EXPECT_TRUE (input.pressKey (juce::KeyPress (juce::KeyPress::escapeKey), &card));
    input.click (card.buttonArea ("Close").getCentre().toInt());
    card.close();
    EXPECT_EQ (closes, 1); // later requests are ignored
}

TEST_F (CheckCard, AWorkingRowTurnsTheSpinnerAndARowGrowsWithItsText)
{
    EXPECT_FALSE (card.isAnimating());
    // No action labels are passed, so "Check again" loses its area while Close stays; the working
    // row switches the animation on before the next paint.
    card.setContent ("Checking Synth...", { { "Listening", MpeCheckDialog::Kind::working } }, {});
    EXPECT_TRUE (card.isAnimating());
    EXPECT_TRUE (card.buttonArea ("Check again").isEmpty());
    input.render();
    const auto shortCard = card.cardArea();
    EXPECT_FALSE (card.buttonArea ("Close").isEmpty());

    struct Case
    {
        juce::String text;
        int lines;
    };
    // At 480 px and scale 1 a line break starts a new line, 3 x 27 = 81 characters wrap to two,
    // and 1080 characters stop at four, the most a row grows to.
    const Case cases[] = {
        { "Short", 1 },
        { "Short\nwith a break", 2 },
        { juce::String::repeatedString ("A long finding that wraps. ", 3), 2 },
        { juce::String::repeatedString ("A long finding that wraps. ", 40), 4 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text.substring (0, 20));
        EXPECT_EQ (MpeCheckDialog::rowLines (c.text, 480.0f, 1.0f), c.lines);
    }
    card.setContent ("Checking Synth...", { { cases[3].text, MpeCheckDialog::Kind::problem } }, {});
    EXPECT_FALSE (card.isAnimating());
    input.render();
    // Both cards have one row and no action buttons, so their heights differ just by the row's
    // text: four lines against one, 3 x 18 = 54 px more.
    EXPECT_FLOAT_EQ (card.cardArea().getHeight() - 3.0f * 18.0f, shortCard.getHeight());
}
