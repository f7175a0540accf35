#include "editor/bench/EditorBench.h"

#include "editor/core/EditorParts.h"
#include "editor/frame/DisplayQuery.h"
#include "editor/overlays/StartupDialogs.h"
#include "pianoroll/panels/HelpCard.h"
#include "editor/WindowRegistration.h"
#include "platform/AppFolders.h"
#include "prefs/Preferences.h"
#include "prefs/ShortcutRegistry.h"
#include "prefs/ThemeStore.h"
#include "support/MessagePump.h"

namespace glimmerkey::test
{
EditorBench::EditorBench() : EditorBench (Options {})
{
}

EditorBench::EditorBench (Options o) : options (std::move (o)), previousWrapper (juce::PluginHostType::jucePlugInClientCurrentWrapperType)
{
    platform::AppFolders::overrideRootForTesting (temp.get());
    if (options.settingsFile.has_value())
        prefs::Preferences::settingsFile().replaceWithText (*options.settingsFile);
    prefs::Preferences::resetForTesting();
    editor::registerWindowParts();
    editor::DisplayQuery::overrideForTesting (options.displays);
    if (options.standalone)
        juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Standalone;

    proc = std::make_unique<GlimmerkeyAudioProcessor>();
    if (options.restoredState.has_value())
        proc->setStateInformation (options.restoredState->getData(), (int) options.restoredState->getSize());

    // The processor's own start-up picks a scale for the screen; the bench's wins.
    auto& prefs = prefs::Preferences::instance();
    prefs.runningAsPlugin = false;
    prefs.uiScale = options.uiScalePercent;
    prefs.showQuickStartOnOpen = options.helpCardAtStart;
    pianoroll::helpcard::resetProcessForTesting();

    client = std::make_unique<editor::ServiceClient> (options.onlineServices, nullptr, prefs);
    news = std::make_unique<editor::NewsFeed> (options.onlineServices, temp.get(), prefs);
    online = std::make_unique<editor::OnlineServices> (editor::OnlineServices { *client, *news, [this] (const juce::String& address) {
                                                                                   links.add (address);
                                                                                   return true;
                                                                               } });
    services = std::make_unique<editor::EditorServices> (editor::EditorServices { *proc, prefs, prefs::ThemeStore::instance(),
                                                                                  prefs::ShortcutRegistry::instance(), fakeClock,
                                                                                  recordedToasts, fileChoosers,
                                                                                  options.jobs != nullptr ? *options.jobs : jobs, *online });
    openWindow();
}

EditorBench::~EditorBench()
{
    componentBench.reset();
    window.reset();
    news.reset();
    client.reset();
    proc.reset();
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = previousWrapper;
    editor::DisplayQuery::overrideForTesting (std::nullopt);
    platform::AppFolders::overrideRootForTesting ({});
}

void EditorBench::openWindow()
{
    window = std::make_unique<GlimmerkeyAudioProcessorEditor> (*proc, *services);
    window->setVisible (true); // as a host does; without a desktop peer it stays off screen
    componentBench = std::make_unique<ComponentBench> (*window);
    if (! options.keepOpeningSize)
        resize (options.width, options.height);
}

void EditorBench::closeWindow()
{
    componentBench.reset();
    window.reset();
}

void EditorBench::reopenWindow()
{
    closeWindow();
    openWindow();
}

void EditorBench::resize (int width, int height)
{
    window->setSize (width, height);
}

void EditorBench::tick (int count)
{
    for (int i = 0; i < count; ++i)
    {
        fakeClock.advance (33);
        window->getParts().timer.tick();
    }
}

juce::Image EditorBench::render()
{
    report.clear();
    window->setPaintReport (&report);
    auto image = componentBench->render();
    window->setPaintReport (nullptr);
    return image;
}

void EditorBench::runPostedMessages()
{
    test::runPostedMessages();
}

void EditorBench::answerFirstRun()
{
    runPostedMessages();
    proc->stateStore().onboardingChoiceReceived = true;
    window->getParts().startup.closeModeOnboarding();
    runPostedMessages();
}
} // namespace glimmerkey::test
