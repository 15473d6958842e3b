// What was issued stands, through the windows: a document that a later one builds on (a correction, a cash
// receipt, the next advance or the final settlement, a note) is neither deleted from the lists nor changed
// by the editors behind it; the editors show the lock when they open it; deleting goes latest first; a
// number that a stored document names is never given to a new document.

#include "corrections/Form_Faktury_Koryg.h"
#include "corrections/pokoj_korekt.h"
#include "editor/TabWystaw.h"
#include "register/TabFaktury.h"
#include "shell/TabAdministracja.h"
#include "shell/test_mainform_support.h"
#include "support/Zakladki.h"

#include "common/NumerDokumentu.h"
#include "data/DB_Engine_FireBird.h"
#include "data/Dokument.h"
#include "data/RepozytoriumDokumentow.h"
#include "data/TabelaStawek.h"
#include "data/ZapisEdytora.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "platform/widgets/DataGrid.h"

#include <QApplication>
#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

class Wydane : public oknotest::PokazaneOkno
{
protected:
    void SetUp() override
    {
        PokazaneOkno::SetUp();
        if (HasFatalFailure())
            return;
        db = okno->Engine->DB;
        Zakladka<TTabAdministracja>(*okno).UstawPrecyzje(2);
        exec("UPDATE NUMERACJE SET FORMAT = '#N/#MM/#YYYY', AKTUALNY_NUMER = 1, NRFAKTURYKOR = 1 WHERE "
             "ID_NUMERACJI = 1");
        exec("INSERT INTO SPRZEDAWCY (IDENT, FIRMA, NAZWISKO, ID_NUMERACJI) VALUES ('FIRMA', 'Firma Żuraw', "
             "'Nowak', 1)");
        exec("INSERT INTO KONTRAHENCI (IDENT, FIRMA, NAZWISKO, MIEJSCOWOSC, NIP, USUNIETY) VALUES ('KLIENT', "
             "'Klient Łódź', 'Kowalski', 'Łódź', '111-22-33-444', 0)");
        for (k7::db::Table* t : {e()->Numeracje, e()->Sprzedawcy, e()->Kontrahenci})
            t->refresh();
        Zakladka<TTabWystaw>(*okno).CB_Sprzedawcy->setEditText(QStringLiteral("FIRMA"));
        boxes->clear();
    }

    TForm_Engine_FireBird* e() const { return okno->Engine; }
    TTabFaktury& lista() const { return Zakladka<TTabFaktury>(*okno); }
    TTabWystaw& edytor() const { return Zakladka<TTabWystaw>(*okno); }
    void exec(const char* sql, const QVariantMap& p = {}) { db->execSql(QString::fromUtf8(sql), p); }
    QVariant val(const char* sql, const QVariantMap& p = {})
    {
        return db->selectValue(QString::fromUtf8(sql), p);
    }
    int ile(const char* sql, const QString& nr) { return val(sql, {{"NR", nr}}).toInt(); }
    static QString dzis(int licznik) { return numer_faktury(licznik, QDate::currentDate(), "#N/#MM/#YYYY"); }

    // An invoice or advance of one 23 % line of `netto`, stored as its editor's save stores it.
    Dokument dokument(Rodzina rodzina, const QString& nr, double netto)
    {
        Dokument d;
        d.rodzina = rodzina;
        NaglowekDokumentu& n = d.naglowek;
        n.numer = nr;
        n.numerFakt = LicznikZNumeru(nr, "#N/#MM/#YYYY");
        n.rodzaj = rodzina == Rodzina::Zaliczkowa ? 6 : 0;
        n.idSprzedawcy = "FIRMA";
        n.idKontrahenta = "KLIENT";
        n.dataWystawienia = n.dataPlatnosci = n.dataSprzedazy = QDate::currentDate();
        n.terminPlatnosci = QStringLiteral("14 dni");
        n.formaPlatnosci = QStringLiteral("przelewem");
        n.miejsceWystawienia = QStringLiteral("Kraków");
        n.waluta = QStringLiteral("zł");
        n.kurs = 1;
        n.liczOd = QStringLiteral("netto");
        n.zaplacona = 1;
        const double vat = Zaokraglij(netto * 0.23, 2);
        d.pozycje.push_back({.lp = 1,
                             .nazwa = QStringLiteral("Usługa projektowa"),
                             .ilosc = 1,
                             .vat = "23",
                             .jm = "szt.",
                             .netto = netto,
                             .nettoJedn = netto,
                             .kwotaVat = vat,
                             .brutto = netto + vat,
                             .rabatpr = 0});
        n.netto = netto;
        n.vat = vat;
        n.brutto = netto + vat;
        n.pozostalo = netto + vat;
        return d;
    }
    void zapisz(const Dokument& d)
    {
        RepozytoriumDokumentow(*db).Zapisz(d);
        for (k7::db::Table* t : {e()->Faktury, e()->Faktury_zal})
            if (t->isActive())
                t->refresh();
    }

    // A correction of the invoice through the corrective editor: its one line at `netto`; its number.
    QString koryguj(const QString& faktura, double netto, bool zaliczkowa = false)
    {
        TForm_Faktury_Koryg& k = Korekty(*okno).FormaKorekty();
        EXPECT_TRUE(zaliczkowa ? k.NowaFakturaKorygZal(faktura) : k.NowaFakturaKoryg(faktura));
        k.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&k));
        k.ED_Przyczyna->setText(QStringLiteral("Zmiana ceny"));
        wpisz(k, 0, "NETTO_JEDN", QString::number(netto));
        const QString nr = k.DB_Nr_f_koryg->text();
        EXPECT_TRUE(k.btnZapiszClick(k.btnZapisz)) << boxes->texts().join(" | ").toStdString();
        k.close();
        e()->Faktury_koryg->refresh();
        return nr;
    }
    static void wpisz(TForm_Faktury_Koryg& k, int wiersz, const char* pole, const QString& tekst)
    {
        k7::DataGrid* s = k.DBGrid_Pozycje_Kor;
        s->setFocus();
        s->setCurrentIndex(s->model()->index(wiersz, s->columnOfField(pole)));
        QTest::keyClick(s, Qt::Key_F2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), tekst);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    // The corrective editor on the stored correction `nr`.
    TForm_Faktury_Koryg& otworzKorekte(const QString& nr, bool zaliczki = false)
    {
        TForm_Faktury_Koryg& k = Korekty(*okno).FormaKorekty();
        e()->Faktury_koryg->refresh();
        EXPECT_TRUE(e()->Faktury_koryg->locate("NR_F_KORYG", nr));
        EXPECT_EQ(zaliczki ? k.WczytajFakturaKorygZal() : k.WczytajFakturaKoryg(), 0);
        k.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&k));
        return k;
    }

    void podzakladka(int i)
    {
        okno->PageControl1->setCurrentIndex(1);
        lista().pgcFaktury->setCurrentIndex(i);
        if (lista().pgcFaktury->currentIndex() == i && okno->AktPodzakladka != i)
            lista().pgcFakturyChange(lista().pgcFaktury);
    }
    // Deletes the documents `numery` of the sub-tab's list as a person does, answering "Tak" to a question.
    void usun(int i, const QStringList& numery)
    {
        podzakladka(i);
        static const char* const kolumny[] = {"NR_FAKTURY", "", "", "NR_F_ZAL", "NR_F_KORYG"};
        if (i == 0) {
            lista().chkFiltruj->setChecked(false);
            lista().chkFiltrujClick(lista().chkFiltruj);
            e()->L_Faktury->close();
            e()->L_Faktury->open();
            lista().dbgrdFaktury0->clearSelectedRows();
            for (const QString& nr : numery) {
                ASSERT_TRUE(e()->L_Faktury->locate("NR_FAKTURY", nr)) << nr.toStdString();
                lista().dbgrdFaktury0->setCurrentRowSelected(true);
            }
        } else {
            k7::db::Table* t = i == 3 ? e()->Faktury_zal : e()->Faktury_koryg;
            t->refresh();
            ASSERT_TRUE(t->locate(kolumny[i], numery.first())) << numery.first().toStdString();
        }
        boxes->answer(k7::MessageButton::Yes);
        lista().btnNav05Click(lista().btnNav05);
    }
    // The invoice `nr` opened in the editor from the invoices' list.
    void otworz(int i, const QString& nr)
    {
        podzakladka(i);
        if (i == 0) {
            lista().chkFiltruj->setChecked(false);
            lista().chkFiltrujClick(lista().chkFiltruj);
            e()->L_Faktury->close();
            e()->L_Faktury->open();
            ASSERT_TRUE(e()->L_Faktury->locate("NR_FAKTURY", nr));
        } else {
            e()->Faktury_zal->refresh();
            ASSERT_TRUE(e()->Faktury_zal->locate("NR_F_ZAL", nr));
        }
        boxes->setDefaultAnswer(k7::MessageButton::No);
        lista().btnWczytajFaktureClick(lista().btnWczytajFakture);
        ASSERT_EQ(edytor().ED_NrFaktury->text(), nr);
    }
    // The one box shown since the last clear (after the overwrite question of a save that asks it),
    // refusing; the box's text.
    QString odmowa(bool poPytaniu = false)
    {
        EXPECT_EQ(boxes->records().size(), poPytaniu ? 2 : 1) << boxes->texts().join(" | ").toStdString();
        if (boxes->records().isEmpty())
            return QString();
        EXPECT_EQ(boxes->records().last().caption, QStringLiteral("Uwaga"));
        return boxes->records().last().text;
    }
    // A correction's stored rows per rate: net and VAT of its one rate.
    std::pair<double, double> stawki(const QString& korekta)
    {
        return {val("SELECT SUM(NETTO) FROM KORYG_STAWKI WHERE NR_F_KORYG = :NR", {{"NR", korekta}}).toDouble(),
                val("SELECT SUM(KWOTAVAT) FROM KORYG_STAWKI WHERE NR_F_KORYG = :NR", {{"NR", korekta}})
                    .toDouble()};
    }

    k7::db::Connection* db = nullptr;
};

} // namespace

// 2 000,00 at 23 % corrected to 1 500,00. Whatever builds on an invoice (its correction, a cash receipt, a
// note) keeps it from the invoices' list: one box names it and says what to do first, before any question, and
// nothing is deleted; a selection with one such invoice deletes none of them.
TEST_F(Wydane, AnInvoiceThatALaterDocumentBuildsOnStaysOnTheList)
{
    const QString f1 = dzis(1), f2 = dzis(2), f3 = dzis(3), f4 = dzis(4);
    for (const QString& nr : {f1, f2, f3, f4})
        zapisz(dokument(Rodzina::Faktura, nr, 2000));
    const QString k1 = koryguj(f1, 1500);
    exec("INSERT INTO KP (ID, FAKTURA, KWOTA, DATA, MIEJSCE) VALUES ('KP/7', :NR, 100, CURRENT_DATE, 'Kraków')",
         {{"NR", f2}});
    exec("INSERT INTO FAKTURY_NOTY (NR_NOTY, NR_FAKTURY, DATA_WYST) VALUES ('N/1', :NR, CURRENT_DATE)",
         {{"NR", f3}});
    const struct
    {
        QStringList numery;
        QString zalezny;
    } przypadki[] = {{{f1}, k1}, {{f2}, "KP/7"}, {{f3}, "N/1"}, {{f4, f1}, k1}};
    for (const auto& p : przypadki) {
        boxes->clear();
        usun(0, p.numery);
        const QString tekst = odmowa();
        EXPECT_TRUE(tekst.contains(p.zalezny)) << tekst.toStdString();
        EXPECT_TRUE(tekst.contains(QStringLiteral("usuń najpierw korekty i wpłaty"))) << tekst.toStdString();
        EXPECT_EQ(val("SELECT COUNT(*) FROM FAKTURY").toInt(), 4) << p.zalezny.toStdString();
    }
    EXPECT_EQ(ile("SELECT COUNT(*) FROM FAKTURY_KORYG WHERE NR_FAKTURY = :NR", f1), 1);
    EXPECT_EQ(stawki(k1), std::make_pair(-500.0, -115.0));
    // The next invoice takes a number of its own, and the correction stays with the one it corrects.
    edytor().btnNowaClick(edytor().btnNowa);
    EXPECT_EQ(edytor().ED_NrFaktury->text(), dzis(5));
}

// A correction note goes from its list through the note command: its invoice is free to go after it. A note
// another desk deleted while the list still showed it is named in a box, and the list then shows what is
// stored.
TEST_F(Wydane, ANoteIsDeletedFromItsListAndOneDeletedElsewhereIsTold)
{
    const QString f = dzis(1);
    zapisz(dokument(Rodzina::Faktura, f, 2000));
    for (const char* n : {"N/1", "N/2"})
        exec("INSERT INTO FAKTURY_NOTY (NR_NOTY, NR_FAKTURY, DATA_WYST) VALUES (:N, :NR, CURRENT_DATE)",
             {{"N", QString::fromUtf8(n)}, {"NR", f}});
    const auto usunNote = [&](const QString& nota) {
        podzakladka(6);
        e()->Faktury_Noty->refresh();
        ASSERT_TRUE(e()->Faktury_Noty->locate("NR_NOTY", nota)) << nota.toStdString();
        boxes->clear();
        boxes->answer(k7::MessageButton::Yes);
        lista().btnNav05Click(lista().btnNav05);
    };
    usunNote(QStringLiteral("N/1"));
    EXPECT_EQ(ile("SELECT COUNT(*) FROM FAKTURY_NOTY WHERE NR_FAKTURY = :NR", f), 1);

    // The list still shows N/2 when another desk deletes it.
    podzakladka(6);
    e()->Faktury_Noty->refresh();
    ASSERT_TRUE(e()->Faktury_Noty->locate("NR_NOTY", QStringLiteral("N/2")));
    {
        k7::db::Connection inne(db->database());
        inne.open();
        inne.execSql("DELETE FROM FAKTURY_NOTY WHERE NR_NOTY = 'N/2'");
    }
    boxes->clear();
    boxes->answer(k7::MessageButton::Yes);
    lista().btnNav05Click(lista().btnNav05);
    ASSERT_FALSE(boxes->texts().isEmpty());
    EXPECT_TRUE(boxes->texts().last().contains(QStringLiteral("Nota N/2 została już usunięta na innym stanowisku")))
        << boxes->texts().join(" | ").toStdString();
    EXPECT_FALSE(e()->Faktury_Noty->locate("NR_NOTY", QStringLiteral("N/2"))) << "the list shows what is stored";

    usun(0, {f});
    EXPECT_EQ(ile("SELECT COUNT(*) FROM FAKTURY WHERE NR_FAKTURY = :NR", f), 0) << odmowa().toStdString();
}

// Another desk deletes the invoice while its correction is typed: committed before "Zapisz", or still
// under way when it is pressed (the save waits for it). The correction is refused with a box naming the
// invoice; no correction is stored, so none names a number that is gone.
TEST_F(Wydane, ACorrectionOfAnInvoiceAnotherDeskDeletesIsRefused)
{
    for (const bool wToku : {false, true}) {
        SCOPED_TRACE(wToku ? "deletion under way" : "deleted");
        const QString f = dzis(wToku ? 2 : 1);
        zapisz(dokument(Rodzina::Faktura, f, 2000));
        TForm_Faktury_Koryg& k = Korekty(*okno).FormaKorekty();
        ASSERT_TRUE(k.NowaFakturaKoryg(f));
        k.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&k));
        k.ED_Przyczyna->setText(QStringLiteral("Zmiana ceny"));
        wpisz(k, 0, "NETTO_JEDN", QStringLiteral("1500"));
        boxes->clear();
        std::atomic<bool> usunieta{false};
        std::string blad;
        std::thread inny([&] {
            try {
                k7::db::Connection inne(db->database());
                inne.open();
                inne.startTransaction(k7::db::Connection::Isolation::ReadCommitted);
                inne.execSql("DELETE FROM WYST_POZYCJE WHERE NR_FAKTURY = :N", {{"N", f}});
                inne.execSql("DELETE FROM STAWKI_DOKUMENTU WHERE NR_DOKUMENTU = :N", {{"N", f}});
                inne.execSql("DELETE FROM FAKTURY WHERE NR_FAKTURY = :N", {{"N", f}});
                usunieta = true;
                if (wToku)
                    std::this_thread::sleep_for(std::chrono::milliseconds(300));
                inne.commit();
            } catch (const std::exception& e) {
                blad = e.what();
                usunieta = true;
            }
        });
        if (!wToku)
            inny.join();
        while (!usunieta)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        EXPECT_FALSE(k.btnZapiszClick(k.btnZapisz));
        if (wToku)
            inny.join();
        ASSERT_EQ(blad, "");
        ASSERT_FALSE(boxes->texts().isEmpty());
        // Deleted before: the window itself finds the invoice gone; under way: the save's hold on it does.
        const QString tekst = boxes->texts().join(" | ");
        EXPECT_TRUE(tekst.contains(f) && tekst.contains(QStringLiteral("nie istnieje"))) << tekst.toStdString();
        if (wToku)
            EXPECT_TRUE(tekst.contains(QStringLiteral("Dokument %1 już nie istnieje").arg(f))) << tekst.toStdString();
        EXPECT_EQ(ile("SELECT COUNT(*) FROM FAKTURY_KORYG WHERE NR_FAKTURY = :NR", f), 0);
        k.close();
    }
}

// Another desk corrects the invoice (2 000,00 to 1 800,00) while this desk's correction of it, typed from
// 2 000,00, is open: its differences no longer state what it changes. "Zapisz" is refused with a box naming
// both documents; only the other desk's correction is stored, and its figures stand.
TEST_F(Wydane, ACorrectionOfAnInvoiceAnotherDeskCorrectedMeanwhileIsRefused)
{
    const QString f = dzis(1);
    zapisz(dokument(Rodzina::Faktura, f, 2000));
    TForm_Faktury_Koryg& k = Korekty(*okno).FormaKorekty();
    ASSERT_TRUE(k.NowaFakturaKoryg(f));
    k.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&k));
    k.ED_Przyczyna->setText(QStringLiteral("Zmiana ceny"));
    wpisz(k, 0, "NETTO_JEDN", QStringLiteral("1500"));

    Dokument inna = dokument(Rodzina::Faktura, QStringLiteral("INNA/KOR"), 1800);
    inna.rodzina = Rodzina::Korygujaca;
    inna.naglowek.nrKorygowanej = f;
    inna.naglowek.przyczynaKorekty = QStringLiteral("Rabat");
    inna.pozycje[0].nrFaktury = f;
    inna.roznice = {{QStringLiteral("23"), -200, -46, -246}};
    ZapisEdytora z;
    z.dokument = inna;
    ASSERT_TRUE(ZapiszDokumentEdytora(*db, z).zapisany);

    boxes->clear();
    EXPECT_FALSE(k.btnZapiszClick(k.btnZapisz));
    EXPECT_EQ(boxes->texts(),
              QStringList{QStringLiteral("Faktura %1 została w międzyczasie zmieniona lub skorygowana na innym "
                                         "stanowisku: korekta liczy od stanu, którego już nie ma.\nNie zapisano: "
                                         "korekta %2. Wystaw korektę od nowa, od obecnego stanu faktury.")
                              .arg(f, k.DB_Nr_f_koryg->text())});
    EXPECT_TRUE(k.isVisible()) << "what was typed stays";
    EXPECT_EQ(val("SELECT LIST(NR_F_KORYG) FROM FAKTURY_KORYG").toString(), QStringLiteral("INNA/KOR"));
    EXPECT_EQ(val("SELECT NETTO || ' ' || KWOTAVAT FROM KORYG_STAWKI WHERE NR_F_KORYG = 'INNA/KOR'").toString(),
              QStringLiteral("-200.0000 -46.0000"));
    k.close();
}

// 1 000,00; K1 lowers it to 800,00, K2 raises it to 900,00 (+100,00 / +23,00). K1 is not deleted while K2
// starts from it (K2 keeps its figures), its editor shows its lines locked and why before anything is typed,
// K2's does not; deleting goes latest first: K2, then K1, then the invoice.
TEST_F(Wydane, CorrectionsAreDeletedLatestFirstAndAnEarlierOneOpensLocked)
{
    const QString f = dzis(1);
    zapisz(dokument(Rodzina::Faktura, f, 1000));
    const QString k1 = koryguj(f, 800), k2 = koryguj(f, 900);
    ASSERT_EQ(stawki(k2), std::make_pair(100.0, 23.0));

    boxes->clear();
    usun(4, {k1});
    const QString tekst = odmowa();
    EXPECT_TRUE(tekst.contains(QStringLiteral("popraw lub usuń najpierw ostatnią korektę"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(k2)) << tekst.toStdString();
    EXPECT_EQ(val("SELECT COUNT(*) FROM FAKTURY_KORYG").toInt(), 2);
    EXPECT_EQ(stawki(k2), std::make_pair(100.0, 23.0));
    EXPECT_NEAR(val("SELECT BRUTTO FROM FAKTURY_KORYG WHERE NR_F_KORYG = :NR", {{"NR", k2}}).toDouble(), 123, 0.005);

    {
        TForm_Faktury_Koryg& k = otworzKorekte(k1);
        EXPECT_TRUE(k.DBGrid_Pozycje_Kor->isReadOnly());
        EXPECT_TRUE(k.lblBlokada->isVisible());
        EXPECT_TRUE(k.lblBlokada->text().contains(k2)) << k.lblBlokada->text().toStdString();
        EXPECT_FALSE(k.ED_Przyczyna->isReadOnly()) << "the reason stays editable";
        if (qEnvironmentVariableIsSet("K7_ZRZUTY"))
            k.grab().save(QStringLiteral("/tmp/wydane_korekta.png"));
        // Its reason saves.
        k.ED_Przyczyna->setText(QStringLiteral("Rabat posprzedażowy"));
        boxes->clear();
        EXPECT_TRUE(k.btnZapiszClick(k.btnZapisz)) << boxes->texts().join(" | ").toStdString();
        EXPECT_EQ(val("SELECT PRZYCZ_KOR FROM FAKTURY_KORYG WHERE NR_F_KORYG = :NR", {{"NR", k1}}).toString(),
                  QStringLiteral("Rabat posprzedażowy"));
        k.close();
    }
    {
        TForm_Faktury_Koryg& k = otworzKorekte(k2);
        EXPECT_FALSE(k.DBGrid_Pozycje_Kor->isReadOnly());
        EXPECT_FALSE(k.lblBlokada->isVisible());
        k.close();
    }

    for (const auto& [i, nr] : {std::pair{4, k2}, std::pair{4, k1}, std::pair{0, f}}) {
        boxes->clear();
        usun(i, {nr});
        EXPECT_EQ(boxes->texts(), QStringList{QStringLiteral("Czy na pewno usunąć wybraną pozycję ?")});
    }
    EXPECT_EQ(val("SELECT COUNT(*) FROM FAKTURY_KORYG").toInt(), 0);
    EXPECT_EQ(val("SELECT COUNT(*) FROM FAKTURY").toInt(), 0);
}

// The invoice of 1 000,00 corrected to 800,00 opens with its lines, amounts, currency, rate and number locked
// and the reason shown before anything is typed. Its remarks save; a save that still changes the lines (a
// path around the locked grid) or the number is refused with one box, and nothing changes: the correction's
// rows stay -200,00 / -46,00 and it keeps its invoice.
TEST_F(Wydane, AnInvoiceWithACorrectionOpensLockedAndKeepsWhatTheCorrectionStartsFrom)
{
    const QString f = dzis(1);
    zapisz(dokument(Rodzina::Faktura, f, 1000));
    const QString k = koryguj(f, 800);
    otworz(0, f);
    TTabWystaw& w = edytor();
    EXPECT_TRUE(w.lblBlokada->isVisible());
    EXPECT_TRUE(w.lblBlokada->text().contains(k)) << w.lblBlokada->text().toStdString();
    EXPECT_TRUE(w.lblBlokada->text().contains(QStringLiteral("wystaw korektę")));
    EXPECT_TRUE(w.ED_NrFaktury->isReadOnly());
    EXPECT_TRUE(w.DBGrid_Pozycje->isReadOnly());
    EXPECT_FALSE(w.btnDodajPoz->isEnabled());
    EXPECT_FALSE(w.btnUsunPoz->isEnabled());
    EXPECT_FALSE(w.CB_Waluta->isEnabled());
    EXPECT_TRUE(w.ED_Kurs->isReadOnly());
    EXPECT_FALSE(w.checkLiczOdNetto->isEnabled());
    EXPECT_FALSE(w.ED_Uwagi->isReadOnly());
    if (qEnvironmentVariableIsSet("K7_ZRZUTY"))
        okno->grab().save(QStringLiteral("/tmp/wydane_edytor.png"));

    // The editor stays on the stored invoice after its save.
    w.checkCzysc->setChecked(false);
    w.ED_Uwagi->setText(QStringLiteral("Zapłata w dwóch ratach"));
    boxes->clear();
    boxes->setDefaultAnswer(k7::MessageButton::Yes);
    w.btnZapiszClick(w.btnZapisz);
    EXPECT_EQ(val("SELECT UWAGI FROM FAKTURY WHERE NR_FAKTURY = :NR", {{"NR", f}}).toString(),
              QStringLiteral("Zapłata w dwóch ratach"))
        << boxes->texts().join(" | ").toStdString();
    EXPECT_EQ(stawki(k), std::make_pair(-200.0, -46.0));

    // The line at 1 100,00, around the grid.
    k7::db::Table& p = *e()->pozycje;
    p.first();
    p.edit();
    p.fieldByName("NETTO_JEDN")->setAsFloat(1100);
    p.post();
    boxes->clear();
    w.btnZapiszClick(w.btnZapisz);
    QString tekst = odmowa(true);
    EXPECT_TRUE(tekst.contains(QStringLiteral("wystaw korektę"))) << tekst.toStdString();
    EXPECT_NEAR(val("SELECT NETTO FROM WYST_POZYCJE WHERE NR_FAKTURY = :NR", {{"NR", f}}).toDouble(), 1000, 0.005);
    EXPECT_EQ(stawki(k), std::make_pair(-200.0, -46.0));

    // Renumbered.
    p.first();
    p.edit();
    p.fieldByName("NETTO_JEDN")->setAsFloat(1000);
    p.post();
    w.ED_NrFaktury->setText(dzis(7));
    boxes->clear();
    w.btnZapiszClick(w.btnZapisz);
    tekst = odmowa();
    EXPECT_TRUE(tekst.contains(dzis(7))) << tekst.toStdString();
    EXPECT_EQ(ile("SELECT COUNT(*) FROM FAKTURY WHERE NR_FAKTURY = :NR", f), 1);
    EXPECT_EQ(ile("SELECT COUNT(*) FROM FAKTURY WHERE NR_FAKTURY = :NR", dzis(7)), 0);
    EXPECT_EQ(ile("SELECT COUNT(*) FROM FAKTURY_KORYG WHERE NR_FAKTURY = :NR", f), 1);

    // "Nowa" opens everything again.
    w.btnNowaClick(w.btnNowa);
    EXPECT_FALSE(w.lblBlokada->isVisible());
    EXPECT_FALSE(w.ED_NrFaktury->isReadOnly());
    EXPECT_FALSE(w.DBGrid_Pozycje->isReadOnly());
    EXPECT_TRUE(w.CB_Waluta->isEnabled());
}

// A settled chain: the advance A1 (615,00 received on an order of 1 000,00 + 23 %) and its final settlement
// F. A1 is not deleted before F, opens with its amount received and lines locked, and its amount received
// changed to 1 000,00 is refused: F keeps what it states. F's correction keeps F from the list.
TEST_F(Wydane, AnAdvanceOfASettledChainKeepsItsAmountReceived)
{
    const QString a1 = dzis(1) + "/ZAL", f = dzis(2) + "/ZAL";
    Dokument a = dokument(Rodzina::Zaliczkowa, a1, 1000);
    a.naglowek.wplacono = 615;
    zapisz(a);
    Dokument k = dokument(Rodzina::Zaliczkowa, f, 1000);
    k.naglowek.nrPoprzedniej = a1;
    k.naglowek.koncowa = 1;
    zapisz(k);
    const auto koncowa = [&] {
        return val("SELECT SUM(BRUTTO) FROM ZALICZKI_STAWKI WHERE NR_F_ZAL = :NR", {{"NR", f}}).toDouble();
    };
    const double przed = koncowa();

    boxes->clear();
    usun(3, {a1});
    QString tekst = odmowa();
    EXPECT_TRUE(tekst.contains(f)) << tekst.toStdString();
    EXPECT_EQ(ile("SELECT COUNT(*) FROM FAKTURY_ZAL WHERE NR_F_ZAL = :NR", a1), 1);
    EXPECT_NEAR(koncowa(), przed, 0.005);

    otworz(3, a1);
    TTabWystaw& w = edytor();
    EXPECT_TRUE(w.lblBlokada->isVisible());
    EXPECT_TRUE(w.lblBlokada->text().contains(f)) << w.lblBlokada->text().toStdString();
    EXPECT_TRUE(w.ED_Wplacono->isReadOnly());
    EXPECT_TRUE(w.DBGrid_Pozycje->isReadOnly());
    w.ED_Wplacono->setText(QStringLiteral("1000"));
    w.ED_WplaconoChange(w.ED_Wplacono);
    boxes->clear();
    boxes->setDefaultAnswer(k7::MessageButton::Yes);
    w.btnZapiszClick(w.btnZapisz);
    tekst = odmowa(true);
    EXPECT_TRUE(tekst.contains(QStringLiteral("skoryguj fakturę końcową"))) << tekst.toStdString();
    EXPECT_NEAR(val("SELECT WPLACONO FROM FAKTURY_ZAL WHERE NR_F_ZAL = :NR", {{"NR", a1}}).toDouble(), 615, 0.005);
    EXPECT_NEAR(koncowa(), przed, 0.005);

    exec("INSERT INTO FAKTURY_KORYG (NR_F_KORYG, NR_FAKTURY, DATA_WYST, KOLEJNOSC) VALUES ('9/KOR', :NR, "
         "CURRENT_DATE, 1)",
         {{"NR", f}});
    boxes->clear();
    usun(3, {f});
    tekst = odmowa();
    EXPECT_TRUE(tekst.contains("9/KOR")) << tekst.toStdString();
    EXPECT_EQ(ile("SELECT COUNT(*) FROM FAKTURY_ZAL WHERE NR_F_ZAL = :NR", f), 1);
}

// A correction and a receipt left by an earlier release name the number 2/..., whose invoice is gone: "Nowa"
// proposes 3/..., and 2/... typed by hand is refused; nothing attaches to a new invoice.
TEST_F(Wydane, ANumberThatAStoredDocumentNamesIsNeitherProposedNorTaken)
{
    zapisz(dokument(Rodzina::Faktura, dzis(1), 100));
    exec("UPDATE NUMERACJE SET AKTUALNY_NUMER = 2 WHERE ID_NUMERACJI = 1");
    exec("INSERT INTO FAKTURY_KORYG (NR_F_KORYG, NR_FAKTURY, DATA_WYST, KOLEJNOSC) VALUES ('8/KOR', :NR, "
         "CURRENT_DATE, 1)",
         {{"NR", dzis(2)}});
    e()->Numeracje->refresh();
    TTabWystaw& w = edytor();
    w.btnNowaClick(w.btnNowa);
    EXPECT_EQ(w.ED_NrFaktury->text(), dzis(3));

    // A copy of the stored invoice is proposed the same free number; typed under the orphan's, it is refused.
    podzakladka(0);
    e()->L_Faktury->close();
    e()->L_Faktury->open();
    ASSERT_TRUE(e()->L_Faktury->locate("NR_FAKTURY", dzis(1)));
    boxes->setDefaultAnswer(k7::MessageButton::No);
    lista().btnWczytajKopieClick(lista().btnWczytajKopie);
    EXPECT_EQ(w.ED_NrFaktury->text(), dzis(3));
    EXPECT_FALSE(w.lblBlokada->isVisible());
    w.ED_NrFaktury->setText(dzis(2));
    boxes->clear();
    boxes->setDefaultAnswer(k7::MessageButton::Yes);
    w.btnZapiszClick(w.btnZapisz);
    const QString tekst = odmowa();
    EXPECT_TRUE(tekst.contains("8/KOR")) << tekst.toStdString();
    EXPECT_EQ(ile("SELECT COUNT(*) FROM FAKTURY WHERE NR_FAKTURY = :NR", dzis(2)), 0);
}

namespace {

// A document's stored rows per rate, each as "rate net VAT", as `sql` reads them (parameters :NR and :R).
QStringList wierszeStawek(k7::db::Connection& db, const QString& sql, const QString& nr)
{
    k7::db::Query q(&db, sql);
    q.paramByName("NR")->setValue(nr);
    if (sql.contains(":R "))
        q.paramByName("R")->setValue(int(Rodzina::Zaliczkowa));
    q.open();
    QStringList w;
    for (q.first(); !q.eof(); q.next())
        w << q.field(0)->asString().trimmed() + ' ' + QString::number(q.field(1)->asFloat(), 'f', 2) + ' ' +
                 QString::number(q.field(2)->asFloat(), 'f', 2);
    return w;
}

PozycjaDokumentu linia(int lp, const char* nazwa, double ilosc, const char* vat, double netto)
{
    const double stawka = QString::fromLatin1(vat).toDouble() / 100;
    const double kwotaVat = Zaokraglij(netto * stawka, 2);
    return {.lp = lp,
            .nazwa = QString::fromUtf8(nazwa),
            .ilosc = ilosc,
            .vat = QString::fromLatin1(vat),
            .jm = "szt.",
            .netto = netto,
            .nettoJedn = Zaokraglij(netto / ilosc, 2),
            .kwotaVat = kwotaVat,
            .brutto = netto + kwotaVat,
            .rabatpr = 0};
}

void ustawPozycje(Dokument& d, std::vector<PozycjaDokumentu> pozycje)
{
    d.pozycje = std::move(pozycje);
    NaglowekDokumentu& n = d.naglowek;
    n.netto = n.vat = n.brutto = 0;
    for (const PozycjaDokumentu& p : d.pozycje) {
        n.netto += p.netto;
        n.vat += p.kwotaVat;
        n.brutto += p.brutto;
    }
    n.pozostalo = n.brutto;
}

const char* const sqlKorekty = "SELECT VAT, NETTO, KWOTAVAT FROM KORYG_STAWKI WHERE NR_F_KORYG = :NR ORDER BY LP";
const char* const sqlZaliczki = "SELECT VAT, NETTO, KWOTAVAT FROM ZALICZKI_STAWKI WHERE NR_F_ZAL = :NR ORDER BY LP";

} // namespace

// An advance on an order of 1 000,00 at 23 % and 1 000,00 at 8 %, 1 000,00 received (2 310,00 gross: 532,47 at
// 23 %, 467,53 at 8 %). Its correction lowers the 23 % line to 500,00: of 1 695,00 gross, 362,83 and 637,17, so
// it files 23 %: 294,98 - 432,90 = -137,92 / 67,85 - 99,57 = -31,72 and 8 %: 589,97 - 432,90 = 157,07 / 47,20 -
// 34,63 = 12,57. The advance then keeps its amount received. The final settlement asks the rest of the order as
// corrected: 23 %: 500,00 - 294,98 = 205,02 / 115,00 - 67,85 = 47,15; 8 %: 1 000,00 - 589,97 = 410,03 / 80,00 -
// 47,20 = 32,80. From then on the correction is read by the final: it opens locked, its lines are not saved
// changed and it is not deleted, each with the way to do it.
TEST_F(Wydane, AnAdvanceCorrectionKeepsTheAmountReceivedAndAFinalSettlementKeepsTheCorrection)
{
    const QString a1 = dzis(1) + "/ZAL", f = dzis(2) + "/ZAL";
    Dokument a = dokument(Rodzina::Zaliczkowa, a1, 1000);
    ustawPozycje(a, {linia(1, "Usługa projektowa", 1, "23", 1000), linia(2, "Montaż", 1, "8", 1000)});
    a.naglowek.wplacono = 1000;
    zapisz(a);
    const QString k = koryguj(a1, 500, true);
    const QStringList korekta{"23 -137.92 -31.72", "8 157.07 12.57"};
    ASSERT_EQ(wierszeStawek(*db, sqlKorekty, k), korekta);

    otworz(3, a1);
    TTabWystaw& w = edytor();
    EXPECT_TRUE(w.lblBlokada->text().contains(k)) << w.lblBlokada->text().toStdString();
    EXPECT_TRUE(w.ED_Wplacono->isReadOnly());
    EXPECT_TRUE(w.ED_Kurs->isReadOnly());
    EXPECT_FALSE(w.CB_Waluta->isEnabled());
    // Locked fields are drawn as fields that take no typing, the remarks as one that does.
    const auto tlo = [](const QWidget* p) { return p->palette().color(QPalette::Base); };
    for (const QWidget* p : std::initializer_list<const QWidget*>{w.ED_Wplacono, w.ED_Kurs, w.ED_NrFaktury,
                                                                  w.DBGrid_Pozycje})
        EXPECT_NE(tlo(p), tlo(w.ED_Uwagi)) << p->objectName().toStdString();
    if (qEnvironmentVariableIsSet("K7_ZRZUTY"))
        okno->grab().save(QStringLiteral("/tmp/wydane_zaliczka.png"));
    w.ED_Wplacono->setText(QStringLiteral("2000"));
    w.ED_WplaconoChange(w.ED_Wplacono);
    boxes->clear();
    boxes->setDefaultAnswer(k7::MessageButton::Yes);
    w.btnZapiszClick(w.btnZapisz);
    QString tekst = odmowa(true);
    EXPECT_TRUE(tekst.contains(QStringLiteral("zmieniono kwotę wpłaty"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("wystaw korektę"))) << tekst.toStdString();
    EXPECT_NEAR(val("SELECT WPLACONO FROM FAKTURY_ZAL WHERE NR_F_ZAL = :NR", {{"NR", a1}}).toDouble(), 1000, 0.005);
    EXPECT_EQ(wierszeStawek(*db, sqlKorekty, k), korekta);
    w.btnNowaClick(w.btnNowa);
    EXPECT_EQ(tlo(w.ED_Wplacono), tlo(w.ED_Uwagi));
    EXPECT_EQ(tlo(w.DBGrid_Pozycje), tlo(w.ED_Uwagi));

    Dokument koncowa = dokument(Rodzina::Zaliczkowa, f, 0);
    ustawPozycje(koncowa, {linia(1, "Usługa projektowa", 1, "23", 500), linia(2, "Montaż", 1, "8", 1000)});
    koncowa.naglowek.nrPoprzedniej = a1;
    koncowa.naglowek.koncowa = 1;
    zapisz(koncowa);
    const QStringList rozliczenie{"23 205.02 47.15", "8 410.03 32.80"};
    ASSERT_EQ(wierszeStawek(*db, sqlZaliczki, f), rozliczenie);

    {
        TForm_Faktury_Koryg& kor = otworzKorekte(k, true);
        EXPECT_TRUE(kor.DBGrid_Pozycje_Kor->isReadOnly());
        EXPECT_TRUE(kor.lblBlokada->isVisible());
        EXPECT_TRUE(kor.lblBlokada->text().contains(f)) << kor.lblBlokada->text().toStdString();
        EXPECT_TRUE(kor.lblBlokada->text().contains(QStringLiteral("skoryguj fakturę końcową")));
        // The 23 % line at 400,00, around the locked grid.
        kor.L_poz_kor->first();
        kor.L_poz_kor->edit();
        kor.L_poz_kor->fieldByName("NETTO_JEDN")->setAsFloat(400);
        kor.L_poz_kor->post();
        kor.Wylicz(false);
        boxes->clear();
        EXPECT_FALSE(kor.btnZapiszClick(kor.btnZapisz));
        tekst = odmowa();
        EXPECT_TRUE(tekst.contains(QStringLiteral("skoryguj fakturę końcową"))) << tekst.toStdString();
        kor.close();
    }
    boxes->clear();
    usun(4, {k});
    tekst = odmowa();
    EXPECT_TRUE(tekst.contains(f)) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("skoryguj fakturę końcową"))) << tekst.toStdString();
    EXPECT_EQ(ile("SELECT COUNT(*) FROM FAKTURY_KORYG WHERE NR_F_KORYG = :NR", k), 1);
    EXPECT_EQ(wierszeStawek(*db, sqlKorekty, k), korekta);
    EXPECT_EQ(wierszeStawek(*db, sqlZaliczki, f), rozliczenie);
}

// A euro advance: 1 000,00 EUR at 23 % ordered at 4,3000 (4 300,00 / 989,00 zł), 615,00 EUR received, settled
// by its final settlement. Its currency and rate are what the final reads: the advance
// opens with them locked, and the rate typed as 4,5000 around the lock is refused; the złoty rows stay.
TEST_F(Wydane, ASettledEuroAdvanceKeepsItsRate)
{
    const QString a1 = dzis(1) + "/ZAL", f = dzis(2) + "/ZAL";
    Dokument a = dokument(Rodzina::Zaliczkowa, a1, 1000);
    a.naglowek.waluta = QStringLiteral("EUR");
    a.naglowek.kurs = 4.3;
    a.naglowek.wplacono = 615;
    zapisz(a);
    Dokument k = a;
    k.naglowek.numer = f;
    k.naglowek.numerFakt = 2;
    k.naglowek.nrPoprzedniej = a1;
    k.naglowek.koncowa = 1;
    k.naglowek.wplacono = 0;
    zapisz(k);
    const auto zlote = [&] {
        return wierszeStawek(*db,
                             "SELECT VAT, NETTO_ZL, KWOTAVAT_ZL FROM STAWKI_DOKUMENTU WHERE RODZINA = :R AND "
                             "NR_DOKUMENTU = :NR ORDER BY LP",
                             a1);
    };
    const QStringList przed{"23 4300.00 989.00"};
    ASSERT_EQ(zlote(), przed);

    otworz(3, a1);
    TTabWystaw& w = edytor();
    EXPECT_TRUE(w.lblBlokada->text().contains(f)) << w.lblBlokada->text().toStdString();
    EXPECT_FALSE(w.CB_Waluta->isEnabled());
    EXPECT_TRUE(w.ED_Kurs->isReadOnly());
    EXPECT_FALSE(w.btnKursy->isEnabled());
    w.ED_Kurs->setText(QStringLiteral("4,5000"));
    w.ED_KursExit(w.ED_Kurs);
    boxes->clear();
    boxes->setDefaultAnswer(k7::MessageButton::Yes);
    w.btnZapiszClick(w.btnZapisz);
    const QString tekst = odmowa(true);
    EXPECT_TRUE(tekst.contains(QStringLiteral("zmieniono kurs waluty"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("skoryguj fakturę końcową"))) << tekst.toStdString();
    EXPECT_NEAR(val("SELECT KURS FROM FAKTURY_ZAL WHERE NR_F_ZAL = :NR", {{"NR", a1}}).toDouble(), 4.3, 1e-9);
    EXPECT_EQ(zlote(), przed);
}

// An invoice of 10 screws and 5 wood screws whose packing list issued the 10 screws (the line marked issued as
// its print leaves it). The packing list names the invoice: it is not deleted, its number is not proposed
// again, it opens with its number locked and the reason shown, and 8 screws are refused; 12 screws save, and
// the line stays issued.
TEST_F(Wydane, AnInvoiceWithAGoodsIssueKeepsItsNumberAndTheQuantityIssued)
{
    const QString f = dzis(1);
    Dokument d = dokument(Rodzina::Faktura, f, 0);
    ustawPozycje(d, {linia(1, "Śruba M8", 10, "23", 15), linia(2, "Wkręt 4x40", 5, "23", 2.5)});
    zapisz(d);
    exec("UPDATE WYST_POZYCJE SET WYDANO = 1 WHERE NR_FAKTURY = :NR AND LP = 1", {{"NR", f}});

    boxes->clear();
    usun(0, {f});
    QString tekst = odmowa();
    EXPECT_TRUE(tekst.contains(QStringLiteral("wydanie towaru"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("korektą faktury"))) << tekst.toStdString();
    EXPECT_EQ(ile("SELECT COUNT(*) FROM WYST_POZYCJE WHERE NR_FAKTURY = :NR", f), 2);
    TTabWystaw& w = edytor();
    w.btnNowaClick(w.btnNowa);
    EXPECT_EQ(w.ED_NrFaktury->text(), dzis(2));

    otworz(0, f);
    EXPECT_TRUE(w.ED_NrFaktury->isReadOnly());
    EXPECT_TRUE(w.lblBlokada->isVisible());
    EXPECT_TRUE(w.lblBlokada->text().contains(QStringLiteral("wydano towar"))) << w.lblBlokada->text().toStdString();
    EXPECT_FALSE(w.DBGrid_Pozycje->isReadOnly()) << "the lines may change, within what was issued";
    w.checkCzysc->setChecked(false);
    const auto ilosc = [&](double n) {
        k7::db::Table& p = *e()->pozycje;
        ASSERT_TRUE(p.locate("LP", 1));
        p.edit();
        p.fieldByName("ILOSC")->setAsFloat(n);
        p.post();
        boxes->clear();
        boxes->setDefaultAnswer(k7::MessageButton::Yes);
        w.btnZapiszClick(w.btnZapisz);
    };
    ilosc(8);
    tekst = odmowa(true);
    EXPECT_TRUE(tekst.contains(QStringLiteral("Śruba M8"))) << tekst.toStdString();
    EXPECT_NEAR(val("SELECT ILOSC FROM WYST_POZYCJE WHERE NR_FAKTURY = :NR AND LP = 1", {{"NR", f}}).toDouble(), 10,
                1e-9);
    ilosc(12);
    EXPECT_NEAR(val("SELECT ILOSC FROM WYST_POZYCJE WHERE NR_FAKTURY = :NR AND LP = 1", {{"NR", f}}).toDouble(), 12,
                1e-9)
        << boxes->texts().join(" | ").toStdString();
    EXPECT_EQ(val("SELECT WYDANO FROM WYST_POZYCJE WHERE NR_FAKTURY = :NR AND LP = 1", {{"NR", f}}).toInt(), 1);
}
