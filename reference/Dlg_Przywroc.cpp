/*
 * Lists the contractors whose Usuniety is 1 and sets it back to 0 for those the user unticks.
 * FormShow fills the table from the database before the modal loop, and btnPrzywrocClick reads the
 * choices straight from the table's cells, so the column positions tie the two together. Nothing
 * is written until that click.
 */
#include "reference/Dlg_Przywroc.h"

#include "common/Util.h"
#include "data/DB_Engine_FireBird.h"
#include "data/ZapisWTransakcji.h"
#include "platform/dataset/Query.h"
#include "platform/widgets/Events.h"
#include "shell/MainFaktury.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Position of the check box, and also the number of text columns before it: 0 to 6 are copied from
// the query, 7 is the box.
const int KolumnaUsuniety = 7;
}

TDlg_Przywroc::TDlg_Przywroc(TForm_MainFaktury* okno) : QDialog(okno), m_okno(okno)
{
    setWindowTitle(QStringLiteral("Przywróć kontrahentów"));
    setModal(true);
    auto* v = new QVBoxLayout(this);
    DBCtrlGrid1 = new QTableWidget(0, 8, this);
    DBCtrlGrid1->setHorizontalHeaderLabels(
        {QStringLiteral("Identyfikator"), QStringLiteral("Imię i nazwisko"), QStringLiteral("Firma"),
         QStringLiteral("Ulica"), QStringLiteral("Kod"), QStringLiteral("Miejscowość"), QStringLiteral("NIP"),
         QStringLiteral("Usuniety")});
    // Stops the editing of the texts only; a check box can still be switched.
    DBCtrlGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBCtrlGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBCtrlGrid1->verticalHeader()->setVisible(false);
    DBCtrlGrid1->horizontalHeader()->setStretchLastSection(true);
    v->addWidget(DBCtrlGrid1, 1);
    auto* h = new QHBoxLayout;
    h->addStretch(1);
    btnPrzywroc = new QPushButton(QStringLiteral("przywróć"), this);
    btnZamknij = new QPushButton(QStringLiteral("anuluj"), this);
    h->addWidget(btnPrzywroc);
    h->addWidget(btnZamknij);
    v->addLayout(h);
    k7::onClick(btnPrzywroc, this, [this] { btnPrzywrocClick(); });
    k7::onClick(btnZamknij, this, [this] { reject(); });
    resize(900, 360);
}

int TDlg_Przywroc::exec()
{
    FormShow();
    return QDialog::exec();
}

void TDlg_Przywroc::FormShow()
{
    // Old rows go first, so a second exec doesn't list the contractors twice.
    DBCtrlGrid1->setRowCount(0);
    try {
        k7::db::Query Q(m_okno->Engine->DB);
        Q.setSql(QStringLiteral("SELECT ident, nazwisko, firma, ulica, kod, miejscowosc, nip, usuniety FROM "
                                "kontrahenci WHERE Usuniety = 1 ORDER BY ident"));
        Q.open();
        for (Q.first(); !Q.eof(); Q.next()) {
            const int r = DBCtrlGrid1->rowCount();
            DBCtrlGrid1->insertRow(r);
            // Cells are filled by position, so the SELECT must name its fields in the order of the
            // headers. The eighth field isn't read, since the WHERE clause fixes it at 1.
            for (int c = 0; c < KolumnaUsuniety; ++c)
                DBCtrlGrid1->setItem(r, c, new QTableWidgetItem(Q.field(c)->asString()));
            auto* box = new QTableWidgetItem;
            box->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
            box->setCheckState(Qt::Checked);
            DBCtrlGrid1->setItem(r, KolumnaUsuniety, box);
        }
        DBCtrlGrid1->resizeColumnsToContents();
    } catch (const std::exception& e) {
        ObslugaWyjatku(this, QStringLiteral("FormShow()"), e, true);
    }
}

void TDlg_Przywroc::btnPrzywrocClick()
{
    try {
        ZapiszWTransakcji(
            *m_okno->Engine->DB,
            [&] {
                // A cleared box means "no longer hidden". The row is found by the text of column
                // 0, the Ident, which can't be edited here. With all boxes ticked no statement is
                // run.
                for (int r = 0; r < DBCtrlGrid1->rowCount(); ++r)
                    if (DBCtrlGrid1->item(r, KolumnaUsuniety)->checkState() != Qt::Checked)
                        m_okno->Engine->DB->execSql(
                            QStringLiteral("UPDATE Kontrahenci SET Usuniety = 0 WHERE Ident = :IDENT"),
                            {{QStringLiteral("IDENT"), DBCtrlGrid1->item(r, 0)->text()}});
            },
            QStringLiteral("Kontrahenci nie zostali przywróceni; spróbuj ponownie za chwilę."));
    } catch (const OdmowaZapisu& odmowa) {
        // The choices stay in the dialog for the next try.
        ObslugaWyjatku(this, QStringLiteral("btnPrzywrocClick()"), odmowa, true);
        return;
    } catch (const std::exception& e) {
        ObslugaWyjatku(this, QStringLiteral("btnPrzywrocClick()"), e, true);
    }
    // Reached after a successful save and also after an error other than a refusal, once that has
    // been reported.
    accept();
}
