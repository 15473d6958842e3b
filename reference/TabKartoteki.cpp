// Handlers of the "Sprzedawcy", "Kontrahenci" and "Towary" tabs: list order, type-ahead, stock colours,
// the editors, loading into the document, deleting and restoring, favourites and the group menus.

#include "reference/TabKartoteki.h"
#include "shell/IUstawieniaProgramu.h"
#include "shell/Kontrolki.h"
#include "shell/MainFaktury.h"

#include "common/Util.h"
#include "data/DB_Engine_FireBird.h"
#include "data/OdwolaniaKartotek.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "platform/widgets/MessageService.h"
#include "reference/Dlg_Find.h"
#include "reference/Dlg_Przywroc.h"
#include "reference/Grupy.h"
#include "reference/Kartoteki.h"
#include "reference/Waluty.h"
#include "reference/n_kontr.h"
#include "reference/ufrDodajTowar.h"
#include "shell/IEdytorDokumentu.h"

#include <QCheckBox>
#include <QHash>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <initializer_list>

using k7::db::LocateOption;

namespace {

// Sort keys of the title clicks, by column field; a field without a key keeps the order.
const QHash<QString, QString>& KluczeSprzedawcow()
{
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
    if (!ds.isActive() || ds.isEmpty() || ds.recNo() == 0)
        return {};
    return ds.fieldByName(QStringLiteral("IDENT"))->asString();
}

void OtworzPonownie(k7::db::DataSet& ds)
{
    ds.close();
    ds.open();
}

} // namespace

// The dialogs kept for the run are complete types here, where the tab is made and freed.
TTabKartoteki::TTabKartoteki(TForm_MainFaktury& okno, QWidget* parent) : QWidget(parent), m_okno(okno)
{
    // The sheets live in the frame's page control; this holder itself is never shown.
    setObjectName(QStringLiteral("TabKartoteki"));
    hide();
}

TTabKartoteki::~TTabKartoteki()
{
    for (QDialog* d : std::initializer_list<QDialog*>{
             n_kontr, n_kontr1, Dlg_Find_Sprzedawcy, Dlg_Find_Kontrahenci, Dlg_Find_Towary,
             Form_Grupy_Arch_Kontr, Form_Grupy_Arch_Towary, Form_Grupy_Przydziel_Kontr, Dlg_Waluty})
        delete d;
}

// ================================================================= lists and their order

void TTabKartoteki::LSprzedawcyAfterScroll(k7::db::DataSet* DataSet)
{
    try {
        const QString ident = Ident(*DataSet);
        if (!ident.isEmpty())
            m_okno.Engine->Sprzedawcy->locate(QStringLiteral("IDENT"), ident);
    } catch (...) {
    }
}

void TTabKartoteki::LKontrahenciAfterScroll(k7::db::DataSet* DataSet)
{
    const QString ident = Ident(*DataSet);
    if (!ident.isEmpty())
        m_okno.Engine->Kontrahenci->locate(QStringLiteral("IDENT"), ident);
}

void TTabKartoteki::LTowaryAfterScroll(k7::db::DataSet* DataSet)
{
    const QString ident = Ident(*DataSet);
    if (!ident.isEmpty())
        m_okno.Engine->Towary->locate(QStringLiteral("IDENT"), ident);
}

// The keys come from the fixed tables above, never from the user.
void TTabKartoteki::SortujSprzedawcow(const QString& klucz)
{
    k7::db::Query& L = *m_okno.Engine->L_Sprzedawcy;
    L.close();
    L.setSql(QStringLiteral("SELECT * FROM Sprzedawcy ORDER BY ") + klucz);
    L.open();
}

void TTabKartoteki::SortujKontrahentow(const QString& klucz)
{
    k7::db::Query& L = *m_okno.Engine->L_Kontrahenci;
    L.close();
    L.setSql(QStringLiteral("SELECT * FROM Kontrahenci WHERE Usuniety=0 ORDER BY ") + klucz);
    L.open();
}

void TTabKartoteki::SortujTowary(const QString& klucz)
{
    k7::db::Query& L = *m_okno.Engine->L_Towary;
    try {
        L.close();
        L.setSql(QStringLiteral("SELECT * FROM Towary ORDER BY ") + klucz);
        L.open();
    } catch (const std::exception&) {
        L.close();
        L.setSql(QStringLiteral("SELECT * FROM Towary"));
        L.open();
    }
    // Prices with two decimals, as everywhere else ("147,60", not "147,6").
    for (const char* pole : {"NETTO", "BRUTTO"})
        if (k7::db::Field* f = L.findField(QLatin1String(pole)))
            f->setDisplayFormat(QStringLiteral("#0.00"));
}

void TTabKartoteki::DBGrid_SprzedawcyTitleClick(int kolumna)
{
    DBGrid_Sprzedawcy->setBoldTitleColumn(kolumna);
    const QString klucz = KluczeSprzedawcow().value(DBGrid_Sprzedawcy->column(kolumna).fieldName.toUpper());
    if (!klucz.isEmpty())
        SortujSprzedawcow(klucz);
}

void TTabKartoteki::DBGrid_KontrahenciTitleClick(int kolumna)
{
    DBGrid_Kontrahenci->setBoldTitleColumn(kolumna);
    const QString klucz = KluczeKontrahentow().value(DBGrid_Kontrahenci->column(kolumna).fieldName.toUpper());
    if (!klucz.isEmpty())
        SortujKontrahentow(klucz);
}

void TTabKartoteki::DBGrid_TowaryTitleClick(TDBGrid* siatka, int kolumna)
{
    if (!siatka)
        return;
    siatka->setBoldTitleColumn(kolumna);
    const QString klucz = KluczeTowarow().value(siatka->column(kolumna).fieldName.toUpper());
    if (!klucz.isEmpty())
        SortujTowary(klucz);
}

TDBGrid* TTabKartoteki::SiatkaTowarow() const
{
    return m_okno.Uslugi().ustawienia->Ustawienia().wersjaMagazynowa ? DBGrid_Magazyn : DBGrid_Towary;
}

// ================================================================= keys

namespace {

// Type-ahead: the buffer grows while some identifier begins with it, and starts again when none does.
void SzukajPrzyrostowo(QString& bufor, k7::db::DataSet& lista, QChar znak)
{
    bufor += znak;
    if (bufor.isEmpty())
        return;
    if (!lista.isActive() || !lista.locate(QStringLiteral("IDENT"), bufor,
                                           LocateOption::CaseInsensitive | LocateOption::PartialKey))
        bufor.clear();
}

} // namespace

void TTabKartoteki::DBGrid_KontrahenciKeyPress(QChar& Key)
{
    if (Key == QChar(13)) {
        pnEdytujKontrahentaClick(DBGrid_Kontrahenci);
        Key = QChar();
        return;
    }
    SzukajPrzyrostowo(TekstSzukania, *m_okno.Engine->L_Kontrahenci, Key);
    Key = QChar();
}

void TTabKartoteki::DBGrid_TowaryKeyPress(QChar& Key)
{
    if (Key == QChar(13)) {
        pnEdytujTowaryClick(SiatkaTowarow());
        Key = QChar();
        return;
    }
    SzukajPrzyrostowo(TekstSzukania, *m_okno.Engine->L_Towary, Key);
    Key = QChar();
}

void TTabKartoteki::DBGrid_SprzedawcyKeyPress(QChar& Key)
{
    if (Key == QChar(13)) {
        pnEdytujSprzedawceClick(DBGrid_Sprzedawcy);
        Key = QChar();
    }
}

void TTabKartoteki::DBGrid_KontrahenciKeyDown(int& Key)
{
    if (Key == 46) {
        SpeedButton20Click(DBGrid_Kontrahenci);
        Key = 0;
    }
}

void TTabKartoteki::DBGrid_SprzedawcyKeyDown(int& Key)
{
    if (Key == 46) {
        btnNav06Click(DBGrid_Sprzedawcy);
        Key = 0;
    }
}

void TTabKartoteki::DBGrid_TowaryKeyDown(int& Key)
{
    if (Key == 46) {
        SpeedButton26Click(SiatkaTowarow());
        Key = 0;
    }
}

// ================================================================= stock colours and printout headings

void TTabKartoteki::checkKolorClick(QObject*)
{
    const bool widoczne = checkKolor->isChecked() && checkKolor->isVisibleTo(m_okno.TabSheet5);
    lbMin->setVisible(widoczne);
    lbNull->setVisible(widoczne);
    if (m_okno.PageControl1->currentIndex() != 4)
        return;
    k7::db::Query& L = *m_okno.Engine->L_Towary;
    if (!L.isActive())
        return;
    const k7::db::Bookmark b = L.bookmark();
    OtworzPonownie(L);
    if (!b.isNull() && L.bookmarkValid(b))
        L.gotoBookmark(b);
    DBGrid_Magazyn->viewport()->update();
}

void TTabKartoteki::chkNaglowekClick(QObject*)
{
    if (m_okno.PageControl1->currentIndex() != 4)
        return;
    if (chkNaglowek->isChecked())
        k7::messageBox(
            QStringLiteral("Uwaga"),
            QStringLiteral("Zmiana nagłówka będzie widoczna na wydrukach faktur. Dane należy wprowadzać "
                           "w polach PKWiU."),
            k7::MessageIcon::Warning, k7::MessageButton::Ok);
    edtNaglowek->setEnabled(chkNaglowek->isChecked());
}

void TTabKartoteki::chkNaglowek1Click(QObject*)
{
    if (m_okno.PageControl1->currentIndex() != 4)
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

void TTabKartoteki::pnDodajSprzedawceClick(QObject*)
{
    try {
        if (!n_kontr1)
            n_kontr1 = new Tn_kontr1(*this, &m_okno);
        n_kontr1->tryb_edycji = false;
        n_kontr1->exec();
    } catch (...) {
    }
}

void TTabKartoteki::pnEdytujSprzedawceClick(QObject*)
{
    try {
        if (!n_kontr1)
            n_kontr1 = new Tn_kontr1(*this, &m_okno);
        n_kontr1->tryb_edycji = true;
        n_kontr1->exec();
    } catch (...) {
    }
}

void TTabKartoteki::PokazEdytorKontrahenta(bool edycja)
{
    try {
        if (!n_kontr)
            n_kontr = new Tn_kontr(*this, &m_okno);
        n_kontr->tryb_edycji = edycja;
        if (!edycja) {
            for (QCheckBox* b : {n_kontr->chkForma, n_kontr->chkTermin, n_kontr->chkRodzaj})
                b->setChecked(false);
            n_kontr->chkFormaClick();
            n_kontr->chkTerminClick();
            n_kontr->chkRodzajClick();
        }
        n_kontr->exec();
    } catch (...) {
    }
    if (n_kontr && !n_kontr->stary_ident.isEmpty())
        m_okno.Engine->L_Kontrahenci->locate(QStringLiteral("IDENT"), n_kontr->stary_ident);
}

void TTabKartoteki::pnDodajKontrahentaClick(QObject*)
{
    PokazEdytorKontrahenta(false);
}

void TTabKartoteki::pnEdytujKontrahentaClick(QObject*)
{
    PokazEdytorKontrahenta(true);
}

void TTabKartoteki::pnDodajTowarClick(QObject*)
{
    m_okno.Engine->Towary->setFiltered(false);
    TfrDodajTowar okno(&m_okno, m_okno.Uslugi().ustawienia->Ustawienia().precyzja);
    okno.tryb_edycji = false;
    // A new card starts from the defaults, not from the card saved before: a unit left in the box had the
    // typed one appended to it. The rate is the program's default VAT rate.
    okno.edtMiara->clear();
    okno.cbbStawkaVat->setEditText(m_okno.Uslugi().ustawienia->Ustawienia().stawkaDomyslnegoVat);
    okno.exec();
}

void TTabKartoteki::pnEdytujTowaryClick(QObject*)
{
    if (m_okno.Engine->Towary->isEmpty())
        return;
    TfrDodajTowar okno(&m_okno, m_okno.Uslugi().ustawienia->Ustawienia().precyzja);
    okno.tryb_edycji = true;
    okno.exec();
}

void TTabKartoteki::Klonujtowar1Click(QObject*)
{
    k7::db::Query& L = *m_okno.Engine->L_Towary;
    if (!L.isActive() || L.isEmpty())
        return;
    m_okno.Engine->Towary->setFiltered(false);
    TfrDodajTowar okno(&m_okno, m_okno.Uslugi().ustawienia->Ustawienia().precyzja);
    okno.tryb_edycji = false;
    auto tekst = [&L](const char* k) { return L.fieldByName(QLatin1String(k))->asString(); };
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

void TTabKartoteki::btnWczytajClick(QObject*)
{
    const QString ident = Ident(*m_okno.Engine->Sprzedawcy);
    if (ident.isEmpty() || !m_okno.Uslugi().edytor)
        return;
    m_okno.Uslugi().edytor->ZastosujSprzedawce(ident);
}

void TTabKartoteki::pnWczytajKontrahentaClick(QObject*)
{
    const QString ident = Ident(*m_okno.Engine->Kontrahenci);
    if (ident.isEmpty() || !m_okno.Uslugi().edytor || ident == m_okno.Uslugi().edytor->Kontrahent())
        return;
    m_okno.Uslugi().edytor->WybierzKontrahenta(ident);
}

void TTabKartoteki::btnDoFakturyClick(QObject*)
{
    TDBGrid* siatka = SiatkaTowarow();
    k7::db::Query& L = *m_okno.Engine->L_Towary;
    if (!L.isActive() || L.isEmpty() || !m_okno.Uslugi().edytor)
        return;
    siatka->setCurrentRowSelected(true);
    QStringList identy;
    for (const k7::db::Bookmark& b : siatka->selectedBookmarks()) {
        L.gotoBookmark(b);
        identy << Ident(*m_okno.Engine->Towary);
    }
    for (const QString& ident : identy) {
        m_okno.Uslugi().edytor->DodajTowar(ident);
    }
}

// ================================================================= deleting and restoring

void TTabKartoteki::SpeedButton20Click(QObject*)
{
    k7::db::Table& K = *m_okno.Engine->Kontrahenci;
    if (!K.isActive() || K.isEmpty())
        return;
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
        if (!CzyUzywany(*m_okno.Engine->DB, Kartoteka::Kontrahent, ident)) {
            K.remove();
        } else {
            k7::messageBox(
                QStringLiteral("Uwaga"),
                QStringLiteral("Istnieją faktury z tym kontrahentem. Kontrahent nie może zostać usunięty, "
                               "będzie jedynie niewidoczny !"),
                k7::MessageIcon::Warning, k7::MessageButton::Ok);
            K.edit();
            K.fieldByName(QStringLiteral("USUNIETY"))->setAsInteger(1);
            K.post();
        }
        OtworzPonownie(*m_okno.Engine->L_Kontrahenci);
    } catch (const std::exception& e) {
        if (K.state() != k7::db::DataSetState::Browse)
            K.cancel();
        k7::messageBox(QStringLiteral("Uwaga"), QStringLiteral("Wystąpił błąd podczas usuwania kontrahenta."),
                       k7::MessageIcon::Warning, k7::MessageButton::Ok);
        ObslugaWyjatku(&m_okno, QStringLiteral("btnUsunClick()"), e, false);
    }
}

void TTabKartoteki::btnNav06Click(QObject*)
{
    k7::db::Table& S = *m_okno.Engine->Sprzedawcy;
    if (!S.isActive() || S.isEmpty())
        return;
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
        if (CzyUzywany(*m_okno.Engine->DB, Kartoteka::Sprzedawca, Ident(S))) {
            k7::messageBox(
                QString(),
                QStringLiteral("Istnieją faktury z tym sprzedawcą. Sprzedawca nie może zostać usuniety !"),
                k7::MessageIcon::None, k7::MessageButton::Ok);
            return;
        }
        S.remove();
        OtworzPonownie(*m_okno.Engine->L_Sprzedawcy);
    } catch (const std::exception& e) {
        k7::messageBox(QStringLiteral("Uwaga"), QStringLiteral("Wystąpił błąd podczas usuwania sprzedawcy."),
                       k7::MessageIcon::Warning, k7::MessageButton::Ok);
        ObslugaWyjatku(&m_okno, QStringLiteral("btnUsunClick()"), e, false);
    }
}

void TTabKartoteki::SpeedButton26Click(QObject*)
{
    TDBGrid* siatka = SiatkaTowarow();
    k7::db::Table& T = *m_okno.Engine->Towary;
    k7::db::Query& L = *m_okno.Engine->L_Towary;
    if (!L.isActive())
        return;
    siatka->setCurrentRowSelected(true);
    if (!T.isActive() || T.isEmpty())
        return;
    if (T.state() == k7::db::DataSetState::Insert) {
        T.cancel();
        return;
    }
    const QList<k7::db::Bookmark> wybrane = siatka->selectedBookmarks();
    if (k7::messageBox(QString(), kartoteki::PytanieUsun(int(wybrane.size())), k7::MessageIcon::Question,
                       k7::MessageButton::Yes | k7::MessageButton::No,
                       k7::MessageButton::No) != k7::MessageButton::Yes)
        return;
    try {
        QStringList identy;
        for (const k7::db::Bookmark& b : wybrane) {
            L.gotoBookmark(b);
            identy << Ident(L);
        }
        for (const QString& ident : identy)
            if (T.locate(QStringLiteral("IDENT"), ident))
                T.remove();
        siatka->clearSelectedRows();
        OtworzPonownie(L);
    } catch (const std::exception& e) {
        ObslugaWyjatku(&m_okno, QStringLiteral("btnUsunClick()"), e, true);
    }
}

void TTabKartoteki::btnPrzywrocClick(QObject*)
{
    {
        TDlg_Przywroc dlg(&m_okno);
        dlg.exec();
    }
    if (m_okno.Engine->Kontrahenci->isActive() && !m_okno.Engine->Kontrahenci->isEmpty())
        m_okno.Engine->Kontrahenci->refresh();
    OtworzPonownie(*m_okno.Engine->L_Kontrahenci);
}

// ================================================================= refresh and favourites

void TTabKartoteki::WypelnijUlubione(QComboBox* lista, void (IEdytorDokumentu::*wczytaj)(QComboBox*),
                                     const QString& ulubiony)
{
    // Refilling the box is no choice of the user: the favourite stays.
    const QSignalBlocker cisza(lista);
    if (m_okno.Uslugi().edytor)
        (m_okno.Uslugi().edytor->*wczytaj)(lista);
    lista->insertItem(0, QStringLiteral("<brak>"));
    lista->setEditText(ulubiony);
}

void TTabKartoteki::SpeedButton19Click(QObject*)
{
    m_okno.Engine->L_Kontrahenci->refresh();
    WypelnijUlubione(cbUlubionyKontrahent, &IEdytorDokumentu::WczytajKontrahentow, m_ulubionyKontrahent);
    m_okno.Engine->L_Kontrahenci->refresh();
}

void TTabKartoteki::SpeedButton21Click(QObject*)
{
    m_okno.Engine->L_Towary->refresh();
    WypelnijUlubione(cbUlubionyTowar, &IEdytorDokumentu::WczytajTowary, m_ulubionyTowar);
    m_okno.Engine->L_Towary->refresh();
}

void TTabKartoteki::btnNav09Click(QObject*)
{
    m_okno.Engine->L_Sprzedawcy->refresh();
}

void TTabKartoteki::cbUlubionyKontrahentChange(QObject*)
{
    m_ulubionyKontrahent = cbUlubionyKontrahent->currentText();
}

void TTabKartoteki::cbUlubionyTowarChange(QObject*)
{
    m_ulubionyTowar = cbUlubionyTowar->currentText();
}

// ================================================================= search dialogs

void TTabKartoteki::PokazSzukanie(QPointer<TDlg_Find>& dlg, int rodzaj)
{
    try {
        if (!dlg)
            dlg = new TDlg_Find(*this, static_cast<TDlg_Find::Rodzaj>(rodzaj));
        m_okno.dialog_szukania = true;
        dlg->exec();
    } catch (...) {
    }
}

void TTabKartoteki::btnSzukajClick(QObject*)
{
    PokazSzukanie(Dlg_Find_Sprzedawcy, int(TDlg_Find::Rodzaj::Sprzedawcy));
}

void TTabKartoteki::pnSzukajKontrahentaClick(QObject*)
{
    PokazSzukanie(Dlg_Find_Kontrahenci, int(TDlg_Find::Rodzaj::Kontrahenci));
}

void TTabKartoteki::pnSzukajTowaryClick(QObject*)
{
    PokazSzukanie(Dlg_Find_Towary, int(TDlg_Find::Rodzaj::Towary));
}

// ================================================================= groups

void TTabKartoteki::btnGrupyClick(QObject*)
{
    PopupMenu_GrupyKontrahentow->popup(btnGrupy->mapToGlobal(QPoint(0, btnGrupy->height())));
}

void TTabKartoteki::pnGrupyTowarowClick(QObject*)
{
    PopupMenu_GrupyTowarow->popup(pnGrupyTowarow->mapToGlobal(QPoint(0, pnGrupyTowarow->height())));
}

void TTabKartoteki::MenuItem1Click(QObject*)
{
    m_okno.Engine->GrupyK->append();
    TDlg_Grupa dlg(&m_okno, Rodzina::Kontrahenci);
    dlg.exec();
}

void TTabKartoteki::Nowagrupa1Click(QObject*)
{
    m_okno.Engine->GrupyT->append();
    TDlg_Grupa dlg(&m_okno, Rodzina::Towary);
    dlg.exec();
}

void TTabKartoteki::MenuItem2Click(QObject*)
{
    try {
        if (!Form_Grupy_Arch_Kontr)
            Form_Grupy_Arch_Kontr = new TForm_Grupy_Arch(&m_okno, Rodzina::Kontrahenci);
        Form_Grupy_Arch_Kontr->exec();
    } catch (...) {
    }
}

void TTabKartoteki::Zbi1Click(QObject*)
{
    try {
        if (!Form_Grupy_Arch_Towary)
            Form_Grupy_Arch_Towary = new TForm_Grupy_Arch(&m_okno, Rodzina::Towary);
        Form_Grupy_Arch_Towary->exec();
    } catch (...) {
    }
}

void TTabKartoteki::btnPrzydzielClick(QObject*)
{
    k7::db::Table& K = *m_okno.Engine->Kontrahenci;
    if (K.isActive() && K.state() != k7::db::DataSetState::Browse) {
        if (k7::messageBox(
                QStringLiteral("Pytanie"),
                QStringLiteral("Aby przydzielić kontrahenta do grupy wprowadzone/zmienione dane muszą "
                               "zostać zapamiętane. Czy chcesz teraz potwierdzić dokonane zmiany ?"),
                k7::MessageIcon::Question,
                k7::MessageButton::Yes | k7::MessageButton::No) != k7::MessageButton::Yes)
            return;
        K.post();
    }
    try {
        if (!Form_Grupy_Przydziel_Kontr)
            Form_Grupy_Przydziel_Kontr = new TForm_Grupy_Przydziel(&m_okno, Rodzina::Kontrahenci);
        Form_Grupy_Przydziel_Kontr->exec();
    } catch (...) {
    }
}

void TTabKartoteki::pnPrzydzielGrupyTowarowClick(QObject*)
{
    try {
        TForm_Grupy_Przydziel okno(&m_okno, Rodzina::Towary);
        okno.exec();
    } catch (...) {
    }
}
