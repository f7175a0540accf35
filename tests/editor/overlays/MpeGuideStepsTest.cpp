#include "views/routing/MpeGuideDialog.h"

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
        MpeGuideDialog dialog ("Synth", c.text);
        EXPECT_EQ (dialog.getSteps(), c.steps);
        EXPECT_EQ (dialog.isNoMpeGuide(), c.noMpe);
    }
}

TEST (MpeGuideSteps, ReturnAndEscapeCloseButNotReturnWithCtrl)
{
    MpeGuideDialog dialog ("Synth", "One, Two");
    int closes = 0;
    dialog.onClose = [&closes] { ++closes; };
    EXPECT_TRUE (dialog.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (dialog.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (dialog.keyPressed (juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_FALSE (dialog.keyPressed (juce::KeyPress ('a')));
    EXPECT_EQ (closes, 2);
}
