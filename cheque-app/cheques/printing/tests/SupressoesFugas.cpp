// Leak-checker suppressions: the font library that Qt loads keeps its
// caches until exit. Only outside libraries are named.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
