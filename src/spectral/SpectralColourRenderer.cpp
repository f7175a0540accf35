#include "spectral/SpectralColourRenderer.h"

#include "spectral/ColourImage.h"

#include <system_error>

namespace glimmerkey::spectral
{
SpectralColourRenderer::SpectralColourRenderer (std::function<void()> published) : publish (std::move (published)) {}

SpectralColourRenderer::~SpectralColourRenderer()
{
    stop();
}

bool SpectralColourRenderer::requestColours (std::shared_ptr<const SpectralAnalysisSnapshot> snapshot, ColourSettings settings)
{
    if (snapshot == nullptr || snapshot->frameCount < 1 || snapshot->binCount < 1
        || snapshot->dense.size() < (size_t) snapshot->frameCount * (size_t) snapshot->binCount)
        return false;
    {
        std::lock_guard<std::mutex> lock (mutex);
        if (acceptedOnce
            && (snapshot->generation < acceptedSnapshot || (snapshot->generation == acceptedSnapshot && settings.generation < acceptedSettings)))
            return false;
        if (! worker.joinable())
        {
            stopping = false;
            try
            {
                worker = std::thread ([this] { workerLoop(); });
            }
            catch (const std::system_error&)
            {
                return false;
            }
        }
        acceptedSnapshot = snapshot->generation;
        acceptedSettings = settings.generation;
        acceptedOnce = true;
        pendingSnapshot = std::move (snapshot);
        pendingSettings = std::move (settings);
        pending = true;
        cancel = true; // a render in progress is out of date
    }
    wake.notify_all();
    return true;
}

std::shared_ptr<const SpectralColourSnapshot> SpectralColourRenderer::colourSnapshot() const
{
    std::lock_guard<std::mutex> lock (mutex);
    return latest;
}

void SpectralColourRenderer::stop()
{
    {
        std::lock_guard<std::mutex> lock (mutex);
        pending = false;
        pendingSnapshot.reset();
        stopping = true;
        cancel = true;
    }
    wake.notify_all();
    if (worker.joinable() && worker.get_id() != std::this_thread::get_id())
        worker.join();
    std::lock_guard<std::mutex> lock (mutex);
    stopping = busy = false;
}

void SpectralColourRenderer::workerLoop()
{
    for (;;)
    {
        std::shared_ptr<const SpectralAnalysisSnapshot> snapshot;
        ColourSettings settings;
        {
            std::unique_lock<std::mutex> lock (mutex);
            wake.wait (lock, [this] { return stopping || pending; });
            if (stopping)
                return;
            snapshot = std::move (pendingSnapshot);
            settings = std::move (pendingSettings);
            pending = false;
            cancel = false;
            busy = true;
        }
        auto image = renderColourImage (*snapshot, settings, scratch, cancel);
        bool published = false;
        {
            std::lock_guard<std::mutex> lock (mutex);
            if (image.isValid() && ! stopping && acceptedSnapshot == snapshot->generation && acceptedSettings == settings.generation)
            {
                auto picture = std::make_shared<SpectralColourSnapshot>();
                picture->image = std::move (image);
                picture->snapshotGeneration = snapshot->generation;
                picture->settingsGeneration = settings.generation;
                picture->frameCount = snapshot->frameCount;
                picture->spanStartBeat = snapshot->spanStartBeat;
                picture->spanEndBeat = snapshot->spanEndBeat;
                picture->source = std::move (snapshot);
                latest = std::move (picture);
                published = true;
            }
            busy = false;
            if (! pending)
                scratch = {};
        }
        if (published && publish)
            publish();
    }
}
} // namespace glimmerkey::spectral
