#include "instruments/BuiltInSynth.h"

#include "model/XmlLookup.h"

void BuiltInSynth::prepare (double rate, int block)
{
    sampleRate = rate > 0.0 ? rate : 44100.0;
    blockSize = block;
}

void BuiltInSynth::renderBlock (juce::AudioBuffer<float>&, const juce::MidiBuffer&)
{
    renders.fetch_add (1, std::memory_order_release);
}

void BuiltInSynth::setUnisonDetune (int layer, float cents)
{
    if (layer >= 0 && layer < (int) unisonDetune.size())
        unisonDetune[(size_t) layer] = juce::jlimit (0.0f, 100.0f, cents);
}

void BuiltInSynth::setMacroValue (int macro, float v)
{
    if (macro >= 0 && macro < (int) macros.size())
        macros[(size_t) macro] = juce::jlimit (0.0f, 1.0f, v);
}

float BuiltInSynth::getMacroValue (int macro) const noexcept
{
    return (macro >= 0 && macro < (int) macros.size()) ? macros[(size_t) macro].load() : 0.0f;
}

float BuiltInSynth::getUnisonDetune (int layer) const noexcept
{
    return (layer >= 0 && layer < (int) unisonDetune.size()) ? unisonDetune[(size_t) layer].load() : 0.0f;
}

void BuiltInSynth::setBendRanges (int mpeRange, int monoRange, bool monoMode)
{
    mpeBendRange = juce::jlimit (1, 96, mpeRange);
    monoBendRange = juce::jlimit (1, 96, monoRange);
    monoBendMode = monoMode;
}

void BuiltInSynth::setLayerPitch (int layer, int octaves, int semitones, double fineCents)
{
    auto& l = layers[layerIndex (layer)];
    l.octave = juce::jlimit (-4, 4, octaves);
    l.semitone = juce::jlimit (-12, 12, semitones);
    l.fine = juce::jlimit (-100.0, 100.0, fineCents);
}

void BuiltInSynth::setSubOscillator (bool on, int shape, int octaves, float level)
{
    subOn = on;
    subShape = juce::jlimit (0, 3, shape);
    subOctaveShift = juce::jlimit (-4, 2, octaves);
    subLevel = juce::jlimit (0.0f, 1.0f, level);
}

bool BuiltInSynth::isSynthAttribute (const juce::String& name)
{
    return name.startsWith ("bis") && ! name.startsWith ("bisSf") && ! name.startsWith ("bisSmp");
}

void BuiltInSynth::saveStateAttributes (juce::XmlElement& root) const
{
    const auto& names = keptAttributes.getAllKeys();
    const auto& values = keptAttributes.getAllValues();
    for (int i = 0; i < names.size(); ++i)
        root.setAttribute (names[i], values[i]);
}

std::unique_ptr<juce::XmlElement> BuiltInSynth::saveModRoutes() const
{
    if (keptModRoutes != nullptr)
        return std::make_unique<juce::XmlElement> (*keptModRoutes);
    return std::make_unique<juce::XmlElement> ("BisModRoutes");
}

void BuiltInSynth::loadState (const juce::XmlElement& root)
{
    keptAttributes.clear();
    for (int i = 0; i < root.getNumAttributes(); ++i)
        if (isSynthAttribute (root.getAttributeName (i)))
            keptAttributes.set (root.getAttributeName (i), root.getAttributeValue (i));

    if (auto* routes = glimmerkey::model::xml::findChildIgnoringCase (root, "BisModRoutes"))
        keptModRoutes = std::make_unique<juce::XmlElement> (*routes);
    else
        keptModRoutes.reset();
}
