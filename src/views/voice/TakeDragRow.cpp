/*
 * Shows the latest audio take as a file name with a small waveform, and lets the user drag the
 * file out to other programs. `poll` notices a new path and rebuilds the cached bars, so painting
 * never opens the audio itself. Painting, dragging and double-clicking each ask `currentTakePath`
 * again instead of trusting the cached path, so a file deleted in between is treated as no take.
 */
#include "views/voice/TakeDragRow.h"

#include "platform/CheckedAudioReader.h"
#include "uikit/UiFonts.h"
#include "uikit/UiStyleKit.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace glimmerkey::views
{
TakeDragRow::TakeDragRow()
{
    startTimer (500);
}

// Gives an empty string for every unusable case: no callback, no path, a folder or a file that is
// gone. The absolute-path test comes before building a `juce::File`, which expects a full path.
juce::String TakeDragRow::currentTakePath() const
{
    const auto path = takePath ? takePath() : juce::String();
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path) || ! juce::File (path).existsAsFile())
        return {};
    return path;
}

// Reads one window of at most 256 samples at the start of each of `bins` equal slices and keeps
// its peak. The work therefore doesn't grow with the take's length, but a peak between two windows
// isn't seen. An unreadable or empty file gives no bars.
std::vector<float> TakeDragRow::buildOverview (const juce::File& file)
{
    const auto reader = platform::CheckedAudioReader::open (file).reader;
    std::vector<float> bars;
    if (reader == nullptr || reader->lengthInSamples < 1 || reader->numChannels < 1)
        return bars;
    const auto length = reader->lengthInSamples;
    juce::AudioBuffer<float> buffer ((int) reader->numChannels, 256);
    for (int i = 0; i < bins; ++i)
    {
        const auto start = (juce::int64) std::floor ((double) i / bins * (double) length);
        // The last windows may reach past the end and are cut short; in takes of few samples the
        // windows overlap.
        const int n = (int) std::min<juce::int64> (length - start, 256);
        if (n <= 0)
            break;
        buffer.clear();
        reader->read (&buffer, 0, n, start, true, false);
        // Only channel 0 is measured.
        bars.push_back (buffer.getMagnitude (0, 0, n));
    }
    return bars;
}

void TakeDragRow::poll()
{
    const auto path = currentTakePath();
    if (path == shownPath)
        return;
    // Remembered before loading, so a file that can't be read is tried once and not again at every
    // poll; it shows as an empty box.
    shownPath = path;
    overview.clear();
    if (path.isNotEmpty())
        overview = buildOverview (juce::File (path));
    repaint();
}

void TakeDragRow::paint (juce::Graphics& g)
{
    auto card = getLocalBounds().toFloat();
    uikit::drawCard (g, card, false, false, juce::Colour());
    const float w = (float) getWidth(), h = (float) getHeight();
    const auto path = currentTakePath();
    if (path.isEmpty())
    {
        g.setFont (uikit::uiFontSemiBold (11.0f));
        g.setColour (juce::Colour (0xff64748b));
        g.drawText ("No audio take yet", getLocalBounds(), juce::Justification::centred);
        return;
    }
    // The waveform takes 40 % of the width up to 120 px: 80 px in a 200 px row, 120 px in a 400 px
    // one.
    const float e = std::min ({ 0.4f * w, 120.0f, w });
    const juce::Rectangle<float> box (w - e + 3.0f, 3.0f, std::max (e - 6.0f, 0.0f), std::max (h - 6.0f, 0.0f));
    g.setColour (juce::Colour (0xff0b1322));
    g.fillRoundedRectangle (box, 2.0f);
    if (! overview.empty())
    {
        const float peak = *std::max_element (overview.begin(), overview.end());
        // Below this peak the bars aren't scaled up, which would blow faint noise up to full
        // height and divide by zero on pure silence.
        const bool silent = peak < 0.001f;
        g.setColour (juce::Colour (silent ? 0xff64748b : 0xaa38bdf8));
        // Sized by `bins` rather than by the bars present, so a shorter list would leave the right
        // end empty instead of stretching.
        const float mid = 3.0f + box.getHeight() / 2.0f, binW = box.getWidth() / (float) bins;
        for (size_t i = 0; i < overview.size(); ++i)
        {
            // The loudest bar fills the box but for 1 px at each edge. In a box 22 px high with
            // peak 0.5, a bar of 0.25 reaches 5 px each way from the middle; the 0.5 minimum keeps
            // quiet parts visible as a thin line.
            const float half = std::max (overview[i] / (silent ? 1.0f : peak) * (box.getHeight() / 2.0f - 1.0f), 0.5f);
            g.fillRect (box.getX() + (float) i * binW, mid - half, std::max (binW - 0.5f, 1.0f), half * 2.0f);
        }
        if (silent)
        {
            g.setFont (uikit::uiFontSemiBold (8.0f));
            g.drawText ("silent", box, juce::Justification::centred);
        }
    }
    const float r = w - e, arrow = std::min (r, 20.0f);
    g.setFont (uikit::uiFontSemiBold (11.0f));
    g.setColour (juce::Colour (0xff22c55e));
    g.drawText (juce::CharPointer_UTF8 ("\xe2\x86\x93"), juce::Rectangle<float> (0.0f, 0.0f, arrow, h), juce::Justification::centred);
    g.setColour (juce::Colour (0xffcbd5e1));
    // The name gets what lies between arrow and waveform; the width is held at 0 in rows too
    // narrow for it.
    g.drawText (juce::File (path).getFileName() + "  - drag out",
                juce::Rectangle<float> (arrow + 4.0f, 0.0f, std::max (r - arrow - 8.0f, 0.0f), h),
                juce::Justification::centredLeft, true);
}

void TakeDragRow::mouseEnter (const juce::MouseEvent&)
{
    setMouseCursor (currentTakePath().isEmpty() ? juce::MouseCursor::NormalCursor : juce::MouseCursor::DraggingHandCursor);
}

void TakeDragRow::mouseDrag (const juce::MouseEvent&)
{
    const auto path = currentTakePath();
    if (path.isNotEmpty() && ! dragStarted)
    {
        // One external drag per press: the drag runs on its own until the user drops.
        dragStarted = true;
        // The false argument lets the receiving program copy the take but not move it away. Drag
        // events keep arriving while the button is held, so the flag stays set until the callback
        // reports the end.
        juce::DragAndDropContainer::performExternalDragDropOfFiles ({ path }, false, this, [this] { dragStarted = false; });
    }
}

void TakeDragRow::mouseDoubleClick (const juce::MouseEvent&)
{
    const auto path = currentTakePath();
    if (path.isNotEmpty() && reveal)
        reveal (juce::File (path));
}
} // namespace glimmerkey::views
