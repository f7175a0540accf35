// An SVG picture from outside (a playhead picture): read, then drawn as the playhead draws it,
// since JUCE's faults with hostile shapes show while drawing.
#include "support/FuzzJuce.h"

#include "files/picture/SvgPicture.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    glimmerkey::fuzz::initialiseJuce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    auto read = glimmerkey::files::readSvgPicture (glimmerkey::fuzz::textOf (data, size));
    if (read.drawable == nullptr)
        return 0;
    juce::Image image (juce::Image::ARGB, 48, 32, true);
    juce::Graphics g (image);
    read.drawable->drawWithin (g, image.getBounds().toFloat(), juce::RectanglePlacement::stretchToFit, 1.0f);
    return 0;
}
