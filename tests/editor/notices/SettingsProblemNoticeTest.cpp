// A settings file with a value of the wrong kind: the window says once that those settings are
// back to their defaults (and the old file is kept beside the new one), in front of the first-run
// dialog that opens with it, until the user has read it and pressed OK.
#include "editor/bench/EditorBench.h"
#include "editor/core/EditorParts.h"
#include "editor/notices/SettingsResetNotice.h"
#include "editor/overlays/StartupDialogs.h"
#include "prefs/Preferences.h"
#include "support/FileSizeLimit.h"
#include "support/MessagePump.h"
#include "views/routing/ModeOnboardingDialog.h"

#include <gtest/gtest.h>

using glimmerkey::test::EditorBench;

TEST (SettingsProblemNotice, TheWindowSaysOnceInFrontOfTheFirstRunDialogThatWrongValuesWereResetUntilRead)
{
    EditorBench::Options options;
    options.standalone = true;
    options.settingsFile = R"({"uiScale": "abc", "sessionId": "kept"})";
    EditorBench bench (options);
    auto& startup = bench.parts().startup;
    auto& window = bench.editor();
    startup.showModeOnboarding(); // the first-run question of a new sketch
    ASSERT_NE (startup.onboardingDialog(), nullptr);

    std::vector<glimmerkey::editor::SettingsResetNotice*> seen;
    for (int tick = 0; tick < 120; ++tick) // four seconds: a banner would have faded by now
    {
        bench.tick();
        if (auto* notice = startup.settingsNotice(); notice != nullptr && (seen.empty() || seen.back() != notice))
            seen.push_back (notice);
    }
    ASSERT_EQ (seen.size(), 1u) << "said once, and still there";
    auto* notice = startup.settingsNotice();
    ASSERT_NE (notice, nullptr);
    EXPECT_TRUE (notice->detailText().contains ("uiScale")) << notice->detailText();
    EXPECT_TRUE (notice->isVisible());
    const auto inFront = [&] {
        // Nothing the window shows lies over it (the window's corner grip keeps its own corner).
        for (int i = window.getIndexOfChildComponent (notice) + 1; i < window.getNumChildComponents(); ++i)
            if (auto* above = window.getChildComponent (i); above->isVisible() && above->getBounds().intersects (notice->getBounds()))
                return false;
        return true;
    };
    EXPECT_TRUE (inFront());
    EXPECT_GT (window.getIndexOfChildComponent (notice), window.getIndexOfChildComponent (startup.onboardingDialog()));
    EXPECT_FALSE (notice->getBounds().intersects (startup.onboardingDialog()->pitchWheelCard.toNearestInt()))
        << "the answers of the dialog stay free to press";

    // A dialog opened later goes behind it too.
    startup.showWhatsNew (false);
    bench.tick();
    EXPECT_TRUE (inFront());
    startup.closeWhatsNew();

    // Read: OK takes it away for good.
    notice->okButton().onClick();
    glimmerkey::test::runPostedMessages();
    bench.tick (5);
    EXPECT_EQ (startup.settingsNotice(), nullptr);

    glimmerkey::prefs::Preferences::instance().save(); // as the first change of a setting does
    const auto folder = glimmerkey::prefs::Preferences::settingsFile().getParentDirectory();
    EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false, "settings.json.bad-*").size(), 1);
}

// Every change saves the settings: onto a full disk the saves failed and nothing was said.
TEST (SettingsProblemNotice, SettingsTheDiskCannotHoldAreSaidOnceUntilASaveSucceeds)
{
    EditorBench bench;
    auto& prefs = glimmerkey::prefs::Preferences::instance();
    bench.tick();
    juce::StringArray told;
    const auto tickAndRead = [&] {
        bench.tick();
        const auto title = bench.views().roll.currentWarningTitle();
        if (title.isNotEmpty() && (told.isEmpty() || told[told.size() - 1] != title + bench.views().roll.currentWarningDetail()))
            told.add (title + bench.views().roll.currentWarningDetail());
    };
    {
        const glimmerkey::test::FileSizeLimit fullDisk (64);
        prefs.save();
        prefs.save();
        for (int i = 0; i < 5; ++i)
            tickAndRead();
    }
    ASSERT_EQ (told.size(), 1) << told.joinIntoString ("; ");
    EXPECT_TRUE (told[0].startsWith ("Settings could not be saved")) << told[0];
    EXPECT_TRUE (told[0].endsWith ("They stay as they are until Glimmerkey closes.")) << told[0];

    // A save that is written ends the run; the next failure is said again.
    prefs.save();
    for (int i = 0; i < 3; ++i)
        tickAndRead();
    EXPECT_EQ (told.size(), 1);
    EXPECT_EQ (prefs.takeSaveProblem(), juce::String());
}
