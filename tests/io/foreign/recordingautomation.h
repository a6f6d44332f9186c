#pragma once

// An automation object that records every call as "path.Member(arguments)" and answers by script:
// sub-objects are new recording objects named by their path ("Word.Documents.Add"), unless the script
// makes that path (or its n-th call, "path#n") answer null, optionally with a reported failure.
// A property answers the next value of its sequence while one is left, else its fixed value.

#include "platform/office/automationobject.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>

struct AutomationScript
{
    QStringList calls;
    QSet<QString> nulls;
    QHash<QString, QString> failures;
    QHash<QString, QVariant> properties;
    QHash<QString, QVariantList> sequences;
    QHash<QString, int> counts;
    int created = 0;
    // Answers of calls and property reads by path, where a test needs them to change; an invalid
    // answer falls back to the fixed ones.
    std::function<QVariant(const QString &call, const QVariantList &arguments)> answer;
};

class RecordingAutomation : public Velto::Platform::AutomationObject
{
public:
    RecordingAutomation(std::shared_ptr<AutomationScript> script, const QString &path)
        : m_script(std::move(script))
        , m_path(path)
    {
        ++m_script->created;
    }

    QString path() const { return m_path; }

    AutomationObject *querySubObject(const char *name, const QVariantList &arguments = {}) override
    {
        const QString call = record(name, arguments);
        return answersNull(call) ? nullptr : new RecordingAutomation(m_script, call);
    }
    QVariant dynamicCall(const char *name, const QVariantList &arguments = {}) override
    {
        const QString call = record(name, arguments);
        if (answersNull(call))
            return QVariant();
        if (m_script->answer) {
            const QVariant answer = m_script->answer(call, arguments);
            if (answer.isValid())
                return answer;
        }
        // A save writes a file, as the program would.
        if (call.endsWith(QLatin1String(".SaveAs")) && !arguments.isEmpty()) {
            QFile file(arguments.at(0).toString());
            if (file.open(QIODevice::WriteOnly))
                file.write("saved");
        }
        return QVariant(true);
    }
    QVariant property(const char *name) override
    {
        const QString call = record(name, {});
        QVariantList &sequence = m_script->sequences[call];
        if (!sequence.isEmpty())
            return sequence.takeFirst();
        if (m_script->answer) {
            const QVariant answer = m_script->answer(call, {});
            if (answer.isValid())
                return answer;
        }
        return m_script->properties.value(call, 0);
    }
    bool setProperty(const char *name, const QVariant &value) override
    {
        record(name, { value });
        return true;
    }

private:
    QString record(const char *name, const QVariantList &arguments)
    {
        QString member = QString::fromLatin1(name);
        member = member.left(member.indexOf(QLatin1Char('('))).trimmed();
        QStringList texts;
        for (const QVariant &argument : arguments) {
            if (auto *object = dynamic_cast<RecordingAutomation *>(argument.value<QObject *>()))
                texts << QLatin1Char('@') + object->path();
            else if (argument.type() == QVariant::Bool)
                texts << (argument.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
            else
                texts << argument.toString();
        }
        const QString call = m_path + QLatin1Char('.') + member;
        m_script->calls << call + QLatin1Char('(') + texts.join(QLatin1Char(',')) + QLatin1Char(')');
        return call;
    }
    bool answersNull(const QString &call)
    {
        const int n = ++m_script->counts[call];
        const QString nth = call + QLatin1Char('#') + QString::number(n);
        if (!m_script->nulls.contains(call) && !m_script->nulls.contains(nth))
            return false;
        const QString failure = m_script->failures.value(call);
        if (!failure.isEmpty())
            emit exception(-5, QStringLiteral("Script"), failure, QString());
        return true;
    }

    std::shared_ptr<AutomationScript> m_script;
    QString m_path;
};
