#pragma once

#include "model/NoteSequence.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace glimmerkey::pianoroll
{
/** What the sketch-states panel keeps between paints: the states as last read from the sketch,
    the help box, the rename field and the thumbnail pictures. */
struct StatesPanelState
{
    /** The sketch's state list and its current and queued ids, as last read (the timer and every
        press read them again; painting shows this copy). */
    model::NoteSequence::SharedStates states;
    int currentId = 0, queuedId = 0;

    bool dawHelpOpen = false;
    /** The host "State" parameter value the last paint showed. */
    float shownStateParameter = 0.0f;

    /** The rename field over a row, and the state it renames (-1: none). */
    std::unique_ptr<juce::TextEditor> renameField;
    int renamingStateId = -1;
    /** The roll's model-switch hook drops the field (it names a state of the sketch it opened on). */
    bool modelSwitchHooked = false;

    /** The current state's picture: redrawn on a new note version or cell width. */
    juce::Image currentThumbnail;
    std::uint64_t currentThumbnailVersion = ~std::uint64_t { 0 };
    int currentThumbnailWidth = -1;
    /** The other states' pictures, by their shared note list. */
    struct Picture
    {
        juce::Image image;
        int width = -1;
    };
    std::map<const void*, Picture> thumbnails;

    /** Shows the row menu; empty: shown asynchronously at the mouse (tests catch it here). */
    std::function<void (const juce::PopupMenu&, std::function<void (int)>)> presentMenu;

    int stateCount() const noexcept { return states != nullptr ? (int) states->size() : 0; }
    const model::SequenceState* find (int id) const noexcept
    {
        if (states != nullptr)
            for (const auto& s : *states)
                if (s.id == id)
                    return &s;
        return nullptr;
    }
};
} // namespace glimmerkey::pianoroll
