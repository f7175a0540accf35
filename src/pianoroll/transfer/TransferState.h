#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace glimmerkey::pianoroll
{
/** What the roll's file transfers keep and what the window gives them (fetched with
    `folderStates.get<TransferState>()`): the drop's two file handlers, the last drag preview and
    how a drag-out reaches the desktop. */
struct TransferState
{
    /** `onSketchFileDropped`: a dropped sketch file (".gk"); the window opens it. Left empty, the
        drop does nothing. */
    std::function<void (const juce::File&)> onSketchFileDropped;
    /** `onNotesFileDropped`: a dropped note file (".gknotes"). Nothing installs it: such a drop
        ends there. */
    std::function<void (const juce::File&)> onNotesFileDropped;

    /** Where the dragged files' notes would land, kept for the drop (which clears the preview
        before it is handled). */
    struct Preview
    {
        bool active = false;
        juce::StringArray files;
        int lowestNote = 127;
        double beat = 0.0;
        int shift = 0;
    } preview;

    /** Hands the written file to the desktop's drag and drop; `done` runs once that drag is over.
        Tests catch the file here. */
    std::function<void (const juce::File& file, juce::Component* source, std::function<void()> done)> startExternalDrag =
        [] (const juce::File& file, juce::Component* source, std::function<void()> done)
    { juce::DragAndDropContainer::performExternalDragDropOfFiles ({ file.getFullPathName() }, false, source, std::move (done)); };
};
} // namespace glimmerkey::pianoroll
