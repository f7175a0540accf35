/*
 * Turns a hand-written list of grouped rows into one lookup table from a synth's name to its tier
 * and setup note. Names that share a tier and note stand in one row, so the text is written once.
 * On the first call builtInGuides() walks the rows, adds an entry for each name and fills in one
 * display name; later calls return the same table by reference. The order of the rows does not
 * change what a name maps to, so long as the names stay unique.
 */
#include "hosting/scanner/SynthCatalogue.h"

#include <initializer_list>

// The built-in synth table: which column each known synth belongs in and what to set in it to
// play MPE. Keys are lower-case product names; no key occurs twice.
namespace glimmerkey::hosting
{
namespace
{
// One row of the source list, expanded into as many entries as it has keys. It owns nothing: the
// key list refers to an array that must outlive it, so rows belong in the namespace-scope list,
// not in one built and returned by a function.
struct RowGroup
{
    // Runs from 0 to 3. Judging by the notes, 0 mostly holds synths that play MPE once set up, 1
    // mostly those without it or dependent on extra routing, 2 products that are not synths to
    // play, and 3 those whose support is unconfirmed.
    int tier;
    // UTF-8 text, so a note can carry a character outside ASCII, such as the warning sign in one
    // row. It may be empty, as in one tier 3 row, which then gives a tier without advice.
    const char* note;
    // Plain ASCII only, because these go through the ordinary juce::String constructor and not
    // fromUTF8(). Several rows list one product under more than one spelling, for example with and
    // without a space before the version number.
    std::initializer_list<const char*> keys;
};

// These two notes have no u8 prefix, yet reach fromUTF8() like the rest. That works because they
// are pure ASCII, which UTF-8 encodes byte for byte the same; any other character here would call
// for the prefix.
#define PLASMONIC_NOTE "A user in a community chat reported that it works well with MPE"
// The closing remark is needed because the key in its row is a single bare word: the table cannot
// tell two similarly named products apart, so the text leaves that to the user.
#define ULTRA_NOTE "MPE arrived in a recent version: enable it in the synth's settings and set the bend range to 48 (not the older synth of a similar name from another maker)"

// The tier is chosen row by row and does not follow from the note: the same advice about an MPE
// button on the main page stands under tier 0 and tier 1, so rows with equal text must not be
// merged blindly. The bend range matters because both ends must agree: a synth left at 2 semitones
// turns a 12-semitone slide sent for a range of 48 into 12 / 48 * 2 = 0.5 semitones. One row goes
// the other way and lowers the sender's range to 12.
const std::initializer_list<RowGroup> rowGroups {
    { 0, u8"Menu > MPE Enabled - ticked, Menu > MPE bend range: 48 (match the MPE pill), Make it the default: Global settings > MPE > tick 'MPE enabled by default'", { "serum 2", "serum2" } },
    { 0, u8"Menu > MPE Enabled, Menu > MPE Pitch Bend: 48", { "serum" } },
    { 0, u8"ROLI MPE synth  --  MPE presets ready", { "equator" } },
    { 0, u8"ROLI MPE synth  --  MPE presets ready, Mod Panel > cog for pitch range", { "equator2" } },
    { 0, u8"STATUS: Enable MPE", { "surge xt", "surge" } },
    { 0, u8"Advanced Tab > MPE Enabled (bottom-left checkbox), Voices: 16+, Pitch Bend Range: 48", { "vital" } },
    { 0, u8"Settings (gear icon) > MPE: On, MPE Bend Range: 48", { "pigments", "pigments 5", "pigments 4" } },
    { 0, u8"Filter effect  --  self-oscillate for MPE pitch, Settings > MPE Bend Range", { "cytomic the drop" } },
    { 0, u8"Expressive E  --  built for MPE", { "noisy" } },
    { 0, u8"ROLI Studio Player  --  MPE presets ready", { "studio player" } },
    { 0, u8"Voice > Play Mode: Poly, Bend: 48, add MPE Pressure/Timbre modules for expression", { "phase plant", "phaseplant" } },
    { 0, u8"MPE button on main page, Pitch Bend Up/Down > MPE, right-click > Lock", { "strobe2", "diva", "hive 2", "repro", "repro-1", "repro-5" } },
    { 0, u8"System > MPE: On, MPE Pitch Bend Range: 48", { "omnisphere 3", "omnisphere3" } },
    { 0, u8"Settings > MIDI > Enable MPE, MPE Pitch Bend: 48", { "dune 3", "dune3" } },
    { 0, u8"Settings (gear) > MPE Enabled  --  deep MPE routing built in", { "mariana" } },
    { 0, u8"Menu > MIDI Settings > Pitch Wheel: 48, click Make Default to save", { "synplant", "synplant 2" } },
    { 0, u8"Keyboard Modulator panel > MPE On, drag Slide/Press sources to params", { "current" } },
    { 2, u8"Effect plugin", { "surge xt effects", "ozone", "ozone 11", "neutron", "neutron 4", "fabfilter pro-q", "fabfilter pro-l", "fabfilter pro-c", "fabfilter pro-r", "soundtoys", "valhalla", "rc-20", "soothe", "soothe2", "gullfoss", "limitless", "saturn", "saturn 2", "trash", "replika", "raum", "supercharger", "fruity", "fl studio", "chroma", "serumfx", "serum fx", "shaperbox", "cableguys shaperbox" } },
    { 1, u8"No MPE support -- basic MIDI only", { "massive x", "massive", "keyscape", "tal-j-8", "monark", "fm8", "absynth", "absynth 5", "wavestation", "sylenth1", "spire", "flex", "sytrus", "harmor", "harmless", "3x osc", "korg m1", "m1", "korg polysix", "polysix", "korg mono/poly", "monopoly", "syntronik 2", "syntronik2", "modo bass", "modo bass 2", "modo drum", "gladiator", "gladiator 3", "waldorf largo", "largo", "waldorf nave", "nave", "strum gs", "ultra analog", "europa", "thor", "spitfire", "labs", "bbc so", "splice astra", "astra" } },
    { 1, u8"No MPE support -- basic MIDI only (original)", { "omnisphere" } },
    { 1, u8"⚠ User-reported frequent crashes when hosted -- load at your own risk", { "omnisphere 2" } },
    { 1, u8"No MPE support -- monophonic sub-bass engine", { "subcraft" } },
    { 1, u8"No native MPE  --  requires multi-channel routing, library must support per-channel pitch bend", { "kontakt", "kontakt 7", "kontakt 8", "kontakt 7 portable" } },
    { 0, u8"Parts > MIDI Input: Omni, Tree View > Add MPE Modulators for X/Y/Z", { "falcon", "falcon 2" } },
    { 1, u8"MPE button on main page, Pitch Bend Up/Down > MPE, right-click > Lock", { "hive", "bazille", "cypher2", "u-he ace", "ace" } },
    { 1, u8"No MPE support -- legacy voice structure", { "zebra2", "zebralette" } },
    { 1, u8"Enable MPE, set MPE pitch bend range to 48", { "alchemy", "chromaphone", "chromaphone 3", "purity" } },
    { 0, u8"Settings > MIDI Input Channel > MPE, set Global Pitch Bend Range to 48", { "synthmaster", "synthmaster one" } },
    { 0, u8"Options > MIDI > Listen to MPE, set Bend Range to 48", { "pianoteq", "pianoteq 8" } },
    { 0, u8"Settings (gear icon) > Enable MPE, MPE Bend Range: 48", { "analog lab", "analog lab v", "mini v", "mini v3", "prophet v", "jup-8 v", "op-xa v", "cs-80 v4", "cz v", "emulator v", "jun-6 v", "jup-8 v4", "minibrute v", "prophet-5 v", "prophet-vs v", "sq80 v", "vocoder v", "augmented brass", "augmented grand piano", "augmented strings", "augmented voices", "augmented woodwinds", "augmented persia", "augmented yangtze", "augmented mallets", "emulator ii v", "cmi v", "ms-20 v", "korg ms-20 v", "mini v4" } },
    { 0, PLASMONIC_NOTE, { "plasmonic" } },
    { 1, u8"No MPE -- use Pitch Wheel mode, Edit > Pro Edit > Common: set Bend Range Up and Down to match your Pitch Wheel range in MIDI Settings", { "zenology", "zenology pro" } },
    { 1, u8"No MPE support -- ZEN-Core engine", { "juno-x editor" } },
    { 0, u8"Settings (gear icon) > Enable MPE, great for poly-aftertouch", { "cs-80 v" } },
    { 1, u8"No MPE support -- FM algorithm limitations", { "dx7 v" } },
    { 1, u8"No MPE support -- legacy modular architecture", { "modular v" } },
    { 0, u8"Params > MPE switch: On, set bend range to 48", { "dexed" } },
    { 0, u8"Enable MPE in plugin settings, MPE Pitch Bend: 48, Master Channel: 1", { "tal-u-no-lx", "tal-u-no-lx-v2" } },
    { 1, u8"Requires DAW VST3 Note Expression conversion", { "retrologue" } },
    { 1, u8"No native MPE toggle -- relies on DAW VST3 Note Expression", { "halion", "halion sonic" } },
    { 0, u8"Settings > Interface > Enable MPE mode", { "cherry audio", "memorymode", "dco-106", "gx-80" } },
    { 0, u8"Settings > Interface > Enable MPE mode, MPE bend range 48", { "dreamsynth" } },
    { 1, u8"Requires Cherry Audio MPE Interface module and poly cable patching", { "voltage modular" } },
    { 1, u8"Hardware MPE; VST is editor only -- configure on physical unit", { "hydrasynth" } },
    { 0, u8"SYS Tab > MIDI > Enable MPE, set Pitch Bend: 48", { "avenger", "avenger 2" } },
    { 1, u8"No MPE -- Poly Aftertouch only. Disable DAW MPE mode, send on Ch 1", { "wavestate", "wavestate native", "korg wavestate", "opsix", "opsix native", "modwave", "modwave native", "korg modwave", "multi/poly", "multi/poly native", "korg multi/poly", "multipoly" } },
    { 0, u8"Physical modeling EP -- MPE compatible, load Expressive Suite presets", { "lounge lizard", "lounge lizard ep-5" } },
    { 0, u8"Full MPE with chaotic oscillators. Route Mod outputs to Master Pitch via PB knob", { "generate" } },
    { 0, u8"1. Toggle MPE in Global Menu  2. Activate MPE on each Sound page", { "biotek", "biotek 2" } },
    { 0, u8"MPE ready out of the box", { "zebra 3", "zebra3" } },
    { 0, u8"Enable MPE in MIDI settings. Discrete channels for Note On/Off, PB, CC74, Pressure", { "eastwest opus", "opus" } },
    { 0, u8"Event Processors > load 'MPE' script. Z=Gain, Y=Timbre. Set PB to 48 in ADV tab", { "falcon 3" } },
    { 0, u8"Reaktor-based port with MPE support. High CPU overhead possible", { "super 8" } },
    { 0, u8"MPE-compliant engine. Map X, Y, Z axes via UI", { "animoog z", "animoog" } },
    { 0, u8"Dedicated MIDI MPE mode. Select MPE Play mode in Global Section", { "blade 2" } },
    { 0, u8"Poly MPE Play modes + PB range up to 48st. Select in Global Section", { "predator 3" } },
    { 0, u8"Full MPE: per-note pressure, pitch bend, and timbre for granular control", { "quanta 2", "quanta" } },
    { 1, u8"Pseudo-MPE: Poly AT works but pitch bend hard-locked to +/-1 semitone. No CC74", { "atoms", "ba-1" } },
    { 1, u8"No MPE support -- loop-based sampler engine", { "output arcade", "arcade" } },
    { 1, u8"No MPE support -- basic MIDI only (ZEN-Core)", { "jd-800", "sh-101", "jupiter-8", "juno-106" } },
    { 1, u8"Requires MPE-compatible Blocks or Ensembles from User Library", { "reaktor", "reaktor 6" } },
    { 1, u8"Requires RISE or MPE receiver modules for parsing", { "softube modular" } },
    { 1, u8"Configure 16 individual parts on channels 2-15", { "waldorf blofeld", "blofeld" } },
    { 1, u8"Uses Steinberg VST Note Expression -- works in Cubase only, fails in Bitwig/Studio One", { "padshop" } },
    { 1, u8"No MPE -- monophonic, single channel. Portamento/glide only", { "moog model d", "minimoog model d" } },
    { 2, u8"MIDI chord/arp generator -- not a synth", { "cthulhu", "xfer cthulhu" } },
    { 2, u8"Hardware editor/librarian -- generates no audio in DAW", { "hydrasynth editor", "asm hydrasynth" } },
    { 3, u8"", { "nexus", "nexus 3", "nexus 4" } },
    { 3, u8"Forum claims MPE but official manual has no MPE documentation", { "icarus 2", "icarus 3", "tone2 icarus" } },
    { 3, u8"Hardware has MPE; VST3 port unconfirmed", { "waldorf iridium", "waldorf quantum" } },
    { 0, ULTRA_NOTE, { "ultra" } },
    { 0, u8"Enable MPE, set MPE pitch bend range to 48", { "rippler", "refx rippler", "absynth 6", "taqs.im solo", "taqsim solo", "s.k.y keys", "sky keys" } },
    { 0, u8"Works out of the box. Its pitch bend is limited to 12 st: set Glimmerkey's MPE bend range to 12", { "samplewiz 2", "samplewiz" } },
    { 0, u8"Build tab > MPE settings (top right), bend range 48", { "tranquility" } },
    { 0, u8"Needs VCV Rack Pro in a DAW (the free Rack is standalone only), MIDI > CV module: Polyphony mode MPE, one voice per channel, Bend range 48", { "vcv rack 2", "vcv rack" } },
};
} // namespace

const BuiltInGuideMap& SynthCatalogue::builtInGuides()
{
    // A function-local static is built exactly once, even if several threads arrive together; the
    // others wait until the lambda has returned. Calling the lambda in place lets the table be
    // filled step by step and still be const.
    static const BuiltInGuideMap table = [] {
        BuiltInGuideMap rows;
        // A row with tier 0 and two spellings yields two entries with equal tier and note.
        // emplace() leaves an existing entry as it is, so a repeated key would keep the first
        // row's advice and silently drop the later one.
        for (const auto& group : rowGroups)
            for (const auto* key : group.keys)
                rows.emplace (juce::String (key), BuiltInGuide { group.tier, juce::String::fromUTF8 (group.note), {} });
        // This must follow the loop: the subscript finds the entry made there and only its display
        // name changes. Were the key gone from the rows, the subscript would add a fresh entry
        // without a note instead of failing.
        rows["synplant"].displayName = "Synplant 2";
        return rows;
    }();
    return table;
}
} // namespace glimmerkey::hosting
