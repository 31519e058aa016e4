// The export dialog without its window: what it offers by the host's
// switches, the checks of OK, what leaving the path boxes makes of a typed
// name, and what it keeps for the next export.
#include "reportlib/export/frmExport.h"

#include "platform/testsupport/IsolatedTest.h"
#include "platform/registry/RegistryStore.h"
#include "platform/testsupport/StoreObstacles.h"
#include "platform/testsupport/TestPrompter.h"
#include "reportlib/foundation/DialogMemory.h"
#include "reportlib/foundation/LibraryPaths.h"

namespace zarp::exports {
namespace {

using platform::Prompter;

// Gives each test fresh library state and a known temporary folder, so that fields or addresses
// remembered by one dialog test do not show up in the next.
class ExportDialogModel : public zarp::testing::IsolatedTest {
protected:
    // Ends in a slash, so a test gets the expected path by appending the bare file name.
    QString temp;
    void SetUp() override
    {
        IsolatedTest::SetUp();
        foundation::resetLibraryState();
        temp = path(QStringLiteral("tmp/"));
        // This is the folder the dialog puts before a name typed without one: "r.bfr" becomes the
        // temporary folder plus r.bfr.
        foundation::lib<foundation::LibraryPaths>().LogPfad = temp;
    }
    void TearDown() override
    {
        // The picker is static and outlives the dialogs. One test installs a lambda that refers to
        // a local list, which must not stay callable after that test ends.
        frmExport::setAddressPicker({});
        foundation::resetLibraryState();
        IsolatedTest::TearDown();
    }
};

TEST_F(ExportDialogModel, MailNeedsAddressTextAndNameInThatOrderUnlessTheMailProgramAddressesIt)
{
    struct Case {
        const char* name;
        const char* adresse;
        const char* text;
        const char* datei;
        bool html;
        bool lotus;
        const char* message;  // "" : the dialog closes with result 1
    };
    // In the failing rows the later fields are empty too, so the message proves the order of the
    // checks: with all three empty, the address is the one named. HTML drops the file name check,
    // and a memo drops the address and text checks but keeps the one for the name.
    const Case cases[] = {
        {"no address", "", "", "", false, false, "The field 'Mail Adress' is empty."},
        {"no text", "a@x", "", "", false, false, "The field 'Attachment Text' is empty."},
        {"no file name", "a@x", "Anbei", "", false, false, "The field 'Attachment File Name' is empty."},
        {"complete", "a@x", "Anbei", "4711", false, false, ""},
        {"HTML needs no file name", "a@x", "Anbei", "", true, false, ""},
        {"memo: name alone", "", "", "4711", false, true, ""},
        {"memo without a name", "", "", "", false, true, "The field 'Attachment File Name' is empty."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        frmExport d{zarp::platform::Prompter::installed()};
        // The host's switch is set before Form_Load, as a host would do it before showing the
        // dialog.
        d.MailLotus = k.lotus;
        d.Form_Load();
        if (k.html) {
            // The entry is appended here, whatever list Form_Load has built, so its index is the
            // new size minus one. The click handler is called by hand because there is no window
            // to do it.
            d.AnhangCombobox.items << QStringLiteral("html-File");
            d.AnhangCombobox.index = int(d.AnhangCombobox.items.size() - 1);
            d.AnhangCombobox_Click();
            EXPECT_FALSE(d.txtDateiname.enabled);
        }
        d.txtadresse.text = QString::fromUtf8(k.adresse);
        d.txtnote.text = QString::fromUtf8(k.text);
        d.txtDateiname.text = QString::fromUtf8(k.datei);
        testing::TestPrompter prompter;
        // An answer is queued only where a message is due; the complete rows must pass without
        // one.
        if (*k.message)
            prompter.answerMessage(Prompter::Ok, QString::fromUtf8(k.message));
        d.cmdOK_Click();
        EXPECT_EQ(d.hidden, !*k.message);
        // The result is 1 even when a check refused the OK, so only hidden tells whether the
        // dialog closed.
        EXPECT_EQ(d.m_iResult, 1);
        EXPECT_TRUE(prompter.allAnswered());
    }
}

TEST_F(ExportDialogModel, TheFileTargetIsTakenByItsOwnExtensionAndOnlyWhenTheHostAllowsIt)
{
    // A row uses either typed or handed; the other is null. An empty typed text is not null, so
    // "empty box" still goes through leaving the box.
    struct Case {
        const char* name;
        const char* typed;    // typed into the box and left, or
        const char* handed;   // handed in as the last export's target
        bool pdf, qdx, excel;
        const char* expected;  // m_sExportPfad after OK ("~" : the temporary folder)
        bool closes;
        bool zip = false;  // the host packs ".zfs" archives
    };
    // A refused target does not keep the dialog open: it closes with result 4 and an empty path,
    // so the caller has to look at the path as well. Only the empty box is stopped by a message.
    // Typed and handed names differ for XML: the typed report.xml is refused, while the handed
    // /out/a.bfr/r.xml is kept. The extension is read from the file name alone and, for the handed
    // X.PDF, with its case.
    const Case cases[] = {
        {"typed report file", "r.bfr", nullptr, true, false, false, "~r.bfr", true},
        {"typed XML is refused", "report.xml", nullptr, true, false, false, "", true},
        {"typed with its folder", "/out/r.pdf", nullptr, true, false, false, "/out/r.pdf", true},
        {"upper-case PDF", nullptr, "/out/X.PDF", true, false, false, "", true},
        {"PDF without the host's leave", nullptr, "/out/r.pdf", false, false, true, "", true},
        {"archive in a folder named like a PDF", nullptr, "/out/x.pdf.d/r.zfs", true, false, false, "/out/x.pdf.d/r.zfs", true},
        {"XML in a folder named like a report file", nullptr, "/out/a.bfr/r.xml", true, false, false, "/out/a.bfr/r.xml", true},
        {"a folder's extension only", nullptr, "/out/a.pdf/readme", true, false, false, "", true},
        {"QDX without the host's leave", nullptr, "/out/r.qdx", true, false, false, "", true},
        {"QDX allowed", nullptr, "/out/r.qdx", true, true, false, "/out/r.qdx", true},
        {"workbook", nullptr, "/out/r.xls", false, false, true, "/out/r.xls", true},
        {"workbook without a template", nullptr, "/out/r.xls", true, false, false, "", true},
        {"typed archive without the host's leave", "r.zfs", nullptr, true, false, false, "", true},
        {"typed archive the host packs", "/out/r.zfs", nullptr, true, false, false, "/out/r.zfs", true, true},
        {"empty box", "", nullptr, true, false, false, "", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        frmExport d{zarp::platform::Prompter::installed()};
        d.PDFAusgabe = k.pdf;
        d.QDXAn = k.qdx;
        d.ZipAn = k.zip;
        d.m_bExcelExport = k.excel;
        d.m_iExportOption = 4;
        // The last export's target has to be in place before Form_Load, as it is when a host opens
        // the dialog again.
        if (k.handed)
            d.m_sExportPfad = QString::fromUtf8(k.handed);
        d.Form_Load();
        // Each row allows PDF or Excel, because without either the dialog would open on mail and
        // the rest of the row would test the wrong option.
        ASSERT_TRUE(d.optdateiexport.value);
        if (k.typed) {
            d.txtExportPfad.text = QString::fromUtf8(k.typed);
            // Setting the text alone does not run the handler; this call stands for the focus
            // leaving the box.
            d.txtExportPfad_LostFocus();
        }
        testing::TestPrompter prompter;
        // An empty file target is refused with the same text as an empty part report target.
        if (!k.closes)
            prompter.answerMessage(Prompter::Ok, QStringLiteral("The field 'File' in the part report Export is empty."));
        d.cmdOK_Click();
        EXPECT_EQ(d.hidden, k.closes);
        EXPECT_EQ(d.m_iResult, 4);
        QString expected = QString::fromUtf8(k.expected);
        // The temporary folder differs from run to run, so the table marks it with "~" and it is
        // filled in here.
        if (expected.startsWith(u'~'))
            expected = temp + expected.mid(1);
        EXPECT_EQ(d.m_sExportPfad, expected);
    }
}

TEST_F(ExportDialogModel, ThePartReportTargetGetsTheTemporaryFolderAndItsExtension)
{
    struct Case {
        const char* typed;
        bool dfq;
        const char* expected;  // "~" : the temporary folder
    };
    // A known extension at the end of the name is kept, otherwise .htm is appended. The ending
    // .dfq is known only with DFQExport: teil.dfq stays as it is with the switch on and becomes
    // teil.dfq.htm with it off. The .htm in the folder a.htm.d does not count, so teil still gets
    // its own.
    const Case cases[] = {
        {"abc", false, "~abc.htm"},
        {"/out/teil.htm", false, "/out/teil.htm"},
        {"/out/teil.html", false, "/out/teil.html"},
        {"/out/teil.dfq", true, "/out/teil.dfq"},
        {"/out/teil.dfq", false, "/out/teil.dfq.htm"},
        {"/out/a.htm.d/teil", false, "/out/a.htm.d/teil.htm"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        frmExport d{zarp::platform::Prompter::installed()};
        d.DFQExport = k.dfq;
        // Option 2 is the part report; none of the file switches is needed for it.
        d.m_iExportOption = 2;
        d.Form_Load();
        d.txtDateiPfad.text = QString::fromUtf8(k.typed);
        // Leaving the box and then OK is the order in which the window calls the handlers; the
        // path is read after both.
        d.txtDateiPfad_LostFocus();
        d.cmdOK_Click();
        EXPECT_TRUE(d.hidden);
        EXPECT_EQ(d.m_iResult, 2);
        EXPECT_EQ(d.m_iTeilBericht, 1) << "nothing chosen: the first part report";
        QString expected = QString::fromUtf8(k.expected);
        if (expected.startsWith(u'~'))
            expected = temp + expected.mid(1);
        EXPECT_EQ(d.m_sHtmlPfad, expected);
    }
    // An empty part report target is refused and the dialog stays open. The box is not left first,
    // so the check has to come from OK itself.
    frmExport empty{zarp::platform::Prompter::installed()};
    empty.m_iExportOption = 2;
    empty.Form_Load();
    testing::TestPrompter prompter;
    prompter.answerMessage(Prompter::Ok, QStringLiteral("The field 'File' in the part report Export is empty."));
    empty.cmdOK_Click();
    EXPECT_FALSE(empty.hidden);
}

TEST_F(ExportDialogModel, TheHostsSwitchesDecideFormatsOptionsAndTheOptionItOpensOn)
{
    // The field remembered goes into m_iExportOption before Form_Load, and opensOn is what the
    // same member holds afterwards.
    struct Case {
        const char* name;
        bool pdf, qdx, excel, eds;
        int16_t remembered;
        QStringList formats;
        bool fileOffered;
        int16_t opensOn;
    };
    // A remembered option that is not allowed falls back to mail: 4 becomes 1 without PDF or
    // Excel, and 3 becomes 1 without EDSFreigabe. Excel alone offers the file option but adds no
    // attachment format, so the list still holds just bfr-File. Option 2 stays open with every
    // switch off.
    const Case cases[] = {
        {"nothing allowed", false, false, false, false, 4, {QStringLiteral("bfr-File")}, false, 1},
        {"PDF and QDX", true, true, false, false, 4, {QStringLiteral("pdf File"), QStringLiteral("bfr-File"), QStringLiteral("QDX-Datei (*.qdx)")}, true, 4},
        {"Excel alone opens the file option", false, false, true, false, 4, {QStringLiteral("bfr-File")}, true, 4},
        {"IMDS not allowed", false, false, false, false, 3, {QStringLiteral("bfr-File")}, false, 1},
        {"IMDS allowed", false, false, false, true, 3, {QStringLiteral("bfr-File")}, false, 3},
        {"part report", false, false, false, false, 2, {QStringLiteral("bfr-File")}, false, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        frmExport d{zarp::platform::Prompter::installed()};
        d.PDFAusgabe = k.pdf;
        d.QDXAn = k.qdx;
        d.m_bExcelExport = k.excel;
        d.EDSFreigabe = k.eds;
        d.m_iExportOption = k.remembered;
        d.Form_Load();
        EXPECT_EQ(d.AnhangCombobox.items, k.formats);
        // The first format is preselected, so allowing PDF also changes the default attachment
        // from bfr-File to pdf File.
        EXPECT_EQ(d.AnhangCombobox.text, k.formats.first());
        EXPECT_EQ(d.optdateiexport.enabled, k.fileOffered);
        EXPECT_EQ(d.optEDS.enabled, k.eds);
        EXPECT_EQ(d.m_iExportOption, k.opensOn);
        // The caption follows the option the dialog opens on, not the remembered one: mail is
        // sent, the rest is exported.
        EXPECT_EQ(d.cmdOK.text, k.opensOn == 1 ? QStringLiteral("Send") : QStringLiteral("Export"));
        // Only the chosen option's section can be used.
        EXPECT_EQ(d.txtadresse.enabled, k.opensOn == 1);
        EXPECT_EQ(d.txtDateiPfad.enabled, k.opensOn == 2);
        EXPECT_EQ(d.txtEDSPfad.enabled, k.opensOn == 3);
        EXPECT_EQ(d.txtExportPfad.enabled, k.opensOn == 4);
    }
}

TEST_F(ExportDialogModel, BackCancelAndTheCloseBox)
{
    // Result 0 means back and -1 means cancel; both differ from the option numbers 1 to 4 that OK
    // leaves.
    frmExport back{zarp::platform::Prompter::installed()};
    back.Form_Load();
    back.cmdZurueck_Click();
    EXPECT_EQ(back.m_iResult, 0);

    frmExport cancel{zarp::platform::Prompter::installed()};
    cancel.Form_Load();
    cancel.cmdCancel_Click();
    EXPECT_EQ(cancel.m_iResult, -1);

    // An OK that a check refused leaves its result; the close box still goes back.
    frmExport closed{zarp::platform::Prompter::installed()};
    closed.Form_Load();
    testing::TestPrompter prompter;
    // All mail fields are empty, so the address check is the one that refuses.
    prompter.answerMessage(Prompter::Ok, QStringLiteral("Mail Adress"));
    closed.cmdOK_Click();
    EXPECT_EQ(closed.m_iResult, 1);
    closed.Form_QueryUnload();
    // The 1 left by the refused OK must not survive, or the caller would take the closed dialog
    // for a confirmed mail.
    EXPECT_EQ(closed.m_iResult, 0);
    EXPECT_TRUE(closed.hidden);
}

TEST_F(ExportDialogModel, TheMailFieldsAreKeptForTheNextExportAndTheAddressBookOffersThoseUsedBefore)
{
    {
        // The block ends this dialog's life, so what the next one shows can come only from the
        // library's memory and the address book.
        frmExport d{zarp::platform::Prompter::installed()};
        d.Form_Load();
        d.txtadresse.text = QStringLiteral("a@x; b@y;");
        d.txtbetreff.text = QStringLiteral("Bericht");
        d.txtnote.text = QStringLiteral("Anbei");
        d.txtDateiname.text = QStringLiteral("4711");
        d.cmdOK_Click();
        // Unloading belongs to the sequence: the fields are looked up in the memory only after it.
        d.Form_Unload();
    }
    const auto& mm = foundation::lib<foundation::DialogMemory>();
    EXPECT_EQ(mm.MailAdresse, QStringLiteral("a@x; b@y;"));
    EXPECT_EQ(mm.MailBetreff, QStringLiteral("Bericht"));
    EXPECT_EQ(mm.MailText, QStringLiteral("Anbei"));
    EXPECT_EQ(mm.MailDateiname, QStringLiteral("4711"));
    EXPECT_EQ(mm.MailAnhangArt, QStringLiteral("bfr-File"));
    // The text is split at the semicolons and trimmed, and the empty piece after the last one is
    // dropped: "a@x; b@y;" gives two addresses.
    EXPECT_EQ(MailAdressen::bekannte(), (QStringList{QStringLiteral("a@x"), QStringLiteral("b@y")}));

    // A cancelled dialog keeps its fields but adds no address to the book.
    {
        frmExport d{zarp::platform::Prompter::installed()};
        d.Form_Load();
        // The subject comes from the first dialog's memory, not from anything set on this one.
        EXPECT_EQ(d.txtbetreff.text, QStringLiteral("Bericht"));
        d.txtadresse.text = QStringLiteral("c@z");
        d.cmdCancel_Click();
        d.Form_Unload();
    }
    EXPECT_EQ(MailAdressen::bekannte(), (QStringList{QStringLiteral("a@x"), QStringLiteral("b@y")}));

    QStringList offered;
    // The picker records what it was offered and answers like a user who marks one address.
    frmExport::setAddressPicker([&](const QStringList& known) {
        offered = known;
        return QStringList{QStringLiteral("b@y")};
    });
    frmExport d{zarp::platform::Prompter::installed()};
    d.Form_Load();
    d.txtadresse.text = QStringLiteral("c@z");
    d.cmdAddressDurchsuchen_Click();
    // The typed c@z is not offered, because it has not been used in a confirmed mail.
    EXPECT_EQ(offered, (QStringList{QStringLiteral("a@x"), QStringLiteral("b@y")}));
    // The chosen address is added to the typed text, not put in its place: c@z gets its missing
    // semicolon, then b@y follows with one of its own.
    EXPECT_EQ(d.txtadresse.text, QStringLiteral("c@z;b@y;"));

    // A memo is addressed in the mail program: no address book here.
    d.MailLotus = true;
    // Without clearing, the list from the earlier click would still be there and the check below
    // could not tell whether the picker was called.
    offered.clear();
    d.cmdAddressDurchsuchen_Click();
    EXPECT_TRUE(offered.isEmpty());
}

TEST_F(ExportDialogModel, AddressesTheStoreDoesNotTakeAreNamedAndTheMailGoesOn)
{
    // The settings go to a file in the test's own folder, which can then be blocked without
    // touching other settings.
    setEnv("ZARP_USER_CONFIG", path(QStringLiteral("config/user.reg")));
    platform::RegistryStore::resetDefaults();
    // One address is stored while the folder is still writable; the later b@y is new and therefore
    // has to be saved.
    MailAdressen::merken(QStringLiteral("a@x"));
    zarp::testing::BlockedFolder blocked(path(QStringLiteral("config")));
    // If the folder could not be blocked, saving would succeed and the rest would prove nothing,
    // so the test stops here.
    ASSERT_TRUE(blocked.blocked());
    testing::TestPrompter prompter;
    prompter.answerMessage(Prompter::Ok, QStringLiteral("The setting \"Mail Address\" was not saved."));
    frmExport d{zarp::platform::Prompter::installed()};
    d.Form_Load();
    d.txtadresse.text = QStringLiteral("b@y");
    d.txtbetreff.text = QStringLiteral("Bericht");
    d.txtnote.text = QStringLiteral("Anbei");
    d.txtDateiname.text = QStringLiteral("4711");
    d.cmdOK_Click();
    d.Form_Unload();
    // The message was really shown, and it appeared while the dialog was in use, not as a failure
    // of the mail.
    EXPECT_TRUE(prompter.allAnswered());
    // A failed save of the address must not change the outcome: the dialog still reports a mail.
    EXPECT_EQ(d.m_iResult, 1);
}

TEST_F(ExportDialogModel, TheFileButtonOffersTheAllowedKindsFromTheWorkingFolderAndRefusesAPattern)
{
    frmExport d{zarp::platform::Prompter::installed()};
    d.PDFAusgabe = true;
    d.QDXAn = true;
    d.Arbeitspfad = QStringLiteral("/work/");
    d.m_iExportOption = 4;
    d.Form_Load();
    testing::TestPrompter prompter;
    // A name with a wildcard is a pattern and not a file, so the box must stay empty although the
    // file dialog was confirmed.
    prompter.answerFileDialog(Prompter::FileResult{{QStringLiteral("*.zfs")}, 1});
    d.CmdDateiExport_Click();
    EXPECT_TRUE(d.txtExportPfad.text.isEmpty());
    const auto& req = prompter.lastFileRequest();
    EXPECT_TRUE(req.save);
    EXPECT_EQ(req.title, QStringLiteral("Export to file"));
    // No target has been chosen yet, so the dialog starts in Arbeitspfad.
    EXPECT_EQ(req.folder, QStringLiteral("/work/"));
    EXPECT_EQ(req.filters.size(), 4) << req.filters.join(u'|').toStdString();  // pdf, bfr, xml, qdx: no workbook template

    prompter.answerFileDialog(Prompter::FileResult{{QStringLiteral("/out/r.zfs")}, 1});
    d.CmdDateiExport_Click();
    EXPECT_EQ(d.txtExportPfad.text, QStringLiteral("/out/r.zfs"));
    // The choice reaches the model's target at once, without leaving the box or pressing OK.
    EXPECT_EQ(d.m_sExportPfad, QStringLiteral("/out/r.zfs"));
    // The next dialog starts in the chosen file's folder.
    prompter.answerFileDialog(std::nullopt);
    d.CmdDateiExport_Click();
    EXPECT_EQ(prompter.lastFileRequest().folder, QStringLiteral("/out/"));
    // A cancelled file dialog leaves the earlier choice in place.
    EXPECT_EQ(d.m_sExportPfad, QStringLiteral("/out/r.zfs"));

    // A host that packs archives gets the archive kind offered as well.
    d.ZipAn = true;
    prompter.answerFileDialog(std::nullopt);
    d.CmdDateiExport_Click();
    // The kinds are put together at each click: ZipAn was set after Form_Load and still raises the
    // count from four to five.
    const QStringList filters = prompter.lastFileRequest().filters;
    // The check stops the test on a wrong count, so last() is not called on an empty list.
    ASSERT_EQ(filters.size(), 5) << filters.join(u'|').toStdString();
    EXPECT_TRUE(filters.last().contains(QStringLiteral("*.zfs"))) << filters.last().toStdString();
}

}  // namespace
}  // namespace zarp::exports
