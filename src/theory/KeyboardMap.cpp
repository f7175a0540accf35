/*
 * Turns the header of a Scala keyboard map into a tuning anchored on a key. Lines of text become
 * fields, which are converted leniently and then range-checked; the resulting header must be valid
 * before it is laid over a tuning. A refused header carries its reason into the refusal text.
 * Separately, an MTS-ESP master's 128 key retunings are condensed into one number that can be
 * compared over time.
 */
#include "theory/KeyboardMap.h"

#include "platform/MtsEspClient.h"
#include "platform/Utf8Text.h"
#include "theory/LenientNumbers.h"

namespace glimmerkey::theory
{
KeyboardMapHeader readKeyboardMapHeader (const juce::String& text)
{
    juce::StringArray fields;
    for (auto line : LenientNumbers::lines (text))
    {
        line = line.trim();
        if (line.isEmpty() || line.startsWithChar ('!'))
            continue;
        fields.add (line.upToFirstOccurrenceOf (" ", false, false).upToFirstOccurrenceOf ("\t", false, false));
        // Stops after seven header lines, so the key-by-key mapping below them is never gathered.
        // Six are enough to go on, since the seventh is not read.
        if (fields.size() >= 7)
            break;
    }

    KeyboardMapHeader header;
    if (fields.size() < 6)
        return header;

    // Fields 1 and 2, the first and last key to retune in the Scala format, are skipped.
    header.mapSize = LenientNumbers::integer (fields[0]);
    header.middleKey = LenientNumbers::integer (fields[3]);
    header.referenceKey = LenientNumbers::integer (fields[4]);
    header.referenceHz = LenientNumbers::decimal (fields[5]);
    const bool keysOk = header.middleKey >= 0 && header.middleKey <= 127 && header.referenceKey >= 0 && header.referenceKey <= 127;
    const bool frequencyOk = std::isfinite (header.referenceHz) && header.referenceHz >= minKeyboardMapReferenceHz
                             && header.referenceHz <= maxKeyboardMapReferenceHz;
    header.valid = keysOk && frequencyOk;
    if (! keysOk)
        header.problem = "its middle and reference keys must be keys 0 to 127";
    else if (! frequencyOk)
        header.problem = "its reference frequency must lie between 1 and 20,000 Hz";
    return header;
}

KeyboardMapHeader loadKeyboardMapFile (const juce::File& file)
{
    constexpr juce::int64 maxKeyboardMapBytes = 1 << 20;
    if (! file.existsAsFile() || file.getSize() > maxKeyboardMapBytes)
        return {};
    return readKeyboardMapHeader (platform::Utf8Text::loadFile (file, maxKeyboardMapBytes));
}

TuningDefinition applyKeyboardMap (TuningDefinition d, const KeyboardMapHeader& header, const juce::String& mapName)
{
    // A tuning held as twelve offsets is first written out as a scale: an offset of -14 on degree
    // 4 becomes 386 cents. Absent offsets count as 0. The labels are copied because the new scale
    // replaces d whole.
    if (d.scaleCents.empty())
    {
        std::vector<double> pitches (12);
        for (size_t i = 0; i < 12; ++i)
            pitches[i] = (double) i * 100.0 + (i < d.centOffsets.size() ? d.centOffsets[i] : 0.0);
        auto scale = TuningDefinition::fromScaleCents (d.name, "Custom", pitches, 1200.0, false);
        scale.degreeLabels = d.degreeLabels;
        d = std::move (scale);
    }

    d.rootDependent = false;
    d.builtIn = false;
    d.category = "Custom";
    d.tuningFilePath = {}; // a new tuning: saving it must not replace the one it was laid over
    d.kbmMiddleNote = header.middleKey;

    // Finds what the reference key would sound unshifted, then the cents from there to the wanted
    // frequency. In equal temperament with middle key 60 and reference key 69, c is 900 and the
    // key sounds 440 Hz; a map asking for 432 Hz gives a shift of about -31.8.
    const double c = d.nearestScaleCents ((header.referenceKey - header.middleKey) * 100.0);
    const double referenceSounds = 440.0 * std::pow (2.0, (c / 100.0 + header.middleKey - 69.0) / 12.0);
    const double shift = 1200.0 * std::log2 (header.referenceHz / referenceSounds);
    d.kbmShiftCents = std::isfinite (shift) ? shift : 0.0;

    d.kbmName = mapName;
    d.name = d.name + " @ " + mapName;
    return d;
}

double mtsMasterFingerprint (const platform::MtsEspClient* client)
{
    if (client == nullptr || ! client->hasMaster())
        return 0.0;
    double sum = 0.0;
    // The weight k + 1 makes the same retuning count differently on another key.
    for (int k = 0; k < 128; ++k)
        sum = (k + 1) * client->retuningSemitones (k) + sum * 1.000001;
    return sum;
}

juce::String keyboardMapRefusalText (const juce::File& file, const KeyboardMapHeader& header)
{
    return "Not a readable keyboard map: " + file.getFileName() + (header.problem.isNotEmpty() ? " (" + header.problem + ")" : juce::String());
}
} // namespace glimmerkey::theory
