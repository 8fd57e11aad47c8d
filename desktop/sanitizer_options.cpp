// In the sanitizer build: SDL loads the GL driver and unloads it when the window goes, and what the
// driver kept is then reported from a module that is gone, which no suppression can name. Leak checks
// stay on for everything that opens no window (the engine's and the framework's tests); bad addresses,
// freed memory and undefined behaviour are checked here as everywhere.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
#endif
