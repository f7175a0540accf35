#pragma once

#include "editor/header/HoverHints.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace glimmerkey::uikit
{
class GlassCallOutLookAndFeel;
}

namespace glimmerkey::editor
{
struct EditorContext;

/** Wires the header's controls to the window: callbacks, the tooltips the window sets over the
    controls' own, and the hover descriptions the status bar shows. */
class HeaderControls
{
public:
    explicit HeaderControls (EditorContext& context);
    ~HeaderControls();

    /** Once, when the window opens (after the views are added). */
    void install();
    const HoverHints& hoverHints() const noexcept { return hints; }
    /** The look of the header's call-outs (the metronome pop-up), made on first use. */
    uikit::GlassCallOutLookAndFeel& callOutLook();
    /** The metronome's sound pop-up in a call-out at the metronome button. */
    void showMetronomePopup();

private:
    void installToolbar();
    void installTransport();

    EditorContext& ctx;
    HoverHints hints;
    std::unique_ptr<uikit::GlassCallOutLookAndFeel> glassLook;
    juce::Component::SafePointer<juce::Component> openCallOut;
};
} // namespace glimmerkey::editor
