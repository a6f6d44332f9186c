#include "foundation/kernel/hugepageheap.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/prctl.h>
#include <unistd.h>

namespace Velto::Util {

namespace {

const char HugePageKey[] = "glibc.malloc.hugetlb";

// "always" or "madvise" is marked in brackets when the kernel hands out huge pages on request.
bool kernelOffersHugePages()
{
    std::FILE *file = std::fopen("/sys/kernel/mm/transparent_hugepage/enabled", "r");
    if (!file)
        return false;
    char line[128] = {};
    const bool read = std::fgets(line, sizeof line, file) != nullptr;
    std::fclose(file);
    return read && (std::strstr(line, "[always]") || std::strstr(line, "[madvise]"));
}

} // namespace

const char *hugePageTunables(const char *current, char *buffer, unsigned long bufferSize)
{
    if (current && std::strstr(current, HugePageKey))
        return "";
    const int written = current && *current
        ? std::snprintf(buffer, bufferSize, "%s:%s=1", current, HugePageKey)
        : std::snprintf(buffer, bufferSize, "%s=1", HugePageKey);
    return written > 0 && static_cast<unsigned long>(written) < bufferSize ? buffer : "";
}

void restartWithHugePageHeap(char **argv)
{
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 35))
    if (!argv || !argv[0] || !kernelOffersHugePages())
        return;
    char buffer[4096];
    const char *tunables = hugePageTunables(std::getenv("GLIBC_TUNABLES"), buffer, sizeof buffer);
    if (!*tunables) {
        // Restarted (or started with the choice made): the kernel named the process after
        // /proc/self/exe; give it back the name it was started under, which tools like pgrep look for.
        const char *slash = std::strrchr(argv[0], '/');
        prctl(PR_SET_NAME, slash ? slash + 1 : argv[0], 0, 0, 0);
        return;
    }
    if (setenv("GLIBC_TUNABLES", tunables, 1) != 0)
        return;
    // argv[0] is kept: it names the product variant.
    execv("/proc/self/exe", argv);
    // The restart failed; the program runs as it is. The setting stays in the environment so that a
    // restart is not tried again by anything this process starts.
#else
    (void)argv;
#endif
}

} // namespace Velto::Util
