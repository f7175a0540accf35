#pragma once

namespace glimmerkey::editor
{
struct EditorContext;

/** The roll's play or stop (Space, the header's Play button): the processor's own transport
    starts from `beat` or stops. A start with note recording armed holds the roll's playback end
    where it stands, so the notes the take adds past it do not move where playback wraps; the
    stop lets it go. */
void toggleRollTransport (EditorContext& context, double beat);
} // namespace glimmerkey::editor
