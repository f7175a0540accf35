/*
 * Draws the runner's frames in code and keeps them in two sets, plain white and tinted. load()
 * must have succeeded before frame() can give a picture: it cuts the strip from drawStrip into
 * single images once. frame() then colours the whole set through tinted() and reuses it until
 * another colour is asked for.
 */
#include "pianoroll/paint/RunnerSprites.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
/** A point `length` away from `from`, at `angle` radians from straight down, positive forward (+x). */
juce::Point<float> runnerLimbEnd (juce::Point<float> from, float length, float angle) noexcept
{
    return { from.x + length * std::sin (angle), from.y + length * std::cos (angle) };
}

/** One pose of the run cycle, phase 0..1, a figure running right with its lowest foot near y = 63. */
void drawRunnerPose (juce::Graphics& g, float phase)
{
    const float turn = juce::MathConstants<float>::twoPi * phase;
    // The body rises twice a cycle, at each push-off.
    const float bob = 1.5f * std::abs (std::cos (turn));
    // Smaller y is higher, so the hip is at 33.5 at phase 0 and at 35 at phase 0.25. A straight
    // leg adds 13.5 + 14.5 = 28, which is why the feet reach no lower than 63.
    const juce::Point<float> hip (31.0f, 35.0f - bob);
    const juce::Point<float> shoulder (hip.x + 4.0f, hip.y - 15.0f);
    const juce::Point<float> head (shoulder.x + 3.0f, shoulder.y - 8.5f);

    juce::Path limbs;
    // The second leg and arm run half a cycle behind the first, so one pass of the loop serves
    // each side.
    for (const float side : { 0.0f, juce::MathConstants<float>::pi })
    {
        const float legPhase = turn + side;
        const float thigh = 0.8f * std::sin (legPhase);
        // The knee folds while the leg swings back through, and straightens for the landing.
        const float fold = 0.2f + 1.1f * juce::jmax (0.0f, -std::cos (legPhase));
        const auto knee = runnerLimbEnd (hip, 13.5f, thigh);
        // Subtracting the fold bends the lower leg backwards from the thigh; it ranges from 0.2 to
        // 1.3 radians.
        const auto foot = runnerLimbEnd (knee, 14.5f, thigh - fold);
        limbs.startNewSubPath (hip);
        limbs.lineTo (knee);
        limbs.lineTo (foot);

        // Arms swing against the legs, bent at the elbow.
        const float upper = -0.9f * std::sin (legPhase);
        const auto elbow = runnerLimbEnd (shoulder, 9.0f, upper);
        const auto hand = runnerLimbEnd (elbow, 8.0f, upper + 1.6f);
        limbs.startNewSubPath (shoulder);
        limbs.lineTo (elbow);
        limbs.lineTo (hand);
    }
    limbs.startNewSubPath (hip);
    limbs.lineTo (shoulder);

    // White has full brightness, so tinted() turns it into the exact tint.
    g.setColour (juce::Colours::white);
    g.strokePath (limbs, juce::PathStrokeType (4.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.fillEllipse (juce::Rectangle<float> (11.0f, 11.0f).withCentre (head));
}
} // namespace

juce::Image RunnerSprites::drawStrip()
{
    juce::Image strip (juce::Image::ARGB, frameSize * frameCount, frameSize, true, juce::SoftwareImageType());
    juce::Graphics g (strip);
    for (int i = 0; i < frameCount; ++i)
    {
        const juce::Graphics::ScopedSaveState save (g);
        // The clip is set before the shift because it is given in strip coordinates; after it, the
        // frame's offset would count twice. It also keeps a pose from spilling into its neighbour.
        g.reduceClipRegion (i * frameSize, 0, frameSize, frameSize);
        g.addTransform (juce::AffineTransform::translation ((float) (i * frameSize), 0.0f));
        // The last frame stops one step short of phase 1, which would repeat frame 0 and make the
        // loop stutter.
        drawRunnerPose (g, (float) i / (float) frameCount);
    }
    return strip;
}

// Cheap to call at each paint: once the frames exist it returns at once. After a failure the list
// is still empty, so the next call tries again.
bool RunnerSprites::load()
{
    if (! frames.empty())
        return true;
    const auto strip = drawStrip();
    if (! strip.isValid() || strip.getWidth() < frameSize * frameCount || strip.getHeight() < frameSize)
        return false;
    frames.reserve (frameCount);
    for (int i = 0; i < frameCount; ++i)
        frames.push_back (strip.getClippedImage ({ i * frameSize, 0, frameSize, frameSize }).createCopy());
    tintedFrames.clear();
    return true;
}

juce::Image RunnerSprites::tinted (const juce::Image& picture, juce::Colour tint)
{
    // Conversion may hand back the same shared pixels when the format already fits, so the copy
    // protects the plain frame from the writes below.
    auto out = picture.convertedToFormat (juce::Image::ARGB).createCopy();
    juce::Image::BitmapData pixels (out, juce::Image::BitmapData::readWrite);
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
        {
            const auto c = pixels.getPixelColour (x, y);
            if (c.getAlpha() <= 4)
                continue;
            // The brightest channel scales the tint while alpha stays, which preserves soft edges:
            // a value of 128 with a tint red of 200 gives 100.
            const float v = (float) juce::jmax (c.getRed(), c.getGreen(), c.getBlue()) / 255.0f;
            pixels.setPixelColour (x, y, juce::Colour ((juce::uint8) (tint.getRed() * v), (juce::uint8) (tint.getGreen() * v),
                                                       (juce::uint8) (tint.getBlue() * v), c.getAlpha()));
        }
    return out;
}

// The returned reference points into the cached set, so it holds only until a call with another
// tint rebuilds it. Without loaded frames it is an invalid image, which the caller must test for.
const juce::Image& RunnerSprites::frame (int index, juce::Colour tint)
{
    static const juce::Image none;
    if (frames.empty())
        return none;
    // Wraps any index into the cycle, negative ones too: with 36 frames, -1 becomes 35.
    const auto i = (std::size_t) (((index % frameCount) + frameCount) % frameCount);
    // Only one tint is kept, so alternating between two colours recolours every frame at each
    // change.
    if (tintedFrames.empty() || tint != tintColour)
    {
        tintedFrames.clear();
        for (const auto& f : frames)
            tintedFrames.push_back (tinted (f, tint));
        tintColour = tint;
        ++tints;
    }
    return i < tintedFrames.size() ? tintedFrames[i] : frames[i];
}
} // namespace glimmerkey::pianoroll
