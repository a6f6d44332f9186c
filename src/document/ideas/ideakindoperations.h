#pragma once

#include "document/ideas/ideacontentoperations.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QUrl>

// The content edits of hyperlink, image and table ideas. Each swaps one value through the idea's private
// setter; none merges. The blob and preview edits share one operation code.

namespace Velto::Document {

VELTO_NODE_VALUE(HyperlinkURL, IdeaContentValue, IdeaNode, QUrl, 177, "HyperlinkNodeURLOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change hyperlink"))
VELTO_NODE_VALUE(HyperlinkFileContained, IdeaContentValue, IdeaNode, bool, 178,
    "HyperlinkNodeFileContainedOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "toggle whether file contained"))
VELTO_NODE_VALUE(HyperlinkBlob, IdeaContentValue, IdeaNode, QByteArray, 179, "HyperlinkNodeBlobOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change contained file"))
VELTO_NODE_VALUE(HyperlinkPreview, IdeaContentValue, IdeaNode, QImage, 179, "HyperlinkNodePreviewOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change preview"))
VELTO_NODE_VALUE(ImageCaption, IdeaContentValue, IdeaNode, QString, 387, "ImageNodeImageCaptionOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change caption"))
// Keeps the picture shown: on an idea with animation bytes, undo stores the animation's first frame.
VELTO_NODE_VALUE(ImagePicture, IdeaContentValue, IdeaNode, QImage, 388, "ImageNodeImageOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change image"))
VELTO_NODE_VALUE(ImagePrintSize, IdeaContentValue, IdeaNode, QSize, 389, "ImageNodeImagePrintSizeOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change print size"))
VELTO_NODE_VALUE(ImageSetIndex, IdeaContentValue, IdeaNode, int, 390, "ImageNodeImageSetOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change image set"))
VELTO_NODE_VALUE(ImageFrameWidth, IdeaContentValue, IdeaNode, int, 391, "ImageNodeImageFrameWidthOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change frame width"))
VELTO_NODE_VALUE(ImageMovie, IdeaContentValue, IdeaNode, QByteArray, 392, "ImageNodeMovieOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change movie"))
// Keeps the live table's XML as the value it replaces, so that undo restores the table as it was.
VELTO_NODE_VALUE(TableXml, IdeaContentValue, IdeaNode, QString, 401, "TableNodeTableXMLOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change table"))
VELTO_NODE_VALUE(TableSetIndex, IdeaContentValue, IdeaNode, int, 402, "TableNodeTableSetOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change table set"))

} // namespace Velto::Document
