// A UI scale chosen in the Design panel reaches the window: the preference is stored, the editor
// grows or shrinks by the ratio of the scales (within its limits and the screen), the roll lays
// itself out at the new scale, and a resize veto keeps the window's size.
#include "editor/bench/EditorBench.h"
#include "editor/core/EditorViews.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/design/DesignActions.h"
#include "pianoroll/design/DesignState.h"
#include "prefs/Preferences.h"
#include "support/HostXErrorHandler.h"

#include <gtest/gtest.h>

namespace designuiscaletest
{
class DesignUiScale : public ::testing::Test
{
protected:
    DesignUiScale() : saved (glimmerkey::prefs::Preferences::instance()), bench (options()) {}
    ~DesignUiScale() override
    {
        static_cast<glimmerkey::prefs::SettingsValues&> (glimmerkey::prefs::Preferences::instance()) = saved;
    }

    static glimmerkey::test::EditorBench::Options options()
    {
        glimmerkey::test::EditorBench::Options o;
        o.width = 1000;
        o.height = 700;
        o.uiScalePercent = 100;
        return o;
    }
    const glimmerkey::pianoroll::RollContext& roll() { return bench.views().roll.context(); }

    glimmerkey::prefs::SettingsValues saved;
    glimmerkey::test::EditorBench bench;
};

TEST_F (DesignUiScale, AnotherScaleResizesTheEditorByTheRatio)
{
    auto& prefs = glimmerkey::prefs::Preferences::instance();
    ASSERT_EQ (prefs.uiScalePercent(), 100);
    glimmerkey::pianoroll::designactions::chooseUiScale (roll(), 100);
    EXPECT_EQ (bench.editor().getWidth(), 1000);
    glimmerkey::pianoroll::designactions::chooseUiScale (roll(), 125);
    EXPECT_EQ (prefs.uiScalePercent(), 125);
    EXPECT_EQ (bench.editor().getWidth(), 1250);
    EXPECT_EQ (bench.editor().getHeight(), 875);
    EXPECT_FLOAT_EQ (bench.views().roll.surface().uiScale(), 1.25f);
    glimmerkey::pianoroll::designactions::chooseUiScale (roll(), 75);
    EXPECT_EQ (bench.editor().getWidth(), 750);
    EXPECT_EQ (bench.editor().getHeight(), 525);
}

TEST_F (DesignUiScale, AVetoKeepsTheEditorsSizeButTheScaleIsStored)
{
    auto& design = bench.views().roll.registries().folderStates.get<glimmerkey::pianoroll::DesignState>();
    design.resizeVeto = [] { return true; };
    glimmerkey::pianoroll::designactions::chooseUiScale (roll(), 150);
    EXPECT_EQ (glimmerkey::prefs::Preferences::instance().uiScalePercent(), 150);
    EXPECT_EQ (bench.editor().getWidth(), 1000);
    EXPECT_EQ (bench.editor().getHeight(), 700);
}
} // namespace designuiscaletest

namespace designuiscaletest
{
TEST_F (DesignUiScale, InAHostALargerScaleGrowsTheEditorOnlyIntoTheRoomRightOfAndBelowIt)
{
    auto& editor = bench.editor();
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    if (displays.displays.isEmpty() || displays.getPrimaryDisplay()->userArea.getWidth() < 1400
        || displays.getPrimaryDisplay()->userArea.getHeight() < 1000)
        GTEST_SKIP() << "no display of at least 1400 x 1000";
    glimmerkey::test::installHostXErrorHandler(); // the editor's window is a real one under a bare X server
    const auto user = displays.getPrimaryDisplay()->userArea;
    // The host placed the plug-in's window 1100 px from the display's right edge.
    editor.setTopLeftPosition (user.getRight() - 1100, user.getY() + 20);
    editor.addToDesktop (0);
    editor.setVisible (true);

    glimmerkey::pianoroll::designactions::chooseUiScale (roll(), 125);
    EXPECT_EQ (glimmerkey::prefs::Preferences::instance().uiScalePercent(), 125);
    EXPECT_EQ (editor.getWidth(), 1100 - 8) << "1250 wanted: the editor ends 8 px inside the display";
    EXPECT_EQ (editor.getHeight(), 875);
    EXPECT_EQ (editor.getX(), user.getRight() - 1100) << "the host's place is kept";
    editor.removeFromDesktop();
}
} // namespace designuiscaletest
