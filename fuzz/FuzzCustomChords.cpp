// custom_chords.json as the chord stamps load it; what loads is written back and must load to the
// same list.
#include "support/FuzzJuce.h"

#include "pianoroll/stamps/CustomChords.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    glimmerkey::fuzz::initialiseJuce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using glimmerkey::pianoroll::CustomChordList;
    const auto file = glimmerkey::fuzz::scratchFile ("custom_chords.json", data, size);
    CustomChordList list;
    if (! list.load (file))
        return 0;
    const auto again = file.getSiblingFile ("again.json");
    if (! list.save (again))
        return 0;
    // Escaped characters may write a file past the reading limit; anything else must read back.
    if (again.getSize() > CustomChordList::maxFileBytes)
        return 0;
    CustomChordList reread;
    if (! reread.load (again) || reread.chords.size() != list.chords.size())
        std::abort();
    return 0;
}
