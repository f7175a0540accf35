/*
 * Loads one picture, a raster image with optional frames or an SVG drawable, and draws it through
 * a cache of two renders. The loaders finish reading before they call clear() and store the
 * result; that order is what keeps the previous picture when a load fails. draw() turns the
 * target's longer side into a key, gets a render from renderFor() and stretches it onto the
 * target. advance() swaps in the next frame and empties the cache, so the next draw() renders
 * again.
 */
#include "pianoroll/paint/PlayheadPicture.h"

#include "files/picture/PictureReader.h"
#include "files/picture/SvgPicture.h"
#include "platform/AppFolders.h"
#include "platform/RegularFile.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
void PlayheadPicture::clear()
{
    drawable.reset();
    image = {};
    frames.clear();
    shownFrame = 0;
    elapsedMs = 0.0;
    lastAdvanceMs = -1.0;
    cache = {};
    nextSlot = 0;
    ratio = 1.0f;
}

juce::File PlayheadPicture::pictureFolder()
{
    return platform::AppFolders::userData().getChildFile ("Playhead");
}

bool PlayheadPicture::loadNamed (const juce::String& name)
{
    if (name.trim().isEmpty())
    {
        clear();
        lastProblem = {};
        return true;
    }
    const auto folder = pictureFolder();
    const auto file = juce::File::isAbsolutePath (name) ? juce::File (name) : folder.getChildFile (name);
    // Tested on the resolved path, so a relative name with ".." and an absolute path meet the same
    // rule. The folder itself does not pass, while a file in a subfolder does.
    if (! file.isAChildOf (folder))
        return refuse ("The playhead picture must be in the folder " + folder.getFullPathName() + ".");
    return loadFromFile (file);
}

bool PlayheadPicture::refuse (const juce::String& problem)
{
    lastProblem = problem;
    return false;
}

bool PlayheadPicture::loadFromFile (const juce::File& file)
{
    if (file.getFullPathName().isEmpty() || file.isDirectory() || ! file.existsAsFile())
        return refuse ("The picture file was not found.");
    if (! platform::isRegularFile (file))
        return refuse ("The picture is not a file but a pipe or a device.");

    files::PictureLimits limits;
    limits.maxBytes = maxFileBytes;
    limits.maxSide = maxSide;
    limits.maxPixels = maxPixels;
    limits.maxAnimationBytes = maxAnimationBytes;
    if (file.getFileExtension().equalsIgnoreCase (".svg"))
    {
        if (file.getSize() > maxFileBytes)
            return refuse ("The picture file is larger than 10 MB.");
        juce::MemoryBlock bytes;
        // The size is tested again on the bytes read, since the file can grow after getSize(). The
        // limit also keeps the int cast below in range.
        if (! file.loadFileAsData (bytes) || (juce::int64) bytes.getSize() > maxFileBytes)
            return refuse ("The picture file could not be read.");
        return loadSvgText (juce::String::createStringFromData (bytes.getData(), (int) bytes.getSize()));
    }

    auto read = files::readPictureFile (file, limits);
    if (! read.ok())
        return refuse (read.problem);
    clear();
    lastProblem = {};
    ratio = (float) read.image.getWidth() / (float) read.image.getHeight();
    image = read.image.convertedToFormat (juce::Image::ARGB);
    if (read.frames.size() >= 2)
        for (auto& f : read.frames)
            frames.push_back ({ f.image.convertedToFormat (juce::Image::ARGB), f.delayMs });
    return true;
}

bool PlayheadPicture::advance (double nowMs)
{
    if (! isAnimated() || ! std::isfinite (nowMs))
        return false;
    // A negative lastAdvanceMs means the count has not started. A clock that steps back restarts
    // it from the new time and keeps what has added up.
    if (lastAdvanceMs < 0.0 || nowMs < lastAdvanceMs)
    {
        lastAdvanceMs = nowMs;
        return false;
    }
    // With 100 ms frames and calls at 0, 350 and 360, the second call shows the next frame and
    // cuts the 250 ms left over to 100. The third makes that 110, shows one more frame and leaves
    // 10.
    elapsedMs += nowMs - lastAdvanceMs;
    lastAdvanceMs = nowMs;
    const auto& shown = frames[(size_t) shownFrame];
    const double duration = shown.durationMs > 0 ? (double) shown.durationMs : 100.0;
    if (elapsedMs < duration)
        return false;
    // After a pause (the window hidden) the picture goes on from here instead of racing through
    // the frames it missed.
    elapsedMs = juce::jmin (elapsedMs - duration, duration);
    shownFrame = (shownFrame + 1) % (int) frames.size();
    image = frames[(size_t) shownFrame].image;
    cache = {}; // the renders were of the frame before
    return true;
}

bool PlayheadPicture::loadSvgText (const juce::String& text)
{
    auto read = files::readSvgPicture (text.replace ("currentColor", "#000000", true));
    if (read.drawable == nullptr)
        return refuse (read.problem);
    const auto bounds = read.drawable->getDrawableBounds();
    clear();
    lastProblem = {};
    ratio = bounds.getWidth() / bounds.getHeight();
    drawable = std::move (read.drawable);
    return true;
}

// Gives a render whose longer side is `key`, or the raster picture itself when it is no wider than
// the size wanted. The pointer leads into the cache, so use it before the slot is refilled or the
// cache emptied.
const juce::Image* PlayheadPicture::renderFor (int key)
{
    for (auto& slot : cache)
        if (slot.key == key && slot.rendered.isValid())
            return &slot.rendered;

    // The slots are filled in turn, so a miss replaces the older render and two sizes drawn
    // alternately both stay kept.
    auto& slot = cache[(size_t) nextSlot];
    nextSlot = 1 - nextSlot;
    slot.key = key;
    // A key of 64 gives 64 x 32 at a ratio of 2 and 32 x 64 at 0.5. The minimum of 1 keeps a very
    // thin picture from rounding to nothing.
    const int w = juce::jmax (1, ratio >= 1.0f ? key : juce::roundToInt ((float) key * ratio));
    const int h = juce::jmax (1, ratio >= 1.0f ? juce::roundToInt ((float) key / ratio) : key);
    if (drawable != nullptr)
    {
        juce::Image rendered (juce::Image::ARGB, w, h, true);
        juce::Graphics g (rendered);
        drawable->drawWithin (g, rendered.getBounds().toFloat(), juce::RectanglePlacement::stretchToFit, 1.0f);
        slot.rendered = rendered;
    }
    else if (w < image.getWidth())
        slot.rendered = image.rescaled (w, h, juce::Graphics::highResamplingQuality);
    else
        slot.rendered = image; // a raster picture is never enlarged in the cache
    ++renders;
    return slot.rendered.isValid() ? &slot.rendered : nullptr;
}

void PlayheadPicture::draw (juce::Graphics& g, juce::Rectangle<float> target, bool tint, juce::Colour colour, float alpha)
{
    // The negated comparisons turn away a NaN size as well.
    if (! hasPicture() || ! (target.getWidth() > 0.0f) || ! (target.getHeight() > 0.0f))
        return;
    const float longest = juce::jmax (target.getWidth(), target.getHeight());
    // A longer side of 20 gives 40; 300 would give 600 and is held to 512.
    const int key = juce::jlimit (8, 512, (int) std::ceil (2.0f * longest));
    const auto* rendered = renderFor (key);
    if (rendered == nullptr)
        return;
    lastSize = { rendered->getWidth(), rendered->getHeight() };

    juce::Graphics::ScopedSaveState save (g);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    // Maps three corners of the render onto the target's, so a target that does not follow
    // aspect() stretches the picture.
    const auto transform = juce::AffineTransform::fromTargetPoints (0.0f, 0.0f, target.getX(), target.getY(),
                                                                   (float) rendered->getWidth(), 0.0f, target.getRight(), target.getY(),
                                                                   0.0f, (float) rendered->getHeight(), target.getX(), target.getBottom());
    if (tint)
    {
        const auto a = (juce::uint8) juce::jmin (255, juce::roundToInt (colour.getAlpha() * juce::jlimit (0.0f, 1.0f, alpha)));
        g.setColour (colour.withAlpha (a));
        g.drawImageTransformed (*rendered, transform, true);
    }
    else
    {
        g.setOpacity (juce::jlimit (0.0f, 1.0f, alpha));
        g.drawImageTransformed (*rendered, transform, false);
    }
}
} // namespace glimmerkey::pianoroll
