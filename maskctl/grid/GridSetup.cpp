// Grid definitions and column settings: definition lines and files, the
// column set-up, and the user's saved column widths.
#include "maskctl/grid/GridEditor.h"

#include "maskctl/grid/IGridHost.h"
#include "maskctl/mask/MaskBuilderState.h"
#include "maskctl/mask/Step.h"
#include "platform/registry/UserSettings.h"
#include "platform/text/PathHelper.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"

#include <QDir>
#include <QStringList>

#include <cmath>

namespace zarp::mask {

using platform::ResourceModule::ResText;

namespace {


QString vtffToCrLf(QString s) { return s.replace(QStringLiteral("\x0b\x0c"), QStringLiteral("\r\n")); }

QString gridKey(int16_t n) { return QStringLiteral("Grid_") + QString::number(n); }

}  // namespace

void GridEditor::AddScrollData(int16_t nIndex, const QString& sStr, bool bLast)
{
    if (nIndex > m_st.m_nAnzGrid) {
        step([&] {
            m_control.prompter().message(ResText(1168), m_control.maskState().m_sDialogTitel, platform::Prompter::Buttons::OkOnly,
                                         platform::Prompter::Icon::Information);
        });
        return;
    }
    if (nIndex < 1 || nIndex > 200 || !m_st.m_aGridDef[size_t(nIndex)])
        return;
    if (bLast)
        step([&] { SetupGridColumns(nIndex); });
    else
        step([&] { m_st.m_aGridDef[size_t(nIndex)]->AddData(vtffToCrLf(sStr)); });
}

void GridEditor::AddScrollEin(int16_t nIndex, const QString& sStr)
{
    if (nIndex < 1 || nIndex > 200 || !m_st.m_aGridDef[size_t(nIndex)])
        return;
    step([&] {
        // The file name comes from the mask definition: it must name a file
        // inside the suite's data folder.
        const QString dataFolder = QDir(platform::PathHelper::toSlashes(m_control.maskState().m_sPelmoraPfad)).filePath(QStringLiteral("data"));
        const std::optional<QString> file = platform::PathHelper::resolveInside(dataFolder, sStr);
        // A refused or missing file still empties the definition first.
        m_st.m_aGridDef[size_t(nIndex)]->LoadForm(file.value_or(QString()));
    });
    step([&] { SetupGridColumns(nIndex); });
}

QString GridEditor::MakeHeaderText(const QString& sText, int16_t& nLines)
{
    QString out = sText;
    const int16_t count = int16_t(out.count(u'*'));
    out.replace(u'*', u'\r');
    if (count + 1 > nLines)
        nLines = int16_t(count + 1);
    return out;
}

void GridEditor::SetupGridColumns(int16_t nIndex)
{
    platform::FlexGrid& g = gridOrThrow(nIndex);
    const std::shared_ptr<DatagridEin> def = m_st.m_aGridDef[size_t(nIndex)];
    BeginUpdate();
    QStringList widths;
    step([&] {
        const QString saved = platform::UserSettings().get(settingsApp(), QStringLiteral("Init"), gridKey(nIndex));
        if (!saved.isEmpty())
            widths = saved.split(u':');
    });
    g.clear();
    const int row = g.row(), col = g.col();
    const int32_t backSel = g.backColorSel(), foreSel = g.foreColorSel();

    const int cols = (def ? def->AnzEin() : 0) + 1;
    step([&] {
        g.setRows(1);
        m_st.entryRow[size_t(nIndex)] = false;
        if (HasAppendRow(nIndex)) {
            g.setRows(2);
            m_st.entryRow[size_t(nIndex)] = true;
        }
    });
    step([&] { g.setCols(cols); });
    // The saved list holds every column, each followed by ":"; a list made
    // for another set of columns does not fit this grid and is not used.
    if (!widths.isEmpty() && widths.last().isEmpty())
        widths.removeLast();
    const bool useSaved = !widths.isEmpty() && widths.size() == g.cols();

    int16_t nLines = 1;
    for (int c = 1; c < g.cols(); ++c) {
        const std::shared_ptr<EinPosi> d = def ? def->Posi(int16_t(c - 1)) : nullptr;
        if (!d)
            continue;
        step([&] {
            g.setCellFontName(0, c, QStringLiteral("Arial"));
            g.setBackColorSel(GridColors::ButtonFace);
            g.setForeColorSel(0);
        });
        step([&] { g.setTextMatrix(0, c, MakeHeaderText(d->Bez, nLines)); });
        step([&] { g.setCellFontBold(0, c, d->NotNull); });
        // Columns 0..Cols-2 take the saved widths, the last keeps its own.
        step([&] {
            if (useSaved)
                g.setColWidth(c - 1, vb::CLng(vb::Val(widths[c - 1])));
            else
                g.setColWidth(c, d->Width);
        });
        step([&] {
            if (d->HxMode == HxModes::Check)
                for (int r = 1; r < g.rows(); ++r) {
                    g.setCellPictureAlignment(r, c, platform::PictureAlignment::CenterCenter);
                    g.setCellPicture(r, c, 2);
                }
        });
    }
    // Hidden columns are hidden after every width is set, so that no saved
    // width brings one back.
    for (int c = 1; c < g.cols(); ++c) {
        const std::shared_ptr<EinPosi> d = def ? def->Posi(int16_t(c - 1)) : nullptr;
        if (d && !d->Visible)
            step([&] { g.setColWidth(c, 0); });
    }
    g.setVisible(true);
    step([&] { g.setCol(std::min(col, g.cols() - 1)); });
    step([&] { g.setRow(std::min(row, g.rows() - 1)); });
    if (g.row() > 0) {
        g.setBackColorSel(backSel);
        g.setForeColorSel(foreSel);
    }
    if (nLines > 1) {
        step([&] {
            const int32_t h = m_hooks.textHeight ? m_hooks.textHeight() : 195;
            g.setRowHeight(0, int32_t(std::lround(h * 1.2 * nLines)));
        });
    }
    EndUpdate();
}

void GridEditor::RestoreOrgGrid(int16_t nIndex)
{
    platform::FlexGrid* g = grid(nIndex);
    if (!g)
        return;
    for (int c = 1; c < g->cols(); ++c) {
        step([&] {
            const auto d = columnDef(nIndex, c);
            if (d && d->Visible)
                g->setColWidth(c, d->Width);
        });
    }
}

void GridEditor::SaveGridSettings(int16_t nIndex)
{
    try {
        const platform::FlexGrid& g = gridOrThrow(nIndex);
        QString value;
        for (int c = 0; c < g.cols(); ++c)
            value += QString::number(g.colWidth(c)) + u':';
        if (!platform::UserSettings().save(settingsApp(), QStringLiteral("Init"), gridKey(nIndex), value))
            throw vb::VbError(75, QStringLiteral("Path/File access error"));
    } catch (const vb::VbError& e) {
        m_control.prompter().message(ResText(1022) + u' ' + e.description(), m_control.maskState().m_sDialogTitel);
    }
}

}  // namespace zarp::mask
