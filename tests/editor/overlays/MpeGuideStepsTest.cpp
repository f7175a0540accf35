#include "views/routing/MpeGuideDialog.h"
#include "prefs/ThemeStore.h"

#include "prefs/Preferences.h"
#include "support/ComponentBench.h"

#include <gtest/gtest.h>

TEST (MpeGuideSteps, GuideTextsBecomeNumberedSteps)
{
    const juce::String unit = juce::String::charToString ((juce::juce_wchar) 0x1f);
    struct Case
    {
        juce::String text;
        juce::StringArray steps;
        bool noMpe;
    };
    const Case cases[] = {
        { "No MPE support -- basic MIDI only",
          { "Switch to Pitchwheel mode in MIDI Settings", "Set the plugin's pitch bend range to match Glimmerkey's Pitch Wheel range" },
          true },
        { "No MPE -- use Pitch Wheel mode, Edit > Pro Edit > Common: set Bend Range Up and Down to match your Pitch Wheel range in MIDI Settings",
          { "No MPE -- use Pitch Wheel mode", "Edit > Pro Edit > Common: set Bend Range Up and Down to match your Pitch Wheel range in MIDI Settings" },
          true },
        { "Open Global, then MPE" + unit + "Set bend to 48, then save" + unit, { "Open Global, then MPE", "Set bend to 48, then save" }, false },
        { " , ,  ,", { " , ,  ," }, false },
        { "", { "" }, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        MpeGuideDialog dialog (glimmerkey::prefs::Preferences::instance(), glimmerkey::prefs::ThemeStore::instance(), "Synth", c.text);
        EXPECT_EQ (dialog.getSteps(), c.steps);
        EXPECT_EQ (dialog.isNoMpeGuide(), c.noMpe);
    }
}

TEST (MpeGuideSteps, ReturnAndEscapeCloseButNotReturnWithCtrl)
{
    MpeGuideDialog dialog (glimmerkey::prefs::Preferences::instance(), glimmerkey::prefs::ThemeStore::instance(), "Synth", "One, Two");
    int closes = 0;
    dialog.onClose = [&closes] { ++closes; };
    EXPECT_TRUE (dialog.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (dialog.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (dialog.keyPressed (juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_FALSE (dialog.keyPressed (juce::KeyPress ('a')));
    EXPECT_EQ (closes, 2);
}

TEST (MpeGuideCard, CardGrowsWithItsStepsAndKeepsItsFloor)
{
    glimmerkey::prefs::Preferences::resetForTesting();
    MpeGuideDialog shortGuide (glimmerkey::prefs::Preferences::instance(), glimmerkey::prefs::ThemeStore::instance(), "Synth", "One");
    shortGuide.setSize (1000, 800);
    auto card = shortGuide.layout();
    // One short step: the card keeps its 200-unit floor, centred, 540 wide.
    EXPECT_FLOAT_EQ (card.card.getHeight(), 200.0f);
    EXPECT_FLOAT_EQ (card.card.getWidth(), 540.0f);
    EXPECT_EQ (card.card.getCentre(), juce::Point<float> (500.0f, 400.0f));
    EXPECT_EQ (shortGuide.subtitle(), "MPE SETUP GUIDE");

    const juce::String longStep = "Open the synth's global settings page and find the MPE section near the bottom of the list, then "
                                  "switch it on, set the pitch bend range of its member channels to forty-eight semitones and save";
    MpeGuideDialog longGuide (glimmerkey::prefs::Preferences::instance(), glimmerkey::prefs::ThemeStore::instance(), "Synth", "One" + juce::String::charToString (0x1f) + longStep);
    longGuide.setSize (1000, 800);
    card = longGuide.layout();
    ASSERT_EQ (card.rows.size(), 2u);
    EXPECT_GT (card.rows[1].getHeight(), card.rows[0].getHeight()); // the long step wraps
    EXPECT_FLOAT_EQ (card.rows[0].getY(), card.card.getY() + 74.0f);
    EXPECT_FLOAT_EQ (card.ok.getY(), card.rows[1].getBottom() + 8.0f);
    EXPECT_LT (card.ok.getBottom(), card.card.getBottom());
    EXPECT_FLOAT_EQ (card.ok.getCentreX(), card.card.getCentreX());
}

TEST (MpeGuideCard, CrossOkAndOutsideCloseButTheCardDoesNot)
{
    glimmerkey::prefs::Preferences::resetForTesting();
    MpeGuideDialog dialog (glimmerkey::prefs::Preferences::instance(), glimmerkey::prefs::ThemeStore::instance(), "Synth", "No MPE -- use Pitch Wheel mode, then match the range");
    dialog.setSize (900, 700);
    EXPECT_EQ (dialog.subtitle(), "PITCH WHEEL SETUP");
    int closes = 0;
    dialog.onClose = [&closes] { ++closes; };
    glimmerkey::test::ComponentBench bench (dialog);
    const auto card = dialog.layout();
    struct Case
    {
        const char* where;
        juce::Point<float> at;
        int closesAfter;
    };
    const Case cases[] = {
        { "card body", card.rows[0].getCentre(), 0 },
        { "heading", card.heading.getCentre(), 0 },
        { "close cross", card.close.getCentre(), 1 },
        { "OK", card.ok.getCentre(), 2 },
        { "veil outside the card", { 10.0f, 10.0f }, 3 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.where);
        bench.click (c.at.roundToInt());
        EXPECT_EQ (closes, c.closesAfter);
    }
}
