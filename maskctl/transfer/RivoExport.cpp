/*
 * Turns the stored transfer lines into a file: an XML document, a workbook or a plain line file.
 * exportToPath() and exportPicked() choose the writer by the path's ending, and pickAndExport()
 * first gets the path from the picker. The writers share one store of lines, which they empty only
 * after a successful write, so a failed export can be repeated with the same lines. Each writer
 * calls done() before it shows a box or returns. Writers report the cause of a failure in a plain
 * box, and their callers add the closing error box.
 */
#include "maskctl/transfer/RivoExport.h"

#include "maskctl/transfer/RivoPicker.h"
#include "platform/office/CellAddress.h"
#include "platform/office/OfficeError.h"
#include "platform/office/Workbook.h"
#include "platform/text/AtomicFile.h"
#include "platform/text/ResourceModule.h"
#include "platform/text/TextFile.h"
#include "platform/ui/Prompter.h"

#include <QRegularExpression>
#include <QStringEncoder>
#include <QXmlStreamReader>

#include <exception>

namespace zarp::mask::transfer {

namespace {

using platform::Prompter;
using platform::ResourceModule::ResText;

// The texts 1936 and 1937 are filled through arg() with the encoding's name, so they need a "%1".
// Text 1935 is raised as a parser error and appears as the reason of a ParseError box.
constexpr int kTextNoDtd = 1935;
constexpr int kTextUnknownEncoding = 1936;
constexpr int kTextNotInEncoding = 1937;


/// An "&" that starts a reference ("&amp;", "&#38;", "&#x26;") is already
/// escaped; escaping it again would change the text the reader gets.
QString escapeBareAmpersands(const QString& text)
{
    // The lookahead needs the closing ";": "a & b &lt; c" becomes "a &amp; b &lt; c". The form
    // alone decides, so "A&B;C" stays as it is, and the parser then refuses the undeclared entity
    // B.
    static const QRegularExpression bare(QStringLiteral("&(?!(?:#[0-9]+|#[xX][0-9A-Fa-f]+|[A-Za-z_:][A-Za-z0-9_.:-]*);)"));
    QString out = text;
    out.replace(bare, QStringLiteral("&amp;"));
    return out;
}

}  // namespace

void RivoExport::plainBox(const QString& text) { m_prompter.message(text, QString()); }
void RivoExport::errorBox(const QString& text) { m_prompter.message(text, QString(), Prompter::Buttons::OkOnly, Prompter::Icon::Critical); }
void RivoExport::infoBox(const QString& text) { m_prompter.message(text, QString(), Prompter::Buttons::OkOnly, Prompter::Icon::Information); }

void RivoExport::done()
{
    // An empty std::function throws when it is called, so the callback is tested before each use.
    if (progress)
        progress(-1, -1);
}

bool RivoExport::writeXmlFile(const QString& path)
{
    try {
        QString text;
        const int n = int(m_lines.size());
        for (int i = 0; i < n; ++i) {
            text += m_lines.at(i);
            if (progress)
                progress(i + 1, n);
        }
        if (!path.right(4).toLower().endsWith(QLatin1String(".qdx")))
            text = escapeBareAmpersands(text);
        // XML 1.0 allows neither of these two characters, so the pair has to be gone before the
        // parser sees the text. One standing alone is left in place and makes the document fail
        // the check.
        text.replace(QStringLiteral("\x0B\x0C"), QStringLiteral(" "));

        // Well-formedness first; a DTD could pull in outside entities, so
        // a document that declares one is refused like a broken one.
        QXmlStreamReader reader(text);
        QString encoding;
        while (!reader.atEnd()) {
            const auto token = reader.readNext();
            // The encoding stays empty when the document declares none. The parser reads a QString
            // here, so the declared name has no part in the check and matters only for the
            // conversion to bytes below.
            if (token == QXmlStreamReader::StartDocument)
                encoding = reader.documentEncoding().toString();
            if (token == QXmlStreamReader::DTD) {
                // raiseError() makes hasError() true, so the refusal of a DTD takes the same path
                // as a syntax error.
                reader.raiseError(ResText(kTextNoDtd));
                break;
            }
        }
        if (reader.hasError()) {
            // The progress display is ended first, so that it is not left standing while the box
            // waits for the user.
            done();
            plainBox(QStringLiteral("ParseError Line = %1").arg(reader.lineNumber()));
            plainBox(QStringLiteral("ParseError Reason = %1").arg(reader.errorString()));
            return false;
        }
        QByteArray bytes;
        if (encoding.isEmpty() || encoding.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0) {
            bytes = text.toUtf8();
        } else {
            QStringEncoder encoder(encoding.toLatin1().constData());
            if (!encoder.isValid()) {
                done();
                plainBox(ResText(kTextUnknownEncoding).arg(encoding));
                return false;
            }
            bytes = encoder.encode(text);
            // This can be known only after encode(): a character the target encoding lacks sets
            // the error flag. The file is then not written at all, rather than written with
            // substitutes.
            if (encoder.hasError()) {
                done();
                plainBox(ResText(kTextNotInEncoding).arg(encoding));
                return false;
            }
        }
        QString error;
        if (!platform::AtomicFile::write(path, bytes, &error)) {
            done();
            plainBox(error);
            return false;
        }
        done();
        m_lines.clear();
        return true;
    } catch (const std::exception& e) {
        done();
        plainBox(QString::fromLocal8Bit(e.what()));
        return false;
    }
}

bool RivoExport::writeExcelFile(const QString& path)
{
    using platform::office::CellAddress;
    try {
        platform::office::Workbook book = platform::office::Workbook::create();
        const int n = int(m_lines.size());
        for (int i = 0; i < n; ++i) {
            const QStringList items = m_lines.at(i).split(u'^');
            // The text after the last "^" ends no item and is not written.
            for (int j = 0; j + 1 < items.size(); ++j)
                book.setCellString(1, CellAddress::columnName(j + 1) + QString::number(i + 1), items.at(j));
            if (progress)
                progress(i + 1, n);
        }
        book.saveAs(path);
        done();
        m_lines.clear();
        return true;
    } catch (const platform::office::OfficeError& e) {
        done();
        plainBox(e.description());
        return false;
    } catch (const std::exception& e) {
        done();
        plainBox(QString::fromLocal8Bit(e.what()));
        return false;
    }
}

bool RivoExport::writeLineFile(const QString& path)
{
    // The lines go out in one call with no steps to count, so the progress is reported as full
    // from the start.
    if (progress)
        progress(int(m_lines.size()), int(m_lines.size()));
    QString error;
    const bool ok = platform::TextFile::writeLines(path, m_lines, platform::TextEncoding::Ansi, &error);
    done();
    if (!ok) {
        plainBox(error);
        return false;
    }
    m_lines.clear();
    return true;
}

void RivoExport::exportToPath(const QString& path)
{
    // The ending is taken whatever its case, and a path that names no kind
    // is said to be unwritten: a silent end is what the host hears after a
    // written file.
    const QString ext = path.right(4).toLower();
    bool ok = false;
    if (ext == QLatin1String(".xml") || ext == QLatin1String(".qdx"))
        ok = writeXmlFile(path);
    else if (ext == QLatin1String(".dfq"))
        ok = writeLineFile(path);
    // For a failed write this box follows the writer's own: a broken XML document gives line,
    // reason and then this one. For an ending that has no writer it is the only box.
    if (!ok)
        errorBox(QStringLiteral("Fehler beim Schreiben der Datei"));
}

void RivoExport::exportPicked(const QString& path)
{
    if (path.isEmpty()) {
        plainBox(QStringLiteral("Keine Datei ausgewählt"));
        return;
    }
    const QString ext = path.right(4).toLower();
    // The writer call stands as an argument of report(), so the file is finished or has failed
    // before either box appears.
    const auto report = [this](bool ok, const QString& failure) {
        if (ok)
            infoBox(QStringLiteral("Datei exportiert"));
        else
            errorBox(failure);
    };
    // The picker offers ".xlsx" workbooks too, the form every workbook is
    // written in here: a workbook picked so must not be passed over.
    if (ext == QLatin1String(".xls") || path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        report(writeExcelFile(path), QStringLiteral("Fehler beim Schreiben in die Exceldatei"));
    else if (ext == QLatin1String(".hxp"))
        report(writeLineFile(path), QStringLiteral("Fehler beim Schreiben in die HXP-Datei"));
    else
        report(ext == QLatin1String(".xml") && writeXmlFile(path), QStringLiteral("Fehler beim Schreiben der Datei"));
}

bool RivoExport::pickAndExport(const QString& fileType)
{
    try {
        int16_t result = 0;
        QString path;
        {
            // The picker lives only in this block. Its result and path are copied out, so it is
            // destroyed before the writing starts.
            RivoPicker picker(RivoPicker::Kind::Export, m_prompter, fileType);
            picker.Show();
            result = picker.m_iResult;
            path = picker.m_sFilePfad;
        }
        if (result == 0)
            return false;
        if (result == 1)
            exportPicked(path);
        // A write that failed also ends here with true, since exportPicked() has already told the
        // user. A picker result other than 0 or 1 writes nothing and gives true as well.
        return true;
    } catch (const std::exception&) {
        done();
        return false;
    }
}

}  // namespace zarp::mask::transfer
