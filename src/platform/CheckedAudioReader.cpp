#include "platform/CheckedAudioReader.h"

#include "platform/RegularFile.h"

#include "platform/audiofile/AudioFileBytes.h"
#include "platform/audiofile/FiniteSampleReader.h"
#include "platform/audiofile/FlacFileReader.h"
#include "platform/audiofile/FlacStreamEnd.h"
#include "platform/audiofile/PatchedAudioStream.h"

#include <algorithm>
#include <limits>

namespace glimmerkey::platform
{
namespace
{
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

/** A FLAC file through a reader of our own (FlacFileReader), whose length is where the last
    whole frame ends as the file's last frames tell it, bounded as any compressed file's: the
    library's reader believes the declared length, or decodes every frame to find one when the
    file declares none, and reads channels a frame does not have. The decoder's seeks are shown the
    length in place of the declared one. A stream without a whole frame holds no audio. */
std::unique_ptr<juce::AudioFormatReader> openFlac (const juce::File& file, AudioFileBytes& bytes, AudioFileFault& fault)
{
    fault = AudioFileFault::notAudio;
    const auto end = FlacStreamEnd::find (file);
    if (! end.hasStreamInfo)
        return {};
    if (end.lastFrameEnd == 0)
    {
        fault = AudioFileFault::noAudio;
        return {};
    }
    const auto length = std::min<std::uint64_t> (end.lastFrameEnd, (std::uint64_t) bytes.size() * (std::uint64_t) maxFramesPerByte ("FLAC"));
    AudioStreamPatches patches;
    std::uint8_t field[1];
    if (end.totalFieldPosition >= 0 && bytes.read (end.totalFieldPosition, field, 1))
    {
        AudioStreamPatch patch;
        patch.position = end.totalFieldPosition;
        patch.length = 5;
        patch.bytes = { (std::uint8_t) ((field[0] & 0xf0) | ((length >> 32) & 0x0f)), (std::uint8_t) (length >> 24), (std::uint8_t) (length >> 16),
                        (std::uint8_t) (length >> 8), (std::uint8_t) length };
        patches.push_back (patch);
    }
    auto reader = std::make_unique<FlacFileReader> (file, end, (juce::int64) length, std::move (patches));
    if (! reader->ok())
        return {};
    fault = AudioFileFault::none;
    return reader;
}

/** The header check of the format the library would read the file with; none for Ogg Vorbis,
    whose decoder (the system's library) checks its own data. */
AudioFileFault checkHeader (const juce::String& formatName, AudioFileBytes& bytes, AudioStreamPatches& patches, std::int64_t& mpegFrames)
{
    if (formatName.startsWithIgnoreCase ("WAV"))
        return AudioHeaderChecks::wav (bytes, &patches);
    if (formatName.startsWithIgnoreCase ("AIFF"))
        return AudioHeaderChecks::aiff (bytes, &patches);
    if (formatName.startsWithIgnoreCase ("MP3"))
        return AudioHeaderChecks::mp3 (bytes, &mpegFrames);
    return AudioFileFault::none;
}
} // namespace

CheckedAudioReader::Opened CheckedAudioReader::open (const juce::File& file)
{
    Opened opened;
    if (! file.existsAsFile())
        return opened;
    if (! isRegularFile (file))
    {
        opened.fault = Fault::notRegularFile;
        return opened;
    }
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
        std::unique_ptr<juce::AudioFormatReader> reader;
        std::int64_t mpegFrames = -1;
        if (format->getFormatName().startsWithIgnoreCase ("FLAC"))
        {
            auto fault = Fault::notAudio;
            reader = openFlac (file, bytes, fault);
            if (reader == nullptr)
            {
                opened.fault = fault;
                return opened;
            }
        }
        else
        {
            AudioStreamPatches patches;
            if (const auto fault = checkHeader (format->getFormatName(), bytes, patches, mpegFrames); fault != Fault::none)
            {
                opened.fault = fault;
                return opened;
            }
            std::unique_ptr<juce::InputStream> stream (file.createInputStream());
            if (stream == nullptr)
                return opened;
            if (! patches.empty())
                stream = std::make_unique<PatchedAudioStream> (std::move (stream), std::move (patches));
            reader.reset (format->createReaderFor (stream.release(), true));
        }
        if (reader == nullptr)
            continue;
        if (reader->numChannels < 1)
            return opened;
        if (reader->numChannels > maxChannels)
        {
            opened.fault = Fault::tooManyChannels;
            return opened;
        }
        auto bound = std::numeric_limits<std::int64_t>::max();
        if (const auto perByte = maxFramesPerByte (format->getFormatName()); perByte < std::numeric_limits<std::int64_t>::max() / bytes.size())
            bound = bytes.size() * perByte;
        // An MPEG file's length is taken from its VBR tag when it has one, which is the file's
        // word alone: the frames the check found bound it.
        if (mpegFrames >= 0)
            bound = std::min (bound, mpegFrames * AudioHeaderChecks::samplesPerMpegFrame);
        if (reader->lengthInSamples > bound)
            reader = std::make_unique<juce::AudioSubsectionReader> (reader.release(), 0, bound, true);
        if (reader->usesFloatingPointData)
            reader = std::make_unique<FiniteSampleReader> (std::move (reader));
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
        case Fault::tooManyChunks: return "the file is damaged: it holds more than " + juce::String (AudioHeaderChecks::maxChunks) + " blocks of data";
        case Fault::noAudio: return "the file holds no audio";
        case Fault::notRegularFile: return "it is not a file but a pipe or a device";
        case Fault::damagedMarkers: return "the file is damaged: its markers or comments run past their chunk";
        case Fault::notAudio: break;
    }
    return "no audio format reads it";
}
} // namespace glimmerkey::platform
