// Auto-save of the open report, and its restore offer at the start of work.

#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "reportlib/control/AutoSaveFiles.h"
#include "reportlib/control/ControlState.h"
#include "reportlib/control/ZarpMess.h"
#include "reportlib/foundation/LibraryState.h"
#include "common/SystemClock.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/BerichtstypEngine.h"
#include "reportlib/model/IMaskControl.h"
#include "reportlib/model/ReportFileEngine.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/control/IMenueControl.h"
#include "reportlib/model/ReportSession.h"
#include "platform/vb/Conversions.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace zarp::control {

namespace {
// Writes the open report to an auto-save file on every hundredth counted timer tick and offers
// such files for loading when work starts. Before a write, values still held as text for the value
// dialog are merged into the part report, so the file has them too. The restore walks the
// candidate files of the current report type, loads at most one, and renames those it has dealt
// with so that they are not offered again. AutoSaveFiles supplies the folder and the names for
// both directions, and m_sLastAutoSave links one write to the next.
constexpr int kTextRestore = 1609;
constexpr int kTextRestoreWhich = 2561;  // "Report %1 of %2"
}  // namespace

// 0 stands for a stopped timer, whatever interval is still set in it.
int ZarpMess::autoSaveInterval() const { return m_timer1->isActive() ? m_timer1->interval() : 0; }

// An empty name gives an empty path, not the bare folder; writeAutoSave takes the empty path as
// nothing to write.
QString ZarpMess::AutoSaveFile() const
{
    const model::Bericht* b = bericht();
    const QString name = AutoSaveFiles::fileName(berichtstyp(), b ? b->Id() : QString());
    return name.isEmpty() ? QString() : AutoSaveFiles::folder() + name;
}

void ZarpMess::Timer1_Timer()
{
    // A tick while the host's synchronous step is open does not count.
    if (m_bSync)
        return;
    // Equality is enough because both ways on from 100 reset the counter. With a timer interval of
    // 3000 ms, a save is due every 300 seconds.
    if (++m_nAutoSaveTicks != 100)
        return;
    if (model::session().EditLocked) {
        m_nAutoSaveTicks = 0;  // the save waits another full interval
        return;
    }
    m_nAutoSaveTicks = 0;
    m_bLblAutoBold = true;
    // A failed merge must not cost the save: the report is then written with the values it already
    // has.
    try {
        if (m_frmwert)
            mergeDialogValues();
    } catch (...) {
    }
    try {
        writeAutoSave();
    } catch (...) {
        // A failed write leaves the previous auto-save file in place.
    }
}

// Copies the pending dialog text into the "ist1" column of part m_nWerteTeil, in the model only.
void ZarpMess::mergeDialogValues()
{
    if (m_sAutoSaveWerte.isEmpty() || !m_typ->m_zrpZarp)
        return;
    model::TeilBericht* tb = m_typ->m_zrpZarp->teilBericht(m_nWerteTeil);
    if (!tb)
        return;
    const int16_t column = tb->SymPosi(QStringLiteral("ist1"));
    // Replaces one field of a characteristic's "^"-terminated row. With column 1 and value X,
    // "a^b^c^" splits into a, b, c and an empty item; the empty item is dropped and the join gives
    // "a^X^c^". A missing column (negative position) or a row that is too short is left as it is.
    auto put = [&](int16_t merkmal, const QString& value) {
        QStringList items = tb->MerkStr(merkmal).split(u'^');
        if (column < 0 || column >= items.size())
            return;
        items[column] = value;
        // Every item but the last, each followed by "^".
        items.removeLast();
        tb->SetMerkStr(merkmal, items.join(u'^') + u'^');
    };
    // With this setting the text holds one value per characteristic in order: "5^7^" puts 5 into
    // characteristic 1 and 7 into characteristic 2. What follows the last "^" is not used.
    if (controlState().AlleMerkmale == 1) {
        const QStringList values = m_sAutoSaveWerte.split(u'^');
        for (qsizetype k = 0; k + 1 < values.size(); ++k)
            try {
                put(int16_t(k + 1), values[k]);
            } catch (...) {
            }
    } else {
        // Otherwise the text is one value followed by its characteristic number: "12.5^3" puts
        // 12.5 into characteristic 3.
        put(int16_t(vb::Val(m_sAutoSaveWerte.section(u'^', 1, 1))), m_sAutoSaveWerte.section(u'^', 0, 0));
    }
}

void ZarpMess::writeAutoSave()
{
    const QString path = AutoSaveFile();
    if (path.isEmpty() || !bericht())
        return;
    if (!m_sLastAutoSave.isEmpty() && m_sLastAutoSave != path && QFile::exists(m_sLastAutoSave))
        QFile::remove(m_sLastAutoSave);  // the report got another id: one file per report
    // Only this library reads it back: it keeps every character as UTF-16.
    if (m_file->SendMessWerte(path, model::ReportFileWriter::FremdeZeichen::Unicode))
        m_sLastAutoSave = path;
    m_bLblAutoBold = false;
}

// Returns true when no file was loaded, and false once a load was tried, even if LoadMessWerte
// threw on the way.
bool ZarpMess::RestoreAutoSave()
{
    bool result = true;
    const QStringList files = AutoSaveFiles::candidates(AutoSaveFiles::folder(), berichtstyp());
    bool restored = false;
    for (const QString& file : files) {
        bool load = false;
        // After one Yes the remaining files are not asked about, only renamed. With
        // AutoSaveFreigabe set there is no question at all and the files are just renamed.
        if (!restored && !controlState().AutoSaveFreigabe) {
            const QFileInfo fi(file);
            // Takes everything behind the second dot, so an id with dots in it stays whole:
            // "a.b.47.11" gives "47.11".
            const QString id = fi.fileName().section(u'.', 2);
            const QString which = platform::ResourceModule::ResText(kTextRestoreWhich)
                                      .replace(QStringLiteral("%1"), id.isEmpty() ? QStringLiteral("-") : id)
                                      .replace(QStringLiteral("%2"), fi.lastModified().toString(QStringLiteral("dd.MM.yy hh:mm")));
            load = platform::Prompter::current().message(platform::ResourceModule::ResText(kTextRestore) + u'\n' + which, foundation::commonState().AppTitle,
                                                          platform::Prompter::Buttons::YesNo,
                                                          platform::Prompter::Icon::Warning) == platform::Prompter::Yes;
        }
        if (load) {
            raiseCommand(205, QString(), WaitForm::None);
            const bool oldHost = m_version.oldHost;
            m_version.oldHost = true;  // the file's type needs no acceptance
            // Stays set across Clear, InitState and the load, so both ways out below have to lower
            // it again.
            m_bLaden = true;
            Clear();
            if (InitState() > 0) {
                m_bLaden = false;
                m_version.oldHost = oldHost;
                return true;  // the file stays under its name
            }
            try {
                LoadMessWerte(file);
            } catch (...) {
            }
            m_bLaden = false;
            result = false;
            restored = true;
            try {
                if (model::Bericht* b = bericht()) {
                    const QDateTime now = foundation::SystemClock::now();
                    // The entry reads like "11^05.03.24^14:07:09^user^^". An error here or in
                    // setChangeMode does not undo the restore.
                    b->hist().AddHist(QStringLiteral("11^") + now.toString(QStringLiteral("dd.MM.yy")) + u'^' +
                                      now.toString(QStringLiteral("hh:mm:ss")) + u'^' + b->User() + QStringLiteral("^^"));
                }
                if (m_mask)
                    m_mask->setChangeMode(true);
            } catch (...) {
            }
            m_version.oldHost = oldHost;
        }
        // Kept under a new name, whichever the answer; a failed move leaves
        // the file to be offered again.
        const model::Bericht* b = bericht();
        QFile::rename(file, AutoSaveFiles::keptName(file, b ? b->User() : QString(), foundation::SystemClock::now()));
    }
    return result;
}

}  // namespace zarp::control
