/* Defaults of every sanitized program, before ASAN_OPTIONS. The sanitizer's __tls_get_addr hook
   sometimes records a bogus dynamic TLS range for a module the GL driver loads (its verbose log
   shows e.g. "DTLS 19 at 0x000000001a37-…"), and the leak check at exit then faults scanning it.
   Without the hook, dynamic TLS blocks are still reached through the thread's TLS vector, which
   the static TLS scan covers. */
const char* __asan_default_options(void);

const char* __asan_default_options(void)
{
    return "intercept_tls_get_addr=0";
}
