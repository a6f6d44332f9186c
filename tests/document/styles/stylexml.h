#pragma once

// Writing a style or page set-up to text and looking at the elements written, attributes in the
// order they were written (the DOM keeps no attribute order).

#include <QDomDocument>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

struct XmlElement
{
    QString name;
    QVector<QPair<QString, QString>> attributes;

    QStringList attributeNames() const
    {
        QStringList names;
        for (const auto &attribute : attributes)
            names.append(attribute.first);
        return names;
    }
    // A null text for an attribute that was not written.
    QString value(const QString &attributeName) const
    {
        for (const auto &attribute : attributes) {
            if (attribute.first == attributeName)
                return attribute.second;
        }
        return QString();
    }
};

template <class Writable> QString writeToText(Writable &writable)
{
    QString xml;
    QXmlStreamWriter writer(&xml);
    writable.writeXml(&writer);
    return xml;
}

// Every element of the text in document order.
inline QVector<XmlElement> elementsOf(const QString &xml)
{
    QVector<XmlElement> elements;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        XmlElement element { reader.name().toString(), {} };
        for (const QXmlStreamAttribute &attribute : reader.attributes())
            element.attributes.append({ attribute.name().toString(), attribute.value().toString() });
        elements.append(element);
    }
    return elements;
}

// The document element of a text; the element keeps its document alive.
inline QDomElement parseElement(const QString &xml)
{
    QDomDocument document;
    document.setContent(xml, false);
    return document.documentElement();
}

// Counts the emissions of every signal an object declares beyond QObject's own.
#include <QMetaMethod>
#include <QSignalSpy>
#include <memory>
#include <vector>

class AllSignalsSpy
{
public:
    explicit AllSignalsSpy(QObject *object)
    {
        const QMetaObject *meta = object->metaObject();
        for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() == QMetaMethod::Signal)
                m_spies.emplace_back(new QSignalSpy(object, ("2" + method.methodSignature()).constData()));
        }
    }
    int count() const
    {
        int total = 0;
        for (const auto &spy : m_spies)
            total += spy->count();
        return total;
    }
    int signalKinds() const { return int(m_spies.size()); }

private:
    std::vector<std::unique_ptr<QSignalSpy>> m_spies;
};
