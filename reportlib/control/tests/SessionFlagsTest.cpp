// What the host and the cover fields tell the report library, followed
// from the host's call to the PDF file of CreatePDFFile or the drawn form
// view. The installation is a copy of the sample one whose cover sheets
// also place the fields "ungueltig" and "a_nok", whose PDF background
// carries the second logo, whose calibration names a client logo, and which
// has the report types "qs9000te" and "lorvig" (the VDA type under those
// keys).
#include "reportlib/control/tests/ControlTestEnv.h"

#include "platform/com/ClassFactory.h"
#include "platform/testsupport/IsolatedTest.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/ReportFileFormat.h"
#include "reportlib/printform/layout/PrintForm.h"
#include "reportlib/printform/view/PictureBox.h"
#include "reportlib/control/formview/ReportPrinting.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <functional>

namespace zarp::control {
namespace {

using com::MemberKind;
using vb::Variant;

QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString pdfText(const QString& pdf)
{
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
}

/// Pictures of a PDF file as "widthxheight", one per placement.
QStringList pictureSizes(const QString& pdf)
{
    QStringList sizes;
    const QStringList lines = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split(u'\n');
    for (const QString& line : lines.mid(2)) {
        const QStringList f = line.simplified().split(u' ');
        if (f.size() > 4)
            sizes << f[3] + u'x' + f[4];
    }
    return sizes;
}

/// The file helpers of the isolated tests, for the free functions below.
struct Files : testing::IsolatedTest {
    using IsolatedTest::bytesOf;
    using IsolatedTest::writeBytes;
};

/// Inserts text after the first occurrence of anchor.
void insertAfter(const QString& path, const QByteArray& anchor, const QByteArray& text)
{
    QByteArray b = Files::bytesOf(path);
    const qsizetype at = b.indexOf(anchor);
    ASSERT_GE(at, 0) << path.toStdString();
    b.insert(at + anchor.size(), text);
    Files::writeBytes(path, b);
}

void append(const QString& path, const QByteArray& text) { Files::writeBytes(path, Files::bytesOf(path) + text); }

/// The sample installation copied to install, with the additions the
/// tests need; the reports (.bfr) go to the folder reports.
/// Colour of the client logo (one no form picture uses).
constexpr QRgb kClientLogo = 0xff12ef34;

void prepareInstallation(const QString& install, const QString& reports)
{
    testenv::copyTree(QStringLiteral(ZARP_SOURCE_DIR "/resources/install"), install);
    const QString daten = install + QStringLiteral("/daten/");
    const QString vorlagen = install + QStringLiteral("/vorlagen/");
    for (const char* lang : {"d", "e"}) {
        const QString name = QStringLiteral("vda25_deckblatt_") + QLatin1String(lang);
        append(daten + name + QStringLiteral(".frm"), "\r\nPOS=a_nok,,907,3000,950,0,,,0,\r\n");
        QByteArray kdn = Files::bytesOf(daten + name + QStringLiteral(".kdn"));
        kdn.replace("LOGO=vda25_logo.svg", "LOGO=client.png");
        Files::writeBytes(daten + name + QStringLiteral(".kdn"), kdn + "\r\nLOGO_ZIZI=zizi.jpg\r\nLOGOKOORD_ZIZI=8000;600;1000;500;0\r\n");
        // Drawn last: its place in the drawing order follows the others'.
        const QString background = vorlagen + name + QStringLiteral(".xml");
        const QByteArray last = QByteArray::number(Files::bytesOf(background).count("ZPOSITION=") + 1);
        insertAfter(background, "YOFFSET=\"0\">",
                    "\n  <BILD ZPOSITION=\"" + last + "\" LEFT=\"150\" TOP=\"40\" WIDTH=\"20\" HEIGHT=\"10\" IMGSOURCE=\"zizi.jpg\"/>");
    }
    // The cover carries these fields once the mask has them.
    insertAfter(daten + QStringLiteral("vda25.msk"), "POSI=Bemerkung,l_ent_bem,-1,0,7200,285,255,77,2,0,,1,,,,,2\r\n",
                "POSI=Zweites Logo,gr_zizi,-1,0,1100,285,8,68,2,0,,,,,,,\r\n"
                "POSI=Abgelehnt,a_nok,-1,0,1100,285,8,68,2,0,,,,,,,\r\n"
                "POSI=Verwendung,zrp_verw,-1,0,1100,285,20,68,2,0,,,,,,,\r\n");
    // The sample report, under the two other types, and with cover values
    // of the fields added above.
    const QByteArray report = Files::bytesOf(QStringLiteral(ZARP_SOURCE_DIR "/examples/vda25_lagergehaeuse.bfr"));
    auto withCover = [&](const QByteArray& sym, const QByteArray& value) {
        QList<QByteArray> lines = report.split('\n');
        // A symbol the sample's cover has takes the value in its place.
        qsizetype at = -1;
        for (const QByteArray& line : lines)
            if (line.startsWith("KOPFSYM="))
                at = line.mid(8).split('^').indexOf(sym);
        for (QByteArray& line : lines) {
            if (at >= 0 && line.startsWith("KOPFDATA=")) {
                QList<QByteArray> values = line.mid(9).split('^');
                values[at] = value;
                line = "KOPFDATA=" + values.join('^');
            } else if (at < 0 && line.startsWith("KOPFSYM=")) {
                line.insert(line.lastIndexOf('^') + 1, sym + '^');
            } else if (at < 0 && line.startsWith("KOPFDATA=")) {
                line.insert(line.lastIndexOf('^') + 1, value + '^');
            }
        }
        return lines.join('\n');
    };
    const struct {
        const char* name;
        QByteArray bytes;
    } reportFiles[] = {
        {"vda25", report},
        {"lorvig", QByteArray(report).replace("TYP=VDA25", "TYP=LORVIG")},
        {"qs9000te", withCover("a_nok", "ja").replace("TYP=VDA25", "TYP=QS9000_TE")},
        {"invalid", withCover("ungueltig", "ja")},
        {"zizi", withCover("gr_zizi", "ja")},
        {"buyer", withCover("zrp_verw", "Abnehmer")},
        // Characteristic 5's frame with an upper tolerance beside its value.
        {"otframe", QByteArray(report).replace("MERK=5^^0.0041;0.0038;0.0046;0.0017;0.0035^^^^^^#var^^^mm^^^^^^^^^^^^^^^^^^^^^^^^^^^^0.008^^^",
                                               "MERK=5^^0.0041;0.0038;0.0046;0.0017;0.0035^^^^^^#var^^^mm^^^^^^^^^^^^^^^^^^^^^^^^^^^^0.008^^0.012^")},
    };
    for (const auto& r : reportFiles)
        Files::writeBytes(QDir(reports).filePath(QLatin1String(r.name) + QStringLiteral(".bfr")), r.bytes);
    for (const char* key : {"qs9000te", "lorvig"})
        Files::writeBytes(daten + QLatin1String(key) + QStringLiteral(".zrp"),
                          QByteArray(Files::bytesOf(daten + QStringLiteral("vda25.zrp"))).replace("NAME=VDA25", QByteArray("NAME=") + QByteArray(key).toUpper()));

    // Pictures told apart by their size in a PDF and by their colour on screen.
    const struct {
        const char* file;
        int w, h;
        QRgb colour;
    } pictures[] = {{"sig.png", 40, 10, 0xff000080}, {"zizi.jpg", 29, 17, 0xff008000}, {"client.png", 37, 23, kClientLogo}};
    for (const auto& p : pictures) {
        QImage picture(p.w, p.h, QImage::Format_RGB32);
        picture.fill(p.colour);
        ASSERT_TRUE(picture.save(vorlagen + QLatin1String(p.file)));
    }
}

class SessionToPdf : public testing::IsolatedTest {
protected:
    SessionToPdf() : IsolatedTest(true) {}
    QString install;

    void SetUp() override
    {
        IsolatedTest::SetUp();
        registerLibrary(QStringLiteral(HXZARP_LIBRARY));
        registerLibrary(QStringLiteral(HXMENUE_LIBRARY));
        // The data folder of a control in a host of its own is the machine's
        // forms path followed by "HxZarp": the same copy serves both.
        install = path(QStringLiteral("data/HxZarp"));
        setEnv("ZARP_INSTALL_DIR", install);
        platform::RegistryStore::machine().setString(QStringLiteral("Software\\Tarvenwerk\\Quellwerk\\Settings"),
                                                     QStringLiteral("zarp_formspath"), path(QStringLiteral("data/")));
        prepareInstallation(install, dir.path());
    }

    using Host = std::function<void(com::ComObject&)>;
    /// The control runs as the desktop program's (stand-alone) or in a host
    /// of its own.
    bool desktop = true;

    /// The PDF file of the report <report>.bfr of the test's folder, made by
    /// a control that the host set up as the desktop program does (or as a
    /// host of its own); before runs ahead of the load.
    QString pdfOf(const QString& report, const Host& before)
    {
        const QString file = dir.filePath(report + QString::number(++m_files) + QStringLiteral(".pdf"));
        auto c = com::ClassFactory::instance().create(QStringLiteral("HxZarp.ZarpMess"));
        EXPECT_TRUE(c);
        if (!c)
            return file;
        c->invoke(u"zarpwinapp", MemberKind::PropertyLet, {Variant(desktop)});
        c->invoke(u"ServerVersionValue_Event", MemberKind::Method, {Variant(QStringLiteral("4.30e"))});
        c->invoke(u"SetLanguage", MemberKind::Method, {Variant(int32_t(1033))});
        c->invoke(u"User", MemberKind::PropertyLet, {Variant(QStringLiteral("kvogt^1^1"))});
        c->invoke(u"DoWork", MemberKind::Method);
        c->invoke(u"ClientInstallPath", MemberKind::PropertyLet, {Variant(install + u'\\')});
        c->invoke(u"SetFlag_Event", MemberKind::Method, {Variant(QString()), Variant(int16_t(12))});
        if (before)
            before(*c);
        c->invoke(u"Clear", MemberKind::Method);
        // The samples keep their characteristic lines in the desktop's column list.
        c->invoke(u"SetMerkSym", MemberKind::PropertyLet, {Variant(model::ReportFileFormat::HostSpalten(QStringLiteral("vda25")))});
        // A host of its own names the type first, so the file's type needs no question.
        if (!desktop)
            c->invoke(u"berichtstyp", MemberKind::PropertyLet, {Variant(QStringLiteral("vda25"))});
        EXPECT_TRUE(c->invoke(u"LoadMessWerte", MemberKind::Method, {Variant(dir.filePath(report + QStringLiteral(".bfr")))}).toBool());
        c->invoke(u"DoPruef", MemberKind::Method);
        EXPECT_EQ(c->invoke(u"CreatePDFFile", MemberKind::Method, {Variant(file)}).toInteger(), -1);
        c->invoke(u"Clear", MemberKind::Method);
        c->invoke(u"UserControl_Terminate", MemberKind::Method);
        return file;
    }
    static void flag(com::ComObject& c, const QString& text, int mode)
    {
        c.invoke(u"SetFlag_Event", MemberKind::Method, {Variant(text), Variant(int16_t(mode))});
    }

private:
    int m_files = 0;
};

TEST_F(SessionToPdf, TheInvalidFieldOfAReadReportStampsTheCoverSheet)
{
    // The stamp of the current language, the report German.
    const QString stamp = QStringLiteral("Invalid");
    EXPECT_FALSE(pdfText(pdfOf(QStringLiteral("vda25"), {})).contains(stamp));
    const QString read = pdfText(pdfOf(QStringLiteral("invalid"), {}));
    EXPECT_TRUE(read.contains(stamp)) << read.toStdString();
    EXPECT_FALSE(read.contains(QStringLiteral("Ung\u00fcltig")));
    // Reading a report that is not marked takes the mark away again.
    EXPECT_FALSE(pdfText(pdfOf(QStringLiteral("vda25"), {})).contains(stamp));
}

TEST_F(SessionToPdf, TheHostsSignatureIsDrawnWhereTheEntryNamesTheSign)
{
    // The sample cover's signer keys: l_zch_lief holds kvogt, the drawing
    // revision's l_zch_ak "C"; the history holds no signing by either.
    const struct {
        const char* entry;
        bool drawn;
    } cases[] = {{"", false},
                 {"kvogt", false},
                 {"kvogt^%1", true},
                 {"mmeier^%1^kvogt", true},
                 {"C^%1", true}};
    // The entry names the picture by its full path.
    const QString picture = install + QStringLiteral("\\vorlagen\\sig.png");
    for (const auto& k : cases) {
        SCOPED_TRACE(k.entry);
        const QString entry = QString::fromLatin1(k.entry).replace(QStringLiteral("%1"), picture);
        const QString pdf = pdfOf(QStringLiteral("vda25"), [&](com::ComObject& c) { flag(c, entry, 34); });
        EXPECT_EQ(pictureSizes(pdf).contains(QStringLiteral("40x10")), k.drawn) << pictureSizes(pdf).join(u' ').toStdString();
    }
}

TEST_F(SessionToPdf, TheSecondLogoFollowsTheCoverField)
{
    EXPECT_FALSE(pictureSizes(pdfOf(QStringLiteral("vda25"), {})).contains(QStringLiteral("29x17")));
    const QString pdf = pdfOf(QStringLiteral("zizi"), {});
    EXPECT_TRUE(pictureSizes(pdf).contains(QStringLiteral("29x17"))) << pictureSizes(pdf).join(u' ').toStdString();
}

TEST_F(SessionToPdf, QsNineThousandStampsReplaceTheRejectField)
{
    const QString plain = pdfText(pdfOf(QStringLiteral("qs9000te"), {}));
    EXPECT_FALSE(plain.contains(QStringLiteral("REJ."))) << plain.toStdString();
    const QString special = pdfText(pdfOf(QStringLiteral("qs9000te"), [](com::ComObject& c) { flag(c, QString(), 3); }));
    EXPECT_TRUE(special.contains(QStringLiteral("REJ."))) << special.toStdString();
}

TEST_F(SessionToPdf, TheOtValueFillsTheToleranceFramesWhenTheHostAsksForIt)
{
    // Characteristic 5 of the report: a frame with the value 0.008 and an
    // upper tolerance 0.012, drawn just before its name.
    static const QRegularExpression valueFrame(QStringLiteral("(^|\\s)0\\.008\\s*Lagersitz"));
    static const QRegularExpression otFrame(QStringLiteral("(^|\\s)0\\.012\\s*Lagersitz"));
    const QString plain = pdfText(pdfOf(QStringLiteral("otframe"), {}));
    EXPECT_TRUE(plain.contains(valueFrame)) << plain.toStdString();
    EXPECT_FALSE(plain.contains(otFrame)) << plain.toStdString();
    const QString ot = pdfText(pdfOf(QStringLiteral("otframe"), [](com::ComObject& c) { flag(c, QString(), 25); }));
    EXPECT_TRUE(ot.contains(otFrame)) << ot.toStdString();
}

TEST_F(SessionToPdf, TheBuyerCopyKeepsValuesAndAddressesInPlaceWhenTheHostAsksForIt)
{
    // Every word of the PDF with its position.
    auto words = [](const QString& pdf) {
        const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
        QStringList found;
        static const QRegularExpression word(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
        for (auto it = word.globalMatch(html); it.hasNext();) {
            const auto m = it.next();
            found << m.captured(3) + u'@' + m.captured(1) + u',' + m.captured(2);
        }
        found.sort();
        return found;
    };
    desktop = false;
    const QStringList supplier = words(pdfOf(QStringLiteral("vda25"), {}));
    ASSERT_FALSE(supplier.isEmpty());
    EXPECT_NE(words(pdfOf(QStringLiteral("buyer"), {})), supplier);
    EXPECT_EQ(words(pdfOf(QStringLiteral("buyer"), [](com::ComObject& c) { flag(c, QString(), 10); })), supplier);
}

/// The report control in this process on the recording mask, drawing its
/// form view into a picture box; the mask's events come as the mask raises
/// them.
class SessionInThisProcess : public testenv::ControlTest {
protected:
    printform::PictureBox box;

    void SetUp() override
    {
        ControlTest::SetUp();
        setEnv("ZARP_INSTALL_DIR", path(QStringLiteral("install")));
        prepareInstallation(path(QStringLiteral("install")), dir.path());
        box.resize(800, 1130);
    }
    /// Draws the cover of the report <report>.bfr after the host's flags.
    QImage cover(const QString& report, const std::function<void(ZarpMess&)>& host)
    {
        auto c = makeControl();
        desktopStart(*c);
        host(*c);
        c->DoWork();
        EXPECT_TRUE(c->LoadMessWerte(dir.filePath(report + QStringLiteral(".bfr"))));
        for (int16_t i = 0; i < c->bericht()->m_nAnzForms; ++i)
            dynamic_cast<printform::PrintForm&>(*c->bericht()->DruckForm(i)).setPictureBox(&box);
        box.image().fill(Qt::white);
        c->bericht()->setActivePage(1);
        return box.image();
    }
    static bool shows(const QImage& image, QRgb colour)
    {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == colour)
                    return true;
        return false;
    }
};

TEST_F(SessionInThisProcess, TheLorvigLogoNeedsClientTenFromTheHost)
{
    struct Case {
        const char* report;
        const char* client;
        bool logo;
    } cases[] = {{"lorvig", "7", false}, {"lorvig", "10", true}, {"vda25", "7", true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.report) + "/" + k.client);
        const QImage image = cover(QString::fromLatin1(k.report), [&](ZarpMess& c) { c.SetFlag_Event(QString::fromLatin1(k.client), 22); });
        EXPECT_EQ(shows(image, kClientLogo), k.logo);
    }
}

TEST_F(SessionInThisProcess, ChangingTheInvalidFieldStampsThePdf)
{
    auto c = makeControl();
    desktopStart(*c);
    c->DoWork();
    ASSERT_TRUE(c->LoadMessWerte(dir.filePath(QStringLiteral("vda25.bfr"))));
    c->SetFlag_Event(QString(), 12);
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    for (const char* value : {"ja", "nein"}) {
        SCOPED_TRACE(value);
        com::Args changed{Variant(QString::fromLatin1(value)), Variant(QStringLiteral("ungueltig"))};
        c->maskEvent(QStringLiteral("ChangeFeld"), changed);
        ASSERT_TRUE(c->printing().CreatePDFFile(pdf));
        EXPECT_EQ(pdfText(pdf).contains(QStringLiteral("Invalid")), value == std::string_view("ja"));
    }
}

}  // namespace
}  // namespace zarp::control
