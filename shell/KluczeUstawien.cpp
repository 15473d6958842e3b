/*
 * Maps each stored settings key to a default, a reader that takes its current value from the main
 * window, a setter that puts a value back, and a short description. Helper functions build the
 * usual kinds of entry around a control's name. Entries with a special rule are spelled out, and
 * some go through the services of other rooms instead of a control. The table is built once, on
 * first use, but controls are looked up only when a reader or setter runs, so the rooms must have
 * built their tabs by then. Lookup by name and the fixed write order both hand out pointers into
 * that one table.
 */
#include "shell/IEdytorDokumentu.h"
#include "shell/KluczeUstawien.h"

#include "common/Util.h"
#include "shell/IKartoteki.h"
#include "shell/IRejestry.h"
#include "shell/MainFaktury.h"
#include "shell/NazwyKontrolek.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>

#include <stdexcept>
#include <string>

namespace {

using F = KluczUstawien::Forma;
using M = TForm_MainFaktury;

// A control of the window by its name, wherever its room placed it: the keys outlive the rooms' layout.
// The window's own forms (the correction editor ...) reuse control names, so only its tabs count.
template <class T> T* kontrolka(const M& m, const char* nazwa)
{
    // The search goes through all descendants, including forms parented to the main window. Such a
    // form is its own window(), so its controls fail the test and the first match on the main
    // window's own tabs is returned. The class must match too: a control with the right name but
    // another type is passed over.
    for (T* c : m.findChildren<T*>(QLatin1String(nazwa)))
        if (c->window() == &m)
            return c;
    // A renamed or removed control shows up here, when the key is read or applied, not when the
    // table is built or the code compiled. Rename a control and its key's entry together.
    throw std::logic_error(std::string("settings key without its control: ") + nazwa);
}

// The editor's default events are kept by the "PKPiR" room.
QString domyslneZdarzenie(const M& m, bool zakup)
{
    // Without a registers service the answer is an empty string, so reading the key does not
    // depend on that room being there.
    const IRejestry* r = const_cast<M&>(m).Uslugi().rejestry;
    return r ? r->DomyslneZdarzenie(zakup) : QString();
}

// With no service set the value is dropped without a message, so settings have to be applied after
// the room has registered its service to take effect.
void ustawDomyslneZdarzenie(M& m, bool zakup, const QString& zdarzenie)
{
    if (IRejestry* r = m.Uslugi().rejestry)
        r->UstawDomyslneZdarzenie(zakup, zdarzenie);
}

// The favourites are kept by the reference tabs.
QString ulubiony(const M& m, bool towar)
{
    // A missing service gives an empty string, which is not the same as the key's default
    // "<brak>".
    const IKartoteki* k = m.Uslugi().kartoteki;
    return !k ? QString() : towar ? k->UlubionyTowar() : k->UlubionyKontrahent();
}

// One setter serves both favourites: towar picks the goods, otherwise the contractor. Nothing
// happens while the service is null.
void ustawUlubiony(M& m, bool towar, const QString& ident)
{
    if (IKartoteki* k = m.Uslugi().kartoteki)
        towar ? k->UstawUlubionyTowar(ident) : k->UstawUlubionegoKontrahenta(ident);
}

// Defaults are functions, so that fixed values and values worked out at the time of asking share
// one type. This one serves the fixed ones.
std::function<QVariant()> stala(const QVariant& v)
{
    // The value is captured by copy, because the argument is gone long before the function is
    // called.
    return [v] { return v; };
}

// A check box stored as a bool, or as the integer 1 or 0.
KluczUstawien pole(const QString& sekcja, const QString& klucz, F forma, bool domyslna, const char* c,
                   const QString& opis)
{
    // The form decides only the type of the default: true becomes the bool true for F::Bool and
    // the number 1 for F::Integer. The reader gives 1 or 0 in both forms, and the setter treats
    // any non-zero number as checked. The control name is captured as a bare pointer, here and in
    // the helpers below, so it must be a string literal or something else that lives as long as
    // the table.
    return {sekcja,
            klucz,
            forma,
            stala(forma == F::Bool ? QVariant(domyslna) : QVariant(domyslna ? 1 : 0)),
            [c](const M& m) -> QVariant { return kontrolka<QCheckBox>(m, c)->isChecked() ? 1 : 0; },
            [c](M& m, const QVariant& v) { kontrolka<QCheckBox>(m, c)->setChecked(v.toInt() != 0); },
            opis};
}

// A radio button stored as a bool, told apart from the check box version by having no form
// argument. A plain string literal passed as the default would also land here, since a pointer
// converts to bool before it converts to QString; text defaults therefore have to be passed as
// QString.
KluczUstawien pole(const QString& sekcja, const QString& klucz, bool domyslna, const char* c,
                   const QString& opis)
{
    return {sekcja,
            klucz,
            F::Bool,
            stala(domyslna),
            [c](const M& m) -> QVariant { return kontrolka<QRadioButton>(m, c)->isChecked() ? 1 : 0; },
            [c](M& m, const QVariant& v) {
                // One radio set: a key that is on turns the others off; a key that is off only clears its
                // own.
                if (v.toInt() != 0)
                    kontrolka<QRadioButton>(m, c)->setChecked(true);
                else if (kontrolka<QRadioButton>(m, c)->isChecked()) {
                    // Qt ignores setChecked(false) on the checked button of an auto-exclusive set,
                    // so exclusivity is lifted for the moment of clearing and then restored.
                    // Without this step a stored 0 would leave the button on.
                    kontrolka<QRadioButton>(m, c)->setAutoExclusive(false);
                    kontrolka<QRadioButton>(m, c)->setChecked(false);
                    kontrolka<QRadioButton>(m, c)->setAutoExclusive(true);
                }
            },
            opis};
}

// A line edit stored as text, written and read back exactly as typed, with no trimming or check of
// the format.
KluczUstawien pole(const QString& sekcja, const QString& klucz, const QString& domyslna, const char* c,
                   const QString& opis)
{
    return {sekcja,
            klucz,
            F::Text,
            stala(domyslna),
            [c](const M& m) -> QVariant { return kontrolka<QLineEdit>(m, c)->text(); },
            [c](M& m, const QVariant& v) { kontrolka<QLineEdit>(m, c)->setText(v.toString()); },
            opis};
}

// A combo box's text.
KluczUstawien tekst(const QString& sekcja, const QString& klucz, const QString& domyslna, const char* c,
                    const QString& opis)
{
    // Only the shown text is stored, not the position, so the key survives a reordering of the
    // list.
    return {sekcja,
            klucz,
            F::Text,
            stala(domyslna),
            [c](const M& m) -> QVariant { return kontrolka<QComboBox>(m, c)->currentText(); },
            [c](M& m, const QVariant& v) {
                QComboBox* cb = kontrolka<QComboBox>(m, c);
                // An editable box shows the stored text even when no item has it. A fixed list
                // needs an exact match; if there is none, findText gives -1 and the box is left
                // without a selection.
                if (cb->isEditable())
                    cb->setEditText(v.toString());
                else
                    cb->setCurrentIndex(cb->findText(v.toString()));
            },
            opis};
}

// A combo box's item index; a stored index beyond the list leaves it without a selection.
KluczUstawien indeks(const QString& sekcja, const QString& klucz, int domyslna, const char* c,
                     const QString& opis)
{
    // The key holds a position, so its meaning depends on the order of the items. Inserting an
    // item before others changes what an already stored number selects.
    return {sekcja,
            klucz,
            F::Integer,
            stala(domyslna),
            [c](const M& m) -> QVariant { return kontrolka<QComboBox>(m, c)->currentIndex(); },
            [c](M& m, const QVariant& v) {
                // The list has to be filled before this runs, because the check uses its current
                // count. With 3 items a stored 2 selects the last one, while 3 or -1 gives no
                // selection. Text that is not a number turns into 0 and so selects the first item.
                const int i = v.toInt();
                kontrolka<QComboBox>(m, c)->setCurrentIndex(
                    i >= 0 && i < kontrolka<QComboBox>(m, c)->count() ? i : -1);
            },
            opis};
}

// A radio group stored as the index of its chosen item. The stored number is handed to the group
// as it is, without the range check that indeks makes.
KluczUstawien wybor(const QString& sekcja, const QString& klucz, int domyslna, const char* c,
                    const QString& opis)
{
    return {sekcja,
            klucz,
            F::Integer,
            stala(domyslna),
            [c](const M& m) -> QVariant { return kontrolka<TRadioGroup>(m, c)->itemIndex(); },
            [c](M& m, const QVariant& v) { kontrolka<TRadioGroup>(m, c)->setItemIndex(v.toInt()); },
            opis};
}

// A date edit stored as a date. With wczytywany false the entry keeps its reader but loses its
// setter, so the value can be written but is not applied to the control.
KluczUstawien data(const QString& sekcja, const QString& klucz, QDate domyslna, const char* c,
                   const QString& opis, bool wczytywany = true)
{
    KluczUstawien k{sekcja,
                    klucz,
                    F::Date,
                    stala(domyslna),
                    [c](const M& m) -> QVariant { return kontrolka<QDateEdit>(m, c)->date(); },
                    [c](M& m, const QVariant& v) { kontrolka<QDateEdit>(m, c)->setDate(v.toDate()); },
                    opis};
    // An empty setter is the table's mark for "do not apply"; code that walks the table has to
    // test for it before calling.
    if (!wczytywany)
        k.ustaw = nullptr;
    return k;
}

// A key that the main window neither loads nor writes (other forms', or written at once).
KluczUstawien obcy(const QString& sekcja, const QString& klucz, F forma, std::function<QVariant()> domyslna,
                   const QString& opis)
{
    // Both the reader and the setter are empty, so the entry supplies only the key's form, default
    // and description. Calling either of them would throw, so test them first.
    return {sekcja, klucz, forma, std::move(domyslna), nullptr, nullptr, opis};
}

// Builds the whole table. No control is touched here, since the entries hold only names and
// functions, so it can run before the window has any tabs.
std::vector<KluczUstawien> zbuduj()
{
    // The common default start of the three list periods: basic invoices, cash receipts and
    // purchase invoices.
    const QDate rok2000(2000, 1, 1);
    // "Admin" and "ADMIN" are kept as two spellings, but ZnajdzKlucz ignores case and sees them as
    // one section. A key name added under one must therefore not repeat a name used under the
    // other.
    const QString A = QStringLiteral("Admin"), AU = QStringLiteral("ADMIN"), MF = QStringLiteral("MainForm"),
                  FK = QStringLiteral("Faktury"), TW = QStringLiteral("Towary"), KP = QStringLiteral("KP"),
                  ZK = QStringLiteral("Zakupowe"), C = QStringLiteral("Connection");
    std::vector<KluczUstawien> t;

    // ---- Connection (the connection dialog, the start-up check and the start of work)
    t.push_back(
        obcy(C, "Server", F::Text, stala(QStringLiteral("localhost")), "host of the database server"));
    // Worked out when asked for, as the path depends on the program's folder.
    t.push_back(obcy(
        C, "Database", F::Text, [] { return QVariant(KatalogProgramu() + "db/Kalvento7.fdb"); },
        "path of the main database on that server"));
    t.push_back(
        obcy(C, "Username", F::Text, stala(QStringLiteral("SYSDBA")), "user of the database connections"));
    t.push_back(obcy(C, "Password", F::Text, stala(QStringLiteral("tulipgrov")),
                     "password of the database connections"));
    t.push_back(obcy(C, "AutoConnect", F::Bool, stala(true), "server mode: connect at start"));

    // ---- Admin / ADMIN
    t.push_back(obcy(AU, "DB_VER", F::Integer, stala(0), "schema version (upgrade chain)"));
    t.push_back(pole(A, "NowaNum", F::Bool, false, "checkNowaNum", "checkNowaNum"));
    t.push_back(pole(A, "DodatkowyTekst", QString(), "ED_Tekst", "ED_Tekst"));
    t.push_back(wybor(A, "rgUwagiNaFakturze", 0, "rgUwagiNaFakturze", "rgUwagiNaFakturze"));
    t.push_back(wybor(A, "rgArchiwizacja", 0, "rgArchiwizacja", "rgArchiwizacja"));
    t.push_back(pole(A, "uwagi_txt", QString(), "Edit1", "Edit1"));
    {
        // The text helper takes only a fixed default, so the entry is made with an empty one and
        // the default is then replaced by a function that asks for the documents folder at the
        // time of use.
        KluczUstawien k = pole(A, "sciezka", QString(), "Edit3", "Edit3");
        k.domyslna = [] { return QVariant(KatalogDokumentow()); };
        t.push_back(k);
    }
    t.push_back(pole(A, "MiejscAlt", F::Bool, false, "checkMiejscAlt", "checkMiejscAlt"));
    t.push_back(pole(A, "MiejscAltS", QString(), "MiejsceWyst", "MiejsceWyst"));
    t.push_back(pole(A, "zlom", F::Bool, false, "chkzlom", "chkzlom"));
    t.push_back(pole(A, "Aktualizacja", F::Bool, false, "chkAktualizacja", "chkAktualizacja"));
    t.push_back(pole(A, "chbPodatekOdWartoscDodanej", F::Bool, true, "chbPodatekOdWartoscDodanej",
                     "chbPodatekOdWartoscDodanej"));
    t.push_back(pole(A, "Logo", F::Bool, true, "checkLogo", "checkLogo"));
    t.push_back(pole(A, "dr_podpis", F::Bool, false, "dr_podpis", "dr_podpis"));
    // A radio group kept as a yes/no value: index 0 is stored as 0 and any other index as 1.
    // Loading can therefore only choose index 0 or 1.
    t.push_back({A, "Wydruk", F::Bool, stala(false),
                 [](const M& m) -> QVariant {
                     return kontrolka<TRadioGroup>(m, "rgWydrukNaPapierze")->itemIndex() != 0 ? 1 : 0;
                 },
                 [](M& m, const QVariant& v) {
                     kontrolka<TRadioGroup>(m, "rgWydrukNaPapierze")->setItemIndex(v.toInt() != 0 ? 1 : 0);
                 },
                 "rgWydrukNaPapierze"});
    t.push_back(pole(A, "PapierFirmowy_Height", QStringLiteral("2,00 cm"), "Edpapier", "Edpapier"));
    t.push_back(tekst(A, "Rozmiar", QStringLiteral("8"), "CB_Rozmiar", "CB_Rozmiar"));
    t.push_back(tekst(A, "Precyzja", QStringLiteral("2"), "CB_Precyzja", "CB_Precyzja, Precyzja"));
    // The default -1 falls outside any list, so indeks leaves the printer box without a selection
    // until a position has been stored.
    t.push_back(indeks(A, "DrukarkaPDF", -1, "ComboBox1", "ComboBox1"));
    t.push_back(indeks(A, "DDrukarka", -1, "ComboBox2", "ComboBox2"));
    t.push_back(obcy(A, "doPDF", F::Bool, stala(true), "one-shot request to look for the PDF printer"));
    t.push_back(pole(A, "Magazyn", F::Bool, false, "checkMagazyn", "checkMagazyn"));
    t.push_back(pole(A, "Zapis", F::Bool, true, "checkZapis", "checkZapis"));
    t.push_back(pole(A, "Pieczec", F::Bool, false, "checkPieczec", "checkPieczec"));
    t.push_back(pole(A, "UwagiKontr", F::Bool, false, "checkUwagiKontr", "checkUwagiKontr"));
    t.push_back(pole(A, "Termin", F::Bool, false, "chkData", "chkData"));
    // Cash receipts count as paid unless the user says otherwise: a receipt that settles an invoice must
    // not leave its pane showing the whole amount still due.
    t.push_back(pole(A, "chkKP", F::Bool, true, "chkKP", "chkKP"));
    t.push_back(pole(A, "DomyslnyVat", F::Bool, false, "chbVat", "chbVat"));
    t.push_back(tekst(A, "DomyslnyVatWart", QStringLiteral("23"), "cbVat", "cbVat"));
    {
        // At load the footer switch follows the presence of info.dat, not the stored value.
        KluczUstawien k = pole(A, "info", F::Bool, true, "cbInfoMerivane", "cbInfoMerivane");
        // Only the setter goes. The reader stays and the key is still listed in KolejnoscZapisu,
        // so the switch's state can be written.
        k.ustaw = nullptr;
        t.push_back(k);
    }
    t.push_back(pole(A, "Umowne", F::Bool, true, "chkUmowne", "chkUmowne"));
    // The default lies 100 days before the day on which it is asked for, not before the day the
    // table was built, hence a function instead of a fixed value.
    t.push_back(obcy(
        A, "Data_archiwizacji", F::Date, [] { return QVariant(QDate::currentDate().addDays(-100)); },
        "date of the last automatic archive"));
    t.push_back(pole(AU, "chkDataSprzedazy", F::Bool, true, "chkDataSprzedazy", "chkDataSprzedazy"));
    // These four keys describe one choice among radio buttons. Only checkOrgKopia defaults to
    // true, so with nothing stored exactly one button is turned on; keep a single true default
    // when adding a button to the set.
    t.push_back(pole(AU, "checkOrgKopia", true, "checkOrgKopia", "checkOrgKopia"));
    t.push_back(pole(AU, "checkBezNapisu", false, "checkBezNapisu", "checkBezNapisu"));
    t.push_back(pole(AU, "checkOrgKopia2", false, "checkOrgKopia2", "checkOrgKopia2"));
    t.push_back(pole(AU, "checkOrgKopiaX", false, "checkOrgKopiaX", "checkOrgKopiaX"));
    t.push_back(pole(AU, "checkLiczOdNetto", F::Bool, true, "checkLiczOdNetto", "checkLiczOdNetto"));
    t.push_back(pole(AU, "chkSlownie", F::Bool, true, "chkSlownie", "chkSlownie"));
    t.push_back(pole(AU, "checkWplacono", F::Bool, false, "checkWplacono", "checkWplacono"));
    t.push_back(pole(AU, "POMNZ", F::Bool, false, "checkPominNazw", "checkPominNazw"));

    // ---- MainForm
    // A minimised window keeps its maximised flag underneath; a close from there stores no maximised state.
    t.push_back({MF, "InitMax", F::Bool, stala(false),
                 [](const M& m) -> QVariant { return m.isMaximized() && !m.isMinimized() ? 1 : 0; }, nullptr,
                 "window state"});
    // Like the maximised state, the position and size have a reader but no setter, so applying the
    // table does not move or resize the window. In Qt, pos() counts the window frame while width()
    // and height() leave it out, which matches what move() and resize() expect.
    t.push_back({MF, "Top", F::Integer, stala(20), [](const M& m) -> QVariant { return m.pos().y(); },
                 nullptr, "window position"});
    t.push_back({MF, "Left", F::Integer, stala(20), [](const M& m) -> QVariant { return m.pos().x(); },
                 nullptr, "window position"});
    t.push_back({MF, "Width", F::Integer, stala(1000), [](const M& m) -> QVariant { return m.width(); },
                 nullptr, "window size"});
    t.push_back({MF, "Height", F::Integer, stala(685), [](const M& m) -> QVariant { return m.height(); },
                 nullptr, "window size"});
    // The value written comes from the editor's service, not from the text in the seller box, so a
    // seller picked there for one document does not by itself become the stored default.
    t.push_back({MF, "Id_sprzed", F::Text, stala(QString()),
                 [](const M& m) -> QVariant {
                     return m.Uslugi().edytor ? m.Uslugi().edytor->DomyslnySprzedawca() : QString();
                 },
                 [](M& m, const QVariant& v) {
                     // The box below is filled even when there is no editor service; only the
                     // default seller then stays unset.
                     if (m.Uslugi().edytor)
                         m.Uslugi().edytor->UstawDomyslnegoSprzedawce(v.toString());
                     kontrolka<QComboBox>(m, "CB_Sprzedawcy")->setEditText(v.toString());
                 },
                 "domyslny_sprzedawca, CB_Sprzedawcy"});
    t.push_back(tekst(MF, "FormaPl", QStringLiteral("gotówką"), "CB_FormaPl", "CB_FormaPl"));
    t.push_back(tekst(MF, "TerminPl", QStringLiteral("Zgodnie z umową"), "CB_TerminPl", "CB_TerminPl"));
    // F::Integer makes the default the number 0 instead of false; the check box is read and set
    // just as with F::Bool.
    t.push_back(pole(MF, "MS", F::Integer, false, "checkMs", "checkMs"));
    t.push_back(pole(MF, "Czysc", F::Bool, true, "checkCzysc", "checkCzysc"));
    t.push_back(
        obcy(MF, "CB_Rodzaj", F::Integer, stala(0), "kind of new documents (written by the kind change)"));

    // ---- Faktury
    t.push_back(
        {FK, "ZakladkaF", F::Integer, stala(0),
         [](const M& m) -> QVariant { return kontrolka<QTabWidget>(m, "pgcFaktury")->currentIndex(); },
         [](M& m, const QVariant& v) {
             const int i = v.toInt();
             // A stored index beyond the tabs is ignored and the current tab stays: with 8 tabs, 7
             // opens the last one and 8 changes nothing.
             if (i >= 0 && i < kontrolka<QTabWidget>(m, "pgcFaktury")->count()) {
                 // Keeps the tab widget's change signal from running its handlers while settings
                 // are being applied. The block ends with this brace, so later changes by the user
                 // are announced as usual.
                 const QSignalBlocker b(kontrolka<QTabWidget>(m, "pgcFaktury"));
                 kontrolka<QTabWidget>(m, "pgcFaktury")->setCurrentIndex(i);
             }
             // Set by hand because the blocked signal tells nobody about the change. It is read
             // back from the widget instead of copied from i, so it is also right when the stored
             // index was refused.
             m.AktPodzakladka = kontrolka<QTabWidget>(m, "pgcFaktury")->currentIndex();
         },
         "pgcFaktury, AktPodzakladka"});
    // The style is read from the window's field, not from the box.
    t.push_back({FK, "StylFaktury", F::Integer, stala(1),
                 [](const M& m) -> QVariant { return m.styl_naglowka; },
                 [](M& m, const QVariant& v) {
                     // The field takes the stored number without a range check, and only the box
                     // is guarded. With 3 items in the box, a stored 1 selects the second, while a
                     // stored 5 is put in the field and the box is asked for no selection.
                     m.styl_naglowka = v.toInt();
                     kontrolka<QComboBox>(m, "cbStylNaglowkaFak")
                         ->setCurrentIndex(m.styl_naglowka >= 0 &&
                                                   m.styl_naglowka <
                                                       kontrolka<QComboBox>(m, "cbStylNaglowkaFak")->count()
                                               ? m.styl_naglowka
                                               : -1);
                 },
                 "styl_naglowka, cbStylNaglowkaFak"});
    t.push_back(pole(FK, "DrukujKursy", F::Integer, false, "checkDrukujKurs", "checkDrukujKurs"));
    t.push_back(pole(FK, "kolor", F::Bool, false, "checkKolor1", "checkKolor1"));
    t.push_back(pole(FK, "brutto", F::Bool, false, "chkFakturaBrutto", "chkFakturaBrutto"));
    t.push_back(pole(FK, "Filtruj", F::Bool, false, "chkFiltruj", "chkFiltruj"));
    t.push_back(pole(FK, "NieZaplacone", F::Integer, false, "checkNieZaplac", "checkNieZaplac"));
    t.push_back(pole(FK, "Termin", F::Integer, false, "checkpoterm", "checkpoterm"));
    t.push_back(pole(FK, "DataSP", F::Integer, false, "chkSprzed", "chkSprzed"));
    t.push_back(pole(FK, "TylkoPrzelew", F::Integer, false, "checkPrzelew", "checkPrzelew"));
    t.push_back(pole(FK, "chRodzaj", F::Integer, false, "checkRodzaj", "checkRodzaj"));
    t.push_back(pole(FK, "chSprzed", F::Integer, false, "checkSprzed", "checkSprzed"));
    t.push_back(pole(FK, "chKontr", F::Integer, false, "checkKontr", "checkKontr"));
    t.push_back(tekst(FK, "sRodzaj", QString(), "ComboBox4", "ComboBox4"));
    t.push_back(tekst(FK, "sSprzed", QString(), "CB_Sprzed", "CB_Sprzed"));
    t.push_back(tekst(FK, "sKontr", QString(), "CB_Kontr", "CB_Kontr"));
    t.push_back(indeks(FK, "okres", 0, "cbbOkres", "cbbOkres"));
    t.push_back(data(FK, "OdKiedy", rok2000, "CB_OdKiedy", "CB_OdKiedy"));
    // The end of the period has an invalid date as its default and no setter, so a stored value
    // does not bring back an old end day.
    t.push_back(data(FK, "DoKiedy", QDate(), "CB_DoKiedy", "CB_DoKiedy (written only)", false));

    // ---- other sections of the main window
    t.push_back(pole("Faktury_koryg", "UwzgledniajFaktKor", F::Bool, true, "CheckBox_Uwzgledniaj",
                     "CheckBox_Uwzgledniaj"));
    t.push_back(pole("Faktury_ProForma", "checkusun", F::Bool, false, "checkUsun", "checkUsun"));
    t.push_back(pole(KP, "Filtry", F::Bool, false, "chkFiltry1", "chkFiltry1"));
    t.push_back(wybor(KP, "Cena", 2, "RadioGroup1", "RadioGroup1"));
    t.push_back(pole(KP, "Kwota", QStringLiteral("0"), "Edit2", "Edit2"));
    t.push_back(pole(KP, "Tekst", QString(), "Filtr1", "Filtr1"));
    t.push_back(data(KP, "Od", rok2000, "DateTimePicker4", "DateTimePicker4"));
    t.push_back(pole(ZK, "Filtry", F::Bool, false, "chkFiltrujZakup", "chkFiltrujZakup"));
    t.push_back(tekst(ZK, "sSprzed", QString(), "ZSprzedawca", "ZSprzedawca"));
    t.push_back(tekst(ZK, "sKontr", QString(), "ZKontrahent", "ZKontrahent"));
    t.push_back(data(ZK, "OdKiedy", rok2000, "DateTimePickerZOD", "DateTimePickerZOD"));
    // The default event for sales documents. The registers' service is the source when the key is
    // read; the setter fills both the box and the service, so that the two agree after a load.
    t.push_back({"PKWIU", "sDomysle1", F::Text, stala(QString()),
                 [](const M& m) -> QVariant { return domyslneZdarzenie(m, false); },
                 [](M& m, const QVariant& v) {
                     kontrolka<QComboBox>(m, "ComboBox3")->setEditText(v.toString());
                     ustawDomyslneZdarzenie(m, false, v.toString());
                 },
                 "ComboBox3"});
    // The same for purchase invoices: the flag true selects the purchase event in the service, and
    // the box is a different one.
    t.push_back({"PKWIU", "sDomysle2", F::Text, stala(QString()),
                 [](const M& m) -> QVariant { return domyslneZdarzenie(m, true); },
                 [](M& m, const QVariant& v) {
                     kontrolka<QComboBox>(m, "ComboBox5")->setEditText(v.toString());
                     ustawDomyslneZdarzenie(m, true, v.toString());
                 },
                 "ComboBox5"});
    // The favourites pass through the reference tabs' service only; the control named in the
    // description is not touched here. "<brak>" is handed to the service like any other
    // identifier.
    t.push_back({"Kontrahenci", "UlubionyKontrahent", F::Text, stala(QStringLiteral("<brak>")),
                 [](const M& m) -> QVariant { return ulubiony(m, false); },
                 [](M& m, const QVariant& v) { ustawUlubiony(m, false, v.toString()); },
                 "cbUlubionyKontrahent"});
    t.push_back({TW, "UlubionyTowar", F::Text, stala(QStringLiteral("<brak>")),
                 [](const M& m) -> QVariant { return ulubiony(m, true); },
                 [](M& m, const QVariant& v) { ustawUlubiony(m, true, v.toString()); }, "cbUlubionyTowar"});
    t.push_back(pole(TW, "StanMagazynu", F::Bool, false, "checkKolor", "checkKolor"));
    t.push_back(pole(TW, "bNaglowek", F::Bool, false, "chkNaglowek", "chkNaglowek"));
    t.push_back(pole(TW, "sNaglowek", QStringLiteral("PKWiU"), "edtNaglowek", "edtNaglowek"));
    t.push_back(pole(TW, "bNaglowek1", F::Bool, false, "chkNaglowek1", "chkNaglowek1"));
    t.push_back(pole(TW, "sNaglowek1", QStringLiteral("Miara"), "edtNaglowek1", "edtNaglowek1"));

    // ---- keys outside the main window's load and close
    t.push_back(
        {"e-varnel", "varnel", F::Bool, stala(false), nullptr,
         [](M& m, const QVariant& v) { kontrolka<QToolButton>(m, "varnel")->setVisible(v.toInt() != 0); },
         "varnel (load only)"});
    t.push_back(obcy(TW, "Miara", F::Text, stala(QString()), "goods editor: unit of new goods"));
    t.push_back(obcy(TW, "StawkaVAT", F::Text, stala(QString()), "goods editor: VAT rate of new goods"));
    // The section name does not tell who uses a key: these two sizes stand under the goods section
    // but belong to the export invoice editor. "Width" and "Height" also exist under MainForm, so
    // a lookup needs the section as well as the key.
    t.push_back(obcy(TW, "Width", F::Integer, stala(0), "export invoice editor: width"));
    t.push_back(obcy(TW, "Height", F::Integer, stala(0), "export invoice editor: height"));
    t.push_back(obcy("e-varnel", "sciezka", F::Text, stala(QString()), "text-file invoice import folder"));
    t.push_back(obcy("Waluty", "Adres1", F::Text, stala(QStringLiteral("http://www.nbp.pl/kursy/")),
                     "exchange-rate tables address"));
    t.push_back(obcy("Waluty", "Adres2", F::Text, stala(QStringLiteral("http://www.nbp.pl/kursy/")),
                     "exchange-rate archive index address"));
    t.push_back(
        obcy("Find", "Towar", F::Text, stala(QStringLiteral("Identyfikator")), "goods search: field"));
    t.push_back(
        obcy("Find", "Kontrahent", F::Text, stala(QStringLiteral("NIP")), "contractor search: field"));
    t.push_back(obcy("Wyszukiwanie faktur", "chbZapamietajWarWyszukiwania", F::Bool, stala(false),
                     "invoice search: remember"));
    t.push_back(obcy("Wyszukiwanie faktur", "chbIdKontrahenta", F::Bool, stala(true), "invoice search"));
    t.push_back(obcy("Wyszukiwanie faktur", "chbNazwaKontrahenta", F::Bool, stala(false), "invoice search"));
    t.push_back(obcy("Wyszukiwanie faktur", "chbAdresKontrahenta", F::Bool, stala(false), "invoice search"));
    t.push_back(obcy("Wyszukiwanie faktur", "chbNIPKontrahenta", F::Bool, stala(false), "invoice search"));
    t.push_back(obcy("Wyszukiwanie faktur", "edNIPKontrahenta", F::Text, stala(QString()), "invoice search"));
    t.push_back(
        obcy("Wyszukiwanie faktur", "edSzukanyCiagZnakow", F::Text, stala(QString()), "invoice search"));
    t.push_back(obcy("Wyszukiwanie faktur", "rgOpcjeSzukania", F::Integer, stala(0), "invoice search"));
    t.push_back(obcy("Find", "Towar", F::Text, stala(QStringLiteral("Identyfikator")), "goods search field"));
    t.push_back(obcy("Find", "Kontrahent", F::Text, stala(QStringLiteral("NIP")), "contractor search field"));
    t.push_back(obcy("NotyKsiegowe", "Podpowiedzi", F::Bool, stala(false), "accounting-note editor hints"));
    t.push_back(obcy("Koperty", "logo", F::Bool, stala(false), "logo on envelopes"));
    return t;
}

} // namespace

// The table is built on the first call and is the same object from then on. It is never changed
// afterwards, which is what keeps the pointers given out by the two functions below valid.
const std::vector<KluczUstawien>& KluczeUstawien()
{
    static const std::vector<KluczUstawien> tabela = zbuduj();
    return tabela;
}

// Finds an entry by section and key, ignoring case in both, so "ADMIN" also finds entries filed
// under "Admin". The first match in table order wins. The pointer refers to the shared table and
// must not be deleted.
const KluczUstawien* ZnajdzKlucz(const QString& sekcja, const QString& klucz)
{
    for (const auto& k : KluczeUstawien())
        if (k.sekcja.compare(sekcja, Qt::CaseInsensitive) == 0 &&
            k.klucz.compare(klucz, Qt::CaseInsensitive) == 0)
            return &k;
    // An unknown name is not an error here; the caller has to check for null.
    return nullptr;
}

// The keys that have a reader, in the order in which they are to be written. This differs from the
// table's order: StylFaktury, for example, stands between Rozmiar and Precyzja of the Admin
// section. The list is made once, and making it also builds the table if nobody has asked for it
// yet.
const std::vector<const KluczUstawien*>& KolejnoscZapisu()
{
    static const std::vector<const KluczUstawien*> kolejnosc = [] {
        // Adding an entry with a reader to the table does not put it in this list; it has to be
        // named here too. Keys without a reader, those made by obcy and the load-only varnel, are
        // left out because there is no value to take from the window.
        const char* const klucze[][2] = {
            {"MainForm", "InitMax"},
            {"MainForm", "Top"},
            {"MainForm", "Left"},
            {"MainForm", "Width"},
            {"MainForm", "Height"},
            {"Kontrahenci", "UlubionyKontrahent"},
            {"Towary", "UlubionyTowar"},
            {"Towary", "StanMagazynu"},
            {"Admin", "NowaNum"},
            {"Admin", "DodatkowyTekst"},
            {"Admin", "rgUwagiNaFakturze"},
            {"Admin", "rgArchiwizacja"},
            {"Admin", "uwagi_txt"},
            {"Admin", "sciezka"},
            {"Admin", "MiejscAlt"},
            {"Admin", "MiejscAltS"},
            {"Admin", "zlom"},
            {"Admin", "Aktualizacja"},
            {"Admin", "chbPodatekOdWartoscDodanej"},
            {"Admin", "Logo"},
            {"Admin", "dr_podpis"},
            {"Admin", "Wydruk"},
            {"Admin", "PapierFirmowy_Height"},
            {"Admin", "Rozmiar"},
            {"Faktury", "StylFaktury"},
            {"Admin", "Precyzja"},
            {"Admin", "DrukarkaPDF"},
            {"Admin", "DDrukarka"},
            {"Admin", "Magazyn"},
            {"Admin", "Zapis"},
            {"Admin", "Pieczec"},
            {"Admin", "UwagiKontr"},
            {"Admin", "Termin"},
            {"Towary", "bNaglowek"},
            {"Towary", "sNaglowek"},
            {"Towary", "bNaglowek1"},
            {"Towary", "sNaglowek1"},
            {"Admin", "chkKP"},
            {"Admin", "DomyslnyVat"},
            {"Admin", "DomyslnyVatWart"},
            {"Admin", "Umowne"},
            {"MainForm", "Id_sprzed"},
            {"MainForm", "FormaPl"},
            {"MainForm", "TerminPl"},
            {"ADMIN", "chkDataSprzedazy"},
            {"MainForm", "MS"},
            {"ADMIN", "checkOrgKopia"},
            {"ADMIN", "checkBezNapisu"},
            {"ADMIN", "checkOrgKopia2"},
            {"ADMIN", "checkOrgKopiaX"},
            {"ADMIN", "checkLiczOdNetto"},
            {"MainForm", "Czysc"},
            {"Faktury", "DrukujKursy"},
            {"ADMIN", "chkSlownie"},
            {"ADMIN", "checkWplacono"},
            {"Admin", "info"},
            {"ADMIN", "POMNZ"},
            {"Faktury_koryg", "UwzgledniajFaktKor"},
            {"Faktury_ProForma", "checkusun"},
            {"Faktury", "kolor"},
            {"Faktury", "brutto"},
            {"Faktury", "Filtruj"},
            {"Faktury", "NieZaplacone"},
            {"Faktury", "Termin"},
            {"Faktury", "DataSP"},
            {"Faktury", "TylkoPrzelew"},
            {"Faktury", "OdKiedy"},
            {"Faktury", "DoKiedy"},
            {"Faktury", "chRodzaj"},
            {"Faktury", "chSprzed"},
            {"Faktury", "chKontr"},
            {"Faktury", "sRodzaj"},
            {"Faktury", "sSprzed"},
            {"Faktury", "sKontr"},
            {"Faktury", "okres"},
            {"Faktury", "ZakladkaF"},
            {"KP", "Filtry"},
            {"KP", "Cena"},
            {"KP", "Kwota"},
            {"KP", "Tekst"},
            {"KP", "Od"},
            {"Zakupowe", "Filtry"},
            {"Zakupowe", "sSprzed"},
            {"Zakupowe", "sKontr"},
            {"Zakupowe", "OdKiedy"},
            {"PKWIU", "sDomysle1"},
            {"PKWIU", "sDomysle2"},
        };
        // Each name is resolved by ZnajdzKlucz without a check, so a pair that does not match a
        // table entry would put a null pointer in the list. Change a section or key name in both
        // places together.
        std::vector<const KluczUstawien*> r;
        for (const auto& k : klucze)
            r.push_back(ZnajdzKlucz(QString::fromLatin1(k[0]), QString::fromLatin1(k[1])));
        return r;
    }();
    return kolejnosc;
}
