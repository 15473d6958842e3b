// Two desks on one private server act on one chain at the same moment, each race many rounds in both
// orders (which desk starts first alternates). After every round the database holds: no document naming a
// number that is gone, never both of two actions that exclude each other, what each desk stored stays as it
// stored it, and every stored figure of the chains equals what a clean renewal of all chains gives.
//
// A desk is a thread with its own connection, running the commands of data/ (and the list's deletion) as
// the windows call them. The desk that leads starts its command; one that can stop inside its transaction
// (a save: after its checks, before it writes) lets the other desk run there, to its end or side by side,
// by turns; one that cannot lets the other start a few milliseconds later.

#include "data/test_engine_fixture.h"
#include "workstations/Ksiegi.h"
#include "workstations/SerwerFirebird.h"

#include "common/NumerDokumentu.h"
#include "data/Dokument.h"
#include "data/Numeracja.h"
#include "data/OdnowaLancucha.h"
#include "data/PoleceniaDokumentow.h"
#include "data/PoleceniaNot.h"
#include "data/RepozytoriumDokumentow.h"
#include "data/TabelaStawek.h"
#include "data/TozsamoscDokumentu.h"
#include "data/Zaleznosci.h"
#include "data/ZapisEdytora.h"
#include "data/ZapisWTransakcji.h"
#include "platform/dataset/Connection.h"
#include "platform/dataset/TransactionGuard.h"
#include "register/ListyRejestru.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <queue>
#include <thread>

namespace {

using k7::db::Connection;

// A desk: a thread that owns its connection to the server and runs what it is given, one at a time.
class Stanowisko
{
public:
    Stanowisko(const QString& baza, const QString& haslo)
        : m_watek([this, baza, haslo] {
              Connection db(baza, QStringLiteral("SYSDBA"), haslo);
              db.open();
              db.setLockTimeout(10);
              for (;;) {
                  std::function<void(Connection&)> zadanie;
                  {
                      std::unique_lock l(m_mutex);
                      m_cv.wait(l, [&] { return m_koniec || !m_zadania.empty(); });
                      if (m_zadania.empty())
                          return;
                      zadanie = std::move(m_zadania.front());
                      m_zadania.pop();
                  }
                  zadanie(db);
              }
          })
    {
    }
    ~Stanowisko()
    {
        {
            std::lock_guard l(m_mutex);
            m_koniec = true;
        }
        m_cv.notify_all();
        m_watek.join();
    }

    // Runs `akcja` on this desk; the future gives its refusal or failure text, empty when it was done.
    std::future<QString> uruchom(std::function<void(Connection&)> akcja)
    {
        auto wynik = std::make_shared<std::promise<QString>>();
        std::future<QString> f = wynik->get_future();
        {
            std::lock_guard l(m_mutex);
            m_zadania.push([akcja = std::move(akcja), wynik](Connection& db) {
                try {
                    akcja(db);
                    wynik->set_value(QString());
                } catch (const OdmowaZapisu& o) {
                    wynik->set_value(QStringLiteral("odmowa: ") + o.tekst);
                } catch (const std::exception& e) {
                    wynik->set_value(QStringLiteral("błąd: ") + QString::fromUtf8(e.what()));
                }
            });
        }
        m_cv.notify_all();
        return f;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::queue<std::function<void(Connection&)>> m_zadania;
    bool m_koniec = false;
    std::thread m_watek;
};

// The point inside a save where it lets the other desk act: it starts it, and goes on once that one is done
// or `czekaj` has passed (the other may be waiting for a row this save holds).
struct Punkt
{
    std::function<void()> start;
    std::chrono::milliseconds czekaj{0};
    const std::shared_future<QString>* inny = nullptr; // set by `start`
    void operator()() const
    {
        if (!start)
            return;
        start();
        if (czekaj.count() > 0 && inny && inny->valid())
            inny->wait_for(czekaj);
    }
};

const QDate Dzien(2026, 3, 2);

// The round's receipt KP/r of 50,00 for invoice F/r, numbered by the first numbering row.
void ZapiszKP(Connection& db, const QString& r)
{
    WplataKP w;
    w.numer = QStringLiteral("KP/%1").arg(r);
    w.faktura = {QStringLiteral("F/%1").arg(r), Dzien, QStringLiteral("KLIENT"), {}};
    w.kwota = 50;
    w.data = Dzien;
    w.idNumeracji = QStringLiteral("1");
    ZapiszWplateKP(db, w, false);
}

PozycjaDokumentu Linia(const QString& nazwa, double netto, const QString& nr = QString())
{
    PozycjaDokumentu p;
    p.lp = 1;
    p.nazwa = nazwa;
    p.ilosc = 1;
    p.vat = QStringLiteral("23");
    p.jm = QStringLiteral("szt.");
    p.nettoJedn = p.netto = netto;
    p.kwotaVat = std::round(netto * 23) / 100;
    p.brutto = p.netto + p.kwotaVat;
    p.nrFaktury = nr;
    return p;
}

// An invoice, an advance or a final settlement of one line at 23 %.
Dokument Sprzedaz(Rodzina rodzina, const QString& nr, double netto, const QString& poprzednia = QString(),
                  bool koncowa = false)
{
    Dokument d;
    d.rodzina = rodzina;
    NaglowekDokumentu& n = d.naglowek;
    n.numer = nr;
    n.idSprzedawcy = QStringLiteral("FIRMA");
    n.idKontrahenta = QStringLiteral("KLIENT");
    n.dataWystawienia = n.dataSprzedazy = n.dataPlatnosci = Dzien;
    n.formaPlatnosci = QStringLiteral("przelewem");
    n.waluta = QStringLiteral("zł");
    n.kurs = 1;
    n.liczOd = QStringLiteral("netto");
    n.zaplacona = 1;
    d.pozycje = {Linia(QStringLiteral("Usługa"), netto)};
    n.netto = netto;
    n.vat = d.pozycje[0].kwotaVat;
    n.brutto = n.pozostalo = d.pozycje[0].brutto;
    if (rodzina == Rodzina::Zaliczkowa) {
        n.nrPoprzedniej = poprzednia;
        n.koncowa = koncowa ? 1 : 0;
        // An advance receives half of the order; the final settlement is paid nothing with it.
        n.wplacono = koncowa ? 0 : std::round(n.brutto * 50) / 100;
        n.pozostalo = n.brutto - n.wplacono;
    }
    d.sumy = TabelaDokumentu(d).wiersze;
    return d;
}

// A correction of `korygowana` from `przed` net to `po` net, at 23 %.
Dokument Korekta(const QString& nr, const QString& korygowana, double przed, double po)
{
    Dokument d;
    d.rodzina = Rodzina::Korygujaca;
    NaglowekDokumentu& n = d.naglowek;
    n.numer = nr;
    n.nrKorygowanej = korygowana;
    n.dataWystawienia = n.dataPlatnosci = Dzien;
    n.formaPlatnosci = QStringLiteral("przelewem");
    n.przyczynaKorekty = QStringLiteral("Rabat");
    d.pozycje = {Linia(QStringLiteral("Usługa"), po, korygowana)};
    const PozycjaDokumentu p = Linia(QStringLiteral("Usługa"), przed);
    n.netto = po - przed;
    n.vat = d.pozycje[0].kwotaVat - p.kwotaVat;
    n.brutto = d.pozycje[0].brutto - p.brutto;
    d.roznice = {{QStringLiteral("23"), n.netto, n.vat, n.brutto}};
    d.sumy = TabelaDokumentu(d).wiersze;
    return d;
}

// The correction note NK/`r` of invoice F/`r` as its window types it, numbered from the seller's row.
NotaKorygujaca NotaFaktury(const QString& r)
{
    NotaKorygujaca n;
    n.numer = QStringLiteral("NK/%1").arg(r);
    n.faktura = {QStringLiteral("F/%1").arg(r), Dzien, QStringLiteral("KLIENT"), {}};
    n.dataWystawienia = Dzien;
    n.trescPrzed = QStringLiteral("Klient");
    n.trescPo = QStringLiteral("Klient sp. z o.o.");
    n.idNumeracji = 1;
    return n;
}

// The editors' one save, its refusal or failure thrown as a desk's thread reports it; gives the identity the
// document is stored under.
std::optional<qint64> Zapisz(Connection& db, const ZapisEdytora& z)
{
    const WynikZapisuEdytora w = ZapiszDokumentEdytora(db, z);
    if (!w.odmowa.isEmpty())
        throw OdmowaZapisu(w.odmowa);
    if (w.blad)
        std::rethrow_exception(w.blad);
    return w.tozsamosc;
}

// The save of a new document as the editors do it (no counter: every round types its own numbers),
// stopping at `punkt` inside its transaction. A correction checks its corrected document first, as its
// window does: what another desk does after that check is the save's own to find.
std::optional<qint64> ZapiszNowy(Connection& db, const Dokument& d, const Punkt& punkt = Punkt{})
{
    ZapisEdytora z;
    z.dokument = d;
    z.sprawdz = [&](RepozytoriumDokumentow& repo) {
        if (d.rodzina == Rodzina::Korygujaca && !repo.Istnieje(Rodzina::Faktura, d.naglowek.nrKorygowanej) &&
            !repo.Istnieje(Rodzina::Zaliczkowa, d.naglowek.nrKorygowanej))
            throw OdmowaZapisu(QStringLiteral("Faktura korygowana nie istnieje."));
        punkt();
    };
    return Zapisz(db, z);
}

// A stored document saved again by its editor under its number, named by its identity when it carries one.
void ZapiszZmieniony(Connection& db, const Dokument& d, const Punkt& punkt)
{
    ZapisEdytora z;
    z.dokument = d;
    z.wczytana = z.jest = true;
    z.wczytany = z.stary = d.naglowek.numer;
    z.sprawdz = [&](RepozytoriumDokumentow&) { punkt(); };
    Zapisz(db, z);
}

// The "Wystaw" tab's save of the document it holds (stored under `wlasny` with identity `tozsamosc`; empty:
// a new one) under the number the document carries: saved again, or moved to another number. `jest`: the
// number is stored and the user agreed to write over the document of identity `nadpisywany`.
void ZapiszEdytorem(Connection& db, Dokument d, const QString& wlasny, std::optional<qint64> tozsamosc,
                    bool jest, std::optional<qint64> nadpisywany = std::nullopt)
{
    ZapisEdytora z;
    d.tozsamosc = tozsamosc;
    z.dokument = d;
    z.data = Dzien;
    z.wczytany = wlasny;
    z.wczytana = !wlasny.isEmpty();
    z.jest = jest;
    z.nadpisywany = nadpisywany;
    z.stary = jest ? d.naglowek.numer : wlasny;
    Zapisz(db, z);
}

// The list's deletion of the row it read as the document `tozsamosc` (none: whatever holds the number).
void Usun(Connection& db, Rodzina rodzina, const QString& nr, std::optional<qint64> tozsamosc = std::nullopt)
{
    const int podzakladka = rodzina == Rodzina::Zaliczkowa   ? 3
                            : rodzina == Rodzina::Korygujaca ? 4
                            : rodzina == Rodzina::Zakupowa   ? 5
                            : rodzina == Rodzina::Eksportowa ? 2
                                                             : 0;
    UsunDokumenty(db, RodzinaPodzakladki(podzakladka), {{nr, tozsamosc}});
}

// The figures of one document, as `Ksiegi` gives them.
QStringList Dokumentu(const QStringList& ksiegi, const QString& nr)
{
    QStringList w;
    for (const QString& r : ksiegi)
        if (r.section(QLatin1Char(' '), 1, 1) == nr || r.section(QLatin1Char(' '), 2, 2) == nr)
            w << r;
    return w;
}

class Wyscigi : public ::testing::Test
{
public:
    static void SetUpTestSuite()
    {
        s_folder = new k7test::FolderZBazami();
        s_serwer = new k7test::SerwerFirebird();
        QFile::copy(s_folder->sciezka(QStringLiteral("db/Kalvento7.fdb")),
                    s_serwer->sciezka("Kalvento7.fdb"));
    }
    static void TearDownTestSuite()
    {
        delete s_serwer;
        delete s_folder;
    }
    void SetUp() override
    {
        const QString baza = s_serwer->baza(QStringLiteral("Kalvento7.fdb"));
        db = std::make_unique<Connection>(baza, QStringLiteral("SYSDBA"), s_serwer->haslo());
        db->open();
        db->execSql(QStringLiteral("UPDATE OR INSERT INTO SPRZEDAWCY (IDENT, FIRMA, ID_NUMERACJI) VALUES "
                                   "('FIRMA', 'Firma', 1) MATCHING (IDENT)"));
        db->execSql(QStringLiteral(
            "UPDATE OR INSERT INTO KONTRAHENCI (IDENT, FIRMA) VALUES ('KLIENT', 'Klient') MATCHING (IDENT)"));
        desk[0] = std::make_unique<Stanowisko>(baza, s_serwer->haslo());
        desk[1] = std::make_unique<Stanowisko>(baza, s_serwer->haslo());
    }
    void TearDown() override
    {
        desk[0].reset();
        desk[1].reset();
        db.reset();
    }
    void wyczysc()
    {
        for (const char* t :
             {"KP", "FAKTURY_NOTY", "KORYG_STAWKI", "WYST_POZYCJE_KORYG", "FAKTURY_KORYG", "ZALICZKI_STAWKI",
              "WYST_POZYCJE_ZAL", "FAKTURY_ZAL", "WYST_POZYCJE", "FAKTURY", "POZYCJE_ZAK", "ZAKUPOWE",
              "WYST_POZYCJE_EXPO", "FAKTURY_EXPO", "STAWKI_DOKUMENTU"})
            db->execSql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    }
    void zapisz(const Dokument& d) { RepozytoriumDokumentow(*db).Zapisz(d); }
    bool jest(const char* tabela, const char* kolumna, const QString& nr)
    {
        return db->selectValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :NR")
                                   .arg(QLatin1String(tabela), QLatin1String(kolumna)),
                               {{QStringLiteral("NR"), nr}})
                   .toInt() > 0;
    }
    // Lines and rate tables whose document is gone, in every family.
    int osierocone()
    {
        int n = 0;
        for (Rodzina r : {Rodzina::Faktura, Rodzina::Proforma, Rodzina::Zaliczkowa, Rodzina::Zakupowa,
                          Rodzina::Eksportowa, Rodzina::Korygujaca}) {
            const TabeleRodziny& t = TabeleDokumentu(r);
            n += db->selectValue(
                       QStringLiteral("SELECT COUNT(*) FROM %1 P WHERE NOT EXISTS (SELECT 1 FROM %2 N "
                                      "WHERE N.%3 = P.%3)")
                           .arg(t.pozycje, t.naglowki, t.kolumnaNumeru))
                     .toInt();
            n += db->selectValue(
                       QStringLiteral("SELECT COUNT(*) FROM STAWKI_DOKUMENTU S WHERE S.RODZINA = :R AND "
                                      "NOT EXISTS (SELECT 1 FROM %1 N WHERE N.%2 = S.NR_DOKUMENTU)")
                           .arg(t.naglowki, t.kolumnaNumeru),
                       {{QStringLiteral("R"), int(r)}})
                     .toInt();
        }
        return n;
    }
    // The net of the lines stored under a document's number.
    double netto(Rodzina rodzina, const QString& nr)
    {
        const TabeleRodziny& t = TabeleDokumentu(rodzina);
        return db
            ->selectValue(
                QStringLiteral("SELECT SUM(NETTO) FROM %1 WHERE %2 = :NR").arg(t.pozycje, t.kolumnaNumeru),
                {{QStringLiteral("NR"), nr}})
            .toDouble();
    }
    std::optional<qint64> tozsamosc(const char* tabela, const QString& nr)
    {
        return Tozsamosc(db->selectValue(
            QStringLiteral("SELECT ID_DOKUMENTU FROM %1 WHERE NR_FAKTURY = :NR").arg(QLatin1String(tabela)),
            {{QStringLiteral("NR"), nr}}));
    }
    // The document issued under `nr` in place of the one of identity `stary`: stored, unpaid as it was
    // issued, with its lines. Empty when so, else what is not.
    QString nowyNietkniety(const char* tabela, const QString& nr, std::optional<qint64> stary)
    {
        const std::optional<qint64> teraz = tozsamosc(tabela, nr);
        if (!teraz || teraz == stary)
            return QStringLiteral("no other document under %1").arg(nr);
        if (db->selectValue(QStringLiteral("SELECT ZAPLACONA FROM %1 WHERE NR_FAKTURY = :NR")
                                .arg(QLatin1String(tabela)),
                            {{QStringLiteral("NR"), nr}})
                .toInt() != 1)
            return QStringLiteral("the newcomer under %1 is marked paid").arg(nr);
        const char* linie =
            QLatin1String(tabela) == QLatin1String("ZAKUPOWE") ? "POZYCJE_ZAK" : "WYST_POZYCJE";
        if (!jest(linie, "NR_FAKTURY", nr))
            return QStringLiteral("the newcomer under %1 lost its lines").arg(nr);
        return QString();
    }
    QStringList poOdnowie() { return k7test::KsiegiPoOdnowie(*db); }

    static inline k7test::FolderZBazami* s_folder = nullptr;
    static inline k7test::SerwerFirebird* s_serwer = nullptr;
    std::unique_ptr<Connection> db;
    std::unique_ptr<Stanowisko> desk[2];
};

// One race: what is stored before it, the two actions (each told where it may let the other act), and
// what must hold after it besides the checks of every round.
struct Wyscig
{
    const char* nazwa;
    std::function<void(Wyscigi&, const QString& r)> przed;
    // The two actions; `r` makes the round's numbers its own.
    std::function<void(Connection&, const QString& r, const Punkt&)> akcja[2];
    bool punkt[2]; // the action stops at its point (a save); else the other starts a moment after it
    // Both actions done: never, for actions that exclude each other.
    std::function<bool(Wyscigi&, const QString& r)> obie;
    // The documents whose figures a desk stored stay so: the numbers of those each action stores.
    std::function<QString(const QString& r)> zapisany[2];
    // What else must hold after the round: empty, or what does not.
    std::function<QString(Wyscigi&, const QString& r)> sprawdz = nullptr;
};

TEST_F(Wyscigi, TwoDesksOnOneChainNeverBothWinAndLeaveTheBooksAsARenewalStatesThem)
{
    const auto F = [](const QString& r) { return QStringLiteral("F/%1").arg(r); };
    const auto K = [](const QString& r, int i) { return QStringLiteral("%1/K/%2").arg(i).arg(r); };
    const auto Z = [](const QString& r, int i) { return QStringLiteral("%1/Z/%2").arg(i).arg(r); };
    // The identity of the document a correction or continuation was begun from, read as the round starts.
    std::optional<qint64> podstawa;
    const auto zPodstawa = [&](Dokument d) {
        d.tozsamoscPodstawy = podstawa;
        return d;
    };
    // The other desk deletes the document and issues another under its number (two saves, as a user does).
    const auto wydajPonownie = [&](Connection& db, Rodzina rodzina, const QString& nr, double netto) {
        Usun(db, rodzina, nr);
        ZapiszNowy(db, Sprzedaz(rodzina, nr, netto));
    };
    // A list's row read before the round: the other desk deletes its document and issues another under its
    // number (`nowa` its net) while this desk acts on the row. Nothing lands on the newcomer.
    const auto naStarymWierszu = [&](const char* nazwa, Rodzina rodzina, double nowa,
                                     std::function<void(Connection&, const QString&)> akcja) {
        const char* tabela = rodzina == Rodzina::Zakupowa ? "ZAKUPOWE" : "FAKTURY";
        return Wyscig{
            nazwa,
            [&, rodzina, tabela](Wyscigi& t, const QString& r) {
                t.zapisz(Sprzedaz(rodzina, F(r), 100));
                podstawa = t.tozsamosc(tabela, F(r));
            },
            {[akcja](Connection& db, const QString& r, const Punkt&) { akcja(db, r); },
             [&, rodzina, nowa](Connection& db, const QString& r, const Punkt&) {
                 wydajPonownie(db, rodzina, F(r), nowa);
             }},
            {false, false},
            nullptr,
            {nullptr, rodzina == Rodzina::Zakupowa ? std::function<QString(const QString&)>() : F},
            [&, tabela](Wyscigi& t, const QString& r) { return t.nowyNietkniety(tabela, F(r), podstawa); }};
    };
    // The document another desk issued under a freed number this round (none: it did not).
    std::optional<qint64> nowy;
    const auto wydajInny = [&](Connection& db, Rodzina rodzina, const QString& nr, double netto) {
        Usun(db, rodzina, nr);
        nowy = ZapiszNowy(db, Sprzedaz(rodzina, nr, netto));
    };
    // A document stored for the round, its identity the one its editor holds.
    const auto trzymany = [&](Wyscigi& t, Rodzina rodzina, const QString& nr) {
        ZapiszNowy(*t.db, Sprzedaz(rodzina, nr, 100));
        podstawa = TozsamoscDokumentu(*t.db, rodzina, nr);
        nowy.reset();
    };
    const auto zTozsamoscia = [&](Dokument d) {
        d.tozsamosc = podstawa;
        return d;
    };
    // This desk's lines (net 150) stored under the identity of the document another desk issued.
    const auto naNowym = [&](Wyscigi& t, Rodzina rodzina, const QString& nr, double netto) {
        return nowy && TozsamoscDokumentu(*t.db, rodzina, nr) == nowy && t.netto(rodzina, nr) == netto;
    };
    const auto F7 = [](const QString& r) { return QStringLiteral("F/%1/7").arg(r); };
    const auto E = [](const QString& r) { return QStringLiteral("E/%1").arg(r); };
    const std::vector<Wyscig> wyscigi{
        {"an invoice its editor holds saved again while another desk deletes it and issues its number again",
         [&](Wyscigi& t, const QString& r) { trzymany(t, Rodzina::Faktura, F(r)); },
         {[&](Connection& db, const QString& r, const Punkt&) {
              ZapiszEdytorem(db, Sprzedaz(Rodzina::Faktura, F(r), 150), F(r), podstawa, true);
          },
          [&](Connection& db, const QString& r, const Punkt&) {
              wydajInny(db, Rodzina::Faktura, F(r), 200);
          }},
         {false, false},
         [&](Wyscigi& t, const QString& r) { return naNowym(t, Rodzina::Faktura, F(r), 150); },
         {nullptr, F}},
        {"an invoice its editor holds moved to another number while another desk deletes it and issues its "
         "number again",
         [&](Wyscigi& t, const QString& r) { trzymany(t, Rodzina::Faktura, F(r)); },
         {[&](Connection& db, const QString& r, const Punkt&) {
              ZapiszEdytorem(db, Sprzedaz(Rodzina::Faktura, F7(r), 150), F(r), podstawa, false);
          },
          [&](Connection& db, const QString& r, const Punkt&) {
              wydajInny(db, Rodzina::Faktura, F(r), 200);
          }},
         {false, false},
         [&](Wyscigi& t, const QString& r) {
             // The newcomer renamed, or its number left without it.
             return (nowy && TozsamoscDokumentu(*t.db, Rodzina::Faktura, F7(r)) == nowy) ||
                    (nowy && TozsamoscDokumentu(*t.db, Rodzina::Faktura, F(r)) != nowy);
         },
         {F7, F}},
        {"a new invoice written over a stored one, as its user agreed, while another desk deletes that one "
         "and "
         "issues its number again",
         [&](Wyscigi& t, const QString& r) { trzymany(t, Rodzina::Faktura, F(r)); },
         {[&](Connection& db, const QString& r, const Punkt&) {
              ZapiszEdytorem(db, Sprzedaz(Rodzina::Faktura, F(r), 150), QString(), std::nullopt, true,
                             podstawa);
          },
          [&](Connection& db, const QString& r, const Punkt&) {
              wydajInny(db, Rodzina::Faktura, F(r), 200);
          }},
         {false, false},
         [&](Wyscigi& t, const QString& r) {
             // Written over the newcomer, or keeping the identity of the document it replaced.
             return naNowym(t, Rodzina::Faktura, F(r), 150) ||
                    (TozsamoscDokumentu(*t.db, Rodzina::Faktura, F(r)) == podstawa &&
                     t.netto(Rodzina::Faktura, F(r)) == 150);
         },
         {nullptr, F}},
        {"a correction its editor holds saved again while another desk deletes it and issues its number "
         "again",
         [&](Wyscigi& t, const QString& r) {
             t.zapisz(Sprzedaz(Rodzina::Faktura, F(r), 100));
             ZapiszNowy(*t.db, Korekta(K(r, 1), F(r), 100, 90));
             podstawa = TozsamoscDokumentu(*t.db, Rodzina::Korygujaca, K(r, 1));
             nowy.reset();
         },
         {[&](Connection& db, const QString& r, const Punkt& p) {
              ZapiszZmieniony(db, zTozsamoscia(Korekta(K(r, 1), F(r), 100, 150)), p);
          },
          [&](Connection& db, const QString& r, const Punkt&) {
              Usun(db, Rodzina::Korygujaca, K(r, 1));
              nowy = ZapiszNowy(db, Korekta(K(r, 1), F(r), 100, 70));
          }},
         {true, false},
         [&](Wyscigi& t, const QString& r) { return naNowym(t, Rodzina::Korygujaca, K(r, 1), 150); },
         {nullptr, [&](const QString& r) { return K(r, 1); }}},
        {"an export invoice its editor holds saved again while another desk deletes it and issues its number "
         "again",
         [&](Wyscigi& t, const QString& r) { trzymany(t, Rodzina::Eksportowa, E(r)); },
         {[&](Connection& db, const QString& r, const Punkt& p) {
              ZapiszZmieniony(db, zTozsamoscia(Sprzedaz(Rodzina::Eksportowa, E(r), 150)), p);
          },
          [&](Connection& db, const QString& r, const Punkt&) {
              wydajInny(db, Rodzina::Eksportowa, E(r), 200);
          }},
         {true, false},
         [&](Wyscigi& t, const QString& r) { return naNowym(t, Rodzina::Eksportowa, E(r), 150); },
         {nullptr, nullptr}},
        {"an invoice saved with changed lines while its correction is saved",
         [&](Wyscigi& t, const QString& r) { t.zapisz(Sprzedaz(Rodzina::Faktura, F(r), 100)); },
         {[&](Connection& db, const QString& r, const Punkt& p) {
              ZapiszZmieniony(db, Sprzedaz(Rodzina::Faktura, F(r), 150), p);
          },
          [&](Connection& db, const QString& r, const Punkt& p) {
              ZapiszNowy(db, Korekta(K(r, 1), F(r), 100, 80), p);
          }},
         {true, true},
         [&](Wyscigi& t, const QString& r) {
             // The invoice changed and its correction stored from the lines it had before.
             return t.jest("FAKTURY_KORYG", "NR_F_KORYG", K(r, 1)) &&
                    t.db->selectValue(QStringLiteral("SELECT NETTO FROM WYST_POZYCJE WHERE NR_FAKTURY = :N"),
                                      {{QStringLiteral("N"), F(r)}})
                            .toDouble() == 150;
         },
         {F, [&](const QString& r) { return K(r, 1); }}},
        {"an invoice deleted while its correction is saved",
         [&](Wyscigi& t, const QString& r) { t.zapisz(Sprzedaz(Rodzina::Faktura, F(r), 100)); },
         {[&](Connection& db, const QString& r, const Punkt&) { Usun(db, Rodzina::Faktura, F(r)); },
          [&](Connection& db, const QString& r, const Punkt& p) {
              ZapiszNowy(db, Korekta(K(r, 1), F(r), 100, 80), p);
          }},
         {false, true},
         [&](Wyscigi& t, const QString& r) {
             return !t.jest("FAKTURY", "NR_FAKTURY", F(r)) && t.jest("FAKTURY_KORYG", "NR_F_KORYG", K(r, 1));
         },
         {nullptr, [&](const QString& r) { return K(r, 1); }}},
        {"an invoice deleted while its receipt is saved",
         [&](Wyscigi& t, const QString& r) { t.zapisz(Sprzedaz(Rodzina::Faktura, F(r), 100)); },
         {[&](Connection& db, const QString& r, const Punkt&) { Usun(db, Rodzina::Faktura, F(r)); },
          [&](Connection& db, const QString& r, const Punkt&) { ZapiszKP(db, r); }},
         {false, false},
         [&](Wyscigi& t, const QString& r) {
             return !t.jest("FAKTURY", "NR_FAKTURY", F(r)) &&
                    t.jest("KP", "ID", QStringLiteral("KP/%1").arg(r));
         },
         {nullptr, nullptr}},
        {"an invoice deleted while its correction note is saved",
         [&](Wyscigi& t, const QString& r) { t.zapisz(Sprzedaz(Rodzina::Faktura, F(r), 100)); },
         {[&](Connection& db, const QString& r, const Punkt&) { Usun(db, Rodzina::Faktura, F(r)); },
          [&](Connection& db, const QString& r, const Punkt&) { ZapiszNoteKorygujaca(db, NotaFaktury(r)); }},
         {false, false},
         [&](Wyscigi& t, const QString& r) {
             return !t.jest("FAKTURY", "NR_FAKTURY", F(r)) &&
                    t.jest("FAKTURY_NOTY", "NR_NOTY", QStringLiteral("NK/%1").arg(r));
         },
         {nullptr, nullptr}},
        {"the last correction deleted while a newer one is saved",
         [&](Wyscigi& t, const QString& r) {
             t.zapisz(Sprzedaz(Rodzina::Faktura, F(r), 100));
             ZapiszNowy(*t.db, Korekta(K(r, 1), F(r), 100, 90));
         },
         {[&](Connection& db, const QString& r, const Punkt&) { Usun(db, Rodzina::Korygujaca, K(r, 1)); },
          [&](Connection& db, const QString& r, const Punkt& p) {
              ZapiszNowy(db, Korekta(K(r, 2), F(r), 90, 80), p);
          }},
         {false, true},
         [&](Wyscigi& t, const QString& r) {
             return !t.jest("FAKTURY_KORYG", "NR_F_KORYG", K(r, 1)) &&
                    t.jest("FAKTURY_KORYG", "NR_F_KORYG", K(r, 2));
         },
         {nullptr, [&](const QString& r) { return K(r, 2); }}},
        {"an advance deleted while its final settlement is saved",
         [&](Wyscigi& t, const QString& r) { t.zapisz(Sprzedaz(Rodzina::Zaliczkowa, Z(r, 1), 100)); },
         {[&](Connection& db, const QString& r, const Punkt&) { Usun(db, Rodzina::Zaliczkowa, Z(r, 1)); },
          [&](Connection& db, const QString& r, const Punkt& p) {
              ZapiszNowy(db, Sprzedaz(Rodzina::Zaliczkowa, Z(r, 2), 100, Z(r, 1), true), p);
          }},
         {false, true},
         [&](Wyscigi& t, const QString& r) {
             return !t.jest("FAKTURY_ZAL", "NR_F_ZAL", Z(r, 1)) && t.jest("FAKTURY_ZAL", "NR_F_ZAL", Z(r, 2));
         },
         {nullptr, [&](const QString& r) { return Z(r, 2); }}},
        {"an earlier advance changed while the final settlement is saved",
         [&](Wyscigi& t, const QString& r) {
             t.zapisz(Sprzedaz(Rodzina::Zaliczkowa, Z(r, 1), 100));
             t.zapisz(Sprzedaz(Rodzina::Zaliczkowa, Z(r, 2), 100, Z(r, 1)));
         },
         {[&](Connection& db, const QString& r, const Punkt& p) {
              ZapiszZmieniony(db, Sprzedaz(Rodzina::Zaliczkowa, Z(r, 1), 120), p);
          },
          [&](Connection& db, const QString& r, const Punkt& p) {
              ZapiszNowy(db, Sprzedaz(Rodzina::Zaliczkowa, Z(r, 3), 100, Z(r, 2), true), p);
          }},
         {true, true},
         // Both may stand: the advance changed before the final settlement was stored, which then
         // states the chain as it is. Changed after it, the final's rows would be left behind or
         // restated: the renewal's and the stored figures' checks tell.
         nullptr,
         {[&](const QString& r) { return Z(r, 1); }, [&](const QString& r) { return Z(r, 3); }}},
        {"an invoice deleted and issued again alike while its correction is saved",
         [&](Wyscigi& t, const QString& r) {
             t.zapisz(Sprzedaz(Rodzina::Faktura, F(r), 100));
             podstawa = TozsamoscDokumentu(*t.db, Rodzina::Faktura, F(r));
         },
         {[&](Connection& db, const QString& r, const Punkt&) {
              wydajPonownie(db, Rodzina::Faktura, F(r), 100);
          },
          [&](Connection& db, const QString& r, const Punkt& p) {
              ZapiszNowy(db, zPodstawa(Korekta(K(r, 1), F(r), 100, 80)), p);
          }},
         {false, true},
         [&](Wyscigi& t, const QString& r) {
             // The correction stored against the invoice issued in its document's place.
             return t.jest("FAKTURY_KORYG", "NR_F_KORYG", K(r, 1)) &&
                    TozsamoscDokumentu(*t.db, Rodzina::Faktura, F(r)) != podstawa;
         },
         {nullptr, [&](const QString& r) { return K(r, 1); }}},
        {"an advance deleted and its number given to another order's while its continuation is saved",
         [&](Wyscigi& t, const QString& r) {
             t.zapisz(Sprzedaz(Rodzina::Zaliczkowa, Z(r, 1), 100));
             podstawa = TozsamoscDokumentu(*t.db, Rodzina::Zaliczkowa, Z(r, 1));
         },
         {[&](Connection& db, const QString& r, const Punkt&) {
              wydajPonownie(db, Rodzina::Zaliczkowa, Z(r, 1), 200);
          },
          [&](Connection& db, const QString& r, const Punkt& p) {
              ZapiszNowy(db, zPodstawa(Sprzedaz(Rodzina::Zaliczkowa, Z(r, 2), 100, Z(r, 1))), p);
          }},
         {false, true},
         [&](Wyscigi& t, const QString& r) {
             // One chain of two orders.
             return t.jest("FAKTURY_ZAL", "NR_F_ZAL", Z(r, 2)) &&
                    TozsamoscDokumentu(*t.db, Rodzina::Zaliczkowa, Z(r, 1)) != podstawa;
         },
         {nullptr, [&](const QString& r) { return Z(r, 2); }}},
        // The paid tick and the deletion of a stale row.
        naStarymWierszu("an invoice deleted and issued again while its stale row is ticked paid",
                        Rodzina::Faktura, 200,
                        [&](Connection& db, const QString& r) {
                            ZapiszZnacznikZaplaty(db, {F(r), podstawa}, QVariant(0), QString());
                        }),
        naStarymWierszu(
            "an invoice deleted and issued again while its stale row is deleted", Rodzina::Faktura, 200,
            [&](Connection& db, const QString& r) { Usun(db, Rodzina::Faktura, F(r), podstawa); }),
        naStarymWierszu("a purchase deleted and entered again while its stale row is ticked paid",
                        Rodzina::Zakupowa, 2000,
                        [&](Connection& db, const QString& r) {
                            ZapiszZnacznikZaplatyZakupu(db, {F(r), podstawa}, QVariant(0), QString());
                        }),
    };

    constexpr int Rundy = 30;
    QElapsedTimer czas;
    czas.start();
    for (const Wyscig& w : wyscigi) {
        SCOPED_TRACE(w.nazwa);
        int zrobione[2] = {0, 0};
        for (int runda = 0; runda < 2 * Rundy; ++runda) {
            const int lider = runda % 2;      // which action starts first
            const int stol = (runda / 4) % 2; // which desk runs it
            const QString r = QString::number(runda);
            SCOPED_TRACE(QStringLiteral("round %1, action %2 first on desk %3")
                             .arg(runda)
                             .arg(lider + 1)
                             .arg(stol + 1)
                             .toStdString());
            wyczysc();
            w.przed(*this, r);
            const int drugi = 1 - lider;
            // What each action stored, as its desk read it back once it was done.
            QStringList zapisane[2];
            // The other desk, when the leader goes on at once, starts a moment later or at once.
            const int opoznienie = runda % 4 >= 2 ? QRandomGenerator::global()->bounded(0, 10) : 0;
            const auto akcja = [&](int a, const Punkt& p) {
                return [&, a, p](Connection& c) {
                    if (a != lider)
                        std::this_thread::sleep_for(std::chrono::milliseconds(opoznienie));
                    w.akcja[a](c, r, p);
                    if (w.zapisany[a])
                        zapisane[a] = Dokumentu(k7test::Ksiegi(c), w.zapisany[a](r));
                };
            };
            std::promise<void> startDrugiego;
            std::shared_future<void> drugiStart = startDrugiego.get_future().share();
            std::shared_future<QString> wynikDrugiego;
            std::once_flag raz;
            const auto uruchomDrugiego = [&] {
                std::call_once(raz, [&] {
                    wynikDrugiego = desk[1 - stol]->uruchom(akcja(drugi, Punkt{})).share();
                    startDrugiego.set_value();
                });
            };
            // Where the leader lets the other act: to its end, or the leader goes on at once, by turns.
            Punkt punkt;
            if (w.punkt[lider]) {
                punkt.start = uruchomDrugiego;
                punkt.inny = &wynikDrugiego;
                punkt.czekaj = std::chrono::milliseconds(runda % 4 < 2 ? 3000 : 0);
            }
            std::shared_future<QString> wynikLidera = desk[stol]->uruchom(akcja(lider, punkt)).share();
            if (!w.punkt[lider]) {
                std::this_thread::sleep_for(
                    std::chrono::milliseconds(QRandomGenerator::global()->bounded(0, 15)));
                uruchomDrugiego();
            }
            // The leader may have ended (refused before its point) without starting the other.
            const QString l = wynikLidera.get();
            uruchomDrugiego();
            drugiStart.wait();
            const QString d = wynikDrugiego.get();
            const QString wyniki[2] = {lider == 0 ? l : d, lider == 0 ? d : l};
            const QStringList ksiegi = k7test::Ksiegi(*db);
            for (int a = 0; a < 2; ++a) {
                EXPECT_FALSE(wyniki[a].startsWith(QStringLiteral("błąd"))) << wyniki[a].toStdString();
                zrobione[a] += wyniki[a].isEmpty();
            }
            EXPECT_TRUE(WskazaniaBezDokumentu(*db).empty()) << "a document names a number that is gone";
            EXPECT_EQ(osierocone(), 0) << "lines left without their document";
            EXPECT_FALSE(w.obie && w.obie(*this, r))
                << "both done: " << (wyniki[0] + " | " + wyniki[1]).toStdString();
            EXPECT_EQ(ksiegi, poOdnowie()) << "the stored figures are not those of a clean renewal";
            if (w.sprawdz)
                EXPECT_EQ(w.sprawdz(*this, r).toStdString(), "");
            for (int a = 0; a < 2; ++a)
                if (wyniki[a].isEmpty() && w.zapisany[a])
                    EXPECT_EQ(Dokumentu(ksiegi, w.zapisany[a](r)), zapisane[a])
                        << w.zapisany[a](r).toStdString() << " changed after it was stored";
            // K7_WYSCIGI_WSZYSTKIE: every round is run, to count the failures.
            if (HasFailure() && !qEnvironmentVariableIsSet("K7_WYSCIGI_WSZYSTKIE"))
                break;
        }
        // Each action wins some rounds: the race was run, not decided by its setup.
        EXPECT_GT(zrobione[0], 0);
        EXPECT_GT(zrobione[1], 0);
        std::printf("%s: %d / %d done\n", w.nazwa, zrobione[0], zrobione[1]);
    }
    std::printf("all races: %lld ms\n", static_cast<long long>(czas.elapsed()));
}

// The numbering grid confirms a counter typed one above what it read while another desk saves two invoices
// numbered from the same counter, each order many rounds, the save letting the grid run inside its
// transaction or the grid a moment ahead. The grid's value stands only over the value it read: the counter
// never goes back and never falls to a stored number, and no number is given twice.
TEST_F(Wyscigi, TheNumberingGridAgainstASaveNeverLowersTheCounter)
{
    wyczysc();
    const QString wzor = QStringLiteral("#N/#MM/#YYYY");
    db->execSql(QStringLiteral("UPDATE NUMERACJE SET AKTUALNY_NUMER = 1, FORMAT = :W WHERE ID_NUMERACJI = 1"),
                {{QStringLiteral("W"), wzor}});
    const auto licznik = [&] {
        return db->selectValue(QStringLiteral("SELECT AKTUALNY_NUMER FROM NUMERACJE WHERE ID_NUMERACJI = 1"))
            .toInt();
    };
    constexpr int Rundy = 30;
    int zrobione[2] = {0, 0}; // the grid's, the save's
    int poprzedni = licznik();
    for (int runda = 0; runda < 2 * Rundy; ++runda) {
        const bool zapisPierwszy = runda % 2 == 1;
        const int stol = (runda / 2) % 2;
        SCOPED_TRACE(QStringLiteral("round %1, %2 first")
                         .arg(runda)
                         .arg(zapisPierwszy ? "save" : "grid")
                         .toStdString());
        const int przeczytany = licznik();
        const auto siatka = [&, przeczytany](Connection& c) {
            ZapiszPolaNumeracji(c, 1, {{QStringLiteral("AKTUALNY_NUMER"), przeczytany + 1}},
                                {{QStringLiteral("AKTUALNY_NUMER"), przeczytany}}, QString());
        };
        const auto zapis = [&, przeczytany](Connection& c, const Punkt& p) {
            ZapisEdytora z;
            z.idNumeracji = 1;
            z.licznik = QStringLiteral("AKTUALNY_NUMER");
            z.format = wzor;
            z.data = Dzien;
            z.widziane.insert(z.licznik, przeczytany);
            z.sprawdz = [&](RepozytoriumDokumentow&) { p(); };
            z.dokument = Sprzedaz(Rodzina::Faktura, numer_faktury(przeczytany, Dzien, wzor), 100);
            Zapisz(c, z);
            // And the next one at once: the counter passes the value the grid typed.
            z.widziane.insert(z.licznik, przeczytany + 1);
            z.sprawdz = nullptr;
            z.dokument = Sprzedaz(Rodzina::Faktura, numer_faktury(przeczytany + 1, Dzien, wzor), 100);
            Zapisz(c, z);
        };
        std::shared_future<QString> wynikSiatki, wynikZapisu;
        if (zapisPierwszy) {
            // The save lets the grid run once it holds the counter: the grid waits for it, to its end or
            // for a while, by turns.
            Punkt punkt;
            punkt.start = [&] { wynikSiatki = desk[1 - stol]->uruchom(siatka).share(); };
            punkt.inny = &wynikSiatki;
            punkt.czekaj = std::chrono::milliseconds(runda % 4 < 2 ? 3000 : 0);
            wynikZapisu = desk[stol]->uruchom([&, punkt](Connection& c) { zapis(c, punkt); }).share();
            wynikZapisu.wait();
        } else {
            wynikSiatki = desk[stol]->uruchom(siatka).share();
            std::this_thread::sleep_for(
                std::chrono::milliseconds(QRandomGenerator::global()->bounded(0, 10)));
            wynikZapisu = desk[1 - stol]->uruchom([&](Connection& c) { zapis(c, Punkt{}); }).share();
        }
        const QString z = wynikZapisu.get();
        ASSERT_TRUE(wynikSiatki.valid());
        const QString s = wynikSiatki.get();
        EXPECT_TRUE(z.isEmpty()) << "the save stands, renumbered where it must be: " << z.toStdString();
        const int teraz = licznik();
        if (s.isEmpty()) {
            ++zrobione[0];
        } else {
            // Refused naming the value read and the one stored meanwhile.
            EXPECT_TRUE(s.startsWith(QStringLiteral("odmowa: "))) << s.toStdString();
            EXPECT_TRUE(s.contains(QStringLiteral("pokazywała %1,").arg(przeczytany)) &&
                        (s.contains(QStringLiteral("zapisany jest %1.").arg(przeczytany + 1)) ||
                         s.contains(QStringLiteral("zapisany jest %1.").arg(przeczytany + 2))))
                << s.toStdString();
        }
        zrobione[1] += z.isEmpty();
        EXPECT_GE(teraz, poprzedni) << "the counter went back";
        const NajwyzszyNumer najwyzszy =
            NajwyzszyZapisanyNumer(*db, QStringLiteral("AKTUALNY_NUMER"), wzor, Dzien);
        EXPECT_GT(teraz, najwyzszy.licznik)
            << "the counter would give " << najwyzszy.numer.toStdString() << " again";
        EXPECT_EQ(db->selectValue(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")).toInt(), 2 * (runda + 1));
        poprzedni = teraz;
        if (HasFailure() && !qEnvironmentVariableIsSet("K7_WYSCIGI_WSZYSTKIE"))
            break;
    }
    // Each order was run: the grid stood in some rounds and was refused in others.
    EXPECT_GT(zrobione[0], 0);
    EXPECT_LT(zrobione[0], 2 * Rundy);
    std::printf("numbering grid against a save: grid %d / save %d done\n", zrobione[0], zrobione[1]);
}

// A new correction saved with its counter, and a receipt or a correction note of the same invoice with its
// own counter of the same numbering row: both must be stored, whichever starts first, the second waiting for
// the first instead of each holding a row the other waits for until the lock timeout refuses them.
TEST_F(Wyscigi, ANewCorrectionWithItsCounterAndAReceiptOrNoteOfItsInvoiceAreBothStored)
{
    const auto F = [](const QString& r) { return QStringLiteral("F/%1").arg(r); };
    const auto licznik = [](Connection& c, const char* kolumna) {
        return c
            .selectValue(QStringLiteral("SELECT COALESCE(%1, 0) FROM NUMERACJE WHERE ID_NUMERACJI = 1")
                             .arg(QLatin1String(kolumna)))
            .toInt();
    };
    // The correction as its editor saves it: the number proposed from the counter, the counter locked first.
    const auto korekta = [&](Connection& c, const QString& r, const Punkt& p) {
        ZapisEdytora z;
        z.idNumeracji = 1;
        z.licznik = QStringLiteral("NRFAKTURYKOR");
        z.licznikInnejRodziny = std::pair{z.licznik, QStringLiteral("/KOR")};
        z.format =
            c.selectValue(QStringLiteral("SELECT FORMAT FROM NUMERACJE WHERE ID_NUMERACJI = 1")).toString();
        z.data = Dzien;
        const int widziany = licznik(c, "NRFAKTURYKOR");
        z.widziane.insert(z.licznik, widziany);
        z.sprawdz = [&](RepozytoriumDokumentow&) { p(); };
        z.dokument =
            Korekta(numer_faktury(widziany, Dzien, z.format) + QStringLiteral("/KOR"), F(r), 100, 80);
        Zapisz(c, z);
    };
    struct Partner
    {
        const char* nazwa;
        const char* licznik;
        std::function<void(Connection&, const QString& r)> zapisz;
        std::function<bool(Wyscigi&, const QString& r)> zapisany;
    };
    const std::vector<Partner> partnerzy{
        {"a receipt", "NR_KP", [&](Connection& c, const QString& r) { ZapiszKP(c, r); },
         [](Wyscigi& t, const QString& r) { return t.jest("KP", "ID", QStringLiteral("KP/%1").arg(r)); }},
        {"a correction note", "NRNOTYKOR",
         [&](Connection& c, const QString& r) { ZapiszNoteKorygujaca(c, NotaFaktury(r)); },
         [](Wyscigi& t, const QString& r) {
             return t.jest("FAKTURY_NOTY", "NR_NOTY", QStringLiteral("NK/%1").arg(r));
         }},
    };

    constexpr int Rundy = 30;
    for (const Partner& partner : partnerzy) {
        SCOPED_TRACE(partner.nazwa);
        QElapsedTimer czas;
        czas.start();
        for (int runda = 0; runda < 2 * Rundy; ++runda) {
            const bool korektaPierwsza = runda % 2 == 0;
            const int stol = (runda / 2) % 2;
            const QString r = QString::number(runda);
            SCOPED_TRACE(QStringLiteral("round %1, %2 first")
                             .arg(runda)
                             .arg(korektaPierwsza ? QStringLiteral("the correction")
                                                  : QString::fromLatin1(partner.nazwa))
                             .toStdString());
            wyczysc();
            zapisz(Sprzedaz(Rodzina::Faktura, F(r), 100));
            const int korektyPrzed = licznik(*db, "NRFAKTURYKOR"),
                      partneraPrzed = licznik(*db, partner.licznik);
            const QString numerKorekty = numer_faktury(
                korektyPrzed, Dzien,
                db->selectValue(QStringLiteral("SELECT FORMAT FROM NUMERACJE WHERE ID_NUMERACJI = 1"))
                    .toString());

            std::shared_future<QString> wynikPartnera, wynikKorekty;
            const auto partnerNaStole = [&](int s) {
                return desk[s]->uruchom([&](Connection& c) { partner.zapisz(c, r); }).share();
            };
            if (korektaPierwsza) {
                // The correction holds its counter's row when it lets the receipt or note start, and goes
                // on at once or after a while, by turns.
                Punkt punkt;
                punkt.start = [&] { wynikPartnera = partnerNaStole(1 - stol); };
                punkt.inny = &wynikPartnera;
                punkt.czekaj = std::chrono::milliseconds(runda % 4 < 2 ? 300 : 0);
                wynikKorekty =
                    desk[stol]->uruchom([&, punkt](Connection& c) { korekta(c, r, punkt); }).share();
                wynikKorekty.wait();
                if (!wynikPartnera.valid())
                    wynikPartnera = partnerNaStole(1 - stol);
            } else {
                wynikPartnera = partnerNaStole(stol);
                std::this_thread::sleep_for(
                    std::chrono::milliseconds(QRandomGenerator::global()->bounded(0, 10)));
                wynikKorekty =
                    desk[1 - stol]->uruchom([&](Connection& c) { korekta(c, r, Punkt{}); }).share();
            }
            // Neither refused: no wait ran out.
            EXPECT_EQ(wynikKorekty.get().toStdString(), "");
            EXPECT_EQ(wynikPartnera.get().toStdString(), "");
            EXPECT_TRUE(jest("FAKTURY_KORYG", "NR_F_KORYG", numerKorekty + QStringLiteral("/KOR")));
            EXPECT_TRUE(partner.zapisany(*this, r));
            // Each counter rose once, for its own document.
            EXPECT_EQ(licznik(*db, "NRFAKTURYKOR"), korektyPrzed + 1);
            EXPECT_GT(licznik(*db, partner.licznik), partneraPrzed);
            EXPECT_TRUE(WskazaniaBezDokumentu(*db).empty()) << "a document names a number that is gone";
            EXPECT_EQ(k7test::Ksiegi(*db), poOdnowie())
                << "the stored figures are not those of a clean renewal";
            if (HasFailure())
                break;
        }
        std::printf("a new correction against %s: %lld ms\n", partner.nazwa,
                    static_cast<long long>(czas.elapsed()));
    }
}

} // namespace
