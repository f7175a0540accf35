#include "platform/CheckedAudioReader.h"

#include "platform/audiofile/AudioFileBytes.h"
#include "platform/audiofile/FiniteSampleReader.h"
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

/** A FLAC file's length as its last frames tell it, shown to the library's reader in place of
    the declared one (which it would believe, or, when the file declares none, find by decoding
    every frame while the reader is made). A file without a whole frame holds no audio; one whose
    stream information cannot be found where the decoder read it is refused. */
AudioFileFault checkFlacLength (const juce::File& file, AudioFileBytes& bytes, AudioStreamPatches& patches)
{
    const auto end = FlacStreamEnd::find (file);
    if (! end.hasStreamInfo)
        return AudioFileFault::notAudio;
    if (end.lastFrameEnd == 0)
        return AudioFileFault::noAudio;
    if (end.totalFieldPosition < 0)
        return AudioFileFault::unsupportedEncoding;
    // The library keeps the length in 32 bits; the bytes bound it as for any compressed file.
    const auto bound = std::min<std::uint64_t> ({ end.lastFrameEnd, (std::uint64_t) bytes.size() * (std::uint64_t) maxFramesPerByte ("FLAC"),
                                                  std::numeric_limits<std::uint32_t>::max() });
    std::uint8_t field[1];
    if (! bytes.read (end.totalFieldPosition, field, 1))
        return AudioFileFault::notAudio;
    AudioStreamPatch patch;
    patch.position = end.totalFieldPosition;
    patch.length = 5;
    patch.bytes = { (std::uint8_t) ((field[0] & 0xf0) | ((bound >> 32) & 0x0f)), (std::uint8_t) (bound >> 24), (std::uint8_t) (bound >> 16),
                    (std::uint8_t) (bound >> 8), (std::uint8_t) bound };
    patches.push_back (patch);
    return AudioFileFault::none;
}

/** The header check of the format the library would read the file with; none for Ogg Vorbis,
    whose decoder (the system's library) checks its own data. */
AudioFileFault checkHeader (const juce::String& formatName, AudioFileBytes& bytes, const juce::File& file, AudioStreamPatches& patches)
{
    if (formatName.startsWithIgnoreCase ("WAV"))
        return AudioHeaderChecks::wav (bytes, &patches);
    if (formatName.startsWithIgnoreCase ("AIFF"))
        return AudioHeaderChecks::aiff (bytes, &patches);
    if (formatName.startsWithIgnoreCase ("MP3"))
        return AudioHeaderChecks::mp3 (bytes);
    if (formatName.startsWithIgnoreCase ("FLAC"))
        return checkFlacLength (file, bytes, patches);
    return AudioFileFault::none;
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
        AudioStreamPatches patches;
        if (const auto fault = checkHeader (format->getFormatName(), bytes, file, patches); fault != Fault::none)
        {
            opened.fault = fault;
            return opened;
        }
        std::unique_ptr<juce::InputStream> stream (file.createInputStream());
        if (stream == nullptr)
            return opened;
        if (! patches.empty())
            stream = std::make_unique<PatchedAudioStream> (std::move (stream), std::move (patches));
        std::unique_ptr<juce::AudioFormatReader> reader (format->createReaderFor (stream.release(), true));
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
        case Fault::damagedMarkers: return "the file is damaged: its markers or comments run past their chunk";
        case Fault::notAudio: break;
    }
    return "no audio format reads it";
}
} // namespace glimmerkey::platform
