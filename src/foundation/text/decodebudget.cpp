/*
 * Counts decoded bytes against a limit through a per-thread pointer to the outermost live budget.
 * Budgets and pauses must end in the reverse order of their creation, as local objects do.
 */
#include "foundation/text/decodebudget.h"

#include "foundation/kernel/exception.h"

#include <QCoreApplication>

namespace Velto::UIUtil {

namespace {

thread_local DecodeBudget *runningBudget = nullptr;

} // namespace

DecodeBudget::DecodeBudget()
    : m_outer(runningBudget)
{
    if (!m_outer)
        runningBudget = this;
}

DecodeBudget::~DecodeBudget()
{
    if (!m_outer && runningBudget == this)
        runningBudget = nullptr;
}

void DecodeBudget::charge(qint64 bytes)
{
    DecodeBudget *budget = runningBudget;
    if (!budget || bytes <= 0)
        return;
    // The sum is raised before the test, so once the limit is passed, later charges to this budget
    // throw too.
    budget->m_spent += bytes;
    if (budget->m_spent > maxBytes) {
        throw Util::Exception(QCoreApplication::translate("Velto::UIUtil::DecodeBudget",
            "Read with its embedded files and pictures, the data would take more than %1 MiB of "
            "memory; it is not read.")
                                  .arg(maxBytes / (1024 * 1024)));
    }
}

qint64 DecodeBudget::spent()
{
    return runningBudget ? runningBudget->m_spent : 0;
}

DecodeBudget::Pause::Pause()
    : m_paused(runningBudget)
{
    // A budget made during a pause finds no outer one and counts from zero.
    runningBudget = nullptr;
}

DecodeBudget::Pause::~Pause()
{
    runningBudget = m_paused;
}

} // namespace Velto::UIUtil
