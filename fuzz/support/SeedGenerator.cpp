// Writes the fuzz programs' seed corpora from the project's own writers and test data:
//   gk_fuzz_seeds <folder>   (one sub-folder per fuzz program)
#include "support/FuzzJuce.h"

#include "processor/state/RichSketch.h"
#include "windows/support/Mp4Boxes.h"
#include "windows/support/TestClipEncoder.h"

#include "model/NoteXml.h"
#include "prefs/SavedThemeList.h"
#include "prefs/SettingsKeys.h"
#include "prefs/SettingsValues.h"
#include "theory/CustomTunings.h"
#include "theory/TuningDefinition.h"

#include <cstdio>

namespace
{
using namespace glimmerkey;

juce::File folder;

void write (const char* target, const juce::String& name, const void* data, size_t size)
{
    const auto dir = folder.getChildFile (target);
    dir.createDirectory();
    dir.getChildFile (name).replaceWithData (data, size);
}

void write (const char* target, const juce::String& name, const juce::String& text)
{
    write (target, name, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

/** The text of a processor's saved state. */
juce::String stateText (GlimmerkeyAudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    const auto* data = static_cast<const char*> (block.getData());
    return juce::String::fromUTF8 (data + 8, (int) juce::ByteOrder::littleEndianInt (data + 4));
}

void stateSeeds()
{
    GlimmerkeyAudioProcessor empty;
    GlimmerkeyAudioProcessor rich;
    testsupport::buildRichSketch (rich);
    GlimmerkeyAudioProcessor few;
    for (int i = 0; i < 3; ++i)
        few.getMainSequence().addNote (testsupport::richNote (50 + i, i));

    int n = 0;
    for (auto* p : { &empty, &rich, &few })
    {
        const auto text = stateText (*p);
        const auto name = "state-" + juce::String (n++) + ".xml";
        for (const char* target : { "savedstate", "xmlinput", "triggerroutes" })
            write (target, name, text);
        for (int choice : { 0, 1, 3, 5, 6, 9, 15 })
        {
            juce::MemoryOutputStream out;
            out.writeByte ((char) choice);
            out << text;
            write ("sketchapply", juce::String (choice) + "-" + name, out.getData(), out.getDataSize());
        }
    }

    // A note list's content, as the state writes it.
    std::vector<model::NoteData> notes;
    for (int i = 0; i < 4; ++i)
        notes.push_back (testsupport::richNote (60 + i, i * 0.25));
    auto text = model::writeNotesXml (notes)->toString (juce::XmlElement::TextFormat().withoutHeader());
    text = text.fromFirstOccurrenceOf (">", false, false).upToLastOccurrenceOf ("</", false, false);
    write ("notestext", "notes.xml", text);
    write ("notestext", "one-note.xml", model::writeNoteXml (notes.front())->toString (juce::XmlElement::TextFormat().withoutHeader()));
}

void settingsSeeds()
{
    prefs::SettingsValues values;
    write ("settings", "defaults.json", juce::JSON::toString (juce::var (prefs::SettingsKeys::write (values).get()), true));
    write ("settings", "shortcuts.json", R"({"uiScale": 125, "shortcuts": {"0": "ctrl+z", "5": "shift+D"}, "modifiers": {"fine": "alt"}})");
}

void theorySeeds()
{
    const juce::File data (GK_TEST_DATA_DIR "/theory");
    for (const auto& file : data.findChildFiles (juce::File::findFiles, false, "*.scl"))
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        write ("scala", file.getFileName(), bytes.getData(), bytes.getSize());
        const auto definition = theory::TuningDefinition::fromScala (fuzz::textOf (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize()),
                                                                     file.getFileNameWithoutExtension(), file.getFullPathName());
        write ("customtuning", file.getFileNameWithoutExtension() + ".gktune", theory::customTuningToJson (definition));
    }
    for (const auto& file : data.findChildFiles (juce::File::findFiles, false, "*.kbm"))
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        write ("keyboardmap", file.getFileName(), bytes.getData(), bytes.getSize());
    }
}

void themeSeeds()
{
    prefs::SavedTheme saved;
    saved.theme.name = "Fuzz";
    saved.createdDate = "2026-01-01";
    const auto dir = folder.getChildFile ("theme");
    dir.createDirectory();
    saved.file = dir.getChildFile ("theme.json");
    prefs::writeThemeFile (saved);
}
void onlineServiceSeeds()
{
    write ("updatereply", "newer.json", R"({"latest": "0.9.11", "url": "https://glimmerkey.example/download"})");
    write ("updatereply", "foreign-url.json", R"({"latest": 1.5, "url": "https://evil.test#@glimmerkey.example/"})");
    write ("newsreply", "items.json", R"({"entries": [{"id": "a", "title": "T", "body": "B", "date_label": "June 1", "cta_label": "Go",
"cta_url": "https://glimmerkey.example/x", "cta_dest_label": "the blog", "image_url": "https://img.glimmerkey-cloud.example/a.png"},
{"id": "", "title": "dropped"}]})");
    write ("releasenotes", "versions.json", R"({"versions": [{"version": "0.9.11", "released_on": "June 2",
"body": "Intro
## New
- Fix: a lead-in
- plain
## Fixed
- other"}, {"version": "0.9.10.1", "body": "- one"}]})");

    juce::Image picture (juce::Image::ARGB, 12, 8, true);
    juce::PNGImageFormat png;
    juce::JPEGImageFormat jpeg;
    for (auto* format : std::initializer_list<juce::ImageFileFormat*> { &png, &jpeg })
    {
        juce::MemoryOutputStream out;
        format->writeImageToStream (picture, out);
        write ("newspicture", "picture." + format->getFormatName().toLowerCase(), out.getData(), out.getDataSize());
    }
}

/** Box and element trees the probe reads, and short clips of each container and codec the
    engine opens. */
void videoSeeds()
{
    using namespace test::mp4;
    const auto boxes = [] (const char* name, const Bytes& bytes) { write ("videofile", name, bytes.data(), bytes.size()); };
    boxes ("quicktime.mov", cat ({ ftyp(), box ("moov", trak ("vide", 30000, 1001, 1001)) }));
    boxes ("sound-first.mp4", box ("moov", cat ({ trak ("soun", 48000, 1024), trak ("vide", 12800, 512) })));
    boxes ("sizes64.mp4", box64 ("moov", trak ("vide", 60000, 1001)));
    boxes ("matroska.mkv", matroska ({ { 2, 0 }, { 1, 40000000 } }));
    struct Clip
    {
        const char* name;
        const char* container;
        const char* video;
        const char* audio;
    } clips[] = { { "mpeg4.mp4", "mp4", "mpeg4", "aac" }, { "h264.mp4", "mp4", "libx264", nullptr }, { "mjpeg.mkv", "matroska", "mjpeg", "pcm_s16le" } };
    for (const auto& c : clips)
    {
        test::TestClip clip;
        clip.container = c.container;
        clip.videoCodec = c.video;
        clip.audioCodec = c.audio != nullptr ? c.audio : "";
        clip.width = 64;
        clip.height = 36;
        clip.frames = 6;
        clip.gop = 3;
        const auto dir = folder.getChildFile ("videofile");
        dir.createDirectory();
        juce::String error;
        clip.write (dir.getChildFile (c.name), error);
    }
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s <seed folder>\n", argv[0]);
        return 2;
    }
    fuzz::initialiseJuce();
    folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    folder.createDirectory();
    stateSeeds();
    settingsSeeds();
    theorySeeds();
    themeSeeds();
    onlineServiceSeeds();
    videoSeeds();
    return 0;
}
