// The report-type definition file of the open report: daten\<key><suffix>.zrp.
#include "reportlib/model/Bericht.h"

#include "platform/text/FilePass.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"
#include "reportlib/foundation/ReportTypeSettings.h"
#include "common/CommonState.h"
#include "platform/text/ResourceModule.h"
#include "reportlib/model/ReportModelState.h"
#include "reportlib/model/ILanguageBox.h"
#include "reportlib/model/IMaskControl.h"

#include <sys/stat.h>

#include <utility>

namespace zarp::model {

namespace {

constexpr int kTextStandard = 1629;  // "Default"

// A failing step of a type-file line is skipped; the rest of the line and
// the file are still read.
template <typename F>
void schritt(F&& step)
{
    try {
        step();
    } catch (const vb::VbError&) {
    }
}

// The language of the type file key + suffix: its language word, German
// for a plain type, none (0) for a word the system does not know.
int32_t typSprache(const QString& key, const QString& suffix)
{
    static const std::pair<QLatin1StringView, int32_t> kSprachen[] = {
        {QLatin1StringView("eng"), 1033}, {QLatin1StringView("fre"), 1036}, {QLatin1StringView("spa"), 3082}};
    const QString ende = (key + suffix).right(3).toLower();
    for (const auto& [wort, sprache] : kSprachen)
        if (ende == wort)
            return sprache;
    return suffix.isEmpty() ? 1031 : 0;
}

}  // namespace

bool Bericht::IstTypSchluessel(const QString& key)
{
    if (key.isEmpty() || IstTypSchluesselZuLang(key))
        return false;
    for (const QChar c : key) {
        if (!c.isLetterOrNumber() && c != u'_' && c != u'-')
            return false;
    }
    return true;
}

QString Bericht::TypSchluesselAnfang(const QString& key)
{
    constexpr qsizetype kShown = 40;
    return key.size() > kShown ? key.left(kShown) + QStringLiteral("…") : key;
}

std::optional<QString> Bericht::typDatei(const QString& key, const QString& suffix) const
{
    if (!IstTypSchluessel(key + suffix))
        return std::nullopt;
    const auto path = datenDatei(key + suffix + QStringLiteral(".zrp"));
    // Asked as the type-file cache asks: once a load.
    struct stat st;
    if (!path || platform::FilePass::stat(*path, &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return path;
}

void Bericht::setBerTyp(const QString& key)
{
    m_berTyp = key;
    if (!ReadBerichtsLayout())
        return;
    m_kopfSymbole = std::make_shared<common::csvSep>();
    if (m_vmsDialog)
        m_kopfSymbole->setQuellstring(m_vmsDialog->SymString());
    m_zarp->csvSym(m_kopfSymbole);
    if (!m_vmsDialog)
        return;
    // Part report a takes its columns from grid a of the mask.
    for (int16_t a = 1; a > 0 && a <= m_anzTeilberichte; ++a) {
        schritt([&] {
            if (TeilBericht* tb = m_zarp->teilBericht(a))
                tb->setSymbols(m_vmsDialog->ScrollSymString(a));
        });
    }
}

bool Bericht::ReadBerichtsLayout()
{
    auto& mm = foundation::lib<foundation::ReportTypeSettings>();
    // The form sheets and the type tests read the key as received, even
    // when the open report shortens its own below.
    mm.AktBerTyp = m_berTyp;
    if (!mm.NeueFormulare && m_comLanguage) {
        m_comLanguage->Clear();
        m_comLanguage->setText(platform::ResourceModule::ResText(kTextStandard));
        m_comLanguage->setEnabled(false);
    }

    const QString& suffix = mm.SprachZusatz;
    QString found = suffix;  // the suffix of the file found
    auto path = typDatei(m_berTyp, suffix);
    if (!path) {
        static const QString kSprachWoerter[] = {QStringLiteral("eng"), QStringLiteral("fre"), QStringLiteral("spa")};
        bool mitWort = false;
        for (const QString& wort : kSprachWoerter) {
            if (!m_berTyp.contains(wort))
                continue;
            // "vda25eng" without its own file is the plain type's English name.
            mitWort = true;
            m_berTyp.remove(wort);
            path = typDatei(m_berTyp, suffix);
            break;
        }
        if (!mitWort) {
            for (const QString& wort : kSprachWoerter) {
                path = typDatei(m_berTyp, wort);
                if (path) {
                    found = wort;
                    break;
                }
            }
        }
    }
    common::commonState().reportLanguage = path ? typSprache(m_berTyp, found) : 0;
    if (!path) {
        m_initState = kTypFehlt;
        return false;
    }
    const auto lines = modelState().typeFiles.lines(*path);
    if (!lines) {
        m_initState = kTypFehlt;
        return false;
    }

    int16_t sprachen = 0;
    try {
        for (const QString& line : *lines) {
            if (line.startsWith(u'#') || line.startsWith(u';'))
                continue;
            if (!leseTypZeile(line, sprachen)) {
                m_initState = kMaskeFehlt;
                return false;
            }
        }
    } catch (const vb::VbError&) {
        m_initState = kTypFehlt;
        return false;
    }

    if (!m_sKopfSym.isEmpty()) {
        // The host's list ends with "$": what stands behind the last "$" is
        // not an entry.
        const QStringList items = m_sKopfSym.split(u'$');
        for (qsizetype i = 0; i + 1 < items.size(); ++i)
            schritt([&] { addKopfEintrag(items[i]); });
    }
    m_initState = kGelesen;
    m_zarp->DisKopf();
    return true;
}

bool Bericht::leseTypZeile(const QString& line, int16_t& sprachen)
{
    const bool neueFormulare = foundation::lib<foundation::ReportTypeSettings>().NeueFormulare;
    // Keys are tested in this order and one line may match several; values
    // stand at a fixed place behind the key.
    if (line.contains(u"TEILBERICHT=")) {
        schritt([&] {
            ++m_anzTeilberichte;
            m_zarp->AddTeilbericht(m_anzTeilberichte, line.mid(12));
        });
    }
    if (line.contains(u"NACHKOMMA=")) {
        schritt([&] { m_anzNachKomma = vb::CInt(vb::Val(line.mid(10))); });
    } else if (line.startsWith(u"GRA=")) {
        m_bGrafik = vb::Val(line.mid(4)) == 1;
    } else if (line.startsWith(u"LOGIK=")) {
        const QString logik = line.mid(6);
        if (logik == u"VDA23")
            m_logik = 1;
        else if (logik == u"VDA22")
            m_logik = 2;
    }
    if (line.contains(u"KOPFSYM=") && m_sKopfSym.isEmpty())
        schritt([&] { addKopfEintrag(line.mid(8)); });
    if (line.contains(u"DISFORM=") && !neueFormulare)
        schritt([&] { AddZarpForm(line.mid(8), false); });
    if (line.contains(u"INDEX="))
        m_sIndex = line.mid(6);
    if (line.startsWith(u"NAME="))
        m_sName = line.mid(5);
    if (line.contains(u"SEITE=") && !neueFormulare)
        schritt([&] { SetSeitenForm(line.mid(6), sprachen); });
    if (line.contains(u"SPRACHE=") && !neueFormulare && sprachen < kMaxSprachen) {
        ++sprachen;
        schritt([&] { AddSprache(line.mid(8)); });
    }
    if (line.contains(u"DIALOG=") && !ReadMaske(line.mid(7)))
        return false;
    return true;
}

void Bericht::addKopfEintrag(const QString& entry)
{
    const qsizetype colon = entry.indexOf(u':');
    if (colon < 0)
        m_zarp->AddKopf(entry, entry);
    else
        m_zarp->AddKopf(entry.left(colon), entry.mid(colon + 1));
}

void Bericht::AddDataBerichtsLayout(const QString& sStr)
{
    if (sStr.startsWith(u"DISFORM=")) {
        AddZarpForm(sStr.mid(8), false);
    } else if (sStr.startsWith(u"SEITE=")) {
        SetSeitenForm(sStr.mid(6), m_hostSprachen);
    } else if (sStr.startsWith(u"SPRACHE=") && m_hostSprachen < kMaxSprachen) {
        ++m_hostSprachen;
        AddSprache(sStr.mid(8));
    }
}

}  // namespace zarp::model
