// HTML templates ("<type>.htm", "<type>_teilbericht.htm"): any bytes become
// the cover and part-report templates of a small report whose values all
// hold markup; a value must never come out as markup.
#include "fuzz/FuzzEnv.h"

#include "platform/ui/Prompter.h"
#include "reportlib/formats/html/HtmlSeiten.h"
#include "reportlib/model/Zarp.h"

#include <QDir>
#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace zarp;
    if (!fuzz::begin(size))
        return -1;
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString daten = fuzz::workDir() + QStringLiteral("/htmldaten/");
    QDir().mkpath(daten + QStringLiteral("vorlagen"));
    for (const char* name : {"vorlagen/t.htm", "vorlagen/t_teilbericht.htm"}) {
        QFile f(daten + QLatin1String(name));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            fuzz::fail("template not written");
        f.write(input);
    }
    const QString evil = QStringLiteral("<evil attr=\"x\">&");
    model::Zarp zarp;
    auto symbols = std::make_shared<common::csvSep>();
    symbols->setQuellstring(QStringLiteral("l_b_nr^b^x_ma^Mass_ok^"));
    zarp.csvSym(symbols);
    zarp.setDataString(evil + u'^' + evil + u'^' + evil + QStringLiteral("^ja^"));
    zarp.AddTeilbericht(1, QStringLiteral("Maßprüfung"));
    zarp.m_nAnzTeilberichte = 1;
    zarp.teilBericht(1)->setSymbols(QStringLiteral("pos^merkbez^ok^"));
    zarp.teilBericht(1)->AddMerkStr(1, evil + u'^' + evil + QStringLiteral("^x^"));
    const htmlexport::HtmlSeiten seiten(zarp, evil, QStringLiteral("t"), daten, [&](int16_t, int16_t) { return evil; },
                                     platform::Prompter::installed());
    const QString page = fuzz::workDir() + QStringLiteral("/page.htm");
    const bool templateHasIt = input.contains("<evil");
    auto check = [&] {
        if (!templateHasIt && fuzz::readFile(page).contains("<evil"))
            fuzz::fail("a value came out as markup");
    };
    // A page left by the input before must not count for this one.
    QFile::remove(page);
    (void)seiten.HtmlDeckblatt(page);
    check();
    QFile::remove(page);
    try {
        (void)seiten.HtmlTeilberichtVorlage(page, 1, QStringLiteral("Maßprüfung"));
        check();
    } catch (const std::exception&) {
    }
    return 0;
}
