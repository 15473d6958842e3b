#include "data/DB_Engine_FireBird.h"

#include "common/Util.h"
#include "data/ArytmetykaPozycji.h"
#include "data/IStanEdytora.h"
#include "data/PoleceniaDokumentow.h"
#include "data/StawkiVat.h"
#include "data/Usluga.h"
#include "platform/system/Exception.h"
#include "platform/widgets/MessageService.h"

using k7::db::Connection;
using k7::db::DataSet;
using k7::db::DataSource;
using k7::db::Query;
using k7::db::Table;

namespace {

QStringList Pola(const char* lista)
{
    return QString::fromLatin1(lista).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Columns of FAKTURY up to UWAGI after the key; the pro forma and advance headers share them.
const char* const NaglowekFaktury =
    "ID_SPRZEDAWCY ID_KONTRAHENTA RODZAJ NETTO WARTOSCVAT BRUTTO DATA_WYST DATA_PL DATA_SP TERMIN_PL "
    "FORMA_PL "
    "ZAMOWIENIE SP_WYSYLKI MIES_SP RODZ_WY RABAT ZAPLACONA NUMERFAKT WPLACONO POZOSTALO MIEJSCE_WYST WALUTA "
    "KURS UWAGI";
// Columns of WYST_POZYCJE after the key; the pro forma and advance lines share them.
const char* const PozycjaFaktury =
    "LP NAZWA ILOSC VAT JM NETTO NETTO_JEDN KWOTAVAT BRUTTO PKWIU KLASA RABATPR WYDANO";

QStringList PolaFaktury()
{
    return QStringList{QStringLiteral("NR_FAKTURY")} + Pola(NaglowekFaktury) +
           Pola("LICZOD KURSZ ZDARZENIE KOL PRZELICZNIK ID_DOKUMENTU");
}
QStringList PolaListyFaktur()
{
    return QStringList{QStringLiteral("NR_FAKTURY")} + Pola(NaglowekFaktury);
}
QStringList PolaProformy()
{
    return QStringList{QStringLiteral("NR_F_PROFORMA")} + Pola(NaglowekFaktury) +
           QStringList{QStringLiteral("PRZELICZNIK"), QStringLiteral("ID_DOKUMENTU")};
}
QStringList PolaZaliczkowej()
{
    return QStringList{QStringLiteral("NR_F_ZAL")} + Pola(NaglowekFaktury) +
           QStringList{QStringLiteral("NR_POD"), QStringLiteral("KONCOWA"), QStringLiteral("KURSZ"),
                       QStringLiteral("PRZELICZNIK"), QStringLiteral("ID_DOKUMENTU")};
}
QStringList PolaPozycji(const char* klucz)
{
    return QStringList{QString::fromLatin1(klucz)} + Pola(PozycjaFaktury);
}

const char* const PolaKontrahentow =
    "IDENT NR NAZWISKO FIRMA ULICA MIEJSCOWOSC KOD TELEFON FAKS EMAIL GG NIP REGON BANK NR_RKU1 NR_RKU2 "
    "NR_RKU3 "
    "RABAT UWAGI KRAJ NR_REJ USUNIETY SWIFT ADRES_BANKU WWW SKYPE FORMA TERMIN RODZAJ WALUTA PESEL";
const char* const PolaTowarow = "IDENT NAZWA NETTO VAT BRUTTO JM KOD OPIS PKWIU KLASA MINIMUM MAGAZYN";
// The lists' rows carry each document's identity (ID_DOKUMENTU): what is done from a row names it by it.
const char* const PolaExpo =
    "NR_F_EXPO ID_SPRZEDAWCY ID_KONTRAHENTA ID_ODBIORCY DATA_WYST WAGA MIEJSCE_WYST WARUNKI NETTO WARTOSCVAT "
    "BRUTTO WALUTA DATA_PL TERMIN_PL FORMA_PL ID_DOKUMENTU";
const char* const PolaPozycjiExpo =
    "NR_F_EXPO LP NAZWA ILOSC VAT JM NETTO NETTO_JEDN KWOTAVAT BRUTTO KODTARYFY KRAJ";
const char* const PolaKorekty = "NR_F_KORYG DATA_WYST DATA_PL FORMA_PL NETTO WARTOSCVAT BRUTTO RODZAJ_KOR "
                                "PRZYCZ_KOR NR_FAKTURY ID_DOKUMENTU";
const char* const PolaPozycjiKorekty =
    "NR_F_KORYG LP NAZWA ILOSC VAT JM NETTO_JEDN NETTO KWOTAVAT BRUTTO PKWIU KLASA NR_FAKTURY";
const char* const PolaPozycjiRoboczych =
    "LP NAZWA ILOSC VAT JM NETTO_JEDN NETTO KWOTAVAT BRUTTO BRUTTO_JEDN PKWIU KLASA RABAT RABATPR SYMBOL";
const char* const PolaStawek = "VAT NETTO KWOTAVAT BRUTTO ZAPLACONO POZOSTALO SYMBOL VATPL BRUTTOPL";
const char* const PolaNotKsg = "NR_NK WYSTAWCA ODBIORCA UZNAJE OBCIAZA TRESC DATA_WY ID_DOKUMENTU";
const char* const PolaKP = "ID FAKTURA KWOTA DATA MIEJSCE ID_DOKUMENTU";
const char* const PolaZakupowych =
    "NR_FAKTURY ID_SPRZEDAWCY ID_KONTRAHENTA NETTO WARTOSCVAT BRUTTO DATA_WYST DATA_PL DATA_SP TERMIN_PL "
    "FORMA_PL ZAMOWIENIE ZAPLACONA WPLACONO POZOSTALO MIEJSCE_WYST WALUTA KURS UWAGI LICZOD ZDARZENIE KOL "
    "PRZELICZNIK ID_DOKUMENTU";
const char* const PolaPozycjiZakupowych =
    "NR_FAKTURY LP NAZWA ILOSC VAT JM NETTO NETTO_JEDN KWOTAVAT BRUTTO PKWIU KLASA RABATPR";
const char* const PolaKsiegi =
    "NR_KSIEGA ID_SPRZEDAWCY ID_KONTRAHENTA NR_DOKUMENTU KWOTA DATA_WYST ZDARZENIE KOL";

void FormatPol(DataSet* ds, const char* pola, const QString& format)
{
    for (const QString& p : Pola(pola))
        ds->fieldByName(p)->setDisplayFormat(format);
}

void WalutaPol(DataSet* ds, const char* pola)
{
    for (const QString& p : Pola(pola))
        ds->fieldByName(p)->setCurrency(true);
}

} // namespace

TForm_Engine_FireBird::TForm_Engine_FireBird(QObject* owner, IStanEdytora* stan)
    : QObject(owner), m_stan(stan)
{
    setObjectName(QStringLiteral("Form_Engine_FireBird"));

    for (int i = 0; i < 4; ++i)
        m_polaczenia.push_back(std::make_unique<Connection>());
    DB = m_polaczenia[0].get();
    DB2 = m_polaczenia[1].get();
    DB3 = m_polaczenia[2].get();
    ibdbBaza = m_polaczenia[3].get();
    UstawBazyLokalne();
    UstawCzasBlokady(CzasBlokadyDomyslny);

    m_update_db = std::make_unique<k7::db::SqlCommand>(DB);
    update_db = m_update_db.get();

    // Tables.
    Numeracje = tabela(DB, "Numeracje", QStringLiteral("NUMERACJE"));
    Sprzedawcy = tabela(DB, "Sprzedawcy", QStringLiteral("SPRZEDAWCY"));
    GrupyK = tabela(DB, "GrupyK", QStringLiteral("GRUPYK"));
    Kontrahenci = tabela(DB, "Kontrahenci", QStringLiteral("KONTRAHENCI"), Pola(PolaKontrahentow));
    Grupy_Kontr = tabela(DB, "Grupy_Kontr", QStringLiteral("GRUPY_KONTR"));
    Towary = tabela(DB, "Towary", QStringLiteral("TOWARY"), Pola(PolaTowarow));
    GrupyT = tabela(DB, "GrupyT", QStringLiteral("GRUPYT"));
    Grupy_Towary = tabela(DB, "Grupy_Towary", QStringLiteral("GRUPY_TOWARY"));
    Faktury = tabela(DB, "Faktury", QStringLiteral("FAKTURY"), PolaFaktury());
    Wyst_pozycje = tabela(DB, "Wyst_pozycje", QStringLiteral("WYST_POZYCJE"), PolaPozycji("NR_FAKTURY"));
    Faktury_Noty =
        tabela(DB, "Faktury_Noty", QStringLiteral("FAKTURY_NOTY"), {}, QStringLiteral("DATA_WYST"));
    Faktury_koryg = tabela(DB, "Faktury_koryg", QStringLiteral("FAKTURY_KORYG"), Pola(PolaKorekty),
                           QStringLiteral("NR_F_KORYG"));
    Wyst_pozycje_koryg =
        tabela(DB, "Wyst_pozycje_koryg", QStringLiteral("WYST_POZYCJE_KORYG"), Pola(PolaPozycjiKorekty));
    Faktury_expo = tabela(DB, "Faktury_expo", QStringLiteral("FAKTURY_EXPO"), Pola(PolaExpo),
                          QStringLiteral("ID_SPRZEDAWCY"));
    Wyst_pozycje_expo =
        tabela(DB, "Wyst_pozycje_expo", QStringLiteral("WYST_POZYCJE_EXPO"), Pola(PolaPozycjiExpo));
    Faktury_zal = tabela(DB, "Faktury_zal", QStringLiteral("FAKTURY_ZAL"), PolaZaliczkowej(),
                         QStringLiteral("DATA_WYST"));
    Wyst_pozycje_zal =
        tabela(DB, "Wyst_pozycje_zal", QStringLiteral("WYST_POZYCJE_ZAL"), PolaPozycji("NR_F_ZAL"));
    Faktury_proforma = tabela(DB, "Faktury_proforma", QStringLiteral("FAKTURY_PROFORMA"), PolaProformy());
    Wyst_pozycje_proforma = tabela(DB, "Wyst_pozycje_proforma", QStringLiteral("WYST_POZYCJE_PROFORMA"),
                                   PolaPozycji("NR_F_PROFORMA"));
    Notes = tabela(DB, "Notes", QStringLiteral("NOTES"));
    Wysylki = tabela(DB, "Wysylki", QStringLiteral("WYSYLKI"));
    pozycje = tabela(DB2, "pozycje", QStringLiteral("POZYCJE"),
                     Pola(PolaPozycjiRoboczych) +
                         QStringList{QStringLiteral("RABATOLD"), QStringLiteral("ID_TOWARU")});
    stawkiVAT = tabela(DB2, "stawkiVAT", QStringLiteral("STAWKIVAT"), Pola(PolaStawek));
    Pozycje_Kor = tabela(DB2, "Pozycje_Kor", QStringLiteral("POZYCJE_KOR"), Pola(PolaPozycjiRoboczych));
    pozycje_expo = tabela(DB2, "pozycje_expo", QStringLiteral("POZYCJE_EXPO"),
                          Pola(PolaPozycjiRoboczych) + Pola("NR_F_EXPO KODTARYFY KRAJ"));
    Noty_KSG = tabela(DB, "Noty_KSG", QStringLiteral("NOTYKSG"), Pola(PolaNotKsg));
    admin1 = tabela(DB, "admin1", QStringLiteral("ADMIN1"));
    podpis = tabela(DB, "podpis", QStringLiteral("PODPIS"));
    pozycjeWD = tabela(DB2, "pozycjeWD", QStringLiteral("POZYCJEWD"));
    ibctblUwagiObraz = tabela(DB, "ibctblUwagiObraz", QStringLiteral("UWAGI_OBRAZ"));
    KP = tabela(DB, "KP", QStringLiteral("KP"), {}, QStringLiteral("ID"));
    Zakupowe = tabela(DB, "Zakupowe", QStringLiteral("ZAKUPOWE"), {}, QStringLiteral("NR_FAKTURY"));
    Pozycje_Zak = tabela(DB, "Pozycje_Zak", QStringLiteral("POZYCJE_ZAK"), {}, QStringLiteral("NR_FAKTURY"));
    Zdarzenia = tabela(DB, "Zdarzenia", QStringLiteral("ZDARZENIA"), {}, QStringLiteral("IDENT"));
    Ksiega = tabela(DB, "Ksiega", QStringLiteral("KSIEGA"), {}, QStringLiteral("NR_KSIEGA"));

    FormatPol(Towary, "NETTO BRUTTO", QStringLiteral("#0.00"));
    FormatPol(stawkiVAT, "NETTO KWOTAVAT BRUTTO ZAPLACONO POZOSTALO VATPL BRUTTOPL", QStringLiteral("#0.00"));
    WalutaPol(pozycje, "NETTO_JEDN NETTO KWOTAVAT BRUTTO BRUTTO_JEDN");
    const std::pair<const char*, const char*> tytuly[] = {
        {"LP", "Lp."},
        {"NAZWA", "Nazwa"},
        {"ILOSC", "Ilość"},
        {"JM", "Jm"},
        {"NETTO_JEDN", "Netto jedn."},
        {"NETTO", "Netto"},
        {"KWOTAVAT", "Kwota VAT"},
        {"BRUTTO", "Brutto"},
        {"BRUTTO_JEDN", "Brutto jedn."},
        {"KLASA", "Klasa"},
        {"RABAT", "Rabat"},
        {"RABATPR", "Rabat %"},
        {"RABATOLD", "RabatOld"},
    };
    for (const auto& [pole, tytul] : tytuly)
        pozycje->fieldByName(QString::fromLatin1(pole))->setDisplayLabel(QString::fromUtf8(tytul));

    pozycje->setBeforePost([this](DataSet& ds) { pozycjeBeforePost(ds); });
    Numeracje->setAfterInsert([this](DataSet& ds) { NumeracjeAfterInsert(ds); });

    // Queries whose text their users set.
    Q_Numeracje = zapytanie(DB, "Q_Numeracje");
    Q_Sprzedawcy = zapytanie(DB, "Q_Sprzedawcy");
    Q_GrupyK = zapytanie(DB, "Q_GrupyK");
    Q_Kontrahenci = zapytanie(DB, "Q_Kontrahenci");
    Q_Grupy_Kontr = zapytanie(DB, "Q_Grupy_Kontr");
    Q_Towary = zapytanie(DB, "Q_Towary");
    Q_GrupyT = zapytanie(DB, "Q_GrupyT");
    Q_Grupy_Towary = zapytanie(DB, "Q_Grupy_Towary");
    Q_Faktury = zapytanie(DB, "Q_Faktury");
    Q_Faktury_koryg = zapytanie(DB, "Q_Faktury_koryg");
    Q_Faktury_expo = zapytanie(DB, "Q_Faktury_expo");
    Q_Faktury_zal = zapytanie(DB, "Q_Faktury_zal");
    Q_Wyst_pozycje_zal = zapytanie(DB, "Q_Wyst_pozycje_zal");
    Q_Faktury_Proforma = zapytanie(DB, "Q_Faktury_Proforma");
    Q_noty = zapytanie(DB, "Q_noty");
    L_Towary = zapytanie(DB, "L_Towary");
    ChangeIdent = zapytanie(DB, "ChangeIdent");
    Query_Extra = zapytanie(DB, "Query_Extra");
    Dluznicy = zapytanie(DB, "Dluznicy");
    Query2 = zapytanie(DB, "Query2");
    Q_podpis = zapytanie(DB, "Q_podpis");
    ibcqryUwagiObraz = zapytanie(DB, "ibcqryUwagiObraz");
    ibcqryStawkiVatZalRozl = zapytanie(DB, "ibcqryStawkiVatZalRozl");
    Update = zapytanie(DB, "Update");
    Q_Pozycje = zapytanie(DB, "Q_Pozycje");
    R_Q1 = zapytanie(DB, "R_Q1");
    fakturyKorygujaceWaluta = zapytanie(DB, "fakturyKorygujaceWaluta");
    Query12 = zapytanie(DB2, "Query12");
    Kody = zapytanie(DB3, "Kody");
    // Pick lists the editor reads whole again for each new document, and the lines and rates of the
    // document being typed, read again after each change: through a server each such read costs a run
    // and a fetch rather than five round trips.
    for (k7::db::DataSet* lista : std::initializer_list<k7::db::DataSet*>{
             Numeracje, Sprzedawcy, GrupyK, GrupyT, Zdarzenia, Q_Sprzedawcy, Q_Grupy_Kontr, Q_Grupy_Towary,
             pozycje, stawkiVAT, Pozycje_Kor, pozycje_expo})
        lista->setReadWhole(true);

    // Queries with a fixed text.
    pozycjeFakturyExpo = zapytanie(DB, "pozycjeFakturyExpo",
                                   QStringLiteral("SELECT * FROM wyst_pozycje_expo"), Pola(PolaPozycjiExpo));
    WalutaPol(pozycjeFakturyExpo, "NETTO NETTO_JEDN KWOTAVAT BRUTTO");
    pozycjeFakturyProforma =
        zapytanie(DB, "pozycjeFakturyProforma", QStringLiteral("SELECT * FROM wyst_pozycje_proforma"),
                  PolaPozycji("NR_F_PROFORMA"));
    pozycjeFaktury = zapytanie(DB, "pozycjeFaktury", QStringLiteral("SELECT * FROM wyst_pozycje"),
                               PolaPozycji("NR_FAKTURY"));
    pozycjeFakturyKoryg =
        zapytanie(DB, "pozycjeFakturyKoryg", QStringLiteral("SELECT * FROM wyst_pozycje_koryg"),
                  Pola(PolaPozycjiKorekty));
    pozycjeFakturyKoryg->setIndexFieldNames(QStringLiteral("NR_F_KORYG DESC"));
    // The export editor numbers its lines by their place in the grid: that place must be the lines'
    // order, not where the engine happened to store the rows after the table was emptied and refilled.
    pozycje_expo->setIndexFieldNames(QStringLiteral("LP"));
    pozycjeFakturyZal = zapytanie(DB, "pozycjeFakturyZal", QStringLiteral("SELECT * FROM wyst_pozycje_zal"),
                                  PolaPozycji("NR_F_ZAL"));
    L_Sprzedawcy = zapytanie(DB, "L_Sprzedawcy", QStringLiteral("SELECT * FROM sprzedawcy"));
    L_Kontrahenci = zapytanie(DB, "L_Kontrahenci", QStringLiteral("SELECT * FROM Kontrahenci"));
    // The two lists typed into by identifier.
    L_Kontrahenci->setCountAhead(true);
    L_Towary->setCountAhead(true);
    L_Faktury =
        zapytanie(DB, "L_Faktury", QStringLiteral("SELECT * FROM Faktury"),
                  PolaListyFaktur() << QStringLiteral("ZAPLACONA_ZRODLO") << QStringLiteral("ID_DOKUMENTU"));
    // The list is never posted: the pane's paid mark goes through ZapiszZnacznikZaplaty, which gives the
    // stored ZAPLACONA_ZRODLO for the row to take.
    L_Fpf = zapytanie(DB, "L_Fpf", QStringLiteral("SELECT * FROM Faktury_proforma"), PolaProformy());
    Proforma = zapytanie(DB, "Proforma", QStringLiteral("SELECT * FROM Faktury_proforma"));
    Q_nrzal = zapytanie(DB, "Q_nrzal", QStringLiteral("SELECT * FROM FAKTURY_ZAL"));
    Query1 = zapytanie(DB, "Query1", QStringLiteral("SELECT IDENT FROM SPRZEDAWCY ORDER BY IDENT"));
    Q_tident = zapytanie(DB, "Q_tident", QStringLiteral("select ident from towary"));
    Q_kident = zapytanie(DB, "Q_kident", QStringLiteral("select ident from kontrahenci"));
    Q_sident = zapytanie(DB, "Q_sident", QStringLiteral("select ident from sprzedawcy"));
    Q_KP = zapytanie(DB, "Q_KP", QStringLiteral("SELECT * FROM KP ORDER BY ID"), Pola(PolaKP));
    Q_KP1 = zapytanie(DB, "Q_KP1", QStringLiteral("SELECT * FROM KP ORDER BY ID"));
    Q_Zakupowe = zapytanie(DB, "Q_Zakupowe", QStringLiteral("SELECT * FROM ZAKUPOWE ORDER BY NR_FAKTURY"),
                           Pola(PolaZakupowych));
    Q_Pozycje_Zak =
        zapytanie(DB, "Q_Pozycje_Zak", QStringLiteral("SELECT * FROM POZYCJE_ZAK ORDER BY NR_FAKTURY"),
                  Pola(PolaPozycjiZakupowych));
    Q_Ksiega = zapytanie(
        DB, "Q_Ksiega",
        QStringLiteral(
            "SELECT * FROM KSIEGA ORDER BY DATA_WYST, char_length(trim(NR_KSIEGA)), trim(NR_KSIEGA)"),
        Pola(PolaKsiegi));
    L_pozycje = zapytanie(DB2, "L_pozycje", QStringLiteral("SELECT * FROM POZYCJE"));
    L_Pozycje_Kor = zapytanie(DB2, "L_Pozycje_Kor", QStringLiteral("SELECT * FROM POZYCJE_KOR"));
    L_pozycje_expo = zapytanie(DB2, "L_pozycje_expo", QStringLiteral("SELECT * FROM pozycje_expo"));

    // Data sources.
    DS_Numeracje = zrodlo(Numeracje);
    DS_Sprzedawcy = zrodlo(Sprzedawcy);
    DS_Grupy = zrodlo(GrupyK);
    DS_Kontrahenci = zrodlo(Kontrahenci);
    DS_Grupy_Kontr = zrodlo(Grupy_Kontr);
    DS_GK = zrodlo(Grupy_Kontr);
    DS_Towary = zrodlo(Towary);
    DS_GrupyT = zrodlo(GrupyT);
    DS_Grupy_Towary = zrodlo(Grupy_Towary);
    DS_Faktury = zrodlo(L_Faktury);
    DS_Wyst_pozycje = zrodlo(Wyst_pozycje);
    DS_Noty = zrodlo(Faktury_Noty);
    DS_Faktury_koryg = zrodlo(Faktury_koryg);
    DS_Wyst_pozycje_koryg = zrodlo(Wyst_pozycje_koryg);
    DS_Faktury_expo = zrodlo(Faktury_expo);
    DS_Wyst_pozycje_expo = zrodlo(Wyst_pozycje_koryg);
    DS_Faktury_zal = zrodlo(Faktury_zal);
    DS_Wyst_pozycje_zal = zrodlo(Wyst_pozycje_zal);
    DS_Faktury_proforma = zrodlo(Proforma);
    DS_Wyst_pozycje_proforma = zrodlo(Wyst_pozycje_proforma);
    DS_Notes = zrodlo(Notes);
    dsKP = zrodlo(KP);
    dsZdarzenia = zrodlo(Zdarzenia);
    DS_LSprzedawcy = zrodlo(L_Sprzedawcy);
    DS_LKontrahenci = zrodlo(L_Kontrahenci);
    DS_LTowary = zrodlo(L_Towary);
    DS_LFaktury = zrodlo(L_Faktury);
    DataSource1 = zrodlo(Query1);
    DataSource2 = zrodlo(Query2);
    DS_Wysylki = zrodlo(Wysylki);
    DS_pozycje = zrodlo(L_pozycje);
    IBCDataSource2 = zrodlo(pozycje_expo);
    DS_stawkiVAT = zrodlo(nullptr);
    DS_Pozycje_Kor = zrodlo(Pozycje_Kor);
    DS_pozycje_expo = zrodlo(L_pozycje_expo);
    IBCDataSource3 = zrodlo(stawkiVAT);
    DStabelka = zrodlo(Query_Extra);
    DS_NKSG = zrodlo(Noty_KSG);
    DS_LFpf = zrodlo(L_Fpf);
    DS_admin1 = zrodlo(admin1);
    DS_podpis = zrodlo(Q_podpis);
    pWD = zrodlo(pozycjeWD);
    DS_UwagiObraz = zrodlo(ibctblUwagiObraz);
    dsQ_KP = zrodlo(Q_KP);
    dsQ_Zakupowe = zrodlo(Q_Zakupowe);
    dsKsiega = zrodlo(Q_Ksiega);

    // The scratch database is the one connection open from the start.
    DB2->open();
}

TForm_Engine_FireBird::~TForm_Engine_FireBird()
{
    // Views first, then the data sets, then the connections they belong to.
    m_zrodla.clear();
    m_zbiory.clear();
    m_update_db.reset();
    for (auto& c : m_polaczenia) {
        try {
            c->close();
        } catch (...) {
        }
    }
    m_polaczenia.clear();
}

Table* TForm_Engine_FireBird::tabela(Connection* c, const char* nazwa, const QString& tabela,
                                     const QStringList& pola, const QString& porzadek)
{
    auto t = std::make_unique<Table>(c, tabela);
    t->setName(QString::fromLatin1(nazwa));
    if (!pola.isEmpty())
        t->setFieldNames(pola);
    if (!porzadek.isEmpty())
        t->setIndexFieldNames(porzadek);
    Table* wynik = t.get();
    m_zbiory.push_back(std::move(t));
    m_tabele.append(wynik);
    return wynik;
}

Query* TForm_Engine_FireBird::zapytanie(Connection* c, const char* nazwa, const QString& sql,
                                        const QStringList& pola)
{
    auto q = std::make_unique<Query>(c, sql);
    q->setName(QString::fromLatin1(nazwa));
    if (!pola.isEmpty())
        q->setFieldNames(pola);
    Query* wynik = q.get();
    m_zbiory.push_back(std::move(q));
    m_zapytania.append(wynik);
    return wynik;
}

DataSource* TForm_Engine_FireBird::zrodlo(DataSet* ds)
{
    m_zrodla.push_back(std::make_unique<DataSource>(ds));
    return m_zrodla.back().get();
}

QString TForm_Engine_FireBird::SciezkaBazy()
{
    return KatalogProgramu() + QStringLiteral("db/Kalvento7.fdb");
}

QString TForm_Engine_FireBird::SciezkaBazyRoboczej()
{
    return KatalogProgramu() + QStringLiteral("db/Kalvento7tmp.fdb");
}

QString TForm_Engine_FireBird::SciezkaBazyKodow()
{
    return KatalogProgramu() + QStringLiteral("KODY.fdb");
}

void TForm_Engine_FireBird::UstawLogowanie(const QString& uzytkownik, const QString& haslo)
{
    for (auto& c : m_polaczenia) {
        c->setUserName(uzytkownik);
        c->setPassword(haslo);
    }
}

void TForm_Engine_FireBird::UstawCzasBlokady(int sekundy)
{
    for (auto& c : m_polaczenia)
        c->setLockTimeout(sekundy > 0 ? sekundy : CzasBlokadyDomyslny);
}

void TForm_Engine_FireBird::UstawBazyLokalne()
{
    DB->setDatabase(SciezkaBazy());
    ibdbBaza->setDatabase(SciezkaBazy());
    DB2->setDatabase(SciezkaBazyRoboczej());
    DB3->setDatabase(SciezkaBazyKodow());
}

int PortSerweraLokalnego(const QString& serwer)
{
    // "host/port" or "host/service"; IPv6 hosts come in brackets.
    const QString tekst = serwer.trimmed();
    const int ukosnik = tekst.lastIndexOf(QLatin1Char('/'));
    if (ukosnik < 0)
        return 0;
    bool liczba = false;
    const int port = tekst.mid(ukosnik + 1).toInt(&liczba);
    return SerwerLokalny(tekst) && liczba && port > 0 && port < 65536 ? port : 0;
}

void TForm_Engine_FireBird::UstawBazySerwera(const QString& serwer, const QString& baza)
{
    const QString glowna = serwer + QLatin1Char(':') + baza;
    DB->setDatabase(glowna);
    ibdbBaza->setDatabase(glowna);
    const int port = PortSerweraLokalnego(serwer);
    DB2->setDatabase((port > 0 ? QStringLiteral("127.0.0.1/%1:").arg(port) : QStringLiteral("127.0.0.1:")) +
                     SciezkaBazyRoboczej());
    DB3->setDatabase(SciezkaBazyKodow());
}

void TForm_Engine_FireBird::pozycjeBeforePost(DataSet& DataSet)
{
    try {
        if (!m_stan)
            throw k7::Exception(QStringLiteral("Brak stanu edytora."));

        auto liczba = [&](const char* pole) -> std::optional<double> {
            const k7::db::Field* f = DataSet.fieldByName(QString::fromLatin1(pole));
            if (f->isNull())
                return std::nullopt;
            return f->asFloat();
        };
        WierszPozycji w;
        w.LP = DataSet.fieldByName(QStringLiteral("LP"))->asInteger();
        w.NAZWA = DataSet.fieldByName(QStringLiteral("NAZWA"))->asString();
        w.ILOSC = liczba("ILOSC");
        w.VAT = DataSet.fieldByName(QStringLiteral("VAT"))->asString();
        w.NETTO_JEDN = liczba("NETTO_JEDN");
        w.NETTO = liczba("NETTO");
        w.KWOTAVAT = liczba("KWOTAVAT");
        w.BRUTTO = liczba("BRUTTO");
        w.BRUTTO_JEDN = liczba("BRUTTO_JEDN");
        w.SYMBOL = DataSet.fieldByName(QStringLiteral("SYMBOL"))->asString();
        w.ID_TOWARU = DataSet.fieldByName(QStringLiteral("ID_TOWARU"))->asString();

        auto szukaj = [this](const QString& pole, const QString& wartosc) -> std::optional<double> {
            // A closed goods table would hide every item and so skip the stock check.
            if (!Towary->isActive())
                Towary->open();
            const int wiersz = Towary->findRow(pole, QVariantList{wartosc});
            if (wiersz < 0)
                return std::nullopt;
            const QVariant magazyn =
                Towary->valueAt(wiersz, Towary->fieldByName(QStringLiteral("MAGAZYN"))->index());
            return magazyn.isNull() ? 0.0 : magazyn.toDouble();
        };
        const WierszPozycji przed = w;
        // A rate outside the program's list would be read as 0: the line keeps its editing and says so.
        if (!w.VAT.trimmed().isEmpty() && !StawkaWierszaDokumentu(w.VAT)) {
            k7::messageBox(QStringLiteral("Uwaga"), OdmowaStawkiVat(QStringLiteral("VAT"), w.VAT),
                           k7::MessageIcon::Warning, k7::MessageButton::Ok);
            throw k7::EAbort(QStringLiteral("Pozycja nie została zapisana."));
        }
        PrzeliczPozycje(w, *m_stan, szukaj);

        // Only what the arithmetic changed is written, so an empty text stays NULL.
        auto zapisz = [&](const char* pole, const std::optional<double>& v,
                          const std::optional<double>& stare) {
            if (v == stare)
                return;
            k7::db::Field* f = DataSet.fieldByName(QString::fromLatin1(pole));
            if (v)
                f->setAsFloat(*v);
            else
                f->clear();
        };
        auto zapiszTekst = [&](const char* pole, const QString& v, const QString& stare) {
            if (v != stare)
                DataSet.fieldByName(QString::fromLatin1(pole))->setAsString(v);
        };
        zapisz("ILOSC", w.ILOSC, przed.ILOSC);
        zapiszTekst("VAT", w.VAT, przed.VAT);
        zapisz("NETTO_JEDN", w.NETTO_JEDN, przed.NETTO_JEDN);
        zapisz("NETTO", w.NETTO, przed.NETTO);
        zapisz("KWOTAVAT", w.KWOTAVAT, przed.KWOTAVAT);
        zapisz("BRUTTO", w.BRUTTO, przed.BRUTTO);
        zapisz("BRUTTO_JEDN", w.BRUTTO_JEDN, przed.BRUTTO_JEDN);
        zapiszTekst("SYMBOL", w.SYMBOL, przed.SYMBOL);
    } catch (const std::exception& e) {
        ObslugaWyjatku(this, QStringLiteral("pozycjeBeforePost()"), e, true);
        // A half-computed line is never stored: the post stops here, the row stays in editing, and the
        // failure has been reported already.
        throw k7::EAbort(QStringLiteral("Pozycja nie została zapisana."));
    }
}

void TForm_Engine_FireBird::NumeracjeAfterInsert(DataSet& DataSet)
{
    // The row the grid starts shows what the command that stores it would give an empty cell.
    const QVariantMap domyslne = DomyslneNumeracji();
    for (auto it = domyslne.cbegin(); it != domyslne.cend(); ++it) {
        k7::db::Field* f = DataSet.findField(it.key());
        if (f && (f->isNull() || f->asString().isEmpty()))
            f->setValue(it.value());
    }
}
