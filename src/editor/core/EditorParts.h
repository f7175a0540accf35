#pragma once

#include "editor/files/EditorFileCommands.h"
#include "editor/frame/FloatingSynthZOrder.h"
#include "editor/frame/WindowFrame.h"
#include "editor/header/BeatDisplayFeed.h"
#include "editor/header/HeaderControls.h"
#include "editor/header/HeaderMenus.h"
#include "editor/keys/EditorKeyCommands.h"
#include "editor/keys/SpaceBarLock.h"
#include "editor/layout/LayoutStep.h"
#include "editor/overlays/MidiSettingsSession.h"
#include "editor/overlays/MpeCheckSession.h"
#include "editor/overlays/PerfTraceSession.h"
#include "editor/overlays/QuickStartCard.h"
#include "editor/overlays/StartupDialogs.h"
#include "editor/paint/EditorPainter.h"
#include "editor/panels/PanelToggles.h"
#include "editor/playhead/PlayHeadFollower.h"
#include "editor/takes/EditorTakes.h"
#include "editor/timer/EditorTimer.h"
#include "editor/video/VideoWindowHost.h"
#include "editor/viewstate/ViewStateSync.h"
#include "editor/voice/VoiceFileDrop.h"
#include "editor/voice/VoiceInputSwitch.h"

#include <vector>

namespace glimmerkey::editor
{
/** The window's parts, each with one concern; they reach each other through the context. The
    timer is last: it is built after, and stopped before, everything its steps use. */
struct EditorParts
{
    explicit EditorParts (EditorContext& ctx)
        : frame (ctx), layout (ctx), painter (ctx), quickStart (ctx), startup (ctx), mpeCheck (ctx), midiSettings (ctx), panels (ctx), viewState (ctx),
          playHead (ctx), keys (ctx), voiceFileDrop (ctx), voiceSwitch (ctx), files (ctx), takes (ctx), video (ctx), menus (ctx), header (ctx), spaceLock (ctx), floatingZOrder (ctx), timer (ctx),
          perfTrace (ctx),
          context (ctx)
    {
    }

    WindowFrame frame;
    LayoutStep layout;
    EditorPainter painter;
    QuickStartCard quickStart;
    StartupDialogs startup;
    MpeCheckSession mpeCheck;
    MidiSettingsSession midiSettings;
    PanelToggles panels;
    ViewStateSync viewState;
    PlayHeadFollower playHead;
    EditorKeyCommands keys;
    VoiceFileDrop voiceFileDrop;
    VoiceInputSwitch voiceSwitch;
    EditorFileCommands files;
    EditorTakes takes;
    VideoWindowHost video;
    HeaderMenus menus;
    HeaderControls header;
    BeatDisplayFeed beatFeed;
    SpaceBarLock spaceLock;
    FloatingSynthZOrder floatingZOrder;
    EditorTimer timer;
    PerfTraceSession perfTrace;

    /** The overlays up now (dialogs, the quick-start card's catcher, overlay views that later work
        added): each fills the window. */
    std::vector<juce::Component*> openOverlays() const;
    /** The topmost of them that takes the keyboard (a dialog or card with keys of its own: Escape
        closes it), or null: while it is up, the keys are its own. */
    juce::Component* keyboardOverlay() const;
    bool isModalDialogOpen() const noexcept { return startup.isModalDialogOpen(); }
    bool isAnyOverlayOpen() const;
    /** An overlay is open, or a menu, call-out or alert is up: the status bar stays hidden. */
    bool isAnyPopupOpen() const;

private:
    EditorContext& context;
};
} // namespace glimmerkey::editor
