/*
 * Builds the window's views on the shared theme and preference stores, settles how they are torn
 * down, and lists the header controls for code that treats them as a group. The views are plain
 * members, so their lifetime is that of this object.
 */
#include "editor/core/EditorViews.h"

#include "editor/EditorServices.h"

namespace glimmerkey::editor
{
// Members are built in the order the class declares them, whatever the order of this list.
// instrumentShell takes the three built-in panels by reference, so it has to stay declared after
// them. The roll receives the sequence's address, so the sequence must outlive the views.
EditorViews::EditorViews (model::NoteSequence& mainSequence, const EditorServices& services)
    : fxMixer (services.preferences, services.themes),
      automationPanel (services.preferences, services.themes),
      synthTab (services.themes),
      viewSwitchTip (services.themes),
      fileButton (services.themes),
      undoButton (services.themes, false),
      redoButton (services.themes, true),
      settingsButton (services.themes),
      fullscreenButton (services.themes),
      mixerButton (services.themes),
      playlistButton (services.themes),
      playlist (services.themes),
      followButton (services.themes, services.preferences),
      revealButton (services.themes, services.preferences),
      moreButton (services.themes),
      headerScope (services.preferences, services.themes),
      recordButton (services.preferences),
      micButton (services.themes),
      playButton (services.themes),
      soundButton (services.themes),
      tempoDisplay (services.themes, services.preferences),
      metronomeButton (services.themes),
      loopButton (services.themes, services.preferences),
      outputModePill (services.themes),
      statusBar (services.themes, services.preferences),
      roll (&mainSequence),
      synthView (services.preferences, services.themes),
      synthPanel (services.preferences),
      samplerPanel (services.preferences, services.themes),
      soundFontPanel (services.themes),
      instrumentShell (synthPanel, samplerPanel, soundFontPanel, services.preferences, services.themes),
      paramStrip (services.preferences, services.themes),
      updateBanner (services.preferences, services.themes)
{
}

// `added` is the last member and would be destroyed first in any case; the explicit clear keeps
// that order even if a member is later declared below it.
EditorViews::~EditorViews()
{
    // Registered views go first: they may hold on to the built-in ones.
    added.clear();
}

// The pointers refer to members and stay valid only as long as this object does. The switch tip
// and the status bar are not in the list; a new header control has to be entered here to be
// treated like the others.
std::vector<juce::Component*> EditorViews::headerControls()
{
    return { &synthTab, &fileButton, &undoButton, &redoButton, &settingsButton, &fullscreenButton, &mixerButton,
             &playlistButton, &followButton, &revealButton, &moreButton, &recordButton, &micButton, &playButton, &soundButton,
             &tempoDisplay, &metronomeButton, &loopButton, &outputModePill, &headerScope };
}
} // namespace glimmerkey::editor
