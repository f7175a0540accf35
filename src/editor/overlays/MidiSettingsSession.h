#pragma once

#include "editor/midi/MidiPortDirectory.h"

#include <memory>

class RoutingDialog;

namespace glimmerkey::editor
{
struct EditorContext;

/** The MIDI port settings window over the whole editor: opened on a page, kept in its slot until
    closed, and the page last shown remembered for the next open without one. */
class MidiSettingsSession
{
public:
    explicit MidiSettingsSession (EditorContext& context);
    ~MidiSettingsSession();

    /** Opens the window on `page` (0 "MPE & PITCH", 1 "MIDI IN", 2 "MIDI OUT"); a negative page is
        the one last shown (0 when none), a page above 2 is 2. An open window is reused. */
    void showMidiSettings (int page);
    void closeMidiSettings();

    /** Copies the ports, which are open and which failed into the open window; nothing while
        it is closed. A newly connected input is highlighted and scrolled into view. */
    void refreshMidiSettings();
    /** An input row clicked: refused when the port is our output, else opened or closed. */
    void toggleInput (const juce::String& name, bool enable);
    /** A port picked from the output menu (empty: none): refused when the port is one of our inputs. */
    void chooseOutput (const juce::String& name);

    /** The window's settings copies and environment from the processor and the preferences. */
    void fillSettings();
    /** The "MPE & PITCH" copies into the processor; a loaded instrument gets the MPE
        configuration that the new mode (or multi-channel switch) needs. */
    void applySettings();
    void setPassthrough (bool on);
    void setOutputRate (int rate);
    void setHostMidiMuted();
    void setPerNoteBends (bool on);

    /** Where the ports come from (the system's unless a test put its fake here). */
    void setPortDirectory (MidiPortDirectory& directory) noexcept { ports = &directory; }

    RoutingDialog* dialog() const noexcept { return window.get(); }
    int rememberedPage() const noexcept { return lastPage; }
    /** The page an open asks for, resolved as `showMidiSettings` does. */
    static int resolvePage (int requested, int remembered) noexcept;

private:
    EditorContext& ctx;
    /** The built-in synthesiser panel shows whether its notes also leave as MIDI: it copies the
        processor's switch again after every change here and when the window closes. */
    void refreshSynthPanelMidiFlag();
    juce::StringArray enabledInputNames (const std::vector<MidiPortInfo>& inputs) const;
    void refreshActivity (const std::vector<MidiPortInfo>& inputs, bool listChanged);

    std::unique_ptr<RoutingDialog> window;
    int lastPage = 0;
    MidiPortDirectory* ports = &MidiPortDirectory::system();
};
} // namespace glimmerkey::editor
