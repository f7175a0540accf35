// The audio export with a hosted VST3 instrument (a fixture bundle): the render thread holds the
// processor's lock for the whole render, while the message thread may wait for that lock at any
// moment (a host preparing the plug-in, a window closing). Neither may ever hang.
#include "editor/bench/EditorBench.h"

#include "files/render/OfflineAudioRender.h"
#include "hosting/HostingSandbox.h"
#include "hosting/SynthHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

using namespace glimmerkey;

namespace
{
/** Ends the test program when the message thread has not come back in time: a deadlock fails
    loudly instead of hanging the test run. */
class Watchdog
{
public:
    explicit Watchdog (const char* what, int seconds = 60)
        : thread ([this, what, seconds] {
              for (int i = 0; i < seconds * 20 && ! done.load(); ++i)
                  std::this_thread::sleep_for (std::chrono::milliseconds (50));
              if (! done.load())
              {
                  std::fprintf (stderr, "DEADLOCK: %s did not return\n", what);
                  std::_Exit (3);
              }
          })
    {
    }
    ~Watchdog()
    {
        done = true;
        thread.join();
    }

private:
    std::atomic<bool> done { false };
    std::thread thread;
};

/** A sketch of one note played by the GkSine fixture, each of whose blocks takes a little while,
    so that the render is still running when the test's message thread acts. */
struct HostedRender
{
    test::HostingSandbox sandbox;
    test::EditorBench bench;
    GlimmerkeyAudioProcessor& p = bench.processor();
    editor::AudioExportCommands& audio = bench.parts().files.audio;

    HostedRender()
    {
        p.setInstrumentMode (0);
        const auto loaded = test::awaitLoad ([&] (auto done) { p.synthHost().loadPluginFromFile (sandbox.install ("GkSine"), done); });
        EXPECT_TRUE (loaded.success) << loaded.error;
        if (auto* instance = p.synthHost().getHostedInstance())
            test::parameterNamed (*instance, "Stall")->setValue (0.003f / 5.0f); // 3 ms per block
        model::NoteData note;
        note.noteNumber = 69;
        note.lengthBeats = 2.0;
        p.getMainSequence().addNote (note);
        audio.settings.sampleRate = 44100.0;
        audio.settings.bitDepth = 16;
        audio.settings.range = 0;
        audio.settings.tailSeconds = 0.0;
    }

    double liveRate() const { return p.getSampleRate() > 0.0 ? p.getSampleRate() : 44100.0; }

    void waitUntilRendering()
    {
        ASSERT_TRUE (audio.isRendering());
        while (audio.renderProgressValue() <= 0.0f)
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }
};
} // namespace

TEST (AudioExportHosted, AHostPreparingDuringTheRenderWaitsForItAndTheFileSounds)
{
    HostedRender r;
    auto* instance = r.p.synthHost().getHostedInstance();
    ASSERT_NE (instance, nullptr);

    r.audio.startAudioExportRender (false);
    EXPECT_TRUE (instance->isNonRealtime()); // the plug-in knows it is rendered offline
    EXPECT_TRUE (r.p.processorSettings().exportRendering.load());
    r.waitUntilRendering();
    {
        // The host prepares the processor on the message thread in the middle of the render: it
        // waits for the render's lock, and the render must not need the message thread meanwhile.
        Watchdog watchdog ("prepareToPlay during a hosted render");
        r.p.prepareToPlay (44100.0, 512);
    }
    r.audio.waitForRenderThread();
    r.bench.runPostedMessages();

    EXPECT_FALSE (r.audio.isRendering());
    EXPECT_FALSE (instance->isNonRealtime());
    EXPECT_FALSE (r.p.processorSettings().exportRendering.load());
    EXPECT_TRUE (r.p.processorSettings().outputEnabled.load());
    // The instrument is live again at the device's rate and block size, not the render's.
    EXPECT_EQ (r.p.synthHost().getSampleRate(), r.liveRate());
    EXPECT_EQ (r.p.synthHost().getBlockSize(), r.p.getBlockSize() > 0 ? r.p.getBlockSize() : 512);
    const auto file = r.audio.lastRenderedFile();
    ASSERT_TRUE (file.existsAsFile());
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    ASSERT_NE (reader, nullptr);
    juce::Range<float> levels[2];
    reader->readMaxLevels (0, reader->lengthInSamples, levels, 2);
    EXPECT_GT (levels[0].getEnd(), 0.01f);
}

TEST (AudioExportHosted, ClosingTheWindowDuringAHostedRenderCancelsItAndRestoresTheInstrument)
{
    HostedRender r;
    r.audio.settings.sampleRate = 96000.0; // the render's own rate, to see the live one come back
    r.audio.startAudioExportRender (false);
    EXPECT_EQ (r.p.synthHost().getSampleRate(), 96000.0);
    r.waitUntilRendering();
    {
        Watchdog watchdog ("closing the window during a hosted render");
        r.bench.closeWindow();
    }
    r.bench.runPostedMessages();
    EXPECT_EQ (files::OfflineAudioRender::audioExportFolder().getNumberOfChildFiles (juce::File::findFiles), 0);
    EXPECT_EQ (r.p.synthHost().getSampleRate(), r.liveRate());
    EXPECT_FALSE (r.p.synthHost().getHostedInstance()->isNonRealtime());
    EXPECT_FALSE (r.p.processorSettings().exportRendering.load());
    EXPECT_TRUE (r.p.processorSettings().outputEnabled.load());
}
