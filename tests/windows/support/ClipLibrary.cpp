/*
 * Encodes test clips on first request and hands out the same file for a name from then on. The
 * named functions each fill in a TestClip and pass it to make, which looks the name up, encodes
 * into a shared temporary folder if it is new, and remembers the result. The folder is deleted
 * when the program's statics are destroyed, so no returned file may be used after that.
 */
#include "windows/support/ClipLibrary.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>

namespace glimmerkey::test
{
namespace
{
struct ClipFolder
{
    // The random part of the name keeps test programs that run at the same time out of each
    // other's folder.
    juce::File dir = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("gk-clips-" + juce::Uuid().toString());
    ClipFolder() { dir.createDirectory(); }
    ~ClipFolder() { dir.deleteRecursively(); }
};

ClipFolder& clipFolder()
{
    static ClipFolder f;
    return f;
}
} // namespace

juce::File ClipLibrary::folder()
{
    return clipFolder().dir;
}

juce::File ClipLibrary::make (const juce::String& name, const TestClip& clip)
{
    static std::mutex lock;
    static std::map<juce::String, juce::File> made;
    // Held through the encoding too, so a second thread asking for the same clip waits for it and
    // does not write the same file.
    const std::lock_guard<std::mutex> guard (lock);
    // Only the name is compared: a different clip under a used name gets the first file back.
    if (auto found = made.find (name); found != made.end())
        return found->second;
    const auto file = folder().getChildFile (name);
    juce::String error;
    if (! clip.write (file, error))
        ADD_FAILURE() << "encoding " << name << ": " << error;
    made[name] = file;
    return file;
}

juce::File ClipLibrary::mpeg4WithSound()
{
    TestClip clip;
    clip.frames = 60;
    clip.audioCodec = "aac";
    return make ("mpeg4-sound.mp4", clip);
}

juce::File ClipLibrary::sixSeconds()
{
    TestClip clip;
    clip.frames = 180;
    return make ("six-seconds.mp4", clip);
}

juce::File ClipLibrary::h264WithBFrames()
{
    TestClip clip;
    clip.videoCodec = "libx264";
    clip.frames = 60;
    clip.bFrames = 2;
    clip.gop = 30;
    return make ("h264-bframes.mp4", clip);
}

juce::File ClipLibrary::matroskaSilent()
{
    TestClip clip;
    clip.container = "matroska";
    clip.videoCodec = "mjpeg";
    clip.fps = 25;
    clip.frames = 50;
    clip.audioCodec = "pcm_s16le";
    clip.amplitude = 0.0f;
    return make ("mjpeg-silent.mkv", clip);
}

juce::File ClipLibrary::longSound()
{
    TestClip clip;
    clip.container = "matroska";
    clip.width = 32;
    clip.height = 18;
    clip.fps = 1;
    clip.frames = 200;
    clip.gop = 10;
    clip.audioCodec = "pcm_s16le";
    clip.sampleRate = 8000;
    clip.amplitude = 0.25f;
    return make ("long-sound.mkv", clip);
}

juce::File ClipLibrary::soundOnly()
{
    TestClip clip;
    clip.container = "matroska";
    clip.videoCodec = {};
    clip.audioCodec = "pcm_s16le";
    clip.audioSeconds = 1.0;
    return make ("sound-only.mkv", clip);
}
} // namespace glimmerkey::test
