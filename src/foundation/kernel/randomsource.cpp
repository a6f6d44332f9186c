/*
 * Draws from the generator chosen at the moment of the call: the one setSeed() created, or the
 * global one when there is none.
 */
#include "foundation/kernel/randomsource.h"

#include <QRandomGenerator>
#include <memory>

namespace Velto::Util {

namespace {

std::unique_ptr<QRandomGenerator> &seeded()
{
    static std::unique_ptr<QRandomGenerator> generator;
    return generator;
}

} // namespace

QRandomGenerator *RandomSource::generator()
{
    const auto &own = seeded();
    return own ? own.get() : QRandomGenerator::global();
}

int RandomSource::bounded(int highest)
{
    return highest > 0 ? generator()->bounded(highest) : 0;
}

int RandomSource::bounded(int lowest, int highest)
{
    // bounded(5, 5) answers 5 without drawing, so a seeded sequence does not advance.
    return highest > lowest ? generator()->bounded(lowest, highest) : lowest;
}

double RandomSource::real()
{
    return generator()->generateDouble();
}

void RandomSource::setSeed(quint32 seed)
{
    // Deletes any earlier seeded generator, so a pointer obtained from generator() before this
    // call must not be used afterwards.
    seeded() = std::make_unique<QRandomGenerator>(seed);
}

void RandomSource::reset()
{
    seeded().reset();
}

} // namespace Velto::Util
