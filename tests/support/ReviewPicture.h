#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdlib>

namespace glimmerkey::test
{
/** With GK_SCREENSHOTS set to a folder, writes the picture there as a PNG named `fileName`, for a
    person reviewing a change to look at; does nothing otherwise. */
inline void writeReviewPicture (const juce::Image& image, const juce::String& fileName)
{
    const char* folder = std::getenv ("GK_SCREENSHOTS");
    if (folder == nullptr || *folder == 0 || ! image.isValid())
        return;
    juce::FileOutputStream out (juce::File (folder).getChildFile (fileName));
    if (! out.openedOk())
        return;
    out.setPosition (0);
    out.truncate();
    juce::PNGImageFormat().writeImageToStream (image, out);
}
} // namespace glimmerkey::test
