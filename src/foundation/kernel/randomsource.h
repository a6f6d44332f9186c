#pragma once

#include <QtGlobal>

class QRandomGenerator;

namespace Velto::Util {

// The program's source of random numbers (free positions of new ideas, scattering, generated names).
// Production code draws from the toolkit's global generator; a test seeds its own sequence so that
// the "random" results repeat. Not for secrets: passwords and keys use QRandomGenerator::system().
class RandomSource
{
public:
    // The generator in use. The global one is thread-safe; a seeded one belongs to the GUI thread.
    static QRandomGenerator *generator();

    // A number in [0, highest), or in [lowest, highest); an empty range gives lowest (or 0).
    static int bounded(int highest);
    static int bounded(int lowest, int highest);
    // A number in [0, 1).
    static double real();

    // Makes every following draw come from a generator seeded with seed. Tests only.
    static void setSeed(quint32 seed);
    // Back to the global generator.
    static void reset();
};

} // namespace Velto::Util
