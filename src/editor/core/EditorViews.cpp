#include "editor/core/EditorViews.h"

namespace glimmerkey::editor
{
EditorViews::EditorViews (model::NoteSequence& mainSequence)
    : roll (&mainSequence)
{
}

EditorViews::~EditorViews()
{
    // Registered views go first: they may hold on to the built-in ones.
    added.clear();
}

std::vector<juce::Component*> EditorViews::headerControls()
{
    return { &synthTab, &fileButton, &undoButton, &redoButton, &settingsButton, &fullscreenButton, &mixerButton,
             &playlistButton, &followButton, &revealButton, &recordButton, &micButton, &playButton, &soundButton,
             &tempoDisplay, &metronomeButton, &loopButton, &outputModePill, &headerScope };
}
} // namespace glimmerkey::editor
