/*
 * Searches goods, contractors or sellers by one chosen field and passes the found row to the
 * document or, for goods, to the editor. Warunki ties the entries of the field box to columns and
 * ways of matching, Wyszukaj turns the current entry and the typed text into a statement, and the
 * grid shows the rows through DataSource1. The queries are the Engine's, not the dialog's, so a
 * row is loaded only while the grid is attached to that query. exec prepares the boxes before the
 * modal loop, and done stores the chosen field for goods and contractors before closing.
 */
#include "reference/Dlg_Find.h"

#include "common/Util.h"
#include "data/DB_Engine_FireBird.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "platform/settings/IniFile.h"
#include "platform/widgets/ColumnLimit.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/Events.h"
#include "reference/TabKartoteki.h"
#include "shell/IEdytorDokumentu.h"
#include "shell/MainFaktury.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One searchable field: the text the user picks and how it is compared. dokladnie is tested first
// in Wyszukaj, so wielkoscLiter has no effect on an entry that sets it.
struct Warunek
{
    QString pole; // item of Search_Field
    // Column name put into the SQL, with or without the table in front; the part after the last
    // dot is also used to look up the column's length.
    QString kolumna;
    bool wielkoscLiter; // the case box decides
    bool dokladnie;     // whole value instead of a part
};

// The order of the entries matters: the constructor fills Search_Field from this list and Wyszukaj
// picks the entry by the box's current index, so both must see the same list. The texts in pole
// are also what the settings file stores, so renaming one makes a remembered choice fall back to
// the default.
QList<Warunek> Warunki(TDlg_Find::Rodzaj r)
{
    switch (r) {
    case TDlg_Find::Rodzaj::Towary:
        return {{QStringLiteral("Identyfikator"), QStringLiteral("Towary.Ident"), true, false},
                {QStringLiteral("Nazwa"), QStringLiteral("Towary.Nazwa"), true, false},
                {QStringLiteral("PKWiU"), QStringLiteral("PKWIU"), false, false},
                {QStringLiteral("Opis"), QStringLiteral("Towary.Opis"), true, false},
                {QStringLiteral("Kod"), QStringLiteral("Kod"), false, true}};
    case TDlg_Find::Rodzaj::Kontrahenci:
        return {{QStringLiteral("Identyfikator"), QStringLiteral("Kontrahenci.Ident"), true, false},
                {QStringLiteral("Firma"), QStringLiteral("Kontrahenci.Firma"), true, false},
                {QStringLiteral("Imię i nazwisko"), QStringLiteral("Kontrahenci.Nazwisko"), true, false},
                {QStringLiteral("NIP"), QStringLiteral("NIP"), false, false}};
    case TDlg_Find::Rodzaj::Sprzedawcy:
        return {{QStringLiteral("Identyfikator"), QStringLiteral("Sprzedawcy.Ident"), true, false},
                {QStringLiteral("Firma"), QStringLiteral("Sprzedawcy.Firma"), true, false},
                {QStringLiteral("Imię i nazwisko"), QStringLiteral("Sprzedawcy.Nazwisko"), true, false},
                {QStringLiteral("NIP"), QStringLiteral("NIP"), false, false}};
    }
    // Reached only by a value outside the enumeration; it gives the function a result on that path
    // too.
    return {};
}

// Room for the pattern of the longest text a searched column holds, every character escaped.
constexpr int DlugoscWzoru = 1024;

// The typed text as a LIKE pattern that matches it literally anywhere in the value.
QString Wzor(const QString& t)
{
    QString w = t;
    // The backslash is doubled first. Done later, it would also double the backslashes put before
    // % and _, and those would be wildcards again. Typed 5%_a becomes %5\%\_a%.
    w.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    w.replace(QLatin1Char('%'), QLatin1String("\\%"));
    w.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return QLatin1Char('%') + w + QLatin1Char('%');
}

// Maps a grid field to its ORDER BY clause, ignoring the case of the name. A field without an
// entry gives an empty string, so the statement then runs unsorted; a new goods column needs an
// entry here to be sortable by its title.
QString Porzadek(const QString& pole)
{
    static const QHash<QString, QString> k = {
        {QStringLiteral("IDENT"), QStringLiteral(" ORDER BY lower(ident) ")},
        {QStringLiteral("NAZWA"), QStringLiteral(" ORDER BY lower(Nazwa) ")},
        {QStringLiteral("NETTO"), QStringLiteral(" ORDER BY Netto ")},
        {QStringLiteral("KOD"), QStringLiteral(" ORDER BY Kod ")},
        {QStringLiteral("PKWIU"), QStringLiteral(" ORDER BY lower(PKWiU) ")}};
    return k.value(pole.toUpper());
}

} // namespace

// Builds one dialog for the three kinds; rodzaj decides the title, the fields, the columns and
// whether there is an edit button. The main window is the parent, while m_tab is only a reference,
// so the tab must outlive the dialog.
TDlg_Find::TDlg_Find(TTabKartoteki& tab, Rodzaj rodzaj)
    : QDialog(&tab.Okno()), m_tab(tab), m_okno(&tab.Okno()), m_rodzaj(rodzaj)
{
    setWindowTitle(rodzaj == Rodzaj::Towary        ? QStringLiteral("Szukaj towaru")
                   : rodzaj == Rodzaj::Kontrahenci ? QStringLiteral("Szukaj kontrahenta")
                                                   : QStringLiteral("Znajdź sprzedawcę"));
    setModal(true);
    auto* v = new QVBoxLayout(this);
    auto* h = new QHBoxLayout;
    h->addWidget(new QLabel(QStringLiteral("Szukaj wg: "), this));
    Search_Field = new QComboBox(this);
    for (const Warunek& w : Warunki(rodzaj))
        Search_Field->addItem(w.pole);
    h->addWidget(Search_Field);
    ED_Text = new QLineEdit(this);
    h->addWidget(ED_Text, 1);
    checkCase = new QCheckBox(QStringLiteral("uwzględnij wielkość liter"), this);
    h->addWidget(checkCase);
    v->addLayout(h);

    auto* przyciski = new QHBoxLayout;
    // Tool buttons are used for the whole row, so none of them becomes the dialog's default
    // button. The order of the calls is the order on screen.
    auto przycisk = [this, przyciski](const QString& t) {
        auto* b = new QToolButton(this);
        b->setText(t);
        b->setMinimumWidth(80);
        przyciski->addWidget(b);
        return b;
    };
    btnSzukaj = przycisk(QStringLiteral("Szukaj"));
    btnWyczysc = przycisk(QStringLiteral("Wyczyść"));
    btnDoFaktury = przycisk(QStringLiteral("Wczytaj"));
    // For contractors and sellers pnlEdytuj stays null, which is why it is tested again before its
    // click is connected.
    if (rodzaj == Rodzaj::Towary)
        pnlEdytuj = przycisk(QStringLiteral("Edytuj"));
    przyciski->addStretch(1);
    btnZamknij = przycisk(QStringLiteral("Anuluj"));
    v->addLayout(przyciski);

    DBGrid1 = new k7::DataGrid(this);
    DBGrid1->setObjectName(rodzaj == Rodzaj::Towary        ? QStringLiteral("DBGrid1")
                           : rodzaj == Rodzaj::Kontrahenci ? QStringLiteral("DBGrid_Kontrahenci")
                                                           : QStringLiteral("DBGrid_Sprzedawcy"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setReadOnly(true);
    if (rodzaj == Rodzaj::Towary) {
        // The field names given here come back in titleClicked and are the keys Porzadek looks up.
        DBGrid1->setColumns({k7::GridColumn(QStringLiteral("IDENT"), QStringLiteral("Identyfikator"), 140),
                             k7::GridColumn(QStringLiteral("NAZWA"), QStringLiteral("NAZWA"), 260),
                             k7::GridColumn(QStringLiteral("NETTO"), QStringLiteral("NETTO"), 90,
                                            Qt::AlignRight | Qt::AlignVCenter),
                             k7::GridColumn(QStringLiteral("KOD"), QStringLiteral("KOD"), 90),
                             k7::GridColumn(QStringLiteral("PKWIU"), QStringLiteral("PKWIU"), 90)});
        setMinimumSize(510, 320);
    } else {
        DBGrid1->setColumns(
            {k7::GridColumn(QStringLiteral("IDENT"), QStringLiteral("Identyfikator"), 130),
             k7::GridColumn(QStringLiteral("NAZWISKO"), QStringLiteral("Imię i nazwisko"), 140),
             k7::GridColumn(QStringLiteral("FIRMA"), QStringLiteral("Firma "), 220),
             k7::GridColumn(QStringLiteral("NIP"), QStringLiteral("NIP "), 110),
             k7::GridColumn(QStringLiteral("MIEJSCOWOSC"), QStringLiteral("Miejscowość"), 120),
             k7::GridColumn(QStringLiteral("TELEFON"), QStringLiteral("Telefon "), 100)});
    }
    v->addWidget(DBGrid1, 1);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    v->addWidget(StatusBar1);
    // Created without a parent, so the destructor has to delete it. It has no data set until the
    // first search succeeds, and the grid is empty until then.
    DataSource1 = new k7::db::DataSource;
    DBGrid1->setDataSource(DataSource1);

    if (rodzaj == Rodzaj::Kontrahenci) {
        // The remembered field is read once, when the dialog is made.
        const k7::IniFile ini(TForm_MainFaktury::PlikUstawien());
        const int i = Search_Field->findText(
            ini.readString(QStringLiteral("Find"), QStringLiteral("Kontrahent"), QStringLiteral("NIP")));
        // findText gives -1 for a text that is not in the list. A stored "PKWiU", for instance, is
        // no contractor field, so the box falls back to "NIP", index 3.
        Search_Field->setCurrentIndex(i >= 0 ? i : Search_Field->findText(QStringLiteral("NIP")));
    }

    k7::onClick(btnSzukaj, this, [this] { btnSzukajClick(); });
    // The search also runs as the text changes, so the button mainly serves to repeat it, for
    // example after another field was picked or the case box was switched.
    k7::onChange(ED_Text, this, [this] { btnSzukajClick(); });
    k7::onClick(btnWyczysc, this, [this] { btnWyczyscClick(); });
    k7::onClick(btnDoFaktury, this, [this] { btnDoFakturyClick(); });
    k7::onClick(btnZamknij, this, [this] { reject(); });
    connect(DBGrid1, &k7::DataGrid::dblClicked, this, [this] { btnDoFakturyClick(); });
    if (pnlEdytuj)
        k7::onClick(pnlEdytuj, this, [this] { pnlEdytujClick(); });
    // Sorting by title exists for goods only; in the other two kinds the click does nothing.
    connect(DBGrid1, &k7::DataGrid::titleClicked, this, [this](const QString& pole, const QString&) {
        if (m_rodzaj == Rodzaj::Towary)
            DBGrid1TitleClick(DBGrid1->columnOfField(pole));
    });
    // Enter in the grid loads the row for contractors only, Escape closes in all three kinds. A
    // handled key is replaced by a null character so that the grid has nothing left to act on.
    DBGrid1->setOnKeyPress([this](QChar& k) {
        if (k == QChar(13) && m_rodzaj == Rodzaj::Kontrahenci) {
            btnDoFakturyClick();
            k = QChar();
        } else if (k == QChar(27)) {
            reject();
            k = QChar();
        }
    });
    resize(760, 420);
}

// The grid is a child widget and is destroyed only after this body has run, so it must let go of
// DataSource1 before that is deleted.
TDlg_Find::~TDlg_Find()
{
    DBGrid1->setDataSource(nullptr);
    delete DataSource1;
}

// The Engine's query for this kind. It is shared state: it can be open with rows that this dialog
// did not ask for, which btnDoFakturyClick checks for.
k7::db::Query& TDlg_Find::Zapytanie() const
{
    switch (m_rodzaj) {
    case Rodzaj::Towary:
        return *m_okno->Engine->Q_Towary;
    case Rodzaj::Kontrahenci:
        return *m_okno->Engine->Q_Kontrahenci;
    case Rodzaj::Sprzedawcy:
        break;
    }
    return *m_okno->Engine->Q_Sprzedawcy;
}

// FormShow runs on each call, so a dialog object used again starts with its boxes prepared.
int TDlg_Find::exec()
{
    FormShow();
    return QDialog::exec();
}

// Goods read the remembered field on each opening and sellers go back to the first one, while
// contractors keep the choice made since the constructor. Sellers also keep the text typed last
// time.
void TDlg_Find::FormShow()
{
    if (m_rodzaj == Rodzaj::Towary) {
        const k7::IniFile ini(TForm_MainFaktury::PlikUstawien());
        const int i = Search_Field->findText(
            ini.readString(QStringLiteral("Find"), QStringLiteral("Towar"), QStringLiteral("Identyfikator")));
        // A stored name that is not found gives -1, which becomes 0, the first field.
        Search_Field->setCurrentIndex(std::max(i, 0));
    } else if (m_rodzaj == Rodzaj::Sprzedawcy) {
        Search_Field->setCurrentIndex(0);
    }
    if (m_rodzaj != Rodzaj::Sprzedawcy)
        ED_Text->clear();
    ED_Text->setFocus();
}

// Stores the field under the key that the constructor or FormShow reads. Sellers have no
// remembered field. A failed write is dropped, since it must not keep the dialog from closing.
void TDlg_Find::FormClose()
{
    if (m_rodzaj == Rodzaj::Sprzedawcy)
        return;
    try {
        k7::IniFile ini(TForm_MainFaktury::PlikUstawien());
        ini.writeString(QStringLiteral("Find"),
                        m_rodzaj == Rodzaj::Towary ? QStringLiteral("Towar") : QStringLiteral("Kontrahent"),
                        Search_Field->currentText());
    } catch (...) {
    }
}

// accept and reject both end in done, so the field is stored whether a row was loaded or the
// dialog was cancelled.
void TDlg_Find::done(int r)
{
    FormClose();
    QDialog::done(r);
}

// Return and Enter are swallowed here, so in the text box they neither close the dialog nor press
// a button; the search has already followed the typing.
void TDlg_Find::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(event);
}

// Rebuilds the statement from the current field, text and case box, runs it and attaches the grid.
// It doesn't catch errors, so its callers do. It doesn't refuse empty text either: a title click
// with an empty box gives the pattern %%, which matches any value that is not null.
void TDlg_Find::Wyszukaj(const QString& porzadek)
{
    const Warunek w = Warunki(m_rodzaj).value(Search_Field->currentIndex());
    k7::db::Query& Q = Zapytanie();
    // The query is reused from search to search, so the old result and the old text go before new
    // lines are added.
    Q.close();
    Q.clearSql();
    const QString tabela = m_rodzaj == Rodzaj::Towary        ? QStringLiteral("Towary")
                           : m_rodzaj == Rodzaj::Kontrahenci ? QStringLiteral("Kontrahenci")
                                                             : QStringLiteral("Sprzedawcy");
    // The box takes no more than the searched column holds.
    if (Q.connection())
        k7::limitToColumn(ED_Text, *Q.connection(), tabela, w.kolumna.section(QLatin1Char('.'), -1));
    // Read after the limit was applied, so the value bound is the one the box then holds.
    const QString t = ED_Text->text();
    // Table and column names come from the fixed lists above. For goods by "Nazwa" with the case
    // box clear the condition reads UPPER(Towary.Nazwa) LIKE UPPER(...), with the box ticked both
    // UPPER calls go, and "Kod" is compared with = instead.
    Q.addSql(QStringLiteral("SELECT * FROM %1 WHERE ").arg(tabela));
    // The typed text is a bound value, never part of the statement. A pattern is longer than the text
    // (wildcards, escapes), so it is not held to the column's length.
    if (w.dokladnie)
        Q.addSql(w.kolumna + QStringLiteral(" = :T "));
    else if (w.wielkoscLiter && !checkCase->isChecked())
        Q.addSql(QStringLiteral("UPPER(%1) LIKE UPPER(CAST(:T AS VARCHAR(%2))) ESCAPE '\\' ")
                     .arg(w.kolumna)
                     .arg(DlugoscWzoru));
    else
        Q.addSql(w.kolumna + QStringLiteral(" LIKE CAST(:T AS VARCHAR(%1)) ESCAPE '\\' ").arg(DlugoscWzoru));
    Q.addSql(porzadek);
    // An exact comparison gets the text as typed, because escapes and wildcards would be taken
    // there as ordinary characters.
    Q.paramByName(QStringLiteral("T"))->setAsString(w.dokladnie ? t : Wzor(t));
    Q.open();
    // Attached only after open has succeeded; if the first search fails, the grid remains without
    // a data set and nothing can be loaded from it.
    DataSource1->setDataSet(&Q);
}

// Empty text leaves the last result on screen instead of listing the whole table. Goods and
// contractors also need an open connection; without one the call ends silently, as it may come
// from a mere change of the text.
void TDlg_Find::btnSzukajClick()
{
    const QString t = ED_Text->text();
    if (t.isEmpty())
        return;
    if (m_rodzaj != Rodzaj::Sprzedawcy && !m_okno->Engine->DB->isConnected())
        return;
    try {
        switch (m_rodzaj) {
        case Rodzaj::Towary:
            Wyszukaj(QStringLiteral(" ORDER BY lower(Towary.Ident) "));
            break;
        case Rodzaj::Kontrahenci: {
            Wyszukaj(QStringLiteral(" ORDER BY lower(Kontrahenci.Ident) "));
            // Counts the rows of the query Wyszukaj has just opened. Polish needs a separate form
            // for one, so 1, more than 1 and 0 have their own messages.
            const int n = Zapytanie().recordCount();
            StatusBar1->showMessage(
                n == 1  ? QStringLiteral("Znaleziono 1 kontrahenta.")
                : n > 1 ? QStringLiteral("Znaleziono %1 kontrahentów.").arg(n)
                        : QStringLiteral("Brak kontrahentów z poszukiwaną frazą: \"%1\"").arg(t));
            break;
        }
        case Rodzaj::Sprzedawcy:
            Wyszukaj(QString());
            break;
        }
    } catch (const std::exception& e) {
        // Goods end a failed search without a message; the other two kinds report it.
        if (m_rodzaj != Rodzaj::Towary)
            ObslugaWyjatku(this, QStringLiteral("btnSzukajClick()"), e, true);
    }
}

void TDlg_Find::DBGrid1TitleClick(int kolumna)
{
    if (kolumna < 0)
        return;
    DBGrid1->setBoldTitleColumn(kolumna);
    try {
        // Runs the same search with another order. It lasts until the next btnSzukajClick, which
        // sorts goods by Ident again.
        Wyszukaj(Porzadek(DBGrid1->column(kolumna).fieldName));
    } catch (...) {
    }
}

void TDlg_Find::btnWyczyscClick()
{
    // The rows found last stay in the grid, because btnSzukajClick returns at once on empty text.
    ED_Text->clear();
}

void TDlg_Find::btnDoFakturyClick()
{
    k7::db::Query& Q = Zapytanie();
    // The last test makes sure the row is one this dialog shows: the shared query may be open from
    // elsewhere before the first search here.
    if (!Q.isActive() || Q.isEmpty() || DataSource1->dataSet() != &Q)
        return;
    // Taken before the lists and tables are moved, so that the steps below all work with the same
    // key.
    const QString ident = Q.fieldByName(QStringLiteral("IDENT"))->asString();
    try {
        switch (m_rodzaj) {
        case Rodzaj::Towary:
            if (!m_okno->Engine->DB->isConnected() || !m_okno->Uslugi().edytor)
                return;
            m_okno->Uslugi().edytor->DodajTowar(ident);
            return; // the dialog stays open for the next goods
        case Rodzaj::Kontrahenci:
            if (!m_okno->Engine->DB->isConnected())
                return;
            // A hidden contractor is not in the tab's list: the table itself is positioned on it, so the
            // one found is the one loaded.
            m_okno->Engine->L_Kontrahenci->locate(QStringLiteral("IDENT"), ident);
            if (m_okno->Engine->Kontrahenci->locate(QStringLiteral("IDENT"), ident))
                m_tab.pnWczytajKontrahentaClick(btnDoFaktury);
            break;
        case Rodzaj::Sprzedawcy:
            // Moves the list to the seller as well; its result is ignored, since only the position
            // in the table decides whether the row is loaded.
            m_okno->Engine->L_Sprzedawcy->locate(QStringLiteral("IDENT"), ident);
            if (m_okno->Engine->Sprzedawcy->locate(QStringLiteral("IDENT"), ident))
                m_tab.btnWczytajClick(btnDoFaktury);
            break;
        }
    } catch (...) {
    }
    // Contractors and sellers close the dialog here, while goods have normally returned above.
    accept();
}

// The editor works on the current row of the Towary table, so the table is positioned on the found
// goods first; if they are no longer there, nothing opens.
void TDlg_Find::pnlEdytujClick()
{
    k7::db::Query& Q = Zapytanie();
    if (!m_okno->Engine->DB->isConnected() || !Q.isActive() || Q.isEmpty())
        return;
    const QString ident = Q.fieldByName(QStringLiteral("IDENT"))->asString();
    m_okno->Engine->L_Towary->locate(QStringLiteral("IDENT"), ident);
    if (!m_okno->Engine->Towary->locate(QStringLiteral("IDENT"), ident))
        return;
    m_tab.pnEdytujTowaryClick(pnlEdytuj);
    // Repeats the search so that the grid shows what was changed in the editor.
    btnSzukajClick();
}
