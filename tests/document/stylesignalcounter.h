#pragma once

#include <QMetaMethod>
#include <QObject>
#include <QSignalSpy>

#include <memory>
#include <vector>

// Counts every signal a style object emits, its own and its base classes', so that a test can prove
// that an untouched page or a cancelled dialog announces nothing.
class StyleSignalCounter
{
public:
    explicit StyleSignalCounter(QObject *style)
    {
        for (const QMetaObject *meta = style->metaObject(); meta && meta != &QObject::staticMetaObject;
             meta = meta->superClass()) {
            for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
                if (meta->method(i).methodType() == QMetaMethod::Signal)
                    m_spies.push_back(std::make_unique<QSignalSpy>(style, meta->method(i)));
            }
        }
    }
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
