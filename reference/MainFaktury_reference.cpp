// Handlers of the "Sprzedawcy", "Kontrahenci" and "Towary" tabs: list order, type-ahead, stock colours,
// the editors, loading into the document, deleting and restoring, favourites and the group menus.

#include "shell/Kontrolki.h"
#include "shell/MainFaktury.h"

#include "common/Util.h"
#include "data/DB_Engine_FireBird.h"
#include "data/OdwolaniaKartotek.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "platform/settings/IniFile.h"
#include "platform/widgets/MessageService.h"
#include "reference/Dlg_Find.h"
#include "reference/Dlg_Przywroc.h"
#include "shell/IEdytorDokumentu.h"
#include "reference/Grupy.h"
#include "reference/Kartoteki.h"
#include "reference/n_kontr.h"
#include "reference/ufrDodajTowar.h"

#include <QHash>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalBlocker>

using k7::db::LocateOption;

namespace {

// Sort keys of the title clicks, by column field; a field without a key keeps the order.
const QHash<QString, QString>& KluczeSprzedawcow()
{
    // The names on the left are upper case because the title click converts the column's field
    // name to upper case before the lookup. The text on the right goes into the SQL unchanged,
    // straight after ORDER BY.
    static const QHash<QString, QString> k = {
        {QStringLiteral("IDENT"), QStringLiteral("ident")},
        {QStringLiteral("NAZWISKO"), QStringLiteral("nazwisko")},
        {QStringLiteral("FIRMA"), QStringLiteral("firma")},
        {QStringLiteral("NIP"), QStringLiteral("nip")},
        {QStringLiteral("PESEL"), QStringLiteral("pesel")},
        {QStringLiteral("MIEJSCOWOSC"), QStringLiteral("miejscowosc")},
        {QStringLiteral("TELEFON"), QStringLiteral("telefon")},
        {QStringLiteral("ID_NUMERACJI"), QStringLiteral("id_numeracji")}};
    return k;
}

const QHash<QString, QString>& KluczeKontrahentow()
{
    // lower() makes the order ignore letter case for identifier, surname and town; the other
    // columns are sorted by their stored values.
    static const QHash<QString, QString> k = {
        {QStringLiteral("IDENT"), QStringLiteral(" lower( ident ) ")},
        {QStringLiteral("NAZWISKO"), QStringLiteral(" lower( nazwisko ) ")},
        {QStringLiteral("FIRMA"), QStringLiteral(" firma ")},
        {QStringLiteral("NIP"), QStringLiteral("nip")},
        {QStringLiteral("MIEJSCOWOSC"), QStringLiteral(" lower( miejscowosc ) ")},
        {QStringLiteral("TELEFON"), QStringLiteral(" telefon ")}};
    return k;
}

const QHash<QString, QString>& KluczeTowarow()
{
    // If the database rejects one of these expressions, SortujTowary falls back to the list
    // without an order.
    static const QHash<QString, QString> k = {{QStringLiteral("IDENT"), QStringLiteral(" lower(ident) ")},
                                              {QStringLiteral("NAZWA"), QStringLiteral(" lower(nazwa) ")},
                                              {QStringLiteral("JM"), QStringLiteral("jm")},
                                              {QStringLiteral("NETTO"), QStringLiteral("netto")},
                                              {QStringLiteral("VAT"), QStringLiteral("vat")},
                                              {QStringLiteral("KLASA"), QStringLiteral("klasa")},
                                              {QStringLiteral("PKWIU"), QStringLiteral("pkwiu")},
                                              {QStringLiteral("OPIS"), QStringLiteral(" lower(opis) ")},
                                              {QStringLiteral("MAGAZYN"), QStringLiteral("magazyn")},
                                              {QStringLiteral("MINIMUM"), QStringLiteral("minimum")}};
    return k;
}

QString Ident(k7::db::DataSet& ds)
{
    // A closed set, an empty one and one without a current row all give an empty text, which the
    // handlers below take as "nothing chosen".
    if (!ds.isActive() || ds.isEmpty() || ds.recNo() == 0)
        return {};
    return ds.fieldByName(QStringLiteral("IDENT"))->asString();
}

void OtworzPonownie(k7::db::DataSet& ds)
{
    // Running the query again is what brings changes made through the tables into the list. The
    // current row is not restored here; a caller that needs it saves a bookmark first, as
    // checkKolorClick does.
    ds.close();
    ds.open();
}

} // namespace

// ================================================================= lists and their order

void TForm_MainFaktury::LSprzedawcyAfterScroll(k7::db::DataSet* DataSet)
{
    // The list the user scrolls is a query of its own, while deleting and loading work on the
    // table. This keeps the table on the same seller; with no current row in the list the table is
    // not moved.
    try {
        const QString ident = Ident(*DataSet);
        if (!ident.isEmpty())
            Engine->Sprzedawcy->locate(QStringLiteral("IDENT"), ident);
    } catch (...) {
    }
}

void TForm_MainFaktury::LKontrahenciAfterScroll(k7::db::DataSet* DataSet)
{
    // SpeedButton20Click and pnWczytajKontrahentaClick act on the table's current row, so they
    // depend on this step having followed the list.
    const QString ident = Ident(*DataSet);
    if (!ident.isEmpty())
        Engine->Kontrahenci->locate(QStringLiteral("IDENT"), ident);
}

void TForm_MainFaktury::LTowaryAfterScroll(k7::db::DataSet* DataSet)
{
    // btnDoFakturyClick depends on this too: it moves the list from bookmark to bookmark and reads
    // each identifier from the table.
    const QString ident = Ident(*DataSet);
    if (!ident.isEmpty())
        Engine->Towary->locate(QStringLiteral("IDENT"), ident);
}

// The keys come from the fixed tables above, never from the user.
void TForm_MainFaktury::SortujSprzedawcow(const QString& klucz)
{
    // The query is closed before its text changes and opened again afterwards. klucz is joined
    // into the SQL as it stands, so it must come from one of the key tables and never be empty.
    k7::db::Query& L = *Engine->L_Sprzedawcy;
    L.close();
    L.setSql(QStringLiteral("SELECT * FROM Sprzedawcy ORDER BY ") + klucz);
    L.open();
}

void TForm_MainFaktury::SortujKontrahentow(const QString& klucz)
{
    k7::db::Query& L = *Engine->L_Kontrahenci;
    L.close();
    // Contractors that SpeedButton20Click has only marked with USUNIETY = 1 are left out here,
    // whatever the order.
    L.setSql(QStringLiteral("SELECT * FROM Kontrahenci WHERE Usuniety=0 ORDER BY ") + klucz);
    L.open();
}

void TForm_MainFaktury::SortujTowary(const QString& klucz)
{
    k7::db::Query& L = *Engine->L_Towary;
    try {
        L.close();
        L.setSql(QStringLiteral("SELECT * FROM Towary ORDER BY ") + klucz);
        L.open();
    } catch (const std::exception&) {
        // When the ordered query fails, the goods are shown unsorted rather than not at all. An
        // error in this second attempt goes on to the caller.
        L.close();
        L.setSql(QStringLiteral("SELECT * FROM Towary"));
        L.open();
    }
    // Prices with two decimals, as everywhere else ("147,60", not "147,6").
    for (const char* pole : {"NETTO", "BRUTTO"})
        if (k7::db::Field* f = L.findField(QLatin1String(pole)))
            f->setDisplayFormat(QStringLiteral("#0.00"));
}

void TForm_MainFaktury::DBGrid_SprzedawcyTitleClick(int kolumna)
{
    // The title is marked before the key is looked up; an unknown field gives an empty key and the
    // query is not run again.
    DBGrid_Sprzedawcy->setBoldTitleColumn(kolumna);
    const QString klucz = KluczeSprzedawcow().value(DBGrid_Sprzedawcy->column(kolumna).fieldName.toUpper());
    if (!klucz.isEmpty())
        SortujSprzedawcow(klucz);
}

void TForm_MainFaktury::DBGrid_KontrahenciTitleClick(int kolumna)
{
    DBGrid_Kontrahenci->setBoldTitleColumn(kolumna);
    const QString klucz = KluczeKontrahentow().value(DBGrid_Kontrahenci->column(kolumna).fieldName.toUpper());
    if (!klucz.isEmpty())
        SortujKontrahentow(klucz);
}

void TForm_MainFaktury::DBGrid_TowaryTitleClick(TDBGrid* siatka, int kolumna)
{
    if (!siatka)
        return;
    // Both goods grids come through here, and the grid that was clicked gets the bold title while
    // the one shared query is sorted.
    siatka->setBoldTitleColumn(kolumna);
    const QString klucz = KluczeTowarow().value(siatka->column(kolumna).fieldName.toUpper());
    if (!klucz.isEmpty())
        SortujTowary(klucz);
}

TDBGrid* TForm_MainFaktury::SiatkaTowarow() const
{
    // checkMagazyn decides which of the two goods grids is in use. Handlers take the selection
    // from this grid and apply its bookmarks to L_Towary, so they must not pick a grid by
    // themselves.
    return checkMagazyn->isChecked() ? DBGrid_Magazyn : DBGrid_Towary;
}

// ================================================================= keys

namespace {

// Type-ahead: the buffer grows while some identifier begins with it, and starts again when none does.
void SzukajPrzyrostowo(QString& bufor, k7::db::DataSet& lista, QChar znak)
{
    // With ALFA and BETA in the list, "a" and "l" find ALFA; a following "b" makes "alb", which
    // matches nothing, so the buffer is emptied. That "b" is not tried alone: it has to be typed
    // again to reach BETA.
    bufor += znak;
    if (bufor.isEmpty())
        return;
    if (!lista.isActive() || !lista.locate(QStringLiteral("IDENT"), bufor,
                                           LocateOption::CaseInsensitive | LocateOption::PartialKey))
        bufor.clear();
}

} // namespace

void TForm_MainFaktury::DBGrid_KontrahenciKeyPress(QChar& Key)
{
    // Carriage return opens the editor instead of joining the search text. Key is a reference, and
    // setting it to a null character hands it back as used up.
    if (Key == QChar(13)) {
        pnEdytujKontrahentaClick(DBGrid_Kontrahenci);
        Key = QChar();
        return;
    }
    // The goods list uses the same TekstSzukania, so both lists build on one buffer.
    SzukajPrzyrostowo(TekstSzukania, *Engine->L_Kontrahenci, Key);
    Key = QChar();
}

void TForm_MainFaktury::DBGrid_TowaryKeyPress(QChar& Key)
{
    if (Key == QChar(13)) {
        // The grid is asked for at the moment of the key press, because checkMagazyn may have
        // switched it since.
        pnEdytujTowaryClick(SiatkaTowarow());
        Key = QChar();
        return;
    }
    SzukajPrzyrostowo(TekstSzukania, *Engine->L_Towary, Key);
    Key = QChar();
}

void TForm_MainFaktury::DBGrid_SprzedawcyKeyPress(QChar& Key)
{
    // Sellers have no type-ahead: any other character goes back to the caller unchanged.
    if (Key == QChar(13)) {
        pnEdytujSprzedawceClick(DBGrid_Sprzedawcy);
        Key = QChar();
    }
}

void TForm_MainFaktury::DBGrid_KontrahenciKeyDown(int& Key)
{
    // Takes the same path as the delete button, with its question and its checks, and returns 0 to
    // show the key was used.
    if (Key == 46) {
        SpeedButton20Click(DBGrid_Kontrahenci);
        Key = 0;
    }
}

void TForm_MainFaktury::DBGrid_SprzedawcyKeyDown(int& Key)
{
    if (Key == 46) {
        btnNav06Click(DBGrid_Sprzedawcy);
        Key = 0;
    }
}

void TForm_MainFaktury::DBGrid_TowaryKeyDown(int& Key)
{
    if (Key == 46) {
        SpeedButton26Click(SiatkaTowarow());
        Key = 0;
    }
}

// ================================================================= stock colours and printout headings

void TForm_MainFaktury::checkKolorClick(QObject*)
{
    // isVisibleTo asks whether the box would show if TabSheet5 did, so the two legend labels come
    // out right even while another tab is in front.
    const bool widoczne = checkKolor->isChecked() && checkKolor->isVisibleTo(TabSheet5);
    lbMin->setVisible(widoczne);
    lbNull->setVisible(widoczne);
    if (PageControl1->currentIndex() != 4)
        return;
    k7::db::Query& L = *Engine->L_Towary;
    if (!L.isActive())
        return;
    // Reopening loses the current row, so it is remembered first. The bookmark is checked
    // afterwards because the fresh result may no longer hold that row.
    const k7::db::Bookmark b = L.bookmark();
    OtworzPonownie(L);
    if (!b.isNull() && L.bookmarkValid(b))
        L.gotoBookmark(b);
    DBGrid_Magazyn->viewport()->update();
}

void TForm_MainFaktury::chkNaglowekClick(QObject*)
{
    // A change of the box while another page is in front shows no warning and leaves the edit
    // field's enabled state alone.
    if (PageControl1->currentIndex() != 4)
        return;
    if (chkNaglowek->isChecked())
        k7::messageBox(
            QStringLiteral("Uwaga"),
            QStringLiteral("Zmiana nagłówka będzie widoczna na wydrukach faktur. Dane należy wprowadzać "
                           "w polach PKWiU."),
            k7::MessageIcon::Warning, k7::MessageButton::Ok);
    edtNaglowek->setEnabled(chkNaglowek->isChecked());
}

void TForm_MainFaktury::chkNaglowek1Click(QObject*)
{
    // Same rule as chkNaglowekClick, here for the second heading and its own edit field.
    if (PageControl1->currentIndex() != 4)
        return;
    if (chkNaglowek1->isChecked())
        k7::messageBox(
            QStringLiteral("Uwaga"),
            QStringLiteral("Zmiana nagłówka będzie widoczna na wydrukach faktur. Dane należy wprowadzać "
                           "w polach Miara."),
            k7::MessageIcon::Warning, k7::MessageButton::Ok);
    edtNaglowek1->setEnabled(chkNaglowek1->isChecked());
}

// ================================================================= editors

void TForm_MainFaktury::pnDodajSprzedawceClick(QObject*)
{
    try {
        // The dialog is created on first use and then kept for adding and editing alike, so
        // tryb_edycji has to be set before every exec; otherwise the mode of the last call would
        // remain.
        if (!n_kontr1)
            n_kontr1 = new Tn_kontr1(this, this);
        n_kontr1->tryb_edycji = false;
        n_kontr1->exec();
    } catch (...) {
    }
}

void TForm_MainFaktury::pnEdytujSprzedawceClick(QObject*)
{
    try {
        if (!n_kontr1)
            n_kontr1 = new Tn_kontr1(this, this);
        n_kontr1->tryb_edycji = true;
        n_kontr1->exec();
    } catch (...) {
    }
}

namespace {

// Shared by adding and editing. Afterwards the list is placed on the dialog's stary_ident, even if
// the dialog ended with an exception.
void PokazEdytorKontrahenta(TForm_MainFaktury* o, bool edycja)
{
    try {
        if (!n_kontr)
            n_kontr = new Tn_kontr(o, o);
        n_kontr->tryb_edycji = edycja;
        if (!edycja) {
            // The kept dialog may still have these boxes ticked from the last contractor.
            // setChecked emits no clicked signal, so the three handlers are called directly to
            // bring whatever depends on the boxes into line.
            for (QCheckBox* b : {n_kontr->chkForma, n_kontr->chkTermin, n_kontr->chkRodzaj})
                b->setChecked(false);
            n_kontr->chkFormaClick();
            n_kontr->chkTerminClick();
            n_kontr->chkRodzajClick();
        }
        n_kontr->exec();
    } catch (...) {
    }
    // n_kontr is tested because its construction above may have failed.
    if (n_kontr && !n_kontr->stary_ident.isEmpty())
        o->Engine->L_Kontrahenci->locate(QStringLiteral("IDENT"), n_kontr->stary_ident);
}

} // namespace

void TForm_MainFaktury::pnDodajKontrahentaClick(QObject*)
{
    PokazEdytorKontrahenta(this, false);
}

void TForm_MainFaktury::pnEdytujKontrahentaClick(QObject*)
{
    PokazEdytorKontrahenta(this, true);
}

void TForm_MainFaktury::pnDodajTowarClick(QObject*)
{
    // Any filter on the goods table is switched off before a new item is entered.
    Engine->Towary->setFiltered(false);
    TfrDodajTowar okno(this);
    okno.tryb_edycji = false;
    // Unit and VAT rate start from the values in the settings file, or empty when the file has
    // none. The dialog is local, so nothing is carried over from an earlier one.
    const k7::IniFile ini(PlikUstawien());
    okno.edtMiara->setText(ini.readString(QStringLiteral("Towary"), QStringLiteral("Miara"), QString()));
    okno.cbbStawkaVat->setEditText(
        ini.readString(QStringLiteral("Towary"), QStringLiteral("StawkaVAT"), QString()));
    okno.exec();
}

void TForm_MainFaktury::pnEdytujTowaryClick(QObject*)
{
    // The table is tested here, not the list, and no dialog opens when it has no rows.
    if (Engine->Towary->isEmpty())
        return;
    TfrDodajTowar okno(this);
    okno.tryb_edycji = true;
    okno.exec();
}

void TForm_MainFaktury::Klonujtowar1Click(QObject*)
{
    k7::db::Query& L = *Engine->L_Towary;
    if (!L.isActive() || L.isEmpty())
        return;
    // A clone is an ordinary new item: tryb_edycji is false and the fields are filled in advance
    // from the list's current row. The identifier is copied as well.
    Engine->Towary->setFiltered(false);
    TfrDodajTowar okno(this);
    okno.tryb_edycji = false;
    auto tekst = [&L](const char* k) { return L.fieldByName(QLatin1String(k))->asString(); };
    // The prices go over twice, as numbers and as the text shown in the fields.
    okno.cena_netto = L.fieldByName(QStringLiteral("NETTO"))->asFloat();
    okno.cena_brutto = L.fieldByName(QStringLiteral("BRUTTO"))->asFloat();
    okno.edtNetto->setText(tekst("NETTO"));
    okno.edtBrutto->setText(tekst("BRUTTO"));
    okno.edtMinimum->setText(tekst("MINIMUM"));
    okno.edtMagazyn->setText(tekst("MAGAZYN"));
    okno.edtIdent->setText(tekst("IDENT"));
    okno.edtMiara->setText(tekst("JM"));
    okno.edtKlasaJakosc->setText(tekst("KLASA"));
    okno.edtKod->setText(tekst("KOD"));
    okno.edtNazwaTowaruUslugi->setPlainText(tekst("NAZWA"));
    okno.edtOpis->setText(tekst("OPIS"));
    okno.edtPKWiU->setText(tekst("PKWIU"));
    okno.cbbStawkaVat->setEditText(tekst("VAT"));
    okno.exec();
}

// ================================================================= loading into the document

void TForm_MainFaktury::btnWczytajClick(QObject*)
{
    const QString ident = Ident(*Engine->Sprzedawcy);
    // Without a current seller or without a document editor the button does nothing.
    if (ident.isEmpty() || !Uslugi().edytor)
        return;
    Uslugi().edytor->ZastosujSprzedawce(ident);
}

void TForm_MainFaktury::pnWczytajKontrahentaClick(QObject*)
{
    const QString ident = Ident(*Engine->Kontrahenci);
    // Choosing the contractor the document already has is skipped, so WybierzKontrahenta runs only
    // for a real change.
    if (ident.isEmpty() || !Uslugi().edytor || ident == Uslugi().edytor->Kontrahent())
        return;
    Uslugi().edytor->WybierzKontrahenta(ident);
}

void TForm_MainFaktury::btnDoFakturyClick(QObject*)
{
    TDBGrid* siatka = SiatkaTowarow();
    k7::db::Query& L = *Engine->L_Towary;
    if (!L.isActive() || L.isEmpty() || !Uslugi().edytor)
        return;
    // The row under the cursor joins the selection, so the button works without any row marked
    // beforehand.
    siatka->setCurrentRowSelected(true);
    QStringList identy;
    // The identifiers are collected first and added afterwards, so adding cannot disturb the
    // bookmarks still to be visited. Each gotoBookmark moves the list, and the identifier is then
    // read from the table, which must have followed it through LTowaryAfterScroll.
    for (const k7::db::Bookmark& b : siatka->selectedBookmarks()) {
        L.gotoBookmark(b);
        identy << Ident(*Engine->Towary);
    }
    for (const QString& ident : identy) {
        Uslugi().edytor->DodajTowar(ident);
    }
}

// ================================================================= deleting and restoring

void TForm_MainFaktury::SpeedButton20Click(QObject*)
{
    k7::db::Table& K = *Engine->Kontrahenci;
    if (!K.isActive() || K.isEmpty())
        return;
    // A new row not yet saved is simply dropped: there is nothing stored to delete, so no question
    // is asked.
    if (K.state() == k7::db::DataSetState::Insert) {
        K.cancel();
        return;
    }
    if (k7::messageBox(QStringLiteral("Pytanie"), QStringLiteral("Czy na pewno usunąć wybraną pozycję?"),
                       k7::MessageIcon::Question, k7::MessageButton::Yes | k7::MessageButton::No,
                       k7::MessageButton::No) != k7::MessageButton::Yes)
        return;
    try {
        // Any table that names the contractor keeps it: documents, notes, purchases, book entries, groups.
        const QString ident = Ident(K);
        if (!CzyUzywany(*Engine->DB, Kartoteka::Kontrahent, ident)) {
            K.remove();
        } else {
            k7::messageBox(
                QStringLiteral("Uwaga"),
                QStringLiteral("Istnieją faktury z tym kontrahentem. Kontrahent nie może zostać usunięty, "
                               "będzie jedynie niewidoczny !"),
                k7::MessageIcon::Warning, k7::MessageButton::Ok);
            // The row stays for the documents that name it; the mark takes it out of the list,
            // whose query asks for Usuniety=0.
            K.edit();
            K.fieldByName(QStringLiteral("USUNIETY"))->setAsInteger(1);
            K.post();
        }
        // The list is a separate query and shows the removal or the mark only after it is run
        // again.
        OtworzPonownie(*Engine->L_Kontrahenci);
    } catch (const std::exception& e) {
        // If post fails the table is still in edit state; cancel brings it back to browsing before
        // the message appears.
        if (K.state() != k7::db::DataSetState::Browse)
            K.cancel();
        k7::messageBox(QStringLiteral("Uwaga"), QStringLiteral("Wystąpił błąd podczas usuwania kontrahenta."),
                       k7::MessageIcon::Warning, k7::MessageButton::Ok);
        ObslugaWyjatku(this, QStringLiteral("btnUsunClick()"), e, false);
    }
}

void TForm_MainFaktury::btnNav06Click(QObject*)
{
    k7::db::Table& S = *Engine->Sprzedawcy;
    if (!S.isActive() || S.isEmpty())
        return;
    // As with contractors, deleting during an insert only abandons the new row.
    if (S.state() == k7::db::DataSetState::Insert) {
        S.cancel();
        return;
    }
    if (k7::messageBox(QString(), QStringLiteral("Czy na pewno usunąć wybraną pozycję?"),
                       k7::MessageIcon::Question, k7::MessageButton::Yes | k7::MessageButton::No,
                       k7::MessageButton::No) != k7::MessageButton::Yes)
        return;
    try {
        // A seller that any document, note, purchase or book entry names stays.
        if (CzyUzywany(*Engine->DB, Kartoteka::Sprzedawca, Ident(S))) {
            // A contractor in use is hidden, but a seller in use is refused: the handler returns
            // with the table and the list unchanged.
            k7::messageBox(
                QString(),
                QStringLiteral("Istnieją faktury z tym sprzedawcą. Sprzedawca nie może zostać usuniety !"),
                k7::MessageIcon::None, k7::MessageButton::Ok);
            return;
        }
        S.remove();
        OtworzPonownie(*Engine->L_Sprzedawcy);
    } catch (const std::exception& e) {
        k7::messageBox(QStringLiteral("Uwaga"), QStringLiteral("Wystąpił błąd podczas usuwania sprzedawcy."),
                       k7::MessageIcon::Warning, k7::MessageButton::Ok);
        ObslugaWyjatku(this, QStringLiteral("btnUsunClick()"), e, false);
    }
}

void TForm_MainFaktury::SpeedButton26Click(QObject*)
{
    TDBGrid* siatka = SiatkaTowarow();
    k7::db::Table& T = *Engine->Towary;
    k7::db::Query& L = *Engine->L_Towary;
    if (!L.isActive())
        return;
    // Makes sure the cursor's row is part of the selection before the rows are counted for the
    // question.
    siatka->setCurrentRowSelected(true);
    if (!T.isActive() || T.isEmpty())
        return;
    if (T.state() == k7::db::DataSetState::Insert) {
        T.cancel();
        return;
    }
    // The selection is copied before the question, so the count shown and the rows deleted are the
    // same. Three rows ask "Czy na pewno usunąć 3 wybrane pozycje ?".
    const QList<k7::db::Bookmark> wybrane = siatka->selectedBookmarks();
    if (k7::messageBox(QString(), kartoteki::PytanieUsun(int(wybrane.size())), k7::MessageIcon::Question,
                       k7::MessageButton::Yes | k7::MessageButton::No,
                       k7::MessageButton::No) != k7::MessageButton::Yes)
        return;
    try {
        // Bookmarks belong to the list, while rows are removed from the table, so the identifiers
        // link the two. All are read before the first removal; one the table no longer holds is
        // passed over.
        QStringList identy;
        for (const k7::db::Bookmark& b : wybrane) {
            L.gotoBookmark(b);
            identy << Ident(L);
        }
        for (const QString& ident : identy)
            if (T.locate(QStringLiteral("IDENT"), ident))
                T.remove();
        // The marks refer to rows of the old result, so they are cleared before the query is run
        // again.
        siatka->clearSelectedRows();
        OtworzPonownie(L);
    } catch (const std::exception& e) {
        ObslugaWyjatku(this, QStringLiteral("btnUsunClick()"), e, true);
    }
}

void TForm_MainFaktury::btnPrzywrocClick(QObject*)
{
    {
        TDlg_Przywroc dlg(this);
        dlg.exec();
    }
    // The dialog is already destroyed at this point. The table is refreshed only when it is open
    // and has rows, and then the list is run again so that restored contractors reappear.
    if (Engine->Kontrahenci->isActive() && !Engine->Kontrahenci->isEmpty())
        Engine->Kontrahenci->refresh();
    OtworzPonownie(*Engine->L_Kontrahenci);
}

// ================================================================= refresh and favourites

void TForm_MainFaktury::SpeedButton19Click(QObject*)
{
    Engine->L_Kontrahenci->refresh();
    {
        // Refilling the box is no choice of the user: the favourite stays.
        const QSignalBlocker cisza(cbUlubionyKontrahent);
        Uslugi().edytor->WczytajKontrahentow(cbUlubionyKontrahent);
        // "<brak>" goes in after the filling so that it stands first. The remembered favourite is
        // then written back into the edit line.
        cbUlubionyKontrahent->insertItem(0, QStringLiteral("<brak>"));
        cbUlubionyKontrahent->setEditText(UlubionyKontrahent);
    }
    Engine->L_Kontrahenci->refresh();
}

void TForm_MainFaktury::SpeedButton21Click(QObject*)
{
    Engine->L_Towary->refresh();
    {
        // Without the blocker, filling the box could run cbUlubionyTowarChange and overwrite
        // UlubionyTowar with whatever text stood there for a moment.
        const QSignalBlocker cisza(cbUlubionyTowar);
        Uslugi().edytor->WczytajTowary(cbUlubionyTowar);
        cbUlubionyTowar->insertItem(0, QStringLiteral("<brak>"));
        cbUlubionyTowar->setEditText(UlubionyTowar);
    }
    Engine->L_Towary->refresh();
}

void TForm_MainFaktury::btnNav09Click(QObject*)
{
    Engine->L_Sprzedawcy->refresh();
}

void TForm_MainFaktury::cbUlubionyKontrahentChange(QObject*)
{
    // The text is kept as shown, so choosing the top entry stores "<brak>" itself, not an empty
    // string.
    UlubionyKontrahent = cbUlubionyKontrahent->currentText();
}

void TForm_MainFaktury::cbUlubionyTowarChange(QObject*)
{
    UlubionyTowar = cbUlubionyTowar->currentText();
}

// ================================================================= search dialogs

namespace {

// dlg is a reference to the caller's pointer, so a dialog made here is kept there and the next
// search uses it again. Each of the three lists has its own pointer.
void PokazSzukanie(TForm_MainFaktury* o, TDlg_Find*& dlg, TDlg_Find::Rodzaj rodzaj)
{
    try {
        if (!dlg)
            dlg = new TDlg_Find(o, rodzaj);
        // Set before exec, because exec returns only when the dialog closes and code running
        // meanwhile has to see the flag.
        o->dialog_szukania = true;
        dlg->exec();
    } catch (...) {
    }
}

} // namespace

void TForm_MainFaktury::btnSzukajClick(QObject*)
{
    PokazSzukanie(this, Dlg_Find_Sprzedawcy, TDlg_Find::Rodzaj::Sprzedawcy);
}

void TForm_MainFaktury::pnSzukajKontrahentaClick(QObject*)
{
    PokazSzukanie(this, Dlg_Find_Kontrahenci, TDlg_Find::Rodzaj::Kontrahenci);
}

void TForm_MainFaktury::pnSzukajTowaryClick(QObject*)
{
    PokazSzukanie(this, Dlg_Find_Towary, TDlg_Find::Rodzaj::Towary);
}

// ================================================================= groups

void TForm_MainFaktury::btnGrupyClick(QObject*)
{
    // The menu opens under the button: its lower left corner, (0, height), is converted to screen
    // coordinates, which popup expects.
    PopupMenu_GrupyKontrahentow->popup(btnGrupy->mapToGlobal(QPoint(0, btnGrupy->height())));
}

void TForm_MainFaktury::pnGrupyTowarowClick(QObject*)
{
    PopupMenu_GrupyTowarow->popup(pnGrupyTowarow->mapToGlobal(QPoint(0, pnGrupyTowarow->height())));
}

void TForm_MainFaktury::MenuItem1Click(QObject*)
{
    // The new row must exist before the dialog opens, since the dialog edits the current row and
    // does not create one.
    Engine->GrupyK->append();
    TDlg_Grupa dlg(this, Rodzina::Kontrahenci);
    dlg.exec();
}

void TForm_MainFaktury::Nowagrupa1Click(QObject*)
{
    // The goods groups have their own table; the row appended here and the Rodzina passed below
    // must belong to the same family.
    Engine->GrupyT->append();
    TDlg_Grupa dlg(this, Rodzina::Towary);
    dlg.exec();
}

void TForm_MainFaktury::MenuItem2Click(QObject*)
{
    try {
        // Each family keeps its own list window, built on first use, because the family is fixed
        // in the constructor.
        if (!Form_Grupy_Arch_Kontr)
            Form_Grupy_Arch_Kontr = new TForm_Grupy_Arch(this, Rodzina::Kontrahenci);
        Form_Grupy_Arch_Kontr->exec();
    } catch (...) {
    }
}

void TForm_MainFaktury::Zbi1Click(QObject*)
{
    try {
        if (!Form_Grupy_Arch_Towary)
            Form_Grupy_Arch_Towary = new TForm_Grupy_Arch(this, Rodzina::Towary);
        Form_Grupy_Arch_Towary->exec();
    } catch (...) {
    }
}

void TForm_MainFaktury::btnPrzydzielClick(QObject*)
{
    k7::db::Table& K = *Engine->Kontrahenci;
    // Groups are assigned to a stored contractor, so a pending insert or edit is posted first. Any
    // answer but Yes leaves it open and the window is not shown.
    if (K.isActive() && K.state() != k7::db::DataSetState::Browse) {
        if (k7::messageBox(
                QStringLiteral("Pytanie"),
                QStringLiteral("Aby przydzielić kontrahenta do grupy wprowadzone/zmienione dane muszą "
                               "zostać zapamiętane. Czy chcesz teraz potwierdzić dokonane zmiany ?"),
                k7::MessageIcon::Question,
                k7::MessageButton::Yes | k7::MessageButton::No) != k7::MessageButton::Yes)
            return;
        // This stands outside the try block: if saving fails, the exception reaches the caller and
        // the group window does not open.
        K.post();
    }
    try {
        if (!Form_Grupy_Przydziel_Kontr)
            Form_Grupy_Przydziel_Kontr = new TForm_Grupy_Przydziel(this, Rodzina::Kontrahenci);
        Form_Grupy_Przydziel_Kontr->exec();
    } catch (...) {
    }
}

void TForm_MainFaktury::pnPrzydzielGrupyTowarowClick(QObject*)
{
    try {
        // Unlike the contractors' window, this one is built anew for each call and destroyed on
        // return.
        TForm_Grupy_Przydziel okno(this, Rodzina::Towary);
        okno.exec();
    } catch (...) {
    }
}
