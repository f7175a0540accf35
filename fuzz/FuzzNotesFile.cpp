// A file given to Import / Merge MIDI or MPE file, read as the import reads it: the first byte
// picks the extension (.mid or .mpe), the rest is the file. Whatever it holds, the notes that come
// back lie inside the import's range with finite times.
#include "support/FuzzJuce.h"

#include "files/notes/NotesFileReader.h"
#include "files/midi/MidiImport.h"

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
    const bool json = (data[0] & 1) != 0;
    const auto file = glimmerkey::fuzz::scratchFile (json ? "notes.mpe" : "notes.mid", data + 1, size - 1);
    const auto result = NotesFileReader::read (file);
    if (result.notes.empty() == result.error.isEmpty())
        std::abort(); // notes without an error, or an error without notes
    for (const auto& note : result.notes)
        if (! std::isfinite (note.startBeat) || ! std::isfinite (note.lengthBeats) || note.noteNumber < 0 || note.noteNumber > 127)
            std::abort();
    if (! json)
        readMidiFileTempo (file);
    return 0;
}
