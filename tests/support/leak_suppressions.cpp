// Leaks the sanitized build's leak checker does not report in the tests:
// fontconfig keeps parts of the character sets of the patterns it matches
// (the display's font fallback asks it for a font holding a character), and
// frees them only at its own end, which no program calls.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif
