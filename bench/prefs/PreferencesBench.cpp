#include "platform/AppFolders.h"
#include "prefs/Preferences.h"
#include "prefs/SettingsKeys.h"
#include "prefs/ThemeStore.h"

#include <benchmark/benchmark.h>

namespace
{
/** Points the store at a temporary folder for the length of one benchmark. */
struct TemporarySettings
{
    TemporarySettings()
    {
        folder.createDirectory();
        glimmerkey::platform::AppFolders::overrideRootForTesting (folder);
        glimmerkey::prefs::Preferences::resetForTesting();
    }
    ~TemporarySettings()
    {
        glimmerkey::platform::AppFolders::overrideRootForTesting ({});
        folder.deleteRecursively();
    }

    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("gk-bench-", "", false);
};
} // namespace

// Views save after every change: a whole rewrite of settings.json through a temporary file.
static void BM_PreferencesSave (benchmark::State& state)
{
    TemporarySettings settings;
    auto& prefs = glimmerkey::prefs::Preferences::instance();
    for (auto _ : state)
    {
        prefs.pitchBendRange = prefs.pitchBendRange == 48 ? 24 : 48;
        prefs.save();
    }
}
BENCHMARK (BM_PreferencesSave)->Unit (benchmark::kMicrosecond);

// Reading every key of a full settings file (start-up cost).
static void BM_SettingsKeysRead (benchmark::State& state)
{
    glimmerkey::prefs::SettingsValues values;
    const auto json = juce::JSON::parse (juce::JSON::toString (juce::var (glimmerkey::prefs::SettingsKeys::write (values).get()), true));
    for (auto _ : state)
    {
        glimmerkey::prefs::SettingsValues loaded;
        glimmerkey::prefs::SettingsKeys::read (loaded, json);
        benchmark::DoNotOptimize (loaded.uiScale);
    }
}
BENCHMARK (BM_SettingsKeysRead)->Unit (benchmark::kMicrosecond);

// Views ask for derived colours while painting.
static void BM_ThemeDerivedColours (benchmark::State& state)
{
    const auto& themes = glimmerkey::prefs::ThemeStore::instance();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize (themes.surfaceRaised());
        benchmark::DoNotOptimize (themes.buttonHighlight (juce::Colours::grey));
        benchmark::DoNotOptimize (themes.contrastText());
    }
}
BENCHMARK (BM_ThemeDerivedColours);
