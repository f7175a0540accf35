// A hand-written blit instead of Graphics::drawImageTransformed for kept pictures: JUCE's software
// renderer builds an edge table for every draw and blends every pixel of the picture's box, and a
// frame of 2,000 bent notes copies about 4 M px of mostly transparent boxes (a third of the frame
// in BM_RollFrame2000BentNotes). This copies the rows' non-empty spans only, with JUCE's own pixel
// blend, into the renderer's target image, clipped by its clip rectangles: four pixels at a time,
// with the same integer arithmetic as PixelARGB::blend and PixelRGB::blend, so every pixel is equal.
// An opaque picture in the target's own format (the grid's kept picture, 2 M px a frame) is copied
// row by row, where JUCE would blend each pixel of it.
#include "pianoroll/paint/PictureBlit.h"

#include "uikit/ShapeBoxRenderer.h"
#include "uikit/SoftwareRendererState.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace glimmerkey::pianoroll
{
namespace
{
using SoftwareState = uikit::SoftwareRendererState;
using RectangleClip = juce::RenderingHelpers::ClipRegions<SoftwareState>::RectangleListRegion;

/** JUCE's software renderer that `g` paints with, also beneath the window's renderer (which hands
    an image draw on to it as it stands); null for any other. */
juce::LowLevelGraphicsSoftwareRenderer* softwareRendererOf (juce::Graphics& g)
{
    return dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*> (&uikit::ShapeBoxRenderer::innermost (g.getInternalContext()));
}

/** The whole-pixel move `placement` makes on the renderer's device, rounded as the renderer's own
    untransformed image draw rounds it; false when it is not one. */
bool wholePixelMove (const SoftwareState& state, const juce::AffineTransform& placement, int& tx, int& ty) noexcept
{
    const auto t = state.transform.getTransformWith (placement);
    constexpr float tolerance = 0.002f;
    if (std::abs (t.mat01) >= tolerance || std::abs (t.mat10) >= tolerance || std::abs (t.mat00 - 1.0f) >= tolerance
        || std::abs (t.mat11 - 1.0f) >= tolerance || std::abs (t.mat02) > 1.0e6f || std::abs (t.mat12) > 1.0e6f)
        return false;
    tx = (int) (t.getTranslationX() * 256.0f);
    ty = (int) (t.getTranslationY() * 256.0f);
    if (state.interpolationQuality != juce::Graphics::lowResamplingQuality && ((tx | ty) & 224) != 0)
        return false;
    tx = (tx + 128) >> 8;
    ty = (ty + 128) >> 8;
    return true;
}

/** The renderer's state when `g` draws with JUCE's software renderer in an opaque colour (an
    image draw then lays the picture at full opacity), else null. */
SoftwareState* opaqueSoftwareState (juce::Graphics& g)
{
    auto* renderer = softwareRendererOf (g);
    if (renderer == nullptr)
        return nullptr;
    auto* state = &uikit::SoftwareRendererAccess::current (*renderer);
    if (state == nullptr || ! state->fillType.isColour() || state->fillType.colour.getAlpha() != 255)
        return nullptr;
    return state;
}

#if defined(__SSE2__)
/** Four premultiplied ARGB pixels blended over four destination pixels held as ARGB: each channel
    becomes src + (dest * (256 - srcAlpha)) >> 8, at most 255, as PixelARGB::blend and
    PixelRGB::blend compute it. */
inline __m128i blendFour (__m128i src, __m128i dst) noexcept
{
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16 (256);
    const __m128i srcLo = _mm_unpacklo_epi8 (src, zero), srcHi = _mm_unpackhi_epi8 (src, zero);
    // The alpha channel is the fourth of each pixel's four 16-bit lanes.
    const __m128i keepLo = _mm_sub_epi16 (full, _mm_shufflehi_epi16 (_mm_shufflelo_epi16 (srcLo, 0xff), 0xff));
    const __m128i keepHi = _mm_sub_epi16 (full, _mm_shufflehi_epi16 (_mm_shufflelo_epi16 (srcHi, 0xff), 0xff));
    const __m128i lo = _mm_add_epi16 (srcLo, _mm_srli_epi16 (_mm_mullo_epi16 (_mm_unpacklo_epi8 (dst, zero), keepLo), 8));
    const __m128i hi = _mm_add_epi16 (srcHi, _mm_srli_epi16 (_mm_mullo_epi16 (_mm_unpackhi_epi8 (dst, zero), keepHi), 8));
    return _mm_packus_epi16 (lo, hi); // packing clamps at 255
}

/** True when four pixels are all empty (every bit zero): they leave the destination as it is, so
    it need not be read or written (memory traffic is most of the copy's time). */
inline bool emptyFour (__m128i src) noexcept
{
    return _mm_movemask_epi8 (_mm_cmpeq_epi32 (src, _mm_setzero_si128())) == 0xffff;
}
#endif

/** Blends `count` premultiplied ARGB pixels over packed pixels of the destination's kind. */
void blendRow (juce::PixelARGB* to, const juce::PixelARGB* from, int count) noexcept
{
    int i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= count; i += 4)
    {
        const __m128i src = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (from + i));
        if (emptyFour (src))
            continue;
        const __m128i dst = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (to + i));
        _mm_storeu_si128 (reinterpret_cast<__m128i*> (to + i), blendFour (src, dst));
    }
#endif
    for (; i < count; ++i)
        to[i].blend (from[i]);
}

void blendRow (juce::PixelRGB* to, const juce::PixelARGB* from, int count) noexcept
{
    int i = 0;
#if defined(__SSE2__)
    static_assert (sizeof (juce::PixelRGB) == 3 && (int) juce::PixelRGB::indexR == (int) juce::PixelARGB::indexR
                   && (int) juce::PixelRGB::indexG == (int) juce::PixelARGB::indexG
                   && (int) juce::PixelRGB::indexB == (int) juce::PixelARGB::indexB);
    auto* bytes = reinterpret_cast<std::uint8_t*> (to);
    for (; i + 4 <= count; i += 4)
    {
        const __m128i src = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (from + i));
        if (emptyFour (src))
            continue;
        // A PixelRGB holds the same three channels, in the same order, as the first three bytes
        // of a PixelARGB: widen four of them (twelve bytes), blend, and narrow them back. The
        // destination's alpha lanes hold junk that no other lane sees and that is dropped.
        auto* four = bytes + 3 * i;
        std::uint64_t low;
        std::uint32_t high;
        std::memcpy (&low, four, 8);
        std::memcpy (&high, four + 8, 4);
        const __m128i dst = _mm_set_epi32 ((int) (high >> 8), (int) ((low >> 48) | ((std::uint64_t) (high & 0xffu) << 16)),
                                           (int) (low >> 24), (int) low);
        const __m128i out = blendFour (src, dst);
        const auto p0 = (std::uint64_t) (std::uint32_t) _mm_cvtsi128_si32 (out) & 0xffffffu;
        const auto p1 = (std::uint64_t) (std::uint32_t) _mm_cvtsi128_si32 (_mm_srli_si128 (out, 4)) & 0xffffffu;
        const auto p2 = (std::uint32_t) _mm_cvtsi128_si32 (_mm_srli_si128 (out, 8)) & 0xffffffu;
        const auto p3 = (std::uint32_t) _mm_cvtsi128_si32 (_mm_srli_si128 (out, 12)) & 0xffffffu;
        low = p0 | (p1 << 24) | ((std::uint64_t) p2 << 48);
        high = (p2 >> 16) | (p3 << 8);
        std::memcpy (four, &low, 8);
        std::memcpy (four + 8, &high, 4);
    }
#endif
    for (; i < count; ++i)
        to[i].blend (from[i]);
}

template <typename DestPixel>
void blitSpans (const juce::Image::BitmapData& dest, const juce::Image::BitmapData& src, const PictureSpans& spans,
                int placeX, int placeY, juce::Rectangle<int> area)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        const int row = y - placeY;
        const int x0 = std::max (area.getX(), placeX + spans.begin[(size_t) row]);
        const int x1 = std::min (area.getRight(), placeX + spans.end[(size_t) row]);
        if (x0 >= x1)
            continue;
        auto* to = reinterpret_cast<DestPixel*> (dest.getPixelPointer (x0, y));
        const auto* from = reinterpret_cast<const juce::PixelARGB*> (src.getPixelPointer (x0 - placeX, row));
        if (dest.pixelStride == (int) sizeof (DestPixel))
        {
            blendRow (to, from, x1 - x0);
            continue;
        }
        for (int x = x0; x < x1; ++x, ++from)
        {
            to->blend (*from);
            to = juce::addBytesToPointer (to, dest.pixelStride);
        }
    }
}
} // namespace

PictureSpans PictureSpans::of (const juce::Image& picture)
{
    PictureSpans spans;
    const int width = picture.getWidth(), height = picture.getHeight();
    spans.begin.assign ((size_t) height, 0);
    spans.end.assign ((size_t) height, width);
    if (! picture.isValid() || picture.getFormat() != juce::Image::ARGB)
        return spans;
    const juce::Image::BitmapData data (picture, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < height; ++y)
    {
        const auto* line = reinterpret_cast<const juce::PixelARGB*> (data.getLinePointer (y));
        int first = 0, last = width;
        // Only a pixel with every bit zero leaves a frame as it is when blended.
        while (first < width && line[first].getNativeARGB() == 0)
            ++first;
        while (last > first && line[last - 1].getNativeARGB() == 0)
            --last;
        spans.begin[(size_t) y] = first;
        spans.end[(size_t) y] = last;
    }
    return spans;
}

bool blitPictureSpans (juce::Graphics& g, const juce::Image& picture, const PictureSpans& spans,
                       const juce::AffineTransform& placement)
{
    if (picture.getFormat() != juce::Image::ARGB || spans.begin.size() != (size_t) picture.getHeight()
        || spans.end.size() != (size_t) picture.getHeight())
        return false;
    auto* state = opaqueSoftwareState (g);
    if (state == nullptr)
        return false;
    if (state->clip == nullptr)
        return true; // nothing is visible
    const auto* clip = dynamic_cast<const RectangleClip*> (state->clip.get());
    const auto destFormat = state->image.getFormat();
    if (clip == nullptr || (destFormat != juce::Image::ARGB && destFormat != juce::Image::RGB))
        return false;

    int tx = 0, ty = 0;
    if (! wholePixelMove (*state, placement, tx, ty))
        return false;

    const auto placed = juce::Rectangle<int> (tx, ty, picture.getWidth(), picture.getHeight())
                            .getIntersection (state->image.getBounds());
    if (placed.isEmpty())
        return true;
    const juce::Image::BitmapData dest (state->image, juce::Image::BitmapData::readWrite);
    const juce::Image::BitmapData src (picture, juce::Image::BitmapData::readOnly);
    for (const auto& r : clip->clip)
    {
        const auto area = r.getIntersection (placed);
        if (area.isEmpty())
            continue;
        if (destFormat == juce::Image::ARGB)
            blitSpans<juce::PixelARGB> (dest, src, spans, tx, ty, area);
        else
            blitSpans<juce::PixelRGB> (dest, src, spans, tx, ty, area);
    }
    return true;
}

bool copyOpaquePicture (juce::Graphics& g, const juce::Image& picture, juce::Rectangle<int> area,
                        const juce::AffineTransform& placement)
{
    auto* state = opaqueSoftwareState (g);
    const auto format = picture.getFormat();
    if (state == nullptr || ! picture.isValid() || (format != juce::Image::ARGB && format != juce::Image::RGB))
        return false;
    if (state->clip == nullptr)
        return true; // nothing is visible
    const auto* clip = dynamic_cast<const RectangleClip*> (state->clip.get());
    if (clip == nullptr || state->image.getFormat() != format)
        return false;
    int tx = 0, ty = 0;
    if (! wholePixelMove (*state, placement, tx, ty))
        return false;
    const auto from = area.getIntersection (picture.getBounds());
    const auto placed = (from + juce::Point<int> (tx, ty)).getIntersection (state->image.getBounds());
    if (placed.isEmpty())
        return true;
    const juce::Image::BitmapData dest (state->image, juce::Image::BitmapData::readWrite);
    const juce::Image::BitmapData src (picture, juce::Image::BitmapData::readOnly);
    if (dest.pixelStride != src.pixelStride)
        return false;
    for (const auto& r : clip->clip)
    {
        const auto part = r.getIntersection (placed);
        const auto bytes = (size_t) part.getWidth() * (size_t) dest.pixelStride;
        for (int y = part.getY(); y < part.getBottom(); ++y)
            std::memcpy (dest.getPixelPointer (part.getX(), y), src.getPixelPointer (part.getX() - tx, y - ty), bytes);
    }
    return true;
}

juce::Image::PixelFormat targetFormatOf (juce::Graphics& g)
{
    auto* renderer = softwareRendererOf (g);
    const auto* state = renderer != nullptr ? &uikit::SoftwareRendererAccess::current (*renderer) : nullptr;
    return state != nullptr ? state->image.getFormat() : juce::Image::UnknownFormat;
}
} // namespace glimmerkey::pianoroll
