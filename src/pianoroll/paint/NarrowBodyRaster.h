#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>
#include <vector>

namespace glimmerkey::pianoroll
{
/** The bodies of a crowded view's narrow notes, each a box of one colour a pixel or two wide (or
    a fraction of one), laid into a picture of the clip's pixels and drawn with it in one blit.
    Hundreds of thousands of them cross a view of a whole big sketch and lie on one another dozens
    deep: each filled on its own cost a rectangle fill through the clip (its edge table and its
    blending over every pixel of it), a frame's work following the notes rather than the pixels.
    Each box covers a pixel by the share of it that it covers, as a fill does; the picture laid
    over the roll leaves the pixels a fill of each box in turn would (to a level or two of
    rounding), as laying layers over one another is associative. Boxes of one colour taken one
    after another (a crowd's notes mostly share theirs) are laid together: what they leave of a
    pixel is the product of what each leaves, summed as logarithms down each column, so a run of
    them costs its boxes and its pixels, not every pixel of every box. Whatever else is drawn among
    the boxes is drawn after the boxes taken so far (flush), so it lies over them as it did. */
class NarrowBodyRaster
{
public:
    /** Starts taking boxes inside the clip of `g`, when it draws one pixel per unit (a scaled
        context's pixels are not the boxes' units, and it fills them as before). */
    void begin (const juce::Graphics& g);
    /** Draws what was taken and takes no more. */
    void end (juce::Graphics& g);

    /** Takes a box of `colour` to be drawn with the others; false when it is not taken (no frame
        begun, a box not finite), and the caller fills it itself after drawing what was taken
        (flush). */
    bool take (juce::Rectangle<float> box, juce::Colour colour);
    /** Draws the boxes taken so far, so what is drawn next lies over them. */
    void flush (juce::Graphics& g);


private:
    struct Box
    {
        juce::Rectangle<float> area;
        juce::Colour colour;
    };
    void clearDirty() noexcept;
    juce::PixelARGB* pixelAt (int x, int y) const noexcept;
    /** Lays one box over what the picture holds. */
    void layOver (const Box& box) noexcept;
    /** Lays boxes [from, to), all of one colour, over what the picture holds. */
    void laySummed (std::size_t from, std::size_t to);

    juce::Image picture;
    /** The picture's pixels (a software image's, which stay where they are while it lives). */
    juce::uint8* pixels = nullptr;
    int lineStride = 0;
    /** The clip's pixels the picture stands for, and the part of them boxes were laid on since the
        last blit. */
    juce::Rectangle<int> area, dirty;
    /** The boxes taken since the last blit, in the order they were drawn (kept, so a frame
        allocates nothing once it has grown). */
    std::vector<Box> boxes;
    /** Per column of a run's pixels (and one row more), what its boxes leave, as logarithms: at
        the pixels of their ends, and where their whole rows start and stop. */
    std::vector<float> ends, sums;
    bool taking = false;
};
} // namespace glimmerkey::pianoroll
