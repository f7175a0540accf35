#pragma once

#include "voice/triggers/VoiceTrigger.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace glimmerkey::voice
{
/** Drum kits: the whole set of trigger pads with their teaching and take audio, as XML files
    ".gkkit" with the root `GKKit` and one child per pad. Kits come from anywhere (shared, damaged,
    hand-edited), so the reader caps the file size, the pad count and every list and audio block,
    drops what is not finite and clamps values to their ranges. Kits are written through a
    temporary file, so a failed save leaves the old kit as it was. A factory kit (marked
    factory="1") is never written over: saving it asks for a new name. */
struct DrumKitFile
{
    static constexpr const char* extension = ".gkkit";
    static constexpr const char* defaultName = "Kit.gkkit";
    static constexpr int maxPads = 8;
    /** A full kit of 8 pads with 12 half-second takes each is about 3 MB. */
    static constexpr juce::int64 maxFileBytes = 32 * 1024 * 1024;
    /** Take audio is stored at this rate, 16-bit. */
    static constexpr double takeAudioRate = 22050.0;
    /** At most 4 s of take audio per take. */
    static constexpr int maxTakeAudioBytes = 4 * 22050 * 2;

    /** "Kits" inside the voice profile folder ("Voice Profiles" in the documents folder). */
    static juce::File kitsFolder();

    /** Appends one "Trig" element per pad; take audio is stored from `sampleRate` (at least 8000). */
    static void writeKitTriggers (juce::XmlElement& root, const std::vector<VoiceTrigger>& pads, double sampleRate);
    static juce::String toText (const std::vector<VoiceTrigger>& pads, double sampleRate);
    /** Writes the kit through a temporary file; false (and the old file untouched) on failure, or
        when the target is a factory kit. */
    static bool write (const juce::File& target, const std::vector<VoiceTrigger>& pads, double sampleRate);

    struct ReadResult
    {
        bool ok = false;
        juce::String error;
        std::vector<VoiceTrigger> pads;
        bool factory = false;
    };
    /** Reads a kit; a kit with no pads gives the default "Kick" pad. Fails (with a reason) for a
        missing, oversized or unparsable file or another root. */
    static ReadResult read (const juce::File& file, double sampleRate);
    static ReadResult parse (const juce::String& text, double sampleRate);
    /** The same for the file's bytes as they are (broken UTF-8 is cleaned by the parser). */
    static ReadResult parseBytes (const char* data, std::size_t size, double sampleRate);

    /** The file is a kit marked as a factory kit. */
    static bool isFactoryKit (const juce::File& file);

    /** "Kit" for ".../Kit.gkkit"; "Unsaved kit" for an empty path or a missing file. */
    static juce::String kitNameLabel (const juce::String& openKitPath);
};

/** Take audio as text: the first channel at 22050 Hz as 16-bit little-endian values in JUCE's
    memory-block base-64 form; an empty text for a take without samples. */
juce::String encodeTakeAudio (const juce::AudioBuffer<float>& take, double rate);
/** Refills a take from such a text at `rate`; false (and the take emptied) for an empty, invalid,
    oversized or too short text. */
bool decodeTakeAudio (const juce::String& text, juce::AudioBuffer<float>& take, double rate);
} // namespace glimmerkey::voice
