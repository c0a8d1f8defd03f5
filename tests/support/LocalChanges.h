/*
 * Sums changedLocally emissions across a fixed set of stores, one QSignalSpy each, so a test can
 * check how many local changes, and so sync requests, a step caused.
 */
#pragma once

#include "stores/StoreBase.h"

#include <QSignalSpy>
#include <initializer_list>
#include <memory>
#include <vector>

// Counts the local changes several stores report (changedLocally), together:
// what would schedule a sync.
class LocalChanges
{
public:
    // Spies exist from construction, so only later emissions count.
    explicit LocalChanges(std::initializer_list<StoreBase *> stores)
    {
        for (StoreBase *store : stores)
            m_spies.push_back(std::make_unique<QSignalSpy>(store, &StoreBase::changedLocally));
    }

    int count() const
    {
        int n = 0;
        for (const auto &spy : m_spies)
            n += int(spy->count());
        return n;
    }

    void clear()
    {
        for (const auto &spy : m_spies)
            spy->clear();
    }

private:
    std::vector<std::unique_ptr<QSignalSpy>> m_spies;
};
