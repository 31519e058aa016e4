// The Excel exchange schemas of the control: the lines of the schema
// files, the part-report look-up by name and the choice of an export
// template.

#include "common/modTextFile.h"
#include "platform/text/PathHelper.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "reportlib/control/ZarpMess.h"
#include "reportlib/dialogs/frmKatalog.h"
#include "reportlib/foundation/LibraryState.h"

#include <QFileInfo>

namespace zarp::control {

using foundation::callLog;
using platform::Prompter;
using platform::ResourceModule::ResText;

namespace {
constexpr int kTextSyntaxError = 2065;
constexpr int kTextSelectTemplate = 2407;
constexpr int kTextNoExportTemplate = 2819;
constexpr int kTextTemplateNotPlain = 2820;

void vorlageAbgelehnt(const QString& sVorlage)
{
    Prompter::current().message(ResText(kTextTemplateNotPlain).arg(sVorlage), foundation::commonState().AppTitle, Prompter::Buttons::OkOnly,
                                Prompter::Icon::Critical);
}
}  // namespace

void ZarpMess::AddSchema(const QString& synzeile)
{
    callLog().LongArg(QStringLiteral(".AddSchema"), synzeile, false);
    const auto folge = m_schemata.AddZeile(synzeile);
    using Problem = model::ExcelSchemaReader::Zeilenfolge::Problem;
    for (const Problem p : folge.probleme) {
        if (p == Problem::Vorlage)
            vorlageAbgelehnt(folge.vorlage);
        else
            Prompter::current().message(ResText(kTextSyntaxError), foundation::commonState().AppTitle, Prompter::Buttons::OkOnly,
                                        Prompter::Icon::None);
    }
    if (folge.serverSyntax)
        m_bServerSyntaxFile = true;
}

int16_t ZarpMess::SchemaTeilberichtNr(const QString& sName) { return m_schemata.SchemaTeilberichtNr(sName, berichtstyp()); }

int16_t ZarpMess::GetExcelVorlage(QString& sVorlage, int16_t& nSchema, const QString& sWunsch)
{
    // A wanted name comes with the data of a batch import: it must name a
    // file of the template folder, as the schemas' own names do.
    if (!sWunsch.isEmpty() && !model::ExcelSchemaReader::istEinfacherVorlagenName(sWunsch)) {
        vorlageAbgelehnt(sWunsch);
        return -1;
    }
    const auto angebot = m_schemata.exportVorlagen(sWunsch);
    if (angebot.namen.isEmpty() || angebot.positionen.isEmpty()) {
        Prompter::current().message(ResText(kTextNoExportTemplate), foundation::commonState().AppTitle, Prompter::Buttons::OkOnly,
                                    Prompter::Icon::Critical);
        return -1;
    }
    qsizetype wahl = 0;
    if (angebot.namen.size() > 1) {
        dialogs::frmKatalog liste;
        liste.m_strFormCaption = ResText(kTextSelectTemplate);
        liste.FillKatalog(3, angebot.namen.join(u'^') + u'^');
        liste.Show();
        if (liste.m_iResult < 0 || liste.m_iResult >= angebot.namen.size())
            return 0;
        wahl = liste.m_iResult;
    }
    sVorlage = angebot.namen[wahl];
    nSchema = angebot.positionen.value(wahl, angebot.positionen.first());
    return 1;
}

std::optional<QString> ZarpMess::ExcelVorlagePfad(const QString& sVorlage) const
{
    const auto& mm = foundation::lib().MessModule;
    if (mm.DatenPfad.isEmpty() || !model::ExcelSchemaReader::istEinfacherVorlagenName(sVorlage))
        return std::nullopt;
    const QString folder = foundation::modTextFile::nativePath(mm.DatenPfad);
    // A report of another language than the installation's first takes the
    // template of its language where there is one: "vda25_masse.xltx" is
    // "vda25_masse_eng.xltx" for a report of type "vda25eng".
    if (!mm.SprachZusatz.isEmpty()) {
        const QFileInfo plain(sVorlage);
        const QString own = plain.completeBaseName() + u'_' + mm.SprachZusatz + u'.' + plain.suffix();
        if (model::ExcelSchemaReader::istEinfacherVorlagenName(own))
            if (auto path = platform::PathHelper::resolveInside(folder, QStringLiteral("vorlagen/") + own); path && QFileInfo(*path).isFile())
                return path;
    }
    return platform::PathHelper::resolveInside(folder, QStringLiteral("vorlagen/") + sVorlage);
}

}  // namespace zarp::control
