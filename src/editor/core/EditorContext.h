#pragma once

#include "editor/EditorServices.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace glimmerkey::editor
{
struct EditorState;
struct EditorViews;
struct EditorParts;

/** What every part of the window works with: its services, its state, its views, the window's
    component (for sizes, repaints and the top-level window) and the other parts. Parts hold this,
    never the editor's own class, so each can be built and tested over any component. */
struct EditorContext
{
    const EditorServices& services;
    EditorState& state;
    EditorViews& views;
    juce::AudioProcessorEditor& window;
    EditorParts& parts;

    processor::WindowFacingProcessor& processor() const noexcept { return services.processor; }
    /** The UI scale every size is multiplied by. */
    float scale() const;
    /** Lays the window out again (the editor's resized). */
    void relayout() const { window.resized(); }
    bool isStandalone() const;
};
} // namespace glimmerkey::editor
