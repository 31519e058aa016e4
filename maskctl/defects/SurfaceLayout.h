#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <map>

namespace zarp::mask::defects {

/// Where the parts of the defect history's surface sit and whether they
/// show, in twips, as the display modes lay them out. Headless: the widget
/// surface copies it onto its child widgets after every layout.
class SurfaceLayout {
public:
    enum Part {
        frmKopf, picKopf,
        frmData, lblDetail, vmsDialog, lstView,
        frmHist, tvMerk, grdHist,
        frmEreig, lblEreig, tvSerie,
        frmTreeArt, lblArtikel, tvArtikel,
        frmAufgabe, lblDetailAuf,
        tbToolbar,
        PartCount
    };
    struct Rect {
        int32_t left = 0, top = 0, width = 0, height = 0;
        bool visible = true;
    };
    /// What the layouts write into labels and tooltips, in the texts of the
    /// current language.
    struct Texts {
        QString tipBack, tipForward, tipNew, tipDelete, tipApply;
        QString serialNo;         ///< the article label of the series layout
        QString recordListLabel;  ///< the article label of mode 10
    };

    /// The design size of the control and the design state of its parts.
    static constexpr int32_t kDesignWidth = 14835;
    static constexpr int32_t kDesignHeight = 10815;
    static constexpr int32_t kHistHeight = 2055;

    SurfaceLayout();

    static const char* partName(Part p);
    Rect& operator[](Part p) { return m_parts[size_t(p)]; }
    const Rect& operator[](Part p) const { return m_parts[size_t(p)]; }

    /// The toolbar keys in their order on the toolbar.
    static const QStringList& buttonKeys();
    bool buttonVisible(const QString& key) const;
    void setButtonVisible(const QString& key, bool visible);
    QString buttonTip(const QString& key) const;
    /// The visible toolbar keys, in toolbar order (empty when the toolbar is hidden).
    QStringList visibleButtons() const;

    /// The control's inner size and the toolbar's height, in twips.
    void setSize(int32_t width, int32_t height, int32_t toolbarHeight);
    int32_t width() const { return m_width; }
    int32_t height() const { return m_height; }

    QString articleLabel() const { return m_articleLabel; }

    /// Lays the surface out for a display mode; modes without a layout
    /// (2, below 0, 11 to 100) leave everything where it is.
    void makeGeometrie(int16_t mode, bool eraAllowed, const Texts& texts);

private:
    void layoutHistory(bool ohneMerk, const Texts& texts);
    void layoutTrees(int variant, bool eraAllowed, const Texts& texts);
    void placeMask(Part frame);

    std::array<Rect, PartCount> m_parts;
    std::map<QString, std::pair<bool, QString>> m_buttons;  ///< key -> visible, tooltip
    int32_t m_width = kDesignWidth, m_height = kDesignHeight, m_toolbarHeight = 420;
    int32_t m_linksBreite = 0, m_artikelHoehe = 0;
    QString m_articleLabel;
};

}  // namespace zarp::mask::defects
