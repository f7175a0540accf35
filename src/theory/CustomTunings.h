#pragma once

#include "theory/TuningDefinition.h"

#include <juce_core/juce_core.h>

#include <optional>

namespace glimmerkey::theory
{
// The user's custom tunings: one single-line JSON file (.gktune) per tuning in the "tunings"
// folder of the per-user data folder, plus the import of Scala scale files.

/** The tunings folder, created on demand. */
juce::File tuningsFolder();

/** The file name a tuning's name maps to: the characters space / \ : * ? " < > | and control
    characters become "_", as does a leading dot; the name is cut to its first 120 bytes (whole
    characters), so that every name saves beside its temporary, and ".gktune" follows. */
juce::String customTuningFileName (const juce::String& tuningName);

/** The JSON text stored for a definition (one line). */
juce::String customTuningToJson (const TuningDefinition& definition);

/** Reads one custom-tuning text; nothing when it is not JSON. */
std::optional<TuningDefinition> customTuningFromJson (const juce::String& text);

/** Saves a definition. A definition loaded from a file (tuningFilePath inside the folder)
    replaces that file; otherwise the file named after it is used, and when that file already
    holds a different tuning a free name with a numeric suffix is taken instead of overwriting
    it. Returns the file written, or an empty file on failure. */
juce::File saveCustomTuning (const TuningDefinition& definition);

/** Every *.gktune of the folder, sorted by file name, each with its tuningFilePath set.
    Unreadable, oversized, hidden and non-JSON files are skipped. */
std::vector<TuningDefinition> loadCustomTunings();

/** Deletes the file a loaded custom tuning came from. Built-in definitions and paths outside
    the tunings folder are refused. */
bool deleteCustomTuning (const TuningDefinition& definition);

/** Reads a Scala scale file; the name defaults to the file's base name, and a description of more
    than 20,000 characters is cut to them for the name (`notice`, when given, then says so). A result
    without scaleCents held no readable pitch, or more degrees than a tuning may have (`problem`
    says so): show scalaRefusalText and keep nothing. */
TuningDefinition loadScalaFile (const juce::File& file, juce::String* problem = nullptr, juce::String* notice = nullptr);

/** "Not a readable Scala file: <file name>", and the problem in brackets when there is one. */
juce::String scalaRefusalText (const juce::File& file, const juce::String& problem = {});

/** The outcome of importing a Scala file as a custom tuning. */
struct ScalaImport
{
    bool ok = false;
    juce::String message;          ///< the refusal text when not ok
    juce::String notice;           ///< what the reading changed (a name cut short), to tell the user
    TuningDefinition definition;   ///< the saved tuning (with its tuningFilePath) when ok
};

/** Reads a Scala file and saves it as a custom tuning. A file without a readable pitch is
    refused with scalaRefusalText and nothing is stored; a failed save is reported too. */
ScalaImport importScalaFile (const juce::File& file);
} // namespace glimmerkey::theory
