// The synthesiser's MIDI roles: channel 1 shares the 14-voice pool (steals by count, follows its
// own RPN bend range), channels 2 to 15 each own a voice, channel 16 plays the preview voice.
#include "instruments/BuiltInSynth.h"

using namespace glimmerkey::instruments;

// Drops anything that is not a complete channel message: a first byte below 0x80 is data without a
// status, and 0xF0 upwards is a system message. The 7-bit masks keep data1 in 0..127, so it can
// index heldNotes directly.
void BuiltInSynth::handleMidiEvent (const juce::uint8* data, int size) noexcept
{
    if (size < 1 || data[0] < 0x80 || data[0] >= 0xF0)
        return;
    const int type = data[0] & 0xF0;
    const int channel = (data[0] & 0x0F) + 1;
    // Program change and channel pressure carry one data byte, the other channel messages two.
    const int needed = (type == 0xC0 || type == 0xD0) ? 2 : 3;
    if (size < needed)
        return;
    const int data1 = data[1] & 0x7F;
    const int data2 = needed == 3 ? data[2] & 0x7F : 0;

    // Channels 2 to 15 map to voices 0 to 13, so channel 5 plays voice 3; channel 16 maps to index
    // 14, just past the pool.
    if (channel == 1)
        handleChannelOne (type, data1, data2);
    else
        handleMemberChannel (*voices[(size_t) (channel == 16 ? numVoices : channel - 2)], type, data1, data2);
}

void BuiltInSynth::releaseChannelOneVoice (int index) noexcept
{
    voices[(size_t) index]->noteOff();
}

// channelOneNotes links a pool voice to the channel-1 note it plays, -1 meaning none. Expression
// and bend reach only linked voices, so a released note's tail keeps its last values.
void BuiltInSynth::handleChannelOne (int type, int data1, int data2) noexcept
{
    const auto forEachHeld = [this] (auto&& fn) {
        for (int v = 0; v < numVoices; ++v)
            if (channelOneNotes[(size_t) v] >= 0)
                fn (*voices[(size_t) v], v);
    };

    if (type == 0x90 && data2 > 0)
    {
        // The lowest silent voice wins. With none free, the counter picks: at 30 it steals voice 2
        // (30 % 14). It advances on every note-on and wraps at a multiple of 14, which keeps the
        // rotation unbroken.
        int pick = -1;
        for (int v = 0; v < numVoices && pick < 0; ++v)
            if (! voices[(size_t) v]->isSounding())
                pick = v;
        if (pick < 0)
            pick = stealCounter % numVoices;
        stealCounter = (stealCounter + 1) % (numVoices * 1000000);
        auto& v = *voices[(size_t) pick];
        if (v.isSounding())
            releaseChannelOneVoice (pick);
        v.noteOn (data1, data2);
        // A new note brings no wheel message, so it takes over the bend already in force.
        v.setBend (channelOneBend);
        channelOneNotes[(size_t) pick] = data1;
        heldNotes[(size_t) data1].store (true);
        return;
    }
    // A note-on with velocity 0 arrives here too and counts as a note-off. Every voice linked to
    // the note is released, including duplicates from repeated note-ons.
    if (type == 0x80 || type == 0x90)
    {
        for (int v = 0; v < numVoices; ++v)
            if (channelOneNotes[(size_t) v] == data1)
            {
                if (voices[(size_t) v]->isSounding())
                    releaseChannelOneVoice (v);
                channelOneNotes[(size_t) v] = -1;
            }
        heldNotes[(size_t) data1].store (false);
        return;
    }
    if (type == 0xD0)
    {
        forEachHeld ([data1] (SynthVoice& v, int) { v.setPressure (data1 / 127.0); });
        return;
    }
    if (type == 0xE0)
    {
        // 14-bit value centred on 8192: bytes 0 and 96 give 12288, half the upward range, so 6 at
        // a range of 12.
        channelOneBend = ((data1 | (data2 << 7)) - 8192) / 8192.0 * channelOneBendRange;
        forEachHeld ([this] (SynthVoice& v, int) { v.setBend (channelOneBend); });
        return;
    }
    if (type != 0xB0)
        return;
    switch (data1)
    {
        case 10: forEachHeld ([data2] (SynthVoice& v, int) { v.setPanExpression (data2 / 127.0); }); break;
        case 74: forEachHeld ([data2] (SynthVoice& v, int) { v.setSlide (data2 / 127.0); }); break;
        case 101: rpnMsb = data2; break;
        case 100: rpnLsb = data2; break;
        case 6:
            // Data entry counts only while RPN 0,0 is selected. The new range applies from the
            // next wheel message.
            if (rpnMsb == 0 && rpnLsb == 0)
                channelOneBendRange = data2;
            break;
        case 123:
            forEachHeld ([this] (SynthVoice& v, int index) {
                v.clearExpressionFlags();
                v.noteOff();
                channelOneNotes[(size_t) index] = -1;
            });
            for (auto& h : heldNotes)
                h.store (false);
            break;
        case 120:
            // Unlike 123, this reaches every pool voice, linked or not, and the preview voice.
            for (int v = 0; v < numVoices; ++v)
                voices[(size_t) v]->allSoundOff();
            channelOneNotes.fill (-1);
            voices[(size_t) numVoices]->allSoundOff();
            for (auto& h : heldNotes)
                h.store (false);
            break;
        default: break;
    }
}

// The channel alone identifies the voice, so note-offs ignore the note number.
void BuiltInSynth::handleMemberChannel (SynthVoice& v, int type, int data1, int data2) noexcept
{
    switch (type)
    {
        case 0x90:
            if (data2 > 0)
                v.noteOn (data1, data2);
            else
                v.noteOff();
            break;
        case 0x80: v.noteOff(); break;
        case 0xE0: v.setBend (((data1 | (data2 << 7)) - 8192) / 8192.0 * params.memberBendRange.load()); break;
        case 0xD0: v.setPressure (data1 / 127.0); break;
        case 0xB0:
            switch (data1)
            {
                case 74: v.setSlide (data2 / 127.0); break;
                case 10: v.setPanExpression (data2 / 127.0); break;
                case 120: v.allSoundOff(); break;
                case 123: v.noteOff(); break;
                default: break;
            }
            break;
        default: break;
    }
}
