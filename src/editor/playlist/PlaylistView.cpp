#include "editor/playlist/PlaylistView.h"

#include "model/Arrangement.h"

PlaylistView::PlaylistView()
{
    setOpaque (true);
}

void PlaylistView::setArrangement (glimmerkey::model::Arrangement* arrangementToShow)
{
    arrangement = arrangementToShow;
    repaint();
}

int PlaylistView::trackCount() const
{
    return arrangement != nullptr ? juce::jmax (1, (int) arrangement->tracks().size()) : 1;
}

void PlaylistView::setPlayheadBeat (double beat)
{
    if (beat == playheadBeat)
        return;
    playheadBeat = beat;
    repaint();
}

void PlaylistView::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff0b1120));
    const int lanes = trackCount();
    const float laneH = (float) getHeight() / (float) lanes;
    g.setColour (juce::Colour (0xff1e293b));
    for (int i = 1; i < lanes; ++i)
        g.fillRect (0.0f, laneH * (float) i, (float) getWidth(), 1.0f);
    g.setColour (juce::Colour (0xfffbbf24));
    g.fillRect (128.0f + (float) playheadBeat * 8.0f, 0.0f, 1.0f, (float) getHeight());
}
