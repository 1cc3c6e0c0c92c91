#include "core/LibraryNoise.h"

#include <alsa/asoundlib.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace platform::core {
namespace {

std::atomic<bool> g_debug{false};

// ALSA reports every configuration it cannot open (no sound card, no
// PulseAudio) on standard error, even when SDL goes on with another audio
// driver. With diagnostics on, the lines read as ALSA's own handler writes
// them.
void AlsaMessage(const char* file, int line, const char* function, int error, const char* format, ...) {
    if (!g_debug.load(std::memory_order_relaxed)) return;
    std::fprintf(stderr, "ALSA lib %s:%i:(%s) ", file, line, function);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    if (error) std::fprintf(stderr, ": %s", snd_strerror(error));
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

}  // namespace

void QuietLibraryNoise(bool debug) {
    g_debug = debug;
    // SDL loads libasound by its file name, which finds this same library:
    // the handler is set for it too.
    static std::once_flag installed;
    std::call_once(installed, [] { snd_lib_error_set_handler(AlsaMessage); });
}

}  // namespace platform::core
