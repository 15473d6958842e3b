#include "import/PrzebiegImportu.h"

#include "common/Util.h"
#include "data/DB_Engine_FireBird.h"
#include "data/Korekty.h"
#include "data/OdnowaLancucha.h"
#include "data/TabelaStawek.h"
#include "data/Zaleznosci.h"
#include "data/ZmianyZapisanych.h"

#include "platform/dataset/Connection.h"
#include "platform/dataset/EngineFailure.h"
#include "platform/dataset/TransactionGuard.h"
#include "platform/paradox/ParadoxTable.h"
#include "platform/system/Exception.h"
#include "platform/system/SingleInstance.h"
#include "platform/widgets/MessageService.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProgressBar>
#include <QSet>

#include <chrono>
#include <future>

using k7::db::Connection;

namespace {

const QString Q = QStringLiteral("\"");
const QString NazwaBazy = QStringLiteral("Kalvento7.fdb");
constexpr int JednostekTabeli = 100; // the bar moves within a table too

struct TPasek
{
    QProgressBar* p = nullptr;
    int pozycja = 0;
    void pokaz(bool on)
    {
        if (p)
            p->setVisible(on);
    }
    void maks(int m)
    {
        if (p)
            p->setMaximum(m);
    }
    void ustaw(int v)
    {
        pozycja = v;
        if (p) {
            p->setValue(v);
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    }
    void krok() { ustaw(pozycja + JednostekTabeli); }
    // Work whose length is not known ahead (the renewal, the save): the bar creeps on within what is left of
    // it now and then, so that the window shows the run alive.
    QElapsedTimer zegar;
    void pelznij()
    {
        if (!p || (zegar.isValid() && zegar.elapsed() < 200))
            return;
        zegar.start();
        if (p->value() < p->maximum() - 1)
            p->setValue(p->value() + 1);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
};

// Commits the run's transaction. The engine writes the whole import's pages then, which can take seconds:
// the commit runs on a thread of its own while the bar creeps on (the connection is the run's own, and
// nothing else uses it meanwhile).
void Zatwierdz(Connection& db, TPasek& pasek)
{
    if (!pasek.p || !db.inNativeTransaction()) {
        db.commit();
        return;
    }
    auto koniec = std::async(std::launch::async, [&db] { db.commit(); });
    while (koniec.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
        pasek.pelznij();
    koniec.get();
}

bool FolderIstnieje(const QString& f)
{
    return !f.isEmpty() && QFileInfo(f).isDir();
}

} // namespace

QString SciezkaBazy(const QString& folderProgramu)
{
    return QDir(folderProgramu).filePath(QStringLiteral("db/Kalvento7.fdb"));
}

struct TBlokadaProgramu::Dane
{
    std::unique_ptr<k7::SingleInstance> lock;
};

TBlokadaProgramu::TBlokadaProgramu(const QString& folderProgramu) : m_d(new Dane)
{
    m_d->lock = std::make_unique<k7::SingleInstance>(QDir(folderProgramu).absolutePath());
    const auto wynik = m_d->lock->acquire(1000);
    // A folder where no lock can be made (read only) has no running program of ours either.
    m_wolna = wynik == k7::SingleInstance::Result::Acquired || wynik == k7::SingleInstance::Result::Failed;
}

TBlokadaProgramu::~TBlokadaProgramu()
{
    zwolnij();
    delete m_d;
}

void TBlokadaProgramu::zwolnij()
{
    if (m_d->lock)
        m_d->lock->release();
}

QString KomunikatProgramUruchomiony()
{
    return QStringLiteral("Program Kalvento jest uruchomiony i korzysta z bazy danych. "
                          "Proszę zamknąć program Kalvento i spróbować ponownie.");
}

void UruchomImport(TParametryImportu& p, TRaportImportu& raport)
{
    raport.Wyczysc();
    raport.pierwszyBlad.clear();
    raport.ostrzezenia = false;

    auto uwaga = [&](const QString& tekst) {
        raport.Dodaj(tekst);
        raport.Dodaj(QString());
        k7::messageBox(QStringLiteral("Uwaga!"), tekst, k7::MessageIcon::Warning, k7::MessageButton::Ok);
    };
    // 2. Guards.
    if (p.staryFolder == p.nowyFolder)
        return uwaga(QStringLiteral("Wybrane lokalizacje nie mogą być takie same!"));
    for (const QString& f : {p.staryFolder, p.nowyFolder})
        if (!FolderIstnieje(f))
            return uwaga(QStringLiteral("Folder: ") + Q + f + Q + QStringLiteral(" nie istnieje!"));
    // 3. The old folder ends in a separator; the ticks the user set stay as they are.
    if (!p.staryFolder.endsWith(QLatin1Char('/')))
        p.staryFolder += QLatin1Char('/');

    // The main program must not have the database open while it is emptied and filled.
    TBlokadaProgramu blokada(p.nowyFolder);
    if (!blokada.wolna())
        return uwaga(KomunikatProgramUruchomiony());

    // 4. Connection.
    const QString baza = SciezkaBazy(p.nowyFolder);
    Connection db(baza);
    // In server mode another workstation may hold a row the run deletes: waited for no longer than the
    // program's lock timeout, then the run ends as any failure does, nothing of it written.
    db.setLockTimeout(p.czasBlokady > 0 ? p.czasBlokady : TForm_Engine_FireBird::CzasBlokadyDomyslny);
    try {
        if (!QFileInfo(baza).isFile())
            throw k7::EDatabaseError(QStringLiteral("No database"));
        db.open();
    } catch (const std::exception& e) {
        ZapiszLog(QStringLiteral("UruchomImport()"), e, false);
        const QString t = QStringLiteral("Nie nawiązano połączenia z bazą danych!");
        raport.Dodaj(t);
        raport.Dodaj(QString());
        k7::messageBox(QStringLiteral("Info!"), t, k7::MessageIcon::Information, k7::MessageButton::Ok);
        return;
    }

    TPasek pasek{p.pasek};
    std::vector<ZmianaKwoty> zmianyKwot;
    try {
        db.startTransaction(Connection::Isolation::ReadCommitted);
        // 5. Emptiness check.
        raport.Dodaj(QStringLiteral("Sprawdzenie bazy danych ") + Q + NazwaBazy + Q + QStringLiteral(" ..."));
        raport.Dodaj(QString());
        bool pusta = true;
        for (const QString& t : p.docelowe) {
            if (!db.selectValue(QStringLiteral("SELECT FIRST 1 1 FROM ") + Nazwa(t)).isNull()) {
                pusta = false;
                break;
            }
        }
        // 6. Question and clearing.
        bool skasowane = true;
        if (!pusta) {
            if (k7::messageBox(QStringLiteral("Zapytanie!"),
                               QStringLiteral("Uwaga! Import spowoduje wykasowanie wszystkich wcześniej "
                                              "wprowadzonych danych. Kontynuować?"),
                               k7::MessageIcon::Question, k7::MessageButton::Yes | k7::MessageButton::No,
                               k7::MessageButton::No) != k7::MessageButton::Yes) {
                raport.Dodaj(QStringLiteral("Anulowano import."));
                db.rollback();
                db.close();
                return;
            }
            raport.Dodaj(QStringLiteral("Kasowanie danych z ") + Q + NazwaBazy + Q + QStringLiteral(" ..."));
            skasowane = KasujDaneFirebird(p.docelowe, db, raport);
        }
        // 7.
        pasek.ustaw(0);
        pasek.pokaz(true);
        bool sukces = false, brakPozycji = false;
        if (!skasowane) {
            // 8.
            raport.Dodaj(QStringLiteral("Nie powodzenie kasowania danych z ") + Q + NazwaBazy + Q +
                         QStringLiteral("!"));
            if (raport.pierwszyBlad.isEmpty())
                raport.pierwszyBlad = QStringLiteral("kasowanie danych");
        } else {
            // 9.
            sukces = true;
            bool ostatni = true;
            raport.Dodaj(QStringLiteral("Kasowania danych z ") + Q + NazwaBazy + Q +
                         QStringLiteral(" zakończone powodzeniem!"));
            raport.Dodaj(QString());
            raport.Dodaj(QStringLiteral("Rozpoczęcie importu bazy danych ..."));
            pasek.maks((int(p.stare.size()) + 4) * JednostekTabeli);
            raport.postepTabeli = [&](double czesc) {
                if (pasek.p) {
                    pasek.p->setValue(pasek.pozycja - JednostekTabeli + int(czesc * JednostekTabeli));
                    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                }
            };
            int liczbaOstatniej = 0; // record count of the old table read last

            // One guarded table step: the old file into the target table.
            auto krokTabeli = [&](const QString& plik, const QString& cel) -> bool {
                try {
                    k7::paradox::Table zrodlo;
                    OtworzStaraTabele(zrodlo, plik);
                    liczbaOstatniej = zrodlo.recordCount();
                    return ImportujTabele(zrodlo, plik, db, cel, raport);
                } catch (const std::exception& e) {
                    raport.Blad(e);
                    if (raport.pierwszyBlad.isEmpty())
                        raport.pierwszyBlad = QStringLiteral("tabela %1%2%1: %3")
                                                  .arg(Q, QFileInfo(plik).fileName(), k7::failureText(e));
                    return false;
                }
            };
            auto liczbaWCelu = [&](const QString& t) {
                try {
                    return db.selectValue(QStringLiteral("SELECT COUNT(*) FROM ") + Nazwa(t)).toInt();
                } catch (...) {
                    return 0;
                }
            };
            auto wpis = [&](const QString& a, const QString& b) {
                int i = ZnajdzTabele(p.stare, a);
                if (i < 0)
                    i = ZnajdzTabele(p.stare, b);
                return i;
            };
            auto plikZ = [&](const QString& a, const QString& b) {
                QString f = PlikBezWzgleduNaWielkosc(p.staryFolder, a);
                return f.isEmpty() ? PlikBezWzgleduNaWielkosc(p.staryFolder, b) : f;
            };

            // 10. Numbering.
            bool numeracja = false;
            {
                const int i = wpis(QStringLiteral("numeracje.db"), QStringLiteral("Numeracje.db"));
                if (i >= 0 && p.stare[i].zaznaczona) {
                    const QString plik =
                        plikZ(QStringLiteral("numeracje.db"), QStringLiteral("Numeracje.db"));
                    pasek.krok();
                    if (!plik.isEmpty())
                        numeracja = krokTabeli(plik, QStringLiteral("NUMERACJE"));
                }
                if (liczbaWCelu(QStringLiteral("NUMERACJE")) == 0)
                    numeracja = false;
                sukces = sukces && ostatni;
                if (!numeracja) {
                    raport.Dodaj(QString());
                    raport.Dodaj(QStringLiteral("Wprowadzenie domyślnych danych do tabeli ") + Q +
                                 QStringLiteral("NUMERACJE") + Q + QStringLiteral(" ..."));
                    WstawDomyslnaNumeracje(db, raport, true, DomyslnyIdNumeracji(db));
                }
                SprawdzIdNumeracji(p.stare, db, raport, p.staryFolder);
                UzupelnijNumeracje(db);
            }
            // 11.-12. Sellers and contractors.
            const struct
            {
                QString a, b, cel;
                bool brakTabeli; // missing file reported as "Brak tabeli" (groups)
            } nazwane[] = {
                {QStringLiteral("sprzedawcy.db"), QStringLiteral("Sprzedawcy.db"),
                 QStringLiteral("SPRZEDAWCY"), false},
                {QStringLiteral("kontrahenci.db"), QStringLiteral("Kontrahenci.db"),
                 QStringLiteral("KONTRAHENCI"), false},
                {QStringLiteral("Grupy.db"), QStringLiteral("Grupy.db"), QStringLiteral("GRUPYK"), true},
                {QStringLiteral("GrupyT.db"), QStringLiteral("GrupyT.db"), QStringLiteral("GRUPYT"), true},
            };
            for (const auto& t : nazwane) {
                const int i = wpis(t.a, t.b);
                if (i < 0 || !p.stare[i].zaznaczona)
                    continue;
                pasek.krok();
                const QString plik = plikZ(t.a, t.b);
                if (!plik.isEmpty()) {
                    ostatni = krokTabeli(plik, t.cel);
                } else if (t.brakTabeli) {
                    raport.Dodaj(QString());
                    raport.Dodaj(QStringLiteral("Brak tabeli: ") + t.b + QStringLiteral("!"));
                } else {
                    raport.Dodaj(QString());
                    raport.Dodaj(QStringLiteral("Brak danych w tabeli: ") + t.b + QStringLiteral(" (") +
                                 QString::number(liczbaOstatniej) + QStringLiteral(" rekordów)"));
                }
                sukces = sukces && ostatni;
            }
            // 15. Every other old table, in list order.
            static const QStringList pominiete = {"NUMERACJE.DB", "SPRZEDAWCY.DB", "KONTRAHENCI.DB",
                                                  "GRUPY.DB", "GRUPYT.DB"};
            static const QHash<QString, QString> zmiany = {
                {"WYST_FAKTURY", "FAKTURY"},
                {"WYST_FAKTURY_KOR", "FAKTURY_KORYG"},
                {"WYST_FAKTURY_EXPO", "FAKTURY_EXPO"},
                {"WYST_POZ_EXPO", "WYST_POZYCJE_EXPO"},
                {"WYST_POZYCJE_KOR", "WYST_POZYCJE_KORYG"},
            };
            for (const TStaraTabela& t : p.stare) {
                if (!t.zaznaczona || pominiete.contains(t.nazwa.toUpper()))
                    continue;
                pasek.krok();
                const QString plik = QDir(p.staryFolder).filePath(t.nazwa);
                const QString nazwa = QFileInfo(t.nazwa).completeBaseName().toUpper();
                const auto z = zmiany.constFind(nazwa);
                if (z != zmiany.constEnd()) {
                    ostatni = krokTabeli(plik, z.value());
                } else {
                    for (const QString& cel : p.docelowe)
                        if (cel == nazwa)
                            ostatni = krokTabeli(plik, cel);
                }
                sukces = sukces && ostatni;
            }
            // 16. Invoices without lines; lines without their document are not kept.
            raport.Dodaj(QString());
            raport.Dodaj(QStringLiteral("Sprawdzenie poprawności i spójności faktur ..."));
            QStringList naglowki;
            for (const QString& t : p.docelowe)
                if (t != QLatin1String("FAKTURY_NOTY") && t.contains(QLatin1String("FAKTURY")))
                    naglowki << t;
            // A repeated key leaves its document out whole in every family read, purchases too, and no
            // line stays without its document.
            const QStringList zPozycjami = naglowki + QStringList{QStringLiteral("ZAKUPOWE")};
            for (const QString& t : zPozycjami)
                sukces = UsunPominieteDokumenty(db, t, raport) && sukces;
            for (const QString& t : zPozycjami)
                sukces = UsunPozycjeBezNaglowka(db, t, raport) && sukces;
            for (const QString& t : naglowki) {
                const bool w = SprawdzPozycjeFaktur(db, t, raport);
                if (!brakPozycji)
                    brakPozycji = w;
            }
            // 17.
            raport.Dodaj(QStringLiteral("Sprawdzono poprawność i spójność faktur."));
            pasek.krok();
            if (brakPozycji &&
                k7::messageBox(
                    QStringLiteral("Zapytanie!"),
                    QStringLiteral("Czy dla faktur bez pozycji wprowadzić domyślne pozycje?\n"
                                   "W programie \"Kalvento\" będzie można edytować takie faktury i "
                                   "wnieść poprawki na pozycjach."),
                    k7::MessageIcon::Question,
                    k7::MessageButton::Yes | k7::MessageButton::No) == k7::MessageButton::Yes) {
                brakPozycji = false;
                raport.Dodaj(QString());
                raport.Dodaj(QStringLiteral("Wprowadzenie domyślnych danych do brakujących pozycji ..."));
                for (const QString& t : naglowki) {
                    const bool w = UzupelnijPozycjeFaktur(db, t, raport);
                    if (!brakPozycji)
                        brakPozycji = w;
                }
                raport.Dodaj(QStringLiteral("Wprowadzono domyślne dane do brakujących pozycji ..."));
            }
            // What the imported documents state as they came over, before their chains are renewed: their
            // headers' figures as the old data stated them, and what the views make of the rows so far.
            const auto pelznij = [&] { pasek.pelznij(); };
            const auto pelznijPo = [&](int) { pasek.pelznij(); };
            const ZapisaneKwoty przed = OdczytajZapisaneKwoty(db, true, pelznij);
            // Imported documents get their rate tables, which the registers and the book add up; an imported
            // purchase in a currency quoted per 100 units first gets that unit, as the editor would give it.
            // An invoice's header then states what its rows state, so that what is due says the same.
            if (db.tableNames().contains(QStringLiteral("STAWKI_DOKUMENTU"))) {
                if (db.tableNames().contains(QStringLiteral("ZAKUPOWE")) &&
                    db.tableInfo(QStringLiteral("ZAKUPOWE")).column(QStringLiteral("PRZELICZNIK")))
                    UstawJednostkiZakupow(db, QDir(p.nowyFolder).filePath(QStringLiteral("waluty.ini")));
                UzupelnijStawkiDokumentow(db, true, pelznijPo);
                NaglowkiFakturZPozycji(db);
            }
            // Imported corrections get their place in the made order and their differences per rate, which
            // the registers read (a database the program has not upgraded yet gets them with its upgrade).
            // Then every imported chain is renewed by the rule every writer uses: a correction of an
            // advance states the money received split again, advances get their rows per rate.
            if (const QStringList tabele = db.tableNames(); tabele.contains(QStringLiteral("KORYG_STAWKI"))) {
                UzupelnijKorekty(db);
                if (tabele.contains(QStringLiteral("ZALICZKI_STAWKI"))) {
                    k7::db::TransactionGuard t(db, k7::db::TransactionGuard::Nesting::Join);
                    OdnowWszystkieLancuchy(db, pelznijPo);
                    // Old data stored what a final settlement asks as its paid amount.
                    WplaconoKoncowychZeStarychDanych(db);
                    // The paid flags came over without their source: they get the one the figures explain,
                    // as the upgrade gives it to flags stored before the source was kept.
                    if (db.tableInfo(QStringLiteral("FAKTURY")).column(QStringLiteral("ZAPLACONA_ZRODLO")))
                        ZrodlaZaplaconychZeStarychDanych(db);
                    t.commit();
                }
            }
            zmianyKwot = PorownajZBaza(db, przed, true, pelznij);
            // A figure the old data stated came over otherwise (listed in the file of changes): no plain
            // success.
            if (sukces && !zmianyKwot.empty()) {
                QSet<QString> dokumenty;
                for (const ZmianaKwoty& z : zmianyKwot)
                    dokumenty.insert(z.numer);
                raport.Dodaj(QString());
                raport.Dodaj(QStringLiteral("Po przeliczeniu z pozycji zmieniły się kwoty zapisane w starych "
                                            "danych (liczba dokumentów: %1); lista zmian jest w pliku "
                                            "„zmiany-importu-…” obok bazy danych.")
                                 .arg(dokumenty.size()));
                raport.ostrzezenia = true;
            }
            // Documents of the old data that name a number none of it holds stay as issued, attached to
            // nothing (no new document takes that number): the report names them.
            try {
                const std::vector<WskazanieBezDokumentu> sieroty = WskazaniaBezDokumentu(db);
                if (!sieroty.empty()) {
                    raport.Dodaj(QString());
                    raport.Dodaj(
                        QStringLiteral("Dokumenty wskazujące numer, którego nie ma żaden zaimportowany "
                                       "dokument (pozostają zapisane):"));
                    for (const WskazanieBezDokumentu& w : sieroty)
                        raport.Dodaj(QStringLiteral("\t%1 %2 -> %3").arg(w.rodzaj, w.dokument, w.wskazany));
                }
            } catch (const std::exception& e) {
                raport.Blad(e);
            }
            // 18.
            pasek.krok();
            raport.Dodaj(QString());
            raport.Dodaj(!sukces || brakPozycji ? QStringLiteral("Zakończono import bazy danych!")
                         : raport.ostrzezenia
                             ? QStringLiteral("Import bazy danych zakończony z ostrzeżeniami!")
                             : QStringLiteral("Import bazy danych zakończony powodzeniem!"));
            pasek.maks(pasek.pozycja + JednostekTabeli); // the save's share
        }
        raport.postepTabeli = nullptr;
        // All or nothing: the user's data is replaced only when every table came over whole.
        if (sukces) {
            Zatwierdz(db, pasek);
            // The renewal changed figures the old program stated (and the business may have filed).
            ZglosZmianyKwot(zmianyKwot, baza, QStringLiteral("zmiany-importu"),
                            QStringLiteral("imporcie danych"));
        } else {
            db.rollback();
            raport.Dodaj(QString());
            raport.Dodaj(QStringLiteral("Import nie został zapisany: dane w bazie ") + Q + NazwaBazy + Q +
                         QStringLiteral(" pozostały bez zmian."));
            if (!raport.pierwszyBlad.isEmpty())
                raport.Dodaj(QStringLiteral("Import zatrzymał błąd: ") + raport.pierwszyBlad);
        }
        pasek.krok(); // saved or not, the run is over
        // 19.
        db.close();
    } catch (const std::exception& e) {
        raport.postepTabeli = nullptr;
        raport.Blad(e);
        try {
            if (db.inTransaction())
                db.rollback();
            db.close();
        } catch (...) {
        }
        // Told in Polish; the failure's class and own text are in the log.
        k7::messageBox(QStringLiteral("Błąd!"), QStringLiteral("Błąd!\n") + OpisBledu(e),
                       k7::MessageIcon::Error, k7::MessageButton::Ok);
    }
    // Every failure of the run in one record: the classes and the engine's texts the report leaves out.
    if (!raport.Dziennik().isEmpty())
        ZapiszLog(QStringLiteral("UruchomImport()"), raport.Dziennik().join(QLatin1Char('\n')), false);
    pasek.pokaz(false);
}
