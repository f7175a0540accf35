#pragma once

#include <cstddef>
#include <string_view>

namespace glimmerkey::processor::state
{
/** The scans a restore makes over a saved state's whole text before it parses anything (tens of
    megabytes for a big sketch), shared out in parts between the calling thread and the model's
    helpers. Each answers exactly what the plain scan over the whole text answers, whatever the
    number of parts (one part is the plain scan, on the calling thread). */
namespace textScan
{
/** How many parts a text of `size` bytes is scanned in: one per thread that can take one (the
    caller and the model's helpers), each at least a megabyte, since smaller parts cost more to
    hand out than they save. */
std::size_t partsFor (std::size_t size);

/** Where the first zero byte is, or `size` when there is none. */
std::size_t lengthBeforeZero (const char* text, std::size_t size, std::size_t parts);

/** Whether the text is well-formed UTF-8, as platform::Utf8Text::isValid decides. */
bool isValidUtf8 (const char* text, std::size_t size, std::size_t parts);

/** The first occurrence of `needle` (not empty), or nullptr, as memmem finds it. */
const char* findFirst (const char* text, std::size_t size, std::string_view needle, std::size_t parts);
} // namespace textScan
} // namespace glimmerkey::processor::state
