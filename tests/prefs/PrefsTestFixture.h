#pragma once

#include "platform/AppFolders.h"
#include "prefs/Preferences.h"
#include "prefs/ShortcutRegistry.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace glimmerkey::test
{
/** Points the per-user folders at a temporary root and starts every test from a fresh store. */
class PrefsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::AppFolders::overrideRootForTesting (temp.get());
        prefs::Preferences::resetForTesting();
    }

    void TearDown() override
    {
        platform::AppFolders::overrideRootForTesting ({});
    }

    juce::File settings() const { return prefs::Preferences::settingsFile(); }
    juce::String settingsText() const { return settings().loadFileAsString(); }
    juce::var settingsJson() const { return juce::JSON::parse (settingsText()); }

    /** Writes settings.json and starts the store again as a new process would. */
    void restartWith (const juce::String& json)
    {
        settings().replaceWithText (json);
        restart();
    }

    static void restart() { prefs::Preferences::resetForTesting(); }
    static prefs::Preferences& store() { return prefs::Preferences::instance(); }
    static prefs::ShortcutRegistry& registry() { return prefs::ShortcutRegistry::instance(); }

    TempFolder temp;
};
} // namespace glimmerkey::test
