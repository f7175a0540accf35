#pragma once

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

    RoutingDialog* dialog() const noexcept { return window.get(); }
    int rememberedPage() const noexcept { return lastPage; }
    /** The page an open asks for, resolved as `showMidiSettings` does. */
    static int resolvePage (int requested, int remembered) noexcept;

private:
    EditorContext& ctx;
    std::unique_ptr<RoutingDialog> window;
    int lastPage = 0;
};
} // namespace glimmerkey::editor
