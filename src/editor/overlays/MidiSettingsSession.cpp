#include "editor/overlays/MidiSettingsSession.h"

#include "editor/core/EditorContext.h"
#include "editor/core/EditorParts.h"
#include "editor/core/EditorState.h"
#include "editor/core/EditorViews.h"
#include "uikit/RemoveAndDeleteLater.h"
#include "views/routing/RoutingDialog.h"

namespace glimmerkey::editor
{
MidiSettingsSession::MidiSettingsSession (EditorContext& context) : ctx (context) {}

MidiSettingsSession::~MidiSettingsSession() = default;

int MidiSettingsSession::resolvePage (int requested, int remembered) noexcept
{
    const int page = requested < 0 ? remembered : requested;
    return juce::jlimit (0, RoutingDialog::pageCount - 1, page);
}

void MidiSettingsSession::showMidiSettings (int page)
{
    // A native plug-in window would cover the settings.
    ctx.views.synthView.hidePluginView();
    if (window == nullptr)
    {
        window = std::make_unique<RoutingDialog>();
        auto* context = &ctx;
        window->onClose = [context] { context->parts.midiSettings.closeMidiSettings(); };
    }
    lastPage = resolvePage (page, lastPage);
    window->setPage (lastPage);
    window->onTabChanged = [this] (int shown) { lastPage = shown; };
    ctx.window.addAndMakeVisible (*window);
    window->setBounds (ctx.window.getLocalBounds());
    window->toFront (true);
    window->grabKeyboardFocus();
}

void MidiSettingsSession::closeMidiSettings()
{
    if (window == nullptr)
        return;
    // Deleted on a later message: the window's own close call returns first.
    uikit::removeAndDeleteLater (ctx.window, window);
    if (ctx.state.tab == Tab::synth)
        ctx.views.synthView.restorePluginView();
    ctx.window.repaint();
}
} // namespace glimmerkey::editor
