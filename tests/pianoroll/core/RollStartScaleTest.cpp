// A roll made while the user's stored UI scale is not 100 % draws at that scale from the start,
// as the window's header does, and follows it again when its services are linked.
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "platform/AppFolders.h"
#include "prefs/Preferences.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace glimmerkey;

TEST (RollStartScale, TheRollOpensAtTheStoredScale)
{
    test::TempFolder folder;
    platform::AppFolders::overrideRootForTesting (folder.get());
    prefs::Preferences::resetForTesting();
    auto& preferences = prefs::Preferences::instance();
    preferences.uiScale = 150;
    preferences.uiScaleChosen = true;
    {
        model::NoteSequence notes;
        PianoRollEditor roll (&notes);
        EXPECT_FLOAT_EQ (roll.surface().uiScale(), 1.5f);
        const float header = roll.state.header.headerHeight;

        preferences.uiScale = 75;
        roll.linkServices ({});
        EXPECT_FLOAT_EQ (roll.surface().uiScale(), 0.75f);
        EXPECT_LT (roll.state.header.headerHeight, header) << "the header rows follow the scale";
    }
    platform::AppFolders::overrideRootForTesting ({});
    prefs::Preferences::resetForTesting();
}
