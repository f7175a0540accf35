#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

struct AVFormatContext;
struct AVStream;

namespace glimmerkey::windows
{
/** A video file opened for demuxing with FFmpeg, the one way every reader here opens one: the
    path goes in as "file:" plus the absolute path with only the file protocol allowed, only the
    MP4/QuickTime and Matroska demuxers may take it (nothing that follows references to other files
    or addresses), only regular files are opened, and every blocking read asks `stop` whether to
    give up. Closed by the destructor. */
class MediaInput
{
public:
    MediaInput() = default;
    ~MediaInput();
    MediaInput (const MediaInput&) = delete;
    MediaInput& operator= (const MediaInput&) = delete;

    /** Opens and reads the stream information; 0 on success, else a negative FFmpeg error. */
    int open (const juce::File& file, const std::atomic<bool>* stop);
    void close();

    AVFormatContext* context() const noexcept { return format; }

    /** The demuxers a video may be read with. */
    static const char* allowedFormats() noexcept;

private:
    static int interrupted (void* opaque);

    AVFormatContext* format = nullptr;
    const std::atomic<bool>* stopFlag = nullptr;
};

/** "(0x" + the error as an unsigned 32-bit hexadecimal number, lower case, no padding + ")". */
juce::String hexResult (int error);

/** A video stream's nominal frame rate: its base rate, else its average, each kept only strictly
    between 1 and 1000 frames per second; 0 when neither is. */
double nominalFrameRate (const AVStream& stream);

/** The window's error code for a failed open: 1 aborted, 2 the file could not be read,
    4 not a format that plays. */
int openErrorCode (int error);
} // namespace glimmerkey::windows
