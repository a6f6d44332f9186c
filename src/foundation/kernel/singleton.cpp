#include "foundation/kernel/singleton.h"

#include <vector>

namespace Velto::Util {

namespace {

// Entries are appended in order of construction and never moved, so a higher index is a younger
// instance; a destroyed instance leaves a null entry. The registry lives until the process ends.
std::vector<Singleton *> *registry = nullptr;

// Index of the youngest living instance, or -1.
long youngestLiving()
{
    if (!registry)
        return -1;
    for (long i = long(registry->size()) - 1; i >= 0; --i) {
        if ((*registry)[std::size_t(i)])
            return i;
    }
    return -1;
}

} // namespace

Singleton::Singleton()
{
    if (!registry)
        registry = new std::vector<Singleton *>;
    registry->push_back(this);
}

Singleton::~Singleton()
{
    if (!registry)
        return;
    for (Singleton *&entry : *registry) {
        if (entry == this)
            entry = nullptr;
    }
}

void Singleton::destroyAll()
{
    // Indices rather than iterators: clean-up may construct services and grow the registry.
    for (long i = youngestLiving(); i >= 0; i = youngestLiving()) {
        (*registry)[std::size_t(i)]->cleanUp();
        // cleanUp() may have destroyed the instance itself, which nulls its entry.
        if (Singleton *instance = (*registry)[std::size_t(i)])
            delete instance;
    }
}

} // namespace Velto::Util
