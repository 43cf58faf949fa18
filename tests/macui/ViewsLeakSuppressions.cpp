// Leak checking of the widget test programs under the address sanitizer: the
// system's font configuration library keeps a font pattern for the life of the
// process that nothing frees, which is not ours to fix. Everything else is checked.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
