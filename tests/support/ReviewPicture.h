#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdlib>

namespace glimmerkey::test
{
/** Whether GK_SCREENSHOTS names a folder for the pictures: a picture made only to be looked at
    need not be made otherwise. */
inline bool reviewPicturesWanted()
{
    const char* folder = std::getenv ("GK_SCREENSHOTS");
    return folder != nullptr && *folder != 0;
}

/** With GK_SCREENSHOTS set to a folder, writes the picture there as a PNG named `fileName`, for a
    person reviewing a change to look at; does nothing otherwise. */
inline void writeReviewPicture (const juce::Image& image, const juce::String& fileName)
{
    if (! reviewPicturesWanted() || ! image.isValid())
        return;
    juce::FileOutputStream out (juce::File (std::getenv ("GK_SCREENSHOTS")).getChildFile (fileName));
    if (! out.openedOk())
        return;
    out.setPosition (0);
    out.truncate();
    juce::PNGImageFormat().writeImageToStream (image, out);
}
} // namespace glimmerkey::test
