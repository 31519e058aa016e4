/*
 * Connects the IQS import and export to the host through the functions in the context. An import
 * passes a trimmed copy of the mapping table on to the host's import function. Both exports run
 * through exportWith, which gathers the report data, builds the XML in memory and calls a writer
 * for either a plain file or an archive. Writers report failure by throwing IqsExportError, which
 * exportWith turns into a message and a false result.
 */
#include "reportlib/formats/iqs/IqsExchange.h"

#include "common/CommonState.h"
#include "common/SystemClock.h"
#include "platform/com/ComError.h"
#include "platform/registry/Installation.h"
#include "platform/text/AtomicFile.h"
#include "platform/text/PathHelper.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/VbError.h"
#include "platform/zip/ZipArchive.h"
#include "reportlib/formats/iqs/IqsTexts.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/OLEClass.h"
#include "reportlib/model/ReportModelState.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"

#include <QFileInfo>
#include <QTemporaryDir>

namespace zarp::iqs {

namespace {

QString textOf(const IqsExportError& e)
{
    // Number 0 marks an error whose detail is already the finished message. Otherwise args[0]
    // replaces %1, args[1] replaces %2 and so on.
    if (e.textNumber == 0)
        return e.detail;
    QString text = platform::ResourceModule::ResText(e.textNumber);
    for (qsizetype k = 0; k < e.args.size(); ++k)
        text.replace(u'%' + QString::number(k + 1), e.args[k]);
    return text;
}

/// The hourglass for the length of the export, whatever ends it.
class Busy {
public:
    // Only a reference is kept, so the function passed in must outlive this object. exportWith
    // passes a member of m_context, which does.
    explicit Busy(const std::function<void(bool)>& busy) : m_busy(busy)
    {
        if (m_busy)
            m_busy(true);
    }
    ~Busy() { end(); }
    void end()
    {
        // m_on makes a second call do nothing, so the destructor may follow an early end() without
        // switching the hourglass off twice.
        if (m_busy && m_on)
            m_busy(false);
        m_on = false;
    }

private:
    const std::function<void(bool)>& m_busy;
    bool m_on = true;
};

/// The lines of one kind by part report, one part report a line: its
/// name, a colon and the line numbers.
QString describe(const QList<IqsLeftOut>& lines, IqsLeftOut::What what, const QList<IqsMappingRow>& rows, const model::Zarp* zarp)
{
    QStringList out;
    if (what == IqsLeftOut::What::Cover) {
        // A cover-sheet row by its element and the field it reads.
        for (const IqsLeftOut& l : lines)
            if (l.what == what && l.row >= 0 && l.row < rows.size())
                out << rows[l.row].tag + QStringLiteral(" (") + rows[l.row].symbol + u')';
        return out.join(u'\n');
    }
    int16_t part = 0;
    for (const IqsLeftOut& l : lines) {
        if (l.what != what)
            continue;
        if (l.part != part) {
            part = l.part;
            const model::TeilBericht* tb = zarp ? zarp->teilBericht(part) : nullptr;
            out << (tb ? tb->Name() : QString::number(part)) + QStringLiteral(": ") + QString::number(l.line);
        } else {
            out.last() += QStringLiteral(", ") + QString::number(l.line);
        }
    }
    return out.join(u'\n');
}

}  // namespace

IqsExchange::IqsExchange(Context context, platform::Prompter& prompter) : m_context(std::move(context)), m_prompter(prompter) {}

void IqsExchange::IqsImport(const QString& sFile, int16_t nTeilBericht, const QString& sFolder)
{
    if (!m_context.import)
        throw com::ComError(com::hr::E_NOTIMPL, QStringLiteral("ZarpMess.IqsImport is not available in this version of the report library."));
    // The table's last row is the spare one the next host line fills.
    const QList<model::IQSData>* table = m_context.mapping ? m_context.mapping() : nullptr;
    // Works on a copy, so dropping the spare row leaves the host's table as it is.
    QList<model::IQSData> rows = table ? *table : QList<model::IQSData>();
    if (!rows.isEmpty())
        rows.removeLast();
    // Reached without a table, with an empty one and with one that holds nothing but the spare
    // row.
    if (rows.isEmpty()) {
        m_prompter.message(platform::ResourceModule::ResText(kTextNoMapping), common::commonState().AppTitle,
                           platform::Prompter::Buttons::OkOnly, platform::Prompter::Icon::Critical);
        return;
    }
    m_context.import(sFile, nTeilBericht, sFolder, std::move(rows));
}

// Gives no value when the path is not an existing file, so the caller can tell that from a file
// with a date.
std::optional<IqsExportInput::FileFacts> IqsExchange::fileFacts(const QString& path)
{
    const QFileInfo info(platform::PathHelper::toSlashes(path));
    if (!info.isFile())
        return std::nullopt;
    // Linux file systems need not keep a creation time: then the last change
    // is the nearest we know.
    const QDateTime born = info.birthTime();
    return IqsExportInput::FileFacts{info.fileName(), born.isValid() ? born : info.lastModified()};
}

bool IqsExchange::isArchiveAttachment(const QString& path)
{
    const QString lower = path.toLower();
    return lower.contains(QStringLiteral(".cal")) || lower.contains(QStringLiteral(".igs"));
}

bool IqsExchange::IqsExport(const QString& sFile)
{
    return exportWith([&](const QByteArray& bytes, const IqsExportInput&) {
        QString error;
        // An exception thrown here passes through exportWith's try block, which shows the text and
        // returns false. The same holds for the archive writer.
        if (!platform::AtomicFile::write(platform::PathHelper::toSlashes(sFile), bytes, &error))
            throw IqsExportError{kTextNotWritten, {sFile, error}, {}};
    });
}

bool IqsExchange::IqsExportArchive(const QString& zipFile)
{
    return exportWith([&](const QByteArray& bytes, const IqsExportInput& input) {
        // The attachments are checked before anything is written, so a missing one ends the export
        // before the target archive is created.
        QStringList files;
        for (const QString& a : input.attachments) {
            if (!isArchiveAttachment(a))
                continue;
            const QString file = attachmentFile(a);
            if (!QFileInfo(file).isFile())
                throw IqsExportError{kTextNoAttachment, {a}, {}};
            files << file;
        }
        const QString target = platform::PathHelper::toSlashes(zipFile);
        // The folder and the XML in it are deleted when work goes out of scope, so the archive has
        // to be closed before the lambda ends.
        QTemporaryDir work(platform::Installation::userDir() + QStringLiteral("/iqs-XXXXXX"));
        // Only the suffix changes: a ".zip" inside a folder name stays.
        const QString name = QFileInfo(target).fileName();
        // The XML takes the archive's name: "teil.zip" gives "teil.xml".
        const QString xml = work.path() + u'/' + (name.endsWith(QStringLiteral(".zip")) ? name.chopped(4) : name) + QStringLiteral(".xml");
        QString error;
        // isValid() is tested first, so nothing is written when the folder could not be created.
        // The message then takes its reason from work, as error is still empty.
        if (!work.isValid() || !platform::AtomicFile::write(xml, bytes, &error))
            throw IqsExportError{kTextNotWritten, {xml, work.isValid() ? error : work.errorString()}, {}};
        try {
            platform::zip::ZipArchive zip;
            zip.createArchive(target);
            zip.addFile(xml, QString());
            for (const QString& f : files)
                zip.addFile(f, QString());
            zip.closeArchive();
        } catch (const vb::VbError& e) {
            // Rethrown as an IqsExportError so that the message names the archive as well as the
            // reason.
            throw IqsExportError{kTextNotWritten, {zipFile, e.description()}, {}};
        }
    });
}

QString IqsExchange::attachmentFile(const QString& stored) const
{
    // Without a resolver in the context the stored path is used as it stands.
    return platform::PathHelper::toSlashes(m_context.attachmentFile ? m_context.attachmentFile(stored) : stored);
}

bool IqsExchange::exportWith(const std::function<void(const QByteArray&, const IqsExportInput&)>& write)
{
    Busy busy(m_context.busy);
    const QString title = common::commonState().AppTitle;
    // Ends the hourglass before the message appears, since busy itself is destroyed only after the
    // message has been answered.
    auto fail = [&](const QString& reason) {
        busy.end();
        m_prompter.message(platform::ResourceModule::ResText(kTextExportFailed) + u'\n' + reason, title,
                           platform::Prompter::Buttons::OkOnly, platform::Prompter::Icon::Critical);
        return false;
    };
    QList<IqsLeftOut> leftOut;
    QStringList leftOutTexts;
    try {
        const QList<model::IQSData>* table = m_context.mapping ? m_context.mapping() : nullptr;
        // Only a missing table fails here. One holding just the spare row gives no rows and goes
        // on to exportIqsXml.
        if (!table)
            throw IqsExportError{kTextNoMapping, {}, {}};
        IqsExportInput input;
        // The last row is the spare one the next supplied line fills.
        for (qsizetype i = 0; i + 1 < table->size(); ++i)
            input.rows << IqsMappingRow::from(table->at(i));
        model::Bericht* report = m_context.report ? m_context.report() : nullptr;
        if (report) {
            // A borrowed pointer: the report has to keep its model alive until the export is done.
            // With no report open, describe falls back to part numbers for names.
            input.zarp = report->zrpZarp().get();
            input.id = report->Id();
            input.reportType = report->BerTyp();
            // OLE items are counted from 1, so the loop includes Count().
            for (int n = 1; n <= report->ole().Count(); ++n)
                input.attachments << report->ole().OLEItem(n);
        }
        input.records = model::modelState().MerkmalDaten;
        input.today = common::SystemClock::now().date();
        // Stored names are resolved by attachmentFile first, so the facts come from the same file
        // the archive writer would pack.
        input.fileFacts = [this](const QString& stored) { return fileFacts(attachmentFile(stored)); };
        // The XML is complete in memory before the writer runs, so an error while building it
        // leaves no output behind.
        const QByteArray bytes = exportIqsXml(input, &leftOut);
        // The notes are gathered before writing but shown only after it succeeds. If the writer
        // throws, the user sees just the failure message.
        for (const auto& [what, text] : {std::pair{IqsLeftOut::What::Cover, kTextCoverLeftOut}, std::pair{IqsLeftOut::What::Values, kTextValuesLeftOut},
                                         std::pair{IqsLeftOut::What::Limits, kTextLimitsLeftOut}})
            if (const QString lines = describe(leftOut, what, input.rows, input.zarp); !lines.isEmpty())
                leftOutTexts << platform::ResourceModule::ResText(text).replace(QStringLiteral("%1"), lines);
        write(bytes, input);
    } catch (const IqsExportError& e) {
        return fail(textOf(e));
    } catch (const std::exception& e) {
        // A report that cannot be read as it claims (a missing part report ...).
        return fail(QString::fromUtf8(e.what()));
    }
    busy.end();
    if (!leftOutTexts.isEmpty()) {
        m_prompter.message(leftOutTexts.join(QStringLiteral("\n\n")), title,
                           platform::Prompter::Buttons::OkOnly, platform::Prompter::Icon::Warning);
        // Left-out values are a warning only: the output was written, so the result is still true.
        return true;
    }
    m_prompter.message(platform::ResourceModule::ResText(kTextExported), title, platform::Prompter::Buttons::OkOnly,
                       platform::Prompter::Icon::Information);
    return true;
}

}  // namespace zarp::iqs
