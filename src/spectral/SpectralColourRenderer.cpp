/*
 * Requests are checked and stored by the calling thread, then rendered by a single worker thread
 * that starts with the first accepted request. Each slot holds at most one waiting request, so a
 * newer one overwrites it. The worker takes a slot's inputs under the mutex, renders without it,
 * and locks again to store the picture if it is still current. Both sides share the slots, the
 * latest pictures and the flags through that one mutex, while each slot's cancel flag is atomic so
 * a render can see it without the lock.
 */
#include "spectral/SpectralColourRenderer.h"

#include "spectral/ColourImage.h"
#include "spectral/FineImage.h"

#include <system_error>

namespace glimmerkey::spectral
{
namespace
{
bool hasRows (const SpectralAnalysisSnapshot* s)
{
    // Both factors are widened before multiplying, because 100000 frames of 30000 bins is
    // 3000000000 cells, more than a 32-bit int holds.
    return s != nullptr && s->frameCount >= 1 && s->binCount >= 1 && s->dense.size() >= (size_t) s->frameCount * (size_t) s->binCount;
}
} // namespace

SpectralColourRenderer::SpectralColourRenderer (std::function<void()> published) : publish (std::move (published)) {}

// The thread has to be joined here, since destroying a joinable std::thread ends the program.
SpectralColourRenderer::~SpectralColourRenderer()
{
    stop();
}

// The caller must hold the mutex. A refusal leaves the slot as it was, including a request already
// waiting in it.
bool SpectralColourRenderer::accept (Slot& slot, const std::shared_ptr<const SpectralAnalysisSnapshot>& snapshot, const ColourSettings& settings)
{
    // Snapshot generation is compared first, settings generation only on a tie. After 7 with
    // settings 3, both 6 with settings 9 and 7 with settings 2 are refused, while 7 with settings
    // 3 and 8 with settings 1 pass. Equal pairs must pass so that the same analysis can be drawn
    // for another viewport.
    if (slot.acceptedOnce
        && (snapshot->generation < slot.acceptedSnapshot
            || (snapshot->generation == slot.acceptedSnapshot && settings.generation < slot.acceptedSettings)))
        return false;
    if (! worker.joinable())
    {
        stopping = false;
        try
        {
            // The new thread blocks on the mutex until the caller has finished filling in the
            // request.
            worker = std::thread ([this] { workerLoop(); });
        }
        catch (const std::system_error&)
        {
            return false;
        }
    }
    slot.acceptedSnapshot = snapshot->generation;
    slot.acceptedSettings = settings.generation;
    slot.acceptedOnce = true;
    slot.snapshot = snapshot;
    slot.settings = settings;
    slot.pending = true;
    slot.cancel = true; // a render of this slot in progress is out of date
    return true;
}

bool SpectralColourRenderer::requestColours (std::shared_ptr<const SpectralAnalysisSnapshot> snapshot, ColourSettings settings)
{
    if (! hasRows (snapshot.get()))
        return false;
    {
        std::lock_guard<std::mutex> lock (mutex);
        if (! accept (colourSlot, snapshot, settings))
            return false;
    }
    wake.notify_all();
    return true;
}

bool SpectralColourRenderer::requestFineView (std::shared_ptr<const SpectralAnalysisSnapshot> snapshot, ColourSettings settings,
                                              FineViewport viewport, std::int32_t requestSerial,
                                              std::shared_ptr<const SpectralAnalysisSnapshot> detail)
{
    // The offsets need one entry more than there are frames, so 3 frames need 4 offsets.
    if (! hasRows (snapshot.get()) || snapshot->peaks.empty() || (int) snapshot->peakOffsets.size() != snapshot->frameCount + 1
        || ! viewport.isValid())
        return false;
    {
        std::lock_guard<std::mutex> lock (mutex);
        if (! accept (fineSlot, snapshot, settings))
            return false;
        // These are written under the same lock as the slot, so the worker cannot pair a new
        // snapshot with an old viewport.
        fineViewport = viewport;
        fineSerial = requestSerial;
        fineDetail = std::move (detail);
    }
    wake.notify_all();
    return true;
}

std::shared_ptr<const SpectralColourSnapshot> SpectralColourRenderer::colourSnapshot() const
{
    std::lock_guard<std::mutex> lock (mutex);
    return latest;
}

std::shared_ptr<const SpectralFineSnapshot> SpectralColourRenderer::fineSnapshot() const
{
    std::lock_guard<std::mutex> lock (mutex);
    return latestFine;
}

bool SpectralColourRenderer::isFineBusy() const
{
    std::lock_guard<std::mutex> lock (mutex);
    // The worker clears pending and sets busyFine under one lock, so no gap shows between waiting
    // and rendering.
    return fineSlot.pending || busyFine;
}

// The accepted generations stay, so a fine request older than the last accepted one is still
// refused afterwards.
void SpectralColourRenderer::dropFineView()
{
    std::lock_guard<std::mutex> lock (mutex);
    latestFine.reset();
    fineSlot.pending = false;
    fineSlot.snapshot.reset();
    fineDetail.reset();
    fineSlot.cancel = true;
}

// The finished pictures and accepted generations survive a stop.
void SpectralColourRenderer::stop()
{
    {
        std::lock_guard<std::mutex> lock (mutex);
        for (auto* slot : { &colourSlot, &fineSlot })
        {
            slot->pending = false;
            slot->snapshot.reset();
            slot->cancel = true;
        }
        fineDetail.reset();
        stopping = true;
    }
    wake.notify_all();
    // The join happens with the mutex released, because the worker needs it to finish its pass. A
    // thread cannot join itself, hence the id check.
    if (worker.joinable() && worker.get_id() != std::this_thread::get_id())
        worker.join();
    std::lock_guard<std::mutex> lock (mutex);
    stopping = busy = busyFine = false;
}

void SpectralColourRenderer::workerLoop()
{
    for (;;)
    {
        std::shared_ptr<const SpectralAnalysisSnapshot> snapshot, detail;
        ColourSettings settings;
        FineViewport viewport;
        std::int32_t serial = 0;
        Slot* slot = nullptr;
        {
            std::unique_lock<std::mutex> lock (mutex);
            wake.wait (lock, [this] { return stopping || colourSlot.pending || fineSlot.pending; });
            if (stopping)
                return;
            slot = colourSlot.pending ? &colourSlot : &fineSlot; // the whole picture goes first
            snapshot = std::move (slot->snapshot);
            settings = std::move (slot->settings);
            if (slot == &fineSlot)
            {
                viewport = fineViewport;
                serial = fineSerial;
                detail = std::move (fineDetail);
            }
            slot->pending = false;
            // Clearing the flag in the same locked step that takes the request means a cancel set
            // from now on is meant for this render and is not lost.
            slot->cancel = false;
            busy = true;
            busyFine = slot == &fineSlot;
        }
        const bool fine = slot == &fineSlot;
        auto image = fine ? renderFineImage (*snapshot, settings, viewport, scratch, slot->cancel, detail.get())
                          : renderColourImage (*snapshot, settings, scratch, slot->cancel);
        bool published = false;
        {
            // A fine picture whose slot was cancelled since it started has been replaced or dropped.
            std::lock_guard<std::mutex> lock (mutex);
            // A render started with settings 9 is discarded if settings 10 were accepted
            // meanwhile. Fine requests can share both generations yet differ in viewport, so they
            // also need the cancel test.
            if (image.isValid() && ! stopping && ! (fine && slot->cancel) && slot->acceptedSnapshot == snapshot->generation && slot->acceptedSettings == settings.generation)
            {
                if (fine)
                {
                    auto picture = std::make_shared<SpectralFineSnapshot>();
                    picture->image = std::move (image);
                    picture->snapshotGeneration = snapshot->generation;
                    picture->settingsGeneration = settings.generation;
                    picture->viewport = viewport;
                    picture->requestSerial = serial;
                    picture->detail = std::move (detail);
                    // The snapshot is moved last, since its generation is read above.
                    picture->source = std::move (snapshot);
                    latestFine = std::move (picture);
                }
                else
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
                }
                published = true;
            }
            busy = busyFine = false;
            if (! colourSlot.pending && ! fineSlot.pending)
                scratch = {};
        }
        // The callback runs without the mutex, so it can fetch the new picture without
        // deadlocking.
        if (published && publish)
            publish();
    }
}
} // namespace glimmerkey::spectral
