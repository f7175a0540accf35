/*
 * Computes where the header's items sit: the tool buttons at the right, the key label at the left,
 * and the width of the playback label between them. The label's right edge is meant to be fed back
 * in as the left cluster's end, which limits how far the buttons may give way under a host. Sizes
 * mostly grow with the UI scale, while margins, gaps and font sizes stay fixed. Hit testing uses
 * the finished layout.
 */
#include "pianoroll/core/TransportStripLayout.h"

#include "pianoroll/core/RollScaleState.h"
#include "theory/KeySpelling.h"
#include "theory/ScaleTable.h"
#include "uikit/UiFonts.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
int TransportStripLayout::buttonAt (float x, float y) const noexcept
{
    if (count <= 0 || y < top || y > top + buttonHeight || x < left)
        return -1;
    // Distance from one button's left edge to the next. With left 100, width 30 and gap 5, x 132
    // falls in slot 0 but past its edge at 130, so it hits the gap and gives -1; x 135 is button
    // 1.
    const float pitch = buttonWidth + gap;
    // The negated form also refuses NaN and keeps the division below from a zero pitch.
    if (! (pitch > 0.0f))
        return -1;
    const int i = (int) std::floor ((x - left) / pitch);
    if (i >= count || x > left + (float) i * pitch + buttonWidth)
        return -1;
    return i;
}

TransportStripLayout computeTransportStripLayout (const TransportStripInputs& in) noexcept
{
    const float s = std::isfinite (in.scale) && in.scale > 0.0f ? in.scale : 1.0f;
    const float w = in.width;
    const float group = 196.0f * s + in.labelWidth;
    const float gaps = 6.0f * 5.0f;

    // The buttons take what is left right of the centred playback group.
    const float fit = (w - 6.0f - gaps - ((w - group) * 0.5f - 31.0f * s + group + 30.0f)) / 7.0f;
    float buttonWidth = fit < 26.0f * s ? 26.0f * s : juce::jmin (fit, 36.0f * s);

    if (in.hosted)
    {
        // Under a host the "Space:" group sits beside the playback group; the buttons narrow to
        // leave it room, but never below 26 s and never into the left cluster.
        const float space = 126.0f * s + 25.0f;
        const float gx = (w - (space + group)) * 0.5f - 31.0f * s;
        const float room = w - 6.0f - gaps - (gx + group + space + 30.0f);
        // With the same label and scale at width 1000, the room is 251.5 against 252 needed, so
        // each button shrinks from 36 to about 35.8. When either test below fails, the width found
        // above stays.
        if (buttonWidth * 7.0f > room)
        {
            const float narrower = (room - 1.0f) / 7.0f;
            if (narrower >= 26.0f * s && gx >= 10.0f * s + in.leftClusterEnd)
                buttonWidth = narrower;
        }
    }

    TransportStripLayout layout;
    layout.buttonWidth = buttonWidth;
    layout.buttonHeight = 24.0f * s;
    layout.gap = 5.0f;
    // Seven buttons and the six gaps between them, counted back from a margin of 6 at the right
    // edge.
    layout.left = w - 6.0f - 7.0f * buttonWidth - gaps;
    layout.top = (in.headerBarHeight - 24.0f * s) * 0.5f;
    layout.count = 7;
    return layout;
}

namespace
{
/** The scale button's right edge: the grid-settings button and three state buttons before it. */
float scaleButtonRight (float s) noexcept
{
    // At scale 1 this is 133, and at scale 2 it is 248: only the button widths are scaled, not the
    // 18 of margins and gaps.
    return 6.0f + 27.0f * s + 6.0f + 17.0f * s + 2.0f + 22.0f * s + 2.0f + 26.0f * s + 2.0f + 23.0f * s;
}
} // namespace

juce::String headerKeyLabelText (const RollScaleState& scale)
{
    theory::KeyChoice choice;
    choice.root = ((scale.root % 12) + 12) % 12;
    choice.preferFlats = scale.flats;
    // The mode indexes the scale table here and below, so it is clamped first.
    const int mode = juce::jlimit (0, 11, scale.mode);
    choice.scaleMask = theory::scaleTableMask (mode);
    choice.enabled = true;
    const auto spelling = theory::buildKeySpelling (choice);
    static const char* const letters[] = { "C", "D", "E", "F", "G", "A", "B" };
    static const char* const accidentals[] = { "bb", "b", "", "#", "x" };
    juce::String text (letters[juce::jlimit (0, 6, spelling.rootLetter)]);
    // Accidentals run from -2 to 2 and are moved up by 2 to index the array: -1 picks "b".
    text << accidentals[juce::jlimit (-2, 2, spelling.rootAccidental) + 2] << " " << theory::scaleTable()[(size_t) mode].longName;
    return text;
}

juce::Rectangle<float> headerKeyLabelBox (const RollScaleState& scale, float s, float barHeight)
{
    if (! scale.highlight)
        return {};
    const float width = uikit::uiFontSemiBold (11.0f).getStringWidthFloat (headerKeyLabelText (scale)) + 4.0f;
    return { scaleButtonRight (s) + 2.0f, (barHeight - 24.0f * s) * 0.5f, width, 24.0f * s };
}

float headerLeftClusterEnd (const RollScaleState& scale, float s)
{
    // Only the horizontal extent matters, so a bar height of 0 will do; the box keeps its own
    // height and is empty only when the highlight is off.
    const auto label = headerKeyLabelBox (scale, s, 0.0f);
    return label.isEmpty() ? scaleButtonRight (s) : label.getRight();
}

float playbackLabelWidth()
{
    return uikit::uiFontSemiBold (15.0f).getStringWidthFloat ("Playback:") + 8.0f;
}
} // namespace glimmerkey::pianoroll
