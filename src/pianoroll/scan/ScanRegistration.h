#pragma once

namespace glimmerkey::pianoroll
{
struct RollRegistries;

/** The scan layers' window side: the "Scan Audio" card and the spectrogram layers' painting. */
void registerScan (RollRegistries& r);
} // namespace glimmerkey::pianoroll
