/*
 * Makes sure that the characteristic lines carry a format marker and an evaluation before an
 * export, and can take its own settings back. It goes over the part reports twice: the first pass
 * only reads and asks, the second writes, so a refusal leaves the report unchanged. The second
 * pass can record the earlier content of the cells it sets, which lets the caller restore them
 * with undo.
 */
#include "reportlib/formats/iqs/IqsExportCheck.h"

#include "platform/ui/Prompter.h"
#include "common/CommonState.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"

namespace zarp::iqs {

using platform::Prompter;

namespace {

// Fixed German words whatever the language: they name the German markings
// (ART, Status, "n.i.O.") the export writes into the IQS file.
const QString kAskFormat = QStringLiteral(
    "Es sind nicht alle Merkmale als Attributiv oder Variabel gekennzeichnet!\n"
    "Sollen alle nicht gekennzeichneten Merkmale auf ART='Attributiv' gesetzt werden?");
const QString kAskEvaluation =
    QStringLiteral("Es sind nicht alle Merkmale bewertet worden\nSollen alle nicht bewerteten Merkmale auf Status='n.i.O.' gesetzt werden?");
const QString kNotMarked = QStringLiteral("F\u00fcr den IQS-Export sind nicht alle Merkmale richtig gekennzeichnet!");

}  // namespace

// The marker may stand anywhere in the cell, but its case must match: "M8 #attr" counts, "#ATTR"
// does not.
bool IqsExportCheck::marked(const QString& format)
{
    return format.contains(QStringLiteral("#vonbis")) || format.contains(QStringLiteral("#var")) || format.contains(QStringLiteral("#attr"));
}

bool IqsExportCheck::prepare(model::Zarp& z, Prompter& prompter, const CellShown& shown, QList<Change>* made)
{
    // The questions carry the default title.
    const QString title;
    // Each answer is kept for the whole run, so a hundred lines without a marker raise one
    // question.
    bool formatAsked = false, markFormats = false, okAsked = false, setOk = false, refused = false;
    const QString kFormat = QStringLiteral("format"), kOk = QStringLiteral("ok");
    auto hasFormat = [&](const model::TeilBericht& tb) { return tb.Symbols().contains(kFormat); };
    auto hasOk = [&](const model::TeilBericht& tb) { return tb.SymPosi(kOk) >= 0; };
    for (int16_t t = 1; t <= z.m_nAnzTeilberichte; ++t) {
        model::TeilBericht* tb = z.teilBericht(t);
        if (!tb)
            continue;
        for (int16_t r = 1; r <= tb->anzmerk(); ++r) {
            if (hasFormat(*tb) && !marked(tb->GetSymString(r, kFormat))) {
                if (!formatAsked) {
                    formatAsked = true;
                    markFormats = prompter.question(kAskFormat, title);
                }
                if (!markFormats) {
                    refused = true;
                    // Leaves only the lines of this part report. The next one is still searched,
                    // so the other question can come up there.
                    break;
                }
            }
            if (hasOk(*tb) && tb->GetSymString(r, kOk).isEmpty()) {
                if (!okAsked) {
                    okAsked = true;
                    setOk = prompter.question(kAskEvaluation, title);
                }
                if (!setOk) {
                    refused = true;
                    break;
                }
            }
        }
    }
    // Nothing has been written up to here, which is why a no to either question needs no undo.
    if (refused) {
        prompter.inform(kNotMarked, common::commonState().AppTitle);
        return false;
    }
    for (int16_t t = 1; t <= z.m_nAnzTeilberichte; ++t) {
        model::TeilBericht* tb = z.teilBericht(t);
        if (!tb)
            continue;
        // The old value must be recorded before SetSymString replaces it. Symbol positions count
        // from 0 and grid columns from 1, hence the added one.
        auto put = [&](int16_t r, const QString& sym, const QString& value) {
            if (made)
                made->append({t, r, sym, tb->GetSymString(r, sym)});
            if (shown)
                shown(t, r, int16_t(tb->SymPosi(sym) + 1), value);
            tb->SetSymString(r, sym, value);
        };
        for (int16_t r = 1; r <= tb->anzmerk(); ++r) {
            if (markFormats && hasFormat(*tb)) {
                // The marker is appended so that text already in the cell survives: "M8" becomes
                // "M8 #attr".
                const QString format = tb->GetSymString(r, kFormat);
                if (!marked(format))
                    put(r, kFormat, format.isEmpty() ? QStringLiteral("#attr") : format + QStringLiteral(" #attr"));
            }
            if (setOk && hasOk(*tb) && tb->GetSymString(r, kOk).isEmpty())
                put(r, kOk, QStringLiteral("n.i.O."));
        }
    }
    return true;
}

void IqsExportCheck::undo(model::Zarp& z, const QList<Change>& made, const CellShown& shown)
{
    // Runs backwards so that a cell recorded twice would end with its earliest value.
    for (auto c = made.crbegin(); c != made.crend(); ++c) {
        model::TeilBericht* tb = z.teilBericht(c->nTeil);
        if (!tb)
            continue;
        if (shown)
            shown(c->nTeil, c->nZeile, int16_t(tb->SymPosi(c->sym) + 1), c->before);
        tb->SetSymString(c->nZeile, c->sym, c->before);
    }
}

}  // namespace zarp::iqs
