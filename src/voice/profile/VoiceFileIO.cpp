/*
 * Loads XML files through a series of checks and saves them by atomic replacement. readXmlFile
 * tests the file before opening it, then hands the bytes to parseXmlText, which applies the size
 * limit again and does the parsing. Failures on the reading side come back as null with a sentence
 * for the user, those on the writing side as false.
 */
#include "voice/profile/VoiceFileIO.h"

#include "model/XmlInput.h"
#include "platform/AtomicFileWriter.h"
#include "platform/RegularFile.h"

namespace glimmerkey::voice
{
bool VoiceFileIO::isRegularFile (const juce::File& file)
{
    return platform::isRegularFile (file);
}

std::unique_ptr<juce::XmlElement> VoiceFileIO::parseXmlText (const char* text, size_t size, juce::String& error)
{
    // This is also the test that catches the extra byte readXmlFile may read: 1048576 bytes pass,
    // 1048577 do not.
    if (size > (size_t) maxFileBytes)
    {
        error = "The file is too large (over 1 MB).";
        return nullptr;
    }
    juce::String namesProblem;
    auto root = model::xml::XmlInput::parse (text, size, &namesProblem);
    // A problem reported by the parser is quoted in the message; otherwise the general sentence is
    // used. On success error keeps whatever the caller had in it.
    if (root == nullptr)
        error = namesProblem.isNotEmpty() ? "The file is damaged: " + namesProblem + "." : juce::String ("The file is not a readable XML document.");
    return root;
}

std::unique_ptr<juce::XmlElement> VoiceFileIO::readXmlFile (const juce::File& file, juce::String& error)
{
    if (! file.exists())
    {
        error = "The file does not exist.";
        return nullptr;
    }
    // Has to come before the stream below, whose constructor already opens the file.
    if (! isRegularFile (file))
    {
        error = "Not a regular file.";
        return nullptr;
    }
    if (file.getSize() > maxFileBytes)
    {
        error = "The file is too large (over 1 MB).";
        return nullptr;
    }
    juce::MemoryBlock bytes;
    juce::FileInputStream in (file);
    if (! in.openedOk())
    {
        error = "The file could not be opened.";
        return nullptr;
    }
    // Read at most one byte past the cap: a file that grew since the size check is refused too.
    in.readIntoMemoryBlock (bytes, (ssize_t) maxFileBytes + 1);
    return parseXmlText (static_cast<const char*> (bytes.getData()), bytes.getSize(), error);
}

juce::String VoiceFileIO::documentText (const juce::XmlElement& root)
{
    // The library's default format: the XML declaration, lines wrapped at 60, CR LF line ends.
    return root.toString (juce::XmlElement::TextFormat());
}

bool VoiceFileIO::writeXmlFile (const juce::File& file, const juce::XmlElement& root)
{
    // An existing folder counts as success, so only a folder that can't be made stops the write
    // here.
    if (! file.getParentDirectory().createDirectory().wasOk())
        return false;
    return platform::AtomicFileWriter::writeText (file, documentText (root));
}
} // namespace glimmerkey::voice
