// A "Notes" element's content read piece by piece, and the same read from the whole parse: when
// both take it, they must agree.
#include "support/FuzzJuce.h"

#include "model/NotesNodeReader.h"
#include "model/NotesTextReader.h"
#include "model/XmlInput.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    glimmerkey::fuzz::initialiseJuce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using namespace glimmerkey::model;
    const std::string content (reinterpret_cast<const char*> (data), size);
    const auto pieces = readNotesText (content.data(), content.size(), 1000, 16);

    const auto document = "<Notes>" + content + "</Notes>";
    const xml::XmlInput input (document.data(), document.size());
    if (pieces.has_value() && input.isValid() && xml::XmlInput::nestsWithin (input.root(), 17))
        if (! (*pieces == readNotesNode (input.root(), 1000)))
            std::abort();
    return 0;
}
