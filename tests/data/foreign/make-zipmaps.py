#!/usr/bin/python3
"""Writes the MindGenius, MindManager and MindView fixtures of the importer tests into zipmaps/.

MindGenius, MindManager and MindView are Windows programs that are not available here: every file is
made from the elements and members the importers read, with Python's zipfile module. Pictures are
made with Pillow (python3-pil). The hostile archives (zip bombs, entity bombs, deep nesting, "../"
names, lying sizes) are made here too.

Run from any folder: /usr/bin/python3 tests/data/foreign/make-zipmaps.py
"""

import base64
import io
import os
import struct
import zipfile
import zlib

from PIL import Image

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "zipmaps")


def picture(fmt, colour, size=(8, 6)):
    buf = io.BytesIO()
    Image.new("RGB", size, colour).save(buf, fmt)
    return buf.getvalue()


def write_zip(name, members, compression=zipfile.ZIP_DEFLATED):
    with zipfile.ZipFile(os.path.join(OUT, name), "w", compression) as z:
        for member, data in members:
            if member.endswith("/"):
                z.writestr(zipfile.ZipInfo(member), b"")
            else:
                z.writestr(member, data)


# MindGenius: "Document.xml" with "mg:" elements.
def mg_node(tag, title=None, notes=None, shape=None, font=None, picture_png=None, uri=None, children=()):
    props = []
    if title is not None:
        props.append("<mg:Title><mg:Html>%s</mg:Html></mg:Title>" % title)
    if notes is not None:
        props.append("<mg:Notes><mg:Html>%s</mg:Html></mg:Notes>" % notes)
    style = []
    if shape is not None:
        style.append("<mg:Shape><mg:Type>%s</mg:Type></mg:Shape>" % shape)
    if font is not None:
        style.append(font)
    if style:
        props.append("<mg:Style>%s</mg:Style>" % "".join(style))
    if picture_png is not None:
        props.append("<mg:Picture><mg:Image><mg:Data>%s</mg:Data></mg:Image></mg:Picture>"
                     % base64.b64encode(picture_png).decode())
    if uri is not None:
        props.append("<mg:Attachments><mg:Attachment><mg:Data><mg:URI>%s</mg:URI></mg:Data>"
                     "</mg:Attachment></mg:Attachments>" % uri)
    kids = "<mg:Children>%s</mg:Children>" % "".join(children) if children else ""
    return "<%s><mg:Properties>%s</mg:Properties>%s</%s>" % (tag, "".join(props), kids, tag)


def mg_document(cores):
    return ('<?xml version="1.0" encoding="utf-8"?>\n'
            '<mg:MindMap xmlns:mg="http://example.invalid/mindgenius">%s</mg:MindMap>' % "".join(cores)).encode()


def mindgenius():
    bold_red = ('<mg:Font Bold="true" Italic="1" Underline="false"><mg:Name>DejaVu Serif</mg:Name>'
                '<mg:ForeColour>ffff0000</mg:ForeColour></mg:Font>')
    black = "<mg:Font><mg:ForeColour>00000000</mg:ForeColour></mg:Font>"
    first = mg_node("mg:Core", "&lt;b&gt;Solar&lt;/b&gt;\n  system", notes="<b>Planets</b> and moons",
                    shape="mg:Ellipse", font=bold_red, children=[
                        mg_node("mg:Node", "Mercury", shape="mg:Underline", font="<mg:Font/>"),
                        mg_node("mg:Node", "Venus", shape="mg:Hexagon", font=black,
                                picture_png=picture("PNG", (0, 128, 255))),
                        mg_node("mg:Node", "Earth", shape="mg:Diamond", uri="file:///home/pupil/earth.odt",
                                children=[mg_node("mg:Node", "Moon", shape="mg:Bead")]),
                        mg_node("mg:Node", "Mars", shape="mg:Spiral", uri="http://exa mple.invalid:99999/x"),
                        mg_node("mg:Node", "&amp;nbsp;&amp;nbsp;", shape="mg:Box"),
                        mg_node("mg:Node", None, children=[mg_node("mg:Node", "Hidden moon")]),
                        mg_node("mg:Node", "Ceres", shape="mg:Parallelogram"),
                        mg_node("mg:Other", "Not a node"),
                    ])
    untitled = mg_node("mg:Core", None, children=[mg_node("mg:Node", "Orphan")])
    second = mg_node("mg:Core", "Comets", shape="mg:RoundBox", children=[mg_node("mg:Node", "Halley")])
    write_zip("map.mgmx", [("Document.xml", mg_document([first, untitled, second]))])
    # 120 levels of nodes: deeper than the fill step makes, shallower than the XML limit.
    deep = mg_node("mg:Node", "Level 120")
    for level in range(119, 1, -1):
        deep = mg_node("mg:Node", "Level %d" % level, children=[deep])
    write_zip("deep-levels.mgmx", [("Document.xml", mg_document([mg_node("mg:Core", "Level 1", children=[deep])]))])


# MindManager: "Document.xml" with "ap:" topics; pictures and attachments as "mmarch://" members.
def mm_topic(text=None, extra="", subtopics=()):
    parts = []
    if text is not None:
        parts.append('<ap:Text PlainText="%s"/>' % text)
    parts.append(extra)
    if subtopics:
        parts.append("<ap:SubTopics>%s</ap:SubTopics>" % "".join(subtopics))
    return "<ap:Topic>%s</ap:Topic>" % "".join(parts)


def mm_document(topics):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<ap:Map xmlns:ap="http://example.invalid/ap" '
            'xmlns:cor="http://example.invalid/cor"><ap:OneTopic>%s</ap:OneTopic></ap:Map>'
            % "".join(topics)).encode()


def mm_uri(path):
    return "<cor:Uri>mmarch://%s</cor:Uri>" % path


def mm_notes_picture(image_uri, path):
    return '<ap:NotesData ImageUri="%s">%s</ap:NotesData>' % (image_uri, mm_uri(path))


def mindmanager():
    notes = ('<ap:NotesGroup><ap:NotesXhtmlData><html xmlns="http://www.w3.org/1999/xhtml"><p>See '
             '<img src="mmarch://notes/a.png"/> and <img src="mmarch://pics/a.png"/></p></html>'
             '</ap:NotesXhtmlData>%s%s</ap:NotesGroup>'
             % (mm_notes_picture("mmarch://notes/a.png", "notes/a.png"),
                mm_notes_picture("mmarch://pics/a.png", "pics/a.png")))
    font = '<ap:Text PlainText="Styled"><ap:Font Size="18.5" Name="DejaVu Sans" Bold="true" Color="ff0000ff"/></ap:Text>'
    colour_only = '<ap:Text PlainText="Coloured"><ap:Font Color="ff00ff00"/></ap:Text>'
    topics = [
        mm_topic("Central", '<ap:Color FillColor="ffffff00"/>' + notes, [
            mm_topic(None, "", [mm_topic("Under unknown")]),
            mm_topic(None, font),
            mm_topic(None, colour_only),
            mm_topic("Web", '<ap:Hyperlink Url="https://example.invalid/page"/>'),
            mm_topic("Local", '<ap:Hyperlink Url="C:\\Work\\plan.txt"/>'),
            mm_topic(None, '<ap:AttachmentGroup><ap:AttachmentData>%s</ap:AttachmentData></ap:AttachmentGroup>'
                     '<ap:Text PlainText="report.txt"/>' % mm_uri("bin/report.txt")),
            mm_topic("Pictured", '<ap:OneImage><ap:Image><ap:ImageData ImageType="png">%s</ap:ImageData>'
                     '</ap:Image></ap:OneImage>' % mm_uri("images/photo.jpg")),
            mm_topic("Folded", '<ap:TopicViewGroup><ap:Collapsed Collapsed="true"/></ap:TopicViewGroup>',
                     [mm_topic("Inside", "", [mm_topic("Deeper")])]),
        ]),
    ]
    write_zip("map.mmap", [
        ("Document.xml", mm_document(topics)),
        ("notes/a.png", picture("PNG", (255, 0, 0))),
        ("pics/a.png", picture("PNG", (0, 255, 0))),
        ("bin/report.txt", b"Attached report\n"),
        ("images/photo.jpg", picture("JPEG", (200, 120, 40), (16, 12))),
    ])
    # Members and addresses that try to leave the archive or name a folder.
    sneaky = ('<ap:NotesGroup><ap:NotesXhtmlData><html><p><img src="mmarch://..\\..\\x/../evil.png"/><img src="mmarch://../"/></p></html>'
              '</ap:NotesXhtmlData>'
              '%s%s%s</ap:NotesGroup>'
              % (mm_notes_picture("mmarch://..\\..\\x/../evil.png", "evil.png"),
                 mm_notes_picture("mmarch://../", "evil.png"),
                 mm_notes_picture("mmarch://gone.png", "../evil.png")))
    write_zip("dotdot.mmap", [
        ("Document.xml", mm_document([mm_topic("Sneaky", sneaky)])),
        ("../evil.png", picture("PNG", (1, 2, 3))),
    ])
    # A PNG whose header claims 9000 x 9000 pixels (81 megapixels) in a few bytes.
    ihdr = struct.pack(">IIBBBBB", 9000, 9000, 8, 2, 0, 0, 0)
    chunk = lambda kind, body: struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    huge = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(b"\0" * 64)) + chunk(b"IEND", b"")
    write_zip("huge-picture.mmap", [
        ("Document.xml", mm_document([mm_topic("Huge", '<ap:OneImage><ap:Image><ap:ImageData>%s</ap:ImageData>'
                                                '</ap:Image></ap:OneImage>' % mm_uri("huge.png"))])),
        ("huge.png", huge),
    ])
    # Five members of 60 MiB each: each within the member limit, together over the import's.
    zeros = bytes(60 << 20)
    attachments = [mm_topic("Part %d" % i, '<ap:AttachmentGroup><ap:AttachmentData>%s</ap:AttachmentData>'
                            '</ap:AttachmentGroup>' % mm_uri("bin/part%d.bin" % i)) for i in range(5)]
    write_zip("budget.mmap", [("Document.xml", mm_document([mm_topic("Parts", "", attachments)]))]
              + [("bin/part%d.bin" % i, zeros) for i in range(5)])


# MindView: "MindViewData" branches, "bibliographysources", pictures and RTF notes.
def props(**values):
    return "<properties.list>%s</properties.list>" % "".join(
        '<p n="%s" v="%s"/>' % (name.replace("_", "."), value) for name, value in values.items())


def mv_branch(text, comment=None, picture_stream=None, rtf_stream=None, subs=()):
    branch_props = {"branch.comment": comment} if comment is not None else {}
    content = ["<branchtext>%s</branchtext>" % props(**{"branchtext_text": text})]
    if picture_stream:
        content.append('<branchpicture><filehandle streamname="%s"/></branchpicture>' % picture_stream)
    parts = [props(**{k.replace(".", "_"): v for k, v in branch_props.items()}),
             "<branchcontent.list>%s</branchcontent.list>" % "".join(content)]
    if rtf_stream:
        parts.append('<branchresources.list><branchtextnote rtfstream="%s"/></branchresources.list>' % rtf_stream)
    if subs:
        parts.append("<subbranches.list>%s</subbranches.list>" % "".join(subs))
    return "<branch>%s</branch>" % "".join(parts)


def mv_data(branches):
    return ('<?xml version="1.0" encoding="utf-8"?><mindview><document><docnode><subbranches.list>%s'
            '</subbranches.list></docnode></document></mindview>' % "".join(branches)).encode()


def person(first="", middle="", last=""):
    return ('<person><properties.list><p n="person.firstName" v="%s"/><p n="person.middleName" v="%s"/>'
            '<p n="person.lastName" v="%s"/></properties.list></person>' % (first, middle, last))


def persons(role, *people):
    return '<persons n="%s"><persons.list>%s</persons.list></persons>' % (role, "".join(people))


def source(kind, properties, people=""):
    return '<source n="%s"><properties.list>%s%s</properties.list></source>' % (
        kind, "".join('<p n="%s" v="%s"/>' % pv for pv in properties), people)


def mindview():
    rtf_picture = picture("PNG", (10, 200, 10), (4, 4)).hex()
    rtf = ("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Orbits are {\\b elliptic}.\\par "
           "{\\pict\\pngblip\\picw4\\pich4 %s}\\par}" % rtf_picture).encode()
    branches = [mv_branch("Planets", comment="The eight planets", picture_stream="pictures/planet.jpg",
                          rtf_stream="notes/orbits.rtf", subs=[
                              mv_branch("Inner"),
                              mv_branch("", subs=[mv_branch("Outer   giants")]),
                              mv_branch("   "),
                              mv_branch("Dwarfs", picture_stream="missingfolder/none.png"),
                          ])]
    sources = ("<bibliographysources><bibliographysources><bibliographysources.list>%s"
               "</bibliographysources.list></bibliographysources></bibliographysources>" % "".join([
                   source("Book", [("source.id", "{00000000-0000-0000-0000-000000000003}"),
                                   ("source.title", "Moons"), ("source.year", "2005"),
                                   ("source.city", "Boston"), ("source.stateprovince", "MA"),
                                   ("source.comments", "Signed"), ("source.version", "2nd printing"),
                                   ("source.shorttitle", "Moons!"), ("source.issue", "7"),
                                   ("source.dayaccessed", "5"), ("source.monthaccessed", "March"),
                                   ("source.yearaccessed", "2010")],
                          persons("Author", person("John", "Q", "Smith"), person("Ann", "", "Doe"))),
                   source("Film", [("source.id", "{00000000-0000-0000-0000-000000000001}"),
                                   ("source.productioncompany", "Studio North"), ("source.year", "1999")],
                          persons("Director", person("Kim", "", "Lee"))),
                   source("JournalArticle", [("source.id", "{00000000-0000-0000-0000-000000000002}"),
                                             ("source.title", "First title")]),
                   source("InternetSite", [("source.id", "{00000000-0000-0000-0000-000000000002}"),
                                           ("source.title", "Orbits online"),
                                           ("source.url", "https://example.invalid/orbits")]),
                   source("Book", [("source.title", "No id")]),
               ]))
    write_zip("map.mvdx", [
        ("MindViewData", mv_data(branches)),
        ("bibliographysources", ('<?xml version="1.0"?>' + sources).encode()),
        ("pictures/planet.jpg", picture("JPEG", (30, 60, 90), (12, 10))),
        ("notes/orbits.rtf", rtf),
    ])
    write_zip("no-data.mvdx", [("bibliographysources", b"<bibliographysources/>")])
    # 100 000 nested elements.
    depth = 100000
    write_zip("deep-nesting.mvdx", [("MindViewData", b"<a>" * depth + b"</a>" * depth)])


def archive_layout():
    write_zip("layout.zip", [
        ("root.xml", b'<?xml version="1.0"?><x:root xmlns:x="urn:x"><x:child/></x:root>'),
        ("Case.xml", b"<case/>"),
        ("broken.xml", b"<open><unclosed></open>"),
        ("file.txt", b"top"),
        ("Folder/", b""),
        ("Folder/inner.txt", b"inner"),
        ("Folder/Sub/deep.txt", b"deep"),
    ])


def patch_sizes(name, claimed):
    """Makes the headers of the only member claim `claimed` bytes whatever its data inflates to."""
    path = os.path.join(OUT, name)
    data = bytearray(open(path, "rb").read())
    local = data.find(b"PK\x03\x04")
    struct.pack_into("<I", data, local + 22, claimed)
    central = data.find(b"PK\x01\x02")
    struct.pack_into("<I", data, central + 24, claimed)
    open(path, "wb").write(bytes(data))


def hostile():
    # One member of 70 MiB: a small file whose header tells the truth.
    big = b'<mg:MindMap xmlns:mg="http://example.invalid/mindgenius">' + b" " * (70 << 20) + b"</mg:MindMap>"
    write_zip("bomb-member.mgmx", [("Document.xml", big)])
    # A header that claims 100 bytes for data that inflates to 10 MiB.
    write_zip("lying-size.mmap", [("Document.xml", b'<ap:Map xmlns:ap="http://example.invalid/ap">' + b" " * (10 << 20)
                                                 + b"</ap:Map>")])
    patch_sizes("lying-size.mmap", 100)
    # Deflated data that is damaged from its first byte: the inflater fails before any element.
    write_zip("damaged-data.mmap", [("Document.xml", b"<ap:Map>" + b"<ap:OneTopic/>" * 200 + b"</ap:Map>")])
    path = os.path.join(OUT, "damaged-data.mmap")
    data = bytearray(open(path, "rb").read())
    start = 30 + struct.unpack_from("<H", data, 26)[0] + struct.unpack_from("<H", data, 28)[0]
    data[start:start + 4] = b"\xff\xff\xff\xff"
    open(path, "wb").write(bytes(data))
    # Entities that double ten times over.
    laughs = ['<!ENTITY lol0 "lol">'] + ['<!ENTITY lol%d "%s">' % (i, ("&lol%d;" % (i - 1)) * 10) for i in range(1, 10)]
    write_zip("billion-laughs.mgmx", [("Document.xml", ('<?xml version="1.0"?><!DOCTYPE mg:MindMap [%s]>'
                                                        '<mg:MindMap xmlns:mg="http://example.invalid/mindgenius">&lol9;</mg:MindMap>' % "".join(laughs)).encode())])
    # Overlapping members: 1000 central records naming the one local member of 8 MiB of zeros.
    inner = io.BytesIO()
    with zipfile.ZipFile(inner, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("Document.xml", bytes(8 << 20))
    raw = inner.getvalue()
    central_at = raw.find(b"PK\x01\x02")
    end_at = raw.find(b"PK\x05\x06")
    record = raw[central_at:end_at]
    records = b""
    for i in range(1000):
        name = b"Document.xml" if i == 0 else b"m%04d.xml" % i
        records += record[:28] + struct.pack("<H", len(name)) + record[30:46] + name
    end = raw[end_at:end_at + 8] + struct.pack("<HHII", 1000, 1000, len(records), central_at) + b"\x00\x00"
    open(os.path.join(OUT, "overlap-bomb.mgmx"), "wb").write(raw[:central_at] + records + end)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    mindgenius()
    mindmanager()
    mindview()
    archive_layout()
    hostile()
