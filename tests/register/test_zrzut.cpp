// Temporary: a screenshot of the "Faktury" tab with a few hundred documents.
#include "data/DB_Engine_FireBird.h"
#include "platform/dataset/Table.h"
#include "shell/test_mainform_support.h"
#include <QScreen>
#include <QTest>

// Fills the databases in a test folder with a seller, four customers and 300 invoices of three
// lines each, then switches the main window to its invoice tab and saves two pictures of it. The
// rows go in through the window's own connection, and the tables that are already open are
// refreshed afterwards so that they pick them up. It checks nothing: the result is the two image
// files, at the paths in ZRZUT and ZRZUT2 or else under /tmp.
TEST(Zrzut, Faktury)
{
    k7test::ProgramFolder folder;
    oknotest::kopiujBazy(folder);
    k7test::ScriptedMessages boxes;
    oknotest::Okno o;
    o->resize(1400, 900);
    o->show();
    k7::db::Connection* db = o->Engine->DB;
    db->execSql("UPDATE NUMERACJE SET FORMAT = '#N/#MM/#YYYY' WHERE ID_NUMERACJI = 1");
    db->execSql("INSERT INTO SPRZEDAWCY (IDENT, FIRMA, ID_NUMERACJI) VALUES ('Firma Żółw', 'Firma', 1)");
    const char* k[] = {"Klient Łódź", "Zakład Ślusarski", "O'Brien Pub", "Hurtownia Gęś"};
    for (const char* x : k)
        db->execSql("INSERT INTO KONTRAHENCI (IDENT, FIRMA, USUNIETY) VALUES (:I, :I, 0)",
                    {{"I", QString::fromUtf8(x)}});
    // One transaction covers all 1200 inserts, 300 invoices and 900 lines.
    db->startTransaction();
    for (int i = 0; i < 300; ++i) {
        const QDate d = QDate(2026, 1, 2).addDays(i);
        // For i = 31 the date is 2 February and the number 32/02/2026. The last date is 28 October
        // 2026, so the fixed year holds for every row.
        const QString nr = QStringLiteral("%1/%2/2026").arg(i + 1).arg(d.month(), 2, 10, QLatin1Char('0'));
        db->execSql(
            "INSERT INTO FAKTURY (NR_FAKTURY, ID_SPRZEDAWCY, ID_KONTRAHENTA, RODZAJ, NETTO, WARTOSCVAT, "
            "BRUTTO, "
            "DATA_WYST, DATA_PL, DATA_SP, TERMIN_PL, FORMA_PL, ZAPLACONA, WPLACONO, POZOSTALO, WALUTA, KURS) "
            "VALUES (:N, 'Firma Żółw', :K, 0, :NE, :V, :B, :D, :P, :D, '14 dni', 'przelewem', :Z, 0, :B, "
            "'zł', 1)",
            {{"N", nr},
             {"K", QString::fromUtf8(k[i % 4])},
             {"NE", 100.0 + i},
             {"V", (100.0 + i) * 0.23},
             {"B", (100.0 + i) * 1.23},
             {"D", d},
             {"P", d.addDays(14)},
             {"Z", i % 3 == 0 ? 0 : 1}});
        for (int lp = 1; lp <= 3; ++lp)
            db->execSql(
                "INSERT INTO WYST_POZYCJE (NR_FAKTURY, LP, NAZWA, ILOSC, VAT, JM, NETTO_JEDN, NETTO, "
                "KWOTAVAT, BRUTTO) "
                "VALUES (:N, :L, :A, 2, '23', 'szt.', 10, 20, 4.6, 24.6)",
                {{"N", nr}, {"L", lp}, {"A", QString::fromUtf8("Usługa serwisowa – część %1").arg(lp)}});
    }
    db->commit();
    for (k7::db::Table* t : {o->Engine->Sprzedawcy, o->Engine->Kontrahenci, o->Engine->Faktury})
        if (t->isActive())
            t->refresh();
    o->checkKolor1->setChecked(true);
    // In Qt setChecked() emits no clicked(), so the click handler is called by hand.
    o->checkKolor1Click(o->checkKolor1);
    o->chkKP->setChecked(true);
    o->PageControl1->setCurrentIndex(1);
    QTest::qWait(500);
    o->grab().save(qEnvironmentVariable("ZRZUT", "/tmp/faktury.png"));
    o->pgcFaktury->setCurrentIndex(7);
    QTest::qWait(300);
    o->grab().save(qEnvironmentVariable("ZRZUT2", "/tmp/faktury_kp.png"));
}
