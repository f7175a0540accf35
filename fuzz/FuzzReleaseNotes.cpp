// The release-notes reply (and its cache file), as the news store reads it into versions and
// their sections, then laid out as the what's-new dialog lays out a change text.
#include "support/FuzzJuce.h"

#include "editor/news/WhatsNewText.h"
#include "editor/services/NewsItems.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    glimmerkey::fuzz::initialiseJuce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using namespace glimmerkey;
    const auto text = fuzz::textOf (data, size);
    if (const auto notes = editor::parseReleaseNoteList (text); notes.has_value())
        for (const auto& item : notes->front().sections.front().items)
            editor::layoutReleaseLine (item, 300.0f);
    editor::parseReleaseBody (text);
    return 0;
}
