#pragma once

#include "reportlib/control/ControlRoles.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

class QObject;

namespace zarp::model {
struct FormViewControls;
}

namespace zarp::control {

class ControlLayout;
class ControlCommands;
class FullPageView;

/// The form view of the report control: the picture the form sheet of the
/// open report draws on, its scroll bars, the graph tabs beside it, the zoom
/// and the position designer. It owns the surface controls it was handed
/// and what the designer records; the sheet is the open report's.
class FormView {
public:
    /// A new report's commands keep the form view still; a double click opens the full-page view.
    FormView(OpenReport& report, MaskRole& maskRole, HostEvents& host, FormViewRole& view, ControlLayout& layout, ControlCommands& commands,
             FullPageView& fullPage);

    /// The picture box, scroll bars and labels of the form view; every form
    /// sheet of the open report and of later reports draws on them.
    void setFormView(const model::FormViewControls& controls);
    QObject* picBox() const { return m_picBox; }

    /// Part report nIndex chosen in the mask's tab strip (mask event
    /// TabClick): its sheet in the form view, at the sheet's zoom.
    void onTabClick(int16_t nIndex);

    void picFormular_Paint();
    void picFormular_DblClick();
    /// Value changed (event 1) or scroll (event 2) of the two scroll bars.
    void scrFormHor_Change(int value, int event);
    void scrFormScroll_Change(int value, int event);

    void TabGraf_Click(int tab);
    int16_t grafTab() const { return m_nGrafTab; }
    /// The graph mode (1 or 2) the sheets draw their graph in.
    void setGrafMode(int16_t mode) { m_nGrafMode = mode; }

    /// Zoom of the form view times 10 (7 = 70 %).
    /// While set, the form view and the full-page view do not draw.
    bool drawingSuppressed() const { return m_bNichtZeichnen; }
    void suppressDrawing(bool bSuppress) { m_bNichtZeichnen = bSuppress; }

    double zoom10() const { return m_dblZoom10; }
    void setZoom10(double zoom10) { m_dblZoom10 = zoom10; }
    /// Top of the splitter bar below the form view, in twips: the view's
    /// visible height for its scroll steps.
    double picSplitterTop() const { return m_dblPicSplitterTop; }
    void setPicSplitterTop(double twips) { m_dblPicSplitterTop = twips; }

    // --- the position designer ---
    /// Mouse up on the form picture: x, y in its twips; modifiers held.
    void picFormular_MouseUp(int32_t x, int32_t y, bool leftButton, bool modifier, bool sizingPointer);
    void picFormular_MouseMove(int32_t x, int32_t y);
    bool designerOn() const { return m_bDesigner; }
    /// Rows of the designer grid: number, x, y, symbol.
    const QList<QStringList>& designerRows() const { return m_designRows; }
    QString designerX() const { return m_sDesignXLabel; }
    QString designerY() const { return m_sDesignYLabel; }
    void btnTestText_Click() { m_bTestText = true; }
    void btnPos_Click() { m_bTestText = false; }
    void txtNoDesigner_Click();
    /// Mouse down on the designer frame: it moves to the other side.
    void frmDesigner_MouseDown();

private:
    OpenReport& m_report;
    MaskRole& m_maskRole;
    HostEvents& m_host;
    FormViewRole& m_view;
    ControlLayout& m_layout;
    ControlCommands& m_commands;
    FullPageView& m_fullPage;
    bool m_bNichtZeichnen = false;

    QObject* m_picBox = nullptr;
    QObject* m_scrFormScroll = nullptr;
    QObject* m_scrFormHor = nullptr;
    int16_t m_nGrafTab = 1;
    int16_t m_nGrafMode = 0;
    double m_dblZoom10 = 10;
    double m_dblPicSplitterTop = 0;

    bool m_bDesigner = false;
    bool m_bTestText = false;
    int32_t m_nDesignX = 0, m_nDesignY = 0;
    int16_t m_nDesignNr = 0;
    QList<QStringList> m_designRows;
    QString m_sDesignXLabel, m_sDesignYLabel;
};

}  // namespace zarp::control
