#pragma once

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
    empty,              ///< a file of no bytes
    unsupportedEncoding ///< a kind of data the library's decoders mishandle
};

/** The checks of our own that run before the library's readers see a file: each walks the
    container as the library's reader would and refuses what would make that reader loop, ask for
    memory the file cannot fill or decode outside its arrays. */
struct AudioHeaderChecks
{
    /** The most channels a file may have. */
    static constexpr unsigned int maxChannels = 64;

    /** RIFF WAVE and RF64: every chunk the library parses lies inside the file, the data chunk
        holds what it declares, the format has 1..64 channels of 8, 16, 24 or 32-bit samples. */
    static AudioFileFault wav (AudioFileBytes& bytes);

    /** AIFF and AIFC: the same rules for their chunks. */
    static AudioFileFault aiff (AudioFileBytes& bytes);

    /** MPEG audio: follows the frames the library's decoder would decode and refuses a free-format
        frame (which its decoder does not handle) and a Layer III frame with intensity stereo
        (which its decoder applies outside its sample arrays). */
    static AudioFileFault mp3 (AudioFileBytes& bytes);
};
} // namespace glimmerkey::platform
