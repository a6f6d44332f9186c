#pragma once

// Base of the document styles. A style is one XML element named after its class, whose first
// attributes are "version", "name" and "description"; each style adds its own attributes (and
// children) and announces every effective change of a setting by its own signal.

#include "foundation/kernel/versionid.h"

#include <functional>

#include <QObject>
#include <QString>

class QDomElement;
class QDomNode;
class QXmlStreamWriter;

namespace Velto::Document {

class StyleBase : public QObject
{
    Q_OBJECT

public:
    // Bits that choose styles when document settings are read, written or copied.
    enum StyleMask
    {
        IdeaMapStyleMask = 1,
        TextViewStyleMask = 2,
        BibStyleMask = 4,
        PresentationStyleMask = 8,
        TOCStyleMask = 16,
        ImageStyleMask = 32,
        WebExportStyleMask = 64,
        TestCoachStyleMask = 128,
        TableStyleMask = 256,
        AllStylesMask = 511
    };

    // Style texts nested deeper than this are refused before they are parsed: the tree parser
    // and the readers recurse once per level.
    static constexpr int maxStyleTextDepth = 256;

    StyleBase(QObject *parent, const QString &name, const QString &description);
    ~StyleBase() override;

    QString name() const { return m_name; }
    QString description() const { return m_description; }
    Util::VersionId storedVersion() const { return m_storedVersion; }

    // Reads the style's element: the node itself when it is that element, otherwise its children.
    virtual void readXml(const QDomNode &node);
    virtual void writeXml(QXmlStreamWriter *writer);
    virtual bool matches(const QDomNode &node);
    virtual void writeAttributes(QXmlStreamWriter *writer);
    virtual void writeChildren(QXmlStreamWriter *writer);
    // Reads name and description; overrides read their own element and then their children.
    virtual bool readAttributes(const QDomNode &node);
    virtual QString elementName() const = 0;
    virtual Util::VersionId version() const = 0;

    // Copies name and description; a null source changes nothing.
    void assignBase(const StyleBase *other);
    // Reads the style's element from a text; a text that is not well-formed XML, or is nested too
    // deep, changes nothing.
    void readFromXmlText(const QString &xml);

    // The version of the first element named tag at or below the node; 0.0.0 when none has one.
    static Util::VersionId versionOfElement(const QDomNode &node, const QString &tag);

signals:
    void nameChanged(const QString &name);
    void descriptionChanged(const QString &description);

public slots:
    void setName(const QString &n);
    void setDescription(const QString &d);

protected:
    // Stores the value when it differs; true when it changed, so the caller emits its signal.
    template <typename T, typename V> static bool changeValue(T &field, const V &value)
    {
        if (field == value)
            return false;
        field = value;
        return true;
    }

    // The body of the overrides of readAttributes: when the node is the style's element, reads name
    // and description and then, through readOwn, the style's own attributes; then gives every child
    // to readAttributes while the readings succeed.
    bool readStyleElement(const QDomNode &node, const std::function<void(const QDomElement &)> &readOwn);

private:
    Util::VersionId m_storedVersion;
    QString m_name;
    QString m_description;
};

} // namespace Velto::Document
