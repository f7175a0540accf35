/*
 * Saves the sketch's settings as a template file and applies such a file to the running sketch.
 * Both ways go through the processor's own saved state as XML: saving strips the note content from
 * it, while applying puts the sketch's current note content into the file's XML and hands the
 * result back as a single restore. One list of element names drives both, so what a save leaves
 * out is what an apply keeps. The choosers only pick a file; the work sits in the two methods that
 * take one.
 */
#include "files/sketch/TemplateFiles.h"

#include "files/sketch/FileCommandHost.h"
#include "files/sketch/SketchFileCommands.h"
#include "model/NoteSequence.h"
#include "model/XmlInput.h"
#include "platform/AppFolders.h"
#include "platform/AtomicFileWriter.h"
#include "platform/FileChooserPresenter.h"
#include "processor/WindowFacingSketch.h"
#include "processor/state/SavedStateParser.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace glimmerkey::files
{
namespace
{
/** The note content a template leaves out, and an applied template takes from the instance. */
const char* const sketchContentElements[] = { "Notes", "TriggerCues", "CCLanes" };

std::unique_ptr<juce::XmlElement> currentStateXml (processor::WindowFacingSketch& sketch)
{
    juce::MemoryBlock block;
    sketch.saveState (block);
    return processor::state::parseStateDocument (block.getData(), (int) block.getSize());
}

/** A template file parsed as an outside document: null when it is not XML or not ours. */
std::unique_ptr<juce::XmlElement> readTemplate (const juce::File& file)
{
    // The size is checked before loading, so a file over the limit never fills memory; one of
    // exactly the limit still passes.
    if (! SketchFileCommands::isUsableChosenFile (file) || file.getSize() > TemplateFiles::maxTemplateBytes)
        return nullptr;
    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes))
        return nullptr;
    const model::xml::XmlInput input (static_cast<const char*> (bytes.getData()), bytes.getSize());
    // The root is asked for only once the input is valid. The name must match in letter case too.
    if (! input.isValid() || std::strcmp (input.root().name(), "Glimmerkey") != 0)
        return nullptr;
    return model::xml::XmlInput::toElement (input.root());
}
} // namespace

TemplateFiles::TemplateFiles (processor::WindowFacingSketch& p, platform::FileChooserPresenter& c, FileCommandHost& h)
    : sketch (p), choosers (c), host (h)
{
}

TemplateFiles::~TemplateFiles() = default;

juce::File TemplateFiles::templatesFolder()
{
    // The folder lies beside the app's documents folder, not inside it.
    const auto folder = platform::AppFolders::documents().getParentDirectory().getChildFile ("Glimmerkey Templates");
    folder.createDirectory();
    return folder;
}

void TemplateFiles::openTemplate()
{
    platform::FileChooserPresenter::Request request { "Open Template", templatesFolder(), "*.gkt", false, false };
    choosers.chooseFile (request, [weak = juce::WeakReference<TemplateFiles> (this)] (const juce::File& file) {
        auto* self = weak.get();
        if (self == nullptr || ! SketchFileCommands::isUsableChosenFile (file))
            return;
        if (! self->applyTemplateState (file, false))
            self->host.showWarningBox ("Open Template", "That file is not a Glimmerkey template.");
    });
}

void TemplateFiles::saveTemplate()
{
    platform::FileChooserPresenter::Request request { "Save Template", templatesFolder(), "*.gkt", true, false };
    choosers.chooseFile (request, [weak = juce::WeakReference<TemplateFiles> (this)] (const juce::File& file) {
        // Unlike opening, saving accepts a file that does not exist yet; only an empty answer or a
        // folder is dropped.
        if (auto* self = weak.get(); self != nullptr && file != juce::File() && ! file.isDirectory())
            self->saveTemplateFile (file);
    });
}

bool TemplateFiles::saveTemplateFile (juce::File file)
{
    if (file == juce::File())
        return false;
    // The last extension is replaced, not added to: "Lead.v2" becomes "Lead.gkt". The test ignores
    // case, so "Lead.GKT" keeps its name.
    if (! file.hasFileExtension ("gkt"))
        file = file.withFileExtension ("gkt");

    auto xml = currentStateXml (sketch);
    if (xml == nullptr)
    {
        host.showWarningBox ("Save Template", "Could not read the current state.");
        return false;
    }
    // Only direct children of the root are removed, and every one of that name.
    for (const auto* name : sketchContentElements)
        xml->deleteAllChildElementsWithTagName (name);
    xml->setAttribute ("isTemplate", "1");
    // A template must not carry the sketchPath of the sketch it was made from.
    xml->removeAttribute ("sketchPath");

    if (! platform::AtomicFileWriter::writeText (file, xml->toString()))
    {
        host.showWarningBox ("Save Template", "Failed to write:\n" + file.getFullPathName());
        return false;
    }
    host.showBanner ("Template saved: " + file.getFileNameWithoutExtension(), "Load it any time from File > Open Template.");
    return true;
}

bool TemplateFiles::applyTemplateState (const juce::File& file, bool quiet)
{
    auto templ = readTemplate (file);
    if (templ == nullptr)
        return false;

    const auto current = currentStateXml (sketch);
    int keptNotes = 0;
    for (const auto* name : sketchContentElements)
    {
        // The file's own element makes way before the sketch's copy goes in.
        if (auto* old = templ->getChildByName (name))
            templ->removeChildElement (old, true);
        if (current == nullptr)
            continue;
        if (const auto* kept = current->getChildByName (name))
        {
            // The new parent takes ownership of what is added, so it gets a deep copy; the
            // original still belongs to the current state's tree.
            templ->addChildElement (new juce::XmlElement (*kept));
            if (juce::String (name) == "Notes")
                keptNotes = kept->getNumChildElements();
        }
    }
    // Dropped here as well, since the file may come from elsewhere and still name a path.
    templ->removeAttribute ("sketchPath");

    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*templ, block);
    sketch.restoreState (block.getData(), (int) block.getSize());
    host.repaintAll();

    if (! quiet)
        host.showBanner ("Template applied: " + file.getFileNameWithoutExtension(),
                         keptNotes == 0 ? juce::String ("Settings loaded")
                                        : juce::String (keptNotes) + " existing note(s) kept - only settings changed");
    return true;
}

bool TemplateFiles::applyDefaultTemplateIfFresh (bool firstEditor)
{
    // These tests come first, so an instance that is not fresh leaves the disk alone and does not
    // create the templates folder.
    if (! firstEditor || sketch.stateWasRestored() || sketch.getMainSequence().noteCount() > 0)
        return false;
    const auto file = templatesFolder().getChildFile ("Default.gkt");
    return file.existsAsFile() && applyTemplateState (file, true);
}
} // namespace glimmerkey::files
