#include "editor/core/EditorViews.h"

#include "editor/EditorServices.h"

namespace glimmerkey::editor
{
EditorViews::EditorViews (model::NoteSequence& mainSequence, const EditorServices& services)
    : fxMixer (services.preferences, services.themes),
      automationPanel (services.preferences, services.themes),
      roll (&mainSequence),
      synthView (services.preferences, services.themes),
      synthPanel (services.preferences),
      samplerPanel (services.preferences, services.themes),
      soundFontPanel (services.themes),
      instrumentShell (synthPanel, samplerPanel, soundFontPanel, services.preferences, services.themes),
      paramStrip (services.preferences, services.themes)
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
