/*
 * Declares the structs of data and function pointers through which host and plug-in call each
 * other. A host starts at PluginEntry, gets the PluginFactory from it and creates a Plugin,
 * handing over its own Host. From then on each side asks the other's getExtension for further
 * tables by id: those named Plugin hold what the host calls, those named Host what the plug-in
 * calls. Outside PluginEntry, the function pointers take the object they act on as first argument,
 * since C has no member functions.
 */
#pragma once

// The plug-in side of the CLAP ABI (version 1.x): entry, factory, plug-in, host and the
// extensions this plug-in implements or uses, declared from the public ABI. Layouts must match
// the C ABI exactly; names are this project's own.
#include "processor/clap/ClapEventTypes.h"

#include <cstdint>

namespace clapabi
{
struct Version
{
    uint32_t major, minor, revision;
};

/** The ABI version this plug-in is written against. */
constexpr Version abiVersion { 1, 1, 7 };

// Only the major number counts: 1.0.0 and 2.0.0 pass, 0.26.0 does not. createPlugin() refuses a
// host that fails this test.
inline bool isCompatible (const Version& v) noexcept { return v.major >= 1; }

// Has all bits set and means "no id", so no port or parameter may use it as its own.
constexpr uint32_t invalidId = 0xffffffffu;
// The sizes count the terminating zero, leaving 255 bytes for a name. They are part of the struct
// layouts: another value would move the fields behind the arrays.
constexpr uint32_t nameSize = 256;
constexpr uint32_t pathSize = 1024;

constexpr const char* pluginFactoryId = "clap.plugin-factory";
constexpr const char* extAudioPorts = "clap.audio-ports";
constexpr const char* extNotePorts = "clap.note-ports";
constexpr const char* extParams = "clap.params";
constexpr const char* extState = "clap.state";
constexpr const char* extLatency = "clap.latency";
constexpr const char* extGui = "clap.gui";
constexpr const char* extPosixFdSupport = "clap.posix-fd-support";
constexpr const char* extTimerSupport = "clap.timer-support";
constexpr const char* extThreadCheck = "clap.thread-check";
constexpr const char* windowApiX11 = "x11";

struct PluginDescriptor
{
    Version clapVersion;
    const char* id;
    const char* name;
    const char* vendor;
    const char* url;
    const char* manualUrl;
    const char* supportUrl;
    const char* version;
    const char* description;
    // No length is stored; a nullptr entry ends the array.
    const char* const* features;
};

struct Host;

struct AudioBuffer
{
    // The samples come in one of the two formats, as data32[channel][frame] or
    // data64[channel][frame]; check which pointer is set before reading.
    float** data32;
    double** data64;
    uint32_t channelCount;
    uint32_t latency;
    // Bit n says that channel n holds one value for the whole block: 2 (binary 10) marks channel 1
    // alone. The samples are still there to read.
    uint64_t constantMask;
};

struct Process
{
    int64_t steadyTime;
    uint32_t framesCount;
    // May be null, when the host has no transport to report.
    const TransportEvent* transport;
    const AudioBuffer* audioInputs;
    AudioBuffer* audioOutputs;
    uint32_t audioInputsCount;
    uint32_t audioOutputsCount;
    const InputEvents* inEvents;
    const OutputEvents* outEvents;
};

// The type is fixed to int32_t to match what process() returns. Zero is the error value, so a
// plain return 0 does not mean success.
enum ProcessStatus : int32_t
{
    processError = 0,
    processContinue = 1,
    processContinueIfNotQuiet = 2,
    processTail = 3,
    processSleep = 4,
};

struct Plugin
{
    const PluginDescriptor* desc;
    void* pluginData;
    bool (*init) (const Plugin*);
    void (*destroy) (const Plugin*);
    bool (*activate) (const Plugin*, double sampleRate, uint32_t minFrames, uint32_t maxFrames);
    void (*deactivate) (const Plugin*);
    bool (*startProcessing) (const Plugin*);
    void (*stopProcessing) (const Plugin*);
    void (*reset) (const Plugin*);
    int32_t (*process) (const Plugin*, const Process*);
    const void* (*getExtension) (const Plugin*, const char* id);
    void (*onMainThread) (const Plugin*);
};

struct Host
{
    Version clapVersion;
    void* hostData;
    const char* name;
    const char* vendor;
    const char* url;
    const char* version;
    const void* (*getExtension) (const Host*, const char* id);
    void (*requestRestart) (const Host*);
    void (*requestProcess) (const Host*);
    // Asks the host to call onMainThread() soon, which is how work noticed on the audio thread can
    // reach the main thread.
    void (*requestCallback) (const Host*);
};

struct PluginFactory
{
    uint32_t (*getPluginCount) (const PluginFactory*);
    const PluginDescriptor* (*getPluginDescriptor) (const PluginFactory*, uint32_t index);
    const Plugin* (*createPlugin) (const PluginFactory*, const Host*, const char* pluginId);
};

struct PluginEntry
{
    Version clapVersion;
    bool (*init) (const char* pluginPath);
    void (*deinit)();
    const void* (*getFactory) (const char* factoryId);
};

// Audio ports
enum AudioPortFlags : uint32_t
{
    audioPortIsMain = 1u << 0,
};

struct AudioPortInfo
{
    uint32_t id;
    char name[nameSize];
    uint32_t flags;
    uint32_t channelCount;
    const char* portType;
    // Names the port of the other direction that may share its buffer with this one, or invalidId
    // when there is none.
    uint32_t inPlacePair;
};

struct PluginAudioPorts
{
    uint32_t (*count) (const Plugin*, bool isInput);
    bool (*get) (const Plugin*, uint32_t index, bool isInput, AudioPortInfo*);
};

// Note ports
enum NoteDialect : uint32_t
{
    dialectClap = 1u << 0,
    dialectMidi = 1u << 1,
    dialectMidiMpe = 1u << 2,
    dialectMidi2 = 1u << 3,
};

struct NotePortInfo
{
    uint32_t id;
    // A set of NoteDialect bits, for example dialectClap | dialectMidi = 3, while preferredDialect
    // holds just one of them.
    uint32_t supportedDialects;
    uint32_t preferredDialect;
    char name[nameSize];
};

struct PluginNotePorts
{
    uint32_t (*count) (const Plugin*, bool isInput);
    bool (*get) (const Plugin*, uint32_t index, bool isInput, NotePortInfo*);
};

enum NotePortRescanFlags : uint32_t
{
    notePortsRescanAll = 1u << 0, // only while the plug-in is inactive
    notePortsRescanNames = 1u << 1,
};

struct HostNotePorts
{
    uint32_t (*supportedDialects) (const Host*);
    void (*rescan) (const Host*, uint32_t flags);
};

// Parameters
enum ParamInfoFlags : uint32_t
{
    // The bit positions come from the ABI and leave a gap: 1u << 1 is not declared here, so do not
    // renumber them in sequence.
    paramIsStepped = 1u << 0,
    paramIsHidden = 1u << 2,
    paramIsReadOnly = 1u << 3,
    paramIsBypass = 1u << 4,
    paramIsAutomatable = 1u << 5,
};

struct ParamInfo
{
    uint32_t id;
    uint32_t flags;
    // An opaque pointer of the plug-in's; the host may hand it back with parameter events to save
    // a lookup by id.
    void* cookie;
    char name[nameSize];
    char module[pathSize];
    double minValue;
    double maxValue;
    double defaultValue;
};

struct PluginParams
{
    uint32_t (*count) (const Plugin*);
    bool (*getInfo) (const Plugin*, uint32_t index, ParamInfo*);
    bool (*getValue) (const Plugin*, uint32_t id, double* value);
    bool (*valueToText) (const Plugin*, uint32_t id, double value, char* buffer, uint32_t capacity);
    bool (*textToValue) (const Plugin*, uint32_t id, const char* text, double* value);
    void (*flush) (const Plugin*, const InputEvents*, const OutputEvents*);
};

enum ParamRescanFlags : uint32_t
{
    rescanValues = 1u << 0,
    rescanText = 1u << 1,
    rescanInfo = 1u << 2,
    rescanAll = 1u << 3,
};

struct HostParams
{
    void (*rescan) (const Host*, uint32_t flags);
    void (*clear) (const Host*, uint32_t id, uint32_t flags);
    void (*requestFlush) (const Host*);
};

// State
struct InputStream
{
    void* context;
    // Returns the bytes read, 0 at the end and -1 on failure. It may deliver fewer than asked for,
    // so a caller has to loop.
    int64_t (*read) (const InputStream*, void* buffer, uint64_t size);
};

struct OutputStream
{
    void* context;
    int64_t (*write) (const OutputStream*, const void* buffer, uint64_t size);
};

struct PluginState
{
    bool (*save) (const Plugin*, const OutputStream*);
    bool (*load) (const Plugin*, const InputStream*);
};

struct HostState
{
    void (*markDirty) (const Host*);
};

// Latency
struct PluginLatency
{
    uint32_t (*get) (const Plugin*);
};

struct HostLatency
{
    void (*changed) (const Host*);
};

// GUI
struct Window
{
    // Tells which union member is valid; with windowApiX11 it is x11. Reading another gives
    // meaningless bits.
    const char* api;
    union
    {
        void* cocoa;
        unsigned long x11;
        void* win32;
        void* ptr;
    };
};

struct GuiResizeHints
{
    bool canResizeHorizontally;
    bool canResizeVertically;
    bool preserveAspectRatio;
    uint32_t aspectRatioWidth;
    uint32_t aspectRatioHeight;
};

struct PluginGui
{
    bool (*isApiSupported) (const Plugin*, const char* api, bool isFloating);
    bool (*getPreferredApi) (const Plugin*, const char** api, bool* isFloating);
    bool (*create) (const Plugin*, const char* api, bool isFloating);
    void (*destroy) (const Plugin*);
    bool (*setScale) (const Plugin*, double scale);
    bool (*getSize) (const Plugin*, uint32_t* width, uint32_t* height);
    bool (*canResize) (const Plugin*);
    bool (*getResizeHints) (const Plugin*, GuiResizeHints*);
    // Changes a proposed size in place to one the editor accepts, without applying it; setSize()
    // does that.
    bool (*adjustSize) (const Plugin*, uint32_t* width, uint32_t* height);
    bool (*setSize) (const Plugin*, uint32_t width, uint32_t height);
    bool (*setParent) (const Plugin*, const Window*);
    bool (*setTransient) (const Plugin*, const Window*);
    void (*suggestTitle) (const Plugin*, const char* title);
    bool (*show) (const Plugin*);
    bool (*hide) (const Plugin*);
};

struct HostGui
{
    void (*resizeHintsChanged) (const Host*);
    bool (*requestResize) (const Host*, uint32_t width, uint32_t height);
    bool (*requestShow) (const Host*);
    bool (*requestHide) (const Host*);
    // With wasDestroyed true the window is already gone, and the host answers with
    // PluginGui::destroy().
    void (*closed) (const Host*, bool wasDestroyed);
};

// Posix file descriptors and timers
enum PosixFdFlags : uint32_t
{
    fdRead = 1u << 0,
    fdWrite = 1u << 1,
    fdError = 1u << 2,
};

struct PluginPosixFdSupport
{
    void (*onFd) (const Plugin*, int fd, uint32_t flags);
};

struct HostPosixFdSupport
{
    bool (*registerFd) (const Host*, int fd, uint32_t flags);
    bool (*modifyFd) (const Host*, int fd, uint32_t flags);
    bool (*unregisterFd) (const Host*, int fd);
};

struct PluginTimerSupport
{
    void (*onTimer) (const Plugin*, uint32_t timerId);
};

struct HostTimerSupport
{
    // Writes the new timer's id to *timerId. Keep it: onTimer() reports by that id and
    // unregisterTimer() needs it.
    bool (*registerTimer) (const Host*, uint32_t periodMs, uint32_t* timerId);
    bool (*unregisterTimer) (const Host*, uint32_t timerId);
};

struct HostThreadCheck
{
    bool (*isMainThread) (const Host*);
    bool (*isAudioThread) (const Host*);
};
} // namespace clapabi
