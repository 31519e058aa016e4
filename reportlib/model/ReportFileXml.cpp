#include "reportlib/model/ReportFileEngine.h"

#include "platform/text/AtomicFile.h"
#include "platform/ui/Prompter.h"
#include "reportlib/foundation/ClsLogging.h"
#include "reportlib/foundation/LibraryState.h"
#include "platform/text/ResourceModule.h"
#include "reportlib/foundation/modTextFile.h"
#include "reportlib/model/BerichtstypEngine.h"
#include "reportlib/model/IMaskControl.h"
#include "reportlib/model/IReportFileHost.h"
#include "reportlib/model/ReportXml.h"

#include <QFile>
#include <QFileInfo>

#include <exception>

namespace zarp::model {

namespace {
constexpr int kTextXmlFormat = 2054;  // "File contains wrong XML-format ..."
constexpr int kTextSchreibFehler = 2478;  // "Cannot write the file %s"
constexpr int kTextSchliessen = 2053;     // "Do you want to close the current document?"
constexpr int kTextBfrFormat = 2086;      // "File includes wrong BFR-format."
constexpr int kTextFalscheDatei = 2088;   // "Wrong file format selected."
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
            platform::ResourceModule::ResText(kTextSchreibFehler).replace(QStringLiteral("%s"), sFile),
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
        platform::Prompter::current().message(platform::ResourceModule::ResText(kTextXmlFormat),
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

namespace zarp::model {

void ReportFileEngine::OpenBerichtFile(const QString& sPfad)
{
    IMaskControl* m = maske();
    const bool sichtbar = m && m->Visible();
    if (m)
        m->setVisible(false);
    m_host.setBusy(true);
    m_host.DoEvents();
    if (!m_bAlterHost)
        m_bImportModus = true;
    m_sVorigerTyp = m_typ.berichtstyp();
    struct Ende {
        ReportFileEngine& e;
        bool sichtbar;
        ~Ende()
        {
            e.m_bImportModus = false;
            if (auto* m = e.maske())
                m->setVisible(sichtbar);
            e.m_host.setBusy(false);
        }
    } ende{*this, sichtbar};
    auto seite = [this] {
        if (auto* m = maske())
            m->tabStrip_Click();
    };
    auto gescheitert = [&] {
        m_host.Clear();
        m_typ.setBerichtstyp(m_sVorigerTyp);
        m_host.NewZarp();
        seite();
    };
    auto geladen = [&](bool bGeaendert) {
        if (m_bLadenMelden)
            raiseAndWait(702, QString());
        if (bGeaendert)
            if (auto* m = maske()) {
                m->setChangeMode(true);
                m->setVisible(sichtbar);
            }
        m_host.DoPruef();
        seite();
    };
    auto& prompter = platform::Prompter::current();
    const QString& titel = foundation::lib().MessModule.AppTitle;
    switch (DateiArtVonPfad(sPfad)) {
    case BerichtDateiArt::Bfr: {
        QString typ;
        if (auto stream = foundation::modTextFile::OpenTextFileForReading(sPfad)) {
            while (!stream->AtEndOfStream() && typ.isEmpty()) {
                const QString zeile = stream->ReadLine();
                if (zeile.contains(u"TYP="))
                    typ = zeile.mid(4).toLower();
            }
            stream->Close();
        }
        if (typ.isEmpty()) {
            meldung(kTextBfrFormat, QString(), int(platform::Prompter::Icon::Critical));
            return;
        }
        m_host.Clear();
        m_host.DoEvents();
        if (m_typ.InitState() > 0)
            return;
        m_bDateiImport = true;
        const int16_t r = LoadMessWerte(sPfad);
        m_bDateiImport = false;
        if (r == 0)
            gescheitert();
        else
            geladen(true);
        return;
    }
    case BerichtDateiArt::Xml: {
        if (prompter.message(platform::ResourceModule::ResText(kTextSchliessen), titel, platform::Prompter::Buttons::YesNo,
                             platform::Prompter::Icon::Question) != platform::Prompter::Yes)
            return;
        m_host.Clear();
        if (m_typ.InitState() > 0)
            return;
        if (xmllesen(sPfad) == 0)
            gescheitert();
        else
            geladen(false);
        return;
    }
    case BerichtDateiArt::Qdx:
        raiseAndWait(709, sPfad);
        raiseAndWait(709, sPfad.left(sPfad.size() - 3) + QStringLiteral("extension.qdx"));
        return;
    case BerichtDateiArt::Keine:
        if (!sPfad.isEmpty())
            meldung(kTextFalscheDatei, QString(), int(platform::Prompter::Icon::Critical));
        return;
    }
}

}  // namespace zarp::model
