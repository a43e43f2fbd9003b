// The payload's library of the main program: names its version.
extern "C" __attribute__((visibility("default"))) const char* korvell_library_version() {
    return "Korvell 2 library 2.0";
}
