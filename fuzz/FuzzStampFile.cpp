// Pattern files (".gkystamp") as the stamp library reads them; what reads is written back and must
// read to the same pattern (compared as written: numbers keep 15 to 16 significant digits).
#include "support/FuzzJuce.h"

#include "pianoroll/stamps/StampFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    glimmerkey::fuzz::initialiseJuce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using glimmerkey::pianoroll::StampFile;
    const auto file = glimmerkey::fuzz::scratchFile ("pattern.gkystamp", data, size);
    auto stamp = StampFile::read (file, false);
    if ((int) stamp.notes.size() > StampFile::maxNotes)
        std::abort();
    if (stamp.notes.empty())
        return 0;
    stamp.file = file.getSiblingFile ("again.gkystamp");
    if (! StampFile::write (stamp))
        return 0;
    if (stamp.file.getSize() > StampFile::maxFileBytes)
        return 0;
    auto reread = StampFile::read (stamp.file, false);
    if (reread.notes.size() != stamp.notes.size())
        std::abort();
    reread.createdDate = stamp.createdDate;
    if (StampFile::toText (reread) != StampFile::toText (StampFile::parse (juce::JSON::parse (StampFile::toText (stamp)), stamp.name)))
        std::abort();
    return 0;
}
