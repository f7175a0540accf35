// Loads the built VST3 bundle through JUCE's own VST3 host, as a DAW would.
#include "processor/GlimmerkeyAudioProcessor.h"
#include "state/RichSketch.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include "support/PlayingTransport.h"
#include "processor/Vst3HostState.h"
#include "processor/state/ViewStateSchema.h"

#include <gtest/gtest.h>

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

#include <atomic>
#include <cmath>
#include <set>
#include <string>

namespace
{
juce::File builtBundle()
{
    // <bundle>.vst3/Contents/x86_64-linux/<name>.so
    return juce::File (GK_VST3_BINARY).getParentDirectory().getParentDirectory().getParentDirectory();
}

struct HostedPlugin
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> descriptions;
    std::unique_ptr<juce::AudioPluginInstance> instance;

    HostedPlugin()
    {
        format.findAllTypesForFile (descriptions, builtBundle().getFullPathName());
        if (descriptions.isEmpty())
            return;
        juce::String error;
        instance = format.createInstanceFromDescription (*descriptions[0], 48000.0, 512, error);
    }
};
} // namespace

TEST (Vst3Host, ReportsItsNamesVersionAndCategory)
{
    ASSERT_TRUE (builtBundle().isDirectory()) << builtBundle().getFullPathName();
    HostedPlugin host;
    ASSERT_EQ (host.descriptions.size(), 1);
    const auto& d = *host.descriptions[0];
    EXPECT_EQ (d.name, "Glimmerkey MIDI FX");
    EXPECT_EQ (d.manufacturerName, "Brantwell");
    EXPECT_EQ (d.version, "0.9.101");
    EXPECT_TRUE (d.category.startsWith ("Fx")) << d.category;
    EXPECT_FALSE (d.isInstrument);
}

TEST (Vst3Host, ProcessesBlocksSilentlyAndRoundTripsState)
{
    HostedPlugin host;
    ASSERT_NE (host.instance, nullptr);
    auto& plugin = *host.instance;

    EXPECT_EQ (plugin.getBusCount (false), 1);
    EXPECT_EQ (plugin.getBus (false, 0)->getName(), "Output");

    plugin.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> audio (juce::jmax (2, plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels()), 512);
    juce::MidiBuffer midi;
    for (int block = 0; block < 8; ++block)
    {
        for (int ch = 0; ch < audio.getNumChannels(); ++ch)
            juce::FloatVectorOperations::fill (audio.getWritePointer (ch), 0.5f, audio.getNumSamples());
        plugin.processBlock (audio, midi);
        EXPECT_EQ (audio.getMagnitude (0, audio.getNumSamples()), 0.0f);
    }

    juce::MemoryBlock state;
    plugin.getStateInformation (state);
    ASSERT_GT (state.getSize(), 0u);
    plugin.setStateInformation (state.getData(), (int) state.getSize());
    juce::MemoryBlock again;
    plugin.getStateInformation (again);
    EXPECT_EQ (state, again);

    plugin.releaseResources();
}

namespace
{
/** The host's transport: playing from the start at 120 bpm, moved on by each block, as a DAW hands
    it to a VST3 plug-in at 48 kHz: with its time in samples, which the framework's VST3 hosting
    needs in every position. */
struct PlayingHead : glimmerkey::test::PlayingTransport
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        auto info = PlayingTransport::getPosition();
        info->setTimeInSamples ((juce::int64) std::llround (ppq * 60.0 / 120.0 * 48000.0));
        return info;
    }
};

using glimmerkey::test::asVst3HostState;

/** Where two documents first differ, as a path of tags and the attribute or child count there;
    empty when they are the same. A state compared whole says only that it differs. */
std::string firstDifference (const juce::XmlElement& a, const juce::XmlElement& b, const juce::String& path = {})
{
    const auto here = path + "/" + a.getTagName();
    if (a.getTagName() != b.getTagName())
        return (here + " against " + b.getTagName()).toStdString();
    for (int i = 0; i < juce::jmax (a.getNumAttributes(), b.getNumAttributes()); ++i)
    {
        const auto name = i < a.getNumAttributes() ? a.getAttributeName (i) : b.getAttributeName (i);
        if (a.getStringAttribute (name) != b.getStringAttribute (name) || a.hasAttribute (name) != b.hasAttribute (name))
            return (here + " @" + name + ": \"" + a.getStringAttribute (name).substring (0, 200) + "\" against \""
                    + b.getStringAttribute (name).substring (0, 200) + "\"")
                .toStdString();
    }
    if (a.getNumAttributes() != b.getNumAttributes())
        return (here + ": " + juce::String (a.getNumAttributes()) + " attributes against " + juce::String (b.getNumAttributes())).toStdString();
    if (a.getNumChildElements() != b.getNumChildElements())
        return (here + ": " + juce::String (a.getNumChildElements()) + " children against " + juce::String (b.getNumChildElements())).toStdString();
    if (a.isTextElement() && a.getText() != b.getText())
        return (here + ": text differs").toStdString();
    for (int i = 0; i < a.getNumChildElements(); ++i)
        if (auto difference = firstDifference (*a.getChildElement (i), *b.getChildElement (i), here); ! difference.empty())
            return difference;
    return {};
}

/** Takes out of a state the window's own keys, which the plug-in's entry declares and this
    program, built without the window, does not know: a save made after the plug-in applied the
    restore writes them, one that answers with the restore still pending does not. Only keys at
    the value a window that never opened gives them go; any other value is kept for the compare. */
void dropUnopenedWindowKeys (juce::XmlElement& state, const juce::XmlElement& known)
{
    const auto& schema = glimmerkey::processor::state::ViewStateSchema::instance();
    for (int i = state.getNumAttributes(); --i >= 0;)
    {
        const auto name = state.getAttributeName (i);
        const auto value = state.getAttributeValue (i);
        if (! known.hasAttribute (name) && schema.find (name) < 0 && (value.isEmpty() || value == "0"))
            state.removeAttribute (name);
    }
}

std::unique_ptr<juce::XmlElement> pluginDocument (const juce::MemoryBlock& hostState)
{
    const auto pluginState = glimmerkey::test::pluginStateInVst3HostState (hostState);
    if (pluginState.isEmpty())
        return nullptr;
    return juce::AudioProcessor::getXmlFromBinary (pluginState.getData(), (int) pluginState.getSize());
}

/** A sketch made in this process: notes with curves, a CC lane and a pattern of their own. */
juce::MemoryBlock sketchState()
{
    GlimmerkeyAudioProcessor source;
    auto& main = source.getMainSequence();
    auto note = glimmerkey::testsupport::richNote (60, 0.0);
    note.chopOn = false;
    main.addNote (note);
    main.addNote (glimmerkey::testsupport::richNote (67, 2.0));
    const int lane = main.addCCLane (74, "Bright");
    main.setCCLanePoints (lane, { { 0.0, 0.2 }, { 4.0, 0.8 } });
    main.logCurrentAsState ("A");
    source.arrangement().addPattern ("Bridge", 8.0).sequence()->addNote (glimmerkey::testsupport::richNote (50, 0.0));
    juce::MemoryBlock state;
    source.getStateInformation (state);
    return state;
}
} // namespace

/** Restores the state into the hosted plug-in and waits until its notes are in place. */
bool restoreAndWait (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& state, int noteCount)
{
    const auto hostState = asVst3HostState (state);
    plugin.setStateInformation (hostState.getData(), (int) hostState.getSize());
    for (int tries = 0; tries < 200; ++tries)
    {
        juce::MemoryBlock saved;
        plugin.getStateInformation (saved);
        if (const auto xml = pluginDocument (saved); xml != nullptr && xml->getIntAttribute ("noteCount") == noteCount)
            return true;
        juce::Thread::sleep (10);
    }
    return false;
}

TEST (Vst3Host, RestoresASketchSavesItBackAndPlaysIt)
{
    const auto state = sketchState();
    juce::MemoryBlock expected;
    {
        GlimmerkeyAudioProcessor local;
        local.setStateInformation (state.getData(), (int) state.getSize());
        local.getStateInformation (expected);
    }

    HostedPlugin host;
    ASSERT_NE (host.instance, nullptr);
    auto& plugin = *host.instance;
    const auto hostState = asVst3HostState (state);
    plugin.setStateInformation (hostState.getData(), (int) hostState.getSize());

    // Without a host run loop the plug-in may run its own message thread, on which the restore is
    // applied after the call returns: wait for it.
    std::unique_ptr<juce::XmlElement> savedXml;
    for (int tries = 0; tries < 200; ++tries)
    {
        juce::MemoryBlock saved;
        plugin.getStateInformation (saved);
        savedXml = pluginDocument (saved);
        if (savedXml != nullptr && savedXml->getIntAttribute ("noteCount") == 2)
            break;
        juce::Thread::sleep (10);
    }
    ASSERT_NE (savedXml, nullptr);
    const auto expectedXml = juce::AudioProcessor::getXmlFromBinary (expected.getData(), (int) expected.getSize());
    EXPECT_EQ (savedXml->getIntAttribute ("noteCount"), 2);
    dropUnopenedWindowKeys (*savedXml, *expectedXml);
    EXPECT_TRUE (savedXml->isEquivalentTo (expectedXml.get(), false))
        << "the plug-in saved a different state: " << firstDifference (*savedXml, *expectedXml);

    PlayingHead head;
    plugin.setPlayHead (&head);
    plugin.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> audio (juce::jmax (2, plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels()), 512);
    juce::MidiBuffer midi;
    std::set<int> notesOn;
    for (int block = 0; block < 200; ++block)
    {
        audio.clear();
        midi.clear();
        plugin.processBlock (audio, midi);
        for (const auto m : midi)
            if (m.getMessage().isNoteOn())
                notesOn.insert (m.getMessage().getNoteNumber());
        head.ppq += 512.0 / 48000.0 * 2.0;
    }
    plugin.releaseResources();
    EXPECT_EQ (notesOn, (std::set<int> { 60, 67 }));
}

TEST (Vst3Host, AResetEndsTheSoundingNoteInTheNextBlocks)
{
    HostedPlugin host;
    ASSERT_NE (host.instance, nullptr);
    auto& plugin = *host.instance;
    ASSERT_TRUE (restoreAndWait (plugin, sketchState(), 2));

    PlayingHead head;
    plugin.setPlayHead (&head);
    plugin.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> audio (juce::jmax (2, plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels()), 512);
    juce::MidiBuffer midi;
    auto runBlock = [&] {
        audio.clear();
        midi.clear();
        plugin.processBlock (audio, midi);
        head.ppq += 512.0 / 48000.0 * 2.0;
    };

    // The first note (key 60, beats 0 to 1) starts at once.
    int channel = 0;
    for (int block = 0; block < 4 && channel == 0; ++block)
    {
        runBlock();
        for (const auto m : midi)
            if (m.getMessage().isNoteOn() && m.getMessage().getNoteNumber() == 60)
                channel = m.getMessage().getChannel();
    }
    ASSERT_NE (channel, 0) << "the note never started";

    // JUCE's host resets by stopping processing and deactivating and activating the plug-in.
    plugin.reset();
    bool ended = false;
    for (int block = 0; block < 5 && ! ended; ++block)
    {
        runBlock();
        for (const auto m : midi)
        {
            const auto msg = m.getMessage();
            if (msg.getChannel() != channel)
                continue;
            ended |= msg.isNoteOff() && msg.getNoteNumber() == 60;
            ended |= msg.isAllNotesOff() || msg.isAllSoundOff();
        }
    }
    plugin.releaseResources();
    EXPECT_TRUE (ended) << "no note-off or all-notes-off on channel " << channel << " after the reset";
}

namespace
{
struct HostDirtyListener : juce::AudioProcessorListener
{
    std::atomic<int> marks { 0 };
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.nonParameterStateChanged)
            ++marks;
    }
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
};
} // namespace

TEST (Vst3Host, AStateSwitchByTheHostsParameterMarksTheProjectDirty)
{
    // Two sketch states: A (key 60) and the current B (key 67).
    juce::MemoryBlock state;
    {
        GlimmerkeyAudioProcessor source;
        auto& main = source.getMainSequence();
        main.addNote (glimmerkey::testsupport::richNote (60, 0.0));
        main.logCurrentAsState ("A");
        main.clearNotes();
        main.addNote (glimmerkey::testsupport::richNote (67, 0.0));
        main.logCurrentAsState ("B");
        source.getStateInformation (state);
    }

    HostedPlugin host;
    ASSERT_NE (host.instance, nullptr);
    auto& plugin = *host.instance;
    ASSERT_TRUE (restoreAndWait (plugin, state, 1));
    HostDirtyListener listener;
    plugin.addListener (&listener);

    PlayingHead head;
    plugin.setPlayHead (&head);
    plugin.prepareToPlay (48000.0, 512);
    auto* stateParameter = plugin.getParameters()[130];
    ASSERT_NE (stateParameter, nullptr);
    ASSERT_EQ (stateParameter->getName (32), "State");
    stateParameter->setValueNotifyingHost (0.125f); // state 1, "A"

    juce::AudioBuffer<float> audio (juce::jmax (2, plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels()), 512);
    juce::MidiBuffer midi;
    for (int block = 0; block < 400 && listener.marks.load() == 0; ++block)
    {
        audio.clear();
        midi.clear();
        plugin.processBlock (audio, midi);
        head.ppq += 512.0 / 48000.0 * 2.0;
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (5);
    }
    plugin.releaseResources();
    plugin.removeListener (&listener);
    EXPECT_GE (listener.marks.load(), 1);
}
