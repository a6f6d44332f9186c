/*
 * Attaches one QSignalSpy to each signal declared by a style's class or its bases below QObject,
 * so that a test can read the emissions as a single total.
 */
#pragma once

#include <QMetaMethod>
#include <QObject>
#include <QSignalSpy>

#include <memory>
#include <vector>

// Counts every change signal a style emits.
class StyleSignalCounter
{
public:
    explicit StyleSignalCounter(QObject *style)
    {
        const QMetaObject *meta = style->metaObject();
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            if (meta->method(i).methodType() == QMetaMethod::Signal)
                m_spies.push_back(std::make_unique<QSignalSpy>(style, meta->method(i)));
        }
        // methodOffset() leaves out inherited methods, so each base class needs its own pass.
        // Stopping before QObject keeps destroyed and objectNameChanged out of the total.
        for (const QMetaObject *base = meta->superClass(); base && base != &QObject::staticMetaObject;
             base = base->superClass()) {
            for (int i = base->methodOffset(); i < base->methodCount(); ++i) {
                if (base->method(i).methodType() == QMetaMethod::Signal)
                    m_spies.push_back(std::make_unique<QSignalSpy>(style, base->method(i)));
            }
        }
    }
    // The total runs from construction and is never reset, so compare two readings to measure one
    // step.
    int count() const
    {
        int total = 0;
        for (const auto &spy : m_spies)
            total += spy->count();
        return total;
    }

private:
    std::vector<std::unique_ptr<QSignalSpy>> m_spies;
};
