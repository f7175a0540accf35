#pragma once

#include "pianoroll/paint/Minimap.h"

#include <juce_graphics/juce_graphics.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace glimmerkey::platform
{
class JobRegistry;
class JobProgress;
} // namespace glimmerkey::platform

namespace glimmerkey::pianoroll
{
class RollGeometry;
class RollNotes;

/** The docked navigation bar's minimap picture as the message thread asks for it each paint. A
    small sketch is drawn at once in the paint, as it always was; a big one (hundreds of thousands
    of bent notes take a tenth of a second and more, and a drag asks again every step) is drawn in
    a job over the notes' immutable cells, and the bar keeps showing the last picture, with the
    keys it was drawn for, until the new one arrives. A newer ask cancels the job of an older one,
    whose picture never lands; the picture asked for last is taken on the message thread and told
    to `onLanded` (the bar repaints). Message thread only. */
class BackgroundMinimapPicture
{
public:
    /** Sketches of up to this many notes are drawn in the paint itself (about a millisecond of a
        Release build's frame for notes bent each their own way). */
    static const std::size_t drawnHereUpTo;

    /** What a picture shows besides the notes: a change of any of it asks for a new one at once. */
    struct Shape
    {
        int width = 0, height = 0;
        double endBeat = 0.0;
        juce::uint32 accent = 0;
        /** Keys of room drawn above and below the notes' own (the floating popup's, not the bar's). */
        int keyMargin = 0;
        bool operator== (const Shape& o) const noexcept
        {
            return width == o.width && height == o.height && endBeat == o.endBeat && accent == o.accent
                   && keyMargin == o.keyMargin;
        }
        bool operator!= (const Shape& o) const noexcept { return ! (*this == o); }
    };

    /** `keys` with `margin` keys of room each way, within the MIDI range. */
    static MinimapKeys withMargin (MinimapKeys keys, int margin) noexcept
    {
        keys.low = keys.low > margin ? keys.low - margin : 0;
        keys.high = keys.high + margin < 127 ? keys.high + margin : 127;
        return keys;
    }

    /** A picture and what it was drawn from (`keys` without the shape's margin). */
    struct Shown
    {
        juce::Image picture;
        Shape shape;
        MinimapKeys keys;
        std::uint64_t version = 0;
    };

    BackgroundMinimapPicture();
    ~BackgroundMinimapPicture();
    BackgroundMinimapPicture (const BackgroundMinimapPicture&) = delete;
    BackgroundMinimapPicture& operator= (const BackgroundMinimapPicture&) = delete;

    /** Where the pictures of big sketches are drawn (null: at once, in the paint), and what is
        called when the picture of the latest ask arrives from a job. */
    void runWith (platform::JobRegistry* jobs, std::function<void()> onLanded);

    /** The picture to show for notes of `version` in `shape`: the one asked for, or, while a job
        draws it, the last one drawn (of older notes, perhaps of another size; invalid before the
        first). While only the notes change, a picture drawn here is drawn again at most every
        `redrawMs`; a job starts as soon as the notes change. */
    const Shown& refresh (const RollNotes& notes, std::uint64_t version, const RollGeometry& geometry, const Shape& shape,
                          std::uint32_t nowMs, std::uint32_t redrawMs);

    /** The picture the last refresh gave. */
    const Shown& current() const noexcept { return shown; }

    /** Whether a job draws the picture of the last ask. */
    bool drawing() const noexcept { return drawingNow != nullptr; }

    /** Tests: the pictures drawn here (each walks every note on the message thread), the jobs
        started, and the pictures of jobs that landed. */
    int drawnHere() const noexcept { return here; }
    int jobsStarted() const noexcept { return started; }
    int jobsLanded() const noexcept { return landed; }

private:
    struct Render;

    void cancelJob();
    void take (const std::shared_ptr<Render>& render);

    Shown shown;
    std::uint32_t drawnAtMs = 0;
    std::shared_ptr<Render> drawingNow;
    std::shared_ptr<platform::JobProgress> job;
    platform::JobRegistry* jobs = nullptr;
    std::function<void()> onLanded;
    /** Held weakly by the jobs' completions: one that arrives after the picture is gone does
        nothing. */
    std::shared_ptr<BackgroundMinimapPicture*> alive;
    /** The keys of the notes a picture drawn here was last asked for. */
    MinimapKeys keys;
    std::uint64_t keysVersion = ~std::uint64_t { 0 };
    /** Whether the last job ran within its start (a registry that runs jobs at once). */
    bool ranAtOnce = false;
    /** The ask whose job ran out of memory. */
    std::uint64_t failedVersion = 0;
    Shape failedShape;
    bool asking = false;
    int here = 0, started = 0, landed = 0;
};
} // namespace glimmerkey::pianoroll
