// The guarded reader itself may make the library's readers.
auto* reader = format->createReaderFor (stream, true);
