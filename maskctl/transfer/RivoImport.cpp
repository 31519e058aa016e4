/*
 * Brings a file the user picked to the host as a series of events. run() stores the column
 * settings, shows the picker and passes its outcome to finish(), which selects a reader by the
 * file's ending and turns the reader's result into the closing events. The readers send data but
 * leave ende to finish(), whereas importXmlFile() serves the host directly and raises ende itself.
 * The column settings stay in the object between runs, because the way back from the Excel list
 * needs them again.
 */
#include "maskctl/transfer/RivoImport.h"

#include "maskctl/mask/MaskLibraryState.h"
#include "maskctl/transfer/RivoDfq.h"
#include "maskctl/transfer/RivoImportListe.h"
#include "maskctl/transfer/RivoPicker.h"
#include "maskctl/transfer/RivoXml.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"

#include <exception>

namespace zarp::mask::transfer {

using platform::Prompter;

RivoImport::Reader RivoImport::readerFor(const QString& path)
{
    // Only the ending counts, not the content: "A.XLSX" goes to the Excel list, while "a.xml.bak"
    // and an empty path have no reader.
    const QString lower = path.toLower();
    if (lower.endsWith(QLatin1String(".xls")) || lower.endsWith(QLatin1String(".xlsx")))
        return Reader::ExcelList;
    if (lower.endsWith(QLatin1String(".dfq")))
        return Reader::Dfq;
    if (lower.endsWith(QLatin1String(".xml")))
        return Reader::Xml;
    return Reader::None;
}

void RivoImport::setColumns(int16_t spaltenanzahl, const QString& typen)
{
    m_iSpaltenanzahl = spaltenanzahl;
    m_sTypen = typen;
    // The appended "^" gives the list an empty last entry: "A^B" becomes "A", "B" and "". An empty
    // type text clears m_sTypen but leaves the list, so the two need not match.
    if (!typen.isEmpty())
        m_aTypen = (typen + QLatin1Char('^')).split(QLatin1Char('^'));
}

void RivoImport::run(int16_t spaltenanzahl, const QString& typen, int16_t mode, const RivoImportEvents& events)
{
    setColumns(spaltenanzahl, typen);
    m_iMode = mode;
    int16_t result = 0;
    QString path;
    {
        RivoPicker picker(mode == 4 ? RivoPicker::Kind::RudImport : RivoPicker::Kind::Import, events.prompter);
        picker.m_iMode = mode;
        // This is a reference into the library's shared state, so the assignment after Show()
        // changes the start path for the next import. It is made whatever the result, also after a
        // cancel.
        QString& remembered = maskLib().m_sImportFilePfad;
        picker.m_sFilePfad = remembered;
        picker.Show();
        remembered = picker.m_sFilePfad;
        result = picker.m_iResult;
        path = picker.m_sFilePfad;
    }
    finish(result, path, events, [this, &events](const QString& liste) {
        // Back starts a complete new run with the stored columns and type text, and that run
        // replaces m_iMode with the mode it is given.
        return RivoImportListe::run(liste, m_iSpaltenanzahl, m_aTypen, RivoImportListe::selectionList(), events,
                                    [this, &events](int16_t backMode) { run(m_iSpaltenanzahl, m_sTypen, backMode, events); });
    });
}

void RivoImport::finish(int16_t pickerResult, const QString& path, const RivoImportEvents& events,
                        const std::function<int16_t(const QString&)>& excelListe) const
{
    if (pickerResult == 0) {
        events.sendData(QStringLiteral("Abbruch"));
        events.ende();
        return;
    }
    // Any result other than 0 and 1 ends the import without data and without "Abbruch".
    if (pickerResult != 1) {
        events.ende();
        return;
    }
    if (path.isEmpty()) {
        events.prompter.message(QStringLiteral("Keine Datei ausgewählt"), QString());
        events.ende();
        return;
    }
    const Reader reader = readerFor(path);
    if (reader == Reader::None) {
        // A bare "ende" is what a host hears after an empty file: the user
        // is told the file was not read, and the host hears a cancel.
        RivoPicker picker(m_iMode == 4 ? RivoPicker::Kind::RudImport : RivoPicker::Kind::Import, events.prompter);
        picker.m_iMode = m_iMode;
        // The first character is cut off, so a pattern such as "*.dfq" would leave ".dfq". If
        // nothing remains, the message names all endings that readerFor() knows.
        QString expected = picker.browseRequest().fileName.mid(1);
        if (expected.isEmpty())
            expected = QStringLiteral(".xls, .xlsx, .dfq, .xml");
        constexpr int needsExtension = 1328;  // "File should have the extension "%s"."
        events.prompter.message(platform::ResourceModule::ResText(needsExtension).replace(QLatin1String("%s"), expected), QString(),
                                Prompter::Buttons::OkOnly, Prompter::Icon::Warning);
        events.sendData(QStringLiteral("Abbruch"));
        events.ende();
        return;
    }
    const QString failure = reader == Reader::ExcelList ? QStringLiteral("Fehler beim Lesen der Exceldatei") : QStringLiteral("Fehler beim Lesen der Datei");
    // The catch below also takes exceptions thrown by the host's own callbacks while a reader
    // sends, so data may already have reached the host when "Abbruch" follows.
    int16_t result = kDone;
    try {
        result = reader == Reader::ExcelList ? excelListe(path) : reader == Reader::Dfq ? importDfq(path, events) : importXml(path, events);
    } catch (const std::exception&) {
        // A failure no reader foresaw is still one the host must hear of,
        // not an import that found nothing.
        result = kFailed;
    }
    if (result == kFailed) {
        events.prompter.message(failure, QString(), Prompter::Buttons::OkOnly, Prompter::Icon::Critical);
        // A failure goes on as a cancel after its message, so the next test has to come after this
        // one. The host hears the same two events in both cases.
        result = kCancelled;
    }
    if (result == kCancelled) {
        events.sendData(QStringLiteral("Abbruch"));
        events.ende();
    } else if (result != kBack) {
        events.ende();
    }
}

int16_t RivoImport::importDfq(const QString& path, const RivoImportEvents& events)
{
    // The file is read completely before the first line is sent, so a failure leaves no partial
    // data with the host. A result without lines counts as done, and the host then hears ende
    // alone.
    const auto lines = RivoDfq::read(path);
    if (!lines)
        return kFailed;
    for (const QString& line : *lines)
        events.sendData(line);
    return kDone;
}

int16_t RivoImport::importXml(const QString& path, const RivoImportEvents& events)
{
    if (RivoXml::transfer(path, events.sendData, events.prompter) != RivoXml::Outcome::Sent)
        return kFailed;
    // The file name follows the data and comes before ende, which finish() raises after this
    // returns.
    events.sendFileName(QStringLiteral("XML:") + path);
    return kDone;
}

void RivoImport::importXmlFile(const QString& path, const RivoImportEvents& events)
{
    // Here every outcome but a rejection ends with ende, while importXml() counts every outcome
    // but Sent as failed. This method sends neither "Abbruch" nor a file name.
    if (RivoXml::transfer(path, events.sendData, events.prompter) != RivoXml::Outcome::Rejected)
        events.ende();
}

}  // namespace zarp::mask::transfer
