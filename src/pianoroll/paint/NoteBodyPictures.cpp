#include "pianoroll/paint/NoteBodyPictures.h"

#include <cstring>

namespace glimmerkey::pianoroll
{
NoteBodyLayers::NoteBodyLayers (const NoteBodyLayers& other)
    : shapes (other.shapes.begin(), other.shapes.begin() + other.count),
      fills (other.fills.begin(), other.fills.begin() + other.count),
      count (other.count),
      finishKey (other.finishKey)
{
}

NoteBodyLayers& NoteBodyLayers::operator= (const NoteBodyLayers& other)
{
    if (this != &other)
    {
        clear();
        for (int i = 0; i < other.count; ++i)
            add (other.fill (i), other.shape (i));
        finishKey = other.finishKey;
    }
    return *this;
}

juce::Path& NoteBodyLayers::add (const juce::FillType& fill)
{
    if ((size_t) count == shapes.size())
    {
        shapes.emplace_back();
        fills.emplace_back();
    }
    auto& shape = shapes[(size_t) count];
    shape.clear();
    fills[(size_t) count] = fill;
    ++count;
    return shape;
}

void NoteBodyLayers::add (const juce::FillType& fill, const juce::Path& shape, const juce::AffineTransform& transform)
{
    add (fill).addPath (shape, transform);
}

void NoteBodyLayers::drawDirect (juce::Graphics& g) const
{
    for (int i = 0; i < count; ++i)
    {
        g.setFillType (fills[(size_t) i]);
        g.fillPath (shapes[(size_t) i]);
    }
}

bool NoteBodyLayers::operator== (const NoteBodyLayers& other) const
{
    if (count != other.count || finishKey != other.finishKey)
        return false;
    for (int i = 0; i < count; ++i)
        if (fills[(size_t) i] != other.fills[(size_t) i] || shapes[(size_t) i] != other.shapes[(size_t) i])
            return false;
    return true;
}

std::uint64_t NoteBodyLayers::hash() const noexcept
{
    // Each shape's bounds and its fill's colours tell bodies apart well enough for a lookup; a
    // match is confirmed on the whole shapes and fills.
    std::uint64_t h = (std::uint64_t) count;
    for (const float k : finishKey)
        h = mixPictureHash (h, pictureFloatBits (k));
    for (int i = 0; i < count; ++i)
    {
        const auto b = shapes[(size_t) i].getBounds();
        h = mixPictureHash (h, pictureFloatBits (b.getX()) << 32 | pictureFloatBits (b.getY()));
        h = mixPictureHash (h, pictureFloatBits (b.getWidth()) << 32 | pictureFloatBits (b.getHeight()));
        const auto& fill = fills[(size_t) i];
        h = mixPictureHash (h, fill.colour.getARGB());
        if (fill.gradient != nullptr)
            for (int k = 0; k < fill.gradient->getNumColours(); ++k)
                h = mixPictureHash (h, fill.gradient->getColour (k).getARGB());
    }
    return h;
}

juce::Rectangle<float> NoteBodyLayers::bounds() const noexcept
{
    juce::Rectangle<float> all;
    for (int i = 0; i < count; ++i)
    {
        const auto b = shapes[(size_t) i].getBounds();
        all = i == 0 ? b : all.getUnion (b);
    }
    return all;
}
} // namespace glimmerkey::pianoroll
