/*
 * Maintains the groups of contractors or goods and the assignment of a contractor or goods item to
 * them, with Rodzina choosing the tables throughout. The list window puts the Engine's group table
 * into insert or edit state and opens TDlg_Grupa, which reads that state, saves the row, and
 * cancels it on closing if it is still pending. The assignment window works on two lists in memory
 * and writes them only on "ok". Writes that touch groups or memberships go through
 * ZapiszWTransakcji.
 */
#include "reference/Grupy.h"

#include "common/Util.h"
#include "data/DB_Engine_FireBird.h"
#include "data/ZapisWTransakcji.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/Events.h"
#include "platform/widgets/MessageService.h"
#include "reference/Kartoteki.h"
#include "shell/IEdytorDokumentu.h"
#include "shell/MainFaktury.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The one group table of the kind, shared by the windows here. Its cursor and its insert or edit
// state are how the list window tells TDlg_Grupa which row to work on.
k7::db::Table& TabelaGrup(TForm_MainFaktury* o, Rodzina r)
{
    return r == Rodzina::Kontrahenci ? *o->Engine->GrupyK : *o->Engine->GrupyT;
}

// Together with KolumnaCzlonka this gives the names put into the membership statements. Both
// return fixed texts, so only names go into the SQL by arg, while values are bound.
QString TabelaCzlonkow(Rodzina r)
{
    return r == Rodzina::Kontrahenci ? QStringLiteral("GRUPY_KONTR") : QStringLiteral("GRUPY_TOWARY");
}

QString KolumnaCzlonka(Rodzina r)
{
    return r == Rodzina::Kontrahenci ? QStringLiteral("ID_KONTRAHENTA") : QStringLiteral("ID_TOWARU");
}

// Without a hint of its own a button shows its text as the tooltip.
QToolButton* Przycisk(QWidget* rodzic, const QString& tekst, const QString& podpowiedz = {})
{
    auto* b = new QToolButton(rodzic);
    b->setText(tekst);
    b->setToolTip(podpowiedz.isEmpty() ? tekst : podpowiedz);
    return b;
}

} // namespace

// Has the document editor reload its groups of the given kind. It is called after a group was
// saved and when the list window is closed by its button.
void OdswiezGrupy(TForm_MainFaktury* okno, Rodzina rodzina)
{
    if (rodzina == Rodzina::Kontrahenci)
        okno->Uslugi().edytor->WczytajGrupyKontrahentow();
    else
        okno->Uslugi().edytor->WczytajGrupyTowarow();
}

// ================================================================= the group dialog

TDlg_Grupa::TDlg_Grupa(TForm_MainFaktury* okno, Rodzina rodzina)
    : QDialog(okno), m_okno(okno), m_rodzina(rodzina)
{
    setWindowTitle(QStringLiteral("Grupa"));
    setModal(true);
    auto* g = new QGridLayout(this);
    DB_Ident = new QLineEdit(this);
    DB_Ident->setMaxLength(30);
    DB_Opis = new QLineEdit(this);
    DB_Opis->setMaxLength(250);
    g->addWidget(new QLabel(QStringLiteral("Identyfikator:"), this), 0, 0);
    g->addWidget(DB_Ident, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Opis:"), this), 1, 0);
    g->addWidget(DB_Opis, 1, 1);
    auto* h = new QHBoxLayout;
    h->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("ok"), this);
    btnAnuluj = new QPushButton(QStringLiteral("anuluj"), this);
    // Push buttons in a dialog are auto-default and would take Enter for themselves. With this
    // off, Enter gets to keyPressEvent, which saves.
    btnOK->setAutoDefault(false);
    btnAnuluj->setAutoDefault(false);
    h->addWidget(btnOK);
    h->addWidget(btnAnuluj);
    g->addLayout(h, 2, 0, 1, 2);
    g->setColumnMinimumWidth(1, 320);
    // Two one-line boxes: the dialog grows in width only.
    setMaximumHeight(sizeHint().height());
    k7::onClick(btnOK, this, [this] { btnOKClick(); });
    k7::onClick(btnAnuluj, this, [this] { reject(); });
}

// The caller must have called append or edit on the table first. The boxes are filled by hand
// instead of being bound to the row, so the row itself changes only in btnOKClick.
int TDlg_Grupa::exec()
{
    k7::db::Table& G = TabelaGrup(m_okno, m_rodzina);
    const bool nowa = G.state() == k7::db::DataSetState::Insert;
    // Empty means a new group. For an existing one it keeps the key before the change, which
    // CheckDoubles, the moving of the memberships and the recovery after a refusal all rely on.
    poprzedni_ident = nowa ? QString() : G.fieldByName(QStringLiteral("IDENT"))->asString();
    DB_Ident->setText(poprzedni_ident);
    DB_Opis->setText(nowa ? QString() : G.fieldByName(QStringLiteral("OPIS"))->asString());
    return QDialog::exec();
}

// Answers 0 when the identifier may be used, otherwise the number of groups that have it, or -1
// when the check failed or the table is neither in insert nor in edit state. The caller goes on
// only with 0.
int TDlg_Grupa::CheckDoubles(const QString& ident)
{
    try {
        k7::db::Table& G = TabelaGrup(m_okno, m_rodzina);
        k7::db::Query& Q =
            m_rodzina == Rodzina::Kontrahenci ? *m_okno->Engine->Q_GrupyK : *m_okno->Engine->Q_GrupyT;
        Q.close();
        Q.setSql(m_rodzina == Rodzina::Kontrahenci
                     ? QStringLiteral("SELECT * FROM GrupyK WHERE ident=:ident")
                     : QStringLiteral("SELECT * FROM GrupyT WHERE ident=:ident"));
        Q.paramByName(QStringLiteral("ident"))->setAsString(ident);
        Q.open();
        const int n = Q.recordCount();
        Q.close();
        if (G.state() == k7::db::DataSetState::Insert)
            return n;
        // An edited group finds itself in the table. Keeping "A" as "A" counts 1 but must pass, so
        // it gives 0; changing "A" to an existing "B" gives 1 and is stopped.
        if (G.state() == k7::db::DataSetState::Edit)
            return ident == poprzedni_ident ? 0 : n;
        return -1;
    } catch (const std::exception& e) {
        ObslugaWyjatku(this, QStringLiteral("CheckDoubles()"), e, true);
        return -1;
    }
}

// Checks the identifier, copies the boxes into the row and saves it. A refused write keeps the
// dialog open, while another error drops the change, is reported and closes the dialog.
void TDlg_Grupa::btnOKClick()
{
    k7::db::Table& G = TabelaGrup(m_okno, m_rodzina);
    try {
        if (G.state() != k7::db::DataSetState::Browse && CheckDoubles(DB_Ident->text()) != 0) {
            k7::messageBox(QStringLiteral("Uwaga"),
                           QStringLiteral("Grupa o takim identyfikatorze już istnieje !"),
                           k7::MessageIcon::Warning, k7::MessageButton::Ok);
            return;
        }
        // Set before the transaction starts; only post inside it sends the row.
        G.fieldByName(QStringLiteral("IDENT"))->setAsString(DB_Ident->text());
        G.fieldByName(QStringLiteral("OPIS"))->setAsString(DB_Opis->text());
        // The group and its memberships change together; another desk's transaction on them is waited for
        // no longer than the lock timeout.
        ZapiszWTransakcji(
            *m_okno->Engine->DB,
            [&] {
                G.post();
                // Memberships hold the group's identifier, so those under the old one are moved to
                // the new one. A new group has no members yet and skips this.
                if (!poprzedni_ident.isEmpty())
                    kartoteki::PrzepnijGrupe(*m_okno->Engine->DB, m_rodzina == Rodzina::Towary,
                                             G.fieldByName(QStringLiteral("IDENT"))->asString(),
                                             poprzedni_ident);
            },
            QStringLiteral("Grupa nie została zapisana i pozostaje w oknie; spróbuj zapisać ją ponownie za "
                           "chwilę."),
            true);
        // Runs after the transaction has ended, so the editor's lists are reloaded with the saved
        // group.
        OdswiezGrupy(m_okno, m_rodzina);
    } catch (const OdmowaZapisu& odmowa) {
        // The dialog stays with what was typed, its row pending again for the next try.
        ObslugaWyjatku(this, QStringLiteral("btnOKClick()"), odmowa, true);
        try {
            // A refused save can leave the table browsing, and then there is no row to write to.
            // The table is read again and put back as the caller had left it: append for a new
            // group, or edit on the row found by its old identifier. The boxes still hold the
            // typed text, and the next "ok" copies it into the row.
            if (G.state() == k7::db::DataSetState::Browse) {
                G.refresh();
                if (poprzedni_ident.isEmpty())
                    G.append();
                else if (G.locate(QStringLiteral("IDENT"), poprzedni_ident))
                    G.edit();
            }
        } catch (const std::exception& e) {
            ObslugaWyjatku(this, QStringLiteral("btnOKClick()"), e, false);
        }
        return;
    } catch (const std::exception& e) {
        // The pending row has to go before the table is read again; refresh then brings back what
        // the database holds.
        if (G.state() != k7::db::DataSetState::Browse)
            G.cancel();
        G.refresh();
        ObslugaWyjatku(this, QStringLiteral("btnOKClick()"), e, true);
    }
    accept();
}

// Passed on each way of closing through accept or reject, "anuluj" and Escape included. It drops a
// row still in insert or edit state, so the list window doesn't get back a half-made group. After
// a successful save the table is already browsing and nothing is cancelled.
void TDlg_Grupa::done(int r)
{
    k7::db::Table& G = TabelaGrup(m_okno, m_rodzina);
    if (G.isActive() && G.state() != k7::db::DataSetState::Browse)
        G.cancel();
    QDialog::done(r);
}

// Enter in either box saves, as "ok" does. Other keys go to QDialog, whose Escape rejects and so
// cancels the row in done.
void TDlg_Grupa::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        btnOKClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

// ================================================================= the list window

TForm_Grupy_Arch::TForm_Grupy_Arch(TForm_MainFaktury* okno, Rodzina rodzina)
    : QDialog(okno), m_okno(okno), m_rodzina(rodzina)
{
    setWindowTitle(rodzina == Rodzina::Kontrahenci ? QStringLiteral("Grupy kontrahentów")
                                                   : QStringLiteral("Grupy towarów"));
    setModal(true);
    auto* v = new QVBoxLayout(this);
    DBGrid_Grupy = new k7::DataGrid(this);
    DBGrid_Grupy->setObjectName(QStringLiteral("DBGrid_Grupy"));
    DBGrid_Grupy->setReadOnly(true);
    DBGrid_Grupy->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid_Grupy->setColumns({k7::GridColumn(QStringLiteral("IDENT"), QStringLiteral("Identyfikator"), 160),
                              k7::GridColumn(QStringLiteral("OPIS"), QStringLiteral("Opis grupy"), 320)});
    // The data source is the Engine's, so the grid follows the same table that the buttons move
    // and TDlg_Grupa edits.
    DBGrid_Grupy->setDataSource(rodzina == Rodzina::Kontrahenci ? okno->Engine->DS_Grupy
                                                                : okno->Engine->DS_GrupyT);
    v->addWidget(DBGrid_Grupy, 1);
    auto* h = new QHBoxLayout;
    btnNav01 = Przycisk(this, QStringLiteral("|◀"), QStringLiteral("Pierwsza pozycja"));
    btnNav02 = Przycisk(this, QStringLiteral("◀"), QStringLiteral("Poprzednia pozycja"));
    btnNav03 = Przycisk(this, QStringLiteral("▶"), QStringLiteral("Następna pozycja"));
    btnNav04 = Przycisk(this, QStringLiteral("▶|"), QStringLiteral("Ostatnia pozycja"));
    btnNav05 = Przycisk(this, QStringLiteral("Dodaj"), QStringLiteral("Dodaj pozycję"));
    btnNav07 = Przycisk(this, QStringLiteral("Modyfikuj"), QStringLiteral("Modyfikuj pozycję"));
    btnNav06 = Przycisk(this, QStringLiteral("Usuń"), QStringLiteral("Usuń pozycję"));
    btnPokaz = Przycisk(this, rodzina == Rodzina::Kontrahenci ? QStringLiteral("Pokaż konrahentów")
                                                              : QStringLiteral("Pokaż towary"));
    btnZamknij = Przycisk(this, QStringLiteral("Anuluj"));
    // This list sets the order on screen, where btnNav07 stands before btnNav06; the numbers in
    // the names don't give the position.
    for (QToolButton* b : {btnNav01, btnNav02, btnNav03, btnNav04, btnNav05, btnNav07, btnNav06, btnPokaz})
        h->addWidget(b);
    h->addStretch(1);
    h->addWidget(btnZamknij);
    v->addLayout(h);
    // The lambdas below keep a copy of this pointer, so the Engine's table must live as long as
    // the window.
    k7::db::Table* G = &TabelaGrup(okno, rodzina);
    k7::onClick(btnNav01, this, [G] { G->first(); });
    k7::onClick(btnNav02, this, [G] { G->prior(); });
    k7::onClick(btnNav03, this, [G] { G->next(); });
    k7::onClick(btnNav04, this, [G] { G->last(); });
    k7::onClick(btnNav05, this, [this] { btnNav05Click(); });
    k7::onClick(btnNav07, this, [this] { btnNav07Click(); });
    k7::onClick(btnNav06, this, [this] { btnNav06Click(); });
    k7::onClick(btnZamknij, this, [this] { btnZamknijClick(); });
    // A double click opens the group for editing in the goods window only.
    if (rodzina == Rodzina::Towary)
        connect(DBGrid_Grupy, &k7::DataGrid::dblClicked, this, [this] { btnNav07Click(); });
    resize(560, 380);
}

// The data source stays with the Engine after the window is gone, so the grid is detached here and
// the source isn't deleted.
TForm_Grupy_Arch::~TForm_Grupy_Arch()
{
    DBGrid_Grupy->setDataSource(nullptr);
}

// append has to come before exec, which recognises a new group by the insert state. If the dialog
// is cancelled, its done removes the empty row.
void TForm_Grupy_Arch::btnNav05Click()
{
    TabelaGrup(m_okno, m_rodzina).append();
    TDlg_Grupa dlg(m_okno, m_rodzina);
    dlg.exec();
}

void TForm_Grupy_Arch::btnNav07Click()
{
    k7::db::Table& G = TabelaGrup(m_okno, m_rodzina);
    // With no rows there is nothing to edit, and the dialog must not open.
    if (G.isEmpty())
        return;
    G.edit();
    TDlg_Grupa dlg(m_okno, m_rodzina);
    dlg.exec();
}

// Deletes the current group after one question, or two if the group has members. "No" is the
// default answer to both, and nothing has been written when either is declined.
void TForm_Grupy_Arch::btnNav06Click()
{
    k7::db::Table& G = TabelaGrup(m_okno, m_rodzina);
    if (!G.isActive() || G.isEmpty())
        return;
    if (k7::messageBox(QStringLiteral("Pytanie"), QStringLiteral("Czy na pewno usunąć wybraną pozycję ?"),
                       k7::MessageIcon::Question, k7::MessageButton::Yes | k7::MessageButton::No,
                       k7::MessageButton::No) != k7::MessageButton::Yes)
        return;
    try {
        k7::db::Connection& db = *m_okno->Engine->DB;
        // Copied before anything is removed, because the row it comes from is the one that goes.
        const QString ident = G.fieldByName(QStringLiteral("IDENT"))->asString();
        const QVariantMap p = {{QStringLiteral("ID_GRUPY"), ident}};
        // FIRST 1 ends the lookup at the first membership, as only their existence matters. No row
        // gives a null value, hence no members and no second question.
        const bool czlonkowie =
            !db.selectValue(QStringLiteral("SELECT FIRST 1 1 FROM %1 WHERE ID_GRUPY = :ID_GRUPY")
                                .arg(TabelaCzlonkow(m_rodzina)),
                            p)
                 .isNull();
        if (czlonkowie &&
            k7::messageBox(
                QStringLiteral("Pytanie"),
                m_rodzina == Rodzina::Kontrahenci
                    ? QStringLiteral("Do tej grupy przypisani są kontrahenci. Czy na pewno chcesz usunąć "
                                     "wpisy kontrahent-grupa ?")
                    : QStringLiteral("Do tej grupy przypisan są towary. Czy na pewno chcesz usunąć wpisy "
                                     "towar-grupa ?"),
                k7::MessageIcon::Question, k7::MessageButton::Yes | k7::MessageButton::No,
                k7::MessageButton::No) != k7::MessageButton::Yes)
            return;
        // The memberships and the group go together.
        ZapiszWTransakcji(
            db,
            [&] {
                // Deletes by the same parameter the check used, and is skipped if that check found
                // no members.
                if (czlonkowie)
                    db.execSql(QStringLiteral("DELETE FROM %1 WHERE ID_GRUPY = :ID_GRUPY")
                                   .arg(TabelaCzlonkow(m_rodzina)),
                               p);
                G.remove();
            },
            QStringLiteral("Grupa nie została usunięta; spróbuj ponownie za chwilę."), true);
    } catch (const std::exception& e) {
        // The group may still exist after a failure, so the table is read again to show its real
        // contents before the error is reported.
        G.refresh();
        ObslugaWyjatku(this, QStringLiteral("btnNav06Click()"), e, true);
    }
}

// Reloads the editor's groups on leaving, which also covers deletions, since btnNav06Click doesn't
// do it.
void TForm_Grupy_Arch::btnZamknijClick()
{
    OdswiezGrupy(m_okno, m_rodzina);
    accept();
}

// In the contractors' window Escape does the same as the close button, reload included; in the
// goods window it only rejects.
void TForm_Grupy_Arch::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        if (m_rodzina == Rodzina::Kontrahenci)
            btnZamknijClick();
        else
            reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

// ================================================================= the assignment window

TForm_Grupy_Przydziel::TForm_Grupy_Przydziel(TForm_MainFaktury* okno, Rodzina rodzina)
    : QDialog(okno), m_okno(okno), m_rodzina(rodzina)
{
    setWindowTitle(QStringLiteral("Przydziel grupy"));
    setModal(true);
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(rodzina == Rodzina::Kontrahenci ? QStringLiteral("Przydział dla kontrahenta:")
                                                            : QStringLiteral("Przydział dla towaru:"),
                            this),
                 0, 0, 1, 3);
    Label2 = new QLabel(this);
    QFont f = Label2->font();
    f.setBold(true);
    Label2->setFont(f);
    g->addWidget(Label2, 1, 0, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Dostępne grupy:"), this), 2, 0);
    g->addWidget(new QLabel(QStringLiteral("Grupy przydzielone:"), this), 2, 2);
    ListBox1 = new QListWidget(this);
    ListBox2 = new QListWidget(this);
    for (QListWidget* l : {ListBox1, ListBox2}) {
        // Several groups can be marked and moved at once; Przenies takes all that are selected.
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // The lists sort themselves, so the order in which groups are added or moved back doesn't
        // matter.
        l->setSortingEnabled(true);
    }
    g->addWidget(ListBox1, 3, 0);
    g->addWidget(ListBox2, 3, 2);
    auto* srodek = new QVBoxLayout;
    btnFull = Przycisk(this, QStringLiteral(">>"), QStringLiteral("Dodaj wszystkie"));
    btnAdd = Przycisk(this, QStringLiteral(">"), QStringLiteral("Dodaj"));
    btnDel = Przycisk(this, QStringLiteral("<"), QStringLiteral("Usuń"));
    btnNull = Przycisk(this, QStringLiteral("<<"), QStringLiteral("Usuń wszystkie"));
    srodek->addStretch(1);
    for (QToolButton* b : {btnFull, btnAdd, btnDel, btnNull})
        srodek->addWidget(b);
    srodek->addStretch(1);
    g->addLayout(srodek, 3, 1);
    auto* h = new QHBoxLayout;
    h->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("ok"), this);
    btnAnuluj = new QPushButton(QStringLiteral("anuluj"), this);
    h->addWidget(btnOK);
    h->addWidget(btnAnuluj);
    g->addLayout(h, 4, 0, 1, 3);
    k7::onClick(btnFull, this, [this] { btnFullClick(); });
    k7::onClick(btnAdd, this, [this] { btnAddClick(); });
    k7::onClick(btnDel, this, [this] { btnDelClick(); });
    k7::onClick(btnNull, this, [this] { btnNullClick(); });
    k7::onClick(btnOK, this, [this] { btnOKClick(); });
    k7::onClick(btnAnuluj, this, [this] { reject(); });
    resize(520, 360);
}

// The identifiers of all groups of the kind, read afresh from the table. fetchAll comes before
// rowCount, so that the loop covers the whole table and not just the rows read so far.
QStringList TForm_Grupy_Przydziel::Grupy() const
{
    QStringList g;
    k7::db::Table& G = TabelaGrup(m_okno, m_rodzina);
    G.refresh();
    G.fetchAll();
    const int k = G.fieldByName(QStringLiteral("IDENT"))->index();
    for (int r = 0; r < G.rowCount(); ++r)
        g << G.valueAt(r, k).toString();
    return g;
}

int TForm_Grupy_Przydziel::exec()
{
    FormShow();
    return QDialog::exec();
}

// Fills the lists for the current row of the contractor or goods table, so the caller must have
// placed the table on it. With groups A, B and C and a membership in B, the right list gets B and
// the left one A and C.
void TForm_Grupy_Przydziel::FormShow()
{
    ListBox1->clear();
    ListBox2->clear();
    k7::db::Table& T =
        m_rodzina == Rodzina::Kontrahenci ? *m_okno->Engine->Kontrahenci : *m_okno->Engine->Towary;
    if (T.isActive() && !T.isEmpty()) {
        // Kept for btnOKClick, which writes for this key and doesn't ask the table again.
        ident_pozycji = T.fieldByName(QStringLiteral("IDENT"))->asString();
        if (m_rodzina == Rodzina::Kontrahenci) {
            const QString firma = T.fieldByName(QStringLiteral("FIRMA"))->asString();
            // A contractor without a company name is shown by the person's name.
            Label2->setText(firma.isEmpty() ? T.fieldByName(QStringLiteral("NAZWISKO"))->asString() : firma);
        } else {
            Label2->setText(T.fieldByName(QStringLiteral("NAZWA"))->asString());
        }
    }
    k7::db::Query Q(m_okno->Engine->DB);
    Q.setSql(QStringLiteral("SELECT ID_GRUPY FROM %1 WHERE %2 = :ID")
                 .arg(TabelaCzlonkow(m_rodzina), KolumnaCzlonka(m_rodzina)));
    Q.paramByName(QStringLiteral("ID"))->setAsString(ident_pozycji);
    Q.open();
    QStringList przydzielone;
    for (Q.first(); !Q.eof(); Q.next())
        przydzielone << Q.field(0)->asString();
    // Assigned groups come from the membership table itself and go to the right list first; the
    // left one then gets only those not among them.
    ListBox2->addItems(przydzielone);
    for (const QString& g : Grupy())
        if (!przydzielone.contains(g))
            ListBox1->addItem(g);
}

// Both lists are emptied and the right one is filled from the table, so a group can't appear
// twice. Like the other three buttons, it changes only the window.
void TForm_Grupy_Przydziel::btnFullClick()
{
    ListBox1->clear();
    ListBox2->clear();
    ListBox2->addItems(Grupy());
}

// The reverse of btnFullClick: all groups become available, and "ok" would then leave the member
// in none.
void TForm_Grupy_Przydziel::btnNullClick()
{
    ListBox1->clear();
    ListBox2->clear();
    ListBox1->addItems(Grupy());
}

namespace {
void Przenies(QListWidget* z, QListWidget* do_)
{
    // Goes from the end because takeItem moves the later rows up. With rows 1 and 2 selected, a
    // forward loop would take 1, find the old row 2 at 1 and step over it; backwards, taking 2
    // leaves 1 in place. takeItem gives up ownership of the item and addItem hands it to the other
    // list, so nothing is copied or deleted.
    for (int i = z->count() - 1; i >= 0; --i)
        if (z->item(i)->isSelected())
            do_->addItem(z->takeItem(i));
}
} // namespace

void TForm_Grupy_Przydziel::btnAddClick()
{
    Przenies(ListBox1, ListBox2);
}
void TForm_Grupy_Przydziel::btnDelClick()
{
    Przenies(ListBox2, ListBox1);
}

// The window closes only after a successful save; on an error both lists stay as they are for
// another try.
void TForm_Grupy_Przydziel::btnOKClick()
{
    // The member's memberships are replaced as a whole, all or nothing.
    try {
        k7::db::Connection& db = *m_okno->Engine->DB;
        ZapiszWTransakcji(
            db,
            [&] {
                // All old memberships go first, so groups moved to the left lose theirs and those
                // that remain are not inserted twice. With an empty right list only this statement
                // runs, and the member ends up in no group.
                db.execSql(QStringLiteral("DELETE FROM %1 WHERE %2 = :ID")
                               .arg(TabelaCzlonkow(m_rodzina), KolumnaCzlonka(m_rodzina)),
                           {{QStringLiteral("ID"), ident_pozycji}});
                for (int i = 0; i < ListBox2->count(); ++i)
                    db.execSql(QStringLiteral("INSERT INTO %1 (ID_GRUPY, %2) VALUES (:G, :ID)")
                                   .arg(TabelaCzlonkow(m_rodzina), KolumnaCzlonka(m_rodzina)),
                               {{QStringLiteral("G"), ListBox2->item(i)->text()},
                                {QStringLiteral("ID"), ident_pozycji}});
            },
            QStringLiteral(
                "Przynależność do grup nie została zapisana i pozostaje w oknie; spróbuj zapisać ją "
                "ponownie za chwilę."));
    } catch (const std::exception& e) {
        ObslugaWyjatku(this, QStringLiteral("btnOKClick()"), e, true);
        return;
    }
    accept();
}
