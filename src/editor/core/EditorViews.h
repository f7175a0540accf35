#pragma once

#include "editor/header/BpmDisplay.h"
#include "editor/header/FileButton.h"
#include "editor/header/HeaderMoreButton.h"
#include "editor/header/MetronomeButton.h"
#include "editor/header/NavButtons.h"
#include "editor/header/PressButtons.h"
#include "editor/header/SynthTabButton.h"
#include "editor/header/TransportButtons.h"
#include "editor/header/UndoRedoButton.h"
#include "editor/header/ViewSwitchTip.h"
#include "editor/header/HeaderScope.h"
#include "editor/header/OutputModePill.h"
#include "editor/header/StatusBar.h"
#include "editor/news/UpdateBanner.h"
#include "editor/overlays/PillCalloutHit.h"
#include "editor/playlist/PlaylistView.h"
#include "editor/views/ViewRegistry.h"
#include "pianoroll/PianoRollEditor.h"
#include "views/automation/AutomationSidePanel.h"
#include "views/instruments/BuiltInSynthShell.h"
#include "views/mixer/FxMixerPanel.h"
#include "views/strip/ParamMappingStrip.h"
#include "views/voice/VoiceEditorState.h"
#include "views/synth/HostedPluginEditor.h"

#include <memory>
#include <vector>

namespace glimmerkey::editor
{
struct EditorServices;

/** Every view of the window, built in the order the window's members are built (and destroyed in
    the reverse order). Views that are not built yet are stand-ins in their own folders with the
    members the shell uses; each is replaced by its own work without a change here. Views added
    later come from the ViewRegistry and live in `added`. */
struct EditorViews
{
    /** The views take the stores they use from `services`, which outlive them. */
    EditorViews (model::NoteSequence& mainSequence, const EditorServices& services);
    ~EditorViews();

    PillCalloutHit pillCalloutHit;
    FxMixerPanel fxMixer;
    AutomationSidePanel automationPanel;

    SynthTabButton synthTab;
    ViewSwitchTip viewSwitchTip;
    FileButton fileButton;
    UndoRedoButton undoButton;
    UndoRedoButton redoButton;
    SettingsButton settingsButton;
    FullscreenButton fullscreenButton;
    MixerNavButton mixerButton;
    PlaylistNavButton playlistButton;
    PlaylistView playlist;
    FollowButton followButton;
    RevealButton revealButton;
    HeaderMoreButton moreButton;
    HeaderScope headerScope;
    RecordButton recordButton;
    MicButton micButton;
    PlayButton playButton;
    SoundButton soundButton;
    BpmDisplay tempoDisplay;
    MetronomeButton metronomeButton;
    LoopButton loopButton;
    OutputModePill outputModePill;
    StatusBar statusBar;

    PianoRollEditor roll;
    HostedPluginEditor synthView;
    BuiltInSynthPanel synthPanel;
    BuiltInSamplerPanel samplerPanel;
    BuiltInSoundFontPanel soundFontPanel;
    BuiltInSynthShell instrumentShell;
    ParamMappingStrip paramStrip;
    glimmerkey::views::VoiceEditorState voicePanel;
    UpdateBanner updateBanner;

    /** The views later work registered (ViewRegistry), in registration order. */
    std::vector<AddedView> added;

    /** The header's controls that paint a shadow and take part in the layout. */
    std::vector<juce::Component*> headerControls();
};
} // namespace glimmerkey::editor
