#pragma once

#include "voice/offline/VoiceFileImport.h"

#include <juce_core/juce_core.h>

namespace glimmerkey::editor
{
struct EditorContext;

/** An audio file of a sung or played melody dropped on the window becomes notes of the main
    sequence, placed at the play head as one undoable edit. Files the roll takes itself (note
    files) never reach it: the roll is the inner drop target. The transcription runs off the
    message thread; the roll's warning line tells the user what happens. */
class VoiceFileDrop
{
public:
    explicit VoiceFileDrop (EditorContext& context) : ctx (context) {}

    /** Whether any of the paths is an audio file the import takes. */
    static bool wants (const juce::StringArray& paths);
    /** Imports the first audio file among the paths (nothing when there is none). */
    void drop (const juce::StringArray& paths);

    bool isBusy() const noexcept { return import.isBusy(); }

private:
    EditorContext& ctx;
    voice::VoiceFileImport import;
};
} // namespace glimmerkey::editor
