// Leak checking of the widget test programs under the address sanitizer: the
// system's font configuration library keeps a font pattern for the life of the
// process that nothing frees, and the D-Bus library (used by Qt's accessibility
// and theme code when a session bus is there) keeps its connection's buffers
// until exit. Neither is ours to fix. Everything else is checked.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n";
}
