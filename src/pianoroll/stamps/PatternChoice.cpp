/*
 * Keeps the chosen pattern valid while the shared library changes. The choice is held as a file
 * and an index: choosePattern sets both, and each lookup resolves the file first and stores the
 * index it finds.
 */
#include "pianoroll/stamps/PatternChoice.h"

#include "pianoroll/stamps/StampLibrary.h"
#include "pianoroll/stamps/StampState.h"

namespace glimmerkey::pianoroll
{
int selectedPatternIndex (StampState& stamp)
{
    const auto& library = StampLibrary::instance();
    int index = library.indexOfFile (stamp.selectedPatternFile);
    // The stored index counts only when no file was recorded. If a recorded file is gone, its old
    // index may belong to another pattern, so the choice is dropped instead.
    if (index < 0 && stamp.selectedPatternFile == juce::File() && juce::isPositiveAndBelow (stamp.selectedPattern, (int) library.stamps.size()))
        index = stamp.selectedPattern;
    if (index < 0)
        stamp.selectedPatternFile = juce::File();
    stamp.selectedPattern = index;
    return index;
}

const Stamp* selectedPattern (StampState& stamp)
{
    const int index = selectedPatternIndex (stamp);
    return index >= 0 ? &StampLibrary::instance().stamps[(size_t) index] : nullptr;
}

void choosePattern (StampState& stamp, int index)
{
    const auto& library = StampLibrary::instance();
    if (! juce::isPositiveAndBelow (index, (int) library.stamps.size()))
    {
        stamp.selectedPattern = -1;
        stamp.selectedPatternFile = juce::File();
        return;
    }
    stamp.selectedPattern = index;
    stamp.selectedPatternFile = library.stamps[(size_t) index].file;
}
} // namespace glimmerkey::pianoroll
