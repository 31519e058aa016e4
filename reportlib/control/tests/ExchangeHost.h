#pragma once

#include "common/modTextFile.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/ComObject.h"
#include "platform/registry/Installation.h"
#include "platform/testsupport/InstallationCopy.h"
#include "platform/vb/Variant.h"
#include "reportlib/control/tests/HostedLibrary.h"
#include "reportlib/model/ReportFileFormat.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace zarp::control::testenv {

/// A host of the built report library that is not the stand-alone desktop:
/// it creates "HxZarp.ZarpMess" by name, shows its surface in a window of
/// its own, names itself by version, switches on the flags it wants, hands
/// the installation's IQS mapping table and writes the report XML when the
/// control asks for it (command 708). It announces no wait handshake, so a
/// command is done when its event returns. Reports are opened and made as
/// such a host does; the wizard and the IQS exchange are reached through
/// the mask's own commands.
class ExchangeHost : public HxZarpLibrary {
protected:
    /// drawingViewer: the drawing viewer's library is installed too.
    explicit ExchangeHost(bool drawingViewer = false) : m_drawingViewer(drawingViewer) {}

    std::shared_ptr<com::ComObject> c;
    std::unique_ptr<QWidget> window;
    QWidget* surface = nullptr;

    void SetUp() override
    {
        HxZarpLibrary::SetUp();
        // A control in a host of its own keeps its data in the machine's
        // forms path followed by "HxZarp": the installation is copied there.
        const QString installation = path(QStringLiteral("data/HxZarp"));
        testing::copyTree(platform::Installation::root(), installation);
        setEnv("ZARP_INSTALL_DIR", installation);
        // Before the control: it looks for the viewer as it is made.
        if (m_drawingViewer)
            registerLibrary(QStringLiteral(HXCADVIEW_LIBRARY));
        startHost();
    }
    void TearDown() override
    {
        endHost();
        HxZarpLibrary::TearDown();
    }

    vb::Variant call(QStringView name, com::MemberKind kind, com::Args args = {}) { return c->invoke(name, kind, args); }

    /// A new control in a new window, set up and started.
    void startHost()
    {
        using com::MemberKind;
        using vb::Variant;
        c = com::ClassFactory::instance().create(QStringLiteral("HxZarp.ZarpMess"));
        ASSERT_TRUE(c);
        QObject::connect(c.get(), &com::ComObject::eventRaised, c.get(), [this](int, const QString& name, com::Args& args) {
            if (name == u"VarCommand" && args.size() >= 2 && args[0].toLong() == 708)
                writeReportXml(args[1].toString());
        });
        window = std::make_unique<QWidget>();
        window->resize(1200, 800);
        surface = c->surfaceWidget(window.get());
        ASSERT_NE(surface, nullptr);
        surface->resize(1200, 800);
        window->show();
        QApplication::setActiveWindow(window.get());

        call(u"ServerVersionValue_Event", MemberKind::Method, {Variant(QStringLiteral("4.30e"))});
        call(u"SetLanguage", MemberKind::Method, {Variant(int32_t(1033))});
        call(u"User", MemberKind::PropertyLet, {Variant(QStringLiteral("tester^1^1"))});
        call(u"adoaccess", MemberKind::PropertyLet, {Variant(false)});
        // PDF output (12), attachments (14), the IQS exchange (16), and the
        // archive with the report XML, its PDF and the drawings' pictures (21).
        for (const int16_t flag : {12, 14, 16, 21})
            call(u"SetFlag_Event", MemberKind::Method, {Variant(QString()), Variant(flag)});
        handIqsMapping();
        call(u"AddInst", MemberKind::Method, {Variant(QStringLiteral("^^^^^^^^^^^^^^^^ja^-1^"))});
        call(u"DoWork", MemberKind::Method);
    }
    /// The control released as a host closes it; its window goes with it.
    void endHost()
    {
        if (c) {
            call(u"Clear", com::MemberKind::Method);
            call(u"UserControl_Terminate", com::MemberKind::Method);
        }
        window.reset();
        surface = nullptr;
        c.reset();
    }

    /// Opens a report file in the report type it names.
    void openReport(const QString& file)
    {
        const QString type = typeOf(file);
        ASSERT_FALSE(type.isEmpty()) << file.toStdString();
        ASSERT_NO_FATAL_FAILURE(selectType(type));
        ASSERT_TRUE(call(u"LoadMessWerte", com::MemberKind::Method, {vb::Variant(file)}).toBool()) << file.toStdString();
        call(u"DoPruef", com::MemberKind::Method);
        QApplication::processEvents();
    }
    /// A new, empty report of the installation's report type `type`.
    void newReport(const QString& type)
    {
        ASSERT_NO_FATAL_FAILURE(selectType(type));
        call(u"DoPruef", com::MemberKind::Method);
        QApplication::processEvents();
    }
    /// Writes the open report as the host stores it.
    void save(const QString& file) { call(u"SendMessWerte", com::MemberKind::Method, {vb::Variant(file)}); }

    /// A copy of a sample report in the test's folder.
    QString sample(const QString& name, const QString& as)
    {
        const QString target = path(as);
        QFile::remove(target);
        EXPECT_TRUE(QFile::copy(QStringLiteral(ZARP_SOURCE_DIR "/examples/") + name, target)) << name.toStdString();
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        return target;
    }
    static QString install() { return platform::Installation::root(); }

    /// The lines of a part report in the host's column order, as the mask holds them.
    QStringList lines(int16_t part = 1)
    {
        QStringList out;
        for (int16_t row = 1; row < 1000; ++row) {
            const QString l = call(u"get_merkmal_wert", com::MemberKind::Method, {vb::Variant(part), vb::Variant(row)}).toString();
            if (l == u"-1" || QString(l).remove(u'^').isEmpty())
                break;
            out << l;
        }
        return out;
    }

    /// The mask's own command `key`, as its toolbar gives it.
    void command(const QString& key) { call(u"vmsdialog_toolbar", com::MemberKind::PropertyLet, {vb::Variant(key)}); }

    /// The modal dialogs of one step answered as a user answers them:
    /// `start` opens the first, `answer` works each dialog once (named by
    /// its object name, else by its title). Returns the names in order.
    static QStringList throughDialogs(const std::function<void()>& start, const std::function<void(QDialog*, const QString&)>& answer)
    {
        QStringList seen;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            const QString name = !d ? QString() : d->objectName().isEmpty() ? d->windowTitle() : d->objectName();
            if (!d || seen.contains(name))
                return;
            seen << name;
            answer(d, name);
        });
        poll.start(20);
        start();
        QApplication::processEvents();
        poll.stop();
        return seen;
    }
    /// Chooses `entry` in the dialog's list and confirms it.
    static void chooseFromList(QDialog* d, const QString& entry)
    {
        auto* list = d->findChild<QListWidget*>();
        const QList<QListWidgetItem*> found = list->findItems(entry, Qt::MatchExactly);
        EXPECT_EQ(found.size(), 1) << entry.toStdString();
        if (!found.isEmpty())
            list->setCurrentItem(found.first());
        d->accept();
    }
    static void typeInto(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }

    /// The cells of sheet `sheet` (from 1) of a workbook as a reader nobody
    /// here wrote (openpyxl) sees them, one "A1=type:value:format" a line
    /// ("n" a number, "s" a text); nothing when openpyxl is missing.
    static std::optional<QString> cellsOf(const QString& workbook, int sheet = 1)
    {
        static const char* const kReadCells = R"(
import sys
try:
    import openpyxl
except ImportError:
    sys.exit(3)
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[int(sys.argv[2]) - 1]
for row in ws.iter_rows():
    for c in row:
        if c.value is not None:
            kind = 'n' if isinstance(c.value, (int, float)) and not isinstance(c.value, bool) else 's'
            print('%s=%s:%s:%s' % (c.coordinate, kind, c.value, c.number_format))
)";
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(kReadCells), workbook, QString::number(sheet)});
        EXPECT_TRUE(p.waitForFinished(60000));
        if (p.exitCode() == 3)
            return std::nullopt;
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    /// The title of the Excel export's template list.
    static inline const QString kChooseTemplate = QStringLiteral("Select Excel Export Template");

    /// The wizard with its export chosen; `fill` works the export dialog,
    /// a template list takes `templateName`. Returns the dialogs seen.
    QStringList exportThroughWizard(const std::function<void(QDialog*)>& fill, const QString& templateName)
    {
        return throughDialogs([&] { command(QStringLiteral("ASSISTENT")); },
                              [&](QDialog* d, const QString& name) {
                                  if (name == u"frmAssistent") {
                                      d->findChild<QRadioButton*>(QStringLiteral("optExpDat"))->click();
                                      d->findChild<QPushButton*>(QStringLiteral("cmdOk"))->click();
                                  } else if (name == u"frmExport") {
                                      fill(d);
                                  } else if (name == kChooseTemplate) {
                                      chooseFromList(d, templateName);
                                  } else {
                                      d->reject();
                                  }
                              });
    }
    /// The wizard's file export with `target` typed into the file box.
    QStringList exportToFile(const QString& target, const QString& templateName = QString())
    {
        return exportThroughWizard(
            [&](QDialog* d) {
                auto* option = d->findChild<QRadioButton*>(QStringLiteral("optdateiexport"));
                // Offered while the host has PDF output on (flag 12).
                EXPECT_TRUE(option->isEnabled());
                option->click();
                typeInto(d->findChild<QLineEdit*>(QStringLiteral("txtExportPfad")), target);
                d->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
            },
            templateName);
    }

private:
    bool m_drawingViewer;

    /// The control emptied and given the report type, with its column list.
    void selectType(const QString& type)
    {
        using com::MemberKind;
        using vb::Variant;
        call(u"Clear", MemberKind::Method);
        call(u"SetMerkSym", MemberKind::PropertyLet, {Variant(model::ReportFileFormat::HostSpalten(type))});
        call(u"ClientInstallPath", MemberKind::PropertyLet, {Variant(install() + u'\\')});
        call(u"Set_Language_Event", MemberKind::Method, {Variant(model::ReportFileFormat::SprachZusatzVonTyp(type))});
        // Named before a file is read, so the file's type needs no question.
        call(u"berichtstyp", MemberKind::PropertyLet, {Variant(type)});
        ASSERT_LE(call(u"InitState", MemberKind::PropertyGet).toLong(), 0) << type.toStdString();
    }

    static QString typeOf(const QString& file)
    {
        auto f = common::modTextFile::OpenTextFileForReading(file);
        if (!f)
            return {};
        QString type;
        while (type.isEmpty() && !f->AtEndOfStream()) {
            const QString line = f->ReadLine();
            if (line.startsWith(QLatin1String("TYP=")))
                type = line.mid(4).toLower();
        }
        f->Close();
        return type;
    }
    /// The installation's table, one row a line: UnixMode first (it makes
    /// the table anew), blank lines and ";" remarks are the file's own.
    void handIqsMapping()
    {
        auto f = common::modTextFile::OpenTextFileForReading(install() + QStringLiteral("/daten/iqs.map"));
        ASSERT_TRUE(f);
        QStringList rows;
        while (!f->AtEndOfStream()) {
            const QString line = f->ReadLine();
            if (!line.trimmed().isEmpty() && !line.startsWith(u';'))
                rows << line;
        }
        f->Close();
        ASSERT_FALSE(rows.isEmpty());
        call(u"UnixMode", com::MemberKind::PropertyLet, {vb::Variant(false)});
        for (const QString& row : std::as_const(rows))
            call(u"IQS_Daten_Event", com::MemberKind::Method, {vb::Variant(row)});
    }
    /// Command 708: the report XML at the path the control names, filled by
    /// the control's writer into a document of the host's, which the host
    /// stores.
    void writeReportXml(const QString& file)
    {
        using com::MemberKind;
        call(u"xmlprop", MemberKind::PropertyLet, {vb::Variant(true)});
        auto doc = com::ClassFactory::instance().create(QStringLiteral("MSXML2.DOMDocument"));
        doc->invoke(u"appendChild", MemberKind::Method, {doc->invoke(u"createElement", MemberKind::Method, {vb::Variant(QStringLiteral("HxZarp"))})});
        call(u"xmldom", MemberKind::PropertySet, {vb::Variant(std::shared_ptr<QObject>(doc))});
        call(u"SendMessWerte", MemberKind::Method, {vb::Variant(file)});
        doc->invoke(u"save", MemberKind::Method, {vb::Variant(file)});
        call(u"xmlprop", MemberKind::PropertyLet, {vb::Variant(false)});
        call(u"xmldom", MemberKind::PropertySet, {vb::Variant(vb::Variant::ObjectRef())});
    }
};

}  // namespace zarp::control::testenv
