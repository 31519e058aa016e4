#pragma once

// The evaluation button of a grid cell as a user works it: click the cell,
// press its button, answer the dialog that opens.
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace zarp::control::testenv {

/// The column of a grid by its caption; -1 when there is none.
inline int gridColumn(QTableView* grid, const QString& caption)
{
    for (int i = 0; i < grid->model()->columnCount(); ++i)
        if (grid->model()->headerData(i, Qt::Horizontal).toString() == caption)
            return i;
    return -1;
}

/// Clicks cell (0, col), presses its evaluation button and answers the
/// dialog: the pick list takes the entry's position, the format dialog
/// the caption of the token button to press (its "&" left out), the text
/// box the text. Gives the dialog's class name, empty when no
/// button showed or no dialog opened.
inline QString answerEvaluationButton(QTableView* grid, int col, const QString& answer)
{
    const QModelIndex at = grid->model()->index(0, col);
    grid->scrollTo(at);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(at).center());
    QApplication::processEvents();
    QToolButton* button = nullptr;
    for (QToolButton* b : grid->findChildren<QToolButton*>())
        if (b->isVisible() && b->text() == QLatin1String("..."))
            button = b;
    if (!button)
        return {};
    QString shown;
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        shown = QString::fromLatin1(modal->metaObject()->className());
        if (shown == QLatin1String("zarp::dialogs::KatalogDialog"))
            modal->findChild<QListWidget*>()->setCurrentRow(answer.toInt());
        else if (shown == QLatin1String("zarp::dialogs::FormatDialog"))
            for (QPushButton* b : modal->findChildren<QPushButton*>()) {
                if (b->isVisible() && b->text().remove(u'&') == answer)
                    b->click();
            }
        else
            for (QLineEdit* line : modal->findChildren<QLineEdit*>())
                if (line->isVisible())
                    line->setText(answer);
        for (QPushButton* b : modal->findChildren<QPushButton*>())
            if (b->isDefault())
                b->click();
        if (modal->isVisible())
            static_cast<QDialog*>(modal)->reject();
    });
    button->click();
    return shown;
}

}  // namespace zarp::control::testenv
