#pragma once

#include "spectral/ColourSettings.h"
#include "spectral/SpectralAnalysisSnapshot.h"

#include <juce_graphics/juce_graphics.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace glimmerkey::spectral
{
/** A coloured picture of a whole analysis. */
struct SpectralColourSnapshot
{
    juce::Image image;
    std::shared_ptr<const SpectralAnalysisSnapshot> source;
    std::int32_t snapshotGeneration = 0, settingsGeneration = 0;
    std::int32_t frameCount = 0;
    double spanStartBeat = 0.0, spanEndBeat = 0.0;
};

/** Turns a layer's snapshots and look into pictures on its own thread. Only the newest request is
    rendered; a newer one cancels the render in progress. */
class SpectralColourRenderer
{
public:
    /** `published` runs on the renderer's thread after each new picture. */
    explicit SpectralColourRenderer (std::function<void()> published = {});
    ~SpectralColourRenderer();

    /** Queues a colour render; false when the inputs are unusable, the request is older than the
        last accepted one, or the thread cannot start. */
    bool requestColours (std::shared_ptr<const SpectralAnalysisSnapshot> snapshot, ColourSettings settings);
    std::shared_ptr<const SpectralColourSnapshot> colourSnapshot() const;
    /** Cancels everything and joins the thread; a later request starts it again. */
    void stop();

private:
    void workerLoop();

    std::function<void()> publish;
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::thread worker;
    bool stopping = false, busy = false, pending = false;
    std::shared_ptr<const SpectralAnalysisSnapshot> pendingSnapshot;
    ColourSettings pendingSettings;
    std::int32_t acceptedSnapshot = 0, acceptedSettings = 0;
    bool acceptedOnce = false;
    std::atomic<bool> cancel { false };
    std::shared_ptr<const SpectralColourSnapshot> latest;
    std::vector<float> scratch;
};
} // namespace glimmerkey::spectral
