#include "editor/GlimmerkeyAudioProcessorEditor.h"
#include "editor/services/OnlineServices.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "prefs/Preferences.h"
#include "prefs/ShortcutRegistry.h"
#include "prefs/ThemeStore.h"

#include <gtest/gtest.h>

using namespace glimmerkey;

namespace
{
struct RecordingToasts : platform::ToastSink
{
    juce::StringArray shown;
    void showToast (const juce::String& text, int) override { shown.add (text); }
};
} // namespace

TEST (EditorServices, AWindowBuiltOverFakesUsesThemAndReachesTheProcessorThroughItsInterface)
{
    GlimmerkeyAudioProcessor processor;
    processor.arrangement().clear();

    platform::TimeSource clock;
    RecordingToasts toasts;
    platform::FileChooserPresenter files;
    platform::JobRegistry jobs;
    const editor::EditorServices services { processor, prefs::Preferences::instance(), prefs::ThemeStore::instance(),
                                            prefs::ShortcutRegistry::instance(), clock, toasts, files, jobs,
                                            editor::OnlineServices::processWide() };
    GlimmerkeyAudioProcessorEditor window (processor, services);

    EXPECT_EQ (&window.getServices().toasts, &toasts);
    EXPECT_EQ (&window.getServices().processor, static_cast<processor::WindowFacingProcessor*> (&processor));
    EXPECT_EQ (window.getAudioProcessor(), &processor);
    // Opening the window gives the playlist its pattern again.
    EXPECT_EQ (processor.arrangement().patterns().size(), 1u);

    window.getServices().toasts.showToast ("Copied 4 notes");
    EXPECT_EQ (toasts.shown, juce::StringArray ("Copied 4 notes"));
}

TEST (EditorServices, TheWindowTheHostOpensHasTheRealServices)
{
    GlimmerkeyAudioProcessor processor;
    GlimmerkeyAudioProcessorEditor window (processor, processor);
    const auto& services = window.getServices();
    EXPECT_EQ (&services.preferences, &prefs::Preferences::instance());
    EXPECT_EQ (&services.themes, &prefs::ThemeStore::instance());
    EXPECT_EQ (&services.shortcuts, &prefs::ShortcutRegistry::instance());
    EXPECT_EQ (&services.processor.getMainSequence(), &processor.getMainSequence());
    services.toasts.showToast ("dropped until the window shows toasts"); // must not crash
}
