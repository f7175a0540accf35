/*
 * Moves a file into the trash in two steps: a record of its old path and deletion time goes into
 * "info", then the file itself goes into "files" under a name free there. Each failure returns an
 * empty juce::File.
 */
#include "platform/FileTrash.h"

#include "platform/AtomicFileWriter.h"

namespace glimmerkey::platform
{
namespace
{
juce::File trashFolder()
{
    auto dataHome = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});
    if (dataHome.isEmpty() || ! juce::File::isAbsolutePath (dataHome))
    {
        const auto home = juce::SystemStats::getEnvironmentVariable ("HOME", {});
        if (home.isEmpty() || ! juce::File::isAbsolutePath (home))
            return {};
        dataHome = juce::File (home).getChildFile (".local/share").getFullPathName();
    }
    return juce::File (dataHome).getChildFile ("Trash");
}
} // namespace

juce::File moveFileToTrash (const juce::File& file)
{
    if (! file.existsAsFile())
        return {};
    const auto trash = trashFolder();
    if (trash == juce::File())
        return {};
    // Both folders must exist first, as the record and the file share one name across them.
    const auto files = trash.getChildFile ("files"), info = trash.getChildFile ("info");
    if (! files.createDirectory() || ! info.createDirectory())
        return {};

    const auto target = files.getNonexistentChildFile (file.getFileNameWithoutExtension(), file.getFileExtension(), false);
    const auto record = info.getChildFile (target.getFileName() + ".trashinfo");
    const auto when = juce::Time::getCurrentTime().formatted ("%Y-%m-%dT%H:%M:%S");
    // addEscapeChars escapes the slashes too, so they are put back: "/home/a b.mid" is recorded as
    // "/home/a%20b.mid".
    const auto path = juce::URL::addEscapeChars (file.getFullPathName(), false).replace ("%2F", "/");
    if (! AtomicFileWriter::writeText (record, "[Trash Info]\nPath=" + path + "\nDeletionDate=" + when + "\n"))
        return {};
    if (! file.moveFileTo (target))
    {
        // A record without its file would list something that cannot be restored.
        record.deleteFile();
        return {};
    }
    return target;
}
} // namespace glimmerkey::platform
