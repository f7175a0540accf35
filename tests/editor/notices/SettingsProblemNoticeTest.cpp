// A settings file with a value of the wrong kind: the window says once, when the roll shows, that
// those settings are back to their defaults and the old file is kept beside the new one.
#include "editor/bench/EditorBench.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollState.h"
#include "prefs/Preferences.h"

#include <gtest/gtest.h>

using glimmerkey::test::EditorBench;

TEST (SettingsProblemNotice, TheRollSaysOnceThatWrongValuesWereReset)
{
    EditorBench::Options options;
    options.standalone = true;
    options.settingsFile = R"({"uiScale": "abc", "sessionId": "kept"})";
    EditorBench bench (options);
    const auto& banner = bench.views().roll.state.panels.warning;
    int shown = 0;
    float alpha = banner.alpha;
    for (int tick = 0; tick < 60; ++tick)
    {
        bench.tick();
        if (banner.title == "Some settings were reset" && banner.alpha > alpha)
            ++shown;
        alpha = banner.alpha;
    }
    EXPECT_EQ (shown, 1);
    EXPECT_TRUE (banner.detail.contains ("uiScale")) << banner.detail;
    glimmerkey::prefs::Preferences::instance().save(); // as the first change of a setting does
    const auto folder = glimmerkey::prefs::Preferences::settingsFile().getParentDirectory();
    EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false, "settings.json.bad-*").size(), 1);
}
