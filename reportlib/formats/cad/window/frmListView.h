#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

namespace zarp::cadimport {

/// The characteristic pick list without its window: rows with check boxes,
/// at most one of them ticked. The caller sets the columns, adds the rows,
/// shows it modally and reads m_iResult and m_iSelected after it hid itself.
///
/// m_iSelected is the 1-based position of the ticked row. Sorting moves it
/// along with that row, so the choice stays with the characteristic the user
/// ticked whatever column the list is sorted by afterwards.
class frmListView : public QObject {
    Q_OBJECT
public:
    /// A column of the list: heading, width in twips, alignment of its texts.
    struct Column {
        QString text;
        int width = 1440;
        Qt::Alignment alignment = Qt::AlignLeft;
    };
    /// A row: sub-item k (k >= 1) is subItems[k - 1]; the first column shows
    /// only the check box.
    struct Row {
        QStringList subItems;
        QString tag;
        bool checked = false;
        bool selected = false;
        QString subItem(int k) const { return k >= 1 ? subItems.value(k - 1) : QString(); }
    };
    /// The list control's state.
    struct List {
        bool reportView = false;
        std::vector<Column> columns;
        std::vector<Row> rows;
        int sortKey = 0;  ///< 0 the first column, k sub-item k
        bool sorted = false;
    };

    explicit frmListView(QObject* parent = nullptr);
    ~frmListView() override;

    int16_t m_iResult = 0;    ///< 1 OK, -1 Cancel, 0 closed otherwise
    int16_t m_iSelected = 0;  ///< position of the ticked row, 0 none
    List ListView1;
    /// The window's caption: fixed, not translated.
    QString caption() const;
    bool visible() const { return m_visible; }

    /// One row from "value^§value^§..."; nothing for an empty text.
    void AddValues(const QString& sStr);
    /// Sorts ascending by column nIndex (0 the first column, 1 the first sub-item).
    void SortCol(int16_t nIndex);

    void btnOK_Click();
    void btnCancel_Click();
    /// A column heading (1-based position) was clicked: sort ascending by it.
    void ListView1_ColumnClick(int position);
    /// The box of the row at a 1-based position was clicked.
    void ListView1_ItemCheck(int position);
    /// Selects the row at a 1-based position (0 none), as a click on it does.
    void selectRow(int position);
    void ListView1_DblClick();

    /// Shows the list modally through the presenter; returns when it was
    /// hidden or closed. Without a presenter the list closes at once as if
    /// Cancel had been pressed.
    void showModal();
    using Presenter = std::function<void(frmListView&)>;
    /// Who shows the list: the widget library installs one; tests replace it.
    static void setPresenter(Presenter presenter);
    static const Presenter& presenter();

signals:
    /// Rows, ticks or order changed: the window shows them anew.
    void changed();
    /// OK or Cancel: the window hides.
    void hideRequested();

private:
    void sortRows();

    bool m_visible = false;
};

}  // namespace zarp::cadimport
