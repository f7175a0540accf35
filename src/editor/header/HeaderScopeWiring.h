#pragma once

namespace glimmerkey::editor
{
struct EditorContext;

/** Connects the header scope to the processor's output feed and to the roll: a click opens a
    Visualizer, the chord under the play head sets the lock's repeat, hiding it lays out again. */
void wireHeaderScope (EditorContext& ctx);
} // namespace glimmerkey::editor
