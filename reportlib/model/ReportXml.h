#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace zarp::model {

/// The XML twin of a report file. The writer turns the report lines that
/// SendMessWerte emits, one by one, into elements of a document; the reader
/// rebuilds report lines from such a document.
class ReportXmlWriter {
public:
    /// The document that receives the elements; its root is made by the caller.
    QDomDocument xmldom;

    /// Adds the elements of one report line. A line that cannot be converted
    /// (no root, no KOPF yet, a symbol that is no XML name, a count that is no
    /// number) throws; what it made before stays.
    void xmlsave(const QString& sLine);

private:
    QDomElement addElement(QDomElement& parent, const QString& sName, const QString* sText = nullptr);
    QDomElement head();
    void addCharacteristic(const QString& sWert);
    void addIst1Structure(QDomElement& ist, const QString& sWert);

    QDomElement m_head;
    QDomElement m_section;
    QDomElement m_group;
    QDomElement m_row;
    bool m_partReportsOpen = false;
    bool m_historyOpen = false;
    QStringList m_coverSymbols;
    QStringList m_coverValues;
    QStringList m_tbSym;
    QString m_tbSymLine;
};

namespace ReportXml {

/// Root element name of an exported report.
inline constexpr char16_t kWurzel[] = u"HxZarp";

/// The text an export writes for a value: the characters XML 1.0 cannot
/// carry (controls other than TAB, LF and CR, lone surrogates, U+FFFE and
/// U+FFFF) are dropped, everything else is kept.
QString xmlText(const QString& sText);

/// Deepest element nesting parse accepts, the root counting as level 1: far
/// above any report, low enough that nothing walking a tree runs out of stack.
inline constexpr int kMaxDepth = 256;
/// Largest report XML file read, in bytes (a report of ten thousand
/// characteristic lines takes a few megabytes).
inline constexpr qint64 kMaxBytes = 32 * 1024 * 1024;
/// Most attributes an element may have; a report's elements have none.
inline constexpr int kMaxAttributes = 64;

/// An element of a read report XML file: its name, its own text exactly
/// as written (blanks included) and its child elements.
struct XmlNode {
    QString name;
    QString ownText;
    std::vector<XmlNode> children;

    XmlNode() = default;
    XmlNode(XmlNode&&) noexcept = default;
    XmlNode& operator=(XmlNode&&) noexcept = default;
    XmlNode(const XmlNode&) = delete;
    XmlNode& operator=(const XmlNode&) = delete;
    /// Frees the subtree without recursion, however deep it is.
    ~XmlNode();

    /// The first child element of that name, or null.
    const XmlNode* child(QStringView sName) const;
    /// Its own text followed by the text of its children.
    QString text() const;
};

/// Parses a report XML file's bytes into root. Refuses documents that are
/// not well-formed and documents with a DOCTYPE: a report never has one,
/// and entity declarations are no concern of ours. Refuses documents nested
/// deeper than kMaxDepth too, then setting *tooDeep when given.
bool parse(const QByteArray& bytes, XmlNode& root, bool* tooDeep = nullptr);

/// The report lines of a document, TYP= first and END last. Throws when an
/// element the file must have is missing. With bLowerTyp the type is
/// lower-cased.
QStringList zeilen(const XmlNode& root, bool bLowerTyp);

}  // namespace ReportXml

}  // namespace zarp::model
