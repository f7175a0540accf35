// Writes the fuzz programs' seed corpora from the project's own writers and test data:
//   gk_fuzz_seeds <folder>   (one sub-folder per fuzz program)
#include "support/FuzzJuce.h"

#include "processor/state/RichSketch.h"
#include "support/SoundFontBuilder.h"
#include "windows/support/Mp4Boxes.h"
#include "windows/support/TestClipEncoder.h"

#include "dialogs/chop/ChopRhythms.h"
#include "files/midi/MidiExportFile.h"
#include "hosting/scanner/PluginEntry.h"
#include "hosting/scanner/QuickScanCache.h"
#include "hosting/scanner/ScanFiles.h"
#include "hosting/scanner/ScanResultsCache.h"
#include "files/gif/GifBuilder.h"
#include "files/picture/BmpBuilder.h"
#include "files/picture/HostilePictures.h"

#include "model/NoteXml.h"
#include "pianoroll/stamps/CustomChords.h"
#include "pianoroll/stamps/StampFile.h"
#include "platform/AppFolders.h"
#include "prefs/SavedThemeList.h"
#include "prefs/SettingsKeys.h"
#include "prefs/SettingsValues.h"
#include "theory/CustomTunings.h"
#include "theory/TuningDefinition.h"
#include "voice/triggers/DrumKitFile.h"
#include "views/voice/presets/VoicePresetFile.h"
#include "voice/engine/VoiceEngineSettings.h"
#include "voice/bus/VoiceBus.h"
#include "voice/profile/VoiceFileIO.h"
#include "voice/profile/VoiceProfileStore.h"
#include "voice/recorder/InputRecorder.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
using namespace glimmerkey;

// Root of the corpora. main sets it before the first seed function runs, and write() as well as
// the functions that save files themselves build their paths from it.
juce::File folder;

// Puts one seed into the sub-folder of the fuzz program named by `target`. A file of the same name
// is replaced, so names within one target have to differ or the later seed takes the place of the
// earlier one.
void write (const char* target, const juce::String& name, const void* data, size_t size)
{
    const auto dir = folder.getChildFile (target);
    dir.createDirectory();
    dir.getChildFile (name).replaceWithData (data, size);
}

// The byte count leaves out the closing zero, so the seed ends with the text. A seed that holds a
// zero byte has to go through the overload above, since a juce::String made from a literal stops
// at the first zero.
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
    // Undoes the framing that stateBlockOf writes: four bytes of magic word, four of length with
    // the low byte first, then the text. Going by the stored length keeps whatever follows the
    // counted text out of the seed.
    return juce::String::fromUTF8 (data + 8, (int) juce::ByteOrder::littleEndianInt (data + 4));
}

// Saves three processors, one untouched, one with the rich sketch and one with three notes, and
// hands their states to the fuzz programs in the form each takes: bare XML, XML behind a choice
// byte, or the whole binary block. Kept views, note lists and two elements of many attributes
// follow.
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
        // The number goes up here, before the block further down is named, which is why that name
        // uses n - 1.
        const auto name = "state-" + juce::String (n++) + ".xml";
        for (const char* target : { "savedstate", "xmlinput", "triggerroutes" })
            write (target, name, text);
        // The choice becomes the seed's first byte and also starts its name, as in
        // "5-state-1.xml". Without it in the name, the seven seeds made from one state would
        // replace one another.
        for (int choice : { 0, 1, 3, 5, 6, 9, 15 })
        {
            juce::MemoryOutputStream out;
            out.writeByte ((char) choice);
            // Streaming a juce::String adds its UTF-8 bytes with no length before them and no zero
            // after them, so the XML begins at the second byte and runs to the end.
            out << text;
            write ("sketchapply", juce::String (choice) + "-" + name, out.getData(), out.getDataSize());
        }
        // The kept sketch's file holds the state block whole, as a host's save gives it.
        juce::MemoryBlock block;
        p->getStateInformation (block);
        // n has already moved on, so n - 1 gives the block the number of its text: the rich sketch
        // is state-1.xml and kept-1.bin.
        write ("keptsketch", "kept-" + juce::String (n - 1) + ".bin", block.getData(), block.getSize());
    }

    // Elements of many attributes, past the count where the reader sorts their names to find a
    // repeat instead of comparing each with those before it: one of distinct names, one with a
    // name given twice (the first value wins).
    {
        juce::String distinct = "<e", repeated = "<e";
        for (int i = 0; i < 40; ++i)
        {
            distinct << " a" << i << "=\"" << i << "\"";
            // With i % 39 the first 39 names differ and the fortieth is a0 again. The element thus
            // starts with a0="0" and ends with a0="39", which puts the two as far apart as they
            // can be.
            repeated << " a" << (i % 39) << "=\"" << i << "\"";
        }
        write ("xmlinput", "many-attributes.xml", distinct + "/>");
        write ("xmlinput", "many-attributes-repeated.xml", repeated + "/>");
    }

    // The stand-alone app's kept views of the rich sketch, with and without keys left unset.
    write ("keptview", "view-rich.xml", rich.writeKeptView()->toString());
    write ("keptview", "view-empty.xml", empty.writeKeptView()->toString());

    // A note list's content, as the state writes it.
    std::vector<model::NoteData> notes;
    for (int i = 0; i < 4; ++i)
        notes.push_back (testsupport::richNote (60 + i, i * 0.25));
    // Written without the XML header because the next line cuts at the first ">", which would
    // otherwise be the end of the header and leave the outer tag in.
    auto text = model::writeNotesXml (notes)->toString (juce::XmlElement::TextFormat().withoutHeader());
    // Takes off the outer element: what stands between the first ">" and the last "</" stays, so a
    // list holding two children becomes just those two children, with no single root around them.
    text = text.fromFirstOccurrenceOf (">", false, false).upToLastOccurrenceOf ("</", false, false);
    write ("notestext", "notes.xml", text);
    // This one keeps its own element, so the corpus has both a run of notes and a lone note as a
    // complete element.
    write ("notestext", "one-note.xml", model::writeNoteXml (notes.front())->toString (juce::XmlElement::TextFormat().withoutHeader()));
}

void settingsSeeds()
{
    prefs::SettingsValues values;
    // The last argument asks JUCE for the JSON on a single line.
    write ("settings", "defaults.json", juce::JSON::toString (juce::var (prefs::SettingsKeys::write (values).get()), true));
    // Holds three keys and leaves out the rest, beside the complete set of defaults above. The
    // shortcut numbers are strings because JSON object keys have to be.
    write ("settings", "shortcuts.json", R"({"uiScale": 125, "shortcuts": {"0": "ctrl+z", "5": "shift+D"}, "modifiers": {"fine": "alt"}})");
}

// Turns the tests' tuning files into seeds. A scale gives two, its own bytes for the scale reader
// and the converted definition as JSON for the custom tuning reader; a keyboard map is copied as
// it is.
void theorySeeds()
{
    // The macro has to be a string literal, since it is joined to "/theory" while compiling. The
    // searches below stay in this one folder, and if it holds no matching files the loops write
    // nothing.
    const juce::File data (GK_TEST_DATA_DIR "/theory");
    for (const auto& file : data.findChildFiles (juce::File::findFiles, false, "*.scl"))
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        // Goes out as raw bytes, so the file's own encoding and line ends stay in the seed. The
        // checked text conversion is used just for the definition below.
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

// Saves a theme with the program's own writer, which finds its target in `saved.file`. That
// bypasses write(), so the sub-folder is made here first.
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
// Hand-written LFO files, long and short, so the corpus has the reader's keys both present and
// left out.
void lfoFileSeeds()
{
    // The first shape point spells out its handles while the later ones give just t and v, and
    // speedEnv is an explicit null where depthEnv is a list. Present, absent and null values
    // therefore meet in one file.
    write ("lfopreset", "full.gklfop", R"({"version": 2, "cycles": 6.5, "depth": 3, "noteBeats": 4, "tiedEndpoints": false,
"perpMode": true, "speedAnchor": 1, "shape": [{"t": 0, "v": 0, "hix": 0, "hiy": 0, "hox": 0.1, "hoy": 0.5, "hb": false},
{"t": 0.5, "v": 1}, {"t": 1, "v": 0}], "depthEnv": [{"t": 0, "v": 1}, {"t": 1, "v": 0.2}], "speedEnv": null})");
    write ("lfopreset", "only-cycles.gklfop", R"({"cycles": 8})");
    write ("lfowave", "ramp.gkwav", R"({"points": [{"t": 0, "v": 0}, {"t": 1, "v": 1, "hix": -0.2, "hiy": 0.1}], "version": 1})");
    // Runs from -1 to 1 and says so with range01 false, where the ramp above stays between 0 and 1
    // and has no such key. This file also leaves out the version.
    write ("lfowave", "shape.gkshape", R"({"points": [{"t": 0, "v": -1}, {"t": 0.5, "v": 1}, {"t": 1, "v": -1}], "range01": false})");
}
// Two chop presets as JSON and one rhythm as a MIDI file made by the dialog's own writer.
void chopFileSeeds()
{
    write ("choppreset", "rhythm.gkchop", R"({"version": 1, "mode": 1, "slices": 8, "gap": 0.2, "followCurve": false, "rate": 2,
"rhythm": "Waltz", "speedEnv": [{"t": 0, "v": 0.5}, {"t": 1, "v": 1, "hix": -0.2, "hiy": 0}], "gapEnv": null,
"velocityEnv": [{"t": 0, "v": 1}, {"t": 0.5, "v": 0.2, "hb": true}, {"t": 1, "v": 1}]})");
    // Both numbers are far above those of the preset before it, 300 slices against 8 and a gap of
    // 1.5 against 0.2, and the other keys are missing.
    write ("choppreset", "slices.gkchop", R"({"slices": 300, "gap": 1.5})");
    // The rhythm writer takes a file, so its output goes through a temporary one and is read back.
    // createTempFile just picks an unused name; when the writer reports failure no seed is made,
    // and the delete at the end covers both outcomes.
    const auto temp = juce::File::createTempFile (".mid");
    if (glimmerkey::dialogs::writeRhythmMidiFile (temp, { { 0.0, 0.5 }, { 0.75, 1.0 }, { 2.0, 3.5 } }))
    {
        juce::MemoryBlock bytes;
        temp.loadFileAsData (bytes);
        write ("choprhythm", "three.mid", bytes.getData(), bytes.getSize());
    }
    temp.deleteFile();
}
// Replies of the online services as the editor reads them: update check, news list and release
// notes, then small pictures for the news picture reader.
void onlineServiceSeeds()
{
    write ("updatereply", "newer.json", R"({"latest": "0.9.11", "url": "https://glimmerkey.example/download"})");
    // Here `latest` is a number where the reply above has a string. The host in the address ends
    // at the "#", so the familiar name behind it is just part of the fragment, and a test that
    // merely looks for that name would be misled.
    write ("updatereply", "foreign-url.json", R"({"latest": 1.5, "url": "https://evil.test#@glimmerkey.example/"})");
    // The first entry fills in its label, link and picture keys. The second has an empty id and
    // little else.
    write ("newsreply", "items.json", R"({"entries": [{"id": "a", "title": "T", "body": "B", "date_label": "June 1", "cta_label": "Go",
"cta_url": "https://glimmerkey.example/x", "cta_dest_label": "the blog", "image_url": "https://img.glimmerkey-cloud.example/a.png"},
{"id": "", "title": "dropped"}]})");
    // The raw literal puts real line breaks into the body, so headings and list items each begin a
    // line of their own. The second version has neither a date nor headings.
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
    // The list's type is spelled out because the two pointers differ in type, and a plain braced
    // list could not settle on their common base.
    for (auto* format : std::initializer_list<juce::ImageFileFormat*> { &png, &jpeg })
    {
        juce::MemoryOutputStream out;
        format->writeImageToStream (picture, out);
        // The extension comes from JUCE's format name, which gives picture.png and picture.jpeg.
        write ("newspicture", "picture." + format->getFormatName().toLowerCase(), out.getData(), out.getDataSize());
    }
}

/** Pictures of each raster format as the libraries write them (the GIFs by giflib: one still,
    one animation with transparency, disposal and an interlaced frame), the small pictures that
    once ended the process, and SVG documents with the shapes, fills and transforms JUCE reads. */
void pictureSeeds()
{
    juce::Image picture (juce::Image::ARGB, 12, 8, true);
    // Fills a block of 6 by 3 pixels at (2, 2) and leaves the rest transparent, so the PNG holds
    // both clear and opaque pixels.
    picture.clear ({ 2, 2, 6, 3 }, juce::Colours::orange);
    juce::PNGImageFormat png;
    juce::JPEGImageFormat jpeg;
    for (auto* format : std::initializer_list<juce::ImageFileFormat*> { &png, &jpeg })
    {
        juce::MemoryOutputStream out;
        format->writeImageToStream (picture, out);
        write ("picture", "picture." + format->getFormatName().toLowerCase(), out.getData(), out.getDataSize());
    }

    // The palette has three colours and the frame six indices, 3 by 2, that use each colour twice.
    testsupport::GifBuilder still (3, 2, { 0x000000, 0xff8800, 0x00ff00 });
    still.frames.push_back ({ 0, 0, 3, 2, { 0, 1, 2, 2, 1, 0 } });
    testsupport::GifBuilder animation (6, 5, { 0x000000, 0xffffff, 0xff0000, 0x0000ff });
    // The index list has to match the frame's size: 30 for 6 by 5 here, then 9 for 3 by 3 and 8
    // for 2 by 4. The later frames cover part of the picture, the second from (1, 1) and the third
    // from (2, 0), and both stay inside the 6 by 5 canvas.
    animation.frames.push_back ({ 0, 0, 6, 5, std::vector<std::uint8_t> (30, 1), false, true, 5, -1, 0 });
    animation.frames.push_back ({ 1, 1, 3, 3, { 2, 3, 2, 3, 0, 3, 2, 3, 2 }, false, true, 2, 0, 2 });
    animation.frames.push_back ({ 2, 0, 2, 4, { 3, 3, 2, 2, 1, 1, 0, 0 }, true, true, 0, -1, 3 });
    for (const auto& [name, gif] : { std::pair { "still.gif", &still }, std::pair { "animation.gif", &animation } })
    {
        const auto bytes = gif->bytes();
        for (const char* target : { "picture", "gifdecoder", "newspicture" })
            write (target, name, bytes.data(), bytes.size());
    }

    // Bitmaps: plain rows, a palette, and masks with alpha.
    testsupport::BmpSpec rgb;
    rgb.width = 3;
    rgb.height = 2;
    // Nine bytes a row make three pixels of three bytes. Bitmaps store blue first, so 0, 0, 255 is
    // red, and the first row reads red, green, blue.
    rgb.rows = { { 0, 0, 255, 0, 255, 0, 255, 0, 0 }, { 255, 255, 255, 0, 0, 0, 9, 9, 9 } };
    testsupport::BmpSpec indexed;
    indexed.width = 5;
    // In a bitmap a negative height means the rows run from the top down; its size still has to
    // match the two rows given.
    indexed.height = -2;
    indexed.bits = 4;
    indexed.coloursUsed = 3;
    indexed.palette = { 0xff0000, 0x00ff00, 0x0000ff };
    // Four bits a pixel put two pixels in a byte, so five pixels take three bytes and the last
    // half byte is filler. The first row reads 0, 1, 2, 3, 1, and index 3 lies one past the three
    // palette entries, which a reader has to cope with.
    indexed.rows = { { 0x01, 0x23, 0x10 }, { 0x21, 0x00, 0x20 } };
    testsupport::BmpSpec masked;
    // 108 bytes is the length of the version 4 info header, which has room for an alpha mask after
    // the three colour masks. Compression 3 tells the reader to use those masks.
    masked.infoSize = 108;
    masked.width = 2;
    masked.height = 1;
    masked.bits = 32;
    masked.compression = 3;
    masked.masks = { 0x00ff0000, 0x0000ff00, 0x000000ff, 0xff000000 };
    // Read low byte first, the first pixel is 0x80ff0000, red at half alpha under the masks above,
    // and the second is 0xff00ff00, opaque green.
    masked.rows = { { 0, 0, 255, 128, 0, 255, 0, 255 } };
    for (const auto& [name, bmp] : { std::pair { "rgb.bmp", &rgb }, std::pair { "indexed.bmp", &indexed }, std::pair { "masked.bmp", &masked } })
    {
        const auto bytes = bmp->bytes();
        write ("picture", name, bytes.data(), bytes.size());
    }

    namespace hostile = test::hostile;
    // sizeof gives the byte count because these are arrays. Behind a pointer it would give the
    // pointer's size and cut the seed short.
    write ("picture", "hostile-24b.png", hostile::png24, sizeof (hostile::png24));
    write ("picture", "hostile-24b.jpg", hostile::jpeg24, sizeof (hostile::jpeg24));
    write ("picture", "hostile-decoy.jpg", hostile::jpegDecoy, sizeof (hostile::jpegDecoy));
    for (const char* target : { "picture", "gifdecoder" })
    {
        write (target, "hostile-huge-frame.gif", hostile::gifHugeFrame, sizeof (hostile::gifHugeFrame));
        write (target, "hostile-8000.gif", hostile::gif8000, sizeof (hostile::gif8000));
    }

    // The literal needs its own delimiter: the text contains a bracket followed by a quote, as in
    // rotate(10)", which would end a plain raw string there.
    write ("svgpicture", "shapes.svg", R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="0 0 40 20">
<g transform="translate(2,1) rotate(10)"><rect x="1" y="1" width="10" height="8" rx="2" fill="#ff8800" stroke="black" stroke-width="0.5"/>
<circle cx="20" cy="10" r="6" fill="currentColor" opacity="0.5"/><ellipse cx="30" cy="5" rx="4" ry="2"/>
<line x1="0" y1="19" x2="39" y2="0" stroke="red" stroke-dasharray="2,1"/><polyline points="0,1 5,9 9,2" fill="none" stroke="blue"/>
<polygon points="30,19 35,12 39,19"/></g></svg>)svg");
    // Gradient stops come both as fractions and as percentages, the paths mix absolute and
    // relative commands, and the last element refers to a gradient instead of a shape.
    write ("svgpicture", "paths.svg", R"svg(<svg width="24" height="24"><defs><linearGradient id="g" x1="0" x2="1"><stop offset="0" stop-color="red"/>
<stop offset="100%" stop-color="blue" stop-opacity="0.4"/></linearGradient><radialGradient id="r" cx="0.5" cy="0.5" r="0.5">
<stop offset="0" stop-color="#fff"/><stop offset="1" stop-color="#000"/></radialGradient></defs>
<path d="M2 2 L22 2 Q22 12 12 22 C5 20 2 12 2 2 Z M6 6 h4 v4 h-4 z" fill="url(#g)" fill-rule="evenodd"/>
<path d="M12 1 a11 11 0 1 0 0.1 0" fill="url(#r)" style="stroke:#123456;stroke-width:2"/><use xlink:href="#g"/></svg>)svg");
    write ("svgpicture", "hostile-clip-path.svg", hostile::svgClipPath);
}

/** Box and element trees the probe reads, and short clips of each container and codec the
    engine opens. */
void videoSeeds()
{
    using namespace test::mp4;
    const auto boxes = [] (const char* name, const Bytes& bytes) { write ("videofile", name, bytes.data(), bytes.size()); };
    // This tree starts with a file type box; the next two begin straight at "moov". In the second
    // the sound track stands before the picture track.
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
        // Six frames in groups of three make two groups. The video fuzz program decodes up to four
        // frames before it seeks, so on an unchanged seed it gets past the first group.
        clip.gop = 3;
        const auto dir = folder.getChildFile ("videofile");
        // The clip is written straight to its file without going through write(), so the folder
        // has to be there first.
        dir.createDirectory();
        juce::String error;
        clip.write (dir.getChildFile (c.name), error);
    }
}
/** Fonts from the tests' font writer: the plain looped sine, and one with the tuning, key
    tracking, loop and address generators set (a layered preset over two instruments). */
void soundFontSeeds()
{
    using B = test::SoundFontBuilder;
    namespace sf2 = test::sf2;
    auto plain = B::simple (2).build();
    write ("soundfont", "simple.sf2", plain.getData(), plain.getSize());

    // The pushed sample and instrument are addressed as number 1 below. That holds as long as
    // simple() leaves exactly one of each, numbered 0; if it made more, those indices would have
    // to move too.
    auto tuned = B::simple (1, 64);
    tuned.samples.push_back ({ B::sine (600, 3), 22050, 72, -20, 100, 500 });
    // The first zone names no sample, which in a SoundFont makes it the global zone whose settings
    // the other two inherit. A scale tuning of 50 makes an octave of keys span 600 cents instead
    // of 1200. In the other zones keyRange has to come first and sampleID last, and their ranges
    // split the keyboard between 63 and 64.
    tuned.instruments.push_back ({ "Tuned",
                                   { { B::gen (sf2::coarseTune, 12), B::gen (sf2::fineTune, -30), B::gen (sf2::scaleTuning, 50) },
                                     { B::range (sf2::keyRange, 0, 63), B::gen (sf2::sampleModes, 3), B::gen (sf2::sampleID, 1) },
                                     { B::range (sf2::keyRange, 64, 127), B::gen (sf2::sampleModes, 1), B::gen (sf2::overridingRootKey, 69),
                                       B::gen (sf2::modEnvToPitch, 1200), B::gen (sf2::sampleID, 0) } } });
    // Neither preset zone has a key range, so a key sounds both instruments. The coarse tune of -5
    // lowers the first by five semitones and leaves the second alone.
    tuned.presets.push_back ({ "Layered", 1, 0, { { B::gen (sf2::coarseTune, -5), B::gen (sf2::instrument, 0) }, { B::gen (sf2::instrument, 1) } } });
    const auto bytes = tuned.build();
    write ("soundfont", "tuned.sf2", bytes.getData(), bytes.getSize());
}

/** Sketches written by the MIDI export in each of its formats, and notes files as the import
    reads them. The first byte picks the extension (even: .mid, odd: .mpe). */
void notesFileSeeds()
{
    std::vector<model::NoteData> notes;
    for (int i = 0; i < 4; ++i)
        notes.push_back (testsupport::richNote (60 + i, i * 0.5));
    for (int format = 0; format <= 4; ++format)
    {
        files::MidiExportOptions options;
        options.format = format;
        // Just the last of the five formats asks for a track per channel. The tempo goes up with
        // the format, from 90 to 130, so the exports differ there as well.
        options.oneTrackPerChannel = format == 4;
        options.tempo = 90.0 + 10 * format;
        const auto bytes = files::MidiExportFile::render (notes, {}, options);
        // The pointer and count keep the zero byte, which as text would be an empty string. Zero
        // is even, so the fuzz program opens the rest as .mid.
        juce::MemoryBlock seed ("\0", 1);
        seed.append (bytes.getData(), bytes.getSize());
        write ("notesfile", "export-" + juce::String (format) + ".mid", seed.getData(), seed.getSize());
    }
    // The selector stands in a literal of its own because a raw string takes no escapes. After one
    // full note come a note with just its number, an empty array and a bare 7, which are not note
    // objects.
    write ("notesfile", "sketch.mpe", "\x01" R"({"format": "Glimmerkey-MPE", "version": 2, "loopEndBeat": 8.0, "notes": [
{"noteNumber": 62, "startBeat": 1.5, "lengthBeats": 2.0, "velocity": 90, "releaseVelocity": 30, "ghosted": true,
 "pitchPoints": [{"time": 0.0, "pitchOffset": 0.0, "handleOutX": 0.1, "handleOutY": 0.5, "handlesBroken": true},
                 {"time": 1.0, "pitchOffset": -2.5}],
 "pressurePoints": [{"t": 0.0, "v": 0.2}, {"t": 1.0, "v": 0.9, "hix": -0.2, "broken": true}], "prEd": true},
{"noteNumber": 60}, [], 7]})");
}

/** Files dropped on the roll: the export in two formats for both MIDI readers (first byte 1 and 2)
    and a note list (first byte 0) with the keys the reader knows and some it skips. */
void noteListSeeds()
{
    std::vector<model::NoteData> notes;
    for (int i = 0; i < 4; ++i)
        notes.push_back (testsupport::richNote (60 + i, i * 0.5));
    for (int format : { 0, 3 })
    {
        files::MidiExportOptions options;
        options.format = format;
        const auto bytes = files::MidiExportFile::render (notes, {}, options);
        // Two formats by two readers give four seeds. The same export goes to both readers, and
        // the names, such as export-3-2.mid, carry format and reader so that none replaces
        // another.
        for (const char reader : { '\x01', '\x02' })
        {
            juce::MemoryBlock seed (&reader, 1);
            seed.append (bytes.getData(), bytes.getSize());
            write ("notelist", "export-" + juce::String (format) + "-" + juce::String ((int) reader) + ".mid", seed.getData(), seed.getSize());
        }
    }
    // An array and not a juce::String, which would end at the leading zero. The values test the
    // reader's conversions: a note number given as text, a length of 0, a velocity of 300 where
    // MIDI stops at 127, pitch points out of time order, and a note with no number.
    const char list[] = "\x00" R"({"notes": [{"noteNumber": "62", "startBeat": 4, "lengthBeats": 0, "velocity": 300,
 "pitchPoints": [{"time": 0.8, "pitchOffset": 2, "handleOutX": 0.1, "handlesBroken": true}, {"time": 0.2}, 3]},
 {"noteNumber": 60, "startBeat": 6}, [], 7, {"ghosted": true}]})";
    // One less than the array's size leaves out the zero that the compiler adds to the literal.
    write ("notelist", "list.mpe", list, sizeof (list) - 1);
}

/** Short sounds in each format the sampler opens, written by the library's writers: mono and
    stereo, 16 and 24 bits. The first byte picks the extension (see the fuzz program). */
void instrumentAudioSeeds()
{
    juce::AudioBuffer<float> sound (2, 2400);
    for (int i = 0; i < sound.getNumSamples(); ++i)
    {
        // The channels differ in pitch and level, so swapped or merged channels can be told apart.
        // Peaks of 0.5 and 0.25 stay clear of full scale.
        sound.setSample (0, i, (float) std::sin (i * 0.05) * 0.5f);
        sound.setSample (1, i, (float) std::sin (i * 0.07) * 0.25f);
    }
    juce::WavAudioFormat wav;
    juce::AiffAudioFormat aiff;
    juce::OggVorbisAudioFormat ogg;
    juce::FlacAudioFormat flac;
    struct Choice
    {
        juce::AudioFormat* format;
        char selector;
        int bits;
    } choices[] = { { &wav, 0, 16 }, { &wav, 0, 24 }, { &aiff, 1, 16 }, { &ogg, 2, 16 }, { &flac, 4, 16 } };
    // Selectors 0, 1, 2 and 4 match the extension table in the voice input program. Its entry 3,
    // .mp3, has no seed here because none of these writers makes that format.
    int n = 0;
    for (const auto& c : choices)
        for (int channels : { 1, 2 })
        {
            juce::MemoryBlock seed (&c.selector, 1);
            // Stays unread until the inner scope has closed. Destroying the writer completes the
            // file's header, and destroying its stream cuts the block down to the bytes written,
            // so an earlier read could see an unfinished file.
            juce::MemoryBlock file;
            {
                // The writer owns the stream, which appends to `file`.
                std::unique_ptr<juce::AudioFormatWriter> writer (c.format->createWriterFor (
                    new juce::MemoryOutputStream (file, false), 44100.0, (unsigned int) channels, c.bits, {}, c.format == &ogg ? 2 : 0));
                // A format that refuses these settings is passed over before n goes up, so the
                // names stay numbered without a gap.
                if (writer == nullptr)
                    continue;
                writer->writeFromAudioSampleBuffer (sound, 0, sound.getNumSamples());
            }
            seed.append (file.getData(), file.getSize());
            // n goes up in the second write alone, which gives a sound the same number in both
            // corpora.
            write ("instrumentaudio", "sound-" + juce::String (n), seed.getData(), seed.getSize());
            // The voice program picks its extensions by the same first byte.
            write ("voiceinputfile", "sound-" + juce::String (n++), seed.getData(), seed.getSize());
        }

    // Marker, label and comment chunks, which the guarded reader checks and hides from the library.
    juce::MemoryOutputStream aiffMarks;
    aiffMarks.writeByte (1);
    // The lengths are given because the data is full of zeros. The FORM size, 0x5c or 92, is the
    // sum of the four writes, 38 + 18 + 20 + 24 = 100, less its own eight bytes of heading, so a
    // changed chunk means a changed size. "AIFF" begins a new literal because its A would be read
    // as another digit of \x5c. The sound is mono, 16 bits, four frames at 8000 Hz.
    aiffMarks.write ("FORM\0\0\0\x5c" "AIFFCOMM\0\0\0\x12\0\x01\0\0\0\x04\0\x10\x40\x0b\xfa\0\0\0\0\0\0\0", 38);
    // One marker with id 1 at frame 0 and a one-letter name. The comment chunk after it refers to
    // marker 1 by that id.
    aiffMarks.write ("MARK\0\0\0\x0a\0\x01\0\x01\0\0\0\0\x01m", 18);
    aiffMarks.write ("COMT\0\0\0\x0c\0\x01\0\0\0\0\0\x01\0\x02hi", 20);
    aiffMarks.write ("SSND\0\0\0\x10\0\0\0\0\0\0\0\0\0\x01\0\x02\0\x03\0\x04", 24);
    juce::MemoryOutputStream wavMarks;
    wavMarks.writeByte (0);
    // The RIFF size is 0x6c or 108, which is 36 + 36 + 28 + 16 = 116 less the eight bytes of
    // heading. The selector byte in front is not counted. WAV numbers run low byte first, so
    // \x40\x1f is 8000.
    wavMarks.write ("RIFF\x6c\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x80\x3e\0\0\x02\0\x10\0", 36);
    // One cue point with id 1 at sample 2 of the data chunk. The label in the next chunk belongs
    // to it through the same id, and its four letters fill the label to the end with no closing
    // zero.
    wavMarks.write ("cue \x1c\0\0\0\x01\0\0\0\x01\0\0\0\0\0\0\0data\0\0\0\0\0\0\0\0\x02\0\0\0", 36);
    wavMarks.write ("LIST\x14\0\0\0adtllabl\x08\0\0\0\x01\0\0\0name", 28);
    wavMarks.write ("data\x08\0\0\0\x01\0\x02\0\x03\0\x04\0", 16);
    for (const auto* program : { "instrumentaudio", "voiceinputfile" })
    {
        write (program, "markers.aiff", aiffMarks.getData(), aiffMarks.getDataSize());
        write (program, "markers.wav", wavMarks.getData(), wavMarks.getDataSize());
    }
}

/** The scanner's files as its writers leave them, each behind the byte that picks it (see the
    fuzz program). */
void scanCacheSeeds()
{
    const auto data = folder.getChildFile ("scan-data");
    // Sends the scanner's files to a folder inside the seed folder, so the writers below leave the
    // user's own caches alone. It has to come before the first ScanFiles path is asked for, and
    // the override is lifted at the end of this function.
    platform::AppFolders::overrideRootForTesting (data);
    hosting::PluginEntryList entries;
    entries.add ({ "Vital", "/opt/vst3/Vital.vst3", 0, "MPE: on", false });
    // The name and path hold the "|" sign, and the status holds a percent sign and a line break,
    // characters that can collide with a text format's separators or escapes.
    entries.add ({ "Pipe|Name", "/opt/x|y/Pipe|Name.vst3", 1, "100% sure\r\nnext", false });
    // The literal is split before "code" because c is a hex digit and would be taken into \xaf.
    // The name then appears in a path too, so both fields carry text beyond ASCII.
    const juce::String accented (juce::CharPointer_UTF8 ("\xc3\x9c" "n" "\xc3\xaf" "code"));
    entries.add ({ accented, "/opt/" + accented + ".component", 3, "", true });
    hosting::ScanResultsCache::write (entries);
    hosting::QuickScanCache::write ("quick-v2\n/opt/vst3@0", entries);
    hosting::ScanFiles::fxCache().replaceWithText ("/opt/vst3/Reverb.vst3\n/opt/vst3/Delay.vst3\n");
    // The selector bytes 0 to 2 pick the reader for each cache; 3 is used for the module info
    // written below.
    const std::pair<char, juce::File> files[] = { { 0, hosting::ScanFiles::scanResultsCache() },
                                                  { 1, hosting::ScanFiles::quickScanCache() },
                                                  { 2, hosting::ScanFiles::fxCache() } };
    for (const auto& [selector, file] : files)
    {
        juce::MemoryBlock seed (&selector, 1), bytes;
        file.loadFileAsData (bytes);
        seed.append (bytes.getData(), bytes.getSize());
        write ("scancaches", file.getFileName(), seed.getData(), seed.getSize());
    }
    write ("scancaches", "moduleinfo.json", "\x03" R"({"Name": "Reverb", "Classes": [{"CID": "0", "Category": "Audio Module Class",
"Name": "Reverb", "Sub Categories": ["Fx", "Reverb"]}]})");
    // Lifts the override before the folder goes, so that later code does not look for its files in
    // a deleted place. Removing the folder also keeps it from being taken for a fuzz program's
    // corpus.
    platform::AppFolders::overrideRootForTesting ({});
    data.deleteRecursively();
}

// Saves a chord list through its own writer, which takes a file, so the folder is made here and
// write() is not used.
void customChordSeeds()
{
    pianoroll::CustomChordList list;
    list.chords.push_back ({ "Sus", { 0, 5, 7 }, "Custom", false });
    // Steps of 16 and 26 reach past one and two octaves, where the chord above stays within one.
    // Category and the last flag differ as well.
    list.chords.push_back ({ "Wide", { 0, 7, 16, 26 }, "Jazz", true });
    const auto file = folder.getChildFile ("customchords").getChildFile ("custom_chords.json");
    file.getParentDirectory().createDirectory();
    list.save (file);
}
/** Pattern files as the library writes them: plain notes, and notes with micro pitch, a curve
    with handles and expression lanes, so every optional key is in the corpus. */
void stampFileSeeds()
{
    pianoroll::Stamp plain;
    plain.name = "Plain";
    plain.tags = { "bass", "Lo-Fi" };
    for (int i = 0; i < 3; ++i)
    {
        pianoroll::StampNote n;
        // Gives offsets of 0, 0.5 and 1 beat with pitches 0, 4 and 8. The remaining fields keep
        // their defaults.
        n.beatOffset = 0.5 * i;
        n.pitchOffset = 4 * i;
        plain.notes.push_back (n);
    }
    // Runs once the last note is in and before the text is made, so the stats match the notes that
    // are written.
    plain.updateStats();
    write ("stampfile", "plain.gkystamp", pianoroll::StampFile::toText (plain));

    pianoroll::Stamp curved;
    curved.name = "Curved";
    pianoroll::StampNote n;
    n.microPitch = 0.25;
    n.lengthBeats = 2.0;
    n.velocity = 64;
    // The first point is changed in pitch alone, while the second also sets its time, a handle and
    // both flags. The curve thus has a nearly default point next to a fully set one.
    model::PitchPoint a, b;
    a.pitch = -1.0;
    b.time = 1.0;
    b.pitch = 2.0;
    b.handleInX = -0.2;
    b.broken = true;
    b.original = true;
    n.pitchPoints = { a, b };
    model::AutomationPoint p, q;
    p.value = 0.2;
    q.time = 1.0;
    q.handleOutY = 0.1;
    n.pressure = { p, q };
    // Slide and pan get a lane of a single point, beside the two-point pressure lane, so a curve
    // with no second point to run to is in the corpus too.
    n.slide = n.pan = { p };
    curved.notes.push_back (n);
    curved.updateStats();
    write ("stampfile", "curved.gkystamp", pianoroll::StampFile::toText (curved));
}

/** A drum kit with a taught pad (takes, bank, template, take audio) and an untaught one. */
void drumKitSeeds()
{
    voice::VoiceTrigger taught;
    taught.name = "Snare";
    // Both counts have to agree with the loop below, which fills slots 0 and 1 and no more.
    taught.takeCount = 2;
    taught.templateCount = 2;
    for (int i = 0; i < 2; ++i)
    {
        taught.takeDb[(size_t) i] = -10.0f - i;
        // The value lands on the diagonal, slot 0 in the first entry and slot 1 in the second, so
        // the two differ. Their levels differ too, -10 and -11 dB.
        taught.bank[(size_t) i][(size_t) i] = 0.5f;
        // 480 samples are 10 ms at the 48000 Hz passed to toText below.
        taught.takeAudio[(size_t) i].setSize (1, 480);
        for (int s = 0; s < 480; ++s)
            taught.takeAudio[(size_t) i].setSample (0, s, (float) std::sin (s * 0.3) * 0.5f);
        taught.takeHasAudio[(size_t) i] = true;
    }
    const auto text = voice::DrumKitFile::toText ({ taught, voice::VoiceTrigger::defaultKick() }, 48000.0);
    write ("drumkit", "kit.gkkit", text);
}

// Writes voice profiles and voice presets: the typical voices as they come, one profile with
// measured values added, a preset built from default settings with one pad curve, and a short
// older preset.
void voiceFileSeeds()
{
    // Ids start at 1 and the count is the last valid one, so the loop includes it.
    for (int id = 1; id <= voice::VoiceProfileStore::typicalVoiceCount; ++id)
        write ("voiceprofile", "typical-" + juce::String (id) + ".gvc",
               voice::VoiceFileIO::documentText (*voice::VoiceProfileStore::typicalVoice (id).createXml()));
    auto measured = voice::VoiceProfileStore::typicalVoice (2);
    // Both flags go with the values set after them: a gate level, an input gain and a shape for
    // each vowel on top of the typical voice.
    measured.haveLevels = measured.haveChain = true;
    measured.gateOnDb = -44.0f;
    measured.inputGainDb = 6.0f;
    for (size_t i = 0; i < measured.vowels.size(); ++i)
    {
        measured.vowels[i].brightness = 0.2f * (float) i;
        measured.vowels[i].shapes[0] = { {}, 180.0f, 2 };
        // Has to follow the line above, which replaces the whole shape and would wipe the filled
        // values.
        measured.vowels[i].shapes[0].v.fill (0.3f);
    }
    write ("voiceprofile", "measured.gvc", voice::VoiceFileIO::documentText (*measured.createXml()));

    voice::VoiceEngineSettings engine;
    voice::InputRecorder recorder;
    views::VoiceEditorState state;
    state.padCurves[views::padJaw] = { { 0, 0, 0 }, { 0.5f, 0.8f, 0.4f }, { 1, 1, 0 } };
    views::VoicePresetTargets targets { engine, recorder, state, {} };
    write ("voicepreset", "defaults.gvp", voice::VoiceFileIO::documentText (*views::VoicePresetFile::createXml (targets)));
    // Holds one element with three attributes, so whatever else a preset can carry is absent.
    write ("voicepreset", "legacy.gvp", R"(<GKVoicePreset><Engine ccScope="2" routeSlots="3,3,12,-1,0" trigWait="9"/></GKVoicePreset>)");
}

/** Voice bus blocks as a send leaves them: its layout with a second of a sung tone waiting, one
    whose writer restarted below the reader, and one of another layout. The first byte is even:
    each has the layout's size. */
void voiceBusSeeds()
{
    // Lays the block out by hand in the machine's byte order: the magic word at 0, the written
    // count at 4, the read count at 8, the sample rate at 16, a counter at 24 and the samples from
    // 120. Bytes not set stay zero. If the bus layout changes, these offsets have to change with
    // it, and the block has to hold 120 + 4 * ringFrames bytes.
    const auto block = [] (std::uint32_t magic, std::uint32_t written, std::uint32_t read) {
        std::vector<std::uint8_t> bytes (voice::VoiceBus::blockBytes, 0);
        const double rate = 48000.0;
        const std::uint64_t counter = 7;
        std::memcpy (bytes.data(), &magic, 4);
        std::memcpy (bytes.data() + 4, &written, 4);
        std::memcpy (bytes.data() + 8, &read, 4);
        std::memcpy (bytes.data() + 16, &rate, 8);
        std::memcpy (bytes.data() + 24, &counter, 8);
        // Fills the whole ring whatever the counts say, so a reader finds the tone wherever its
        // position lands. At 220 Hz a cycle is about 218 samples.
        for (std::uint32_t n = 0; n < voice::VoiceBus::ringFrames; ++n)
        {
            const float x = 0.4f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 220.0 * n / rate);
            std::memcpy (bytes.data() + 120 + 4 * n, &x, 4);
        }
        return bytes;
    };
    // 48000 frames written and none read leave exactly one second waiting at the block's rate.
    const auto sent = block (voice::VoiceBus::magicValue, 48000, 0);
    write ("voicebus", "sent", sent.data(), sent.size());
    // The written count is behind the read count. Subtracted as 32-bit unsigned numbers, 100 -
    // 90000 wraps to 4294877396, so a reader cannot take the plain difference as the number of
    // frames waiting.
    const auto restarted = block (voice::VoiceBus::magicValue, 100, 90000);
    write ("voicebus", "restarted", restarted.data(), restarted.size());
    // A different magic word over otherwise ordinary contents, with 4000 frames waiting, so it is
    // the layout check that this block puts to use.
    const auto foreign = block (0x53564231, 4000, 0);
    write ("voicebus", "foreign", foreign.data(), foreign.size());
}
} // namespace

/** The test host's commands and command lines as its tests type them. */
void testHostSeeds()
{
    // One command to a line, because the fuzz program checks its input line by line. It also reads
    // the whole text once as options.
    write ("testhostcommands", "commands", "tempo 100\ntimesig 3/4\nlocate 2.5\nplay\nstatus\nstop\nsave state.bin\nmidi played.mid\nquit\n");
    write ("testhostcommands", "options", "Plugin.vst3 --rate 48000 --block 512 --tempo 90 --timesig 7/8 --play --restore a.bin --save-on-close b.bin");
    // Lines to be turned down or brought into range: 1e999 is too large for a double, 5 is not a
    // power of two, -1 lies before the start, and save has no path. The last line puts an extra
    // word after a command.
    write ("testhostcommands", "wrong", "tempo 1e999\ntimesig 3/5\nlocate -1\nsave\nplay now\n");
}

int main (int argc, char** argv)
{
    // A wrong argument count ends with status 2 before JUCE is started or a folder is made.
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s <seed folder>\n", argv[0]);
        return 2;
    }
    // Comes first because the seed functions create processors, images and files that rely on a
    // running JUCE.
    fuzz::initialiseJuce();
    // A relative path is taken from the working directory, while getChildFile uses an absolute one
    // as it stands. Seeds already in the folder are replaced where the names match and otherwise
    // stay.
    folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    folder.createDirectory();
    stateSeeds();
    settingsSeeds();
    theorySeeds();
    themeSeeds();
    lfoFileSeeds();
    chopFileSeeds();
    onlineServiceSeeds();
    videoSeeds();
    soundFontSeeds();
    notesFileSeeds();
    noteListSeeds();
    instrumentAudioSeeds();
    scanCacheSeeds();
    customChordSeeds();
    stampFileSeeds();
    pictureSeeds();
    drumKitSeeds();
    voiceFileSeeds();
    voiceBusSeeds();
    testHostSeeds();
    return 0;
}
