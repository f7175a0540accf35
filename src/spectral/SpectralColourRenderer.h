#pragma once

#include "spectral/ColourSettings.h"
#include "spectral/FineViewport.h"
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

/** A picture of exactly the visible region, peaks drawn as ridge lines at screen resolution. */
struct SpectralFineSnapshot
{
    juce::Image image;
    std::shared_ptr<const SpectralAnalysisSnapshot> source, detail;
    FineViewport viewport;
    std::int32_t snapshotGeneration = 0, settingsGeneration = 0;
    std::int32_t requestSerial = 0;
};

/** Turns a layer's snapshots and look into pictures on its own thread: the whole analysis and the
    fine view of the visible region, each in a slot of its own. Only the newest request of a slot is
    rendered; a newer one cancels that slot's render in progress. */
class SpectralColourRenderer
{
public:
    /** `published` runs on the renderer's thread after each new picture. */
    explicit SpectralColourRenderer (std::function<void()> published = {});
    ~SpectralColourRenderer();

    /** Queues a colour render; false when the inputs are unusable, the request is older than the
        last accepted one, or the thread cannot start. */
    bool requestColours (std::shared_ptr<const SpectralAnalysisSnapshot> snapshot, ColourSettings settings);
    /** Queues a fine render of the viewport (with the detail analysis when there is one); refused
        like a colour render, and also without peaks or with an invalid viewport. */
    bool requestFineView (std::shared_ptr<const SpectralAnalysisSnapshot> snapshot, ColourSettings settings, FineViewport viewport,
                          std::int32_t requestSerial, std::shared_ptr<const SpectralAnalysisSnapshot> detail);
    std::shared_ptr<const SpectralColourSnapshot> colourSnapshot() const;
    std::shared_ptr<const SpectralFineSnapshot> fineSnapshot() const;
    /** True while a fine request waits or renders. */
    bool isFineBusy() const;
    /** Drops the fine picture and any fine request, cancelling one that renders. */
    void dropFineView();
    /** Cancels everything and joins the thread; a later request starts it again. */
    void stop();

private:
    struct Slot
    {
        bool pending = false;
        std::shared_ptr<const SpectralAnalysisSnapshot> snapshot;
        ColourSettings settings;
        std::int32_t acceptedSnapshot = 0, acceptedSettings = 0;
        bool acceptedOnce = false;
        std::atomic<bool> cancel { false };
    };

    bool accept (Slot& slot, const std::shared_ptr<const SpectralAnalysisSnapshot>& snapshot, const ColourSettings& settings);
    void workerLoop();

    std::function<void()> publish;
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::thread worker;
    bool stopping = false, busy = false, busyFine = false;
    Slot colourSlot, fineSlot;
    FineViewport fineViewport;
    std::shared_ptr<const SpectralAnalysisSnapshot> fineDetail;
    std::int32_t fineSerial = 0;
    std::shared_ptr<const SpectralColourSnapshot> latest;
    std::shared_ptr<const SpectralFineSnapshot> latestFine;
    std::vector<float> scratch;
};
} // namespace glimmerkey::spectral
