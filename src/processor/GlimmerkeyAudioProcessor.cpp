#include "processor/GlimmerkeyAudioProcessor.h"

namespace
{
GlimmerkeyAudioProcessor::EditorFactory& editorFactory()
{
    static GlimmerkeyAudioProcessor::EditorFactory factory;
    return factory;
}
} // namespace

void GlimmerkeyAudioProcessor::setEditorFactory (EditorFactory factory)
{
    editorFactory() = std::move (factory);
}

juce::AudioProcessor::BusesProperties GlimmerkeyAudioProcessor::makeBuses()
{
    return BusesProperties()
        .withOutput ("Output", juce::AudioChannelSet::stereo(), true)
        .withInput ("Voice Sidechain", juce::AudioChannelSet::stereo(), false);
}

GlimmerkeyAudioProcessor::GlimmerkeyAudioProcessor() : juce::AudioProcessor (makeBuses()) {}

GlimmerkeyAudioProcessor::~GlimmerkeyAudioProcessor() = default;

const juce::String GlimmerkeyAudioProcessor::getName() const
{
    return JucePlugin_Name;
}

bool GlimmerkeyAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();
    if (out != juce::AudioChannelSet::stereo() && out != juce::AudioChannelSet::mono())
        return false;

    const auto in = layouts.getMainInputChannelSet();
    return in.isDisabled() || in == juce::AudioChannelSet::stereo() || in == juce::AudioChannelSet::mono();
}

void GlimmerkeyAudioProcessor::prepareToPlay (double, int)
{
    const juce::ScopedLock lock (processorLock);
    requestClapOutputReset();
}

void GlimmerkeyAudioProcessor::releaseResources()
{
    const juce::ScopedLock lock (processorLock);
    requestClapOutputReset();
}

void GlimmerkeyAudioProcessor::processBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    const juce::ScopedTryLock lock (processorLock);
    if (! lock.isLocked())
    {
        audio.clear();
        midi.clear();
        return;
    }

    // A MIDI effect: the audio that leaves the plug-in is always silent.
    audio.clear();
}

void GlimmerkeyAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi)
{
    // JUCE's default passes MIDI through; a bypassed block is silent in both.
    audio.clear();
    midi.clear();
}

juce::AudioProcessorEditor* GlimmerkeyAudioProcessor::createEditor()
{
    if (auto& factory = editorFactory())
        return factory (*this);
    return new juce::GenericAudioProcessorEditor (*this);
}

void GlimmerkeyAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::XmlElement root ("Glimmerkey");
    root.setAttribute ("schema", stateSchema);
    root.setAttribute ("version", stateVersion);
    copyXmlToBinary (root, destData);
}

void GlimmerkeyAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0)
        return;
    auto xml = getXmlFromBinary (data, sizeInBytes);
    if (xml == nullptr || ! xml->hasTagName ("Glimmerkey"))
        return;
}
