#pragma once

#include "pianoroll/core/RollServices.h"
#include "pianoroll/support/RollBench.h"
#include "platform/JobRegistry.h"
#include "spectral/ScanLayerSet.h"
#include "support/MessagePump.h"
#include "support/TempFolder.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>

namespace glimmerkey::test
{
/** Runs each job and its completion at once, on the calling thread. */
struct ImmediateScanJobs : platform::JobRegistry
{
    void start (const juce::String&, Job job, Completion completion) override
    {
        const auto result = job();
        if (completion)
            completion (result);
    }
};

/** Writes `seconds` of a sine at `hz` (every channel alike) as a 16-bit WAV. */
inline juce::File writeScanTone (const juce::File& file, double hz, double seconds, double rate = 22050.0, int channels = 1,
                                 double secondHalfHz = 0.0)
{
    file.deleteFile();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::OutputStream> out (file.createOutputStream().release());
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (out.get(), rate, (unsigned int) channels, 16, {}, 0));
    if (writer == nullptr)
        return file;
    out.release();
    const int n = (int) (seconds * rate);
    juce::AudioBuffer<float> buffer (channels, n);
    for (int i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c)
            buffer.setSample (c, i, 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * (secondHalfHz > 0.0 && i >= n / 2 ? secondHalfHz : hz) * i / rate));
    writer->writeFromAudioSampleBuffer (buffer, 0, n);
    return file;
}

/** A roll over a scan layer set of its own, with jobs that finish at once. */
struct ScanRoll
{
    TempFolder folder;
    spectral::ScanLayerSet layers;
    ImmediateScanJobs jobs;
    RollBench bench;

    explicit ScanRoll (RollBench::Options options = { 1200, 800 }) : bench (options)
    {
        pianoroll::RollServices services;
        services.clock = &bench.clock();
        services.jobs = &jobs;
        services.scanLayers = &layers;
        bench.roll().linkServices (services);
    }
    ~ScanRoll()
    {
        for (const auto& layer : layers.layers())
            layer->analyzer->setChangeCallback ({});
        layers.clear();
        runPostedMessages();
    }

    /** Waits (running messages) until the layer's analyzer has published its coarse picture. */
    static bool waitForPicture (spectral::SpectralAnalyzer& analyzer)
    {
        return runMessagesUntil ([&analyzer] { return ! analyzer.isAnalysing() && analyzer.colourImage() != nullptr; }, 4000);
    }
    static bool waitForRunEnd (spectral::SpectralAnalyzer& analyzer)
    {
        return runMessagesUntil ([&analyzer] { return ! analyzer.isAnalysing() && (analyzer.colourImage() != nullptr || analyzer.failureMessage().isNotEmpty()); },
                                 4000);
    }
    void click (juce::Rectangle<float> r)
    {
        bench.pressAt (r.getCentre().toInt());
        bench.release();
    }
};
} // namespace glimmerkey::test
