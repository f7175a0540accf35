#include "views/voice/VoiceInputGeometry.h"

#include <algorithm>

namespace glimmerkey::views
{
namespace
{
int scaled (float scale, float n) { return juce::roundToInt (n * scale); }
static_assert (VoiceInputGeometry::blockHeight == std::max (2 * 8 + 15 + 3 * 64, 6 + 252 + 22));
} // namespace

VoiceInputGeometry VoiceInputGeometry::compute (juce::Rectangle<int> area, float scale)
{
    const auto S = [scale] (float n) { return scaled (scale, n); };
    VoiceInputGeometry g;
    area.removeFromTop (S (8));
    auto block = area.removeFromTop (S ((float) blockHeight));
    auto column = block.removeFromRight (std::min (S ((float) columnWidth), block.getWidth()));
    block.removeFromRight (S (12));
    const int side = std::max (0, std::min (block.getWidth(), block.getHeight() - S (6) - S (22)));
    g.pad = block.withSize (side, side);
    g.preset = block.withTrimmedTop (side + S (6)).withHeight (S (22));

    // A section: its caption, then the knobs in 60-wide columns 4 apart, centred when fewer than
    // three; 8 below it to the next.
    const auto section = [&] (int index, int knobs, int extra, juce::Rectangle<int>* out) {
        auto band = column.removeFromTop (S (64.0f + (float) extra));
        g.captions[(size_t) index] = band.removeFromTop (S (11));
        band.removeFromTop (S (3));
        const int width = knobs * S (60) + (knobs - 1) * S (4);
        int x = band.getX() + std::max (0, (band.getWidth() - width) / 2);
        for (int k = 0; k < knobs; ++k)
        {
            out[k] = { x, band.getY(), S (60), S (50) };
            x += S (60) + S (4);
        }
        column.removeFromTop (S (8));
    };
    section (0, 3, 0, g.inputKnobs.data());
    section (1, 3, 0, g.gateKnobs.data());
    section (2, 2, 15, g.rangeKnobs.data());

    // The link between NOTE ON and NOTE OFF sits in the gap between them, level with the knobs'
    // dials; the anchor sits under QUIET.
    const int box = S (15);
    const int dialCentre = std::max (6, juce::roundToInt (0.5f * 36.0f / 50.0f * (float) g.gateKnobs[0].getHeight()));
    const int gapCentre = g.gateKnobs[0].getRight() + (g.gateKnobs[1].getX() - g.gateKnobs[0].getRight()) / 2;
    g.gateLink = juce::Rectangle<int> (box, box).withCentre ({ gapCentre, g.gateKnobs[0].getY() + dialCentre });
    g.anchorLink = juce::Rectangle<int> (box, box).withCentre ({ g.rangeKnobs[0].getCentreX(), 0 }).withY (g.rangeKnobs[0].getBottom());

    g.usedHeight = S (8) + S ((float) blockHeight);
    return g;
}
} // namespace glimmerkey::views
