// Reading ideas from their elements: IdeaNode::readXml, remapIds and the direct setters of the content
// the reader stores.

#include "document/ideas/ideanode.h"
#include "foundation/io/xmltree.h"

#include "document/core/idpairlist.h"
#include "document/core/nodereader.h"
#include "foundation/kernel/enums.h"
#include "foundation/text/uuidtext.h"
#include "foundation/text/valuetext.h"
#include "references/model/bibutils.h"
#include "richtext/htmlsearch.h"

#include <QDomDocument>
#include <QTextStream>

#include <cmath>
#include <limits>

namespace Velto::Document {

namespace {

using Global::Enums;

// Numbers that are none (nan, inf, or beyond a float) would carry into every position computed from
// them; they read as 0, as text that is no number does.
double finiteOr0(double value)
{
    // The bound is that of a float because positions are stored as float vectors: 1e39 is a finite
    // double but lies beyond the float limit of about 3.4e38, so it reads as 0, while 250.5 passes
    // unchanged.
    return std::isfinite(value) && std::fabs(value) <= double(std::numeric_limits<float>::max()) ? value : 0;
}

// Cleans each component on its own, so one bad number does not cost the rest of the position: (5,
// nan, 2) becomes (5, 0, 2). The number of entries stays the same, which keeps the later ones on
// their layers.
QVector<QVector3D> readPositions(const QString &text)
{
    QVector<QVector3D> positions = UIUtil::stringToVector3DVector(text);
    for (QVector3D &position : positions) {
        position = QVector3D(float(finiteOr0(double(position.x()))), float(finiteOr0(double(position.y()))),
            float(finiteOr0(double(position.z()))));
    }
    return positions;
}

// One bad coefficient discards the whole matrix, and the default QMatrix, the identity, takes its
// place. Putting 0 in for a single coefficient, as is done for positions, could flatten the idea
// instead: m11 = 0 in an unrotated matrix maps all points to the same x.
QMatrix readMatrix(const QString &text)
{
    const QMatrix matrix = UIUtil::stringToMatrix(text);
    const double values[]
        = { matrix.m11(), matrix.m12(), matrix.m21(), matrix.m22(), matrix.dx(), matrix.dy() };
    for (const double value : values) {
        if (!std::isfinite(value))
            return QMatrix();
    }
    return matrix;
}

// Turns an element back into XML text. The QDomDocument is needed as the owner of the converted
// element while it is being saved.
QString elementXml(const Util::XmlNode &element)
{
    QDomDocument dom;
    QString xml;
    QTextStream stream(&xml);
    // With an indent of -1 Qt adds no whitespace of its own, so saving and reading again does not
    // make the text grow.
    dom.appendChild(element.toDom(dom)).save(stream, -1);
    return xml;
}

} // namespace

// Fills the idea in four steps: what the base class reads, the per-layer lists (only when optionB
// is set), the single attributes, and the child elements. Values go in through the direct setters,
// the kind the undo operations themselves write with, and not through those that push an
// operation.
void IdeaNode::readXml(
    const Util::XmlNode &element, IdPairList &idPairs, int optionA, int optionB, int optionC)
{
    DrawableNode::readXml(element, idPairs, optionA, optionB, optionC);

    // Set once a known per-layer list has been stored. The single-value forms tested under it
    // below are then passed over, since they write to layer 0 and would replace what the list gave
    // it. It counts for the group as a whole: with levelv present, a plain priority attribute is
    // not read either.
    bool perLayerSeen = false;
    if (optionB) {
        for (int i = 0; i < element.attributeCount(); ++i) {
            const QStringRef name = element.attributeName(i);
            // Every per-layer list's name ends in "v"; the other attributes are not copied here.
            if (!name.endsWith(QLatin1Char('v')))
                continue;
            // The raw list passes through layerListText with layersToRead() before it is parsed,
            // so the branches below all work on the layers wanted by this read.
            const QString value
                = NodeReadUnit::layerListText(element.attributeValue(i).toString(), layersToRead());
            if (NodeReadUnit::nameIs(name, QLatin1String("xyzv")))
                setXyzVector(readPositions(value));
            else if (NodeReadUnit::nameIs(name, QLatin1String("iscentralv")))
                setIsCentralVector(UIUtil::stringToBoolVector(value));
            else if (NodeReadUnit::nameIs(name, QLatin1String("priorityv")))
                setPriorityVector(UIUtil::stringToIntVector(value));
            else if (NodeReadUnit::nameIs(name, QLatin1String("levelv")))
                setLevelVector(UIUtil::stringToIntVector(value));
            else if (NodeReadUnit::nameIs(name, QLatin1String("orientationv")))
                setOrientationVector(Enums::orientationListFromKeys(value).toVector());
            else if (NodeReadUnit::nameIs(name, QLatin1String("showtitleintextviewv")))
                setShowTitleInTextViewVector(UIUtil::stringToBoolVector(value));
            else if (NodeReadUnit::nameIs(name, QLatin1String("subtreestylev")))
                setSubtreeLayoutVector(Enums::subtreeLayoutListFromKeys(value).toVector());
            else if (NodeReadUnit::nameIs(name, QLatin1String("requiredwordcountv")))
                setRequiredWordCountVector(UIUtil::stringToIntVector(value));
            else
                continue;
            // Reached only when one of the names above matched. Some other attribute that happens
            // to end in "v" takes the continue and leaves the single-value forms in force.
            perLayerSeen = true;
        }
    }

    // x and y arrive as separate attributes in either order, so they are gathered here until both
    // are known. For x="10" y="20" the first is merely remembered and the second triggers the move
    // to (10, 20); an element with just one of them leaves the position alone.
    double x = 0;
    double y = 0;
    bool xSeen = false;
    bool ySeen = false;
    for (int i = 0; i < element.attributeCount(); ++i) {
        const QStringRef name = element.attributeName(i);
        const QStringRef text = element.attributeValue(i);
        // Converted only for the attributes that want it: most are read by the base classes.
        const auto value = [&text] { return text.toString(); };
        // toInt gives 0 for text that is no integer, so a malformed number reads as 0 and does not
        // stop the reading.
        const auto number = [&text] { return text.toInt(); };
        // The view looks straight into the attribute's characters, so no string is copied for a
        // number.
        const auto real
            = [&text] { return finiteOr0(UIUtil::stringToDouble(QStringView(text.unicode(), text.size()))); };
        const auto on = [&value] { return UIUtil::stringToBool(value()); };
        if (!perLayerSeen) {
            if (NodeReadUnit::nameIs(name, QLatin1String("iscentralidea"))) {
                // The last argument is false here, while undo and redo of the same value pass
                // true.
                setCentralIdea_p(0, on(), false);
                continue;
            }
            if (NodeReadUnit::nameIs(name, QLatin1String("subtreestyle"))) {
                // An empty attribute keeps the value the idea already has; it is not looked up as
                // a key. Title location and orientation below follow the same rule.
                if (!text.isEmpty())
                    setSubtreeLayout_p(0, Enums::subtreeLayoutFromKey(value()));
                continue;
            }
            if (NodeReadUnit::nameIs(name, QLatin1String("requiredwordcount"))) {
                setRequiredWordCount_p(0, number());
                continue;
            }
            if (NodeReadUnit::nameIs(name, QLatin1String("x"))
                || NodeReadUnit::nameIs(name, QLatin1String("y"))) {
                (NodeReadUnit::nameIs(name, QLatin1String("x")) ? x : y) = real();
                (NodeReadUnit::nameIs(name, QLatin1String("x")) ? xSeen : ySeen) = true;
                // Both coordinates are needed before the one call that sets them. The two flags
                // are those IdeaNodeXYOp passes as moveSubtree and quiet, both off here.
                if (xSeen && ySeen)
                    setPosition_p(0, UIUtil::Vec2D(x, y), false, false);
                continue;
            }
            if (NodeReadUnit::nameIs(name, QLatin1String("z"))) {
                setZ_p(0, real());
                continue;
            }
            if (NodeReadUnit::nameIs(name, QLatin1String("showtitleintextview"))) {
                setShowTitleInTextView_p(0, on());
                continue;
            }
            if (NodeReadUnit::nameIs(name, QLatin1String("priority"))) {
                setPriority_p(0, number());
                continue;
            }
            if (NodeReadUnit::nameIs(name, QLatin1String("level"))) {
                setLevel_p(0, number());
                continue;
            }
        }
        // From here on the attributes are read whether or not per-layer lists were found. A name
        // that matches no branch is passed over without complaint, which also covers those the
        // base class has already read.
        if (NodeReadUnit::nameIs(name, QLatin1String("shapeid"))) {
            setShapeName_p(value());
        } else if (NodeReadUnit::nameIs(name, QLatin1String("exampoints"))) {
            setExamPoints_p(number());
        } else if (NodeReadUnit::nameIs(name, QLatin1String("shapenodeid"))) {
            setShapeNodeId_p(UIUtil::readUuid(QStringView(text.unicode(), text.size())), false);
        } else if (NodeReadUnit::nameIs(name, QLatin1String("titlelocation"))) {
            if (!text.isEmpty())
                setTitleLocation_p(Enums::titleLocationFromKey(value()));
        } else if (NodeReadUnit::nameIs(name, QLatin1String("orientation"))) {
            if (!text.isEmpty())
                setOrientation_p(0, Enums::orientationFromKey(value()));
        } else if (NodeReadUnit::nameIs(name, QLatin1String("matrix"))) {
            setWMatrix_p(readMatrix(value()));
        } else if (NodeReadUnit::nameIs(name, QLatin1String("showintoc"))) {
            setShowInTOC_p(on());
        } else if (NodeReadUnit::nameIs(name, QLatin1String("hasseparatetitle"))) {
            setHasSeparateTitle_p(on());
        } else if (NodeReadUnit::nameIs(name, QLatin1String("taskdone"))) {
            setTaskDone_p(on());
        } else if (NodeReadUnit::nameIs(name, QLatin1String("status"))) {
            setStatus_p(number());
        } else if (NodeReadUnit::nameIs(name, QLatin1String("phrasecontext"))) {
            setPhrasePath_p(value());
        } else if (NodeReadUnit::nameIs(name, QLatin1String("url"))) {
            // Tolerant mode lets Qt correct common slips in the address, such as a space or a
            // stray percent sign, where strict parsing would give an invalid URL.
            setURL_p(QUrl(value(), QUrl::TolerantMode));
        } else if (NodeReadUnit::nameIs(name, QLatin1String("contained"))) {
            setFileContained_p(on());
        } else if (NodeReadUnit::nameIs(name, QLatin1String("reftype"))) {
            setRefType_p(BibRefLib::BibUtils::refTypeFromName(value()));
        } else if (NodeReadUnit::nameIs(name, QLatin1String("caption"))) {
            setCaption_p(value());
        } else if (NodeReadUnit::nameIs(name, QLatin1String("printsize"))) {
            setPrintSize_p(UIUtil::stringToSize(value()));
        } else if (NodeReadUnit::nameIs(name, QLatin1String("imageset"))) {
            setImageSet_p(number());
        } else if (NodeReadUnit::nameIs(name, QLatin1String("framewidth"))) {
            setFrameWidth_p(number());
        } else if (NodeReadUnit::nameIs(name, QLatin1String("tableset"))) {
            setTableSet_p(number());
        }
    }

    // The children carry the bulky content. Their order does not matter to this loop, and a tag it
    // does not know is skipped.
    for (Util::XmlNode child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        if (child.tagIs("spreadsheet")) {
            // The table is kept as XML text and not interpreted here, so the whole element is
            // written out again, its own tag included.
            setTableXML_p(elementXml(child));
            continue;
        }
        if (child.tagIs("reffield")) {
            // The record's own field reader converts the value; an unknown name reads nothing.
            BibRefLib::BibRefStruct field;
            // readRefField wants a QDomElement, so the child is rebuilt in a throwaway document.
            // The temporary record receives just this one field, whose converted value is then
            // copied into the idea's own record under the key found from the name.
            QDomDocument fieldDom;
            if (field.readRefField(fieldDom.appendChild(child.toDom(fieldDom)).toElement())) {
                const int key = BibRefLib::BibUtils::fieldFromName(child.attribute(QLatin1String("name")));
                setRefFieldValue_p(key, field.fieldValue(key));
            }
            continue;
        }
        // Fetched after the two structured kinds above have been dealt with, because the remaining
        // tags hold plain character data.
        const QString text = child.cdataText();
        // The tag name tells how the data is packed: names ending in z64 hold compressed base64,
        // those ending in just 64 hold plain base64, and the image names without a number hold a
        // list of bytes. The format string has to agree with the tag, as the decoder is told the
        // format by it.
        if (child.tagIs("blobz64"))
            setFileBlob_p(UIUtil::compressedBase64ToByteArray(text));
        else if (child.tagIs("previewpngimagez64"))
            setPreview_p(UIUtil::compressedBase64ToImage(text, QStringLiteral("PNG")));
        else if (child.tagIs("imagepngimagez64"))
            setImage_p(UIUtil::DeferredImage::fromCompressedBase64(text, "PNG"));
        else if (child.tagIs("jpegimagez64"))
            setImage_p(UIUtil::DeferredImage::fromCompressedBase64(text, "JPEG"));
        else if (child.tagIs("pngimage64"))
            setImage_p(UIUtil::base64ToImage(text, QStringLiteral("PNG")));
        else if (child.tagIs("jpegimage64"))
            setImage_p(UIUtil::base64ToImage(text, QStringLiteral("JPEG")));
        else if (child.tagIs("pngimage"))
            setImage_p(UIUtil::byteListToImage(text, QStringLiteral("PNG")));
        else if (child.tagIs("jpegimage"))
            setImage_p(UIUtil::byteListToImage(text, QStringLiteral("JPEG")));
        else if (child.tagIs("xpmimage"))
            setImage_p(UIUtil::byteListToImage(text, QStringLiteral("XPM")));
        else if (child.tagIs("moviez64"))
            setMovie_p(UIUtil::compressedBase64ToByteArray(text));
        else if (child.tagIs("rtftext"))
            setText_p(text);
        else if (child.tagIs("rtftip"))
            setTip_p(text);
    }
}

// Follows up a change of ids: wherever this idea names another node by its id, the old id is
// exchanged for the new one from the pairs. Besides what the base class holds, that concerns the
// shape node, the anchors in the text and the fragment of the URL.
void IdeaNode::remapIds(const IdPairList &idPairs)
{
    DrawableNode::remapIds(idPairs);
    // An idea that is already live goes no further than the base class; its text, URL and shape
    // node are left as they are.
    if (state() == Live)
        return;
    // Translated in a local copy, so that the member itself changes through the setter and only if
    // the id was among the pairs.
    QUuid shapeNodeId = m_shapeNodeId;
    if (idPairs.translate(shapeNodeId))
        setShapeNodeId_p(shapeNodeId, true);
    // Holds the pairs by reference, which is enough because it is used only within this call.
    const auto translate = [&idPairs](const QUuid &id) { return idPairs.translated(id); };
    const QString html = text();
    if (!html.isEmpty())
        setText_p(UIUtil::translateAnchorUuids(html, translate));
    // An id can stand only in the fragment, the part after '#', so a URL without one is left
    // untouched.
    if (kindContent().url.hasFragment())
        setURL_p(UIUtil::translateUuidsInUrlFragment(kindContent().url, translate));
}

} // namespace Velto::Document
