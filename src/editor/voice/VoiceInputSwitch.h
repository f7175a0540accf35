#pragma once

#include "views/voice/VoicePanelContext.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace glimmerkey::views
{
class VoiceSettingsComponent;
}
namespace glimmerkey::voice
{
class VoiceProfileService;
}

namespace glimmerkey::editor
{
struct EditorContext;
class VoicePresetCommands;

/** The window's live voice input: the user-level voice switch behind the microphone button, the
    start and stop of the live analysis and of the engine's MIDI, and the one floating
    "Voice / Input Settings" window that hosts the voice panel. */
class VoiceInputSwitch
{
public:
    explicit VoiceInputSwitch (EditorContext& context);
    ~VoiceInputSwitch();

    /** The user-level switch (the mic button's click, the panel, record-on-play). */
    void switchVoiceInput (bool on, bool openSettings);
    /** Starts or stops the live analysis path: the analysis thread runs before the engine is
        prepared, and the frame sink is installed last, so no frame reaches an unprepared engine. */
    void setVoiceInputEnabled (bool on);
    void setRecordOnPlay (bool on);
    /** The window's tick: live voice input that is on but whose analysis stopped (the host
        released the plug-in's audio, which stops the recorder) is started again. Plug-in only:
        the stand-alone app's device starts and stops with the app. */
    void keepLiveVoiceRunning();
    /** What the voice sends live follows the input and record switches into the engine. */
    void applyOutputToggles();
    /** Ends a hanging voice note through the editor's MIDI queue (note-off, bend centre, pressure 0). */
    void releaseVoiceNote();

    void showVoiceSettingsDialog();
    void closeVoiceSettingsDialog();
    /** Replaces the window's panel with a fresh one (after a preset or a state restore). */
    void rebuildVoiceSettingsPanel();
    bool isWindowOpen() const noexcept { return window != nullptr; }
    views::VoiceSettingsComponent* panel() const;

    /** Copies the route rows and their print rates into the processor's saved state, and back
        (the window opens with the rows the plug-in state holds). */
    void storeVoiceRouteSlots();
    /** The window's tick: the tune bind (a MIDI key, the middle mouse button, Ctrl or Alt, held
        or toggled) switches live auto-tune on and off. */
    void applyTuneBind();
    /** With Tune's key on "Roll", the auto-tune targets are the roll's highlighted scale (all
        twelve pitch classes while the highlight is off). */
    void followRollScale();
    void restoreVoiceRouteSlots();
    /** The window's tick: after the host restored a state, the panel shows its route rows and
        print rates (and a later row edit no longer writes the old ones back). */
    void applyRestoredVoiceRoutes();

    /** What the panel reaches: the processor's recorder and engine and these services. */
    views::VoicePanelContext& panelContext() noexcept { return *panelCtx; }
    /** The singer's voice profile, loaded when the window is built and kept for its lifetime. */
    voice::VoiceProfileService& voiceProfiles() noexcept { return *profiles; }
    VoicePresetCommands& voicePresets() noexcept { return *presets; }

private:
    class Window;
    void syncMicButton();
    /** Keeps where the open window is, for the next one to open there. */
    void keepWindowPlace();
    /** The Tune tab's key and scale come from the window before and go to the next one: the
        engine's targets outlive the window, and a fresh "Roll" would overwrite a chosen key. */
    void restoreTuneChoice();
    void keepTuneChoice();

    EditorContext& ctx;
    std::unique_ptr<views::VoicePanelContext> panelCtx;
    std::unique_ptr<voice::VoiceProfileService> profiles;
    std::unique_ptr<VoicePresetCommands> presets;
    std::unique_ptr<Window> window;
    bool bindWasDown = false, bindToggledOn = false;
    JUCE_DECLARE_WEAK_REFERENCEABLE (VoiceInputSwitch)
};
} // namespace glimmerkey::editor
