/*
 * Opens a Word file, finds its main part and turns the tables in it into lists of cell texts. A
 * legacy file is first converted in a temporary folder, then loaded like the rest. One XML stream
 * reader is shared by a descent from document to table, row, cell and paragraph: each step starts
 * on its element's start tag and leaves the reader on the matching end tag, so the caller can
 * simply read on. Errors in the XML end the loops and are reported once, at the top.
 */
#include "platform/office/WordDocument.h"

#include "platform/office/LegacyConverter.h"
#include "platform/office/OoxmlPackage.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace zarp::platform::office {

namespace {

using Reason = OfficeError::Reason;

const QString kWordNs = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");

// Reads the body's tables. Word's table list holds the top-level tables;
// a table nested in a cell shows in that cell's text, each nested cell
// ended like a cell.
class TableReader {
public:
    explicit TableReader(const QString& text, const QString& part) : m_reader(text), m_part(part) {}

    QList<WordTable> read()
    {
        QList<WordTable> tables;
        while (!m_reader.atEnd()) {
            const auto token = m_reader.readNext();
            // A DTD can only stand before the root element, so this loop meets it before a table
            // is read and the inner loops need no such test.
            if (token == QXmlStreamReader::DTD)
                fail(QStringLiteral("document type declarations are not accepted"));
            if (token == QXmlStreamReader::StartElement && isWord(u"tbl"))
                tables << table();
        }
        // Malformed XML makes atEnd() true, so the inner loops stop and hand back what they have.
        // The test here throws that partial result away; without it a damaged file would pass for
        // a shorter one.
        if (m_reader.hasError())
            fail(m_reader.errorString());
        return tables;
    }

private:
    bool isWord(QStringView name) const { return m_reader.name() == name && m_reader.namespaceUri() == kWordNs; }

    [[noreturn]] void fail(const QString& why)
    {
        throw OfficeError(Reason::Unreadable, 75, QStringLiteral("The document part \"%1\" cannot be read: %2").arg(m_part, why));
    }

    // At the start of a w:tbl; returns at its end.
    WordTable table()
    {
        WordTable t;
        while (!m_reader.atEnd()) {
            const auto token = m_reader.readNext();
            // This is the table's own end: cell() reads a nested table whole, end tag included.
            if (token == QXmlStreamReader::EndElement && isWord(u"tbl"))
                break;
            if (token == QXmlStreamReader::StartElement && isWord(u"tr"))
                t.rows << row();
        }
        return t;
    }

    QStringList row()
    {
        QStringList cells;
        while (!m_reader.atEnd()) {
            const auto token = m_reader.readNext();
            if (token == QXmlStreamReader::EndElement && isWord(u"tr"))
                break;
            if (token == QXmlStreamReader::StartElement && isWord(u"tc")) {
                bool continued = false;
                // The cell is read even when it will be dropped, because its content tells whether
                // it continues a merge and the reader must get past it.
                const QString text = cell(&continued);
                // A cell merged into the one above is no cell of its own.
                if (!continued)
                    cells << text;
            }
        }
        return cells;
    }

    // The cell's text as Word gives it: the paragraphs separated by CR, the
    // last one ended by the end-of-cell mark (CR and BEL).
    QString cell(bool* continued)
    {
        QStringList pieces;
        while (!m_reader.atEnd()) {
            const auto token = m_reader.readNext();
            if (token == QXmlStreamReader::EndElement && isWord(u"tc"))
                break;
            if (token != QXmlStreamReader::StartElement)
                continue;
            if (isWord(u"vMerge")) {
                // A w:vMerge without a value means the same as "continue"; "restart" opens a merge
                // and stays a cell.
                const QString v = m_reader.attributes().value(kWordNs, QStringLiteral("val")).toString();
                *continued = v.isEmpty() || v == u"continue";
            } else if (isWord(u"p")) {
                pieces << paragraph();
            } else if (isWord(u"tbl")) {
                QString nestedText;
                const WordTable nested = table();
                for (const QStringList& r : nested.rows)
                    for (const QString& c : r)
                        nestedText += c;
                pieces << nestedText;
            }
        }
        // Paragraphs A and B give A, CR, B, CR, BEL. A cell without pieces still gives CR and BEL,
        // so the result is never an empty string.
        return pieces.join(QChar(13)) + QChar(13) + QChar(7);
    }

    QString paragraph()
    {
        QString text;
        // The reader stands on the paragraph's start tag, which counts as the one open element;
        // the loop ends when the count falls to 0 at its end tag.
        int depth = 1;
        bool inText = false;
        while (!m_reader.atEnd() && depth > 0) {
            const auto token = m_reader.readNext();
            if (token == QXmlStreamReader::StartElement) {
                ++depth;
                if (isWord(u"t"))
                    inText = true;
                else if (isWord(u"tab"))
                    text += u'\t';
                else if (isWord(u"br") || isWord(u"cr"))
                    text += QChar(11);
                else if (isWord(u"noBreakHyphen"))
                    text += QChar(30);
            } else if (token == QXmlStreamReader::EndElement) {
                --depth;
                if (isWord(u"t"))
                    inText = false;
            } else if (token == QXmlStreamReader::Characters && inText) {
                text += m_reader.text();
            }
        }
        return text;
    }

    QXmlStreamReader m_reader;
    QString m_part;
};

}  // namespace

int WordTable::cellCount() const
{
    int n = 0;
    for (const QStringList& r : rows)
        n += int(r.size());
    return n;
}

QString WordTable::firstCellOfColumn(int c) const
{
    // With two cells in the first row, c = 2 gives index 1 and c = 3 throws. The test for no rows
    // comes first because first() needs an element.
    if (rows.isEmpty() || c < 1 || c > rows.first().size())
        throw OfficeError(Reason::NoSuchShape, 9, QStringLiteral("The table has no column %1.").arg(c));
    return rows.first().at(c - 1);
}

WordDocument WordDocument::open(const QString& path)
{
    if (!QFileInfo(path).isFile())
        throw OfficeError(Reason::Unreadable, 75, QStringLiteral("The file \"%1\" was not found.").arg(path));
    OoxmlPackage package;
    if (LegacyConverter::isLegacy(path)) {
        QTemporaryDir folder;
        if (!folder.isValid())
            throw OfficeError(Reason::NotWritten, 75, QStringLiteral("No temporary folder for converting \"%1\".").arg(path));
        package = OoxmlPackage::load(LegacyConverter::convert(path, folder.path()));
    } else {
        package = OoxmlPackage::load(path);
    }
    QString main;
    for (const Relationship& r : package.relationships(QString()))
        if (r.type.endsWith(QLatin1String("/officeDocument")))
            main = r.targetPart;
    // The content type is tested too, since a workbook also has a main part under this
    // relationship.
    if (main.isEmpty() || !package.has(main) || !package.contentType(main).contains(QLatin1String("wordprocessingml")))
        throw OfficeError(Reason::Unreadable, 75, QStringLiteral("The file \"%1\" is not a Word document.").arg(path));
    WordDocument document;
    document.m_tables = TableReader(package.text(main), main).read();
    return document;
}

}  // namespace zarp::platform::office
