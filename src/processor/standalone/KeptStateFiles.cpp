#include "processor/standalone/KeptStateFiles.h"

#include "model/XmlInput.h"
#include "platform/AtomicFileWriter.h"

namespace glimmerkey::processor::standalone
{
namespace
{
/** The whole file when it is a regular file of at most `maxBytes`; why not otherwise. */
bool readKeptFile (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& out, juce::String& problem)
{
    const auto size = file.getSize();
    if (size > maxBytes)
    {
        problem = file.getFileName() + " is too large to be a kept state";
        return false;
    }
    juce::FileInputStream in (file);
    if (! in.openedOk())
    {
        problem = file.getFileName() + " could not be opened";
        return false;
    }
    out.reset();
    // Read up to one byte past the limit: a file that grew since its size was asked is refused too.
    if (in.readIntoMemoryBlock (out, (ssize_t) (maxBytes + 1)) > (size_t) maxBytes)
    {
        out.reset();
        problem = file.getFileName() + " is too large to be a kept state";
        return false;
    }
    return true;
}

/** The temporary files AtomicFileWriter makes for `target`: hidden, named after it. */
juce::String keptLeftoverPattern (const juce::File& target)
{
    return "." + target.getFileNameWithoutExtension() + "_temp*" + target.getFileExtension();
}
} // namespace

KeptStateFiles::KeptStateFiles (const juce::File& settingsFile)
    : sketch (settingsFile.withFileExtension (".keptsketch")), view (settingsFile.withFileExtension (".keptview"))
{
}

KeptStateFiles::Kept KeptStateFiles::read() const
{
    Kept kept;
    if (sketch.existsAsFile() && ! readKeptFile (sketch, maxSketchBytes, kept.sketch, kept.problem))
        kept.sketch.reset();
    // The view alone means nothing: it is laid over a sketch.
    if (kept.sketch.isEmpty() || ! view.existsAsFile())
        return kept;

    juce::MemoryBlock bytes;
    juce::String viewProblem;
    if (! readKeptFile (view, maxViewBytes, bytes, viewProblem))
    {
        kept.problem = viewProblem;
        return kept;
    }
    kept.view = parseView (bytes.getData(), bytes.getSize(), kept.problem);
    return kept;
}

std::unique_ptr<juce::XmlElement> KeptStateFiles::parseView (const void* bytes, size_t size, juce::String& problem)
{
    const model::xml::XmlInput input (static_cast<const char*> (bytes), size);
    if (input.isValid() && model::xml::XmlInput::hasTagNameIgnoringCase (input.root().name(), viewTag))
        return model::xml::XmlInput::toElement (input.root());
    problem = "the kept view is not a view of ours";
    return nullptr;
}

bool KeptStateFiles::writeSketch (SketchSnapshot& snapshot) const
{
    return platform::AtomicFileWriter::writeStream (sketch, [&snapshot] (juce::OutputStream& out) { return snapshot.streamTo (out); });
}

bool KeptStateFiles::writeView (const juce::XmlElement& viewValues) const
{
    return platform::AtomicFileWriter::writeText (view, viewValues.toString());
}

int KeptStateFiles::removeLeftovers() const
{
    int removed = 0;
    for (const auto* target : { &sketch, &view })
        for (const auto& leftover : target->getParentDirectory().findChildFiles (juce::File::findFiles, false, keptLeftoverPattern (*target)))
            removed += leftover.deleteFile() ? 1 : 0;
    return removed;
}
} // namespace glimmerkey::processor::standalone
