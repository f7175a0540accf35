/*
 * Turns a list of pads into XML text and back, with each take's audio packed into an attribute as
 * 16-bit samples at one storage rate. Writing refuses factory kits, builds the text in memory and
 * hands it to the atomic writer. Reading checks the file, parses its bytes and builds one pad per
 * child element, holding numbers to their ranges so that a bad value is clamped or replaced
 * instead of failing the kit. Reader and writer share attribute names and the byte layout of the
 * audio, so a change to one needs the same change in the other.
 */
#include "voice/triggers/DrumKitFile.h"

#include "model/XmlInput.h"
#include "platform/AppFolders.h"
#include "platform/AtomicFileWriter.h"
#include "platform/CheckedNumbers.h"
#include "platform/RegularFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace glimmerkey::voice
{
namespace
{
constexpr int maxAttributeChars = 1 << 20; // a take's audio text is about 60 kB

// A comma follows each value, the last one too: 1.5 and -3 at two decimals give "1.50,-3.00,". A
// non-finite value is written as 0 instead of being skipped, so the later values keep their
// positions.
juce::String listOf (const float* values, int count, int decimals)
{
    juce::String s;
    for (int i = 0; i < count; ++i)
        s << juce::String (std::isfinite (values[i]) ? (double) values[i] : 0.0, decimals) << ",";
    return s;
}

/** Up to 15 significant digits, trailing zeros dropped, whole values with one decimal. */
juce::String numberText (double v)
{
    if (! std::isfinite (v))
        v = 0.0;
    char buffer[64] {};
    // to_chars ignores the locale, so the decimal sign is a full stop on every system. It writes
    // no terminating zero, which is why the string is built from the length up to r.ptr.
    const auto r = std::to_chars (buffer, buffer + sizeof (buffer) - 3, v, std::chars_format::general, 15);
    juce::String s (buffer, (size_t) (r.ptr - buffer));
    // A whole value such as 30 comes out as "30" and becomes "30.0"; 0.5 and 1e+20 stay as they
    // are.
    if (! s.containsAnyOf (".eE"))
        s << ".0";
    return s;
}

// Overwrites only the entries that have a token. An absent, empty or overlong attribute leaves
// `out` untouched and a short list leaves its tail, so the pad's defaults stay there. Tokens
// beyond `count` are ignored; `out` must have room for `count` values.
void readList (const juce::XmlElement& e, const char* name, float* out, int count, float lo, float hi)
{
    const auto text = e.getStringAttribute (name);
    if (text.isEmpty() || text.length() > maxAttributeChars)
        return;
    juce::StringArray tokens;
    tokens.addTokens (text, ",", {});
    for (int i = 0; i < count && i < tokens.size(); ++i)
    {
        const double v = platform::CheckedNumbers::doubleValue (tokens[i].trim());
        // Clamping happens in double, before the narrowing to float. A non-finite value becomes 0,
        // which lies inside each range that padFrom passes.
        out[i] = std::isfinite (v) ? (float) std::clamp (v, (double) lo, (double) hi) : 0.0f;
    }
}

// The fallback stands in for both an absent attribute and a non-finite value, while a finite value
// out of range moves to the nearer limit: a guardMs of 5000 gives 1000, and a missing one gives
// 30.
float readNumber (const juce::XmlElement& e, const char* name, float fallback, float lo, float hi)
{
    if (! e.hasAttribute (name))
        return fallback;
    const double v = platform::CheckedNumbers::doubleValue (e.getStringAttribute (name));
    return std::isfinite (v) ? (float) std::clamp (v, (double) lo, (double) hi) : fallback;
}

/** An integer attribute held to lo..hi; read as a checked double, since the library's integer
    and decimal readings overflow on a long run of digits. */
int readInt (const juce::XmlElement& e, const char* name, int fallback, int lo, int hi)
{
    if (! e.hasAttribute (name))
        return fallback;
    const double v = platform::CheckedNumbers::doubleValue (e.getStringAttribute (name));
    // The clamp must come before the cast, because converting a double outside the range of int is
    // undefined. The cast then drops the fraction, so 36.9 gives 36.
    return std::isfinite (v) ? (int) std::clamp (v, (double) lo, (double) hi) : fallback;
}

VoiceTrigger padFrom (const juce::XmlElement& e, double rate)
{
    VoiceTrigger pad;
    pad.name = e.getStringAttribute ("name", "Trigger").substring (0, 64);
    pad.note = readInt (e, "note", 36, 0, 127);
    // Held to -1..1 and then compared with 0, so 7 and -7 both mean on, while 0.5 is cut to 0 and
    // means off. A missing attribute means on.
    pad.velocityFromHit = readInt (e, "vel", 1, -1, 1) != 0;
    pad.samplePath = e.getStringAttribute ("sample").substring (0, 4096);
    pad.templateCount = readInt (e, "tmplN", 0, 0, 1 << 20);
    pad.simLo = readNumber (e, "simLo", 1.0f, -1.0f, 1.0f);
    pad.guardMs = readNumber (e, "guardMs", 30.0f, 1.0f, 1000.0f);
    pad.type = readInt (e, "type", 0, 0, (int) triggerReject);
    pad.cutSelf = readInt (e, "cutSelf", 0, -1, 1) != 0;
    pad.takeCount = readInt (e, "takeCount", 0, 0, VoiceTrigger::maxTakes);
    // The count is already held to 0..maxTakes here. It has to be read before the lists, since it
    // sets how many entries each per-take list may fill and how many bank and audio attributes are
    // looked for.
    const int n = pad.takeCount;
    readList (e, "takeDb", pad.takeDb.data(), n, -120.0f, 60.0f);
    readList (e, "takeDbE", pad.takeDbE.data(), n, -120.0f, 60.0f);
    readList (e, "takeBr", pad.takeBrightness.data(), n, 0.0f, 1.0f);
    // The temporary name string lives until the call returns, so the raw pointer into it stays
    // valid throughout readList.
    for (int i = 0; i < n; ++i)
        readList (e, ("bank" + juce::String (i)).toRawUTF8(), pad.bank[(size_t) i].data(), VoiceTrigger::featureCount, -1.0e6f, 1.0e6f);
    readList (e, "tmpl", pad.templ.data(), VoiceTrigger::templateSize, -1.0e6f, 1.0e6f);
    for (int i = 0; i < n; ++i)
    {
        const auto name = "aud" + juce::String (i);
        // Audio that does not decode clears only this take's flag and buffer; its levels and
        // features stay, and the other takes are still read.
        if (e.hasAttribute (name))
            pad.takeHasAudio[(size_t) i] = decodeTakeAudio (e.getStringAttribute (name), pad.takeAudio[(size_t) i], rate);
    }
    return pad;
}
} // namespace

// Resamples the first channel to the storage rate by linear interpolation and returns JUCE's
// base64 text, which begins with the byte count and a full stop. With a rate twice the storage
// rate, 1000 samples become 500, and output 3 is read at position 6. A take without channels, or
// too short for one stored sample, gives an empty string.
juce::String encodeTakeAudio (const juce::AudioBuffer<float>& take, double rate)
{
    rate = std::max (rate, 8000.0);
    const int samples = take.getNumSamples();
    if (take.getNumChannels() < 1 || samples < 1)
        return {};
    const int count = (int) std::floor (samples * DrumKitFile::takeAudioRate / rate);
    if (count < 1)
        return {};
    const float* in = take.getReadPointer (0);
    juce::MemoryBlock bytes ((size_t) count * 2);
    auto* out = static_cast<uint8_t*> (bytes.getData());
    for (int i = 0; i < count; ++i)
    {
        const double pos = i * rate / DrumKitFile::takeAudioRate;
        const int i0 = std::min ((int) pos, samples - 1);
        // Positions between the last sample and the end of the take have no right neighbour, so
        // they repeat the last sample instead of reading past the buffer.
        const int i1 = std::min (i0 + 1, samples - 1);
        double v = in[i0] + (in[i1] - in[i0]) * (pos - std::floor (pos));
        // lround has no defined result for a non-finite value, so such a sample becomes silence
        // first.
        if (! std::isfinite (v))
            v = 0.0;
        // The limits are symmetric: 1.0 gives 32767, -1.0 gives -32767, and 1.5 is held at 32767.
        // -32768 is never written.
        const auto q = (int16_t) std::clamp ((int) std::lround (v * 32767.0), -32767, 32767);
        // Low byte first whatever the machine's byte order; decodeTakeAudio joins the bytes the
        // same way.
        out[2 * i] = (uint8_t) (q & 0xff);
        out[2 * i + 1] = (uint8_t) ((q >> 8) & 0xff);
    }
    return bytes.toBase64Encoding();
}

// The inverse of encodeTakeAudio: fills `take` with one channel resampled to `rate`. The text is
// checked before it is decoded, and each refusal empties `take` and returns false, so audio from
// an earlier use of the buffer does not remain.
bool decodeTakeAudio (const juce::String& text, juce::AudioBuffer<float>& take, double rate)
{
    const auto empty = [&take] {
        take.setSize (0, 0);
        return false;
    };
    const int dot = text.indexOfChar ('.');
    if (text.isEmpty() || rate < 1.0 || dot < 1 || text.length() > maxAttributeChars)
        return empty();
    // The size before the full stop is trusted by the decoder: check it against the text and the cap.
    const auto declared = text.substring (0, dot);
    // Digits alone rule out a sign, and at most nine of them keep the size below one thousand
    // million.
    if (! declared.containsOnly ("0123456789") || declared.length() > 9)
        return empty();
    const int64_t bytesDeclared = declared.getLargeIntValue();
    const int64_t payload = text.length() - dot - 1;
    // Four base64 characters carry three bytes, with 3 added for rounding: 1000 characters allow
    // up to 753 bytes, so a declared size of 900 is refused before the decoder sees it. One stored
    // sample needs at least 2 bytes.
    if (bytesDeclared < 2 || bytesDeclared > DrumKitFile::maxTakeAudioBytes || bytesDeclared > payload * 3 / 4 + 3)
        return empty();
    // This is the alphabet of JUCE's own base64 form, which uses the full stop and has neither a
    // slash nor equals-sign padding.
    if (! text.substring (dot + 1).containsOnly (".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"))
        return empty();
    juce::MemoryBlock bytes;
    // An exception while decoding, such as a failed allocation, counts as undecodable text, so it
    // costs one take its audio and not the whole kit.
    try
    {
        if (! bytes.fromBase64Encoding (text))
            return empty();
    }
    catch (...)
    {
        return empty();
    }
    // A trailing odd byte is dropped: 5 bytes hold 2 values.
    const int values = (int) (bytes.getSize() / 2);
    if (values < 1)
        return empty();
    const int count = (int) std::floor (values * rate / DrumKitFile::takeAudioRate);
    if (count < 1)
        return empty();
    const auto* in = static_cast<const uint8_t*> (bytes.getData());
    // The cast to int16_t restores the sign: bytes 0x01 and 0x80 join to 0x8001, which is -32767
    // and gives -1.0.
    const auto value = [in] (int i) { return (float) (int16_t) (in[2 * i] | (in[2 * i + 1] << 8)) / 32767.0f; };
    take.setSize (1, count);
    float* out = take.getWritePointer (0);
    for (int i = 0; i < count; ++i)
    {
        const double pos = i * DrumKitFile::takeAudioRate / rate;
        const int i0 = std::min ((int) pos, values - 1);
        // With a rate twice the storage rate, 500 values give 1000 samples. Output 7 lies at 3.5,
        // midway between values 3 and 4, and the last lies at 499.5, where this limit repeats
        // value 499.
        const int i1 = std::min (i0 + 1, values - 1);
        out[i] = (float) (value (i0) + (value (i1) - value (i0)) * (pos - std::floor (pos)));
    }
    return true;
}

juce::File DrumKitFile::kitsFolder()
{
    return platform::AppFolders::documentsSub ("Voice Profiles").getChildFile ("Kits");
}

// Appends one element per pad to a root the caller owns. `sampleRate` must be the rate the take
// audio is held at, since encodeTakeAudio resamples from it; another rate would change the stored
// length and pitch.
void DrumKitFile::writeKitTriggers (juce::XmlElement& root, const std::vector<VoiceTrigger>& pads, double sampleRate)
{
    const double rate = std::max (sampleRate, 8000.0);
    for (const auto& pad : pads)
    {
        auto* e = root.createNewChildElement ("Trig");
        // The clamped count is both written and used for the lists, so takeCount always agrees
        // with the entries that follow it.
        const int n = std::clamp (pad.takeCount, 0, VoiceTrigger::maxTakes);
        e->setAttribute ("name", pad.name);
        e->setAttribute ("note", pad.note);
        e->setAttribute ("vel", pad.velocityFromHit ? "1" : "0");
        e->setAttribute ("sample", pad.samplePath);
        e->setAttribute ("tmplN", pad.templateCount);
        e->setAttribute ("simLo", numberText (pad.simLo));
        e->setAttribute ("guardMs", numberText (pad.guardMs));
        e->setAttribute ("type", pad.type);
        e->setAttribute ("cutSelf", pad.cutSelf ? "1" : "0");
        e->setAttribute ("takeCount", n);
        e->setAttribute ("takeDb", listOf (pad.takeDb.data(), n, 2));
        e->setAttribute ("takeDbE", listOf (pad.takeDbE.data(), n, 2));
        e->setAttribute ("takeBr", listOf (pad.takeBrightness.data(), n, 3));
        for (int i = 0; i < n; ++i)
            e->setAttribute ("bank" + juce::String (i), listOf (pad.bank[(size_t) i].data(), VoiceTrigger::featureCount, 5));
        e->setAttribute ("tmpl", listOf (pad.templ.data(), VoiceTrigger::templateSize, 5));
        // A take without audio gets no attribute at all. One flagged as having audio but with an
        // empty buffer gets an empty attribute, which reads back as no audio.
        for (int i = 0; i < n; ++i)
            if (pad.takeHasAudio[(size_t) i])
                e->setAttribute ("aud" + juce::String (i), encodeTakeAudio (pad.takeAudio[(size_t) i], rate));
    }
}

juce::String DrumKitFile::toText (const std::vector<VoiceTrigger>& pads, double sampleRate)
{
    // No factory attribute is set on this root, so a kit saved from here reads back as an ordinary
    // one and can be overwritten later.
    juce::XmlElement root ("GKKit");
    writeKitTriggers (root, pads, sampleRate);
    return root.toString(); // the default format: UTF-8 declaration, wrapped at 60, CR LF
}

bool DrumKitFile::write (const juce::File& target, const std::vector<VoiceTrigger>& pads, double sampleRate)
{
    // isFactoryKit is false for a file that does not exist, so a new target passes this test.
    if (target == juce::File() || isFactoryKit (target))
        return false;
    return platform::AtomicFileWriter::writeText (target, toText (pads, sampleRate));
}

DrumKitFile::ReadResult DrumKitFile::parse (const juce::String& text, double sampleRate)
{
    return parseBytes (text.toRawUTF8(), text.getNumBytesAsUTF8(), sampleRate);
}

DrumKitFile::ReadResult DrumKitFile::parseBytes (const char* data, std::size_t size, double sampleRate)
{
    ReadResult result;
    // Outside text goes to the project's checked parser: the library's own reads past the end of
    // its text on a lone UTF-8 lead byte.
    juce::String namesProblem;
    auto xml = model::xml::XmlInput::parse (data, size, &namesProblem);
    if (xml == nullptr)
    {
        result.error = namesProblem.isNotEmpty() ? "the kit file is damaged: " + namesProblem : juce::String ("not a kit file (no XML)");
        return result;
    }
    if (! xml->getTagName().equalsIgnoreCase ("GKKit"))
    {
        result.error = "not a kit file";
        return result;
    }
    const double rate = std::max (sampleRate, 8000.0);
    for (auto* child : xml->getChildIterator())
    {
        // Children past maxPads are left out without an error, and the kit still loads.
        if ((int) result.pads.size() >= maxPads)
            break;
        result.pads.push_back (padFrom (*child, rate));
    }
    // A kit without pads gets the default kick, so a successful result holds at least one pad.
    if (result.pads.empty())
        result.pads.push_back (VoiceTrigger::defaultKick());
    result.factory = readInt (*xml, "factory", 0, -1, 1) != 0;
    result.ok = true;
    return result;
}

DrumKitFile::ReadResult DrumKitFile::read (const juce::File& file, double sampleRate)
{
    ReadResult result;
    if (! file.existsAsFile())
    {
        result.error = "the file is missing";
        return result;
    }
    // Tested before the file is opened, because reading from a pipe can wait without end.
    if (! platform::isRegularFile (file))
    {
        result.error = "it is not a file but a pipe or a device";
        return result;
    }
    // Checked before loading, so an oversized file is not taken into memory.
    if (file.getSize() > maxFileBytes)
    {
        result.error = "the file is larger than a kit can be";
        return result;
    }
    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes))
    {
        result.error = "the file cannot be read";
        return result;
    }
    return parseBytes (static_cast<const char*> (bytes.getData()), bytes.getSize(), sampleRate);
}

bool DrumKitFile::isFactoryKit (const juce::File& file)
{
    if (! file.existsAsFile() || file.getSize() > maxFileBytes)
        return false;
    // Only the root's opening tag matters; a kit marks itself in its first bytes.
    juce::FileInputStream in (file);
    if (! in.openedOk())
        return false;
    juce::MemoryBlock head;
    in.readIntoMemoryBlock (head, 512);
    // Searched as bytes: the head of an outside file need not be whole UTF-8.
    const std::string_view text (static_cast<const char*> (head.getData()), head.getSize());
    const auto root = text.find ("<GKKit");
    if (root == std::string_view::npos)
        return false;
    // If the tag does not close within the bytes read, find gives npos; the length is then larger
    // than what is left, and substr stops at the end of the text.
    const auto tag = text.substr (root, text.find ('>', root) - root);
    return tag.find ("factory=\"1\"") != std::string_view::npos;
}

juce::String DrumKitFile::kitNameLabel (const juce::String& openKitPath)
{
    // The absolute-path test comes before a File is built, since JUCE asserts in debug builds when
    // given a relative path. For an existing file, only the last extension is dropped from the
    // label: "Rock.v2.xml" shows as "Rock.v2".
    if (openKitPath.isEmpty() || ! juce::File::isAbsolutePath (openKitPath) || ! juce::File (openKitPath).existsAsFile())
        return "Unsaved kit";
    return juce::File (openKitPath).getFileNameWithoutExtension();
}
} // namespace glimmerkey::voice
