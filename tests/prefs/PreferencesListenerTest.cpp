/*
 * Follows one listener through a setter that saves, then through a save after its removal.
 */
#include "PrefsTestFixture.h"

namespace
{
struct CountingListener : glimmerkey::prefs::Preferences::Listener
{
    int saves = 0;
    bool flagSeen = false;
    void preferencesSaved() override
    {
        ++saves;
        // Read from the shared store inside the callback, to show that the new value is already in
        // place when listeners are told.
        flagSeen = glimmerkey::prefs::Preferences::instance().clapNoteExpressions;
    }
};

using PreferencesListeners = glimmerkey::test::PrefsTest;
} // namespace

TEST_F (PreferencesListeners, HearEverySaveAfterTheFileIsWrittenUntilRemoved)
{
    CountingListener listener;
    store().addListener (&listener);
    store().setClapNoteExpressions (true);
    EXPECT_EQ (listener.saves, 1);
    EXPECT_TRUE (listener.flagSeen);
    EXPECT_TRUE (settingsJson()["clapNoteExpressions"]);

    store().removeListener (&listener);
    store().save();
    EXPECT_EQ (listener.saves, 1);
}
