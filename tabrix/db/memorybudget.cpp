#include "db/memorybudget.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

namespace tabrix::db {

namespace {

std::size_t physicalMemory() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    return pages > 0 && pageSize > 0
               ? static_cast<std::size_t>(pages) * static_cast<std::size_t>(pageSize)
               : std::size_t{4} << 30;
}

std::size_t limitOf(int resource) {
    rlimit limit{};
    if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return SIZE_MAX;
    }
    return static_cast<std::size_t>(limit.rlim_cur);
}

QString sizeText(std::size_t bytes) {
    constexpr double kKilo = 1024.0;
    if (bytes < (std::size_t{1} << 20)) {
        return QString::number(static_cast<double>(bytes) / kKilo, 'f', 0) + QStringLiteral(" KB");
    }
    if (bytes < (std::size_t{1} << 30)) {
        return QString::number(static_cast<double>(bytes) / (kKilo * kKilo), 'f', 0) +
               QStringLiteral(" MB");
    }
    return QString::number(static_cast<double>(bytes) / (kKilo * kKilo * kKilo), 'f', 1) +
           QStringLiteral(" GB");
}

}  // namespace

std::size_t machineMemoryBudget() {
    static const std::size_t budget =
        std::min({physicalMemory(), limitOf(RLIMIT_AS), limitOf(RLIMIT_DATA)}) / 2;
    return budget;
}

QString memoryStopNotice(qsizetype rows, std::size_t budget) {
    return QStringLiteral("Stopped after ") + QString::number(rows) +
           QStringLiteral(" rows: the result needs more memory than ") + sizeText(budget);
}

}  // namespace tabrix::db
