#include "pianoroll/paint/BackgroundMinimapPicture.h"

#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollNotes.h"
#include "platform/JobProgress.h"
#include "platform/JobRegistry.h"

#include <new>
#include <utility>

namespace glimmerkey::pianoroll
{
namespace
{
/** The picture of `notes` in `shape` over `keys`, or an invalid image when `progress` was
    cancelled before it was whole. */
juce::Image drawPicture (const RollNotes& notes, const BackgroundMinimapPicture::Shape& shape, MinimapKeys keys,
                         const platform::JobProgress* progress)
{
    juce::Image picture (juce::Image::ARGB, shape.width, shape.height, true, juce::SoftwareImageType());
    keys = BackgroundMinimapPicture::withMargin (keys, shape.keyMargin);
    const MinimapSpan span { { 0.0f, 0.0f, (float) shape.width, (float) shape.height }, 0.0, shape.endBeat, keys.low, keys.high };
    if (! renderMinimapNotes (picture, notes, span, juce::Colour (shape.accent), progress))
        return {};
    return picture;
}
} // namespace

/** One picture handed to a job: what it was asked for and, once the job ends, the picture (valid
    only when it was drawn whole). Written by the job, read on the message thread only after the
    job's completion is delivered there. */
struct BackgroundMinimapPicture::Render
{
    RollNotes::SharedCells cells;
    std::uint64_t version = 0;
    Shape shape;
    BackgroundMinimapPicture::Shown result;

    /** Job thread: the keys and the picture of the cells, stopping when the job is cancelled. */
    void run (const platform::JobProgress* progress) noexcept
    {
        const auto cancelled = [progress] { return progress != nullptr && progress->isCancelled(); };
        try
        {
            // A job overtaken while it waited for a thread lets its notes go untouched.
            RollNotes notes;
            if (! cancelled())
                notes.assign (std::move (cells), RollNotes::Helpers::none);
            cells.reset();
            const auto keys = minimapNotesPitchRange (notes);
            if (! notes.empty() && ! cancelled())
                result = { drawPicture (notes, shape, keys, progress), shape, keys, version };
        }
        catch (const std::bad_alloc&)
        {
            // Out of memory on the job's thread the bar keeps its older picture; an exception
            // leaving the job would end the app.
            result.picture = {};
        }
        // The notes were let go here, with the cells: a list the roll has dropped since is freed
        // on this thread, not on the message thread when the completion is.
    }
};

const std::size_t BackgroundMinimapPicture::drawnHereUpTo = 4096;

BackgroundMinimapPicture::BackgroundMinimapPicture() : alive (std::make_shared<BackgroundMinimapPicture*> (this))
{
}

BackgroundMinimapPicture::~BackgroundMinimapPicture()
{
    cancelJob();
}

void BackgroundMinimapPicture::runWith (platform::JobRegistry* registry, std::function<void()> whenLanded)
{
    jobs = registry;
    onLanded = std::move (whenLanded);
}

void BackgroundMinimapPicture::cancelJob()
{
    if (job != nullptr)
        job->cancel();
    job.reset();
    drawingNow.reset();
}

const BackgroundMinimapPicture::Shown& BackgroundMinimapPicture::refresh (const RollNotes& notes, std::uint64_t version,
                                                                          const RollGeometry& geometry, const Shape& shape,
                                                                          std::uint32_t nowMs, std::uint32_t redrawMs)
{
    bool reshaped = ! shown.picture.isValid() || shown.shape != shape;
    const bool edited = shown.version != version;
    if (! reshaped && ! edited)
    {
        cancelJob(); // a job of another ask would only take this picture's place
        return shown;
    }
    const bool due = nowMs - drawnAtMs >= redrawMs;
    const bool atOnce = jobs == nullptr || notes.size() <= drawnHereUpTo || notes.sharedCells() == nullptr;
    if (atOnce)
    {
        // An edit that moves the notes' keys redraws at once: the old picture would put every
        // note on the wrong rows. (A job works the keys out with the picture.)
        if (keysVersion != version)
        {
            keys = minimapPitchRange (notes, geometry);
            keysVersion = version;
        }
        reshaped = reshaped || keys != shown.keys;
    }
    // A sketch that draws within the frame, or a registry that runs its jobs at once: the picture
    // follows the notes' changes at most every `redrawMs`, as the bar always did. A job on a
    // thread of its own starts at once: it costs the frame nothing, and the job it overtakes
    // stops at its next look.
    if ((atOnce || ranAtOnce) && ! reshaped && ! due)
        return shown;
    if (atOnce)
    {
        cancelJob();
        shown = { drawPicture (notes, shape, keys, nullptr), shape, keys, version };
        drawnAtMs = nowMs;
        ++here;
        return shown;
    }
    if (drawingNow != nullptr && drawingNow->version == version && drawingNow->shape == shape)
        return shown; // under way
    if (failedVersion == version && failedShape == shape)
        return shown; // out of memory drawing it: not tried again until the ask changes

    cancelJob();
    auto render = std::make_shared<Render>();
    render->cells = notes.sharedCells();
    render->version = version;
    render->shape = shape;
    drawingNow = render;
    drawnAtMs = nowMs;
    ++started;
    // A picture that lands within this call (a registry that runs its jobs at once) asks for no
    // repaint of the frame asking.
    struct Asking
    {
        bool& flag;
        ~Asking() { flag = false; }
    } asked { asking = true };
    const std::weak_ptr<BackgroundMinimapPicture*> weak = alive;
    auto handle = jobs->startTracked (
        "Overview picture", [render] (platform::JobProgress& progress) {
            render->run (&progress);
            return juce::var();
        },
        [weak, render] (const juce::var&) {
            if (const auto self = weak.lock())
                (*self)->take (render);
        });
    ranAtOnce = drawingNow != render;
    if (! ranAtOnce)
        job = std::move (handle);
    return shown;
}

void BackgroundMinimapPicture::take (const std::shared_ptr<Render>& render)
{
    // A render overtaken by a newer ask was cancelled: its end, whole or not, is dropped.
    if (render != drawingNow)
        return;
    drawingNow.reset();
    job.reset();
    if (! render->result.picture.isValid())
    {
        failedVersion = render->version;
        failedShape = render->shape;
        return;
    }
    shown = std::move (render->result);
    ++landed;
    if (onLanded && ! asking)
        onLanded();
}
} // namespace glimmerkey::pianoroll
