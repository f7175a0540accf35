#pragma once
// A plug-in format of the test's own, registered next to VST3 in a host's format manager: its
// plug-ins live in this process, say on which thread they were destroyed and run a test's code
// inside their own calls (where a real plug-in may run a modal loop of its own).
#include "support/SilentProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

namespace glimmerkey::test
{
/** What the test sees of the fake plug-ins a format made. */
struct FakePluginLife
{
    std::atomic<int> created { 0 };
    std::atomic<int> destroyed { 0 };
    /** The thread the last one was destroyed on. */
    std::thread::id destroyedOn;
    /** Run inside the plug-in's prepareToPlay, then forgotten. */
    std::function<void()> onPrepare;
    /** Run inside a host's change of the plug-in's "MPE Enable" parameter, then forgotten. */
    std::function<void()> onMpeSwitch;
};

/** A stereo instrument or effect with one "MPE Enable" switch. */
class FakePlugin final : public SilentProcessor<juce::AudioPluginInstance>
{
public:
    FakePlugin (std::shared_ptr<FakePluginLife> l, const juce::PluginDescription& d)
        : SilentProcessor<juce::AudioPluginInstance> (BusesProperties()
                                                          .withInput ("In", juce::AudioChannelSet::stereo(), true)
                                                          .withOutput ("Out", juce::AudioChannelSet::stereo(), true)),
          life (std::move (l)), description (d)
    {
        addHostedParameter (std::make_unique<Switch> (*life));
        ++life->created;
    }

    ~FakePlugin() override
    {
        life->destroyedOn = std::this_thread::get_id();
        ++life->destroyed;
    }

    const juce::String getName() const override { return description.name; }
    void fillInPluginDescription (juce::PluginDescription& out) const override { out = description; }
    void prepareToPlay (double, int) override { runOnce (life->onPrepare); }

    static void runOnce (std::function<void()>& hook)
    {
        if (auto run = std::exchange (hook, {}))
            run();
    }

private:
    struct Switch final : HostedParameter
    {
        explicit Switch (FakePluginLife& l) : life (l) {}
        float getValue() const override { return value; }
        void setValue (float newValue) override
        {
            value = newValue;
            runOnce (life.onMpeSwitch);
        }
        float getDefaultValue() const override { return 0.0f; }
        juce::String getName (int) const override { return "MPE Enable"; }
        juce::String getLabel() const override { return {}; }
        float getValueForText (const juce::String& text) const override { return text.getFloatValue(); }
        juce::String getParameterID() const override { return "mpe"; }

        FakePluginLife& life;
        float value = 0.0f;
    };

    std::shared_ptr<FakePluginLife> life;
    const juce::PluginDescription description;
};

/** Lists one plug-in, named after the file, in any file ending in ".fake", and makes it at once. */
class FakePluginFormat final : public juce::AudioPluginFormat
{
public:
    explicit FakePluginFormat (std::shared_ptr<FakePluginLife> l) : life (std::move (l)) {}

    static juce::String formatName() { return "GkFake"; }

    static juce::PluginDescription describe (const juce::String& file)
    {
        juce::PluginDescription d;
        d.name = juce::File (file).getFileNameWithoutExtension();
        d.descriptiveName = d.name;
        d.pluginFormatName = formatName();
        d.fileOrIdentifier = file;
        d.isInstrument = true;
        d.numInputChannels = 2;
        d.numOutputChannels = 2;
        d.uniqueId = d.deprecatedUid = 0x6b66;
        return d;
    }

    juce::String getName() const override { return formatName(); }
    void findAllTypesForFile (juce::OwnedArray<juce::PluginDescription>& results, const juce::String& file) override
    {
        if (fileMightContainThisPluginType (file))
            results.add (new juce::PluginDescription (describe (file)));
    }
    bool fileMightContainThisPluginType (const juce::String& file) override { return file.endsWithIgnoreCase (".fake"); }
    juce::String getNameOfPluginFromIdentifier (const juce::String& file) override { return describe (file).name; }
    bool pluginNeedsRescanning (const juce::PluginDescription&) override { return false; }
    bool doesPluginStillExist (const juce::PluginDescription&) override { return true; }
    bool canScanForPlugins() const override { return false; }
    bool isTrivialToScan() const override { return true; }
    juce::StringArray searchPathsForPlugins (const juce::FileSearchPath&, bool, bool) override { return {}; }
    juce::FileSearchPath getDefaultLocationsToSearch() override { return {}; }
    bool requiresUnblockedMessageThreadDuringCreation (const juce::PluginDescription&) const override { return false; }

private:
    void createPluginInstance (const juce::PluginDescription& d, double, int, PluginCreationCallback done) override
    {
        done (std::make_unique<FakePlugin> (life, d), {});
    }

    std::shared_ptr<FakePluginLife> life;
};
} // namespace glimmerkey::test
