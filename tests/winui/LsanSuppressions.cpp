// Leaks that are not ours, for the sanitizer build of the widget tests:
// fontconfig keeps a cache for the life of the process that it never frees,
// and the D-Bus library (used by Qt when a session bus is there) keeps its
// connection's buffers until exit.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n";
}
