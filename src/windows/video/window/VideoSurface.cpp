#include "windows/video/window/VideoSurface.h"

namespace glimmerkey::windows
{
VideoSurface::VideoSurface()
{
    setOpaque (true);
    setInterceptsMouseClicks (false, false);
}

void VideoSurface::paint (juce::Graphics& g)
{
    const auto image = pictureSource ? pictureSource() : juce::Image();
    if (image.isNull())
    {
        g.fillAll (juce::Colours::black);
        return;
    }
    // The picture was scaled to the surface's physical size: drawn into the logical bounds it
    // lands one to one (the last picture of another size stretches until the next arrives).
    g.drawImage (image, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}
} // namespace glimmerkey::windows
