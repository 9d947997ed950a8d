/* The managed runtime's own start and stop, made as the player makes them: the same folders,
 * defaults, configuration, debug-symbol support, root domain and runtime version, then the
 * shut-down mark and an exit without waiting for the runtime's threads. The start-up benchmark
 * adds it to the bare EGL program as the player's floor. Argument: the Data folder. */
#include <mono/jit/jit.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/mono-config.h>
#include <mono/metadata/mono-debug.h>
#include <mono/metadata/threads.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

void mono_set_defaults(int verboseLevel, uint32_t optimizations);
uint32_t mono_parse_default_optimizations(const char* options);
void mono_runtime_set_shutting_down(void);

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "usage: %s DATA_FOLDER\n", argv[0]);
        return 2;
    }
    char managed[4096];
    snprintf(managed, sizeof(managed), "%s/Managed", argv[1]);
    setenv("MONO_THREADS_SUSPEND", "preemptive", 0);
    mono_set_dirs("/usr/lib", "/etc");
    mono_set_assemblies_path(managed);
    mono_set_defaults(0, mono_parse_default_optimizations("ssa"));
    mono_config_parse(NULL);
    mono_debug_init(MONO_DEBUG_FORMAT_MONO);
    MonoDomain* domain = mono_jit_init_version("Orvik Root Domain", "v4.0.30319");
    if (domain == NULL)
        return 1;
    mono_thread_set_main(mono_thread_current());
    mono_runtime_set_shutting_down();
    printf("started\n");
    fflush(NULL);
    _exit(0);
}
