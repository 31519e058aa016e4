#include "reportlib/model/ReportFileEngine.h"

#include "platform/text/AtomicFile.h"
#include "platform/ui/Prompter.h"
#include "reportlib/foundation/ClsLogging.h"
#include "reportlib/foundation/LibraryState.h"
#include "reportlib/foundation/ResourceModule.h"
#include "reportlib/model/BerichtstypEngine.h"
#include "reportlib/model/ReportXml.h"

#include <QFile>
#include <QFileInfo>

#include <exception>

namespace zarp::model {

namespace {
constexpr int kTextXmlFormat = 2054;  // "File contains wrong XML-format ..."
constexpr int kTextSchreibFehler = 2478;  // "Cannot write the file %s"
}  // namespace

BerichtDateiArt DateiArtVonPfad(const QString& sPfad)
{
    // The extension decides: a folder or name part such as "a.bfr.xml" or
    // "c:\bfr.d\x.xml" must not make an XML file look like a report file.
    const QString endung = QFileInfo(sPfad).suffix().toLower();
    if (endung == u"bfr")
        return BerichtDateiArt::Bfr;
    if (endung == u"xml")
        return BerichtDateiArt::Xml;
    if (endung == u"qdx")
        return BerichtDateiArt::Qdx;
    return BerichtDateiArt::Keine;
}

ReportXmlWriter& ReportFileEngine::xmlWriter()
{
    if (!m_xml)
        m_xml = std::make_unique<ReportXmlWriter>();
    return *m_xml;
}

void ReportFileEngine::xmlsave(const QString& sLine) { xmlWriter().xmlsave(sLine); }

bool ReportFileEngine::SaveXml(const QString& sFile)
{
    ReportXmlWriter& w = xmlWriter();
    w.xmldom = QDomDocument();
    w.xmldom.appendChild(w.xmldom.createElement(QString::fromUtf16(ReportXml::kWurzel)));
    const auto voriger = m_xmlSave;
    m_xmlSave = [this](const QString& l) { xmlsave(l); };
    m_bXmlMode = true;
    const bool ok = SendMessWerte(sFile);
    m_bXmlMode = false;
    m_xmlSave = voriger;
    const QByteArray bytes = w.xmldom.toByteArray(-1);
    w.xmldom = QDomDocument();
    if (!ok)
        return false;
    if (!platform::AtomicFile::write(sFile, bytes)) {
        platform::Prompter::current().message(
            foundation::ResourceModule::ResText(kTextSchreibFehler).replace(QStringLiteral("%s"), sFile),
            foundation::lib().MessModule.AppTitle, platform::Prompter::Buttons::OkOnly,
            platform::Prompter::Icon::Critical);
        return false;
    }
    return true;
}

int16_t ReportFileEngine::xmllesen(const QString& sFile)
{
    foundation::callLog().AddLog(QStringLiteral("x = .xmllesen (\"") + sFile + QStringLiteral("\")"));
    auto falschesFormat = [] {
        platform::Prompter::current().message(foundation::ResourceModule::ResText(kTextXmlFormat),
                                              foundation::lib().MessModule.AppTitle,
                                              platform::Prompter::Buttons::OkOnly, platform::Prompter::Icon::Critical);
        return int16_t(0);
    };
    // The whole file is checked before its first line reaches the report:
    // a broken file leaves the open report as it was.
    QStringList zeilen;
    {
        QFile f(sFile);
        QDomDocument dom;
        if (!f.open(QIODevice::ReadOnly) || !ReportXml::parse(f.readAll(), dom))
            return falschesFormat();
        try {
            zeilen = ReportXml::zeilen(dom, !foundation::lib().MessModule.BizLayerModus);
        } catch (const std::exception&) {
            return falschesFormat();
        }
    }
    if (zeilen.first() == u"TYP=")
        return 0;
    m_bTypOk = m_bTypVorbestaetigt;
    m_bAbbruch = false;
    try {
        if (TransData(zeilen.first()) != 0) {
            m_bAbbruch = false;
            return 0;
        }
        if (m_typ.InitState() >= 1)
            return 0;
        for (qsizetype i = 1; i < zeilen.size(); ++i)
            TransData(zeilen[i]);
    } catch (const std::exception&) {
        return falschesFormat();
    }
    return -1;
}

}  // namespace zarp::model
