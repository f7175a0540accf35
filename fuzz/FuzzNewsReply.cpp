// The news endpoint's reply, as the news store reads it into items.
#include "support/FuzzJuce.h"

#include "editor/services/NewsItems.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    glimmerkey::fuzz::initialiseJuce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    glimmerkey::editor::parseNewsEntries (glimmerkey::fuzz::textOf (data, size));
    return 0;
}
