#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::model
{
class Arrangement;
}

/** Stand-in for the playlist view until the playlist's own work replaces this file: it shows the
    arrangement's tracks as plain lanes with its play head, and takes no edits. The editor shell uses
    only what is declared here. */
class PlaylistView : public juce::Component
{
public:
    PlaylistView();

    /** Points the view at the processor's arrangement (null: none). */
    void setArrangement (glimmerkey::model::Arrangement* arrangementToShow);
    glimmerkey::model::Arrangement* getArrangement() const noexcept { return arrangement; }
    /** The number of tracks the band's height follows (at least 1). */
    int trackCount() const;
    /** The playlist's play head, in arrangement beats. */
    void setPlayheadBeat (double beat);
    double getPlayheadBeat() const noexcept { return playheadBeat; }

    void paint (juce::Graphics& g) override;

private:
    glimmerkey::model::Arrangement* arrangement = nullptr;
    double playheadBeat = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlaylistView)
};
