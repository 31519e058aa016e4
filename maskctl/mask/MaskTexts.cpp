/*
 * Builds the mask's toolbar and menus in their design state, where text numbers stand in place of
 * most texts until the language set-up replaces them. Small helpers turn keys and number lists
 * into buttons and menu entries, design() assembles them into one value, and button() finds a
 * toolbar button in it by key. The norm menus stay empty here.
 */
#include "maskctl/mask/MaskTexts.h"

namespace zarp::mask {

namespace {
ToolButton btn(const char* key, int number)
{
    ToolButton b;
    b.key = QString::fromLatin1(key);
    // Number 0 means no text number: BATCH, for example, gets an empty tool tip.
    if (number > 0)
        b.toolTip = QString::number(number);
    return b;
}
ToolButton separator()
{
    ToolButton b;
    b.separator = true;
    return b;
}
MenuArray numbered(const char* name, std::initializer_list<int> numbers, bool inTag)
{
    MenuArray a;
    a.name = QString::fromLatin1(name);
    for (int n : numbers) {
        MenuEntry e;
        // A 0 in the list makes a divider: in mnuCut the fifth number gives caption "-", number 0
        // and no tag.
        if (n > 0) {
            e.number = n;
            e.caption = QString::number(n);
            if (inTag)
                e.tag = e.caption;
        } else {
            e.caption = QStringLiteral("-");
        }
        a.entries.push_back(e);
    }
    return a;
}
}  // namespace

MaskTexts MaskTexts::design()
{
    MaskTexts t;
    // text numbers: begin
    ToolButton edit = btn("", 1198);
    // Text and tag both start as the number, so the tag still holds it once the text is replaced.
    // Teilkill alone starts disabled.
    edit.entries = {{QStringLiteral("Kill"), QStringLiteral("1199"), QStringLiteral("1199"), true},
                    {QStringLiteral("Merke"), QStringLiteral("1200"), QStringLiteral("1200"), true},
                    {QStringLiteral("Lese"), QStringLiteral("1201"), QStringLiteral("1201"), true},
                    {QStringLiteral("Teilkill"), QStringLiteral("1318"), QStringLiteral("1318"), false}};
    ToolButton mandant = btn("MANDANT", 0);
    mandant.toolTip = QStringLiteral("Mandanten Umbuchen");
    // Separators take up positions too: the first is at index 3, position 4. Inserting a button
    // shifts the position of those after it.
    t.toolbar = {btn("Kill", 1001),     btn("FELD", 1018),     btn("ERA", 1002),      separator(),          btn("NoFeld", 1003),
                 edit,                  btn("Lese", 1005),     btn("LETZTE", 1017),   btn("SONDER", 1233),  separator(),
                 btn("PROPERTY", 1196), btn("MERK", 1006),     btn("MERKSAV", 1007),  btn("QDE", 1008),     btn("RUD", 1009),
                 btn("ASSISTENT", 1202), btn("OLE", 1220),     btn("MUX", 1309),      btn("RUF", 1204),     btn("SECURITY", 1173),
                 separator(),           btn("COPY", 1175),     btn("Print", 1010),    btn("SAVE", 1011),    btn("QUIT", 1012),
                 separator(),           btn("REWIND", 1013),   btn("RIGHT", 1014),    btn("SEAOK", 1015),   btn("SEAEND", 1016),
                 btn("_MSKOK", 0),      btn("_MSKNIO", 0),     btn("KATALOG", 1019),  btn("BLOCK", 1020),   btn("BATCH", 0),
                 mandant};
    t.mnuTab = numbered("mnu_tab", {1234, 1235, 1236, 1237, 1238, 1239}, false);
    t.mnuCut = numbered("mnuCut", {1044, 1045, 1046, 1047, 0, 1048, 1049, 0, 1050, 1051, 1052, 1053, 0, 1054, 0}, true);
    t.mnutextbox = numbered("mnutextbox", {1044, 1045, 1046, 0, 1047}, false);
    t.zuletzt = {1077, QStringLiteral("1077"), QStringLiteral("1077")};
    t.autoVergleich = {1296, QStringLiteral("1296"), {}};
    // text numbers: end
    return t;
}

// Compares keys without regard to case, so "kill" finds "Kill", and returns the first match or
// null. The pointer leads into the toolbar vector and is invalid once that reallocates.
ToolButton* MaskTexts::button(const QString& key)
{
    for (ToolButton& b : toolbar)
        if (!b.separator && b.key.compare(key, Qt::CaseInsensitive) == 0)
            return &b;
    return nullptr;
}

}  // namespace zarp::mask
