// The custom pitch division dialog as a user meets it: opened from the Tuning Snap modal's CUSTOM
// button or the grid menu's custom entry over the whole roll, typed into, answered by Return,
// Apply, Escape, Cancel or a click outside its card, and what the grid then holds.
#include "TuningSnapFixture.h"

#include "pianoroll/menus/GridSettingsMenu.h"
#include "pianoroll/tuning/PitchDivisionDialog.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "support/ComponentBench.h"

using namespace glimmerkey;
using glimmerkey::test::ComponentBench;
using glimmerkey::test::TuningSnapRoll;
using pianoroll::PitchDivisionDialog;

namespace
{
class PitchDivisionDialogs : public TuningSnapRoll
{
protected:
    PitchDivisionDialog* open() { return folder().divisionDialog.dialog.getComponent(); }

    /** Opens the dialog the way the Tuning Snap modal's CUSTOM button does. */
    PitchDivisionDialog* openFromModal()
    {
        pianoroll::tuningactions::openModal (ctx());
        const auto l = layout();
        pressAt (l.edoButtons.back().bounds);
        return open();
    }

    void type (const juce::String& keys)
    {
        for (auto c : keys)
            bench.input().pressKey (juce::KeyPress (c, {}, c), &open()->field());
    }

    juce::Point<int> centreOf (juce::Component& child) { return bench.roll().getLocalArea (&child, child.getLocalBounds()).getCentre(); }

    /** Pixels of the hint row drawn in the warning red. */
    int redHintPixels()
    {
        auto* d = open();
        const auto l = d->layoutMetrics();
        const auto card = d->cardBounds();
        const auto row = juce::Rectangle<float> (card.getX() + l.margin, card.getY() + l.hintTop, l.cardWidth - 2 * l.margin, l.hintHeight);
        const auto image = bench.render();
        return ComponentBench::countPixels (image, row.toNearestInt(), [] (juce::Colour c) {
            return c.getRed() > 180 && c.getGreen() < 110 && c.getBlue() < 110;
        });
    }
};
} // namespace

TEST_F (PitchDivisionDialogs, TheModalsCustomButtonOpensItOverTheRollWithTheDivisionSelected)
{
    auto* d = openFromModal();
    ASSERT_NE (d, nullptr) << "CUSTOM opened no dialog";
    EXPECT_EQ (d->getParentComponent(), &bench.roll());
    EXPECT_EQ (d->getBounds(), bench.roll().getLocalBounds());
    EXPECT_EQ (d->field().getText(), "12");
    EXPECT_EQ (d->field().getHighlightedText(), "12");
    EXPECT_EQ (redHintPixels(), 0);
    keepPicture (bench.render(), "pitch-division-dialog");

    // At scale 1 the card is at least 380 wide, centred, and at 45 % of the free height.
    const auto card = d->cardBounds();
    EXPECT_GE (card.getWidth(), 380.0f);
    EXPECT_NEAR (card.getCentreX(), bench.roll().getWidth() * 0.5f, 0.5f);
    EXPECT_NEAR (card.getY(), (bench.roll().getHeight() - card.getHeight()) * 0.45f, 0.5f);
    // Apply sits left of Cancel, both inside the card's right margin.
    EXPECT_LT (d->apply().getRight(), d->cancel().getX());
    EXPECT_NEAR ((float) d->cancel().getRight(), card.getRight() - d->layoutMetrics().margin, 1.0f);

    // Typing replaces the selection; only digits go in, at most three.
    type ("7");
    EXPECT_EQ (d->field().getText(), "7");
    type ("x-");
    EXPECT_EQ (d->field().getText(), "7");
    type ("999");
    EXPECT_EQ (d->field().getText(), "799");
    EXPECT_GT (redHintPixels(), 20) << "799 is out of range: the hint turns red";
    keepPicture (bench.render(), "pitch-division-dialog-out-of-range");

    // Resizing the roll takes the dialog along.
    bench.roll().setSize (900, 600);
    EXPECT_EQ (d->getBounds(), juce::Rectangle<int> (0, 0, 900, 600));
}

TEST_F (PitchDivisionDialogs, EachAnswerSetsTheGridOnlyWithinTwoTo128)
{
    struct Case
    {
        const char* how;
        juce::String typed;
        int expectedEdo;
    };
    const Case cases[] = {
        { "return", "19", 19 }, { "apply", "31", 31 },  { "apply", "", 12 },      { "return", "1", 12 },
        { "apply", "129", 12 }, { "escape", "19", 12 }, { "cancel", "19", 12 },   { "outside", "19", 12 },
        { "inside", "19", 12 }, { "apply", "128", 128 }, { "return", "2", 2 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.how) + " with \"" + c.typed + "\"");
        bench.state().grid.edo = 12;
        auto* d = openFromModal();
        ASSERT_NE (d, nullptr);
        juce::Component::SafePointer<PitchDivisionDialog> alive (d);
        d->field().setText (c.typed, true);
        const juce::String how (c.how);
        if (how == "return")
            bench.input().pressKey (juce::KeyPress (juce::KeyPress::returnKey), &d->field());
        else if (how == "escape")
            bench.input().pressKey (juce::KeyPress (juce::KeyPress::escapeKey), &d->field());
        else if (how == "apply")
            bench.input().click (centreOf (d->apply()));
        else if (how == "cancel")
            bench.input().click (centreOf (d->cancel()));
        else if (how == "outside")
            bench.input().click ({ 4, 4 });
        else
            bench.input().click (d->cardBounds().getTopLeft().toInt() + juce::Point<int> (6, 6));
        test::runPostedMessages(); // the field's Return and Escape arrive as posted messages
        EXPECT_EQ (bench.state().grid.edo, c.expectedEdo);
        if (how == "inside")
        {
            // A press on the card itself answers nothing; the dialog is still open.
            ASSERT_NE (alive.getComponent(), nullptr);
            EXPECT_TRUE (d->isVisible());
            EXPECT_FALSE (d->isFinished());
            d->finish (-1);
            EXPECT_EQ (d->getParentComponent(), nullptr);
            test::runPostedMessages();
        }
        EXPECT_EQ (alive.getComponent(), nullptr) << "the dialog leaves the roll and deletes itself";
        EXPECT_EQ (folder().divisionDialog.dialog.getComponent(), nullptr);
        pianoroll::tuningactions::closeModal (ctx());
    }
}

TEST_F (PitchDivisionDialogs, ASecondAnswerAfterTheFirstReportsNothing)
{
    auto* d = new PitchDivisionDialog (12, prefs::Preferences::instance(), prefs::ThemeStore::instance());
    std::vector<int> results;
    d->onResult = [&] (int r) { results.push_back (r); };
    bench.roll().addAndMakeVisible (d);
    d->finish (19);
    d->finish (-1);
    d->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (results, std::vector<int> { 19 });
    test::runPostedMessages();
}

TEST_F (PitchDivisionDialogs, TheGridMenusCustomEntryOpensTheSameDialog)
{
    bench.state().grid.edo = 19;
    pianoroll::gridSettingsMenu::apply (ctx(), pianoroll::gridSettingsMenu::customPitchDivision);
    ASSERT_NE (open(), nullptr);
    EXPECT_EQ (open()->field().getText(), "19");
    // Opening it again replaces the open one rather than stacking a second.
    auto* first = open();
    pianoroll::gridSettingsMenu::apply (ctx(), pianoroll::gridSettingsMenu::customPitchDivision);
    EXPECT_TRUE (first->isFinished());
    int dialogs = 0;
    for (auto* child : bench.roll().getChildren())
        dialogs += dynamic_cast<PitchDivisionDialog*> (child) != nullptr ? 1 : 0;
    EXPECT_EQ (dialogs, 1);
    test::runPostedMessages();
}
