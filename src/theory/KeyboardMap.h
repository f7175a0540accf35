#pragma once

#include "theory/TuningDefinition.h"

namespace glimmerkey::platform
{
class MtsEspClient;
}

namespace glimmerkey::theory
{
/** The header of a Scala keyboard map (.kbm); the key-by-key mapping is not used. */
struct KeyboardMapHeader
{
    bool valid = false;
    int mapSize = 0;
    int middleKey = 60;       ///< key on which degree 0 of the scale sits
    int referenceKey = 69;    ///< key whose frequency is given
    double referenceHz = 440; ///< frequency of referenceKey
    /** Why a header with all its fields is not valid, in words for the user; empty otherwise. */
    juce::String problem;
};

/** The frequencies a keyboard map's reference key may be given: from the lowest a key can sound
    to the top of hearing. Any positive number was taken: 1e308 Hz put the reference more than a
    million cents up and showed in 300 digits. */
constexpr double minKeyboardMapReferenceHz = 1.0, maxKeyboardMapReferenceHz = 20000.0;

/** Reads the header of a keyboard map from the whole text of the file. */
KeyboardMapHeader readKeyboardMapHeader (const juce::String& text);

/** Reads the header of a keyboard-map file (oversized or missing files give an invalid header). */
KeyboardMapHeader loadKeyboardMapFile (const juce::File& file);

/** Lays a keyboard map over a tuning: the result is a scale anchored at the map's middle key and
    shifted so that the reference key sounds at the map's frequency. Call with a valid header. */
TuningDefinition applyKeyboardMap (TuningDefinition definition, const KeyboardMapHeader& header,
                                   const juce::String& mapName);

/** A checksum of an MTS-ESP master's tuning table, to notice changes; 0 without a client, the
    library or a master (and for a master that retunes nothing). */
double mtsMasterFingerprint (const platform::MtsEspClient* client);

/** "Not a readable keyboard map: <file name>", and the header's problem in brackets when it has one. */
juce::String keyboardMapRefusalText (const juce::File& file, const KeyboardMapHeader& header = {});
} // namespace glimmerkey::theory
