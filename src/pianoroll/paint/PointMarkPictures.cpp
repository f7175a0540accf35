/*
 * Records a note's marks in a vector that is reused, and offers two ways to recognise the same
 * marks again. `count` says how many entries are in use; those past it are leftovers, so loops and
 * copies stop there. hash() goes with operator== for an exact match, hashMoved() with
 * matchesMoved() for marks shifted by a distance.
 */
#include "pianoroll/paint/PointMarkPictures.h"

#include "pianoroll/paint/MarkerSprites.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace glimmerkey::pianoroll
{
PointMarks& PointMarks::operator= (const PointMarks& other)
{
    if (this != &other)
    {
        marks.assign (other.marks.begin(), other.marks.begin() + other.count);
        count = other.count;
    }
    return *this;
}

// After clear() the old entries are overwritten from the front, and the vector grows once they are
// used up.
void PointMarks::add (const Mark& mark)
{
    if ((size_t) count == marks.size())
        marks.push_back (mark);
    else
        marks[(size_t) count] = mark;
    ++count;
}

void PointMarks::drawDirect (juce::Graphics& g, MarkerSprites& sprites) const
{
    for (int i = 0; i < count; ++i)
    {
        const auto& mark = marks[(size_t) i];
        if (mark.width > 0.0f)
            sprites.ring (g, mark.box, mark.colour, mark.width);
        else
            sprites.disc (g, mark.box, mark.colour);
    }
}

bool PointMarks::operator== (const PointMarks& other) const
{
    // The counts are compared first, so the other vector holds at least as many entries as are
    // read.
    return count == other.count && std::equal (marks.begin(), marks.begin() + count, other.marks.begin());
}

// The height is left out: marks that differ in it alone share a hash, and operator== tells them
// apart.
std::uint64_t PointMarks::hash() const noexcept
{
    std::uint64_t h = (std::uint64_t) count;
    for (int i = 0; i < count; ++i)
    {
        const auto& mark = marks[(size_t) i];
        h = mixPictureHash (h, pictureFloatBits (mark.box.getX()) << 32 | pictureFloatBits (mark.box.getY()));
        h = mixPictureHash (h, pictureFloatBits (mark.box.getWidth()) << 32 | pictureFloatBits (mark.width));
        h = mixPictureHash (h, mark.colour.getARGB());
    }
    return h;
}

PointMarks PointMarks::moved (float dx, float dy) const
{
    PointMarks out (*this);
    for (int i = 0; i < out.count; ++i)
        out.marks[(size_t) i].box.translate (dx, dy);
    return out;
}

std::uint64_t PointMarks::hashMoved (float dx, float dy) const noexcept
{
    std::uint64_t h = (std::uint64_t) count;
    for (int i = 0; i < count; ++i)
    {
        const auto& mark = marks[(size_t) i];
        h = mixPictureHash (h, pictureMovedBits (mark.box.getX() + dx) << 32 ^ pictureMovedBits (mark.box.getY() + dy));
        h = mixPictureHash (h, pictureMovedBits (mark.box.getWidth()) << 32 ^ pictureFloatBits (mark.width));
        h = mixPictureHash (h, mark.colour.getARGB());
    }
    return h;
}

// Compares this record, shifted, with the kept one: x 7 with dx 3 matches a kept x of 10.
// Positions and sizes get the tolerance; colour and ring thickness must be equal.
bool PointMarks::matchesMoved (const PointMarks& kept, float dx, float dy) const noexcept
{
    if (count != kept.count)
        return false;
    const auto near = [] (float a, float b) { return std::abs (a - b) <= movedRecordTolerance; };
    for (int i = 0; i < count; ++i)
    {
        const auto& a = marks[(size_t) i];
        const auto& b = kept.marks[(size_t) i];
        if (a.colour != b.colour || a.width != b.width || ! near (a.box.getX() + dx, b.box.getX())
            || ! near (a.box.getY() + dy, b.box.getY()) || ! near (a.box.getWidth(), b.box.getWidth())
            || ! near (a.box.getHeight(), b.box.getHeight()))
            return false;
    }
    return true;
}

juce::Rectangle<float> PointMarks::bounds() const noexcept
{
    juce::Rectangle<float> all;
    for (int i = 0; i < count; ++i)
    {
        // A ring's line lies half outside its box.
        const auto& mark = marks[(size_t) i];
        const auto b = mark.box.expanded (mark.width * 0.5f);
        // The first mark replaces the default rectangle, so the origin does not get into the
        // union.
        all = i == 0 ? b : all.getUnion (b);
    }
    return all;
}
} // namespace glimmerkey::pianoroll
