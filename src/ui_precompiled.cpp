// Compiles the window files' shared precompiled header.
