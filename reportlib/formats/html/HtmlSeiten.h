#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace zarp::model {
class Zarp;
class TeilBericht;
}  // namespace zarp::model

namespace zarp::platform {
class Prompter;
}

namespace zarp::htmlexport {

/// The names of the pages of an HTML page set. The same spelling serves the
/// file written and every link to it, so that the set works on a file
/// system that tells letter case apart.
namespace HtmlNamen {
inline const QString kStart = QStringLiteral("start.htm");
/// The report id as it may stand in a file name: letters, digits, "_", "-"
/// and "." (not leading) stay, anything else becomes "_".
QString idTeil(const QString& id);
QString kopf(const QString& id);
QString navleiste(const QString& id);
QString deckblatt(const QString& id);
QString teilbericht(int n, const QString& id);
/// The three pictures of the template folder the pages refer to.
const QStringList& bilder();
}  // namespace HtmlNamen

/// Text as it may stand in HTML content or in a quoted attribute value.
QString htmlEscaped(const QString& text);
/// Appends text escaped so.
void appendEscaped(QString& out, QStringView text);

/// The display name of a part report on the pages ("Inhaltsstoffe" is the
/// material data sheet, "Inhaltsstoffe 1" the ingredients list).
QString htmlAnzeigeName(const QString& name);

/// Writes the open report as HTML pages: the frameset start page, the
/// banner, the navigation, the cover sheet from its template, the part
/// reports from their templates, and the generated page of one part report.
///
/// Every value of the report, and every caption and name, is escaped before
/// it goes into a page: a value holding "<" or "&" shows as itself and
/// cannot add markup. Templates are installation data and are copied as
/// they stand apart from their placeholders.
class HtmlSeiten {
public:
    /// The caption of grid column nCol of part report nnr (the mask's
    /// GetColName).
    using ColName = std::function<QString(int16_t nnr, int16_t nCol)>;

    /// zarp: the open report; datenPfad: the data folder ("" when none),
    /// ending with "/" or "\"; its "vorlagen" folder holds the templates.
    /// prompter: where a missing template and a written page are reported.
    HtmlSeiten(const model::Zarp& zarp, QString id, QString berTyp, QString datenPfad, ColName colName, platform::Prompter& prompter);
    platform::Prompter& prompter() const { return m_prompter; }

    bool HtmlStart(const QString& path) const;
    /// Copies the banner template; without it message 2075.
    bool HtmlKopf(const QString& path) const;
    bool HtmlNavleiste(const QString& path) const;
    bool HtmlDeckblatt(const QString& path) const;
    /// The page of part report n from the template chosen by sName; false
    /// (and an empty page) without a data folder or template. Throws when
    /// writing fails.
    bool HtmlTeilberichtVorlage(const QString& path, int16_t n, const QString& sName) const;
    /// The generated page of part report n; the path, or "" on failure.
    QString HtmlTeilbericht(const QString& path, int16_t n, const QString& sKuerzel) const;

    /// The template file of a part report by its name ("" when there is none).
    QString teilberichtVorlage(const QString& sName) const;
    /// The file of a template by its name, found whatever the case of its
    /// name; "" without a data folder, a plain name or such a file.
    QString vorlage(const QString& name) const;
    /// The folder of the templates ("" without a data folder).
    QString vorlagenOrdner() const;

    /// Appends the lines (each ending CR LF) of the characteristic table of
    /// part report n: a generated page's (fontSize 2) or a template's (1).
    void tabelle(QString& out, const model::TeilBericht& tb, int16_t n, int fontSize) const;

private:
    /// A cover value as the report stores it.
    QString wert(const QString& sym) const;
    QString feldWerte(const QString& key, const QString& sName, bool teilbericht) const;
    QString checkboxWert(const QString& key, const QString& sName, bool teilbericht) const;
    /// Fills one template line; false for a line whose "id=" has no ">".
    bool fuelle(const QString& line, QStringList& out, const QString& sName, bool teilbericht, const model::TeilBericht* tb,
                int16_t n) const;
    bool fuelleVorlage(const QString& datei, const QString& path, const QString& sName, bool teilbericht,
                       const model::TeilBericht* tb, int16_t n) const;

    const model::Zarp& m_zarp;
    QString m_id;
    QString m_berTyp;
    QString m_datenPfad;
    ColName m_colName;
    platform::Prompter& m_prompter;
};

}  // namespace zarp::htmlexport
