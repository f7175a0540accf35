#include "pianoroll/paint/PictureBlit.h"

#include <benchmark/benchmark.h>

namespace pianoroll = glimmerkey::pianoroll;

namespace
{
/** A bent note's body as a kept picture holds it: a shaded ribbon across a mostly empty box. */
juce::Image bentBodyPicture()
{
    juce::Image picture (juce::Image::ARGB, 70, 34, true, juce::SoftwareImageType());
    juce::Graphics g (picture);
    juce::Path ribbon;
    ribbon.startNewSubPath (1.0f, 20.0f);
    ribbon.quadraticTo (30.0f, 0.0f, 68.0f, 10.0f);
    ribbon.lineTo (68.0f, 16.0f);
    ribbon.quadraticTo (30.0f, 7.0f, 1.0f, 27.0f);
    ribbon.closeSubPath();
    g.setColour (juce::Colour (0x38000000));
    g.fillPath (ribbon, juce::AffineTransform::translation (2.5f, 2.5f));
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xe04f9cf0), 0.0f, juce::Colour (0xe01d4ed8), 30.0f));
    g.fillPath (ribbon);
    return picture;
}

/** 2,000 bodies over a 1920 x 1080 frame of the given format (arg 1: 0 ARGB, 1 RGB), copied by
    JUCE's image draw (arg 0 = 0) or by the span blit (arg 0 = 1). */
void BM_KeptPictureCopy (benchmark::State& st)
{
    const bool spans = st.range (0) != 0;
    const auto format = st.range (1) != 0 ? juce::Image::RGB : juce::Image::ARGB;
    const auto picture = bentBodyPicture();
    const auto pictureSpans = pianoroll::PictureSpans::of (picture);
    juce::Image frame (format, 1920, 1080, true, juce::SoftwareImageType());
    for (auto _ : st)
    {
        juce::Graphics g (frame);
        g.setColour (juce::Colours::black);
        for (int i = 0; i < 2000; ++i)
        {
            const auto placement = juce::AffineTransform::translation ((float) ((i * 97) % 1860), (float) ((i * 53) % 1040));
            if (! spans || ! pianoroll::blitPictureSpans (g, picture, pictureSpans, placement))
                g.drawImageTransformed (picture, placement);
        }
        benchmark::DoNotOptimize (frame);
    }
}
BENCHMARK (BM_KeptPictureCopy)->ArgsProduct ({ { 0, 1 }, { 0, 1 } })->Unit (benchmark::kMillisecond);
} // namespace
