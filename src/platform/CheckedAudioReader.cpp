#include "platform/CheckedAudioReader.h"

#include "platform/audiofile/AudioFileBytes.h"

#include <limits>

namespace glimmerkey::platform
{
namespace
{
/** The header check of the format the library would read the file with; none for formats whose
    decoders check their own data (FLAC and Ogg Vorbis, through the system's libraries). */
AudioFileFault checkHeader (const juce::String& formatName, AudioFileBytes& bytes)
{
    if (formatName.startsWithIgnoreCase ("WAV"))
        return AudioHeaderChecks::wav (bytes);
    if (formatName.startsWithIgnoreCase ("AIFF"))
        return AudioHeaderChecks::aiff (bytes);
    if (formatName.startsWithIgnoreCase ("MP3"))
        return AudioHeaderChecks::mp3 (bytes);
    return AudioFileFault::none;
}

/** The most frames a compressed format packs into one byte of its file (a FLAC frame of 65,535
    constant samples takes about 16 bytes, a Vorbis packet of 4,096 a couple, an MPEG frame of
    1,152 at least 24): what a compressed file's declared length is held to. */
std::int64_t maxFramesPerByte (const juce::String& formatName)
{
    if (formatName.startsWithIgnoreCase ("FLAC"))
        return 4096;
    if (formatName.startsWithIgnoreCase ("Ogg"))
        return 2048;
    if (formatName.startsWithIgnoreCase ("MP3"))
        return 48;
    return std::numeric_limits<std::int64_t>::max();
}
} // namespace

CheckedAudioReader::Opened CheckedAudioReader::open (const juce::File& file)
{
    Opened opened;
    if (! file.existsAsFile())
        return opened;
    AudioFileBytes bytes (file);
    if (! bytes.opened())
        return opened;
    if (bytes.size() == 0)
    {
        opened.fault = Fault::empty;
        return opened;
    }

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    // The formats the library's manager would try for this file, in its order.
    for (int i = 0; i < formats.getNumKnownFormats(); ++i)
    {
        auto* format = formats.getKnownFormat (i);
        if (! format->canHandleFile (file))
            continue;
        if (const auto fault = checkHeader (format->getFormatName(), bytes); fault != Fault::none)
        {
            opened.fault = fault;
            return opened;
        }
        std::unique_ptr<juce::AudioFormatReader> reader (format->createReaderFor (file.createInputStream().release(), true));
        if (reader == nullptr)
            continue;
        if (reader->numChannels < 1)
            return opened;
        if (reader->numChannels > maxChannels)
        {
            opened.fault = Fault::tooManyChannels;
            return opened;
        }
        const auto perByte = maxFramesPerByte (format->getFormatName());
        if (perByte < std::numeric_limits<std::int64_t>::max() / bytes.size() && reader->lengthInSamples > bytes.size() * perByte)
        {
            const auto bound = bytes.size() * perByte;
            reader = std::make_unique<juce::AudioSubsectionReader> (reader.release(), 0, bound, true);
        }
        opened.reader = std::move (reader);
        opened.fault = Fault::none;
        return opened;
    }
    return opened;
}

juce::String CheckedAudioReader::describe (Fault fault)
{
    switch (fault)
    {
        case Fault::none: return {};
        case Fault::empty: return "the file is empty";
        case Fault::tooManyChannels: return "the file has more than " + juce::String (maxChannels) + " channels";
        case Fault::declaredPastEnd: return "the file is damaged: it is shorter than its header says";
        case Fault::unsupportedEncoding: return "the file's audio is stored in a way that cannot be read";
        case Fault::notAudio: break;
    }
    return "no audio format reads it";
}
} // namespace glimmerkey::platform
