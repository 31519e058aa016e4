/*
 * Carries the open report to and from XML by way of the same lines the plain report file uses.
 * Export hangs a sink into the writer, so each line it produces goes to a converter that fills a
 * DOM document, which is then stored in one write. Import takes the opposite path: the file is
 * bounded, parsed and turned into a list of lines before the line parser gets the first one. The
 * converter is created on first use and kept, so its current document is state shared by the
 * export calls.
 */
#include "reportlib/model/ReportFileXml.h"

#include "common/CommonState.h"
#include "reportlib/model/ReportFileContext.h"
#include "reportlib/model/ReportFileReader.h"
#include "reportlib/model/ReportFileWriter.h"

#include "platform/text/AtomicFile.h"
#include "platform/text/TextFile.h"
#include "platform/text/XmlBounds.h"
#include "platform/ui/Prompter.h"
#include "reportlib/foundation/ClsLogging.h"
#include "reportlib/foundation/HostModes.h"
#include "platform/text/ResourceModule.h"
#include "common/modTextFile.h"
#include "reportlib/model/BerichtstypEngine.h"
#include "reportlib/model/IMaskControl.h"
#include "reportlib/model/IReportFileHost.h"
#include "reportlib/model/ReportXml.h"

#include <QFile>

#include <exception>

namespace zarp::model {

namespace {
constexpr int kTextWrongXml = 2054;  // "File contains wrong XML-format ..."
constexpr int kTextCannotWrite = 2478;  // "Cannot write the file %s"
constexpr int kTextXmlTooDeep = 2783;  // "... nested deeper than %s levels ..."
constexpr int kTextCannotLoad = 2002;  // "Cannot load the file"
// Two values go into this text, hence the numbered placeholders; the other texts that take a value
// have a plain %s.
constexpr int kTextXmlTooLarge = 2980;  // "The report XML file %s1 is larger than %s2 MB ..."
constexpr int kTextXmlTooManyAttributes = 2981;  // "... an element with more than %s attributes ..."
}  // namespace

ReportFileXml::ReportFileXml(ReportFileContext& ctx, ReportFileReader& reader, ReportFileWriter& writer)
    : m_ctx(ctx), m_reader(reader), m_writer(writer)
{
}

// Defined here because the header only forward-declares ReportXmlWriter, and unique_ptr needs the
// complete type to delete it.
ReportFileXml::~ReportFileXml() = default;

ReportXmlWriter& ReportFileXml::xmlWriter()
{
    if (!m_xml)
        m_xml = std::make_unique<ReportXmlWriter>();
    return *m_xml;
}

void ReportFileXml::xmlsave(const QString& sLine) { xmlWriter().xmlsave(sLine); }

bool ReportFileXml::SendXml(const QString& sFile, const QDomDocument& doc)
{
    ReportXmlWriter& w = xmlWriter();
    // Copying a QDomDocument shares its tree, so nodes the converter adds here appear in the
    // caller's doc as well.
    w.xmldom = doc;
    m_writer.setXmlSink([this](const QString& l) { xmlsave(l); });
    const bool ok = m_writer.SendMessWerte(sFile);
    // The sink has to go on success and failure alike; left in place, the next ordinary save would
    // send its lines to the converter instead of its file.
    m_writer.setXmlSink({});
    return ok;
}

bool ReportFileXml::SaveXml(const QString& sFile)
{
    QDomDocument doc;
    doc.appendChild(doc.createElement(QString::fromUtf16(ReportXml::kWurzel)));
    const bool ok = SendXml(sFile, doc);
    // Releases the converter's hold on the tree before the result is looked at, so a failed export
    // leaves none behind either. The local doc still keeps the tree alive for the output below.
    xmlWriter().xmldom = QDomDocument();
    if (!ok)
        return false;
    // An indent of -1 adds no whitespace at all, not even line breaks between elements.
    const QByteArray bytes = doc.toByteArray(-1);
    // A failure here comes after the writer has finished, so it needs its own message; a false
    // from SendXml has already been reported.
    if (!platform::AtomicFile::write(sFile, bytes)) {
        m_ctx.prompter.message(
            platform::ResourceModule::ResText(kTextCannotWrite).replace(QStringLiteral("%s"), sFile),
            common::commonState().AppTitle, platform::Prompter::Buttons::OkOnly,
            platform::Prompter::Icon::Critical);
        return false;
    }
    return true;
}

int16_t ReportFileXml::xmllesen(const QString& sFile)
{
    foundation::callLog().AddLog(QStringLiteral("x = .xmllesen (\"") + sFile + QStringLiteral("\")"));
    auto wrongFormat = [this] {
        m_ctx.prompter.message(platform::ResourceModule::ResText(kTextWrongXml),
                               common::commonState().AppTitle,
                               platform::Prompter::Buttons::OkOnly, platform::Prompter::Icon::Critical);
        return int16_t(0);
    };
    // The whole file is checked before its first line reaches the report:
    // a broken file leaves the open report as it was.
    auto refuse = [this](const QString& text) {
        m_ctx.prompter.message(text, common::commonState().AppTitle, platform::Prompter::Buttons::OkOnly,
                               platform::Prompter::Icon::Critical);
        return int16_t(0);
    };
    // Declared outside the block so that the file, its bytes and the DOM are released before the
    // lines are fed to the reader.
    QStringList lines;
    {
        // Only a regular file, and only as much as a report takes: a pipe
        // would never end, a device never stop giving bytes.
        QFile f;
        QString why;
        if (!platform::TextFile::openRegular(f, common::modTextFile::nativePath(sFile), &why))
            return refuse(platform::ResourceModule::ResText(kTextCannotLoad) + QStringLiteral(" = ") + why);
        const auto bytes = platform::TextFile::readAtMost(f, ReportXml::kMaxBytes);
        if (!bytes)
            return refuse(platform::ResourceModule::ResText(kTextXmlTooLarge)
                              .replace(QStringLiteral("%s1"), sFile)
                              .replace(QStringLiteral("%s2"), QString::number(ReportXml::kMaxBytes / (1024 * 1024))));
        // Counted before the XML reader, whose check for repeated attribute
        // names takes time growing with the square of their number.
        if (platform::XmlBounds::mostAttributes(*bytes) > ReportXml::kMaxAttributes)
            return refuse(platform::ResourceModule::ResText(kTextXmlTooManyAttributes)
                              .replace(QStringLiteral("%s"), QString::number(ReportXml::kMaxAttributes)));
        ReportXml::XmlNode dom;
        bool tooDeep = false;
        // The flag separates two failures: nesting beyond kMaxDepth gets a message naming the
        // limit, anything else counts as wrong format.
        if (!ReportXml::parse(*bytes, dom, &tooDeep)) {
            if (!tooDeep)
                return wrongFormat();
            m_ctx.prompter.message(
                platform::ResourceModule::ResText(kTextXmlTooDeep)
                    .replace(QStringLiteral("%s"), QString::number(ReportXml::kMaxDepth)),
                common::commonState().AppTitle, platform::Prompter::Buttons::OkOnly,
                platform::Prompter::Icon::Critical);
            return 0;
        }
        try {
            lines = ReportXml::zeilen(dom, !foundation::lib<foundation::HostModes>().BizLayerModus);
        } catch (const std::exception&) {
            return wrongFormat();
        }
    }
    // A first line with nothing after the equals sign names no report type, so reading ends with 0
    // and without a message, before the reader is touched.
    if (lines.first() == u"TYP=")
        return 0;
    m_reader.beginLines();
    try {
        // The first line goes in alone because its result decides whether the rest may follow:
        // anything but 0 ends the reading.
        if (m_reader.TransData(lines.first()) != 0) {
            m_reader.takeCancelled();
            return 0;
        }
        if (m_ctx.typ.InitState() >= 1)
            return 0;
        for (qsizetype i = 1; i < lines.size(); ++i)
            m_reader.TransData(lines[i]);
    } catch (const std::exception&) {
        return wrongFormat();
    }
    return -1;
}

}  // namespace zarp::model
