#pragma once

#include "hosting/scanner/SynthCatalogue.h"

namespace glimmerkey::hosting
{
/** The downloaded synth guides: their JSON form and the file that keeps the last good download. */
struct RemoteGuides
{
    /** "synth_guides_remote.json" in the product's data folder. */
    static juce::File file();

    /** Parses a guide array (bare, or under "entries" of an object) into `out`, replacing earlier
        values of the same name or alias. False, leaving `out` unchanged, when the text does not
        parse or holds no such array. */
    static bool parse (const juce::String& jsonText, RemoteGuideMap& out);

    /** The stored file parsed; empty when it is missing, too large or does not parse. */
    static RemoteGuideMap loadStored();

    /** The largest reply or stored file taken: a guide table is some tens of kilobytes. */
    static constexpr int maxBytes = 2 * 1024 * 1024;
    /** A guide text is shown on one line or a few; longer texts are cut here. */
    static constexpr int maxTextLength = 2000;
    static constexpr int maxNameLength = 200;
};
} // namespace glimmerkey::hosting
