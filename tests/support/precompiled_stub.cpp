// Compiles the shared precompiled header of a group of test binaries.
