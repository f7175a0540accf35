// The bytes of outside files at and past the readers' limits, made where a test or benchmark needs
// them (files of megabytes are never kept in the tree): notes files, and WAV files with their
// marker chunks.
#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace glimmerkey::test::outside
{
/** A one-track Standard MIDI File of `notes` notes at 480 ticks a beat, eight bytes a note as
    running status packs them (a note-on, and a note-on of velocity 0 a tick later). */
inline juce::MemoryBlock runningStatusMidi (int notes)
{
    juce::MemoryOutputStream track;
    track.write ("\x00\x90\x3c\x64", 4);
    for (int i = 1; i < notes * 2; ++i)
        track.write (i % 2 == 1 ? "\x01\x3c\x00" : "\x00\x3c\x64", 3);
    track.write ("\x00\xff\x2f\x00", 4);
    juce::MemoryOutputStream out;
    out.write ("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x01\xe0MTrk", 18);
    out.writeIntBigEndian ((int) track.getDataSize());
    out << track.getMemoryBlock();
    return out.getMemoryBlock();
}

/** An MPE sketch file's text: `count` notes, each the JSON object `note`. */
inline std::string mpeNotes (int count, const std::string& note = "{}")
{
    std::string text = "{\"notes\":[";
    text.reserve (text.size() + (size_t) count * (note.size() + 1) + 2);
    for (int i = 0; i < count; ++i)
        (text += i > 0 ? "," : "") += note;
    return text + "]}";
}

/** A note's JSON object whose pitch curve has `points` points, each the object `point`. */
inline std::string noteWithPitchPoints (int points, const std::string& point = "{\"time\":0.5}")
{
    std::string note = "{\"noteNumber\":60,\"lengthBeats\":4,\"pitchPoints\":[";
    note.reserve (note.size() + (size_t) points * (point.size() + 1) + 2);
    for (int i = 0; i < points; ++i)
        (note += i > 0 ? "," : "") += point;
    return note + "]}";
}

/** A WAV `fmt ` chunk's body for PCM samples. */
inline juce::MemoryBlock pcmFormat (int channels, int rate, int bits)
{
    juce::MemoryOutputStream out;
    out.writeShort (1);
    out.writeShort ((short) channels);
    out.writeInt (rate);
    out.writeInt (rate * channels * bits / 8);
    out.writeShort ((short) (channels * bits / 8));
    out.writeShort ((short) bits);
    return out.getMemoryBlock();
}

/** A WAV `cue ` chunk's body of `count` cue points. */
inline juce::MemoryBlock cuePoints (int count)
{
    juce::MemoryOutputStream out;
    out.writeInt (count);
    for (int i = 0; i < count; ++i)
    {
        out.writeInt (i + 1);
        out.writeInt (i);
        out.write ("data", 4);
        out.writeInt (0);
        out.writeInt (0);
        out.writeInt (i);
    }
    return out.getMemoryBlock();
}

/** A WAV `LIST` chunk's body of type adtl holding `count` labels. */
inline juce::MemoryBlock labelList (int count)
{
    juce::MemoryOutputStream out;
    out.write ("adtl", 4);
    for (int i = 0; i < count; ++i)
    {
        out.write ("labl", 4);
        out.writeInt (8);
        out.writeInt (i + 1);
        out.write ("name", 4);
    }
    return out.getMemoryBlock();
}

/** A RIFF WAVE file of these chunks (name, body), each padded to an even length. */
inline juce::MemoryBlock riffWave (const std::vector<std::pair<const char*, juce::MemoryBlock>>& chunks)
{
    juce::MemoryOutputStream body;
    body.write ("WAVE", 4);
    for (const auto& [tag, bytes] : chunks)
    {
        body.write (tag, 4);
        body.writeInt ((int) bytes.getSize());
        body << bytes;
        if (bytes.getSize() % 2 != 0)
            body.writeByte (0);
    }
    juce::MemoryOutputStream out;
    out.write ("RIFF", 4);
    out.writeInt ((int) body.getDataSize());
    out << body.getMemoryBlock();
    return out.getMemoryBlock();
}

/** An MPEG-1 Layer III file of `frames` silent mono frames (128 kbit/s, 44.1 kHz, 417 bytes each,
    their side information zero), after a Xing tag frame that says it holds `declaredFrames`. */
inline juce::MemoryBlock mp3WithXingFrames (int frames, std::uint32_t declaredFrames)
{
    juce::MemoryOutputStream out;
    const auto frame = [&out] (const juce::MemoryBlock& body) {
        out.write ("\xff\xfb\x90\xc4", 4);
        out << body;
    };
    juce::MemoryBlock tag (413, true);
    auto* t = static_cast<juce::uint8*> (tag.getData());
    std::memcpy (t + 17, "Xing", 4); // after the 17 bytes of a mono frame's side information
    t[24] = 1;                       // flags: the frame count follows
    t[25] = (juce::uint8) (declaredFrames >> 24);
    t[26] = (juce::uint8) (declaredFrames >> 16);
    t[27] = (juce::uint8) (declaredFrames >> 8);
    t[28] = (juce::uint8) declaredFrames;
    frame (tag);
    const juce::MemoryBlock silence (413, true);
    for (int i = 0; i < frames; ++i)
        frame (silence);
    return out.getMemoryBlock();
}

/** An XML element `tag` with `count` attributes named a0, a1, ... of the value "1", closed on itself
    or holding `content`. */
inline std::string xmlElementWithAttributes (const std::string& tag, int count, const std::string& content = {})
{
    std::string text = "<" + tag;
    text.reserve (text.size() + (size_t) count * 12 + content.size() + tag.size() + 4);
    for (int i = 0; i < count; ++i)
        ((text += " a") += std::to_string (i)) += "=\"1\"";
    if (content.empty())
        return text + "/>";
    return text + ">" + content + "</" + tag + ">";
}

/** A JSON object of `count` keys named k0, k1, ... of the value 1, with `first` (a JSON member,
    or nothing) in front of them. */
inline std::string jsonObjectWithKeys (int count, const std::string& first = {})
{
    std::string text = "{" + first;
    text.reserve (text.size() + (size_t) count * 10 + 2);
    for (int i = 0; i < count; ++i)
        (((text += (i > 0 || ! first.empty()) ? ",\"k" : "\"k") += std::to_string (i)) += "\":1");
    return text + "}";
}

/** A saved-state block as the plug-in stores its state and a sketch file holds it (a magic word,
    the text's length, the text and a zero byte). */
inline juce::MemoryBlock stateBlock (const std::string& xml)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt ((int) xml.size());
    out.write (xml.data(), xml.size());
    out.writeByte (0);
    return out.getMemoryBlock();
}

/** The bytes as the file; the file is returned. */
inline juce::File written (const juce::File& file, const void* data, size_t size)
{
    file.replaceWithData (data, size);
    return file;
}

inline juce::File written (const juce::File& file, const juce::MemoryBlock& bytes)
{
    return written (file, bytes.getData(), bytes.getSize());
}

inline juce::File written (const juce::File& file, const std::string& text)
{
    return written (file, text.data(), text.size());
}
} // namespace glimmerkey::test::outside
