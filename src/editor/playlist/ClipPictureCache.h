#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <functional>
#include <map>
#include <tuple>

namespace glimmerkey::editor::playlist
{
/** Everything a clip's picture depends on besides where it stands: clips that look alike (the
    same pattern at the same length, zoom and state) share one picture. */
struct ClipLook
{
    int patternId = 0;
    const void* model = nullptr;
    std::uint64_t notesVersion = 0;
    double patternLength = 0.0;
    juce::String label;
    std::uint32_t colour = 0;
    int kind = 0, loop = 1;
    bool muted = false, take = false, selected = false, shownDot = false;
    double length = 0.0, offset = 0.0, pixelsPerBeat = 0.0;
    int width = 0, height = 0;
    float fractionX = 0.0f, fractionY = 0.0f; ///< where the box starts inside its first pixel
    std::uint32_t accent = 0, accent2 = 0;
    bool light = false;

    bool operator< (const ClipLook& o) const
    {
        const auto key = [] (const ClipLook& l) {
            return std::tie (l.patternId, l.model, l.notesVersion, l.patternLength, l.label, l.colour, l.kind, l.loop,
                             l.muted, l.take, l.selected, l.shownDot, l.length, l.offset, l.pixelsPerBeat, l.width,
                             l.height, l.fractionX, l.fractionY, l.accent, l.accent2, l.light);
        };
        return key (*this) < key (o);
    }
};

/** Clip bodies (fill, hatch, outline, pass marks, label, miniature notes) drawn once into
    pictures and stamped while they do not change: a playlist repaints on every mouse move, drag
    step and play-head move, and the software renderer spends far longer filling and stroking
    hundreds of rounded clips and laying out their labels than copying finished pixels.

    A picture that no paint used is dropped at the end of the next paint, so the cache holds about
    one band's worth. Message thread. */
class ClipPictureCache
{
public:
    /** Pictures larger than this many pixels are not kept (a clip zoomed far in is drawn directly). */
    static constexpr int maxPicturePixels = 2048 * 256;

    /** The picture for `look`, drawn by `draw` (in picture coordinates) when it is not cached;
        null when the look is too large to keep. */
    const juce::Image* pictureFor (const ClipLook& look, const std::function<void (juce::Graphics&)>& draw);

    void beginPaint() noexcept { ++generation; }
    /** Drops the pictures the paint did not use. */
    void endPaint();

    int size() const noexcept { return (int) pictures.size(); }
    void clear() { pictures.clear(); }

private:
    struct Entry
    {
        juce::Image image;
        std::uint64_t usedIn = 0;
    };
    std::map<ClipLook, Entry> pictures;
    std::uint64_t generation = 0;
};
} // namespace glimmerkey::editor::playlist
