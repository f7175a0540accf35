#pragma once

#include "pianoroll/core/RollPaintContext.h"

#include <functional>
#include <vector>

namespace glimmerkey::pianoroll
{
struct RollPaintMemory;

/** One flashing note: its picture and outline mask taken when the flash was asked for, and where
    it stood then, so the flash follows the note's place through scrolling and zooming. */
struct NoteFlash
{
    juce::Image noteImage, maskImage;
    double startBeat = 0.0;
    double basePitch = 0.0;
    float xOffset = 0.0f, yOffset = 0.0f;
    float width = 0.0f, height = 0.0f;
    float capturePixelsPerBeat = 0.001f, captureRowHeight = 0.001f;
    float intensity = 1.0f;
    double startTimeMs = 0.0;
    juce::Rectangle<int> lastRepaint;
};

/** The roll's pending note flashes. An edit asks for a flash of the notes it made or changed; each
    note is painted once into a picture of its own, then for 240 ms the picture swells a little and
    fades while an accent ring cut from its outline grows and fades. Flashes of one request start
    12 ms apart in time order, so a run ripples left to right and a chord from its lowest note up.
    Message thread only. */
class NoteFlashes
{
public:
    static constexpr double durationMs = 240.0;
    static constexpr double staggerMs = 12.0;
    static constexpr int maxIdsPerRequest = 64;
    static constexpr std::size_t maxRecords = 128;
    /** Pixels of pictures and masks all pending records may hold together: repeated requests
        during a drag would otherwise keep up to 128 pictures of 4 million pixels each. A note that
        would go over it gets no record. */
    static constexpr double maxPendingPixels = 16.0e6;

    using Repaint = std::function<void (juce::Rectangle<int>)>;

    /** Captures the notes with these ids (order and duplicates do not matter; unknown ids are
        ignored). Nothing when the animation is off, the roll is not showing, or the list is empty
        or longer than 64. Records beyond the 128 newest are dropped, their areas repainted.
        Returns whether any record is pending (the caller's 16 ms timer should run). */
    bool capture (const RollPaintContext& context, RollPaintMemory& memory, const std::vector<int>& ids, double nowMs,
                  bool showing, const Repaint& repaint);

    /** The timer's step: repaints each record's area (its grown rectangle now, united with the
        last one) and drops records 240 ms past their start. Returns whether any remain. */
    bool tick (const RollGeometry& geometry, double nowMs, const Repaint& repaint);

    /** Drops every record at once, repainting where each was last drawn. */
    void clear (const Repaint& repaint);

    /** Where a record is on screen now, scaled and moved with the note's place at capture. */
    static juce::Rectangle<float> flashRect (const NoteFlash& flash, const RollGeometry& geometry);

    const std::vector<NoteFlash>& records() const noexcept { return list; }
    bool empty() const noexcept { return list.empty(); }

private:
    std::vector<NoteFlash> list;
    double pendingPixels() const noexcept;
};

/** The flash layer over the notes: each record's picture fading and swelling, and its ring. */
juce::Rectangle<int> drawNoteFlashes (const RollPaintContext& context, RollPaintMemory& memory);
} // namespace glimmerkey::pianoroll
