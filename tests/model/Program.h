#pragma once

// The model's adapter: the real program (its main window offscreen over real Firebird files) doing each
// action of a sequence through its own entry points (model/Wejscia.h), then its figures read back and set
// against the model's to the grosz after every step: the register's rows (invoices, corrections, advance
// invoices) and dates, the purchase register's rows and the book's cost of each purchase, the book's rows,
// what is due on every invoice and final settlement (the lists) and on the documents the action touched
// (the register's pane as the window shows it, a purchase's on the purchases' sub-tab), the debtors' list,
// the invoice summary and the unpaid summary, and the printout of each document saved (invoice, correction,
// advance, final settlement, cash receipt). An action the model refuses must be refused with a box and change
// nothing. A sequence that shows a mismatch is shrunk, action by action, to the shortest one that still shows
// it.

#include "model/Sekwencje.h"
#include "model/Wejscia.h"

#include "app/OknoGlowne.h"
#include "common/Util.h"
#include "data/AktualizacjaBazy.h"
#include "data/Dokument.h"
#include "data/SchemaBazy.h"
#include "import/ParadoxFixture.h"
#include "import/PrzebiegImportu.h"
#include "platform/settings/IniFile.h"
#include "platform/system/Formats.h"
#include "platform/system/Printers.h"
#include "shell/Login.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <cctype>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace model {

inline Grosze grosze(double v)
{
    return std::llround(v * 100);
}

class Program
{
public:
    // A program folder of its own (a temporary one when none is given) with new upgraded databases, and
    // the main window over them. `blad` is empty when it all started.
    explicit Program(const QString& folder = QString())
    {
        if (folder.isEmpty()) {
            // In memory where the system has it: every save's commit flushes the file, which on a disk
            // costs more than all the rest of the run.
            m_temp = QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                         ? std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/k7-model-XXXXXX"))
                         : std::make_unique<QTemporaryDir>();
            m_folder = m_temp->path() + QLatin1Char('/');
        } else {
            m_folder = QDir(folder).absolutePath() + QLatin1Char('/');
            QDir().mkpath(m_folder);
        }
        m_poprzedni = KatalogProgramu();
        UstawKatalogProgramu(m_folder);
        m_poprzedniSerwis = k7::MessageService::install(&m_boxes);
        m_boxes.setDefaultAnswer(k7::MessageButton::Ok);
        if (!UtworzBazy(m_folder)) {
            blad = "cannot create the databases";
            return;
        }
        {
            k7::db::Connection db(m_folder + QLatin1String(PlikBazyGlownej));
            k7::db::Connection db2(m_folder + QLatin1String(PlikBazyRoboczej));
            db.open();
            db2.open();
            if (AktualizujBaze(db, db2, m_folder + QStringLiteral("Kalvento7.ini")) != AktualnaWersjaBazy) {
                blad = "the upgrade chain did not reach the current version";
                return;
            }
        }
        if (!zrobWersje42()) {
            blad = "cannot make a version-42 database";
            return;
        }
        // The rate table the editor reads: the model's currencies, each quoted for its unit (the documents'
        // own rates are typed over the table's).
        QByteArray tabela = "[Ogolne]\r\nIlosc=" + QByteArray::number(qsizetype(waluty().size()) - 1) +
                            "\r\nData=2026-01-02\r\n";
        for (std::size_t i = 0; i < waluty().size(); ++i) {
            const Waluta& w = waluty()[i];
            const char* kurs = i == 0 ? "1" : w.jednostka == 1 ? "4,3" : "1,1";
            tabela += "[" + QByteArray::number(qsizetype(i)) + "]\r\nKod=" + QByteArray(w.kod.c_str()) +
                      "\r\nPrzelicznik=" + QByteArray::number(w.jednostka) + "\r\nKurs=" + kurs + "\r\n";
        }
        QFile plik(m_folder + QStringLiteral("waluty.ini"));
        plik.open(QIODevice::WriteOnly);
        plik.write(tabela);
        plik.close();
        k7::Printers::setFakeSystemPrinters(QStringList{QStringLiteral("Biuro")}, QStringLiteral("Biuro"));
        if (!otworzOkno())
            return;
        strony();
        odswiez();
    }
    // The seller and the buyer of every document, and the numbering's format.
    void strony()
    {
        db().execSql(QStringLiteral("UPDATE NUMERACJE SET FORMAT = '#N/#MM/#YYYY'"));
        db().execSql(
            QStringLiteral("INSERT INTO SPRZEDAWCY (IDENT, FIRMA, ULICA, KOD, MIEJSCOWOSC, NIP, "
                           "ID_NUMERACJI) VALUES ('FIRMA', 'Firma', 'ul. Łąkowa 7', '30-001', "
                           "'Kraków', '677-000-11-22', (SELECT FIRST 1 ID_NUMERACJI FROM NUMERACJE))"));
        db().execSql(
            QStringLiteral("INSERT INTO KONTRAHENCI (IDENT, FIRMA, ULICA, KOD, MIEJSCOWOSC, NIP, "
                           "USUNIETY) VALUES ('KLIENT', 'Klient', 'ul. Długa 1', '31-147', 'Kraków', "
                           "'525-111-22-33', 0)"));
    }
    ~Program()
    {
        m_zapytania.clear();
        if (m_okno) {
            m_okno->close();
            delete m_okno;
        }
        k7::Printers::setFakeSystemPrinters(std::nullopt);
        k7::MessageService::install(m_poprzedniSerwis);
        UstawKatalogProgramu(m_poprzedni);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The main window started as the program starts: it connects and runs the upgrade chain.
    bool otworzOkno()
    {
        m_okno = UtworzOknoGlowne();
        m_okno->Logowanie();
        m_okno->show();
        if (!m_okno->Engine) {
            blad = "the main window has no data module";
            return false;
        }
        return true;
    }
    // A database of the previous release's schema: a new one taken up the upgrade chain to version 42 and
    // stopped there, without what the later steps make (the documents' stored rate tables, who set the
    // paid flag, the numbers' keys). The chain makes the rate tables' table before its first step (the
    // views it makes read it): that table and the views over it go, as that release had neither.
    bool zrobWersje42()
    {
        const QString cel = m_folder + QStringLiteral("wersja42/");
        QDir().mkpath(cel);
        if (!UtworzBazy(cel))
            return false;
        struct Stop
        {
        };
        {
            k7::db::Connection db(cel + QLatin1String(PlikBazyGlownej));
            k7::db::Connection db2(cel + QLatin1String(PlikBazyRoboczej));
            db.open();
            db2.open();
            UstawPunktKrokow([](const QString& krok, bool koniec) {
                if (!koniec && krok == QLatin1String("UPDATEBAZ_42"))
                    throw Stop{};
            });
            // Stopped part way, only a chain run in place keeps the steps it finished.
            UstawAktualizacjeNaKopii(false);
            try {
                AktualizujBaze(db, db2, cel + QStringLiteral("Kalvento7.ini"));
            } catch (const Stop&) {
            }
            UstawAktualizacjeNaKopii(true);
            UstawPunktKrokow({});
            m_boxes.clear();
            if (k7::IniFile(cel + QStringLiteral("Kalvento7.ini"))
                    .readInteger(QStringLiteral("ADMIN"), QStringLiteral("DB_VER"), -1) != 42)
                return false;
            db.clearMetadataCache();
            if (db.columns(QStringLiteral("FAKTURY")).isEmpty())
                return false;
            for (const k7::db::ColumnInfo& k : db.columns(QStringLiteral("FAKTURY")))
                if (k.name == QLatin1String("ZAPLACONA_ZRODLO"))
                    return false;
            // The views that read the rate tables, those that read them, ... then the table.
            QStringList widoki;
            for (QStringList nowe{QStringLiteral("STAWKI_DOKUMENTU")}; !nowe.isEmpty();) {
                QStringList dalej;
                for (const QString& n : nowe) {
                    k7::db::Query q(&db);
                    q.setSql(
                        QStringLiteral("SELECT DISTINCT TRIM(RDB$DEPENDENT_NAME), RDB$DEPENDENT_TYPE FROM "
                                       "RDB$DEPENDENCIES WHERE RDB$DEPENDED_ON_NAME = :N"));
                    q.paramByName(QStringLiteral("N"))->setAsString(n);
                    q.open();
                    for (; !q.eof(); q.next()) {
                        // A view, or an expression column of one (a computed field of its own).
                        QString widok = q.field(0)->asString();
                        if (q.field(1)->asInteger() == 3)
                            widok = db.selectValue(
                                          QStringLiteral("SELECT FIRST 1 TRIM(F.RDB$RELATION_NAME) FROM "
                                                         "RDB$RELATION_FIELDS F JOIN RDB$RELATIONS R ON "
                                                         "R.RDB$RELATION_NAME = F.RDB$RELATION_NAME WHERE "
                                                         "F.RDB$FIELD_SOURCE = :F AND R.RDB$VIEW_BLR IS NOT "
                                                         "NULL"),
                                          {{QStringLiteral("F"), widok}})
                                        .toString();
                        else if (q.field(1)->asInteger() != 1)
                            widok.clear();
                        if (!widok.isEmpty() && !widoki.contains(widok)) {
                            widoki << widok;
                            dalej << widok;
                        }
                    }
                }
                nowe = dalej;
            }
            for (int i = widoki.size() - 1; i >= 0; --i)
                db.execSql(QStringLiteral("DROP VIEW ") + widoki[i]);
            db.execSql(QStringLiteral("DROP TABLE STAWKI_DOKUMENTU"));
            db.execSql(QStringLiteral("DELETE FROM WERSJA_BAZY"));
        }
        m_wersja42 = cel;
        return true;
    }

    // The window closed, the documents as the sequence left them written into a database of the previous
    // release (version 42: each table's columns that release had, the counters as they stand) as that
    // release stored them, and the program started on it: its start upgrades it. That release kept no
    // unit beside a rate (its invoices and purchases at 1; the advances keep theirs, as a chain carried on
    // after the upgrade would otherwise mix units), stored its corrections' rows by its own rules (the model's
    // stareRoznice...), and deleted an invoice whose receipt stayed: the receipt names the number the
    // editor proposes now. After the upgrade the proposal must pass over that number.
    std::string uaktualnij(const Stan& s)
    {
        m_zapytania.clear();
        // The counter as the program's start leaves it (its documents are of an earlier month: it starts
        // again at 1), read afresh by the editor.
        db().execSql(QStringLiteral("UPDATE NUMERACJE SET AKTUALNY_NUMER = 1"));
        odswiez();
        wejscia::NowyDokument(wejscia::zakladka<TTabWystaw>(*m_okno), QStringLiteral("faktura VAT"));
        const QString usuniety = wejscia::zakladka<TTabWystaw>(*m_okno).ED_NrFaktury->text();
        if (usuniety.isEmpty())
            return "the editor proposed no number before the upgrade";
        m_okno->close();
        delete m_okno;
        m_okno = nullptr;
        const QString glowna = m_folder + QLatin1String(PlikBazyGlownej);
        const QString stara = m_folder + QStringLiteral("stara.fdb");
        QFile::remove(stara);
        if (!QFile::copy(m_wersja42 + QLatin1String(PlikBazyGlownej), stara))
            return "cannot copy the version-42 database";
        QFile(stara).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        try {
            k7::db::Connection z(glowna), do_(stara);
            z.open();
            do_.open();
            for (const QString& tabela : do_.tableNames()) {
                if (tabela.startsWith(QLatin1String("RDB$")) || tabela == QLatin1String("WERSJA_BAZY"))
                    continue;
                QStringList wspolne;
                QSet<QString> zrodlowe;
                for (const k7::db::ColumnInfo& k : z.columns(tabela))
                    zrodlowe.insert(k.name);
                for (const k7::db::ColumnInfo& k : do_.columns(tabela))
                    if (zrodlowe.contains(k.name))
                        wspolne << k.name;
                do_.execSql(QStringLiteral("DELETE FROM ") + tabela);
                if (wspolne.isEmpty())
                    continue;
                QStringList parametry;
                for (int i = 0; i < wspolne.size(); ++i)
                    parametry << QStringLiteral(":P%1").arg(i);
                const QString wstaw =
                    QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(tabela, wspolne.join(QLatin1Char(',')), parametry.join(QLatin1Char(',')));
                k7::db::Query q(&z);
                q.setSql(QStringLiteral("SELECT %1 FROM %2").arg(wspolne.join(QLatin1Char(',')), tabela));
                q.open();
                for (; !q.eof(); q.next()) {
                    QVariantMap p;
                    for (int i = 0; i < wspolne.size(); ++i)
                        p[QStringLiteral("P%1").arg(i)] = q.field(i)->value();
                    do_.execSql(wstaw, p);
                }
            }
            stareWiersze(s, do_, usuniety);
            // The counters of the ids go on from where they stand.
            k7::db::Query g(&z);
            g.setSql(QStringLiteral("SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE "
                                    "COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
            g.open();
            for (; !g.eof(); g.next()) {
                const QString n = g.field(0)->asString();
                const qlonglong v =
                    z.selectValue(QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(n))
                        .toLongLong();
                try {
                    do_.execSql(QStringLiteral("ALTER SEQUENCE %1 RESTART WITH %2").arg(n).arg(v));
                } catch (const std::exception&) {
                }
            }
            z.close();
            do_.close();
        } catch (const std::exception& e) {
            return std::string("the version-42 database could not be filled: ") + e.what();
        }
        QFile::remove(glowna);
        if (!QFile::rename(stara, glowna))
            return "cannot put the version-42 database in place";
        k7::IniFile(m_folder + QStringLiteral("Kalvento7.ini"))
            .writeInteger(QStringLiteral("ADMIN"), QStringLiteral("DB_VER"), 42);
        if (!otworzOkno())
            return blad;
        const int wersja = k7::IniFile(m_folder + QStringLiteral("Kalvento7.ini"))
                               .readInteger(QStringLiteral("ADMIN"), QStringLiteral("DB_VER"), -1);
        if (wersja != AktualnaWersjaBazy)
            return "the upgrade reached version " + std::to_string(wersja);
        wejscia::NowyDokument(wejscia::zakladka<TTabWystaw>(*m_okno), QStringLiteral("faktura VAT"));
        const QString proponowany = wejscia::zakladka<TTabWystaw>(*m_okno).ED_NrFaktury->text();
        if (proponowany == usuniety)
            return "the number proposed after the upgrade, " + proponowany.toStdString() +
                   ", is the one a stored receipt names";
        return {};
    }
    // The rows the previous release left, in place of today's: purchases and invoices at the unit 1,
    // corrections' rows as its rules computed them (their headers state their sums), and a receipt of a
    // deleted invoice numbered `usuniety`.
    void stareWiersze(const Stan& s, k7::db::Connection& db, const QString& usuniety)
    {
        for (const char* t : {"ZAKUPOWE", "FAKTURY"})
            db.execSql(QStringLiteral("UPDATE %1 SET PRZELICZNIK = 1").arg(QLatin1String(t)));
        const auto zapisz = [&](const std::string& id, const Tabela& t) {
            const QVariantMap nr{{QStringLiteral("NR"), numer(id)}};
            db.execSql(QStringLiteral("DELETE FROM KORYG_STAWKI WHERE NR_F_KORYG = :NR"), nr);
            int lp = 0;
            for (const auto& [vat, w] : t)
                db.execSql(QStringLiteral("INSERT INTO KORYG_STAWKI (NR_F_KORYG, LP, VAT, NETTO, KWOTAVAT, "
                                          "BRUTTO) VALUES (:NR, :LP, :VAT, :N, :V, :B)"),
                           {{QStringLiteral("NR"), numer(id)},
                            {QStringLiteral("LP"), ++lp},
                            {QStringLiteral("VAT"), QString::fromStdString(vat)},
                            {QStringLiteral("N"), w.netto / 100.0},
                            {QStringLiteral("V"), w.vat / 100.0},
                            {QStringLiteral("B"), w.brutto() / 100.0}});
            const Wiersz x = suma(t);
            db.execSql(QStringLiteral("UPDATE FAKTURY_KORYG SET NETTO = :N, WARTOSCVAT = :V, BRUTTO = :B "
                                      "WHERE NR_F_KORYG = :NR"),
                       {{QStringLiteral("NR"), numer(id)},
                        {QStringLiteral("N"), x.netto / 100.0},
                        {QStringLiteral("V"), x.vat / 100.0},
                        {QStringLiteral("B"), x.brutto() / 100.0}});
        };
        for (const Korekta& k : s.korekty)
            if (!k.usunieta && s.faktura(k.faktura))
                zapisz(k.id, s.stareRozniceKorekty(k));
        for (const KorektaZaliczki& k : s.korektyZaliczek)
            if (!k.usunieta && s.zaliczka(k.zaliczka))
                zapisz(k.id, s.stareRozniceKorektyZaliczki(k));
        db.execSql(QStringLiteral("INSERT INTO KP (ID, FAKTURA, KWOTA, DATA) VALUES ('0/03/2024/KP', :F, 100, "
                                  "'2024-03-01')"),
                   {{QStringLiteral("F"), usuniety}});
    }

    // The round trip a user makes to move the data or to go back to a copy: "Export danych" archives the
    // database, the program is closed, the folder gets a fresh database as a new installation has, the
    // import program restores the archive over it ("Przywróć dane z Kalvento 7"), and the program started
    // there passes the whole upgrade chain once more (the restore asks for it). The boxes shown at that
    // start stay in m_boxes: a renewal that changes figures must say so. The fresh database is made once
    // and copied.
    std::string przywroc()
    {
        m_zapytania.clear();
        const QString archiwum = m_folder + QStringLiteral("archiwum.zip");
        QFile::remove(archiwum);
        wejscia::EksportujDane(*m_okno, m_boxes, archiwum);
        if (!QFileInfo(archiwum).isFile() ||
            !m_boxes.texts().join(QLatin1Char(' ')).contains(QStringLiteral("Archiwizacja zakończona")))
            return "\"Export danych\" made no archive: " + skrzynki();
        m_okno->close();
        delete m_okno;
        m_okno = nullptr;
        const QString glowna = m_folder + QLatin1String(PlikBazyGlownej);
        const QString swieza = m_folder + QStringLiteral("swieza/");
        if (!QFileInfo::exists(swieza + QLatin1String(PlikBazyGlownej)) &&
            !(QDir().mkpath(swieza) && UtworzBazy(swieza)))
            return "cannot make a fresh database";
        if (!QFile::remove(glowna) || !QFile::copy(swieza + QLatin1String(PlikBazyGlownej), glowna) ||
            !QFile(glowna).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return "cannot put a fresh database in place";
        m_boxes.clear();
        if (!wejscia::PrzywrocArchiwum(m_boxes, archiwum))
            return "the import program did not restore the archive: " + skrzynki();
        const QString ini = m_folder + QStringLiteral("Kalvento7.ini");
        if (k7::IniFile(ini).readInteger(QStringLiteral("ADMIN"), QStringLiteral("DB_VER"), -1) != 0)
            return "the restore did not ask for the upgrade chain's whole pass";
        m_boxes.clear();
        if (!otworzOkno())
            return blad;
        const int wersja =
            k7::IniFile(ini).readInteger(QStringLiteral("ADMIN"), QStringLiteral("DB_VER"), -1);
        if (wersja != AktualnaWersjaBazy)
            return "the restored database's start reached version " + std::to_string(wersja) + ": " +
                   skrzynki();
        return {};
    }

    // The import of an old installation's data ("Start" of the import program, the emptying of the
    // database answered "Tak") with the program closed, then the program started on it. The old tables
    // state each document's header (net, VAT, gross) and lines; what the import changes of the stated
    // figures is listed in its `zmiany-importu-…` file and told in one box, which must name exactly the
    // documents the model expects.
    std::string importuj(const Stan& s, const Akcja& a)
    {
        namespace px = k7test::px;
        m_zapytania.clear();
        const QString stary = m_folder + QStringLiteral("stare/");
        QDir(stary).removeRecursively();
        QDir().mkpath(stary);
        const QString katalogBazy = QFileInfo(m_folder + QLatin1String(PlikBazyGlownej)).absolutePath();
        for (const QString& f : QDir(katalogBazy).entryList({QStringLiteral("zmiany-importu-*")}, QDir::Files))
            QFile::remove(katalogBazy + QLatin1Char('/') + f);
        const auto zl = [](Grosze g) { return double(g) / 100; };
        const auto dzien = [](int d) { return QDate(2024, 3, d); };
        const auto pozycje = [&](const std::vector<Linia>& l, const QString& nr, QList<QList<QVariant>>& w) {
            for (std::size_t i = 0; i < l.size(); ++i) {
                const Grosze netto = l[i].wartosc();
                const Grosze vat = zaokraglij(__int128(netto) * procent(l[i].vat), 100);
                w.append({nr, int(i) + 1, QStringLiteral("Towar %1").arg(i + 1), double(l[i].ilosc),
                          QString::fromStdString(l[i].vat), QStringLiteral("szt."), zl(l[i].cena), zl(netto),
                          zl(vat), zl(netto + vat)});
            }
        };
        const QList<px::Col> kolumnyPozycji{px::S("Lp"),        px::A("Nazwa", 60), px::N("Ilosc"),
                                            px::A("Vat", 3),    px::A("Jm", 10),    px::N("Netto_jedn"),
                                            px::N("Netto"),     px::N("Kwotavat"),  px::N("Brutto")};
        QList<QList<QVariant>> faktury, linie, korekty, linieKorekt;
        std::map<std::string, QString> numery;
        for (const Faktura& f : a.stareFaktury) {
            const QString nr = QStringLiteral("%1/03/2024").arg(QString::fromStdString(f.id.substr(1)));
            numery[f.id] = nr;
            // Nothing was paid on it: what it leaves to pay is its own gross (its corrections add theirs).
            const Wiersz w = naglowekImportu(s, a, f.id);
            const Grosze due = w.brutto();
            faktury.append({nr, QStringLiteral("FIRMA"), QStringLiteral("KLIENT"), 0, dzien(f.dzien),
                            dzien(f.dzien).addDays(f.termin), dzien(f.dzien),
                            wejscia::TekstTerminu(f.termin),
                            QStringLiteral("przelewem"), zl(w.netto), zl(w.vat), zl(w.brutto()), 1.0,
                            QStringLiteral("netto"), zl(std::max<Grosze>(0, due)), false});
            pozycje(f.linie, nr, linie);
        }
        for (const Korekta& k : a.stareKorekty) {
            const QString nr = QStringLiteral("%1/2024").arg(QString::fromStdString(k.id));
            numery[k.id] = nr;
            const Wiersz w = naglowekImportu(s, a, k.id);
            korekty.append({nr, numery.at(k.faktura), QStringLiteral("FIRMA"), QStringLiteral("KLIENT"),
                            dzien(k.dzien), QStringLiteral("Zmiana ceny"), zl(w.netto), zl(w.vat),
                            zl(w.brutto())});
            pozycje(k.linie, nr, linieKorekt);
        }
        try {
            const auto plik = [&](const char* n) { return stary + QLatin1String(n); };
            px::write(plik("Numeracje.db"),
                      {px::S("Id_numeracji"), px::A("Format", 30), px::L("Aktualny_numer")},
                      {{1, "#N/#MM/#YYYY", 1}});
            px::write(plik("faktury.db"),
                      {px::A("Nr_faktury", 25), px::A("Id_sprzedawcy", 30), px::A("Id_kontrahenta", 30),
                       px::S("Rodzaj"), px::D("Data_wyst"), px::D("Data_pl"), px::D("Data_sp"),
                       px::A("Termin_pl", 20), px::A("Forma_pl", 20), px::N("Netto"), px::N("Wartoscvat"),
                       px::N("Brutto"), px::N("Kurs"), px::A("Liczod", 10), px::N("Pozostalo"),
                       px::B("Zaplacona")},
                      faktury);
            px::write(plik("wyst_pozycje.db"), QList<px::Col>{px::A("Nr_faktury", 25)} + kolumnyPozycji, linie);
            if (!korekty.isEmpty()) {
                px::write(plik("faktury_koryg.db"),
                          {px::A("Nr_f_koryg", 25), px::A("Nr_faktury", 25), px::A("Id_sprzedawcy", 30),
                           px::A("Id_kontrahenta", 30), px::D("Data_wyst"), px::A("Przycz_kor", 60),
                           px::N("Netto"),
                           px::N("Wartoscvat"), px::N("Brutto")},
                          korekty);
                px::write(plik("wyst_pozycje_koryg.db"), QList<px::Col>{px::A("Nr_f_koryg", 25)} + kolumnyPozycji,
                          linieKorekt);
            }
        } catch (const std::exception& e) {
            return std::string("the old data could not be written: ") + e.what();
        }
        m_okno->close();
        delete m_okno;
        m_okno = nullptr;
        TParametryImportu p;
        p.staryFolder = stary;
        p.nowyFolder = m_folder;
        QStringList pliki = QDir(stary).entryList({QStringLiteral("*.db")}, QDir::Files);
        std::sort(pliki.begin(), pliki.end(),
                  [](const QString& x, const QString& y) { return x.compare(y, Qt::CaseInsensitive) < 0; });
        for (const QString& f : pliki)
            p.stare << TStaraTabela{f, true};
        {
            k7::db::Connection c(m_folder + QLatin1String(PlikBazyGlownej));
            c.open();
            p.docelowe = c.tableNames();
        }
        m_boxes.clear();
        m_boxes.setDefaultAnswer(k7::MessageButton::Yes); // the emptying of the database
        TRaportImportu raport;
        UruchomImport(p, raport);
        m_boxes.setDefaultAnswer(k7::MessageButton::Ok);
        const QStringList boxy = m_boxes.texts();
        m_boxes.clear();
        if (!otworzOkno())
            return blad;
        // Figures the old data stated other than its lines give are renewed and listed: the run then ends
        // with warnings.
        const std::set<std::string> model = zmienioneImportem(s, a);
        const QString koniec = model.empty() ? QStringLiteral("Import bazy danych zakończony powodzeniem!")
                                             : QStringLiteral("Import bazy danych zakończony z ostrzeżeniami!");
        if (raport.Linie().isEmpty() || raport.Linie().last() != koniec)
            return "the import did not end with \"" + koniec.toStdString() +
                   "\": " + raport.Linie().join(QLatin1Char('\n')).toStdString();
        db().execSql(QStringLiteral("DELETE FROM SPRZEDAWCY"));
        db().execSql(QStringLiteral("DELETE FROM KONTRAHENCI"));
        strony();
        db().execSql(QStringLiteral("UPDATE NUMERACJE SET AKTUALNY_NUMER = 1, NRFAKTURYKOR = 1, NR_KP = 1, "
                                    "NRFAKTURYZAL = 1, NRNOTYKOR = 1"));
        odswiez();
        for (const auto& [id, nr] : numery)
            nadajNumer(id, nr);
        // The list the import wrote, and the box that names it.
        std::set<std::string> lista;
        const QStringList zmiany = QDir(katalogBazy).entryList({QStringLiteral("zmiany-importu-*.txt")}, QDir::Files);
        if (zmiany.size() > 1)
            return "the import wrote " + std::to_string(zmiany.size()) + " lists of changes";
        if (!zmiany.isEmpty()) {
            QFile f(katalogBazy + QLatin1Char('/') + zmiany[0]);
            f.open(QIODevice::ReadOnly);
            for (const QString& w : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')))
                if (const QStringList k = w.split(QLatin1Char('\t')); k.size() == 5 && k[0] != QLatin1String("Numer"))
                    lista.insert(nazwaModelu(k[0]));
        }
        std::string t;
        for (const std::string& x : lista)
            t += " " + x;
        t += ", model";
        for (const std::string& x : model)
            t += " " + x;
        if (lista != model)
            return "the import's list of changed figures:" + t;
        int ile = 0;
        for (const QString& b : boxy)
            ile += b.contains(QStringLiteral("Po imporcie danych zmieniły się zapisane kwoty")) &&
                   !zmiany.isEmpty() && b.contains(zmiany[0]);
        if (ile != (model.empty() ? 0 : 1))
            return "the import told of its changes in " + std::to_string(ile) + " boxes (list" + t + ")";
        return {};
    }

    std::string blad;
    qint64 czasZestawien = 0; // milliseconds the debtors' list and the summaries took

    // ---- one sequence

    // Empties the documents for a new sequence.
    void wyczysc()
    {
        for (const char* t :
             {"FAKTURY_NOTY", "KP", "KORYG_STAWKI", "WYST_POZYCJE_KORYG", "FAKTURY_KORYG", "WYST_POZYCJE", "FAKTURY",
              "ZALICZKI_STAWKI", "WYST_POZYCJE_ZAL", "FAKTURY_ZAL", "POZYCJE_ZAK", "ZAKUPOWE"})
            db().execSql(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        db().execSql(QStringLiteral("DELETE FROM STAWKI_DOKUMENTU WHERE RODZINA = :R"),
                     {{QStringLiteral("R"), int(Rodzina::Zakupowa)}});
        db().execSql(QStringLiteral("UPDATE NUMERACJE SET AKTUALNY_NUMER = 1, NRFAKTURYKOR = 1, NR_KP = 1, "
                                    "NRFAKTURYZAL = 1, NRNOTYKOR = 1"));
        odswiez();
        m_numery.clear();
        m_boxes.clear();
    }

    // Does the action; `przyjeta` is the model's word on it (false: it must be refused). A non-empty text
    // says how the program's answer differs.
    std::string wykonaj(const Stan& s, const Akcja& a, bool przyjeta)
    {
        m_boxes.clear();
        m_dotkniete = {a.cel, a.nowy, a.inna};
        try {
            switch (a.co) {
            case Co::Faktura: {
                const QString nr = QStringLiteral("%1/03/2024").arg(QString::fromStdString(a.nowy.substr(1)));
                std::vector<wejscia::LiniaWe> l;
                for (const Linia& x : a.faktura.linie)
                    l.push_back({QString::fromStdString(x.vat), double(x.ilosc), x.cena / 100.0});
                if (!wejscia::ZapiszFakture(*m_okno, nr, data(a.faktura.dzien), a.faktura.odBrutto,
                                            QString::fromStdString(a.faktura.waluta.kod),
                                            a.faktura.kurs / 10000.0, l, a.faktura.termin))
                    return "the invoice was not stored: " + skrzynki();
                nadajNumer(a.nowy, nr);
                return {};
            }
            case Co::Zakup: {
                const QString nr =
                    QStringLiteral("%1/03/2024/FZ").arg(QString::fromStdString(a.nowy.substr(2)));
                if (!wejscia::ZapiszZakup(*m_okno, nr, data(a.faktura.dzien),
                                          QString::fromStdString(a.faktura.waluta.kod),
                                          a.faktura.kurs / 10000.0, linie(a.faktura.linie), a.faktura.termin))
                    return "the purchase was not stored: " + skrzynki();
                nadajNumer(a.nowy, nr);
                return {};
            }
            case Co::Korekta: {
                const auto nr = wejscia::NowaKorekta(*m_okno, numer(a.cel), data(a.dzien), linie(a.linie));
                if (!nr)
                    return "the correction was not stored: " + skrzynki();
                nadajNumer(a.nowy, *nr);
                return {};
            }
            case Co::KorektaPonownie: {
                const bool zapisana =
                    wejscia::ZapiszKorektePonownie(*m_okno, numer(a.cel), data(a.dzien), linie(a.linie));
                return odmowa(przyjeta, zapisana, "a change of figures behind a later correction");
            }
            case Co::UsunKorekte:
                wejscia::UsunKorekte(*m_okno, m_boxes, numer(a.cel));
                return odmowa(przyjeta, !jest("FAKTURY_KORYG", "NR_F_KORYG", a.cel),
                              "the deletion of a correction", true);
            case Co::UsunFakture:
                wejscia::UsunFakture(*m_okno, m_boxes, numer(a.cel));
                return odmowa(przyjeta, !jest("FAKTURY", "NR_FAKTURY", a.cel), "the deletion of an invoice",
                              true);
            case Co::UsunZaliczke:
                wejscia::UsunZaliczke(*m_okno, m_boxes, numer(a.cel));
                return odmowa(przyjeta, !jest("FAKTURY_ZAL", "NR_F_ZAL", a.cel),
                              "the deletion of an advance invoice", true);
            case Co::UsunKorekteZal:
                wejscia::UsunKorekte(*m_okno, m_boxes, numer(a.cel));
                return odmowa(przyjeta, !jest("FAKTURY_KORYG", "NR_F_KORYG", a.cel),
                              "the deletion of a correction of an advance", true);
            case Co::EdytujFakture: {
                const QString uwagi = QStringLiteral("Uwagi %1").arg(++m_uwagi);
                const bool zapisana = wejscia::ZapiszFakturePonownie(*m_okno, m_boxes, numer(a.cel),
                                                                     data(a.dzien), linie(a.linie), uwagi);
                const bool stoi = db().selectValue(QStringLiteral("SELECT UWAGI FROM FAKTURY WHERE "
                                                                  "NR_FAKTURY = :N"),
                                                   {{QStringLiteral("N"), numer(a.cel)}})
                                      .toString() == uwagi;
                if (zapisana != stoi)
                    return "the editor's save of " + a.cel + " says " + (zapisana ? "stored" : "not stored") +
                           " but the database " + (stoi ? "has it" : "has not");
                return odmowa(przyjeta, zapisana, "a change of the lines of an invoice that others build on");
            }
            case Co::EdytujZaliczke: {
                const QString uwagi = QStringLiteral("Uwagi %1").arg(++m_uwagi);
                const bool zapisana = wejscia::ZapiszZaliczkePonownie(
                    *m_okno, m_boxes, numer(a.cel), a.kwota / 100.0, QString::fromStdString(a.faktura.waluta.kod),
                    a.faktura.kurs / 10000.0, uwagi);
                return odmowaZapisu(przyjeta, zapisana, "a change of an advance that later documents read");
            }
            case Co::KorektaZaliczkiPonownie: {
                const bool zapisana =
                    wejscia::ZapiszKorektePonownie(*m_okno, numer(a.cel), data(a.dzien), linie(a.linie));
                return odmowaZapisu(przyjeta, zapisana,
                                    "a change of an advance's correction that a final settlement reads");
            }
            case Co::Wydanie: {
                QList<int> lp;
                for (int p : a.pozycje)
                    lp << p + 1;
                if (!wejscia::WydajTowar(*m_okno, numer(a.cel), lp))
                    return "the packing list of " + a.cel + " was not printed: " + skrzynki();
                return {};
            }
            case Co::Zaplac:
                if (!wejscia::ZaznaczZaplacona(*m_okno, numer(a.cel)))
                    return "the paid mark of " + a.cel + " could not be ticked: " + skrzynki();
                return {};
            case Co::Odznacz:
                if (!wejscia::ZaznaczZaplacona(*m_okno, numer(a.cel), false))
                    return "the paid mark of " + a.cel + " could not be unticked: " + skrzynki();
                return {};
            case Co::Wplata:
            case Co::WplataZastap:
            case Co::WplataPrzenies: {
                const QString nr =
                    QStringLiteral("%1/03/2024/KP").arg(QString::fromStdString(a.nowy.substr(2)));
                const std::string na = a.co == Co::WplataPrzenies ? a.inna : a.cel;
                wejscia::WydrukKP w;
                const bool zapisana =
                    wejscia::ZapiszKP(*m_okno, m_boxes, nr, numer(na), a.kwota / 100.0, data(a.dzien), &w);
                if (!przyjeta)
                    return odmowaZapisu(przyjeta, zapisana,
                                        a.co == Co::WplataPrzenies ? "a receipt of another invoice replaced"
                                                                   : "a receipt of what nothing is due on");
                if (!zapisana)
                    return "the receipt was not stored: " + skrzynki();
                nadajNumer(a.nowy, nr);
                // Its printout: its number, the invoice it pays (number and issue day), the amount.
                const Faktura* f = s.faktura(na);
                const QString zaCo =
                    QStringLiteral("Faktura VAT %1 z %2")
                        .arg(numer(na), data(f ? f->dzien : 0).toString(QStringLiteral("dd.MM.yyyy")));
                // It states what the receipt keeps, without the change.
                Grosze zachowana = a.kwota;
                for (const Wplata& x : s.wplaty)
                    if (x.id == a.nowy && !x.usunieta)
                        zachowana = x.kwota;
                if (w.numer != nr || w.zaCo != zaCo || kwota(w.kwota) != zachowana)
                    return "printout of " + a.nowy + ": \"" + w.numer.toStdString() + "\" \"" +
                           w.zaCo.toStdString() + "\" \"" + w.kwota.toStdString() + "\", model \"" +
                           nr.toStdString() + "\" \"" + zaCo.toStdString() + "\" " + kwotaTekst(zachowana);
                return {};
            }
            case Co::UsunWplate:
                wejscia::UsunKP(*m_okno, m_boxes, numer(a.cel));
                return odmowa(przyjeta, !jest("KP", "ID", a.cel), "the deletion of a receipt", true);
            case Co::Nota: {
                wejscia::PrzebiegNoty p;
                const QString faktura = numer(a.cel);
                // The desk's own deletion of the invoice and its new one under the freed number.
                std::string wTymCzasie;
                const auto zastap = [&] {
                    wejscia::UsunFakture(*m_okno, m_boxes, faktura);
                    if (jest("FAKTURY", "NR_FAKTURY", a.cel))
                        wTymCzasie = "the deletion of " + a.cel + " under an open note was refused: " + skrzynki();
                    else if (!wejscia::ZapiszFakture(*m_okno, faktura, data(a.faktura.dzien), a.faktura.odBrutto,
                                                     QString::fromStdString(a.faktura.waluta.kod),
                                                     a.faktura.kurs / 10000.0, linie(a.faktura.linie),
                                                     a.faktura.termin))
                        wTymCzasie = "the invoice issued anew as " + faktura.toStdString() +
                                     " was not stored: " + skrzynki();
                    else
                        nadajNumer(a.inna, faktura);
                    m_boxes.clear(); // the boxes "Zapisz" shows are told apart from the deletion's
                };
                const auto nr =
                    wejscia::NowaNota(*m_okno, m_boxes, faktura, QStringLiteral("Nabywca: Klient"), trescNoty(a.nowy),
                                      p, a.inna.empty() ? std::function<void()>() : zastap);
                if (p.proponowany.isEmpty())
                    return "the note of " + a.cel + " was not started: " + skrzynki();
                const int nastepny = przyjeta ? s.noty.back().nr : int(s.noty.size()) + 1;
                if (p.proponowany != numerNoty(nastepny))
                    return "the note window proposed " + p.proponowany.toStdString() + ", the counter's next is " +
                           numerNoty(nastepny).toStdString();
                if (!wTymCzasie.empty())
                    return wTymCzasie;
                for (const auto& odczyt : p.odczyty)
                    if (std::string r = porownajNoty(s, odczyt, "before \"Zapisz\"", a.nowy); !r.empty())
                        return r;
                if (!przyjeta) {
                    // Refused with a box naming the number, nothing stored.
                    const QString tekst = QStringLiteral("Numer %1 należy teraz do innej faktury").arg(faktura);
                    if (nr)
                        return "the note of " + a.cel + " was stored as " + nr->toStdString() + " though " +
                               faktura.toStdString() + " belongs to " + a.inna + " now";
                    if (!QString::fromStdString(skrzynki()).contains(tekst))
                        return "the refused note of " + a.cel + " showed no box \"" + tekst.toStdString() +
                               " …\": " + skrzynki();
                } else if (!nr) {
                    return "the note was not stored: " + skrzynki();
                }
                return porownajNoty(s, wejscia::ListaNot(*m_okno), "after \"Zapisz\"");
            }
            case Co::Aktualizacja:
                // The upgrade works every purchase's rows out again at its currency's unit: their panes too.
                for (const Zakup& z : s.zakupy)
                    m_dotkniete.push_back(z.id);
                if (std::string r = uaktualnij(s); !r.empty())
                    return r;
                return porownajNoty(s, wejscia::ListaNot(*m_okno), "after the upgrade");
            case Co::Import:
                for (const Faktura& f : a.stareFaktury)
                    m_dotkniete.push_back(f.id);
                return importuj(s, a);
            case Co::Przywrocenie: {
                // The pane is read of every invoice, final settlement and purchase: each came back from the
                // archive.
                for (const Faktura& f : s.faktury)
                    if (!f.usunieta)
                        m_dotkniete.push_back(f.id);
                for (const Zakup& z : s.zakupy)
                    m_dotkniete.push_back(z.id);
                for (const Zaliczka& z : s.zaliczki)
                    if (!z.usunieta && z.koncowa)
                        m_dotkniete.push_back(z.id);
                if (std::string r = przywroc(); !r.empty())
                    return r;
                return porownajNoty(s, wejscia::ListaNot(*m_okno), "after the restore");
            }
            case Co::KorektaKoncowej: {
                const auto nr =
                    wejscia::NowaKorektaZaliczki(*m_okno, numer(a.cel), data(a.dzien), linie(a.linie));
                if (!nr)
                    return "the correction of a final settlement was not stored: " + skrzynki();
                nadajNumer(a.nowy, *nr);
                return {};
            }
            case Co::KorektaZaliczki: {
                const auto nr =
                    wejscia::NowaKorektaZaliczki(*m_okno, numer(a.cel), data(a.dzien), linie(a.linie));
                if (nr)
                    nadajNumer(a.nowy, *nr);
                return odmowa(przyjeta, nr.has_value(), "a correction of an advance whose chain is settled");
            }
            case Co::Zaliczka:
            case Co::Koncowa: {
                const QString nr =
                    QStringLiteral("%1/03/2024/ZAL").arg(QString::fromStdString(a.nowy.substr(1)));
                const int wybor = a.co == Co::Koncowa ? 2 : a.cel.empty() ? 0 : 1;
                const Zaliczka* z = s.zaliczka(a.nowy);
                if (!wejscia::ZapiszZaliczke(*m_okno, nr, data(a.dzien), wybor,
                                             a.cel.empty() ? QString() : numer(a.cel), linie(a.linie),
                                             a.kwota / 100.0, a.faktura.termin,
                                             QString::fromStdString(z ? z->waluta.kod : std::string("PLN")),
                                             z ? z->kurs / 10000.0 : 1.0))
                    return "the advance invoice was not stored: " + skrzynki();
                nadajNumer(a.nowy, nr);
                return {};
            }
            }
        } catch (const std::exception& e) {
            return std::string("the action failed: ") + e.what();
        }
        return {};
    }

    // The program's figures against the model's; the first difference found, or empty.
    std::string porownaj(const Stan& s)
    {
        std::string r = porownajRejestr(s);
        if (r.empty())
            r = porownajZakupy(s);
        if (r.empty())
            r = porownajKsiege(s);
        if (r.empty())
            r = porownajDaty(s);
        if (r.empty())
            r = porownajNaleznosci(s);
        if (r.empty())
            r = porownajWydane(s);
        QElapsedTimer t;
        t.start();
        if (r.empty())
            r = porownajDluznikow(s);
        // The two summaries by turns (each lays its pages out twice), both at a sequence's end.
        if (r.empty())
            r = porownajZestawienie(s, ++m_krok % 2 == 0);
        czasZestawien += t.elapsed();
        return r;
    }
    // What a sequence left: every correction's printout and both summaries.
    std::string porownajKoniec(const Stan& s)
    {
        std::string r = porownajWydrukiKorekt(s);
        if (r.empty())
            r = porownajNoty(s, wejscia::ListaNot(*m_okno), "at the end");
        if (r.empty())
            r = porownajZestawienie(s, false);
        if (r.empty())
            r = porownajZestawienie(s, true);
        return r;
    }

    // The printout of the invoice or correction the action saved (the invoice's as its editor prints it
    // right after the save) against the model's; empty when they agree.
    std::string porownajWydruk(const Stan& s, const Akcja& a, bool przyjeta = true)
    {
        try {
            if (a.co == Co::Faktura || (a.co == Co::EdytujFakture && przyjeta)) {
                const Faktura& f = *s.faktura(a.co == Co::Faktura ? a.nowy : a.cel);
                const Tabela t = tabelaStawek(f.linie, f.odBrutto);
                const wejscia::Wydruk w = wejscia::CzytajWydrukFaktury(wejscia::WydrukFaktury(*m_okno));
                std::string r = porownajTabele("printout of " + f.id, w, t);
                if (r.empty() && kwota(w.doZaplaty) != suma(t).brutto())
                    r = "printout of " + f.id + ": \"Do zapłaty\" " + w.doZaplaty.toStdString() + ", model " +
                        kwotaTekst(suma(t).brutto());
                if (r.empty() && f.waluta.kod != "PLN") {
                    // In złoty: each rate's row converted once, the rows added up; the gross is net plus VAT.
                    Grosze nettoPln = 0, vatPln = 0;
                    for (const auto& [vat, x] : wZlotych(t, f.kurs, f.waluta.jednostka)) {
                        nettoPln += x.netto;
                        vatPln += x.vat;
                    }
                    const std::pair<const char*, std::pair<const QString*, Grosze>> pln[] = {
                        {"net", {&w.nettoPln, nettoPln}},
                        {"VAT", {&w.vatPln, vatPln}},
                        {"gross", {&w.bruttoPln, nettoPln + vatPln}}};
                    for (const auto& [co, para] : pln)
                        if (r.empty() && (para.first->isEmpty() || kwota(*para.first) != para.second))
                            r = "printout of " + f.id + ": " + co + " in złoty \"" + para.first->toStdString() +
                                "\", model " + kwotaTekst(para.second);
                }
                return r;
            }
            if ((a.co == Co::Zaliczka || a.co == Co::Koncowa) && s.zaliczka(a.nowy)) {
                const wejscia::Wydruk w = wejscia::CzytajWydrukZaliczki(wejscia::WydrukZaliczki(*m_okno));
                return porownajTabele("printout of " + a.nowy, w, s.wierszeZaliczki(*s.zaliczka(a.nowy)),
                                      true);
            }
            if (a.co == Co::Korekta || a.co == Co::KorektaPonownie)
                return porownajWydrukKorekty(s, a.co == Co::Korekta ? a.nowy : a.cel);
            if (a.co == Co::KorektaKoncowej && s.korektaZaliczki(a.nowy)) {
                const wejscia::Wydruk w =
                    wejscia::CzytajWydrukKorekty(wejscia::WydrukKorekty(*m_okno, numer(a.nowy)));
                return porownajTabele("printout of " + a.nowy, w, s.korektaZaliczki(a.nowy)->roznice);
            }
            if (a.co == Co::KorektaZaliczki && s.korektaZaliczki(a.nowy)) {
                // The money received is only split again: the rows change, what is due does not.
                const wejscia::Wydruk w =
                    wejscia::CzytajWydrukKorekty(wejscia::WydrukKorekty(*m_okno, numer(a.nowy)));
                std::string r =
                    porownajTabele("printout of " + a.nowy, w, s.korektaZaliczki(a.nowy)->roznice);
                if (r.empty() && kwota(w.jest) != kwota(w.bylo))
                    r = "printout of " + a.nowy + ": \"Do zapłaty było\" " + w.bylo.toStdString() +
                        " \"jest\" " + w.jest.toStdString() + ", model asks 0,00";
                return r;
            }
        } catch (const std::exception& e) {
            return std::string("the printout failed: ") + e.what();
        }
        return {};
    }
    // Every stored correction's printout against the model's.
    std::string porownajWydrukiKorekt(const Stan& s)
    {
        for (const Korekta& k : s.korekty)
            if (!k.usunieta && s.faktura(k.faktura)) {
                const std::string r = porownajWydrukKorekty(s, k.id);
                if (!r.empty())
                    return r;
            }
        return {};
    }

    k7::db::Connection& db() { return *m_okno->Engine->DB; }
    std::string komunikaty() const { return skrzynki(); }
    int pozostaleOdpowiedzi() const { return m_boxes.pendingAnswers(); }
    const k7::report::Document& wydrukFaktury() { return wejscia::WydrukFaktury(*m_okno); }
    const k7::report::Document& wydrukKorekty(const std::string& id)
    {
        return wejscia::WydrukKorekty(*m_okno, numer(id));
    }

private:
    QString numer(const std::string& id) const
    {
        const auto i = m_numery.find(id);
        if (i == m_numery.end())
            throw std::runtime_error("no program number for " + id);
        return i->second;
    }
    // A number the program gave again (its document was deleted, or the counter restarted) names the new one.
    void nadajNumer(const std::string& id, const QString& numer)
    {
        std::erase_if(m_numery, [&](const auto& p) { return p.second == numer; });
        m_numery[id] = numer;
    }
    std::string nazwaModelu(const QString& numer) const
    {
        for (const auto& [id, nr] : m_numery)
            if (nr == numer)
                return id;
        return numer.toStdString();
    }
    static QDate data(int dzien) { return QDate(2024, 3, dzien); }
    // A day counted from 1 March 2024 on past the month's end (a due date).
    static QDate dataDnia(int dzien) { return QDate(2024, 3, 1).addDays(dzien - 1); }
    // A date as a field shows it, in any of the short forms the settings give.
    static QDate czytajDate(const QString& t)
    {
        for (const char* f : {"yyyy-MM-dd", "dd.MM.yyyy", "dd-MM-yyyy", "dd/MM/yyyy"})
            if (const QDate d = QDate::fromString(t.trimmed(), QString::fromLatin1(f)); d.isValid())
                return d;
        return {};
    }
    // A save the model accepts is stored; one it expects refused is not, and a box says why. A deletion
    // refused says why in one box before it asks anything; one done was asked first.
    std::string odmowa(bool przyjeta, bool zapisana, const std::string& co, bool pyta = false) const
    {
        if (przyjeta && !zapisana)
            return co + (pyta ? " was not done: " : " was not stored: ") + skrzynki();
        if (!przyjeta && zapisana)
            return co + (pyta ? " was done, not refused" : " was stored, not refused");
        if (!przyjeta && m_boxes.texts().isEmpty())
            return co + " was refused without a word";
        if (pyta) {
            int pytania = 0;
            for (const k7::MessageRecord& r : m_boxes.messages())
                pytania += (r.buttons & k7::MessageButton::Yes) ? 1 : 0;
            if (!przyjeta && (pytania > 0 || m_boxes.texts().size() != 1))
                return co + " was refused after a question or in more than one box: " + skrzynki();
            if (przyjeta && pytania != 1)
                return co + " was done without its question: " + skrzynki();
        }
        return {};
    }
    // A save refused says why in a box that asks nothing (after the overwrite question, if any).
    std::string odmowaZapisu(bool przyjeta, bool zapisana, const std::string& co) const
    {
        std::string r = odmowa(przyjeta, zapisana, co);
        if (r.empty() && !przyjeta) {
            bool mowi = false;
            for (const k7::MessageRecord& m : m_boxes.messages())
                mowi = mowi || !(m.buttons & k7::MessageButton::Yes);
            if (!mowi)
                r = co + " was refused with no box that says why: " + skrzynki();
        }
        return r;
    }
    // Whether the document of the model's name is stored in the table.
    bool jest(const char* tabela, const char* kolumna, const std::string& id)
    {
        return db().selectValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :N")
                                    .arg(QLatin1String(tabela), QLatin1String(kolumna)),
                                {{QStringLiteral("N"), numer(id)}})
                   .toInt() > 0;
    }
    static std::vector<wejscia::LiniaWe> linie(const std::vector<Linia>& l)
    {
        std::vector<wejscia::LiniaWe> w;
        for (const Linia& x : l)
            w.push_back({QString::fromStdString(x.vat), double(x.ilosc), x.cena / 100.0});
        return w;
    }
    // A statement prepared once on the window's connection and opened again at every comparison.
    k7::db::Query& zapytanie(const QString& sql)
    {
        if (m_zapytaniaOkna != m_okno) {
            m_zapytania.clear();
            m_zapytaniaOkna = m_okno;
        }
        std::unique_ptr<k7::db::Query>& q = m_zapytania[sql];
        if (!q) {
            q = std::make_unique<k7::db::Query>(&db());
            q->setSql(sql);
        }
        q->close();
        q->open();
        return *q;
    }
    std::string skrzynki() const { return m_boxes.texts().join(QStringLiteral(" | ")).toStdString(); }
    void odswiez()
    {
        TForm_Engine_FireBird& e = *m_okno->Engine;
        for (k7::db::Table* t : {e.Numeracje, e.Sprzedawcy, e.Kontrahenci, e.Faktury, e.Faktury_koryg, e.KP})
            if (t && t->isActive())
                t->refresh();
    }

    // An amount as printed ("1 743,41 zł", "-12,33", "230,00 EUR") in grosze.
    static Grosze kwota(const QString& tekst)
    {
        QString t;
        for (QChar c : tekst)
            if (c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char(','))
                t += c;
        return grosze(t.replace(QLatin1Char(','), QLatin1Char('.')).toDouble());
    }
    // `wszystkie`: the printout states every rate row, even of a document of one rate.
    static std::string porownajTabele(const std::string& co, const wejscia::Wydruk& w, const Tabela& t,
                                      bool wszystkie = false)
    {
        Tabela p;
        for (const wejscia::StawkaWydruku& x : w.stawki) {
            Wiersz& r = p[x.stawka.toStdString()];
            r.netto += kwota(x.netto);
            r.vat += kwota(x.vat);
            if (kwota(x.brutto) != kwota(x.netto) + kwota(x.vat))
                return co + ": the rate row " + x.stawka.toStdString() + "% states gross " +
                       x.brutto.toStdString() + " for " + x.netto.toStdString() + " + " + x.vat.toStdString();
        }
        // A document of one rate prints its totals only.
        int stawek = 0;
        for (const auto& [vat, x] : t)
            stawek += x.netto != 0 || x.vat != 0;
        if (!(w.stawki.empty() && stawek <= 1 && !wszystkie) && !Stan::rowne(p, t))
            return co + ": rate table" + tabelaTekst(p) + ", model" + tabelaTekst(t);
        const Wiersz sum = suma(t);
        if (kwota(w.netto) != sum.netto || kwota(w.vat) != sum.vat || kwota(w.brutto) != sum.brutto())
            return co + ": totals " + w.netto.toStdString() + " / " + w.vat.toStdString() + " / " +
                   w.brutto.toStdString() + ", model " + kwotaTekst(sum.netto) + " / " + kwotaTekst(sum.vat) +
                   " / " + kwotaTekst(sum.brutto());
        return {};
    }
    // A correction's printout: its differences rate by rate, their totals, and what is due before and
    // after it, whose difference is what the correction itself asks.
    std::string porownajWydrukKorekty(const Stan& s, const std::string& id)
    {
        const Korekta* k = nullptr;
        for (const Korekta& x : s.korekty)
            if (x.id == id && !x.usunieta)
                k = &x;
        if (!k)
            return {};
        const Faktura& f = *s.faktura(k->faktura);
        const wejscia::Wydruk w = wejscia::CzytajWydrukKorekty(wejscia::WydrukKorekty(*m_okno, numer(id)));
        std::string r = porownajTabele("printout of " + id, w, k->roznice);
        const Grosze przed = suma(tabelaStawek(s.liniePrzed(f.id, id), f.odBrutto)).brutto();
        const Grosze po = suma(tabelaStawek(k->linie, f.odBrutto)).brutto();
        if (r.empty() && (kwota(w.bylo) != przed || kwota(w.jest) != po))
            r = "printout of " + id + ": \"Do zapłaty było\" " + w.bylo.toStdString() + " \"jest\" " +
                w.jest.toStdString() + ", model " + kwotaTekst(przed) + " / " + kwotaTekst(po);
        return r;
    }

    // A note's number as its counter gives it on the day it is typed (the window proposes today's date).
    static QString numerNoty(int nr)
    {
        const QDate d = QDate::currentDate();
        return QStringLiteral("%1/%2/%3").arg(nr).arg(d.month(), 2, 10, QLatin1Char('0')).arg(d.year());
    }
    static QString trescNoty(const std::string& id)
    {
        return QStringLiteral("Nabywca: Klient Łąkowy (%1)").arg(QString::fromStdString(id));
    }
    // The notes list's rows (as its grid shows them) against the model's notes, `pomin` (the one being typed)
    // left out: each stored once, under the number its counter gave it, naming its invoice, with its text.
    std::string porownajNoty(const Stan& s, const std::vector<wejscia::WierszNoty>& lista, const std::string& kiedy,
                             const std::string& pomin = {}) const
    {
        std::multiset<std::string> program, model;
        for (const wejscia::WierszNoty& w : lista)
            program.insert(w.numer.toStdString() + " " + nazwaModelu(w.faktura) + " \"" + w.trescPo.toStdString() +
                           "\"");
        for (const Nota& n : s.noty)
            if (n.id != pomin)
                model.insert(numerNoty(n.nr).toStdString() + " " + n.faktura + " \"" + trescNoty(n.id).toStdString() +
                             "\"");
        if (program == model)
            return {};
        std::string t = "the notes list " + kiedy + ":";
        for (const std::string& x : program)
            t += " " + x;
        t += ", model";
        for (const std::string& x : model)
            t += " " + x;
        return t;
    }

    static std::string tabelaTekst(const Tabela& t)
    {
        std::string s;
        for (const auto& [vat, w] : t)
            if (w.netto != 0 || w.vat != 0)
                s += " " + vat + "%: " + kwotaTekst(w.netto) + "/" + kwotaTekst(w.vat);
        return s.empty() ? " (none)" : s;
    }

    // Adds the rows of a register view (per document, net and tax of each rate in złoty) to `program`.
    void dodajWierszeRejestru(std::map<std::string, Tabela>& program, const char* widok)
    {
        k7::db::Query& q =
            zapytanie(QStringLiteral("SELECT NR_FAKTURY, KWOTA_NETTO_STAWKA_23, KWOTA_NETTO_STAWKA_8, "
                                     "KWOTA_NETTO_STAWKA_5, KWOTA_NETTO_STAWKA_0, KWOTA_VAT_STAWKA_23, "
                                     "KWOTA_VAT_STAWKA_8, KWOTA_VAT_STAWKA_5, KWOTA_VAT_STAWKA_0 FROM ") +
                      QLatin1String(widok));
        static const char* const stawki[] = {"23", "8", "5", "0"};
        for (; !q.eof(); q.next()) {
            Tabela& t = program[nazwaModelu(q.field(0)->asString())];
            for (int i = 0; i < 4; ++i) {
                t[stawki[i]].netto += grosze(q.field(1 + i)->asFloat());
                t[stawki[i]].vat += grosze(q.field(5 + i)->asFloat());
            }
        }
        q.close();
    }

    // The register: per document, net and tax of each rate in złoty, as its sums view states them.
    std::string porownajRejestr(const Stan& s)
    {
        // The invoices' and corrections' sums, then the advance invoices' rows (one a rate).
        std::map<std::string, Tabela> program;
        for (const char* widok : {"V_REJESTR_FAKTUR_ALL_SUMAN", "V_REJESTR_FAKTUR_ZALN"})
            dodajWierszeRejestru(program, widok);
        std::map<std::string, Tabela> model;
        for (const WierszRejestru& w : s.rejestr())
            model[w.dokument] = w.stawki;
        for (const auto& [dok, t] : model) {
            const auto i = program.find(dok);
            const Tabela p = i == program.end() ? Tabela() : i->second;
            if (!Stan::rowne(t, p))
                return "register row of " + dok + ": program" + tabelaTekst(p) + ", model" + tabelaTekst(t);
        }
        for (const auto& [dok, t] : program)
            if (!model.count(dok) && !Stan::rowne(t, {}))
                return "register row of " + dok + " that the model has not: " + tabelaTekst(t);
        return {};
    }

    // The purchase register's rows (per purchase, net and tax of each rate in złoty) and the book's cost of
    // each purchase (its net in złoty).
    std::string porownajZakupy(const Stan& s)
    {
        std::map<std::string, Tabela> program;
        dodajWierszeRejestru(program, "V_REJESTR_FAKTUR_ZAK_SUMA");
        std::map<std::string, Grosze> koszty;
        k7::db::Query& k = zapytanie(
            QStringLiteral("SELECT P.NR_FAKTURY, P.KWOTA_NETTO FROM V_PKPIR P WHERE EXISTS (SELECT 1 FROM "
                           "ZAKUPOWE Z WHERE Z.NR_FAKTURY = P.NR_FAKTURY)"));
        for (; !k.eof(); k.next())
            koszty[nazwaModelu(k.field(0)->asString())] += grosze(k.field(1)->asFloat());
        k.close();
        std::set<std::string> model;
        for (const WierszRejestru& w : s.rejestrZakupow()) {
            model.insert(w.dokument);
            const auto i = program.find(w.dokument);
            const Tabela p = i == program.end() ? Tabela() : i->second;
            if (!Stan::rowne(w.stawki, p))
                return "purchase register row of " + w.dokument + ": program" + tabelaTekst(p) + ", model" +
                       tabelaTekst(w.stawki);
            const auto c = koszty.find(w.dokument);
            if (c == koszty.end() || c->second != suma(w.stawki).netto)
                return "book cost of " + w.dokument + ": program " +
                       (c == koszty.end() ? std::string("(none)") : kwotaTekst(c->second)) + ", model " +
                       kwotaTekst(suma(w.stawki).netto);
        }
        for (const auto& [dok, t] : program)
            if (!model.count(dok) && !Stan::rowne(t, {}))
                return "purchase register row of " + dok + " that the model has not: " + tabelaTekst(t);
        return {};
    }

    // The lines marked issued, invoice by invoice: those the packing lists issued, whatever came after.
    std::string porownajWydane(const Stan& s)
    {
        std::map<std::string, std::set<int>> program, model;
        k7::db::Query& q = zapytanie(QStringLiteral("SELECT NR_FAKTURY, LP FROM WYST_POZYCJE WHERE WYDANO = 1"));
        for (; !q.eof(); q.next())
            program[nazwaModelu(q.field(0)->asString())].insert(q.field(1)->asInteger());
        q.close();
        for (const Faktura& f : s.faktury)
            if (!f.usunieta)
                for (const auto& [poz, ilosc] : f.wydane)
                    model[f.id].insert(poz + 1);
        if (program != model) {
            std::string t = "the lines marked issued:";
            for (const auto& [dok, lp] : program)
                for (int x : lp)
                    t += " " + dok + "/" + std::to_string(x);
            t += ", model";
            for (const auto& [dok, lp] : model)
                for (int x : lp)
                    t += " " + dok + "/" + std::to_string(x);
            return t;
        }
        return {};
    }

    // The debtors' list: every document is past its payment date (March 2024); those that owe something
    // count, with their net after corrections and what is due, each in złoty at its own rate.
    std::string porownajDluznikow(const Stan& s)
    {
        long long ile = 0;
        Grosze netto = 0, due = 0;
        for (const Faktura& f : s.faktury) {
            if (f.usunieta || s.naleznosc(f.id) <= 0)
                continue;
            ++ile;
            const int j = f.waluta.jednostka;
            netto += suma(wZlotych(tabelaStawek(f.linie, f.odBrutto), f.kurs, j)).netto;
            for (const Korekta* k : s.korektyFaktury(f.id))
                netto += suma(wZlotych(k->roznice, f.kurs, j)).netto;
            due += s.naleznoscWZlotych(f.id);
        }
        for (const Zaliczka& z : s.zaliczki) {
            if (z.usunieta || !z.koncowa || s.naleznoscKoncowej(z.id) <= 0)
                continue;
            ++ile;
            netto += suma(wZlotych(s.wierszeZaliczki(z), z.kurs, z.waluta.jednostka)).netto;
            for (const KorektaZaliczki& k : s.korektyZaliczek)
                if (!k.usunieta && k.zaliczka == z.id)
                    netto += suma(wZlotych(k.roznice, z.kurs, z.waluta.jednostka)).netto;
            due += s.naleznoscKoncowejWZlotych(z.id);
        }
        const std::vector<wejscia::Dluznik> l = wejscia::ListaDluznikow(*m_okno);
        std::string program;
        for (const wejscia::Dluznik& d : l)
            program += " " + d.ident.toStdString() + " " + d.ilosc.toStdString() + " | " +
                       d.netto.toStdString() + "| " + d.pozostalo.toStdString();
        const std::string model =
            ile == 0 ? std::string()
                     : " KLIENT " + std::to_string(ile) + " | " + kwotaTekst(netto) + "| " + kwotaTekst(due);
        const bool zgodne = ile == 0 ? l.empty()
                                     : l.size() == 1 && l[0].ident == QLatin1String("KLIENT") &&
                                           l[0].ilosc.trimmed() == QString::number(ile) &&
                                           kwota(l[0].netto) == netto && kwota(l[0].pozostalo) == due;
        if (!zgodne)
            return "the debtors' list:" + (program.empty() ? std::string(" (none)") : program) + ", model" +
                   (model.empty() ? std::string(" (none)") : model);
        return {};
    }

    // The invoice summary of the month: every document's row in złoty as the register states it, and on an
    // invoice's or final settlement's row what is still due on it in złoty at its rate. The unpaid summary:
    // the rows of the invoices not marked paid and of the final settlements that still ask for something.
    std::string porownajZestawienie(const Stan& s, bool niezaplacone)
    {
        struct W
        {
            Grosze netto = 0, vat = 0, brutto = 0, due = 0;
            bool operator==(const W&) const = default;
        };
        std::map<std::string, W> program, model;
        for (const wejscia::WierszZestawienia& w : wejscia::Zestawienie(*m_okno, niezaplacone)) {
            W& x = program[nazwaModelu(w.numer)];
            x.netto += kwota(w.netto);
            x.vat += kwota(w.vat);
            x.brutto += kwota(w.brutto);
            x.due += kwota(w.doZaplaty);
        }
        const std::string co = niezaplacone ? "the unpaid summary" : "the invoice summary";
        if (niezaplacone) {
            std::set<std::string> p, m;
            for (const auto& [dok, w] : program)
                if (s.faktura(dok) || s.zaliczka(dok))
                    p.insert(dok);
            for (const Faktura& f : s.faktury)
                if (!f.usunieta && !f.zaplacona)
                    m.insert(f.id);
            for (const Zaliczka& z : s.zaliczki)
                if (!z.usunieta && z.koncowa && s.naleznoscKoncowej(z.id) > 0)
                    m.insert(z.id);
            if (p != m) {
                std::string t = co + " lists";
                for (const std::string& x : p)
                    t += " " + x;
                t += ", model";
                for (const std::string& x : m)
                    t += " " + x;
                return t;
            }
            return {};
        }
        for (const WierszRejestru& w : s.rejestr()) {
            const Wiersz x = suma(w.stawki);
            W& m = model[w.dokument];
            m.netto = x.netto;
            m.vat = x.vat;
            m.brutto = x.brutto();
            if (const Faktura* f = s.faktura(w.dokument))
                m.due = s.naleznoscWZlotych(f->id);
            else if (const Zaliczka* z = s.zaliczka(w.dokument); z && z->koncowa)
                m.due = s.naleznoscKoncowejWZlotych(z->id);
        }
        for (const auto& [dok, m] : model) {
            const auto i = program.find(dok);
            const W p = i == program.end() ? W{} : i->second;
            if (!(p == m))
                return co + " row of " + dok + ": program " + kwotaTekst(p.netto) + " / " +
                       kwotaTekst(p.vat) + " / " + kwotaTekst(p.brutto) + " due " + kwotaTekst(p.due) +
                       ", model " + kwotaTekst(m.netto) + " / " + kwotaTekst(m.vat) + " / " +
                       kwotaTekst(m.brutto) + " due " + kwotaTekst(m.due);
        }
        for (const auto& [dok, p] : program)
            if (!model.count(dok) && !(p == W{}))
                return co + " row of " + dok + " that the model has not";
        return {};
    }

    // The register's date of every document: each row of a document on its issue day (the period is the
    // month of it, March 2024 for all of them).
    std::string porownajDaty(const Stan& s)
    {
        std::map<std::string, std::set<QDate>> program;
        k7::db::Query& q = zapytanie(
            QStringLiteral("SELECT NR_FAKTURY, DATA_WYSTAWIENIA FROM V_REJESTR_FAKTUR_ALLN UNION SELECT "
                           "NR_FAKTURY, DATA_WYSTAWIENIA FROM V_REJESTR_FAKTUR_ZALN"));
        for (; !q.eof(); q.next())
            program[nazwaModelu(q.field(0)->asString())].insert(q.field(1)->asDate());
        q.close();
        for (const WierszRejestru& w : s.rejestr()) {
            const auto i = program.find(w.dokument);
            const QDate d = data(s.dzien(w.dokument));
            if (i == program.end())
                return "the register has no date of " + w.dokument;
            if (i->second != std::set<QDate>{d})
                return "register date of " + w.dokument + ": program " +
                       i->second.begin()->toString(Qt::ISODate).toStdString() +
                       (i->second.size() > 1 ? " and others" : "") + ", model " +
                       d.toString(Qt::ISODate).toStdString();
        }
        return {};
    }

    // The book (sales and corrections, as its printout reads them with corrections): income per document.
    std::string porownajKsiege(const Stan& s)
    {
        std::map<std::string, std::pair<int, Grosze>> program;
        k7::db::Query& q = zapytanie(
            QStringLiteral("SELECT NR_FAKTURY, DATA_WYSTAWIENIA, KWOTA_NETTO FROM V_PKPIR_ALL WHERE "
                           "RODZAJ IN ('1', '3') UNION ALL SELECT NR_FAKTURY, DATA_WYSTAWIENIA, "
                           "KWOTA_NETTO FROM V_PKPIR_ZAL"));
        while (!q.eof()) {
            auto& w = program[nazwaModelu(q.field(0)->asString())];
            w.first = q.field(1)->asDate().day();
            w.second += grosze(q.field(2)->asFloat());
            q.next();
        }
        q.close();
        std::map<std::string, std::pair<int, Grosze>> model;
        for (const WierszKsiegi& w : s.ksiega())
            model[w.dokument] = {w.dzien, w.przychod};
        for (const auto& [dok, w] : model) {
            const auto i = program.find(dok);
            if (i == program.end())
                return "the book has no row of " + dok;
            if (i->second != w)
                return "book row of " + dok + ": program day " + std::to_string(i->second.first) +
                       " income " + kwotaTekst(i->second.second) + ", model day " + std::to_string(w.first) +
                       " income " + kwotaTekst(w.second);
        }
        for (const auto& [dok, w] : program)
            if (!model.count(dok))
                return "book row of " + dok + " that the model has not";
        return {};
    }

    // What is due on every invoice and final settlement and its due date, as the lists read them; the
    // pane's reading of the documents the sequence's last action touched: what is left, what was paid, what
    // is to be given back (in złoty too, for a foreign currency) and the due date; a purchase's pane its own.
    std::string porownajNaleznosci(const Stan& s)
    {
        const std::map<QString, wejscia::WierszNaleznosci> pozostalo =
            wejscia::Pozostalo(zapytanie(wejscia::ZapytanieNaleznosci()));
        // The pane, as the window shows the documents the last action touched (a correction's or a
        // receipt's: its invoice's).
        std::vector<std::string> dotkniete = m_dotkniete;
        for (const std::string& id : m_dotkniete) {
            for (const Korekta& k : s.korekty)
                if (k.id == id)
                    dotkniete.push_back(k.faktura);
            for (const Wplata& w : s.wplaty)
                if (w.id == id)
                    dotkniete.push_back(w.faktura);
        }
        for (const std::string& id : dotkniete) {
            if (s.zakup(id)) {
                if (std::string r = porownajPanelZakupu(s, id, wejscia::PanelZakupu(*m_okno, numer(id)));
                    !r.empty())
                    return r;
                continue;
            }
            const bool faktura = s.faktura(id) != nullptr;
            if (!faktura && !(s.zaliczka(id) && s.zaliczka(id)->koncowa))
                continue;
            if (std::string r = porownajPanel(s, id, wejscia::PanelRejestru(*m_okno, numer(id), !faktura));
                !r.empty())
                return r;
        }
        std::vector<std::pair<std::string, Grosze>> model;
        for (const Faktura& f : s.faktury)
            if (!f.usunieta)
                model.emplace_back(f.id, s.naleznosc(f.id));
        for (const Zaliczka& z : s.zaliczki)
            if (z.koncowa && !z.usunieta)
                model.emplace_back(z.id, s.naleznoscKoncowej(z.id));
        for (const auto& [id, m] : model) {
            const auto p = pozostalo.find(numer(id));
            if (p == pozostalo.end())
                return "no amount due for " + id;
            if (grosze(p->second.pozostalo) != m)
                return "due on " + id + ": program " + kwotaTekst(grosze(p->second.pozostalo)) + ", model " +
                       kwotaTekst(m);
            if (p->second.termin != dataDnia(s.dzienPlatnosci(id)))
                return "due date of " + id + ": program " + p->second.termin.toString(Qt::ISODate).toStdString() +
                       ", model " + dataDnia(s.dzienPlatnosci(id)).toString(Qt::ISODate).toStdString();
        }
        return {};
    }
    // One document's pane against the model: an invoice's "Pozostało", "Wpłacono", "Do zwrotu" (shown only
    // when something is to be given back; in złoty as well for a foreign currency) and "Termin płatności";
    // a final settlement's what is left and paid (nothing is paid with it here) and its due date.
    std::string porownajPanel(const Stan& s, const std::string& id, const wejscia::Panel& p)
    {
        const Faktura* f = s.faktura(id);
        const Grosze due = f ? s.naleznosc(id) : s.naleznoscKoncowej(id);
        const Grosze wplacono = f ? s.wplacono(id) : 0;
        const Grosze zwrot = f ? s.doZwrotu(id) : 0;
        const auto tekst = [](const QString& t) { return "\"" + t.toStdString() + "\""; };
        if (p.pozostalo.trimmed().isEmpty() || kwota(p.pozostalo) != due)
            return "due on " + id + ": the pane shows " + tekst(p.pozostalo) + ", model " + kwotaTekst(due);
        if (p.wplacono.trimmed().isEmpty() || kwota(p.wplacono) != wplacono)
            return "paid on " + id + ": the pane's \"Wpłacono\" shows " + tekst(p.wplacono) + ", model " +
                   kwotaTekst(wplacono);
        if (p.doZwrotu.isEmpty() != (zwrot == 0) || (zwrot != 0 && kwota(p.doZwrotu) != zwrot))
            return "to give back on " + id + ": the pane's \"Do zwrotu\" shows " +
                   (p.doZwrotu.isEmpty() ? std::string("nothing") : tekst(p.doZwrotu)) + ", model " +
                   (zwrot == 0 ? std::string("nothing") : kwotaTekst(zwrot));
        if (f && zwrot != 0 && !(f->waluta == waluty()[0])) {
            const Grosze zl = naZlote(zwrot, f->kurs, f->waluta.jednostka);
            if (kwota(p.doZwrotuZl) != zl)
                return "to give back in złoty on " + id + ": the pane shows " + tekst(p.doZwrotuZl) + ", model " +
                       kwotaTekst(zl);
        }
        const QDate termin = dataDnia(s.dzienPlatnosci(id));
        if (czytajDate(p.termin) != termin)
            return "due date of " + id + ": the pane shows " + tekst(p.termin) + ", model " +
                   termin.toString(Qt::ISODate).toStdString();
        return {};
    }

    // A purchase's pane against the model: nothing was paid with it, so it owes its gross, and its due date.
    std::string porownajPanelZakupu(const Stan& s, const std::string& id, const wejscia::Panel& p)
    {
        const Grosze due = s.naleznoscZakupu(id);
        const auto tekst = [](const QString& t) { return "\"" + t.toStdString() + "\""; };
        if (p.pozostalo.trimmed().isEmpty() || kwota(p.pozostalo) != due)
            return "due on " + id + ": the purchases' pane shows " + tekst(p.pozostalo) + ", model " +
                   kwotaTekst(due);
        if (p.wplacono.trimmed().isEmpty() || kwota(p.wplacono) != 0)
            return "paid on " + id + ": the purchases' pane's \"Wpłacono\" shows " + tekst(p.wplacono) +
                   ", model 0,00";
        const QDate termin = dataDnia(s.dzienPlatnosci(id));
        if (czytajDate(p.termin) != termin)
            return "due date of " + id + ": the purchases' pane shows " + tekst(p.termin) + ", model " +
                   termin.toString(Qt::ISODate).toStdString();
        return {};
    }

    std::unique_ptr<QTemporaryDir> m_temp;
    QString m_folder, m_poprzedni;
    k7::ScriptedMessageService m_boxes;
    k7::MessageService* m_poprzedniSerwis = nullptr;
    TForm_MainFaktury* m_okno = nullptr;
    std::map<std::string, QString> m_numery;
    std::map<QString, std::unique_ptr<k7::db::Query>> m_zapytania;
    const TForm_MainFaktury* m_zapytaniaOkna = nullptr;
    std::vector<std::string> m_dotkniete; // the documents the last action touched
    QString m_wersja42;                   // the folder of the version-42 database
    int m_uwagi = 0;                      // the remarks typed into an invoice saved again
    int m_krok = 0;                       // the comparisons made
};

// ---- runs

struct Wynik
{
    std::string niezgodnosc; // empty: the program agreed with the model after every step
    int krok = -1;           // the action after which it was found
    int akcje = 0;           // the actions done (those whose documents stood)
};

// Milliseconds spent per kind of action and in the comparisons (index LiczbaRodzajow), for the bench.
inline std::vector<qint64>& czasy()
{
    static std::vector<qint64> c(LiczbaRodzajow + 2, 0);
    return c;
}

inline Wynik przebieg(Program& p, const std::vector<Akcja>& sekwencja)
{
    QElapsedTimer t;
    t.start();
    p.wyczysc();
    czasy()[LiczbaRodzajow + 1] += t.restart();
    Stan s;
    int akcje = 0;
    for (std::size_t i = 0; i < sekwencja.size(); ++i) {
        const Akcja& a = sekwencja[i];
        if (!wykonalna(s, a))
            continue;
        const bool przyjeta = zastosuj(s, a);
        ++akcje;
        t.restart();
        std::string r = p.wykonaj(s, a, przyjeta);
        czasy()[int(a.co)] += t.restart();
        // An answer scripted for a box that never came would answer the next action's boxes.
        if (r.empty() && p.pozostaleOdpowiedzi() > 0)
            r = "an answer was left for a box that was not shown: " + p.komunikaty();
        if (r.empty())
            r = p.porownaj(s);
        if (r.empty())
            r = p.porownajWydruk(s, a, przyjeta);
        czasy()[LiczbaRodzajow] += t.restart();
        if (!r.empty() && a.co == Co::Przywrocenie)
            r += " (boxes at the restored database's start: " + p.komunikaty() + ")";
        if (!r.empty())
            return {r, int(i), akcje};
    }
    // The printouts of the corrections and the summaries as the whole sequence left them.
    const std::string r = p.porownajKoniec(s);
    if (!r.empty())
        return {r, int(sekwencja.size()) - 1, akcje};
    return {{}, -1, akcje};
}

// What kind of mismatch a text tells of: what differed, without the documents' numbers and amounts.
inline std::string rodzajNiezgodnosci(const std::string& t)
{
    std::string r;
    for (char c : t.substr(0, t.find(':')))
        if (!std::isdigit(static_cast<unsigned char>(c)))
            r += c;
    return r;
}

// The shortest sequence found by dropping actions one at a time that still shows a mismatch of the same
// kind.
inline std::vector<Akcja> skroc(Program& p, std::vector<Akcja> s, Wynik& wynik)
{
    const std::string rodzaj = rodzajNiezgodnosci(wynik.niezgodnosc);
    s.resize(std::size_t(wynik.krok) + 1);
    for (bool zmiana = true; zmiana;) {
        zmiana = false;
        for (std::size_t i = 0; i < s.size(); ++i) {
            std::vector<Akcja> krotsza = s;
            krotsza.erase(krotsza.begin() + long(i));
            const Wynik w = przebieg(p, krotsza);
            if (!w.niezgodnosc.empty() && rodzajNiezgodnosci(w.niezgodnosc) == rodzaj) {
                krotsza.resize(std::size_t(w.krok) + 1);
                s = krotsza;
                wynik = w;
                zmiana = true;
                break;
            }
        }
    }
    return s;
}

} // namespace model
