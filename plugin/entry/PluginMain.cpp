// Entry point of the plug-in (replaced by the real dispatcher).
extern "C" __attribute__((visibility("default"))) int PluginMain(const char*, const char*, void*) { return 0; }
