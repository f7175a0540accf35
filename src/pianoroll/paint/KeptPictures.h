#pragma once

#include "pianoroll/paint/PictureBlit.h"

#include <juce_graphics/juce_graphics.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace glimmerkey::pianoroll
{
/** How far apart two coordinates of moved records may lie, in roll pixels, and still count as
    one place (a whole-pixel move leaves rounding far below it; a picture put that far off differs
    by no level a person or a test can see). */
inline constexpr float movedRecordTolerance = 1.0f / 512.0f;

/** Whether a record type can be matched wherever it lies (see KeptPictures). */
template <typename Record, typename = void>
struct MovablePictureRecord : std::false_type
{
};
template <typename Record>
struct MovablePictureRecord<Record, std::void_t<decltype (std::declval<const Record&>().moved (0.0f, 0.0f))>> : std::true_type
{
};

/** Pictures of small drawings that repeat from frame to frame (a note's body, a note's point
    marks), each kept with the exact record of what it shows. A drawing whose record equals a kept
    one, to the last bit, is copied from its picture instead of being rasterised again; anything
    that changed makes a different record, so a picture is never shown for a drawing it does not
    hold. A record seen for the first time is drawn directly: scrolling and zooming change every
    record, and a picture would only be thrown away. Pictures are made at the context's physical
    pixel scale and placed on whole device pixels, so they hold the pixels a direct draw makes, up
    to the rounding of compositing the layers first (a level or two). Memory is bounded by a pixel
    budget. Message thread only.

    A Record is copyable and has `bool operator== (const Record&)`, `std::uint64_t hash() const`
    and `juce::Rectangle<float> bounds() const` (where its drawing can touch, in roll pixels).

    A record that can say what it would be moved (`Record moved (float dx, float dy) const`,
    `std::uint64_t hashMoved (float dx, float dy) const` and `bool matchesMoved (const Record&
    kept, float dx, float dy) const`, the last within `movedRecordTolerance`) is kept without
    its place on the device's pixel grid: a drawing that a scrolling view moved by whole device
    pixels keeps its picture, put at its new place. A move by part of a pixel still makes a
    new record (the anti-aliasing differs), so the follow camera moves the view by whole pixels. */
template <typename Record>
class KeptPictures
{
public:
    explicit KeptPictures (std::int64_t budgetPixels, std::int64_t largestPicturePixels = 256 * 1024)
        : budgetPx (budgetPixels), largestPx (largestPicturePixels)
    {
    }

    /** Draws `record` from its picture, or with `paint` (which draws it in roll pixels). */
    template <typename Paint>
    void draw (juce::Graphics& g, const Record& record, Paint&& paint)
    {
        const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
        const auto area = record.bounds();
        const bool placeable = scale > 0.0f && scale <= 4.0f && ! area.isEmpty() && std::abs (area.getX()) < 1.0e6f
                               && std::abs (area.getY()) < 1.0e6f && std::abs (area.getRight()) < 1.0e6f
                               && std::abs (area.getBottom()) < 1.0e6f;
        if (! placeable)
        {
            paint (g);
            return;
        }
        // A movable record is kept as if its bounds began in device pixel (0, 0).
        int originX = 0, originY = 0;
        std::uint64_t key = 0;
        Picture* picture = nullptr;
        if constexpr (MovablePictureRecord<Record>::value)
        {
            originX = (int) std::floor (area.getX() * scale);
            originY = (int) std::floor (area.getY() * scale);
            const float dx = (float) -originX / scale, dy = (float) -originY / scale;
            key = record.hashMoved (dx, dy);
            picture = findMoved (key, record, dx, dy, scale);
        }
        else
        {
            key = record.hash();
            picture = find (key, record, scale);
        }
        if (picture == nullptr)
        {
            const bool seen = ! seenOnce.insert (key).second;
            // Anti-aliasing stays inside the pixels the drawing's bounds touch; one more pixel
            // of margin is for safety only (every pixel of margin is copied on every frame).
            const int left = (int) std::floor (area.getX() * scale) - 1, top = (int) std::floor (area.getY() * scale) - 1;
            const int right = (int) std::ceil (area.getRight() * scale) + 1;
            const int bottom = (int) std::ceil (area.getBottom() * scale) + 1;
            const std::int64_t cost = (std::int64_t) (right - left) * (bottom - top);
            if (! seen || cost > largestPx || pixelCount + cost > budgetPx)
            {
                paint (g);
                return;
            }
            Picture made { keptRecord (record, originX, originY, scale), scale, left - originX, top - originY,
                           juce::Image (juce::Image::ARGB, right - left, bottom - top, true, juce::SoftwareImageType()) };
            {
                juce::Graphics pg (made.image);
                pg.addTransform (juce::AffineTransform::scale (scale).translated ((float) -left, (float) -top));
                paint (pg);
            }
            made.spans = PictureSpans::of (made.image);
            pixelCount += cost;
            picture = &pictures.emplace (key, std::move (made))->second;
        }
        picture->lastFrame = frame;
        const float inv = 1.0f / scale;
        g.setColour (juce::Colours::black); // an image is drawn at the current colour's opacity
        const auto placement = juce::AffineTransform::scale (inv).translated ((float) (picture->deviceX + originX) * inv,
                                                                              (float) (picture->deviceY + originY) * inv);
        if (! blitPictureSpans (g, picture->image, picture->spans, placement))
            g.drawImageTransformed (picture->image, placement);
    }

    /** Called when a paint starts (more than once is harmless): forgets the records seen once
        when there are many of them, and drops pictures not drawn in the last few paints once half
        the budget is used (scrolling or editing leaves many behind that would never match again). */
    void beginFrame()
    {
        ++frame;
        if (seenOnce.size() > maxSeen)
            seenOnce.clear();
        // The pictures are looked over every few paints only: a roll that keeps thousands of
        // them in use would otherwise walk them all on every paint.
        if (pixelCount <= budgetPx / 2 || frame % idleFrames != 0)
            return;
        for (auto it = pictures.begin(); it != pictures.end();)
        {
            if (it->second.lastFrame + idleFrames < frame)
            {
                pixelCount -= (std::int64_t) it->second.image.getWidth() * it->second.image.getHeight();
                it = pictures.erase (it);
            }
            else
                ++it;
        }
    }

    void clear()
    {
        pictures.clear();
        seenOnce.clear();
        pixelCount = 0;
    }

    std::size_t size() const noexcept { return pictures.size(); }
    std::int64_t pixels() const noexcept { return pixelCount; }
    std::int64_t budget() const noexcept { return budgetPx; }

private:
    struct Picture
    {
        Record record; ///< a movable one as if its bounds began in device pixel (0, 0)
        float scale = 1.0f;
        int deviceX = 0, deviceY = 0; ///< a movable record's from that pixel
        juce::Image image;
        PictureSpans spans {}; ///< only these parts of the rows are copied onto a frame
        std::uint64_t lastFrame = 0;
    };

    static Record keptRecord (const Record& record, int originX, int originY, float scale)
    {
        if constexpr (MovablePictureRecord<Record>::value)
            return record.moved ((float) -originX / scale, (float) -originY / scale);
        else
            return record;
    }

    Picture* findMoved (std::uint64_t key, const Record& record, float dx, float dy, float scale)
    {
        const auto range = pictures.equal_range (key);
        for (auto it = range.first; it != range.second; ++it)
            if (it->second.scale == scale && record.matchesMoved (it->second.record, dx, dy))
                return &it->second;
        return nullptr;
    }

    Picture* find (std::uint64_t key, const Record& record, float scale)
    {
        const auto range = pictures.equal_range (key);
        for (auto it = range.first; it != range.second; ++it)
            if (it->second.scale == scale && it->second.record == record)
                return &it->second;
        return nullptr;
    }

    std::int64_t budgetPx, largestPx;
    std::unordered_multimap<std::uint64_t, Picture> pictures;
    /** Records drawn once without a picture (a scrolling roll adds a few thousand per frame). */
    std::unordered_set<std::uint64_t> seenOnce;
    static constexpr std::size_t maxSeen = 1 << 16;
    /** Calls of beginFrame a picture may go unused before it can be dropped. */
    static constexpr std::uint64_t idleFrames = 4;
    std::int64_t pixelCount = 0;
    std::uint64_t frame = 1;
};

/** Mixes `value` into a record's hash. */
inline std::uint64_t mixPictureHash (std::uint64_t h, std::uint64_t value) noexcept
{
    return h ^ (value + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

/** A coordinate of a moved record for its hash: in steps of a 64th of a pixel, so that a whole-pixel
    move's rounding rarely (and then only at a cost, never wrongly) tells two places apart. */
inline std::uint64_t pictureMovedBits (float value) noexcept
{
    return (std::uint64_t) (std::int64_t) std::llround ((double) value * 64.0);
}

/** A float's bits, for hashing records that are compared bit for bit. */
inline std::uint64_t pictureFloatBits (float value) noexcept
{
    std::uint32_t bits = 0;
    std::memcpy (&bits, &value, sizeof bits);
    return bits;
}
} // namespace glimmerkey::pianoroll
