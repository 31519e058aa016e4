// The article tree, the characteristic tree and the document list of the
// defect history control.
#include "maskctl/defects/Fehlhist.h"

#include "maskctl/defects/FehlhistIds.h"
#include "maskctl/mask/MenueIds.h"
#include "maskctl/mask/Step.h"

namespace zarp::mask::defects {

using vb::Variant;
namespace mev = zarp::mask::events;

namespace {
constexpr int16_t kArticleMode = 7;
}  // namespace

// --- article tree ---------------------------------------------------------------

void Fehlhist::AddBuildList(const QString& sStr) { m_articles.addLine(sStr, m_modes.mode() == kArticleMode); }

void Fehlhist::articleNodeClick(const foundation::TreeNode* node)
{
    const QString tag = node ? node->Tag() : QString();
    if (m_modes.mode() == kArticleMode) {
        articleClick(tag, false);
        return;
    }
    // The host sends the clicked article's series anew.
    m_serie.clear();
    surfaceChanged();
    raise(mev::CommClick, {Variant(ArticleTree::commandWord(m_modes.mode())), Variant(tag), Variant(int16_t(0)), Variant(QString())});
}

void Fehlhist::articleDblClick(const foundation::TreeNode* node)
{
    // Outside the article mode the click before it has asked the host already.
    if (m_modes.mode() == kArticleMode && node)
        articleClick(node->Tag(), true);
}

void Fehlhist::articleClick(const QString& tag, bool dblClick)
{
    m_iAktBereich = -1;
    if (tag.isEmpty())
        return;
    const QString number = tag.mid(1);
    if (!dblClick && tag.front() == u'Y') {
        m_buttons.saveEnabled = false;
        step([this] { showRecordList(0); });
    } else {
        m_buttons.eraEnabled = m_modes.eraAllowed();
        m_buttons.saveEnabled = m_modes.saveAllowed();
        m_layout[SurfaceLayout::lstView].visible = false;
        m_layout[SurfaceLayout::vmsDialog].visible = true;
        LoadBereichMaske(0);
        // An article without a record shows the mask empty.
        int found = -1;
        for (int i = 0; i < m_records.count() && found < 0; ++i)
            if (HistoryRecords::valueAt(m_records.record(i), 0) == number)
                found = i;
        step([&] { showTreeRecord(found, 0); });
    }
    surfaceChanged();
}

// --- characteristic tree -------------------------------------------------------------

void Fehlhist::AddMerkmal(const QString& sStr) { m_merk.add(sStr, caption(texts::Operation)); }

void Fehlhist::merkNodeClick(const foundation::TreeNode* node)
{
    // The filter leaves no record chosen while the mask still shows the last
    // one: its edits are kept first, and it must not count as a new action
    // afterwards, or the next record picked would store it as a copy.
    if (!keepMaskEdits())
        return;
    if (m_iAktDatensatz != -1)
        m_bNeueMassnahme = false;
    m_iAktDatensatz = -1;
    m_iAktSpalte = -1;
    const CharacteristicTree::Filter f = CharacteristicTree::filterOf(node);
    m_records.gruppenFilter = f.gruppe;
    m_records.merkFilter = f.merk;
    switch (f.kind) {
    case CharacteristicTree::Filter::Kind::WholeOrder:
        m_filterLabel = QStringLiteral("  ") + caption(texts::WholeOrder);
        break;
    case CharacteristicTree::Filter::Kind::Operation:
        m_filterLabel = QStringLiteral("  ") + caption(texts::Operation) + u' ' + f.number;
        break;
    case CharacteristicTree::Filter::Kind::Characteristic:
        m_filterLabel = QStringLiteral("  ") + caption(texts::Characteristic) + u' ' + f.number;
        break;
    }
    step([this] { m_records.fillGrid(); });
    surfaceChanged();
}

// --- documents -----------------------------------------------------------------------

void Fehlhist::showDocuments()
{
    m_docs.fill([this](const QString& sym) {
        // A mask without the field names no document.
        QString value;
        step([&] { value = m_mask.GetFeld(sym); });
        return value;
    });
    surfaceChanged();
}

void Fehlhist::openDocument(const QString& path)
{
    m_docs.open(path, m_prompter);
    surfaceChanged();
}

}  // namespace zarp::mask::defects
