#pragma once

#include <juce_core/juce_core.h>

#include <array>

namespace glimmerkey::editor
{
/** A version as four numbers (major, minor, patch, build), compared in that order. */
struct DottedVersion
{
    std::array<int, 4> fields {};

    bool operator< (const DottedVersion& other) const noexcept { return fields < other.fields; }
    bool operator== (const DottedVersion& other) const noexcept { return fields == other.fields; }
};

/** The text split at every "."; each of the first four fields read like C's atoi (leading white
    space and a sign allowed, then the leading digits; 0 without digits, so "v1" counts 0) but
    held at the int range instead of overflowing (CheckedNumbers::leadingInt). Missing fields
    count 0, fields past the fourth are ignored. */
DottedVersion parseVersion (const juce::String& text);

/** Whether `version` is strictly newer than `current`. */
bool isNewerVersion (const juce::String& version, const juce::String& current);
} // namespace glimmerkey::editor
