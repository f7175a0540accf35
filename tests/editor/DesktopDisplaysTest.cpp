#include "editor/DesktopDisplays.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

TEST (DesktopDisplays, TheDesktopsDisplaysAreReadWithTheirAreas)
{
    const auto readings = glimmerkey::editor::readDesktopDisplays();
    if (readings.displays.empty())
        GTEST_SKIP() << "no display";
    int mains = 0;
    for (const auto& d : readings.displays)
    {
        EXPECT_FALSE (d.totalArea.isEmpty());
        EXPECT_TRUE (d.totalArea.contains (d.userArea));
        mains += d.isMain ? 1 : 0;
    }
    EXPECT_EQ (mains, 1);
}
