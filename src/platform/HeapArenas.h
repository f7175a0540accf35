#pragma once

namespace glimmerkey::platform
{
/** Holds the C library's heap to one arena per usable CPU and one more, instead of one for each
    thread that allocates, up to eight per core of the machine. Each arena maps its memory 64 MB
    at a time and keeps what its threads freed for those threads alone: with a big sketch, whose
    cells the helper threads copy and the release thread frees, the app mapped about 0.7 GB more
    than it had resident, and an edit near an address-space limit waited on new arenas' maps.
    For the stand-alone app only, before its threads start: a plug-in shares its host's heap. */
void limitHeapArenasToUsableCpus() noexcept;
} // namespace glimmerkey::platform
