// The reference record of an idea: the content of a reference idea, and the source reference of table
// and image ideas.

#include "document/ideas/ideacontentoperations.h"
#include "document/ideas/ideanode.h"
#include "document/undo/operationhandle.h"

namespace Velto::Document {

// A field the record lacks gives an invalid QVariant. Both setters of a field compare against this
// result, so a missing field counts as different from a stored value.
QVariant IdeaNode::refFieldValue(int field) const
{
    return kindContent().bibRef.hasField(field) ? kindContent().bibRef.fieldValue(field) : QVariant();
}

void IdeaNode::setRefType(int type)
{
    // An unchanged type pushes nothing, which keeps steps without effect off the undo stack.
    if (type != refType())
        pushOp(new BibRefRefTypeOp(this, type));
}

void IdeaNode::setRefFieldValue(int field, const QVariant &value)
{
    if (refFieldValue(field) != value)
        pushOp(new BibRefFieldValueOp(this, field, value));
}

// Copies the type and then the fields present in the given record, through the undoable setters.
// Fields this idea has and the record lacks are kept, and equal values push no operation.
void IdeaNode::setBibRef(const BibRefLib::BibRefStruct &record)
{
    setRefType(record.refType());
    const QList<int> fields = record.fieldKeys();
    for (int field : fields)
        setRefFieldValue(field, record.fieldValue(field));
}

void IdeaNode::setRefType_p(int type)
{
    if (type == refType())
        return;
    // The type is stored in any state; the signals and the new modification date are for live
    // ideas.
    editKindContent().bibRef.setRefType(type);
    if (!isLive())
        return;
    emitContentsChanged();
    emitNodeChanged(emitRefType());
    markDateModified();
}

void IdeaNode::setRefFieldValue_p(int field, const QVariant &value)
{
    if (refFieldValue(field) == value)
        return;
    editKindContent().bibRef.setFieldValue(field, value, true);
    emitContentsChanged();
    if (!isLive())
        return;
    // The value is read back from the record, so listeners hear what is stored.
    emit refFieldValueChanged(id(), field, refFieldValue(field));
    emitNodeChanged(ContentChanged);
    markDateModified();
}

int IdeaNode::emitRefType()
{
    if (hasSignalListeners())
        emit refTypeChanged(id(), refType());
    // The flag is returned even with no listeners, because the caller passes it on to
    // emitNodeChanged.
    return ContentChanged;
}

int IdeaNode::emitRefFieldValues()
{
    const QList<int> fields = kindContent().bibRef.fieldKeys();
    if (hasSignalListeners()) {
        for (int field : fields)
            emit refFieldValueChanged(id(), field, refFieldValue(field));
    }
    // A record without fields reports no change.
    return fields.isEmpty() ? 0 : int(ContentChanged);
}

IdeaNode *IdeaNode::addBibliographyReferenceIdea(Node *parent, int layer, const UIUtil::Vec2D &position)
{
    if (!parent)
        return nullptr;
    // Held until the function returns, so addIdea runs while the named operation is open.
    const VeltoUtil::OperationHandle handle = parent->operationHandle(tr("add bibliography reference idea"));
    return addIdea(ReferenceIdea, parent, layer, position);
}

} // namespace Velto::Document
