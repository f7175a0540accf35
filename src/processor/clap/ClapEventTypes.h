#pragma once

// The event side of the CLAP plug-in ABI (version 1.x), declared here from the public ABI so the
// processor can write CLAP events without the wrapper. Layouts must match the C ABI exactly.
#include <cstdint>

namespace clapabi
{
/** Marks an event as belonging to the core CLAP event space. */
constexpr uint16_t coreEventSpace = 0;

enum EventType : uint16_t
{
    eventNoteOn = 0,
    eventNoteOff = 1,
    eventNoteChoke = 2,
    eventNoteEnd = 3,
    eventNoteExpression = 4,
    eventParamValue = 5,
    eventParamMod = 6,
    eventParamGestureBegin = 7,
    eventParamGestureEnd = 8,
    eventTransport = 9,
    eventMidi = 10,
    eventMidiSysex = 11,
    eventMidi2 = 12,
};

enum NoteExpressionId : int32_t
{
    expressionVolume = 0,
    expressionPan = 1,
    expressionTuning = 2,
    expressionVibrato = 3,
    expressionExpression = 4,
    expressionBrightness = 5,
    expressionPressure = 6,
};

struct EventHeader
{
    uint32_t size;
    uint32_t time;
    uint16_t spaceId;
    uint16_t type;
    uint32_t flags;
};

struct NoteEvent
{
    EventHeader header;
    int32_t noteId;
    int16_t portIndex;
    int16_t channel;
    int16_t key;
    double velocity;
};

struct NoteExpressionEvent
{
    EventHeader header;
    int32_t expressionId;
    int32_t noteId;
    int16_t portIndex;
    int16_t channel;
    int16_t key;
    double value;
};

struct ParamValueEvent
{
    EventHeader header;
    uint32_t paramId;
    void* cookie;
    int32_t noteId;
    int16_t portIndex;
    int16_t channel;
    int16_t key;
    double value;
};

struct ParamGestureEvent
{
    EventHeader header;
    uint32_t paramId;
};

enum TransportFlags : uint32_t
{
    transportHasTempo = 1u << 0,
    transportHasBeatsTimeline = 1u << 1,
    transportHasSecondsTimeline = 1u << 2,
    transportHasTimeSignature = 1u << 3,
    transportIsPlaying = 1u << 4,
    transportIsRecording = 1u << 5,
    transportIsLoopActive = 1u << 6,
    transportIsWithinPreRoll = 1u << 7,
};

/** Beat and second positions are fixed point with 31 fractional bits. */
constexpr double fixedPointFactor = 2147483648.0;

struct TransportEvent
{
    EventHeader header;
    uint32_t flags;
    int64_t songPosBeats;
    int64_t songPosSeconds;
    double tempo;
    double tempoIncrement;
    int64_t loopStartBeats;
    int64_t loopEndBeats;
    int64_t loopStartSeconds;
    int64_t loopEndSeconds;
    int64_t barStart;
    int32_t barNumber;
    uint16_t timeSigNumerator;
    uint16_t timeSigDenominator;
};

struct MidiEvent
{
    EventHeader header;
    uint16_t portIndex;
    uint8_t data[3];
};

struct MidiSysexEvent
{
    EventHeader header;
    uint16_t portIndex;
    const uint8_t* buffer;
    uint32_t size;
};

struct InputEvents
{
    void* context;
    uint32_t (*size) (const InputEvents*);
    const EventHeader* (*get) (const InputEvents*, uint32_t index);
};

struct OutputEvents
{
    void* context;
    bool (*tryPush) (const OutputEvents*, const EventHeader*);
};
} // namespace clapabi
