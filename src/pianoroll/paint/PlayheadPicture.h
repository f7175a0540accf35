#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

namespace glimmerkey::pianoroll
{
/** A picture in place of the playhead's marker (PNG, JPEG, GIF, animated or not, or SVG): rendered at about twice
    the size it is shown at, the last two renders kept, drawn in its own colours or as a silhouette
    in one colour. A load that fails keeps the previous picture and says why (problem()). Every
    file goes through the project's guarded picture readers. Message thread. */
class PlayheadPicture
{
public:
    static constexpr juce::int64 maxFileBytes = 10 * 1024 * 1024;
    /** Larger declared pictures are refused before they are decoded. */
    static constexpr int maxSide = 4096;
    static constexpr juce::int64 maxPixels = 16 * 1024 * 1024;
    /** An animated GIF's frames together; later frames are left out. */
    static constexpr std::size_t maxAnimationBytes = 64u * 1024u * 1024u;

    void clear();
    /** A raster file or an SVG file (by its extension, any case) of at most 10 MiB. */
    bool loadFromFile (const juce::File& file);
    /** "Playhead" in the per-user data folder: chosen pictures are copied there. */
    static juce::File pictureFolder();
    /** The picture the settings name: a file name in the picture folder (or a path to a file in
        it). An empty name clears the picture; a name that leads out of the folder loads nothing
        (the settings file is outside input) and keeps the previous picture. */
    bool loadNamed (const juce::String& name);
    /** SVG text; "currentColor" becomes black so that the tint can recolour it. */
    bool loadSvgText (const juce::String& text);

    /** Why the last load failed, for the user; empty after a load that succeeded. */
    const juce::String& problem() const noexcept { return lastProblem; }

    bool hasPicture() const noexcept { return drawable != nullptr || image.isValid(); }
    float aspect() const noexcept { return ratio; }

    /** An animated GIF: two or more frames, shown one after another. */
    bool isAnimated() const noexcept { return frames.size() >= 2; }
    /** Moves the animation on to `nowMs`: the time since the last call adds up, and once it
        reaches the shown frame's duration (100 ms when the file gives none) the next frame shows.
        The first call only starts the count. True when another frame shows now. */
    bool advance (double nowMs);
    /** The frame shown (0 for a still picture). */
    int frameIndex() const noexcept { return shownFrame; }

    /** Draws into the rectangle: tinted (every opaque pixel in `colour` at `alpha`) or in its own
        colours at `alpha`. Nothing without a picture or for an empty rectangle. */
    void draw (juce::Graphics& g, juce::Rectangle<float> target, bool tint, juce::Colour colour, float alpha);

    /** How many renders were made (tests). */
    int renderCount() const noexcept { return renders; }
    /** The size of the render last used (tests). */
    juce::Point<int> lastRenderSize() const noexcept { return lastSize; }

    /** The file chooser's title and patterns. */
    static constexpr const char* chooserTitle = "Choose a playhead picture";
    static constexpr const char* chooserPatterns = "*.png;*.jpg;*.jpeg;*.gif;*.svg";

private:
    struct Slot
    {
        int key = 0;
        juce::Image rendered;
    };
    const juce::Image* renderFor (int key);
    bool refuse (const juce::String& problem);

    std::unique_ptr<juce::Drawable> drawable;
    juce::Image image;
    struct Frame
    {
        juce::Image image;
        int durationMs = 100;
    };
    std::vector<Frame> frames;
    int shownFrame = 0;
    double elapsedMs = 0.0;
    double lastAdvanceMs = -1.0;
    std::array<Slot, 2> cache;
    int nextSlot = 0;
    float ratio = 1.0f;
    int renders = 0;
    juce::Point<int> lastSize;
    juce::String lastProblem;
};
} // namespace glimmerkey::pianoroll
