#pragma once

#include "maskctl/mask/EmbeddedMask.h"
#include "maskctl/transfer/ArtikelStore.h"
#include "maskctl/transfer/SammelIds.h"
#include "platform/com/ComObject.h"

#include <QPointer>
#include <QString>

#include <cstdint>

class QWidget;

namespace zarp::mask::transfer {

/// The collective entry control (ProgID "HxMenue.Sammel"): one mask control
/// `vmsDialog`, called by dispatch identifier, whose grid 1 lists articles
/// and whose grid 2 shows the data lines of the article selected in grid 1.
/// The host builds the mask through the forwarding members as on a mask
/// control; the control keeps every article's lines in its store, shows one
/// article at a time and, when the mask sends its data, follows every
/// article row with that article's stored lines. Headless: the widget
/// surface only lets the mask fill the control.
class Sammel : public com::ComObject {
    Q_OBJECT
public:
    Sammel();
    ~Sammel() override;

    static const com::ClassInfo& staticClassInfo();
    const com::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // --- members of the control, in interface order ---
    void SetLanguage(int32_t nLangNr);
    void SetFeld(const QString& sSym, const QString& sInhalt) { m_mask.SetFeld(sSym, sInhalt); }
    void SetFeldFocus(const QString& sSym) { m_mask.SetFeldFocus(sSym); }
    void AddMaskPos(const QString& sStr) { m_mask.AddMaskPos(sStr); }
    void setToolbar(bool shown) { m_mask.setToolbar(shown); }
    void setSaveGridNr(int16_t grid) { m_mask.setSaveGridNr(grid); }
    void setToolmode(int16_t mode) { m_mask.setToolmode(mode); }
    /// Grid 1 goes to the mask; a line for any other grid is kept under the
    /// article number in its first item and not shown.
    void AddScroll(int16_t nIndex, const QString& sStr);
    void AddScrollData(int16_t nIndex, const QString& sStr, bool bLast) { m_mask.AddScrollData(nIndex, sStr, bLast); }
    void AddData(const QString& sStr) { m_mask.AddData(sStr); }
    void AddNorm(const QString& sStr) { m_mask.AddNorm(sStr); }
    void ArrangeFields() { m_mask.ArrangeFields(); }
    void setFeldTabStop(int16_t raster) { m_mask.setFeldTabStop(raster); }
    void CreateFields() { m_mask.CreateFields(); }
    /// Empties the store, then the mask's definitions.
    void ClearMask();
    /// Disables the line grid until an article is selected, then finishes the mask.
    void Work();
    void setSetPages(const QString& pages) { m_mask.setSetPages(pages); }
    void setMaskenName(const QString& name) { m_mask.setMaskenName(name); }
    void setFontName(const QString& name) { m_mask.setFontName(name); }
    void DoToolNormal(bool bMode) { m_mask.DoToolNormal(bMode); }
    /// Empties and releases the store (also at the control's end).
    void UserControl_Terminate();
    void setZugriffMode(int16_t mode) { m_mask.setZugriffMode(mode); }
    void SetScrollCell(int16_t nnr, int16_t nRow, int16_t nCol, const QString& sStr) { m_mask.SetScrollCell(nnr, nRow, nCol, sStr); }
    /// Empties the store, then clears the mask's values and grids.
    void Clear();
    void setChangeMode(bool changed) { m_mask.setChangeMode(changed); }

    // --- what the surface and the tests look at ---
    com::ComObject& maskObject() { return m_mask.object(); }
    const ArtikelStore& store() const { return m_store; }

    QWidget* surfaceWidget(QWidget* parent) override;
    using WidgetFactory = QWidget* (*)(Sammel& control, QWidget* parent);
    static void setWidgetFactory(WidgetFactory factory);

private:
    void onMaskEvent(int dispId, com::Args& args);
    void selectArticle(int16_t nGrid, int16_t nRow, int16_t nCol);
    void sendArticleRow(com::Args& args);

    // the article store against the mask's grid 2
    void StoreGridLines(cArtListe& article);
    void StoreArticle(const QString& sArtNr);
    void ShowArticle(const QString& sArtNr);
    void ClearArticles();
    /// A mask without grid 2 is the host's concern: nothing happens then.
    void EnableLineGrid(bool enabled);

    EmbeddedMask m_mask;
    ArtikelStore m_store;
    QString m_sAktArtNr;
    int16_t m_nAktArtRow = 0;
    /// A grid cell of the mask has had the focus; never reset.
    bool m_bFocus = false;
    bool m_terminated = false;
    QPointer<QWidget> m_widget;
};

}  // namespace zarp::mask::transfer
