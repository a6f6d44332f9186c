#!/usr/bin/env python3
"""Writes the bibliography fixtures of the reference readers' tests into this folder.

EndNote and Word run on Windows and macOS and PubMed is a web service, none of them reachable here, so
each file is written in the layout its format documents. Run it from anywhere: python3 make-fixtures.py
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def write(name, text, newline="\n"):
    with open(os.path.join(HERE, name), "w", encoding="utf-8", newline=newline) as f:
        f.write(text)


def style(text):
    # EndNote wraps every value in a "style" element that carries its font.
    return '<style face="normal" font="default" size="100%">' + text + "</style>"


def endnote_record(number, ref_type, type_code, authors, secondary, title, journal, year, pages, volume,
                   publisher=None):
    authors_xml = "".join("<author>" + style(a) + "</author>" for a in authors)
    secondary_xml = ""
    if secondary:
        secondary_xml = "<secondary-authors>" + "".join(
            "<author>" + style(a) + "</author>" for a in secondary) + "</secondary-authors>"
    publisher_xml = "<publisher>" + style(publisher) + "</publisher>" if publisher else ""
    return (
        "<record>"
        '<database name="Velto Tests.enl" path="C:\\Users\\teacher\\Documents\\Velto Tests.enl">'
        "Velto Tests.enl</database>"
        '<source-app name="EndNote" version="20.2">EndNote</source-app>'
        "<rec-number>%d</rec-number>"
        '<foreign-keys><key app="EN" db-id="x2pvd0sdp0wfs5e9ztvvfv2y0ewsxtwa5d2a">%d</key></foreign-keys>'
        '<ref-type name="%s">%d</ref-type>'
        "<contributors><authors>%s</authors>%s</contributors>"
        "<titles><title>%s</title><secondary-title>%s</secondary-title></titles>"
        "<periodical><full-title>%s</full-title></periodical>"
        "<pages>%s</pages><volume>%s</volume>"
        "<dates><year>%s</year></dates>%s"
        "</record>"
    ) % (number, number, ref_type, type_code, authors_xml, secondary_xml, style(title), style(journal),
         style(journal), style(pages), style(volume), style(year), publisher_xml)


def endnote():
    records = [
        endnote_record(1, "Journal Article", 17, ["Smith, John", "Doe, Ann"], None, "On Tests",
                       "Journal of Testing", "2005", "1-10", "12"),
        endnote_record(2, "Book Section", 5, ["Brown, Carol"], ["Green, Dan"], "Chapters &amp; Verses",
                       "Collected Essays", "1999", "33-48", "2", "Open Press"),
        endnote_record(3, "Patent", 25, ["Inventor, Ivy"], None, "A Better Widget", "Patents", "2011",
                       "1", "1"),
    ]
    # EndNote writes the whole export on one line under an "xml" root.
    write("endnote.xml", '<?xml version="1.0" encoding="UTF-8" ?><xml><records>' + "".join(records)
          + "</records></xml>\n")


def pubmed_article(pmid, journal, volume, issue, year, month, title, pages, abstracts, authors,
                   article_date=None):
    issue_xml = ""
    if volume:
        issue_xml += "                    <Volume>%s</Volume>\n" % volume
    if issue:
        issue_xml += "                    <Issue>%s</Issue>\n" % issue
    date_xml = "<Year>%s</Year>" % year + ("<Month>%s</Month>" % month if month else "")
    abstract_xml = "".join("                <AbstractText>%s</AbstractText>\n" % a for a in abstracts)
    author_xml = "".join(
        '                <Author ValidYN="Y">\n'
        "                    <LastName>%s</LastName>\n"
        "                    <ForeName>%s</ForeName>\n"
        "                    <Initials>%s</Initials>\n"
        "                </Author>\n" % (last, first, first[0]) for last, first in authors)
    article_date_xml = ""
    if article_date:
        article_date_xml = ('            <ArticleDate DateType="Electronic">\n'
                            "                <Year>%s</Year>\n                <Month>%s</Month>\n"
                            "                <Day>01</Day>\n            </ArticleDate>\n" % article_date)
    return (
        "    <PubmedArticle>\n"
        '        <MedlineCitation Status="MEDLINE" Owner="NLM">\n'
        '            <PMID Version="1">%s</PMID>\n'
        '            <Article PubModel="Print">\n'
        "                <Journal>\n"
        '                <ISSN IssnType="Print">0028-0836</ISSN>\n'
        '                <JournalIssue CitedMedium="Print">\n%s'
        "                    <PubDate>%s</PubDate>\n"
        "                </JournalIssue>\n"
        "                <Title>%s</Title>\n"
        "                <ISOAbbreviation>%s</ISOAbbreviation>\n"
        "                </Journal>\n"
        "            <ArticleTitle>%s</ArticleTitle>\n"
        "            <Pagination>\n                <MedlinePgn>%s</MedlinePgn>\n            </Pagination>\n"
        "            <Abstract>\n%s            </Abstract>\n"
        '            <AuthorList CompleteYN="Y">\n%s            </AuthorList>\n'
        "            <Language>eng</Language>\n%s"
        "            </Article>\n"
        "        </MedlineCitation>\n"
        "        <PubmedData>\n"
        "            <PublicationStatus>ppublish</PublicationStatus>\n"
        '            <ArticleIdList><ArticleId IdType="pubmed">%s</ArticleId></ArticleIdList>\n'
        "        </PubmedData>\n"
        "    </PubmedArticle>\n"
    ) % (pmid, issue_xml, date_xml, journal, journal, title, pages, abstract_xml, author_xml,
         article_date_xml, pmid)


def pubmed():
    articles = [
        pubmed_article("15000001", "Nature", "12", "3", "2005", "Jan", "On Tests", "1-10",
                       ["Background.", "Results &lt;and&gt; conclusions."],
                       [("Smith", "John"), ("Doe", "Ann")]),
        pubmed_article("15000002", "Science", None, None, "2007", None, "Only a Year", "100-104",
                       ["Short."], [("Brown", "Carol")], article_date=("2006", "11")),
    ]
    write("pubmed.xml",
          '<?xml version="1.0" ?>\n'
          '<!DOCTYPE PubmedArticleSet PUBLIC "-//NLM//DTD PubMedArticle, 1st January 2019//EN" '
          '"https://dtd.nlm.nih.gov/ncbi/pubmed/out/pubmed_190101.dtd">\n'
          "<PubmedArticleSet>\n" + "".join(articles) + "</PubmedArticleSet>\n")


def ris():
    # RIS as reference managers export it: CRLF line ends, two blanks before the dash.
    lines = [
        "TY  - JOUR", "AU  - Smith, John", "AU  - Doe, Ann", "TI  - On Tests", "T2  - Journal of Testing",
        "PY  - 2005", "VL  - 12", "IS  - 3", "SP  - 1", "EP  - 10", "UR  - https://example.org/on-tests",
        "ER  - ", "",
        "TY  - BOOK", "AU  - Brown, Carol", "T1  - (Revised) edition", "ST  - Revised", "PB  - Open Press",
        "CY  - London", "PY  - 1999", "ER  - ", "",
        "TY  - ELEC", "TI  - A Web Page", "UR  - https://example.org/page", "Y2  - 2020-05-17",
        "KW  - web", "ER  - ", "",
    ]
    write("references.ris", "\r\n".join(lines), newline="")
    # The older form with "%" tags beside an RIS record in one file.
    write("mixed.ris", "\n".join([
        "%0 Journal Article", "%A Smith, J.", "%T On Tests", "%D 2005", "%~ ", "",
        "TY  - THES", "AU  - Student, Sam", "TI  - A Thesis", "ER  -", ""]))


def office_sources():
    ns = "http://schemas.openxmlformats.org/officeDocument/2006/bibliography"
    write("sources.xml",
          '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
          '<b:Sources SelectedStyle="\\APASixthEditionOfficeOnline.xsl" StyleName="APA" Version="6" '
          'xmlns:b="%s" xmlns="%s">'
          "<b:Source><b:Tag>Smi05</b:Tag><b:SourceType>JournalArticle</b:SourceType>"
          "<b:Guid>{5A3C2B1E-0F4D-4C6B-9E8A-7D6C5B4A3F21}</b:Guid>"
          "<b:Author><b:Author><b:NameList>"
          "<b:Person><b:Last>Smith</b:Last><b:Middle>Q</b:Middle><b:First>John</b:First></b:Person>"
          "<b:Person><b:Last>Doe</b:Last><b:First>Ann</b:First></b:Person>"
          "</b:NameList></b:Author></b:Author>"
          "<b:Title>On Tests</b:Title><b:JournalName>Nature</b:JournalName><b:Year>2005</b:Year>"
          "<b:Pages>1-10</b:Pages><b:Volume>12</b:Volume><b:RefOrder>1</b:RefOrder></b:Source>"
          "<b:Source><b:Tag>Bro99</b:Tag><b:SourceType>Book</b:SourceType>"
          "<b:Guid>{0B1C2D3E-4F50-6172-8394-A5B6C7D8E9F0}</b:Guid>"
          "<b:Author><b:Author><b:NameList><b:Person><b:Last>Brown</b:Last><b:First>Carol</b:First>"
          "</b:Person></b:NameList></b:Author><b:Editor><b:NameList><b:Person><b:Last>Green</b:Last>"
          "<b:First>Dan</b:First></b:Person></b:NameList></b:Editor></b:Author>"
          "<b:Title>Collected Essays</b:Title><b:Year>1999</b:Year><b:City>London</b:City>"
          "<b:Publisher>Open Press</b:Publisher><b:Edition>2</b:Edition><b:RefOrder>2</b:RefOrder>"
          "</b:Source>"
          "<b:Source><b:Tag>Web20</b:Tag><b:SourceType>InternetSite</b:SourceType>"
          "<b:Title>A Web Page</b:Title><b:URL>https://example.org/page</b:URL></b:Source>"
          "</b:Sources>\n" % (ns, ns))


def hostile():
    # Entities that double at each level: a few hundred bytes that would expand to gigabytes.
    decls = '<!ENTITY a0 "lol">' + "".join(
        '<!ENTITY a%d "&a%d;&a%d;&a%d;&a%d;&a%d;&a%d;&a%d;&a%d;&a%d;&a%d;">' % ((i,) + (i - 1,) * 10)
        for i in range(1, 10))
    write("entities.xml", '<?xml version="1.0"?>\n<!DOCTYPE xml [%s]>\n'
          "<xml><records><record><title>&a9;</title></record></records></xml>\n" % decls)
    # Nesting deeper than the readers walk, inside a record.
    depth = 300
    write("deep.xml", '<?xml version="1.0"?>\n<xml><records><record>' + "<style>" * depth + "x"
          + "</style>" * depth + "</record></records></xml>\n")


if __name__ == "__main__":
    endnote()
    pubmed()
    ris()
    office_sources()
    hostile()
