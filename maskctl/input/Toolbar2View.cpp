#include "maskctl/input/Toolbar2View.h"

#include "maskctl/input/FieldInput.h"
#include "platform/text/ResourceModule.h"
#include "platform/text/StringTable.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QToolButton>

#include <algorithm>
#include <map>
#include <utility>

namespace zarp::mask {

namespace {

/// The body of each picture: SVG elements on a 16x16 canvas.
const std::map<int16_t, const char*>& pictureBodies()
{
    static const std::map<int16_t, const char*> bodies = {
        // print: printer with a sheet
        {1, R"(<rect x="4" y="1.5" width="8" height="5" fill="#fff" stroke="#333"/><rect x="1.5" y="6.5" width="13" height="6" rx="1" fill="#9aa" stroke="#333"/><rect x="4" y="10.5" width="8" height="4" fill="#fff" stroke="#333"/>)"},
        // save / confirm: green tick
        {2, R"(<path d="M2 8.5 L6.5 13 L14 3.5" fill="none" stroke="#1a8f2e" stroke-width="2.5" stroke-linecap="round" stroke-linejoin="round"/>)"},
        // cancel: red cross
        {3, R"(<path d="M3 3 L13 13 M13 3 L3 13" stroke="#c62828" stroke-width="2.5" stroke-linecap="round"/>)"},
        // delete record: bin
        {4, R"(<rect x="3.5" y="4.5" width="9" height="10" fill="#ddd" stroke="#333"/><rect x="2" y="2.5" width="12" height="2" fill="#999" stroke="#333"/><path d="M6 6.5 V13 M8 6.5 V13 M10 6.5 V13" stroke="#555"/>)"},
        // previous entry: arrow back
        {5, R"(<path d="M13 8 H4 M7.5 4 L3.5 8 L7.5 12" fill="none" stroke="#1565c0" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"/>)"},
        // copy: two sheets
        {6, R"(<rect x="1.5" y="1.5" width="8" height="10" fill="#fff" stroke="#333"/><rect x="6.5" y="4.5" width="8" height="10" fill="#e3f2fd" stroke="#333"/>)"},
        // clear field: eraser
        {7, R"(<path d="M2 11 L8 3 L14 7.5 L9.5 14 H4.5 Z" fill="#f48fb1" stroke="#333"/><path d="M5 7 L11 11.5" stroke="#333"/>)"},
        // field link: chain
        {8, R"(<rect x="1.5" y="5.5" width="7" height="5" rx="2.5" fill="none" stroke="#455a64" stroke-width="1.5"/><rect x="7.5" y="5.5" width="7" height="5" rx="2.5" fill="none" stroke="#455a64" stroke-width="1.5"/>)"},
        // special characters
        {9, R"(<text x="8" y="13" font-size="12" font-family="DejaVu Sans" text-anchor="middle" fill="#6a1b9a">&#x3A9;</text>)"},
        // search
        {10, R"(<circle cx="6.5" cy="6.5" r="4" fill="#e3f2fd" stroke="#333" stroke-width="1.5"/><path d="M9.5 9.5 L14 14" stroke="#333" stroke-width="2"/>)"},
        // report history: clock
        {13, R"(<circle cx="8" cy="8" r="6.5" fill="#fff" stroke="#333"/><path d="M8 4 V8 H11" fill="none" stroke="#333" stroke-width="1.5"/>)"},
        // complaint: warning triangle
        {14, R"(<path d="M8 1.5 L15 14.5 H1 Z" fill="#ffca28" stroke="#333"/><path d="M8 6 V10 M8 11.5 V13" stroke="#333" stroke-width="1.5"/>)"},
        // data from SPC / from ZAZ: labelled chips
        {18, R"(<rect x="0.5" y="3.5" width="15" height="9" rx="2" fill="#bbdefb" stroke="#333"/><text x="8" y="11" font-size="7" font-family="DejaVu Sans" font-weight="bold" text-anchor="middle">SPC</text>)"},
        {19, R"(<rect x="0.5" y="3.5" width="15" height="9" rx="2" fill="#c8e6c9" stroke="#333"/><text x="8" y="11" font-size="7" font-family="DejaVu Sans" font-weight="bold" text-anchor="middle">ZAZ</text>)"},
        // additional objects: paper clip
        {20, R"(<path d="M10.5 4 V11 A2.5 2.5 0 0 1 5.5 11 V3.5 A1.8 1.8 0 0 1 9 3.5 V10.5" fill="none" stroke="#455a64" stroke-width="1.4"/>)"},
        // wizard: wand with star
        {21, R"(<path d="M2 14 L10 6" stroke="#5d4037" stroke-width="2"/><path d="M12 1 L12.8 3.2 L15 4 L12.8 4.8 L12 7 L11.2 4.8 L9 4 L11.2 3.2 Z" fill="#fbc02d" stroke="#333" stroke-width="0.5"/>)"},
        // edit screen contents: pencil on a sheet
        {22, R"(<rect x="1.5" y="1.5" width="10" height="13" fill="#fff" stroke="#333"/><path d="M6 12 L14 4 L15 5 L7 13 L5.5 13.5 Z" fill="#ffb300" stroke="#333" stroke-width="0.7"/>)"},
        // locked / open report: padlocks
        {23, R"(<path d="M5 7 V5 A3 3 0 0 1 11 5 V7" fill="none" stroke="#333" stroke-width="1.6"/><rect x="3.5" y="7" width="9" height="7.5" rx="1" fill="#c62828" stroke="#333"/>)"},
        {24, R"(<path d="M5 7 V5 A3 3 0 0 1 11 5" fill="none" stroke="#333" stroke-width="1.6"/><rect x="3.5" y="7" width="9" height="7.5" rx="1" fill="#43a047" stroke="#333"/>)"},
        // read screen contents: sheet with arrow in
        {25, R"(<rect x="5.5" y="1.5" width="9" height="13" fill="#fff" stroke="#333"/><path d="M1 8 H9 M6 5 L9 8 L6 11" fill="none" stroke="#1565c0" stroke-width="1.6"/>)"},
        // characteristics view / store characteristic
        {26, R"(<rect x="1.5" y="2.5" width="13" height="11" fill="#fff" stroke="#333"/><path d="M1.5 6.5 H14.5 M1.5 10 H14.5 M5.5 2.5 V13.5" stroke="#777"/>)"},
        {27, R"(<rect x="1.5" y="2.5" width="13" height="11" fill="#fff" stroke="#333"/><path d="M1.5 6.5 H14.5 M1.5 10 H14.5" stroke="#777"/><path d="M8 7 V14 M5 11 L8 14 L11 11" fill="none" stroke="#1a8f2e" stroke-width="1.6"/>)"},
        // search from the beginning
        {29, R"(<path d="M3 3 V13" stroke="#333" stroke-width="2"/><path d="M13 3 L6 8 L13 13 Z" fill="#1565c0"/>)"},
        // quit: door with arrow
        {30, R"(<rect x="2.5" y="1.5" width="7" height="13" fill="#a1887f" stroke="#333"/><path d="M8 8 H15 M12 5 L15 8 L12 11" fill="none" stroke="#c62828" stroke-width="1.6"/>)"},
        // batch: gear-like run symbol
        {34, R"(<rect x="1.5" y="2.5" width="13" height="11" rx="1" fill="#263238" stroke="#333"/><path d="M4 6 L7 8 L4 10 M8 11 H12" fill="none" stroke="#b2ff59" stroke-width="1.3"/>)"},
        // value from the gauge multiplexer
        {37, R"(<path d="M2 12 A6 6 0 0 1 14 12" fill="none" stroke="#333" stroke-width="1.5"/><path d="M8 12 L11 6" stroke="#c62828" stroke-width="1.5"/><circle cx="8" cy="12" r="1.3" fill="#333"/>)"},
        // client transfer: two persons
        {38, R"(<circle cx="5" cy="5" r="2.5" fill="#90caf9" stroke="#333"/><path d="M1 14 A4 4 0 0 1 9 14 Z" fill="#90caf9" stroke="#333"/><circle cx="11" cy="5" r="2.5" fill="#ffcc80" stroke="#333"/><path d="M7 14 A4 4 0 0 1 15 14 Z" fill="#ffcc80" stroke="#333"/>)"},
    };
    return bodies;
}

}  // namespace

QIcon Toolbar2View::picture(int16_t number)
{
    static std::map<int16_t, QIcon> cache;
    if (const auto it = cache.find(number); it != cache.end())
        return it->second;
    const auto& bodies = pictureBodies();
    const auto body = bodies.find(number);
    if (body == bodies.end())
        return {};
    const QByteArray svg = QByteArrayLiteral(R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">)") +
                           QByteArray(body->second) + QByteArrayLiteral("</svg>");
    QSvgRenderer renderer(svg);
    QIcon icon;
    for (int size : {16, 24, 32}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        renderer.render(&p);
        p.end();
        icon.addPixmap(pm);
    }
    cache.emplace(number, icon);
    return icon;
}

namespace {

/// Whether a button shows as it was shown: the same texts, picture, style
/// and entry texts. Its own and its entries' states are put on the actions
/// anyway; a drop-down whose entries changed only in state keeps its menu.
bool looksAsShown(const ToolButton& was, const ToolButton& now)
{
    return was.key == now.key && was.toolTip == now.toolTip && was.image == now.image && was.style == now.style &&
           std::equal(was.entries.begin(), was.entries.end(), now.entries.begin(), now.entries.end(),
                      [](const ToolEntry& a, const ToolEntry& b) { return a.text == b.text; });
}

}  // namespace

Toolbar2View::Toolbar2View(FieldInput& input, QWidget* parent) : QToolBar(parent), m_input(input)
{
    setObjectName(QStringLiteral("Toolbar2"));
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(16, 16));
    const auto& bar = m_input.toolbar();
    for (size_t i = 0; i < bar.size(); ++i) {
        const int16_t pos = int16_t(i + 1);
        QAction* a = nullptr;
        if (bar[i].style == ToolStyle::Separator) {
            a = addSeparator();
        } else {
            a = addAction(QString());
            connect(a, &QAction::triggered, this, [this, pos] { m_input.Toolbar2_ButtonClick(pos); });
        }
        m_actions.push_back(a);
    }
    m_input.setToolbarObserver([this] { refresh(); });
    refresh();
}

Toolbar2View::~Toolbar2View() { m_input.setToolbarObserver({}); }

QToolButton* Toolbar2View::buttonWidget(int pos) const
{
    if (pos < 1 || size_t(pos) > m_actions.size())
        return nullptr;
    return qobject_cast<QToolButton*>(widgetForAction(m_actions[size_t(pos - 1)]));
}

QMenu* Toolbar2View::entryMenu(int pos) const
{
    if (pos < 1 || size_t(pos) > m_actions.size())
        return nullptr;
    return m_actions[size_t(pos - 1)]->menu();
}

void Toolbar2View::refresh()
{
    const auto& bar = m_input.toolbar();
    const FieldInputState& st = m_input.state();
    const platform::StringTable& table = platform::ownStringTable();
    Shown now{bar, table.LangNr, table.generation()};
    // A button shown as it is keeps its texts, picture and entries; its
    // states are put again (the actions ignore a state they have), as a
    // click toggles a checkable action by itself.
    const std::optional<Shown> was = std::exchange(m_shown, std::move(now));
    const bool sameLanguage = was && was->language == m_shown->language && was->texts == m_shown->texts;
    setVisible(st.m_bToolbarVisible);
    setEnabled(st.m_bControlEnabled);
    for (size_t i = 0; i < bar.size() && i < m_actions.size(); ++i) {
        const ToolButton& b = bar[i];
        QAction* a = m_actions[i];
        const int16_t pos = int16_t(i + 1);
        a->setVisible(b.visible);
        if (b.style == ToolStyle::Separator)
            continue;
        a->setEnabled(b.enabled);
        // Check and group buttons show their pressed state; the model
        // changes it itself when clicked.
        a->setCheckable(b.style == ToolStyle::Check || b.style == ToolStyle::Group);
        a->setChecked(b.pressed);
        if (sameLanguage && i < was->bar.size() && looksAsShown(was->bar[i], b)) {
            // Only the entries' states may differ: put on the entries shown.
            if (QMenu* menu = b.style == ToolStyle::DropDown ? a->menu() : nullptr) {
                const QList<QAction*> shown = menu->actions();
                for (qsizetype e = 0; e < shown.size() && size_t(e) < b.entries.size(); ++e) {
                    shown[e]->setVisible(b.entries[size_t(e)].visible);
                    shown[e]->setEnabled(b.entries[size_t(e)].enabled);
                }
            }
            continue;
        }
        // A host that names no language leaves the designed text numbers:
        // they show as the texts of the library's language, never as "1198".
        bool number = false;
        const int textNumber = b.toolTip.toInt(&number);
        const QString tip = number ? platform::ResourceModule::ResText(textNumber) : b.toolTip;
        a->setToolTip(tip);
        a->setText(tip.isEmpty() ? b.key : tip);
        QIcon icon = picture(b.image);
        if (icon.isNull()) {
            // Buttons without a picture show their key as text.
            a->setIcon(QIcon());
            a->setIconText(b.key);
        } else {
            a->setIcon(icon);
        }
        QToolButton* tb = qobject_cast<QToolButton*>(widgetForAction(a));
        if (b.style == ToolStyle::DropDown) {
            QMenu* menu = a->menu();
            if (!menu) {
                menu = new QMenu(this);
                a->setMenu(menu);
            }
            menu->clear();
            for (size_t e = 0; e < b.entries.size(); ++e) {
                const ToolEntry& entry = b.entries[e];
                QAction* ea = menu->addAction(entry.text);
                ea->setVisible(entry.visible);
                ea->setEnabled(entry.enabled);
                const int16_t nEntry = int16_t(e + 1);
                connect(ea, &QAction::triggered, this, [this, pos, nEntry] { m_input.Toolbar2_ButtonMenuClick(pos, nEntry); });
            }
            if (tb) {
                tb->setMenu(menu);
                tb->setPopupMode(QToolButton::MenuButtonPopup);
            }
        } else if (a->menu()) {
            a->menu()->deleteLater();
            a->setMenu(nullptr);
        }
        if (tb)
            tb->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    }
}

}  // namespace zarp::mask
