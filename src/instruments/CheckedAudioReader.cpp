/*
 * Recognises a file's format from its contents and returns a reader, or else the reason for
 * refusing it; a fault is set at each refusal and becomes none only after the last check.
 */
#include "instruments/CheckedAudioReader.h"

namespace glimmerkey::instruments
{
namespace
{
/** Formats whose data is the samples themselves, so the file's size bounds how many there are. */
bool isUncompressed (const juce::AudioFormatReader& reader)
{
    const auto name = reader.getFormatName();
    return name.startsWithIgnoreCase ("WAV") || name.startsWithIgnoreCase ("AIFF");
}
} // namespace

CheckedAudioReader::Opened CheckedAudioReader::open (const juce::File& file)
{
    Opened opened;
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr || reader->numChannels < 1)
        return opened;
    if (reader->numChannels > maxChannels)
    {
        opened.fault = Fault::tooManyChannels;
        return opened;
    }
    if (isUncompressed (*reader) && reader->lengthInSamples > 0)
    {
        // A 16-bit stereo frame takes 2 * 2 = 4 bytes. The lower limit of one byte keeps a sample
        // size under 8 bits from making the divisor zero.
        const auto bytesPerFrame = (juce::int64) reader->numChannels * juce::jmax (1, (int) reader->bitsPerSample / 8);
        // Dividing the file size avoids the overflow that multiplying a huge declared length could
        // cause.
        if (reader->lengthInSamples > file.getSize() / bytesPerFrame)
        {
            opened.fault = Fault::declaredPastEnd;
            return opened;
        }
    }
    opened.reader = std::move (reader);
    opened.fault = Fault::none;
    return opened;
}
} // namespace glimmerkey::instruments
