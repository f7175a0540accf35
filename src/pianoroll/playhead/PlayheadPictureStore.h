#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::prefs
{
class Preferences;
}

namespace glimmerkey::pianoroll
{
class PlayheadPicture;
struct RollContext;

/** The user's playhead picture as the settings keep it: a copy named "head" plus the source's
    extension in the "Playhead" folder, or one of eight built-in shapes stored as head.svg. Only
    the file name is saved; a failed import leaves the stored picture, its file and the settings as
    they were. */
class PlayheadPictureStore
{
public:
    static constexpr int shapeCount = 8;

    PlayheadPictureStore (prefs::Preferences& preferences, PlayheadPicture& picture) noexcept;

    /** Copies and loads a PNG, JPEG, GIF or SVG file (at most 10 MiB); false when it cannot be
        read as a picture or copied. The anchor goes back to the top centre; an SVG is tinted, a
        raster picture keeps its colours. */
    bool importPicture (const juce::File& source);
    /** Forgets the picture and deletes its stored file (a file already gone is no matter). */
    void removePicture();
    /** Stores and loads built-in shape i (0..7); other indexes do nothing and answer false. */
    bool useShape (int index);

    /** The last import or shape failed (the section's hint turns red until the next success). */
    bool lastFailed() const noexcept { return failed; }

    /** Anchor and size from a pointer over the picture's area or the size slider; nothing for an
        empty area. Saved only when asked (a drag saves at its release). */
    void setAnchor (float x, float y, juce::Rectangle<float> pictureArea, bool save);
    void setSize (float x, juce::Rectangle<float> slider, bool save);

    /** 0, 0.5 or 1 when v (held to 0..1) lies within 0.07 of it, else v. */
    static float snapAnchor (float v) noexcept;
    static const char* shapeName (int index) noexcept;
    /** The shape's SVG text (view box 0 0 24 24); empty for other indexes. */
    static juce::String shapeSvg (int index);
    static juce::File folder();

private:
    bool fail();

    prefs::Preferences& prefs;
    PlayheadPicture& picture;
    bool failed = false;
};

namespace playheadpicture
{
/** The roll's store over its preferences and its painter's picture. */
PlayheadPictureStore& storeOf (const RollContext& context);
/** Opens the file chooser; an answer that names a file imports it, if the roll still exists. */
void choosePicture (const RollContext& context);
} // namespace playheadpicture
} // namespace glimmerkey::pianoroll
