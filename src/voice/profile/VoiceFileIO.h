#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace glimmerkey::voice
{
/** Reading and writing the voice panel's XML files (profiles, presets): outside input on the way
    in, whole-file replacement on the way out. */
struct VoiceFileIO
{
    /** Larger files are refused unread: a profile is a few kilobytes, a preset about ten. */
    static constexpr juce::int64 maxFileBytes = 1 << 20;

    /** The document element of `file`, or null with `error` set: a missing file, something that is
        not a regular file (a FIFO or a device would block the reader), a file over maxFileBytes, or
        text that is not a well-formed XML document. */
    static std::unique_ptr<juce::XmlElement> readXmlFile (const juce::File& file, juce::String& error);
    /** The same for text already in memory (the fuzz programs and tests). */
    static std::unique_ptr<juce::XmlElement> parseXmlText (const char* text, size_t size, juce::String& error);
    /** The whole document as these files are written: the standard header, lines wrapped at 60
        characters and CR LF line ends. */
    static juce::String documentText (const juce::XmlElement& root);
    /** Writes the document through a temporary file renamed into place, creating the folder; the
        old file is untouched when this returns false. */
    static bool writeXmlFile (const juce::File& file, const juce::XmlElement& root);
    /** True for an existing regular file (not a folder, FIFO, socket or device). */
    static bool isRegularFile (const juce::File& file);
};
} // namespace glimmerkey::voice
