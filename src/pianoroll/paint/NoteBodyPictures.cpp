/*
 * Records a note body as a stack of filled paths and compares such stacks, so that a kept picture
 * can stand in for drawing them again. Fills and shapes lie in two parallel vectors of which only
 * the first count entries are in use; the rest are spares from longer recordings. Lookup takes two
 * steps: a cheap hash finds candidates, then a full comparison confirms one. Both steps exist for
 * a body in the same place and for one moved by an offset, where the comparison allows a small
 * tolerance.
 */
#include "pianoroll/paint/NoteBodyPictures.h"

#include <cmath>
#include <cstring>

namespace glimmerkey::pianoroll
{
namespace
{
/** A fill's colours, for a record's hash. */
std::uint64_t fillColourHash (const juce::FillType& fill) noexcept
{
    // Leaves out gradient positions and end points. Fills that differ only there share a hash and
    // are told apart by the full comparison.
    std::uint64_t h = fill.colour.getARGB();
    if (fill.gradient != nullptr)
        for (int k = 0; k < fill.gradient->getNumColours(); ++k)
            h = mixPictureHash (h, fill.gradient->getColour (k).getARGB());
    return h;
}

// A NaN coordinate makes this false, so such a body is never taken for a match.
bool nearlyAt (float a, float b) noexcept
{
    return std::abs (a - b) <= movedRecordTolerance;
}

/** How many points each kind of path element carries. */
int pointsOf (juce::Path::Iterator::PathElementType type) noexcept
{
    using T = juce::Path::Iterator::PathElementType;
    switch (type)
    {
        case T::startNewSubPath:
        case T::lineTo: return 1;
        case T::quadraticTo: return 2;
        case T::cubicTo: return 3;
        case T::closePath: break;
    }
    return 0;
}

bool pathMatchesMoved (const juce::Path& path, const juce::Path& kept, float dx, float dy)
{
    // The same outline can fill different areas under the two winding rules.
    if (path.isUsingNonZeroWinding() != kept.isUsingNonZeroWinding())
        return false;
    juce::Path::Iterator a (path), b (kept);
    for (;;)
    {
        // Both paths advance once per round, so a path with more elements than the other fails as
        // soon as one ends. Two empty paths match.
        const bool more = a.next();
        if (more != b.next())
            return false;
        if (! more)
            return true;
        if (a.elementType != b.elementType)
            return false;
        const float ax[] = { a.x1, a.x2, a.x3 }, ay[] = { a.y1, a.y2, a.y3 };
        const float bx[] = { b.x1, b.x2, b.x3 }, by[] = { b.y1, b.y2, b.y3 };
        // Only the points this element type carries are compared; the other fields may hold values
        // from an earlier element. With dx 3, a point at x 10 has to be near 13 in the kept path.
        for (int k = 0; k < pointsOf (a.elementType); ++k)
            if (! nearlyAt (ax[k] + dx, bx[k]) || ! nearlyAt (ay[k] + dy, by[k]))
                return false;
    }
}

/** Fills that a move by whole pixels carries along: colours, and gradients given in roll
    coordinates. */
bool movableFill (const juce::FillType& fill) noexcept
{
    return ! fill.isTiledImage() && (fill.gradient == nullptr || fill.transform.isIdentity());
}

/** A linear gradient's colours depend on where a point lies along it only: moved across it, it
    is still the same gradient. */
bool gradientMatchesMoved (const juce::ColourGradient& g, const juce::ColourGradient& k, float dx, float dy)
{
    const juce::Point<float> d (dx, dy);
    // A radial gradient changes in every direction, so both of its points must have moved by the
    // offset.
    if (g.isRadial)
        return (g.point1 + d).getDistanceFrom (k.point1) <= movedRecordTolerance
               && (g.point2 + d).getDistanceFrom (k.point2) <= movedRecordTolerance;
    const auto along = g.point2 - g.point1;
    if ((k.point2 - k.point1).getDistanceFrom (along) > movedRecordTolerance)
        return false;
    const float length = along.getDistanceFromOrigin();
    const auto offset = g.point1 + d - k.point1;
    // Measures the offset along the gradient only. For a gradient running (0, 20), an offset of
    // (35, 0) gives 0 and matches, while (0, 5) gives 100 / 20 = 5. A gradient without length has
    // no direction to divide by, so the plain distance counts.
    return length > 0.0f ? std::abs (offset.getDotProduct (along)) / length <= movedRecordTolerance
                         : offset.getDistanceFromOrigin() <= movedRecordTolerance;
}

bool fillMatchesMoved (const juce::FillType& fill, const juce::FillType& kept, float dx, float dy)
{
    // The plain colour is compared for gradients too, because its alpha sets their opacity. Once
    // this passes, either both gradients exist or neither does.
    if (! movableFill (fill) || ! movableFill (kept) || fill.colour != kept.colour || (fill.gradient == nullptr) != (kept.gradient == nullptr))
        return false;
    if (fill.gradient == nullptr)
        return true;
    const auto& g = *fill.gradient;
    const auto& k = *kept.gradient;
    if (g.isRadial != k.isRadial || g.getNumColours() != k.getNumColours())
        return false;
    for (int i = 0; i < g.getNumColours(); ++i)
        if (g.getColour (i) != k.getColour (i) || g.getColourPosition (i) != k.getColourPosition (i))
            return false;
    return gradientMatchesMoved (g, k, dx, dy);
}
} // namespace

// Spare entries are left behind, so the copy's vectors hold exactly the layers in use.
NoteBodyLayers::NoteBodyLayers (const NoteBodyLayers& other)
    : shapes (other.shapes.begin(), other.shapes.begin() + other.count),
      fills (other.fills.begin(), other.fills.begin() + other.count),
      count (other.count),
      finishKey (other.finishKey)
{
}

NoteBodyLayers& NoteBodyLayers::operator= (const NoteBodyLayers& other)
{
    // Without this test, assigning an object to itself would clear the source before it is read.
    if (this != &other)
    {
        clear();
        for (int i = 0; i < other.count; ++i)
            add (other.fill (i), other.shape (i));
        // Set after clear(), which resets the key.
        finishKey = other.finishKey;
    }
    return *this;
}

juce::Path& NoteBodyLayers::add (const juce::FillType& fill)
{
    // Grows only when no spare entry is left. Growing may relocate the vector, so a returned shape
    // must not be held across a later add.
    if ((size_t) count == shapes.size())
    {
        shapes.emplace_back();
        fills.emplace_back();
    }
    auto& shape = shapes[(size_t) count];
    // A reused entry still holds the path of an earlier recording.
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
    // Compares the count and not the vectors' sizes, since two equal bodies may hold different
    // numbers of spares.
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
        h = mixPictureHash (h, fillColourHash (fills[(size_t) i]));
    }
    return h;
}


NoteBodyLayers NoteBodyLayers::moved (float dx, float dy) const
{
    NoteBodyLayers out (*this);
    for (int i = 0; i < out.count; ++i)
    {
        // Acts on a copy, whose gradients are copies as well, so the original body stays where it
        // is.
        out.shapes[(size_t) i].applyTransform (juce::AffineTransform::translation (dx, dy));
        if (auto& gradient = out.fills[(size_t) i].gradient)
        {
            gradient->point1 += juce::Point<float> (dx, dy);
            gradient->point2 += juce::Point<float> (dx, dy);
        }
    }
    return out;
}

// Hashes the body as if it had been moved, without building the moved copy. It encodes the bounds
// differently from hash(), so values from the two must not be compared.
std::uint64_t NoteBodyLayers::hashMoved (float dx, float dy) const noexcept
{
    std::uint64_t h = (std::uint64_t) count;
    for (const float k : finishKey)
        h = mixPictureHash (h, pictureFloatBits (k));
    for (int i = 0; i < count; ++i)
    {
        const auto b = shapes[(size_t) i].getBounds();
        h = mixPictureHash (h, pictureMovedBits (b.getX() + dx) << 32 ^ pictureMovedBits (b.getY() + dy));
        // A move leaves the size alone, so no offset is added here.
        h = mixPictureHash (h, pictureMovedBits (b.getWidth()) << 32 ^ pictureMovedBits (b.getHeight()));
        h = mixPictureHash (h, fillColourHash (fills[(size_t) i]));
    }
    return h;
}

bool NoteBodyLayers::matchesMoved (const NoteBodyLayers& kept, float dx, float dy) const
{
    // The finish key is compared exactly and without the offset. A key that holds roll positions
    // would therefore stop moved bodies from matching.
    if (count != kept.count || finishKey != kept.finishKey)
        return false;
    for (int i = 0; i < count; ++i)
        if (! fillMatchesMoved (fills[(size_t) i], kept.fills[(size_t) i], dx, dy)
            || ! pathMatchesMoved (shapes[(size_t) i], kept.shapes[(size_t) i], dx, dy))
            return false;
    return true;
}

juce::Rectangle<float> NoteBodyLayers::bounds() const noexcept
{
    juce::Rectangle<float> all;
    for (int i = 0; i < count; ++i)
    {
        const auto b = shapes[(size_t) i].getBounds();
        // The first layer starts the union. With no layers the result is an empty rectangle.
        all = i == 0 ? b : all.getUnion (b);
    }
    return all;
}
} // namespace glimmerkey::pianoroll
