#include "editor/bench/EditorBench.h"

#include "editor/bench/DrawnTexts.h"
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

#include <algorithm>
#include <memory>
#include <vector>

namespace glimmerkey::test
{
void (*EditorBench::afterProcessorMade)() = nullptr;

EditorBench::EditorBench() : EditorBench (Options {})
{
}

namespace
{
/** The benches alive now, the oldest first: the process-wide settings are the newest one's. */
std::vector<EditorBench*>& liveBenches()
{
    static std::vector<EditorBench*> benches;
    return benches;
}

} // namespace

EditorBench::EditorBench (Options o) : options (std::move (o)), previousWrapper (juce::PluginHostType::jucePlugInClientCurrentWrapperType)
{
    liveBenches().push_back (this);
    applyProcessSettings();
    if (options.settingsFile.has_value())
        prefs::Preferences::settingsFile().replaceWithText (*options.settingsFile);
    if (options.prepareFolders)
        options.prepareFolders();
    prefs::Preferences::resetForTesting();
    editor::registerWindowParts();

    proc = std::make_unique<GlimmerkeyAudioProcessor>();
    if (afterProcessorMade != nullptr)
        afterProcessorMade();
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
    restoreProcessSettings();
}

void EditorBench::applyProcessSettings()
{
    platform::AppFolders::overrideRootForTesting (temp.get());
    editor::DisplayQuery::overrideForTesting (options.displays);
    if (options.standalone)
        juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Standalone;
}

void EditorBench::restoreProcessSettings()
{
    // Benches do not always go in the reverse of the order they came: a fixture's bench replaced
    // by a new one (the new one is made before the old one goes), a test's own bench beside a
    // fixture's. A bench that gave back what it found when it went out of turn would leave its
    // settings (a stand-alone wrapper type, its deleted folder, its displays) to every later test
    // of the process: a plug-in editor's twin would lay its header out as the stand-alone app's.
    auto& benches = liveBenches();
    const auto self = std::find (benches.begin(), benches.end(), this);
    if (self == benches.end())
        return;
    if (self + 1 != benches.end())
    {
        // A newer bench is in force: it gives back, when it goes, what this one found.
        (*(self + 1))->previousWrapper = previousWrapper;
        benches.erase (self);
        return;
    }
    benches.erase (self);
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = previousWrapper;
    if (benches.empty())
    {
        editor::DisplayQuery::overrideForTesting (std::nullopt);
        platform::AppFolders::overrideRootForTesting ({});
    }
    else
    {
        // The bench below is in force again: its folder and displays, not the system's.
        benches.back()->applyProcessSettings();
    }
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

void EditorBench::paintForReport()
{
    report.clear();
    window->setPaintReport (&report);
    paintWithoutPixels (*window);
    window->setPaintReport (nullptr);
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
