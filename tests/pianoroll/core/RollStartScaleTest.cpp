// A roll made while the user's stored UI scale is not 100 % draws at that scale from the start,
// as the window's header does.
#include "model/NoteSequence.h"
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
    model::NoteSequence notes;
    const float plainHeader = PianoRollEditor (&notes).state.header.headerHeight;
    preferences.uiScale = 150;
    preferences.uiScaleChosen = true;
    {
        PianoRollEditor roll (&notes);
        EXPECT_FLOAT_EQ (roll.surface().uiScale(), 1.5f);
        EXPECT_GT (roll.state.header.headerHeight, plainHeader) << "the header rows follow the scale";
        // Linking the window's services keeps the scale the roll has.
        roll.linkServices ({});
        EXPECT_FLOAT_EQ (roll.surface().uiScale(), 1.5f);
    }
    platform::AppFolders::overrideRootForTesting ({});
    prefs::Preferences::resetForTesting();
}
