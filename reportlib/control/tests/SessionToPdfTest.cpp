// What the host and the cover fields tell the report library, followed
// from the host's call by name to the PDF file of CreatePDFFile. The
// installation is a copy of the sample one whose cover sheets also place
// the fields "ungueltig" and "a_nok", whose PDF background carries the
// second logo, and which has the report type "qs9000te" (the VDA type under
// that key).
#include "platform/com/ClassFactory.h"
#include "platform/testsupport/IsolatedTest.h"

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

void copyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + file.mid(from.size());
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(file, target);
        QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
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

class SessionToPdf : public testing::IsolatedTest {
protected:
    SessionToPdf() : IsolatedTest(true) {}
    QString install;

    /// Inserts text after the first occurrence of anchor.
    static void insertAfter(const QString& path, const QByteArray& anchor, const QByteArray& text)
    {
        QByteArray b = bytesOf(path);
        const qsizetype at = b.indexOf(anchor);
        ASSERT_GE(at, 0) << path.toStdString();
        b.insert(at + anchor.size(), text);
        writeBytes(path, b);
    }
    static void append(const QString& path, const QByteArray& text) { writeBytes(path, bytesOf(path) + text); }

    void SetUp() override
    {
        IsolatedTest::SetUp();
        registerLibrary(QStringLiteral(HXZARP_LIBRARY));
        registerLibrary(QStringLiteral(HXMENUE_LIBRARY));
        install = path(QStringLiteral("install"));
        copyTree(QStringLiteral(ZARP_SOURCE_DIR "/resources/install"), install);

        const QString daten = install + QStringLiteral("/daten/");
        const QString vorlagen = install + QStringLiteral("/vorlagen/");
        for (const char* lang : {"d", "e"}) {
            const QString name = QStringLiteral("vda25_deckblatt_") + QLatin1String(lang);
            append(daten + name + QStringLiteral(".frm"), "\r\nPOS=ungueltig,,907,6000,6800,0,,,0,\r\nPOS=a_nok,,907,3000,950,0,,,0,\r\n");
            append(daten + name + QStringLiteral(".kdn"), "\r\nLOGO_ZIZI=zizi.jpg\r\nLOGOKOORD_ZIZI=8000;600;1000;500;0\r\n");
            insertAfter(vorlagen + name + QStringLiteral(".xml"), "YOFFSET=\"0\">",
                        "\n  <BILD ZPOSITION=\"0\" LEFT=\"150\" TOP=\"40\" WIDTH=\"20\" HEIGHT=\"10\" IMGSOURCE=\"zizi.jpg\"/>");
        }
        // The cover carries the three fields once the mask has them.
        insertAfter(daten + QStringLiteral("vda25.msk"), "POSI=Bemerkung,l_ent_bem,-1,0,7200,285,255,77,2,0,,1,,,,,2\r\n",
                    "POSI=Ungueltig,ungueltig,-1,0,1100,285,8,68,2,0,,,,,,,\r\n"
                    "POSI=Zweites Logo,gr_zizi,-1,0,1100,285,8,68,2,0,,,,,,,\r\n"
                    "POSI=Abgelehnt,a_nok,-1,0,1100,285,8,68,2,0,,,,,,,\r\n");
        QByteArray zrp = bytesOf(daten + QStringLiteral("vda25.zrp"));
        zrp.replace("NAME=VDA25", "NAME=QS9000TE");
        writeBytes(daten + QStringLiteral("qs9000te.zrp"), zrp);
        QByteArray report = bytesOf(QStringLiteral(ZARP_SOURCE_DIR "/examples/vda25_lagergehaeuse.bfr"));
        writeBytes(dir.filePath(QStringLiteral("vda25.bfr")), report);
        report.replace("TYP=VDA25", "TYP=QS9000TE");
        writeBytes(dir.filePath(QStringLiteral("qs9000te.bfr")), report);
        // The sample report marked invalid in its own cover.
        QList<QByteArray> lines = bytesOf(dir.filePath(QStringLiteral("vda25.bfr"))).split('\n');
        for (QByteArray& line : lines) {
            if (line.startsWith("KOPFSYM="))
                line.insert(line.lastIndexOf('^') + 1, "ungueltig^");
            else if (line.startsWith("KOPFDATA="))
                line.insert(line.lastIndexOf('^') + 1, "ja^");
        }
        writeBytes(dir.filePath(QStringLiteral("invalid.bfr")), lines.join('\n'));

        QImage picture(40, 10, QImage::Format_RGB32);
        picture.fill(Qt::darkBlue);
        ASSERT_TRUE(picture.save(vorlagen + QStringLiteral("sig.png")));
        QImage zizi(29, 17, QImage::Format_RGB32);
        zizi.fill(Qt::darkGreen);
        ASSERT_TRUE(zizi.save(vorlagen + QStringLiteral("zizi.jpg"), "JPEG"));
    }

    using Host = std::function<void(com::ComObject&)>;

    /// The PDF file of the report <report>.bfr of the test's folder, made by
    /// a control that the host set up as the desktop program does; before
    /// runs ahead of the load, after between the load and CreatePDFFile.
    QString pdfOf(const QString& report, const Host& before, const Host& after = {})
    {
        const QString file = dir.filePath(report + QString::number(++m_files) + QStringLiteral(".pdf"));
        auto c = com::ClassFactory::instance().create(QStringLiteral("HxZarp.ZarpMess"));
        EXPECT_TRUE(c);
        if (!c)
            return file;
        c->invoke(u"zarpwinapp", MemberKind::PropertyLet, {Variant(true)});
        c->invoke(u"ServerVersionValue_Event", MemberKind::Method, {Variant(QStringLiteral("4.30e"))});
        c->invoke(u"SetLanguage", MemberKind::Method, {Variant(int32_t(1033))});
        c->invoke(u"User", MemberKind::PropertyLet, {Variant(QStringLiteral("kvogt^1^1"))});
        c->invoke(u"DoWork", MemberKind::Method);
        c->invoke(u"ClientInstallPath", MemberKind::PropertyLet, {Variant(install + u'\\')});
        c->invoke(u"SetFlag_Event", MemberKind::Method, {Variant(QString()), Variant(int16_t(12))});
        if (before)
            before(*c);
        c->invoke(u"Clear", MemberKind::Method);
        EXPECT_TRUE(c->invoke(u"LoadMessWerte", MemberKind::Method, {Variant(dir.filePath(report + QStringLiteral(".bfr")))}).toBool());
        c->invoke(u"DoPruef", MemberKind::Method);
        if (after)
            after(*c);
        EXPECT_EQ(c->invoke(u"CreatePDFFile", MemberKind::Method, {Variant(file)}).toInteger(), -1);
        c->invoke(u"Clear", MemberKind::Method);
        c->invoke(u"UserControl_Terminate", MemberKind::Method);
        return file;
    }
    static void flag(com::ComObject& c, const QString& text, int mode)
    {
        c.invoke(u"SetFlag_Event", MemberKind::Method, {Variant(text), Variant(int16_t(mode))});
    }
    static void field(com::ComObject& c, const QString& sym, const QString& value)
    {
        c.invoke(u"SetFeld", MemberKind::Method, {Variant(sym), Variant(value)});
    }
    static QString text(const QString& pdf)
    {
        return run(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    }

private:
    int m_files = 0;
};

TEST_F(SessionToPdf, TheInvalidFieldStampsTheCoverSheet)
{
    EXPECT_FALSE(text(pdfOf(QStringLiteral("vda25"), {})).contains(QStringLiteral("Invalid")));
    const QString read = text(pdfOf(QStringLiteral("invalid"), {}));
    EXPECT_TRUE(read.contains(QStringLiteral("Invalid"))) << read.toStdString();
    // Reading a report that is not marked takes the mark away again.
    EXPECT_FALSE(text(pdfOf(QStringLiteral("vda25"), {})).contains(QStringLiteral("Invalid")));
    const QString changed = text(pdfOf(QStringLiteral("vda25"), {}, [](com::ComObject& c) { field(c, QStringLiteral("ungueltig"), QStringLiteral("ja")); }));
    EXPECT_TRUE(changed.contains(QStringLiteral("Invalid"))) << changed.toStdString();
}

TEST_F(SessionToPdf, TheHostsSignatureIsDrawnForTheMatchingSign)
{
    // The sample cover's l_zch_ak is "C": its date field gets the picture.
    EXPECT_FALSE(pictureSizes(pdfOf(QStringLiteral("vda25"), {})).contains(QStringLiteral("40x10")));
    const QString pdf = pdfOf(QStringLiteral("vda25"), [](com::ComObject& c) { flag(c, QStringLiteral("C^vorlagen\\sig.png"), 34); });
    EXPECT_TRUE(pictureSizes(pdf).contains(QStringLiteral("40x10"))) << pictureSizes(pdf).join(u' ').toStdString();
}

TEST_F(SessionToPdf, TheSecondLogoFollowsTheCoverField)
{
    struct Case {
        const char* value;
        bool logo;
    } cases[] = {{"ja", true}, {"nein", false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.value);
        const QString pdf = pdfOf(QStringLiteral("vda25"), {}, [&](com::ComObject& c) {
            field(c, QStringLiteral("gr_zizi"), QString::fromLatin1(k.value));
        });
        EXPECT_EQ(pictureSizes(pdf).contains(QStringLiteral("29x17")), k.logo) << pictureSizes(pdf).join(u' ').toStdString();
    }
}

TEST_F(SessionToPdf, QsNineThousandStampsReplaceTheRejectField)
{
    auto rejected = [](com::ComObject& c) { field(c, QStringLiteral("a_nok"), QStringLiteral("ja")); };
    const QString plain = text(pdfOf(QStringLiteral("qs9000te"), {}, rejected));
    EXPECT_FALSE(plain.contains(QStringLiteral("REJ."))) << plain.toStdString();
    const QString special = text(pdfOf(QStringLiteral("qs9000te"), [](com::ComObject& c) { flag(c, QString(), 3); }, rejected));
    EXPECT_TRUE(special.contains(QStringLiteral("REJ."))) << special.toStdString();
}

TEST_F(SessionToPdf, TheOtValueFillsTheToleranceFramesWhenTheHostAsksForIt)
{
    // Characteristic 5 of the sample: a tolerance frame with nominal value
    // 0 and upper tolerance 0.008; the dimension sheet shows 0.008 once in
    // its own column.
    auto count = [](const QString& pdf) { return text(pdf).split(QRegularExpression(QStringLiteral("\\s+"))).count(QStringLiteral("0.008")); };
    const qsizetype plain = count(pdfOf(QStringLiteral("vda25"), {}));
    EXPECT_EQ(count(pdfOf(QStringLiteral("vda25"), [](com::ComObject& c) { flag(c, QString(), 25); })), plain + 1);
}

}  // namespace
}  // namespace zarp::control
