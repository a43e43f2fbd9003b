// The payload's two interop libraries of the media player component: placeholders that only
// name themselves.
#ifndef KO_INTEROP_NAME
#define KO_INTEROP_NAME "interop"
#endif

extern "C" __attribute__((visibility("default"))) const char* korvell_interop_name() {
    return KO_INTEROP_NAME;
}
