// The stand-alone app. It answers the command line before any window exists: "--selftest" checks
// a new processor, writes the result and ends the process without ever opening a display, so the
// check runs the same on a machine with no X server as on a desktop. Every other start opens the
// usual stand-alone window around the plug-in.
#include <juce_audio_plugin_client/utility/juce_IncludeModuleHeaders.h>
#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include "InputSync.h"
#include "platform/FreeHeapGiveBack.h"
#include "platform/HeapArenas.h"
#include "processor/ProcessorSelfTest.h"
#include "processor/StandaloneAudioDevice.h"
#include "processor/standalone/KeptStateKeeper.h"
#include "processor/standalone/KeptStateStartup.h"
#include "processor/standalone/SilentClockDevice.h"

#include <atomic>
#include <csignal>
#include <functional>
#include <utility>

namespace
{
using glimmerkey::processor::standalone::KeptStateFiles;
using glimmerkey::processor::standalone::KeptStateKeeper;
using glimmerkey::processor::standalone::KeptStateSource;

/** Set by SIGTERM and SIGHUP (a session that ends, a terminal that closes): the app quits as if
    the user closed its window, keeping its state. */
volatile std::sig_atomic_t quitSignalled = 0;

extern "C" void noteQuitSignal (int)
{
    quitSignalled = 1;
}

/** Keeps the sketch across restarts as a stand-alone instrument does: whenever what the plug-in
    saves has changed, it goes into the kept files beside the app's settings (where the next start
    reads it), written on a thread of the keeper's own, so an app that is killed, or a machine that
    goes down, loses no more than the last moments. It also turns a quit signal into the app's own
    quit. The settings file itself holds only the window's and the devices' few values: a state
    that earlier versions kept there is dropped once the kept files hold it. */
class StateKeeper final : private juce::Timer
{
public:
    StateKeeper (juce::StandalonePluginHolder& h, juce::PropertiesFile& s, std::function<void()> q)
        : holder (h), settings (s), keeper (KeptStateFiles (s.getFile())), quit (std::move (q))
    {
        keeper.onSketchKept = [this] { forgetStateInSettings(); };
        if (auto* source = currentSource())
            keeper.start (*source);
        // An earlier version kept the sketch in the settings: the kept files take it over now.
        if (settings.containsKey (settingsStateKey))
            keeper.markUnkept();
        startTimer (pollMs);
    }

    ~StateKeeper() override { stopTimer(); }

    /** Writes what changed now (the window closes, the app quits). */
    void keepNow()
    {
        if (auto* source = currentSource())
            keeper.keepNow (*source, juce::Time::getMillisecondCounter());
    }

    /** Where the JUCE wrapper keeps a plug-in's state in the settings. */
    static constexpr const char* settingsStateKey = "filterState";

private:
    static constexpr int pollMs = 250;

    KeptStateSource* currentSource() const { return dynamic_cast<KeptStateSource*> (holder.processor.get()); }

    void timerCallback() override
    {
        if (quitSignalled != 0)
        {
            quitSignalled = 0;
            quit();
            return;
        }
        if (auto* source = currentSource())
            keeper.tick (*source, juce::Time::getMillisecondCounter());
    }

    void forgetStateInSettings()
    {
        if (! settings.containsKey (settingsStateKey))
            return;
        settings.removeValue (settingsStateKey);
        settings.saveIfNeeded();
    }

    juce::StandalonePluginHolder& holder;
    juce::PropertiesFile& settings;
    KeptStateKeeper keeper;
    std::function<void()> quit;
};

/** The wrapper's window, whose close button quits through the app (which keeps the state) rather
    than writing the whole state into the settings file as the wrapper's own does. */
class AppWindow final : public juce::StandaloneFilterWindow
{
public:
    template <typename... Args>
    explicit AppWindow (Args&&... args) : juce::StandaloneFilterWindow (std::forward<Args> (args)...)
    {
        takeSystemTitleBar();
    }

    void closeButtonPressed() override
    {
        if (auto* app = juce::JUCEApplicationBase::getInstance())
            app->systemRequestedQuit();
    }

private:
    /** The wrapper made the window with a drawn frame around the editor, sized and placed for it.
        The system's title bar is taken here, before the window first shows: taking it later makes
        a new desktop window, which drops what a window manager had just done with the old one
        and the input sent to it meanwhile. The editor keeps its size and the window its place. */
    void takeSystemTitleBar()
    {
        if (isUsingNativeTitleBar())
            return;
        auto* content = getContentComponent();
        const auto place = getPosition();
        const auto contentArea = content != nullptr ? content->getBounds() : getLocalBounds();
        setUsingNativeTitleBar (true);
        setBounds (contentArea.withPosition (place));
    }
};

class GlimmerkeyStandaloneApp : public juce::JUCEApplication
{
public:
    GlimmerkeyStandaloneApp()
    {
        // Before the helper pools start: a thread that allocated before keeps an arena of its own.
        glimmerkey::platform::limitHeapArenasToUsableCpus();
        // The app's heap is its own: a big release may hand its free pages back.
        glimmerkey::platform::allowFreeHeapGiveBack();
        juce::PropertiesFile::Options options;
        options.applicationName = getApplicationName();
        options.filenameSuffix = ".settings";
        options.folderName = "~/.config";
        appProperties.setStorageParameters (options);
    }

    const juce::String getApplicationName() override { return juce::CharPointer_UTF8 (JucePlugin_Name); }
    const juce::String getApplicationVersion() override { return JucePlugin_VersionString; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted (const juce::String&) override {}

    void initialise (const juce::String&) override
    {
        const auto arguments = getCommandLineParameterArray();
        if (glimmerkey::processor::ProcessorSelfTest::isRequested (arguments))
        {
            runSelfTest (arguments);
            return;
        }

        offerKeptState (*appProperties.getUserSettings());
        mainWindow = std::make_unique<AppWindow> (
            getApplicationName(),
            juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
            appProperties.getUserSettings(), false, juce::String(), nullptr,
            juce::Array<juce::StandalonePluginHolder::PluginInOuts>());
        // Without a sound card no device calls the processor, and play, the playhead and live
        // takes would stand still: a silent clock stands in for it.
        if (auto* holder = mainWindow->pluginHolder.get())
        {
            const auto savedSetup = appProperties.getUserSettings()->getXmlValue ("audioSetup");
            glimmerkey::processor::silentclock::openWhenNeeded (holder->deviceManager, savedSetup.get());
        }
        mainWindow->setVisible (true);
        if (auto* holder = mainWindow->pluginHolder.get())
            stateKeeper = std::make_unique<StateKeeper> (*holder, *appProperties.getUserSettings(), [this] { systemRequestedQuit(); });
        std::signal (SIGTERM, noteQuitSignal);
        std::signal (SIGHUP, noteQuitSignal);
        // Closed unless a window test started the app.
        inputSync = glimmerkey::entry::openInputSyncWhenAsked();

        // The voice panel names the microphone and opens the device settings from its input button.
        auto& device = glimmerkey::processor::StandaloneAudioDevice::instance();
        device.inputName = [] {
            auto* holder = juce::StandalonePluginHolder::getInstance();
            auto* open = holder != nullptr ? holder->deviceManager.getCurrentAudioDevice() : nullptr;
            if (open == nullptr || open->getActiveInputChannels().isZero())
                return juce::String();
            return open->getName();
        };
        device.showSettings = [] {
            if (auto* holder = juce::StandalonePluginHolder::getInstance())
                holder->showAudioSettingsDialog();
        };
    }

    void shutdown() override
    {
        // Every way out keeps the state: the close button and a quit signal come through
        // systemRequestedQuit, a quit that JUCE makes of Ctrl+C in a terminal does not. The
        // editor closes before the last keep, not with the window after it: what it finishes as
        // it closes (a voice take whose notes are not printed yet, the view it hands back) is
        // part of the sketch kept. The sound stops first, as the wrapper's window does it, so a
        // take still capturing ends where the app quit.
        if (mainWindow != nullptr)
        {
            if (auto* holder = mainWindow->pluginHolder.get())
                holder->stopPlaying();
            mainWindow->clearContentComponent();
        }
        if (stateKeeper != nullptr)
            stateKeeper->keepNow();
        stateKeeper = nullptr;
        glimmerkey::processor::StandaloneAudioDevice::instance() = {};
        inputSync = nullptr;
        mainWindow = nullptr;
        appProperties.saveIfNeeded();
    }

    void systemRequestedQuit() override
    {
        if (stateKeeper != nullptr)
            stateKeeper->keepNow();

        // An open modal box gets the chance to close first; the quit is asked again shortly.
        if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
        {
            juce::Timer::callAfterDelay (100, [] {
                if (auto* app = juce::JUCEApplicationBase::getInstance())
                    app->systemRequestedQuit();
            });
            return;
        }
        quit();
    }

private:
    /** Reads the kept files before the plug-in exists, so it starts on them (an earlier version's
        state in the settings is not read then). What a write cut short left beside them goes. */
    static void offerKeptState (juce::PropertiesFile& settings)
    {
        const KeptStateFiles files (settings.getFile());
        files.removeLeftovers();
        auto kept = files.read();
        if (kept.sketch.isEmpty())
            return;
        settings.removeValue (StateKeeper::settingsStateKey);
        glimmerkey::processor::standalone::offerKeptState (std::move (kept.sketch), std::move (kept.view));
    }

    void runSelfTest (const juce::StringArray& arguments)
    {
        using glimmerkey::processor::ProcessorSelfTest;
        int code = 1;
        {
            auto processor = juce::createPluginFilterOfType (juce::AudioProcessor::wrapperType_Standalone);
            if (processor != nullptr)
                code = ProcessorSelfTest::report (ProcessorSelfTest::run (*processor),
                                                  ProcessorSelfTest::outputFile (arguments));
        }
        setApplicationReturnValue (code);
        quit();
    }

    juce::ApplicationProperties appProperties;
    std::unique_ptr<AppWindow> mainWindow;
    std::unique_ptr<StateKeeper> stateKeeper;
    std::unique_ptr<glimmerkey::entry::InputSync> inputSync;
};
} // namespace

juce::JUCEApplicationBase* juce_CreateApplication();
juce::JUCEApplicationBase* juce_CreateApplication()
{
    return new GlimmerkeyStandaloneApp();
}
