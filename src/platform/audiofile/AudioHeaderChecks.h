#pragma once

#include "platform/audiofile/PatchedAudioStream.h"

namespace glimmerkey::platform
{
class AudioFileBytes;

/** Why an audio file is refused before it is decoded. */
enum class AudioFileFault
{
    none,
    notAudio,           ///< no format reads it, or it has no channels
    tooManyChannels,    ///< over CheckedAudioReader::maxChannels
    declaredPastEnd,    ///< a header or chunk declaring more bytes than the file holds
    empty,               ///< a file of no bytes
    unsupportedEncoding, ///< a kind of data the library's decoders mishandle
    tooManyChunks,       ///< more than AudioHeaderChecks::maxChunks chunks
    damagedMarkers,      ///< markers or comments counted past their chunk
    noAudio,             ///< a stream without one whole frame of audio
    notRegularFile       ///< a pipe, a device or a socket: opening it would wait or never end
};

/** The checks of our own that run before the library's readers see a file: each walks the
    container as the library's reader would and refuses what would make that reader loop, ask for
    memory the file cannot fill or decode outside its arrays.

    The library's WAV and AIFF readers also turn every marker, label, comment and other metadata
    chunk into text entries of a dictionary, a few for each marker; nothing here reads them, and a
    few megabytes of markers cost them seconds and hundreds of megabytes. The checks name these
    chunks in `hidden`: the library's reader is shown them as chunks it skips by their length. */
struct AudioHeaderChecks
{
    /** The most channels a file may have. */
    static constexpr unsigned int maxChannels = 64;
    /** The most chunks a WAV or AIFF file may have (a recording has a handful): the library's
        reader takes a few reads from the disk for each, skipped or not. */
    static constexpr int maxChunks = 4096;

    /** RIFF WAVE and RF64: every chunk the library parses lies inside the file, the data chunk
        holds what it declares, the format has 1..64 channels of 8, 16, 24 or 32-bit samples. */
    static AudioFileFault wav (AudioFileBytes& bytes, AudioStreamPatches* hidden = nullptr);

    /** AIFF and AIFC: the same rules for their chunks, and the markers of a MARK chunk and the
        comments of a COMT chunk, as many as their counts say, lie inside their chunk. */
    static AudioFileFault aiff (AudioFileBytes& bytes, AudioStreamPatches* hidden = nullptr);

    /** The patch that shows a chunk whose name starts at `position` as one the library skips. */
    static AudioStreamPatch hideChunk (std::int64_t position) noexcept;

    /** MPEG audio: follows the frames the library's decoder would decode and refuses a free-format
        frame (which its decoder does not handle) and a Layer III frame with intensity stereo
        (which its decoder applies outside its sample arrays). `frames`, when given, gets how many
        frames of audio the decoder would find (a VBR tag's frame is not one). */
    static AudioFileFault mp3 (AudioFileBytes& bytes, std::int64_t* frames = nullptr);

    /** The most samples one MPEG frame gives the library's decoder. */
    static constexpr std::int64_t samplesPerMpegFrame = 1152;
};
} // namespace glimmerkey::platform
