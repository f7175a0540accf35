#include "editor/keys/EditorKeyCommands.h"

#include "editor/core/EditorContext.h"
#include "editor/core/EditorParts.h"
#include "editor/core/EditorState.h"
#include "editor/core/EditorViews.h"
#include "editor/keys/HostKeyForwarder.h"
#include "pianoroll/core/FixedWarnings.h"
#include "processor/ProcessorSettings.h"
#include "processor/state/BuiltInViewKeys.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingSettings.h"
#include "processor/WindowFacingSketch.h"
#include "processor/WindowFacingTransport.h"

namespace glimmerkey::editor
{
namespace
{
using Outcome = EditorKeyCommands::Outcome;

bool isKey (const juce::KeyPress& key, int code)
{
    return key.getKeyCode() == code;
}

Outcome spaceBar (const juce::KeyPress&, EditorContext& ctx)
{
    auto& plugin = processor::settingsFacet (ctx.processor());
    auto& sketch = processor::sketchFacet (ctx.processor());
    auto& transport = processor::transportFacet (ctx.processor());
    auto& roll = ctx.views.roll;
    const bool toHost = sketch.viewValue (processor::state::viewkeys::spaceBarDAW);
    if (toHost && ! ctx.isStandalone())
    {
        // A take that wants a count-in clicks first; the roll hands Space on after the clicks.
        if (! roll.countInForHostSpace())
            HostKeyForwarder::sendSpaceToHost (ctx.window);
        return Outcome::handled;
    }
    auto& settings = plugin.processorSettings();
    if (! settings.outputEnabled.load())
        roll.showWarning (pianoroll::fixedwarnings::outputDisabled.title, pianoroll::fixedwarnings::outputDisabled.detail);
    else if (transport.hostPlaying() && settings.playbackMode.load() != 1)
    {
        roll.showWarning (pianoroll::fixedwarnings::dawStopped.title, pianoroll::fixedwarnings::dawStopped.detail);
        HostKeyForwarder::sendSpaceToHost (ctx.window);
    }
    else
        roll.togglePlayback();
    return Outcome::handled;
}
} // namespace

void EditorKeyCommands::togglePerfOverlay (EditorContext& ctx)
{
    auto& o = ctx.state.overlays;
    o.perfOverlayOn = ! o.perfOverlayOn;
    o.perfFrameCount = 0;
    o.perfFrameStartMs = 0.0;
    if (o.perfOverlayOn)
        ctx.parts.perfTrace.start();
    else
        ctx.parts.perfTrace.stop();
    ctx.window.repaint();
}

const std::vector<EditorKeyCommands::Row>& EditorKeyCommands::rows()
{
    static const std::vector<Row> table {
        { "perfOverlay", [] (const juce::KeyPress& k, EditorContext&) { return isKey (k, juce::KeyPress::F10Key); },
          [] (const juce::KeyPress&, EditorContext& ctx) {
              togglePerfOverlay (ctx);
              return Outcome::handled;
          } },
        { "copyPerfReport",
          [] (const juce::KeyPress& k, EditorContext& ctx) { return ctx.state.overlays.perfOverlayOn && k.getTextCharacter() == 'c'; },
          [] (const juce::KeyPress&, EditorContext& ctx) {
              juce::SystemClipboard::copyTextToClipboard (ctx.parts.perfTrace.report());
              ctx.views.roll.showToast ("Perf report copied to clipboard", 4000);
              return Outcome::handled;
          } },
        { "fullscreen", [] (const juce::KeyPress& k, EditorContext&) { return isKey (k, juce::KeyPress::F11Key); },
          [] (const juce::KeyPress&, EditorContext& ctx) {
              ctx.parts.frame.toggleFullscreen();
              return Outcome::handled;
          } },
        { "leaveFullscreen",
          [] (const juce::KeyPress& k, EditorContext& ctx) { return isKey (k, juce::KeyPress::escapeKey) && ctx.state.frame.fullscreen; },
          [] (const juce::KeyPress&, EditorContext& ctx) {
              ctx.parts.frame.toggleFullscreen();
              return Outcome::handled;
          } },
        { "keyboardNotes",
          [] (const juce::KeyPress&, EditorContext& ctx) { return ctx.state.tab == Tab::synth && ctx.views.roll.state.audition.keyboardMidiOn; },
          [] (const juce::KeyPress& k, EditorContext& ctx) {
              return ctx.views.roll.handleKeyboardNote (k) ? Outcome::handled : Outcome::next;
          } },
        { "otherKeys", [] (const juce::KeyPress& k, EditorContext&) { return ! isKey (k, juce::KeyPress::spaceKey); },
          [] (const juce::KeyPress&, EditorContext&) { return Outcome::notHandled; } },
        { "space", [] (const juce::KeyPress& k, EditorContext&) { return isKey (k, juce::KeyPress::spaceKey); }, &spaceBar },
    };
    return table;
}

bool EditorKeyCommands::keyPressed (const juce::KeyPress& key)
{
    for (const auto& row : rows())
        if (row.matches (key, ctx))
            if (const auto outcome = row.run (key, ctx); outcome != Outcome::next)
                return outcome == Outcome::handled;
    return false;
}

bool EditorKeyCommands::keyStateChanged (bool isKeyDown)
{
    if (ctx.state.tab == Tab::synth && ctx.views.roll.state.audition.keyboardMidiOn)
        return ctx.views.roll.keyStateChanged (isKeyDown);
    return false;
}
} // namespace glimmerkey::editor
