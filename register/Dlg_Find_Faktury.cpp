/*
 * Builds the invoice search dialog, runs its searches and hands the chosen invoice to the editor.
 * btnSzukajClick picks the statement by the selected option, opens it on the engine's shared
 * Query1, then sets the grid's columns and the load button from the result. btnWczytajClick takes
 * the number from the query's current row and has the invoice tab load it. Query1 belongs to the
 * engine, so the dialog closes it on construction and on showing. The main window's
 * dialog_szukania is true from the showing until done() or the destructor. With the remember box
 * checked, the conditions are stored on closing and restored by FormCreate.
 */
#include "register/Dlg_Find_Faktury.h"

#include "common/Util.h"
#include "data/DB_Engine_FireBird.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Query.h"
#include "platform/settings/IniFile.h"
#include "platform/widgets/ColumnLimit.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/Events.h"
#include "platform/widgets/GridColumns.h"
#include "register/ListyRejestru.h"
#include "register/TabFaktury.h"
#include "shell/IEdytorDokumentu.h"
#include "shell/MainFaktury.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The settings section that FormCreate reads and ZapiszUstawienia writes; with another name, the
// conditions already stored would no longer be found.
const QString Sekcja = QStringLiteral("Wyszukiwanie faktur");

// Ends with WHERE, so a condition must follow, and then Zlaczenia. The aliases nazwisko_s and
// nazwisko_k are the fields UstawKolumny looks for when it adds the two name columns.
const QString GlowaWyniku =
    QStringLiteral("SELECT DISTINCT faktury.*,sprzedawcy.nazwisko AS nazwisko_s,kontrahenci.nazwisko AS "
                   "nazwisko_k FROM faktury,sprzedawcy,kontrahenci\nWHERE ");
// Ties the three tables of GlowaWyniku together; without it, each hit would be paired with every
// seller and contractor. It begins with AND, so a condition containing OR must stand in
// parentheses before it. These are inner joins: an invoice whose seller or contractor has no row
// is not in the result.
const QString Zlaczenia = QStringLiteral("\nAND faktury.id_sprzedawcy=sprzedawcy.ident\nAND "
                                         "faktury.id_kontrahenta=kontrahenci.ident");

} // namespace

// Without an owner the main window becomes the parent. The tab is kept as a reference and is used
// as late as the destructor, so it must outlive the dialog.
TDlg_Find_Faktury::TDlg_Find_Faktury(TTabFaktury& okno, QWidget* owner)
    : QDialog(owner ? owner : &okno.m_okno), o(okno)
{
    setObjectName(QStringLiteral("Dlg_Find_Faktury"));
    setWindowTitle(QStringLiteral("Wyszukiwanie faktur"));
    resize(900, 560);
    auto* v = new QVBoxLayout(this);

    auto* gora = new QHBoxLayout;
    rgOpcjeSzukania = new k7::RadioGroup(QStringLiteral(" Opcje szukania "),
                                         {QStringLiteral("Wyszukiwanie po numerze faktury"),
                                          QStringLiteral("Wyszukiwanie po danych kontrahenta"),
                                          QStringLiteral("Wyszukiwanie po sprzedanych pozycjach")},
                                         this);
    rgOpcjeSzukania->setItemIndex(0);
    gora->addWidget(rgOpcjeSzukania);
    OpcjeKontrahenta = new QGroupBox(QStringLiteral(" Opcje wyszukiwania wg. kontrahenta "), this);
    auto* g = new QGridLayout(OpcjeKontrahenta);
    chbIdKontrahenta = new QCheckBox(QStringLiteral("ID kontrahenta"), OpcjeKontrahenta);
    chbIdKontrahenta->setChecked(true);
    chbNazwaKontrahenta = new QCheckBox(QStringLiteral("Nazwa kontrahenta"), OpcjeKontrahenta);
    chbAdresKontrahenta = new QCheckBox(QStringLiteral("Adres kontrahenta"), OpcjeKontrahenta);
    chbNIPKontrahenta = new QCheckBox(QStringLiteral("NIP kontrahenta"), OpcjeKontrahenta);
    edNIPKontrahenta = new QLineEdit(OpcjeKontrahenta);
    edNIPKontrahenta->setEnabled(false);
    g->addWidget(chbIdKontrahenta, 0, 0);
    g->addWidget(chbNazwaKontrahenta, 0, 1);
    g->addWidget(chbAdresKontrahenta, 1, 0);
    g->addWidget(chbNIPKontrahenta, 1, 1);
    g->addWidget(edNIPKontrahenta, 2, 1);
    // Matches option 0, set above. rgOpcjeSzukaniaClick enables the group when the contractor
    // search (index 1) is chosen.
    OpcjeKontrahenta->setEnabled(false);
    gora->addWidget(OpcjeKontrahenta, 1);
    v->addLayout(gora);

    auto* tekst = new QHBoxLayout;
    tekst->addWidget(new QLabel(QStringLiteral("Szukany ciag znaków"), this));
    edSzukanyCiagZnakow = new QLineEdit(this);
    tekst->addWidget(edSzukanyCiagZnakow, 1);
    v->addLayout(tekst);

    DBGrid_Find = new k7::DataGrid(this);
    DBGrid_Find->setObjectName(QStringLiteral("DBGrid_Find"));
    DBGrid_Find->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid_Find->setDataSource(o.m_okno.Engine->DataSource1);
    v->addWidget(DBGrid_Find, 1);

    auto* dol = new QHBoxLayout;
    chbZapamietajWarWyszukiwania =
        new QCheckBox(QStringLiteral("Zapamietaj warunki wyszukiwania dla następnej sesji"), this);
    dol->addWidget(chbZapamietajWarWyszukiwania);
    dol->addStretch(1);
    btnSzukaj = new QPushButton(QStringLiteral("&Szukaj"), this);
    btnWczytaj = new QPushButton(QStringLiteral("&Wczytaj"), this);
    btnAnuluj = new QPushButton(QStringLiteral("&Anuluj"), this);
    for (QPushButton* b : {btnSzukaj, btnWczytaj, btnAnuluj}) {
        // An autoDefault button with the focus is pressed by Enter. With this off, Enter can reach
        // keyPressEvent, which loads the current row.
        b->setAutoDefault(false);
        dol->addWidget(b);
    }
    // Shown and hidden as the hits come and go while typing: the buttons beside it keep their places.
    QSizePolicy miejsce = btnWczytaj->sizePolicy();
    miejsce.setRetainSizeWhenHidden(true);
    btnWczytaj->setSizePolicy(miejsce);
    v->addLayout(dol);

    connect(rgOpcjeSzukania, &k7::RadioGroup::clicked, this, [this] { rgOpcjeSzukaniaClick(); });
    k7::onClick(chbNIPKontrahenta, this, [this] { chbNIPKontrahentaClick(); });
    k7::onClick(btnSzukaj, this, [this] { btnSzukajClick(); });
    k7::onClick(btnWczytaj, this, [this] { btnWczytajClick(); });
    k7::onClick(btnAnuluj, this, [this] { btnAnulujClick(); });
    connect(DBGrid_Find, &k7::DataGrid::cellClicked, this, [this] { btnWczytaj->setVisible(true); });
    connect(DBGrid_Find, &k7::DataGrid::dblClicked, this, [this] { btnWczytajClick(); });
    // The filter gives the dialog the key releases of the text box, for searching while typing,
    // and Enter in the grid, for loading.
    edSzukanyCiagZnakow->installEventFilter(this);
    DBGrid_Find->installEventFilter(this);

    // Query1 may still hold rows opened by another user of the engine; they must not show up as
    // hits.
    o.m_okno.Engine->Query1->close();
    // Comes last because it fills the widgets created above and sets their limits.
    FormCreate();
}

// Clears the flag also when the dialog is destroyed without having gone through done().
TDlg_Find_Faktury::~TDlg_Find_Faktury()
{
    o.m_okno.dialog_szukania = false;
}

// Restores the last session's conditions if the remember box was stored as checked; otherwise the
// constructor's defaults stay and only the length limits are set. No search is run here, even when
// a text is restored.
void TDlg_Find_Faktury::FormCreate()
{
    wynik_wyszukiwania = false;
    const k7::IniFile ini(TForm_MainFaktury::PlikUstawien());
    chbZapamietajWarWyszukiwania->setChecked(
        ini.readBool(Sekcja, QStringLiteral("chbZapamietajWarWyszukiwania"), false));
    if (!chbZapamietajWarWyszukiwania->isChecked()) {
        OgraniczPola();
        return;
    }
    chbIdKontrahenta->setChecked(ini.readBool(Sekcja, QStringLiteral("chbIdKontrahenta"), true));
    chbNazwaKontrahenta->setChecked(ini.readBool(Sekcja, QStringLiteral("chbNazwaKontrahenta"), false));
    chbAdresKontrahenta->setChecked(ini.readBool(Sekcja, QStringLiteral("chbAdresKontrahenta"), false));
    chbNIPKontrahenta->setChecked(ini.readBool(Sekcja, QStringLiteral("chbNIPKontrahenta"), false));
    edNIPKontrahenta->setText(ini.readString(Sekcja, QStringLiteral("edNIPKontrahenta"), QString()));
    edSzukanyCiagZnakow->setText(ini.readString(Sekcja, QStringLiteral("edSzukanyCiagZnakow"), QString()));
    rgOpcjeSzukania->setItemIndex(ini.readInteger(Sekcja, QStringLiteral("rgOpcjeSzukania"), 0));
    // Called directly so that the limits and the enabled state follow the restored option: with a
    // stored index of 1, the contractor group would otherwise stay disabled as the constructor
    // left it.
    rgOpcjeSzukaniaClick();
}

// The remember flag is written in either case, the conditions only when it is set. Older
// conditions may thus stay in the file, but FormCreate does not read them while the flag is off.
void TDlg_Find_Faktury::ZapiszUstawienia()
{
    try {
        k7::IniFile ini(TForm_MainFaktury::PlikUstawien());
        const bool zapamietaj = chbZapamietajWarWyszukiwania->isChecked();
        ini.writeBool(Sekcja, QStringLiteral("chbZapamietajWarWyszukiwania"), zapamietaj);
        if (!zapamietaj)
            return;
        ini.writeBool(Sekcja, QStringLiteral("chbIdKontrahenta"), chbIdKontrahenta->isChecked());
        ini.writeBool(Sekcja, QStringLiteral("chbNazwaKontrahenta"), chbNazwaKontrahenta->isChecked());
        ini.writeBool(Sekcja, QStringLiteral("chbAdresKontrahenta"), chbAdresKontrahenta->isChecked());
        ini.writeBool(Sekcja, QStringLiteral("chbNIPKontrahenta"), chbNIPKontrahenta->isChecked());
        ini.writeString(Sekcja, QStringLiteral("edNIPKontrahenta"), edNIPKontrahenta->text());
        ini.writeString(Sekcja, QStringLiteral("edSzukanyCiagZnakow"), edSzukanyCiagZnakow->text());
        ini.writeInteger(Sekcja, QStringLiteral("rgOpcjeSzukania"), rgOpcjeSzukania->itemIndex());
    } catch (const std::exception& blad) {
        ObslugaWyjatku(this, QStringLiteral("FormClose()"), blad, false);
    }
}

// A showing starts without hits and with the search flag cleared, whatever the last run of the
// same dialog left behind.
void TDlg_Find_Faktury::showEvent(QShowEvent* event)
{
    o.m_okno.Engine->Query1->close();
    wynik_wyszukiwania = false;
    o.m_okno.dialog_szukania = true;
    QDialog::showEvent(event);
}

// accept() and reject() both end here, so the conditions are stored after a load as well as after
// "Anuluj" or Escape.
void TDlg_Find_Faktury::done(int r)
{
    o.m_okno.dialog_szukania = false;
    ZapiszUstawienia();
    QDialog::done(r);
}

// Enter loads the current row instead of going to QDialog, which would look for a default button.
void TDlg_Find_Faktury::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        btnWczytajClick();
        return;
    }
    QDialog::keyPressEvent(event); // Escape closes
}

bool TDlg_Find_Faktury::eventFilter(QObject* obj, QEvent* event)
{
    // The release is used, not the press, because by then the box already contains the typed
    // character. The event is not consumed.
    if (obj == edSzukanyCiagZnakow && event->type() == QEvent::KeyRelease) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        // Escape closes and Enter loads; their releases must not start a search. Other keys, the
        // arrows included, run it again.
        if (k != Qt::Key_Escape && k != Qt::Key_Return && k != Qt::Key_Enter)
            btnSzukajClick();
    }
    if (obj == DBGrid_Find && event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            btnWczytajClick();
            // Consumed, since the key could otherwise travel on to keyPressEvent and load a second
            // time.
            return true;
        }
    }
    return QDialog::eventFilter(obj, event);
}

// Runs on a click and once from FormCreate. The length limit depends on the option, so it is
// renewed on each change.
void TDlg_Find_Faktury::rgOpcjeSzukaniaClick()
{
    const bool kontrahent = rgOpcjeSzukania->itemIndex() == 1;
    OgraniczPola();
    OpcjeKontrahenta->setEnabled(kontrahent);
    // The NIP box needs both the contractor search and its own check box; enabling the group alone
    // must not open it.
    edNIPKontrahenta->setEnabled(kontrahent && chbNIPKontrahenta->isChecked());
}

void TDlg_Find_Faktury::chbNIPKontrahentaClick()
{
    edNIPKontrahenta->setEnabled(chbNIPKontrahenta->isChecked());
}

// Runs the search for the selected option and refreshes the view whether or not it succeeded. An
// exception is handled here, and the steps below then work from whatever state Query1 was left in.
void TDlg_Find_Faktury::btnSzukajClick()
{
    // 1.
    try {
        switch (rgOpcjeSzukania->itemIndex()) {
        case 1:
            SzukajPoKontrahencie();
            break;
        case 2:
            SzukajPoPozycjach();
            break;
        // Covers index 0 and also an index outside the list, such as one restored from the
        // settings.
        default:
            SzukajPoNumerze();
            break;
        }
    } catch (const std::exception& blad) {
        ObslugaWyjatku(this, QStringLiteral("btnSzukajClick()"), blad, true);
    }
    // 2.-3.
    k7::db::Query& q = *o.m_okno.Engine->Query1;
    // Must come before ZwezKolumny: setColumns brings the widths of the basic list, which are then
    // cut to half of the grid at most.
    UstawKolumny();
    // Shown only when there is a row to load, so an empty or closed query hides it.
    btnWczytaj->setVisible(q.isActive() && !q.isEmpty());
    ZwezKolumny(2);
}

// The hits under the basic list's column titles, with the two names the search adds, not the columns'
// raw names.
void TDlg_Find_Faktury::UstawKolumny()
{
    k7::db::Query& q = *o.m_okno.Engine->Query1;
    // With no open result, or no basic list to copy from, the grid keeps the columns it has.
    if (!q.isActive() || !o.dbgrdFaktury0)
        return;
    QList<k7::GridColumn> kolumny;
    // Only columns whose field is in the result are taken, because the searches do not return the
    // same fields.
    for (const k7::GridColumn& k : o.dbgrdFaktury0->columns())
        if (q.findField(k.fieldName))
            kolumny << k7::GridColumn(k.fieldName, k.title, k.width, k.alignment);
    // The names come only from statements built on GlowaWyniku. The search by item and the list of
    // all invoices read FAKTURY alone, so there these two columns are left out.
    for (const auto& [pole, tytul] :
         {std::pair{"NAZWISKO_S", "Nazwisko sprzedawcy"}, std::pair{"NAZWISKO_K", "Nazwisko kontrahenta"}})
        if (q.findField(QLatin1String(pole)))
            kolumny << k7::GridColumn(QLatin1String(pole), QString::fromUtf8(tytul), 150);
    if (kolumny.isEmpty())
        return;
    // The amounts with two decimals, as the list shows them.
    for (const char* pole : {"NETTO", "WARTOSCVAT", "BRUTTO"})
        if (k7::db::Field* f = q.findField(QLatin1String(pole)))
            f->setDisplayFormat(QStringLiteral("#0.00"));
    // Blocks the grid's signals until the method returns, so replacing the columns does not reach
    // the handlers connected in the constructor.
    const QSignalBlocker cisza(DBGrid_Find);
    DBGrid_Find->setColumns(kolumny);
}

// The search text takes no more than the longest column it is matched against (a longer text can match
// nothing); the patterns are cast wider in the statements, as wildcards and escapes add to the text.
void TDlg_Find_Faktury::OgraniczPola()
{
    try {
        k7::db::Connection& db = *o.m_okno.Engine->DB;
        const QString K = QStringLiteral("KONTRAHENCI");
        int dlugosc = 0;
        switch (rgOpcjeSzukania->itemIndex()) {
        // One text is matched against several columns, so the longest sets the limit: lengths of
        // 20, 100, 60 and 40 would give 100. Unchecked boxes count too, so checking one later
        // needs no new limit.
        case 1:
            for (const char* kolumna : {"IDENT", "FIRMA", "ULICA", "MIEJSCOWOSC"})
                dlugosc = qMax(dlugosc, k7::columnLength(db, K, QLatin1String(kolumna)));
            break;
        case 2:
            dlugosc = k7::columnLength(db, QStringLiteral("WYST_POZYCJE"), QStringLiteral("NAZWA"));
            break;
        default:
            dlugosc = k7::columnLength(db, QStringLiteral("FAKTURY"), QStringLiteral("NR_FAKTURY"));
            break;
        }
        k7::limitLength(edSzukanyCiagZnakow, dlugosc);
        // The NIP box has a single column to match, so its limit does not depend on the option.
        k7::limitToColumn(edNIPKontrahenta, db, K, QStringLiteral("NIP"));
    } catch (const std::exception&) {
        // Without the catalogue the boxes keep their limits; the search itself reports the database.
    }
}

// Cuts each wider column to the grid's visible width divided by dzielnik, which must not be 0. At
// 900 pixels and a divisor of 2 the bound is 450: a column of 700 becomes 450, one of 300 stays.
void TDlg_Find_Faktury::ZwezKolumny(int dzielnik)
{
    const int granica = DBGrid_Find->viewport()->width() / dzielnik;
    QHeaderView* h = DBGrid_Find->horizontalHeader();
    for (int i = 0; i < h->count(); ++i)
        if (h->sectionSize(i) > granica)
            h->resizeSection(i, granica);
}

// Used when there is nothing to search for. The flag is cleared because the rows come from no
// condition; btnWczytajClick passes it on to WczytajFakture.
void TDlg_Find_Faktury::Wszystkie()
{
    k7::db::Query& q = *o.m_okno.Engine->Query1;
    q.close();
    q.setSql(QStringLiteral("SELECT * FROM faktury"));
    q.open();
    wynik_wyszukiwania = false;
}

// Finds a fragment of the number regardless of case, as both the column and the text are put in
// upper case.
void TDlg_Find_Faktury::SzukajPoNumerze()
{
    k7::db::Query& q = *o.m_okno.Engine->Query1;
    q.close();
    const QString t = edSzukanyCiagZnakow->text();
    if (t.isEmpty()) {
        Wszystkie();
    } else {
        UstawZapytanie(q,
                       {GlowaWyniku +
                            QStringLiteral("(UPPER(Nr_faktury) LIKE CAST(:T AS VARCHAR(1024)) ESCAPE '\\')") +
                            Zlaczenia,
                        {{QStringLiteral("T"), WzorzecZawiera(t.toUpper())}}});
        q.open();
        wynik_wyszukiwania = true;
    }
    ZwezKolumny(3);
}

// Each checked box adds one term and a hit in any of them is enough. The text is shared by ID,
// name and address, while the NIP has its own box.
void TDlg_Find_Faktury::SzukajPoKontrahencie()
{
    k7::db::Query& q = *o.m_okno.Engine->Query1;
    q.close();
    const QString t = edSzukanyCiagZnakow->text();
    const QString n = edNIPKontrahenta->text();
    if (t.isEmpty() && n.isEmpty()) {
        Wszystkie();
        return;
    }
    QStringList warunki;
    if (chbIdKontrahenta->isChecked())
        warunki << QStringLiteral(
            " ((UPPER(kontrahenci.ident) LIKE CAST(:T AS VARCHAR(1024)) ESCAPE '\\') AND "
            "(kontrahenci.ident=faktury.id_kontrahenta))");
    if (chbNazwaKontrahenta->isChecked())
        warunki << QStringLiteral(
            "( (UPPER(kontrahenci.firma) LIKE CAST(:T AS VARCHAR(1024)) ESCAPE '\\') AND "
            "(kontrahenci.ident=faktury.id_kontrahenta) )");
    // The address term is itself two alternatives, street or town. It needs no outer parentheses
    // because the terms are joined by OR as well.
    if (chbAdresKontrahenta->isChecked())
        warunki << QStringLiteral(
            "( ( UPPER(kontrahenci.ulica) LIKE CAST(:T AS VARCHAR(1024)) ESCAPE '\\')\nAND\n( "
            "kontrahenci.ident=faktury.id_kontrahenta) )\nOR\n( ( "
            "UPPER(kontrahenci.miejscowosc) LIKE CAST(:T AS VARCHAR(1024)) ESCAPE '\\')\nAND\n"
            "(kontrahenci.ident=faktury.id_kontrahenta) )");
    if (chbNIPKontrahenta->isChecked())
        warunki << QStringLiteral("( ( kontrahenci.nip LIKE CAST(:N AS VARCHAR(1024)) ESCAPE '\\')\nAND\n"
                                  "(kontrahenci.ident=faktury.id_kontrahenta) )");
    wynik_wyszukiwania = true;
    // Query1 was closed above and stays closed, so btnSzukajClick hides the load button.
    if (warunki.isEmpty())
        return; // no box checked: an empty result
    // The parentheses around the whole list make the joins of Zlaczenia apply to every term; AND
    // binds tighter than OR and would otherwise attach to the last term only.
    ZapytanieSql z{GlowaWyniku + QLatin1Char('(') + warunki.join(QStringLiteral("\nOR\n")) +
                       QLatin1Char(')') + Zlaczenia,
                   {}};
    // Only parameters the statement names are given a value: with the NIP box alone checked there
    // is no :T, and without that box no :N.
    if (z.sql.contains(QLatin1String(":T")))
        z.parametry[QStringLiteral("T")] = WzorzecZawiera(t.toUpper());
    if (z.sql.contains(QLatin1String(":N")))
        z.parametry[QStringLiteral("N")] = WzorzecZawiera(n);
    UstawZapytanie(q, z);
    q.open();
}

// The inner SELECT collects the numbers of invoices with a matching item line. The outer one reads
// FAKTURY only, so the result lacks the seller's and contractor's names.
void TDlg_Find_Faktury::SzukajPoPozycjach()
{
    k7::db::Query& q = *o.m_okno.Engine->Query1;
    q.close();
    const QString t = edSzukanyCiagZnakow->text();
    if (t.isEmpty()) {
        Wszystkie();
        return;
    }
    // One statement in place of one OR term per matching line: the same invoices, each once, at any
    // number of hits. The item name is matched case-sensitively, as typed.
    UstawZapytanie(
        q, {QStringLiteral(
                "SELECT * FROM FAKTURY WHERE NR_FAKTURY IN (SELECT NR_FAKTURY FROM "
                "WYST_POZYCJE WHERE NAZWA LIKE CAST(:T AS VARCHAR(1024)) ESCAPE '\\') ORDER BY NR_FAKTURY"),
            {{QStringLiteral("T"), WzorzecZawiera(t)}}});
    q.open();
    if (!q.isEmpty() && DBGrid_Find->horizontalHeader()->count() > 0)
        DBGrid_Find->horizontalHeader()->resizeSection(0, 200);
    wynik_wyszukiwania = true;
}

void TDlg_Find_Faktury::btnWczytajClick()
{
    k7::db::Query& q = *o.m_okno.Engine->Query1;
    // Nothing found: nothing to load.
    if (!q.isActive() || q.isEmpty() || q.recNo() == 0)
        return;
    // 1.-2.
    const QString numer = q.fieldByName(QStringLiteral("NR_FAKTURY"))->asString();
    // Unsaved work the user keeps leaves the editor and the dialog as they are.
    if (!o.WczytajFakture(numer, wynik_wyszukiwania))
        return;
    // 3.
    {
        // With signals blocked, PageControl1Change runs just once, through the call below. That
        // call is needed anyway: if page 0 is already current, setCurrentIndex changes nothing and
        // signals nothing.
        const QSignalBlocker b(o.m_okno.PageControl1);
        o.m_okno.PageControl1->setCurrentIndex(0);
    }
    o.m_okno.PageControl1Change(this);
    o.m_okno.Uslugi().edytor->ZapamietajDokument();
    // 4.
    accept();
}

// Goes through done(), so the conditions are stored on cancelling too.
void TDlg_Find_Faktury::btnAnulujClick()
{
    reject();
}
