#include "editor/layout/BodyLayout.h"

#include <cmath>

namespace glimmerkey::editor
{
int playlistBandHeight (int tracks, int room, float scale)
{
    const int t = juce::jlimit (1, 6, tracks);
    const int want = (int) ((float) (t * 24 < 33 ? 64 : t * 24 + 24) * scale);
    return juce::jmin (room, want >= 40 ? juce::jmin (juce::jmax (40, room / 2), want) : 40);
}

int edgeGripThickness (float scale)
{
    return juce::jlimit (5, 9, (int) std::lround (6.0f * scale));
}

BodyLayout layoutBody (const BodyInput& in)
{
    BodyLayout out;
    const float s = in.scale;
    const int width = juce::jmax (0, in.width), height = juce::jmax (0, in.height);
    int y = juce::jlimit (0, height, in.headerHeight);
    auto rest = [&] { return height - y; };

    if (in.bannerVisible)
    {
        const int h = juce::jmin (rest(), (int) (26.0f * s));
        out.banner = { 0, y, width, h };
        y += h;
        y += juce::jmin (rest(), 4);
    }

    if (in.playlistVisible)
    {
        const int h = juce::jmax (0, playlistBandHeight (in.playlistTracks, rest(), s));
        out.playlist = { 0, y, width, h };
        y += h;
    }

    out.roll = { 0, y, width, rest() };

    const int barH = (int) (22.0f * s);
    out.statusBar = { 100, height - (int) (24.0f * s), width >= 820 ? 700 : juce::jmax (0, width - 120), barH };

    // The synth view shares the roll's body: the strip on top, the side panel at the left.
    auto synth = out.roll;
    if (in.stripVisible)
        out.strip = synth.removeFromTop (juce::jmin (synth.getHeight(), (int) (40.0f * s)));
    if (in.automationPanelVisible)
        out.automationPanel = synth.removeFromLeft (juce::jmin (width, (int) std::lround ((in.automationPanelOpen ? 196.0f : 30.0f) * s)));
    out.synthArea = synth;
    out.headerMargin = juce::jmax (28, (int) std::lround (28.0f * s));

    out.cornerGrip = { width - 18, height - 18, 18, 18 };
    if (in.edgeGrips)
    {
        const int g = edgeGripThickness (s);
        out.edgeGripThickness = g;
        out.rightGrip = { width - g, 0, g, juce::jmax (0, height - 18) };
        out.bottomGrip = { 0, height - g, juce::jmax (0, width - 18), g };
    }
    return out;
}
} // namespace glimmerkey::editor
