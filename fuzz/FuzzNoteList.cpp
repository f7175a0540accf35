// A file dragged over the roll or dropped on it, read as the drop reads it: the first byte picks
// the reader (the JSON note list, the MIDI pairing of the drag's preview, or the MIDI reading of
// the drop), the rest is the file. Whatever it holds, the notes that come back are placeable:
// finite, on a key, audible, starting at beat 0, and never more than the cap.
#include "support/FuzzJuce.h"

#include "files/notes/NoteListReader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    glimmerkey::fuzz::initialiseJuce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using namespace glimmerkey::files;
    if (size < 1)
        return 0;
    const int reader = data[0] % 3;
    const auto file = glimmerkey::fuzz::scratchFile (reader == 0 ? "drop.mpe" : "drop.mid", data + 1, size - 1);
    const auto read = reader == 0 ? readNoteFile (file) : reader == 1 ? readMidiNoteList (file) : readMidiFileForDrop (file);
    if (read.notes.empty() == read.error.isEmpty())
        std::abort(); // notes and an error, or neither
    if ((int) read.notes.size() > NoteListLimits::maxNotes)
        std::abort();
    double earliest = 1.0e300;
    for (const auto& n : read.notes)
    {
        if (! std::isfinite (n.startBeat) || ! std::isfinite (n.lengthBeats) || n.startBeat < 0.0 || n.lengthBeats < 0.01)
            std::abort();
        if (n.noteNumber < 0 || n.noteNumber > 127 || n.velocity < 1 || n.velocity > 127)
            std::abort();
        if ((int) n.pitchPoints.size() > NoteListLimits::maxPitchPoints)
            std::abort();
        for (std::size_t i = 0; i < n.pitchPoints.size(); ++i)
            if (! (n.pitchPoints[i].time >= 0.0 && n.pitchPoints[i].time <= 1.0 && std::isfinite (n.pitchPoints[i].pitch))
                || (i > 0 && n.pitchPoints[i].time < n.pitchPoints[i - 1].time))
                std::abort();
        earliest = std::min (earliest, n.startBeat);
    }
    if (! read.notes.empty() && earliest != 0.0)
        std::abort();
    return 0;
}
