/*
 * Produces the page set by calling the page writers of HtmlSeiten in a fixed order and gives back
 * the list of files. Paths are noted in a list as the pages are made, and after a failure fehler()
 * deletes what that list holds and shows the message. The pictures are only checked for and
 * listed, not copied.
 */
#include "reportlib/formats/html/HtmlSatz.h"

#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "reportlib/formats/html/HtmlSeiten.h"

#include <QFile>

#include <exception>

namespace zarp::htmlexport {

namespace {
constexpr int kTextKeineSeiten = 2072;
constexpr int kTextVorlagenFehlen = 2075;
constexpr int kTextOverwritePage = 2481;
}  // namespace

HtmlSatz::HtmlSatz(const HtmlSeiten& seiten, QString folder, QStringList partNames, QString id)
    : m_seiten(seiten), m_folder(std::move(folder)), m_partNames(std::move(partNames)), m_id(std::move(id))
{
    // An empty folder stays empty; adding "/" would turn it into the root folder.
    if (!m_folder.isEmpty() && !m_folder.endsWith(u'/'))
        m_folder += u'/';
}

void HtmlSatz::fehler(bool vorlagen, const QStringList& written) const
{
    for (const QString& page : written)
        QFile::remove(page);
    using platform::ResourceModule::ResText;
    QString text = ResText(kTextKeineSeiten);
    if (vorlagen)
        text += QStringLiteral(". ") + ResText(kTextVorlagenFehlen);
    m_seiten.prompter().message(text, QString(), platform::Prompter::Buttons::OkOnly, platform::Prompter::Icon::Critical);
}

std::optional<QStringList> HtmlSatz::schreiben()
{
    QStringList written;
    const std::pair<QString, bool (HtmlSeiten::*)(const QString&) const> steps[] = {
        {HtmlNamen::kStart, &HtmlSeiten::HtmlStart},
        {HtmlNamen::kopf(m_id), &HtmlSeiten::HtmlKopf},
        {HtmlNamen::navleiste(m_id), &HtmlSeiten::HtmlNavleiste},
        {HtmlNamen::deckblatt(m_id), &HtmlSeiten::HtmlDeckblatt},
    };
    for (const auto& [name, write] : steps) {
        const QString page = m_folder + name;
        if (!(m_seiten.*write)(page)) {
            written << page;  // a failed page may have been left empty
            fehler(false, written);
            return std::nullopt;
        }
        written << page;
    }
    for (qsizetype i = 0; i < m_partNames.size(); ++i) {
        const int n = int(i) + 1;
        const QString page = m_folder + HtmlNamen::teilbericht(n, m_id);
        if (QFile::exists(page)) {
            const QString q = platform::ResourceModule::ResText(kTextOverwritePage).replace(QStringLiteral("%s"), page);
            // A page left out here enters neither list, so a later failure does not delete the
            // user's existing file.
            if (m_seiten.prompter().message(q, QString(), platform::Prompter::Buttons::YesNo, platform::Prompter::Icon::Question) !=
                platform::Prompter::Yes)
                continue;
        }
        bool ok = false;
        // The writer throws when the part report does not exist or a page cannot be written; both
        // then end like a plain false.
        try {
            ok = m_seiten.HtmlTeilberichtVorlage(page, int16_t(n), m_partNames.at(i));
        } catch (const std::exception&) {
        }
        // Noted before the result is looked at, so that a half-made page is deleted too.
        written << page;
        if (!ok) {
            fehler(false, written);
            return std::nullopt;
        }
    }
    const QString vorlagen = m_seiten.vorlagenOrdner();
    if (vorlagen.isEmpty()) {
        fehler(true, written);
        return std::nullopt;
    }
    // Pictures go into this second list only. In the first one, fehler() would delete the
    // installation's template files.
    QStringList list = written;
    for (const QString& bild : HtmlNamen::bilder()) {
        if (!QFile::exists(vorlagen + bild)) {
            fehler(true, written);
            return std::nullopt;
        }
        list << vorlagen + bild;
    }
    return list;
}

}  // namespace zarp::htmlexport
