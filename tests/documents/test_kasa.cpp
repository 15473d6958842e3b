// Cash receipts on a real database: a receipt for part of an invoice and then for the rest (the invoice
// becomes paid), the change, the replace question, a failed save that writes nothing, and the A4 sheet
// with the receipt twice, previewed and as a PDF.

#include "documents/dokumenty_fixture.h"
#include "editor/TabWystaw.h"
#include "register/TabFaktury.h"
#include "support/Zakladki.h"

#include "data/Naleznosc.h"
#include "data/OdnowaLancucha.h"
#include "data/PoleceniaDokumentow.h"
#include "data/RepozytoriumDokumentow.h"
#include "data/ZapisWTransakcji.h"
#include "documents/KP.h"
#include "documents/Kasa.h"
#include "documents/PokojNotIKopert.h"
#include "platform/report/PreviewWindow.h"
#include "platform/widgets/DataCheckBox.h"
#include "register/ListyRejestru.h"
#include "support/InneStanowisko.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

namespace {

using k7::MessageButton;

class Kasa : public dokumenty::Dokumenty
{
protected:
    void SetUp() override
    {
        Dokumenty::SetUp();
        if (HasFatalFailure())
            return;
        Zakladka<TTabFaktury>(*okno).chkKP->setChecked(true);
        wybierz("1/06/2024");
    }

    // The register's "Kasa / KP" for the selected invoice, without the modal run.
    std::unique_ptr<TDlg_Kasa> otworz()
    {
        auto d = std::make_unique<TDlg_Kasa>(*okno, dokumenty().WydrukKP(), okno);
        d->PrzygotujKP();
        d->show();
        return d;
    }
    PokojNotIKopert& dokumenty() const { return dynamic_cast<PokojNotIKopert&>(*okno->Uslugi().dokumenty); }
    // Types the amount and leaves the box.
    static void wplac(TDlg_Kasa& d, const QString& kwota)
    {
        d.ED_Wplata->clear();
        QTest::keyClicks(d.ED_Wplata, kwota);
        d.ED_WplataExit();
    }
    QString numer(int licznik) const
    {
        return QStringLiteral("%1/%2/KP")
            .arg(licznik)
            .arg(QDate::currentDate().toString(QStringLiteral("MM/yyyy")));
    }
    int licznik() { return val("SELECT MAX(NR_KP) FROM NUMERACJE").toInt(); }
    int zaplacona() { return val("SELECT ZAPLACONA FROM FAKTURY WHERE NR_FAKTURY = '1/06/2024'").toInt(); }
};

TEST_F(Kasa, PartOfTheInvoiceThenTheRestSettlesIt)
{
    auto d = otworz();
    EXPECT_EQ(d->ED_Numer->text(), numer(1));
    EXPECT_EQ(d->edtNumer->text(), QStringLiteral("1/06/2024"));
    EXPECT_EQ(d->ED_Wartosc->text(), QStringLiteral("1000"));
    EXPECT_EQ(d->edCalkowitaWartoscFaktury->text(), QStringLiteral("1000"));
    EXPECT_EQ(d->ED_MiejsceWyst->text(), QStringLiteral("Kraków"));
    EXPECT_EQ(d->KASAKontrahent->currentText(), QStringLiteral("KLIENT"));

    wplac(*d, QStringLiteral("400"));
    dokumenty::zrzutOkna(d.get(), "kasa.png");
    d->PageControl1->setCurrentIndex(1);
    dokumenty::zrzutOkna(d.get(), "kasa-niepowiazana.png");
    d->PageControl1->setCurrentIndex(0);
    EXPECT_EQ(d->ED_Wplata->text(), QStringLiteral("400,00"));
    EXPECT_EQ(d->ED_Pozostalo->text(), QStringLiteral("600"));
    EXPECT_EQ(d->ED_Reszta->text(), QStringLiteral("0"));
    d->btnZapisz->click();
    EXPECT_TRUE(boxes->messages().isEmpty()) << boxes->texts().join(" | ").toStdString();
    EXPECT_DOUBLE_EQ(val("SELECT KWOTA FROM KP WHERE ID = :ID", {{"ID", numer(1)}}).toDouble(), 400);
    EXPECT_EQ(zaplacona(), 1);
    EXPECT_EQ(licznik(), 2);
    d.reset();

    // The list now shows what remains after the receipt; the next one takes the next number.
    wybierz("1/06/2024");
    EXPECT_EQ(Zakladka<TTabFaktury>(*okno).edtPozostalo->text(), QStringLiteral("600"));
    d = otworz();
    EXPECT_EQ(d->ED_Numer->text(), numer(2));
    wplac(*d, QStringLiteral("600"));
    EXPECT_EQ(d->ED_Pozostalo->text(), QStringLiteral("0"));
    d->btnZapisz->click();
    EXPECT_EQ(zaplacona(), 0);
    EXPECT_EQ(licznik(), 3);
    EXPECT_EQ(val("SELECT LIST(ID, ';') FROM (SELECT ID FROM KP ORDER BY ID)").toString(),
              numer(1) + QLatin1Char(';') + numer(2));

    // Opened in the editor and stored again: its lines work out to other amounts (432,96) than the receipts
    // were paid against; with receipts on it, that is refused (a correction is the way) and the invoice stays
    // as stored, paid.
    Zakladka<TTabFaktury>(*okno).btnWczytajFakture->click();
    ASSERT_EQ(Zakladka<TTabWystaw>(*okno).ED_NrFaktury->text(), QStringLiteral("1/06/2024"));
    boxes->clear();
    boxes->answer(MessageButton::Yes);
    Zakladka<TTabWystaw>(*okno).btnZapiszClick(Zakladka<TTabWystaw>(*okno).btnZapisz);
    ASSERT_EQ(boxes->texts().size(), 2) << boxes->texts().join(" | ").toStdString();
    EXPECT_TRUE(boxes->texts()[1].contains(QStringLiteral("wystaw korektę")))
        << boxes->texts()[1].toStdString();
    EXPECT_NEAR(val("SELECT POZOSTALO FROM FAKTURY WHERE NR_FAKTURY = '1/06/2024'").toDouble(), 1000, 1e-9);
    EXPECT_EQ(zaplacona(), 0) << boxes->texts().join(" | ").toStdString();
}

TEST_F(Kasa, ASavedReceiptClosesTheDialogAndThePaneAgreesWithTheStoredRows)
{
    auto d = otworz();
    wplac(*d, QStringLiteral("1000"));
    d->btnZapisz->click();
    EXPECT_TRUE(boxes->messages().isEmpty()) << boxes->texts().join(" | ").toStdString();
    // One receipt a payment: the dialog does not stay open offering the same number again.
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(okno->StatusPanel(2), QStringLiteral("Zapisano: KP nr %1").arg(numer(1)));
    // The pane under the list, without choosing the invoice again: settled, all of it paid.
    EXPECT_EQ(zaplacona(), 0);
    EXPECT_TRUE(Zakladka<TTabFaktury>(*okno).DB_Zaplacona->isChecked());
    EXPECT_EQ(Zakladka<TTabFaktury>(*okno).edtWplacono->text(), QStringLiteral("1000"));
    EXPECT_EQ(Zakladka<TTabFaktury>(*okno).edtPozostalo->text(), QStringLiteral("0"));
}

// The 1 000,00 invoice paid by its receipt: the receipt lowered to 100,00, moved to the other invoice, or
// deleted from the receipts' list leaves it owing again (900,00 or all of it), and the flag the receipt set
// is cleared; the pane, the amount due and the unpaid summary say so. A flag ticked by hand stays, and says
// that nothing is due: a receipt saved again on it would be all change, as a new one, and is refused.
TEST_F(Kasa, AReceiptLoweredOrDeletedReopensTheInvoiceItPaidButNotOneTickedByHand)
{
    enum class Co { Obnizona, Usunieta };
    const struct
    {
        const char* nazwa;
        Co co;
        bool recznie; // ticked by hand before the change
        int zaplacona;
        const char* pozostalo;
        double kwota; // the receipt stored after
    } przypadki[] = {
        {"lowered to 100,00", Co::Obnizona, false, 1, "900", 100},
        {"deleted from the list", Co::Usunieta, false, 1, "1000", 0},
        {"lowered, ticked by hand", Co::Obnizona, true, 0, "0", 1000},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        exec("DELETE FROM KP");
        exec("UPDATE FAKTURY SET ZAPLACONA = 1, ZAPLACONA_ZRODLO = NULL");
        odswiez();
        wybierz("1/06/2024");
        auto d = otworz();
        const QString nr = d->ED_Numer->text();
        wplac(*d, QStringLiteral("1000"));
        d->btnZapisz->click();
        ASSERT_EQ(zaplacona(), 0);
        EXPECT_EQ(val("SELECT ZAPLACONA_ZRODLO FROM FAKTURY WHERE NR_FAKTURY = '1/06/2024'").toInt(),
                  ZaplaconaPrzezWplate);
        if (p.recznie)
            exec("UPDATE FAKTURY SET ZAPLACONA_ZRODLO = NULL WHERE NR_FAKTURY = '1/06/2024'");
        boxes->clear();

        if (p.co == Co::Usunieta) {
            TTabFaktury& t = Zakladka<TTabFaktury>(*okno);
            t.pgcFaktury->setCurrentIndex(7);
            if (okno->AktPodzakladka != 7)
                t.pgcFakturyChange(t.pgcFaktury);
            k7::db::Query& l = *e()->Q_KP;
            if (!l.isActive())
                l.open();
            l.refresh();
            ASSERT_TRUE(l.locate(QStringLiteral("ID"), nr));
            boxes->answer(MessageButton::Yes);
            t.btnNav05Click(t.btnNav05);
            EXPECT_EQ(val("SELECT COUNT(*) FROM KP").toInt(), 0);
            t.pgcFaktury->setCurrentIndex(0);
            t.pgcFakturyChange(t.pgcFaktury);
        } else {
            // The same number saved again: the dialog asks before replacing it.
            d = otworz();
            d->ED_Numer->setText(nr);
            if (!p.recznie)
                boxes->answer(MessageButton::Yes);
            wplac(*d, QStringLiteral("100"));
            d->btnZapisz->click();
            ASSERT_EQ(val("SELECT COUNT(*) FROM KP").toInt(), 1);
            EXPECT_NEAR(val("SELECT KWOTA FROM KP").toDouble(), p.kwota, 1e-9);
        }
        EXPECT_EQ(zaplacona(), p.zaplacona);
        odswiez();
        wybierz("1/06/2024");
        EXPECT_EQ(Zakladka<TTabFaktury>(*okno).edtPozostalo->text(), QString::fromLatin1(p.pozostalo));
        EXPECT_EQ(Zakladka<TTabFaktury>(*okno).DB_Zaplacona->isChecked(), p.zaplacona == 0);
        EXPECT_NEAR(NaleznoscFaktury(*db, QStringLiteral("1/06/2024"))->pozostalo,
                    QString::fromLatin1(p.pozostalo).toDouble(), 1e-9);
        // The summary of unpaid invoices lists it while something is due.
        EXPECT_EQ(val("SELECT COUNT(*) FROM V_ZESTAWIENIE_FAKTUR_VAT WHERE NR_FAKTURY = '1/06/2024' AND "
                      "ZAPLACONA = 1")
                      .toInt(),
                  p.zaplacona);
        // Only the question before replacing or deleting the receipt, or the refusal.
        ASSERT_EQ(boxes->messages().size(), 1) << boxes->texts().join(" | ").toStdString();
        if (p.recznie)
            EXPECT_EQ(
                boxes->messages()[0].text,
                QStringLiteral("Na fakturze 1/06/2024 nie pozostało nic do zapłaty: cała wpłacana kwota jest "
                               "resztą dla klienta.\nNie zapisano dowodu wpłaty KP %1.")
                    .arg(nr));
        else
            EXPECT_EQ(boxes->messages()[0].caption, QStringLiteral("Pytanie"));
    }
}

// Unticked by hand on the pane while its receipt covers it, the invoice stays unpaid through the receipt
// saved again, the invoice saved again (whose editor states it paid from its amounts) and a correction that
// lowers it; the user's tick then makes it paid again.
TEST_F(Kasa, AnInvoiceUntickedByHandStaysUnpaidUntilTheUserTicksIt)
{
    const auto zrodlo = [&] {
        return val("SELECT ZAPLACONA_ZRODLO FROM FAKTURY WHERE NR_FAKTURY = '1/06/2024'");
    };
    auto d = otworz();
    const QString nr = d->ED_Numer->text();
    wplac(*d, QStringLiteral("1000"));
    d->btnZapisz->click();
    ASSERT_EQ(zaplacona(), 0);
    odswiez();
    wybierz("1/06/2024");
    k7::DataCheckBox* znacznik = Zakladka<TTabFaktury>(*okno).DB_Zaplacona;
    ASSERT_TRUE(znacznik->isChecked());
    znacznik->click();
    ASSERT_EQ(zaplacona(), 1);
    EXPECT_EQ(zrodlo().toInt(), NiezaplaconaRecznie);

    d = otworz();
    d->ED_Numer->setText(nr);
    boxes->answer(MessageButton::Yes);
    wplac(*d, QStringLiteral("1000"));
    d->btnZapisz->click();
    ASSERT_EQ(val("SELECT SUM(KWOTA) FROM KP").toDouble(), 1000);
    EXPECT_EQ(zaplacona(), 1) << "the receipt saved again";

    RepozytoriumDokumentow repo(*db);
    std::optional<Dokument> f = repo.Wczytaj(Rodzina::Faktura, QStringLiteral("1/06/2024"));
    ASSERT_TRUE(f);
    f->naglowek.zaplacona = 0; // as the editor states it: nothing is due
    repo.Zapisz(*f);
    EXPECT_EQ(zaplacona(), 1) << "the invoice saved again";

    Dokument k;
    k.rodzina = Rodzina::Korygujaca;
    k.naglowek.numer = QStringLiteral("K/1/06/2024");
    k.naglowek.nrKorygowanej = QStringLiteral("1/06/2024");
    k.naglowek.dataWystawienia = k.naglowek.dataPlatnosci = k.naglowek.dataSprzedazy = QDate(2024, 6, 20);
    k.pozycje = f->pozycje;
    k.pozycje[2].netto = 0.5;
    k.pozycje[2].kwotaVat = 0.12;
    k.pozycje[2].brutto = 0.62;
    for (PozycjaDokumentu& p : k.pozycje)
        p.nrFaktury = QStringLiteral("1/06/2024");
    repo.Zapisz(k);
    ASSERT_LT(NaleznoscFaktury(*db, QStringLiteral("1/06/2024"))->pozostalo, 0.005)
        << "the receipt covers it";
    EXPECT_EQ(zaplacona(), 1) << "a correction lowering it";
    EXPECT_EQ(zrodlo().toInt(), NiezaplaconaRecznie);

    odswiez();
    wybierz("1/06/2024");
    ASSERT_FALSE(znacznik->isChecked());
    znacznik->click();
    EXPECT_EQ(zaplacona(), 0);
    EXPECT_TRUE(zrodlo().isNull()) << "ticked by hand";
}

TEST_F(Kasa, ChangeWhileTypingAndAfterLeavingTheBox)
{
    exec("UPDATE FAKTURY SET POZOSTALO = 150 WHERE NR_FAKTURY = '1/06/2024'");
    odswiez();
    wybierz("1/06/2024");
    auto d = otworz();
    ASSERT_EQ(d->ED_Wartosc->text(), QStringLiteral("150"));
    QTest::keyClicks(d->ED_Wplata, QStringLiteral("200"));
    EXPECT_EQ(d->ED_Pozostalo->text(), QStringLiteral("0"));
    EXPECT_EQ(d->ED_Reszta->text(), QStringLiteral("50"));
    // Leaving rewrites the amount, which recomputes the change in its shortest form.
    d->ED_WplataExit();
    EXPECT_EQ(d->ED_Wplata->text(), QStringLiteral("200,00"));
    EXPECT_EQ(d->ED_Reszta->text(), QStringLiteral("50"));
    // Typed with two decimals, the two-decimal change stays.
    wplac(*d, QStringLiteral("200,00"));
    EXPECT_EQ(d->ED_Reszta->text(), QStringLiteral("50,00"));
    // A negative amount raises what remains; a cleared box shows the whole amount due.
    wplac(*d, QStringLiteral("-50"));
    EXPECT_EQ(d->ED_Pozostalo->text(), QStringLiteral("200"));
    d->ED_Wplata->selectAll();
    QTest::keyClick(d->ED_Wplata, Qt::Key_Backspace);
    EXPECT_EQ(d->ED_Pozostalo->text(), QStringLiteral("150"));
    EXPECT_EQ(d->ED_Reszta->text(), QStringLiteral("0"));

    // Unreadable amount on leaving; empty fields on saving.
    QTest::keyClicks(d->ED_Wplata, QStringLiteral("12x"));
    d->ED_WplataExit();
    d->ED_Wplata->clear();
    d->btnZapisz->click();
    ASSERT_EQ(boxes->messages().size(), 2);
    // The refusal names the box and what was typed, in Polish.
    EXPECT_TRUE(boxes->messages()[0].text.startsWith(
        QStringLiteral("Pole \"Klient wpłaca\": \"12x\" nie jest liczbą.")))
        << boxes->messages()[0].text.toStdString();
    EXPECT_EQ(boxes->messages()[1].caption, QStringLiteral("Info!"));
    EXPECT_EQ(boxes->messages()[1].text,
              QStringLiteral("Pole numer KP oraz Klient wpłaca nie mogą być puste!"));
    EXPECT_EQ(val("SELECT COUNT(*) FROM KP").toInt(), 0);

    // 200 handed over for 150, 50 handed back: the receipt keeps 150, the invoice is settled, and the pane
    // tells nothing to return (the change went back at the till).
    wplac(*d, QStringLiteral("200"));
    d->btnZapisz->click();
    EXPECT_DOUBLE_EQ(val("SELECT KWOTA FROM KP").toDouble(), 150);
    EXPECT_EQ(zaplacona(), 0);
    odswiez();
    wybierz("1/06/2024");
    TTabFaktury& lista = Zakladka<TTabFaktury>(*okno);
    EXPECT_EQ(lista.edtWplacono->text(), QStringLiteral("150"));
    EXPECT_TRUE(lista.edtDoZwrotu->isHidden()) << lista.edtDoZwrotu->text().toStdString();

    // Nothing due: all of it would be change, so no receipt is stored.
    boxes->clear();
    d = otworz();
    ASSERT_EQ(d->ED_Wartosc->text(), QStringLiteral("0"));
    wplac(*d, QStringLiteral("30"));
    d->btnZapisz->click();
    ASSERT_EQ(boxes->texts().size(), 1);
    EXPECT_EQ(
        boxes->texts()[0],
        QStringLiteral("Na fakturze 1/06/2024 nie pozostało nic do zapłaty: cała wpłacana kwota jest resztą "
                       "dla klienta.\nNie zapisano dowodu wpłaty KP %1.")
            .arg(d->ED_Numer->text()));
    EXPECT_EQ(val("SELECT COUNT(*) FROM KP").toInt(), 1);
}

// The receipt's date typed key by key, the box entered by Tab or by a click at its start, then saved (the
// button takes the date still being typed) or left by Tab first: stored as typed, or refused by name.
TEST_F(Kasa, TheDateIsStoredAsTypedOrRefusedByName)
{
    struct Przypadek
    {
        bool tabem; // entered by Tab from the place, else by a click at its start
        const char* klawisze;
        bool wyjscieTabem; // left by Tab before the save
        QDate zapisana;    // invalid: refused
    } przypadki[] = {
        {true, "2026-11-18", false, QDate(2026, 11, 18)},
        {false, "2026-11-18", true, QDate(2026, 11, 18)},
        {false, "18.11.2026", false, QDate(2026, 11, 18)},
        {true, "18112026", true, QDate(2026, 11, 18)},
        {true, "31.02.2020", false, QDate()},
        {false, "2020-02-31", true, QDate()},
    };
    for (const Przypadek& p : przypadki) {
        exec("DELETE FROM KP");
        boxes->clear();
        auto d = otworz();
        d->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
        wplac(*d, QStringLiteral("10"));
        if (p.tabem) {
            d->ED_MiejsceWyst->setFocus();
            QTest::keyClick(d->ED_MiejsceWyst, Qt::Key_Tab);
        } else {
            QLineEdit* tekst = d->CB_DataWyst->findChild<QLineEdit*>();
            d->CB_DataWyst->setFocus();
            QTest::mouseClick(tekst, Qt::LeftButton, {}, QPoint(3, tekst->height() / 2));
        }
        ASSERT_TRUE(d->CB_DataWyst->hasFocus()) << p.klawisze;
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(p.klawisze));
        if (p.wyjscieTabem)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        d->btnZapisz->click();
        if (p.zapisana.isValid()) {
            EXPECT_TRUE(boxes->texts().isEmpty()) << p.klawisze << boxes->texts().join(" | ").toStdString();
            EXPECT_EQ(val("SELECT DATA FROM KP").toDate(), p.zapisana) << p.klawisze;
        } else {
            // Once on leaving the box, and again by the save while the date still is none.
            ASSERT_EQ(boxes->texts().size(), p.wyjscieTabem ? 2 : 1) << p.klawisze;
            for (const QString& t : boxes->texts())
                EXPECT_TRUE(t.startsWith(
                    QStringLiteral("Pole \"Data wystawienia KP\": \"%1\" nie jest poprawną datą.")
                        .arg(QString::fromLatin1(p.klawisze))))
                    << t.toStdString();
            EXPECT_EQ(val("SELECT COUNT(*) FROM KP").toInt(), 0) << p.klawisze;
        }
    }
}

TEST_F(Kasa, SavingANumberAgainAsksAndRaisesTheCounterOnce)
{
    auto d = otworz();
    wplac(*d, QStringLiteral("100"));
    d->btnZapisz->click();
    ASSERT_EQ(licznik(), 2);
    // The dialog that stored the receipt stores nothing more.
    d->btnZapisz->click();
    EXPECT_TRUE(boxes->messages().isEmpty()) << boxes->texts().join('\n').toStdString();
    EXPECT_EQ(val("SELECT COUNT(*) FROM KP").toInt(), 1);
    EXPECT_EQ(licznik(), 2);

    // The stored number typed again in a new receipt asks before replacing it.
    d = otworz();
    d->ED_Numer->setText(numer(1));
    boxes->answer(MessageButton::No);
    wplac(*d, QStringLiteral("300"));
    d->btnZapisz->click();
    ASSERT_EQ(boxes->messages().size(), 1);
    EXPECT_EQ(boxes->messages()[0].caption, QStringLiteral("Pytanie"));
    EXPECT_DOUBLE_EQ(val("SELECT KWOTA FROM KP").toDouble(), 100);

    boxes->answer(MessageButton::Yes);
    d->btnZapisz->click();
    EXPECT_DOUBLE_EQ(val("SELECT KWOTA FROM KP").toDouble(), 300);
    EXPECT_EQ(val("SELECT COUNT(*) FROM KP").toInt(), 1);
    EXPECT_EQ(licznik(), 2);

    // A number typed by hand is stored as typed and still raises the counter.
    d = otworz();
    d->ED_Numer->setText(QStringLiteral("KASA-7"));
    wplac(*d, QStringLiteral("50"));
    d->btnZapisz->click();
    EXPECT_EQ(val("SELECT COUNT(*) FROM KP WHERE ID = 'KASA-7'").toInt(), 1);
    EXPECT_EQ(licznik(), 3);
}

// The 1 000,00 invoice paid by its receipt, that receipt saved again under its number (typed before or after
// the amount): the change and what remains are worked out against what the invoice asks without it, as the
// amount stored is.
TEST_F(Kasa, AReceiptSavedAgainShowsTheChangeOfTheAmountItStores)
{
    auto d = otworz();
    wplac(*d, QStringLiteral("1000"));
    d->btnZapisz->click();
    ASSERT_EQ(zaplacona(), 0);
    const struct
    {
        const char* wplata;
        bool numerNajpierw;
        const char* reszta;
        const char* pozostalo;
        double zapisana;
    } przypadki[] = {
        {"1000", true, "0", "0", 1000}, {"1200", false, "200", "0", 1000}, {"400", false, "0", "600", 400}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.wplata);
        boxes->clear();
        d = otworz();
        if (p.numerNajpierw) {
            d->ED_Numer->setText(numer(1));
            wplac(*d, QString::fromLatin1(p.wplata));
        } else {
            wplac(*d, QString::fromLatin1(p.wplata));
            d->ED_Numer->setText(numer(1));
            d->ED_NumerExit();
        }
        EXPECT_EQ(d->ED_Reszta->text(), QString::fromLatin1(p.reszta));
        EXPECT_EQ(d->ED_Pozostalo->text(), QString::fromLatin1(p.pozostalo));
        boxes->answer(MessageButton::Yes);
        d->btnZapisz->click();
        ASSERT_EQ(boxes->texts().size(), 1) << boxes->texts().join(" | ").toStdString();
        EXPECT_DOUBLE_EQ(val("SELECT KWOTA FROM KP WHERE ID = :ID", {{"ID", numer(1)}}).toDouble(),
                         p.zapisana);
        EXPECT_EQ(val("SELECT COUNT(*) FROM KP").toInt(), 1);
    }
}

// A counter lowered by hand below the stored receipts: the dialog proposes the first number no receipt
// carries, and the counter goes past it. A stored number typed by hand: another invoice's receipt is
// refused naming that invoice, with nothing asked or written; this invoice's is replaced after the question.
TEST_F(Kasa, TheProposalIsAFreeNumberAndAnotherInvoicesReceiptIsNeverReplaced)
{
    for (const auto& [nr, faktura, kwota] : {std::tuple{1, "2/06/2024", 50}, std::tuple{2, "1/06/2024", 70}})
        exec(
            "INSERT INTO KP (ID, FAKTURA, KWOTA, MIEJSCE, DATA) VALUES (:ID, :F, :K, 'Kraków', '2024-06-05')",
            {{"ID", numer(nr)}, {"F", QString::fromLatin1(faktura)}, {"K", kwota}});
    exec("UPDATE NUMERACJE SET NR_KP = 1");
    e()->Numeracje->refresh();
    auto d = otworz();
    EXPECT_EQ(d->ED_Numer->text(), numer(3));
    wplac(*d, QStringLiteral("100"));
    d->btnZapisz->click();
    EXPECT_TRUE(boxes->messages().isEmpty()) << boxes->texts().join(" | ").toStdString();
    EXPECT_EQ(val("SELECT TRIM(FAKTURA) || ';' || CAST(KWOTA AS INTEGER) FROM KP WHERE ID = :ID",
                  {{"ID", numer(3)}})
                  .toString(),
              QStringLiteral("1/06/2024;100"));
    EXPECT_EQ(licznik(), 4);

    const auto zapiszPod = [&](int nr, const char* kwota, MessageButton odpowiedz) {
        boxes->clear();
        d = otworz();
        d->ED_Numer->setText(numer(nr));
        boxes->answer(odpowiedz);
        wplac(*d, QString::fromLatin1(kwota));
        d->btnZapisz->click();
    };
    // 2/06/2024's receipt, whatever is answered: one box naming it, nothing asked.
    zapiszPod(1, "300", MessageButton::Yes);
    ASSERT_EQ(boxes->messages().size(), 1) << boxes->texts().join(" | ").toStdString();
    EXPECT_EQ(
        boxes->messages()[0].text,
        QStringLiteral("Dowód wpłaty KP %1 jest wpłatą do faktury 2/06/2024, nie do faktury 1/06/2024.\n"
                       "Nie zastąpiono go: wpłatę do faktury 1/06/2024 zapisz pod innym numerem.")
            .arg(numer(1)));
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(val("SELECT TRIM(FAKTURA) || ';' || CAST(KWOTA AS INTEGER) FROM KP WHERE ID = :ID",
                  {{"ID", numer(1)}})
                  .toString(),
              QStringLiteral("2/06/2024;50"));
    // This invoice's own receipt: replaced after the question, the counter left alone.
    zapiszPod(2, "80", MessageButton::Yes);
    ASSERT_EQ(boxes->messages().size(), 1);
    EXPECT_EQ(boxes->messages()[0].caption, QStringLiteral("Pytanie"));
    EXPECT_EQ(val("SELECT CAST(KWOTA AS INTEGER) FROM KP WHERE ID = :ID", {{"ID", numer(2)}}).toInt(), 80);
    EXPECT_EQ(val("SELECT COUNT(*) FROM KP").toInt(), 3);
    EXPECT_EQ(licznik(), 4);
}

// The receipt's sheet states the invoice the dialog was prepared for: one deleted meanwhile, or its number
// given to another invoice, previews nothing and says so.
TEST_F(Kasa, TheSheetOfAReceiptWhoseInvoiceWasReissuedIsNotPreviewed)
{
    auto d = otworz();
    wplac(*d, QStringLiteral("150"));
    int podglady = 0;
    k7::report::Report::setPreviewHook([&](k7::report::PreviewWindow&) { ++podglady; });
    usunNaInnymStanowisku(Rodzina::Faktura, QStringLiteral("1/06/2024"));
    d->btnPodglad->click();
    faktura("1/06/2024", "O'Brien", "2024-06-20", "2024-06-30", 50, "zł");
    d->btnPodglad->click();
    EXPECT_EQ(podglady, 0);
    ASSERT_EQ(boxes->texts().size(), 2) << boxes->texts().join(" | ").toStdString();
    EXPECT_EQ(boxes->texts()[0].toStdString(),
              "Faktura 1/06/2024 już nie istnieje: została w międzyczasie usunięta na innym stanowisku.\n"
              "Nie wydrukowano: dowód wpłaty KP " +
                  d->ED_Numer->text().toStdString() + ".");
    EXPECT_TRUE(
        boxes->texts()[1].startsWith(QStringLiteral("Dokument nr 1/06/2024 został usunięty na innym "
                                                    "stanowisku, a jego numer ma teraz inny dokument.")))
        << boxes->texts()[1].toStdString();
}

TEST_F(Kasa, AFailedSaveWritesNeitherTheReceiptNorTheCounterNorThePaidFlag)
{
    // A row the database refuses: the insert fails after the counter was raised.
    exec("ALTER TABLE KP ADD CONSTRAINT KP_ODMOWA CHECK (MIEJSCE <> 'odmowa')");
    auto d = otworz();
    wplac(*d, QStringLiteral("1000"));
    d->ED_MiejsceWyst->setText(QStringLiteral("odmowa"));
    d->btnZapisz->click();
    ASSERT_EQ(boxes->messages().size(), 1);
    EXPECT_EQ(val("SELECT COUNT(*) FROM KP").toInt(), 0);
    EXPECT_EQ(licznik(), 1);
    EXPECT_EQ(zaplacona(), 1);
}

// The boxes that go to the receipt's row stop at its columns: over-long input is cut, never refused by
// the database.
TEST_F(Kasa, OverLongNumberAndPlaceStopAtTheColumns)
{
    auto d = otworz();
    wplac(*d, QStringLiteral("1000"));
    d->ED_MiejsceWyst->clear();
    QTest::keyClicks(d->ED_MiejsceWyst, QString(60, QLatin1Char('m')));
    d->ED_MiejsceWyst->insert(QString(1000, QLatin1Char('p')));
    d->ED_Numer->setText(QString(40, QLatin1Char('9')));
    EXPECT_EQ(d->ED_MiejsceWyst->text(), QString(50, QLatin1Char('m')));
    EXPECT_EQ(d->ED_Numer->text(), QString(30, QLatin1Char('9')));
    d->btnZapisz->click();
    EXPECT_EQ(boxes->texts(), QStringList());
    EXPECT_EQ(
        val("SELECT MIEJSCE FROM KP WHERE ID = :ID", {{"ID", QString(30, QLatin1Char('9'))}}).toString(),
        QString(50, QLatin1Char('m')));
}

TEST_F(Kasa, PreviewOfTheSheetCarriesTheReceiptTwiceInTheInvoicesCurrency)
{
    wybierz("O'3/06/2024");
    auto d = otworz();
    wplac(*d, QStringLiteral("150"));
    int strony = 0;
    k7::report::Report::setPreviewHook([&](k7::report::PreviewWindow& w) {
        strony = w.pageCount();
        if (qEnvironmentVariableIsSet("K7_DOCS")) {
            w.resize(900, 1000);
            w.grab().save(qEnvironmentVariable("K7_DOCS") + QStringLiteral("/kp-podglad.png"));
        }
    });
    // The dates print in the one printed form whatever the system's short date.
    k7::formats().shortDateFormat = QStringLiteral("dd/mm/yyyy");
    d->btnPodglad->click();
    k7::formats().shortDateFormat = QStringLiteral("yyyy-mm-dd");
    EXPECT_EQ(strony, 1);
    const k7::report::Document& s = dokumenty().WydrukKP().QuickRep1.document();
    for (const char* n : {"QRLabel29", "QRLabel58"})
        EXPECT_EQ(s.text(QLatin1String(n)), numer(1)) << n;
    for (const char* n : {"QRLabel16", "QRLabel18", "QRLabel49", "QRLabel48"})
        EXPECT_EQ(s.text(QLatin1String(n)), QStringLiteral("150,00")) << n;
    EXPECT_EQ(s.text(QStringLiteral("QRLabel21")), QStringLiteral("sto pięćdziesiąt EUR 00/100"));
    EXPECT_EQ(s.text(QStringLiteral("QRLabel15")), QStringLiteral("Faktura VAT O'3/06/2024 z 12.06.2024"));
    for (const char* n : {"QRLabel6", "QRLabel54"})
        EXPECT_TRUE(s.text(QLatin1String(n)).startsWith(d->CB_DataWyst->date().toString("dd.MM.yyyy") + ", "))
            << n << s.text(QLatin1String(n)).toStdString();
    // No company name: the surname; no street: ", " before the postal code.
    EXPECT_EQ(s.text(QStringLiteral("DaneKontrahenta2")), QStringLiteral("Seán O'Brien\n, 00-950 Warszawa"));
    EXPECT_EQ(k7::formats().currencyString, QStringLiteral("zł"));
    // A preview stores nothing.
    EXPECT_EQ(val("SELECT COUNT(*) FROM KP").toInt(), 0);
    EXPECT_EQ(licznik(), 1);

    // The payment tied to no invoice names the typed parties, no number, and "zł" again, even while the
    // editor holds a euro document.
    QComboBox* waluta = Zakladka<TTabWystaw>(*okno).CB_Waluta;
    if (waluta->findText(QStringLiteral("EUR")) < 0)
        waluta->addItem(QStringLiteral("EUR"));
    waluta->setCurrentIndex(waluta->findText(QStringLiteral("EUR")));
    emit waluta->activated(waluta->currentIndex());
    ASSERT_EQ(k7::formats().currencyString, QStringLiteral("EUR"));
    d->KASASprzedawca->setEditText(QStringLiteral("FIRMA"));
    d->KASAKontrahent->setEditText(QStringLiteral("KLIENT"));
    d->Edit1->setText(QStringLiteral("Zaliczka na remont"));
    d->Edit2->setText(QStringLiteral("75,5"));
    d->Edit2Exit();
    d->Button1->click();
    EXPECT_EQ(s.text(QStringLiteral("QRLabel29")), QString());
    EXPECT_EQ(s.text(QStringLiteral("QRLabel38")), QStringLiteral("Zaliczka na remont"));
    EXPECT_EQ(s.text(QStringLiteral("QRLabel48")), QStringLiteral("75,50"));
    EXPECT_EQ(s.text(QStringLiteral("QRLabel40")), QStringLiteral("siedemdziesiąt pięć zł 50/100"));
    EXPECT_TRUE(
        s.text(QStringLiteral("DaneKontrahenta")).startsWith(QStringLiteral("Zakład Ślusarski Gęś i Syn")));
    EXPECT_EQ(val("SELECT COUNT(*) FROM KP").toInt(), 0);
}

TEST_F(Kasa, SavedReceiptAsPdf)
{
    auto d = otworz();
    wplac(*d, QStringLiteral("1000"));
    d->btnZapisz->click();
    const QString plik = folder.filePath(QStringLiteral("kp.pdf"));
    k7::report::Report::setPreviewHook([](k7::report::PreviewWindow&) {});
    d->btnPodglad->click(); // fills the sheet
    ASSERT_NE(dokumenty().WydrukKPJesliJest(), nullptr);
    ASSERT_TRUE(dokumenty().WydrukKP().QuickRep1.exportPdf(plik));
    const QString t = dokumenty::tekstPdf(plik);
    for (const char* x :
         {"Dowód wpłaty KP", "Oryginał", "Kopia", "Przedsiębiorstwo Handlowe Żuraw Sp. z o.o.",
          "Zakład Ślusarski Gęś i Syn", "Faktura VAT 1/06/2024", "1000,00", "jeden tysiąc zł 00/100",
          "Kwotę powyższą otrzymałem", "Podpis przyjmującego"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(x))) << x;
    EXPECT_EQ(t.count(numer(1)), 2);
    dokumenty::obrazDoDokumentacji(plik, "kp");
}

// Another desk deletes the invoice while the dialog is open: once its deletion is committed, and while it
// is still under way when "Zapisz" is pressed (the save waits for it, then finds the invoice gone); or
// deletes it and issues another invoice under its number. The receipt is refused with a box naming the
// number; no receipt, no counter, no flag is stored, and the dialog keeps what was typed.
TEST_F(Kasa, AReceiptForAnInvoiceAnotherDeskDeletedOrReissuedIsRefusedAndStoresNothing)
{
    struct Przypadek
    {
        const char* opis;
        bool wToku;
        const char* nowaPodNumerem; // the buyer and date of the invoice issued under the number; none: none
        const char* tekst;
    };
    for (const Przypadek& p : {Przypadek{"deleted", false, nullptr, "już nie istnieje"},
                               Przypadek{"deletion under way", true, nullptr, "już nie istnieje"},
                               Przypadek{"number reissued", false, "'O''Brien', 0, 50, '2024-06-20'",
                                         "należy teraz do innej faktury"},
                               // The same buyer, date and amount: another invoice all the same.
                               Przypadek{"number reissued alike", false, "'KLIENT', 0, 1000, '2024-06-01'",
                                         "należy teraz do innej faktury"}}) {
        SCOPED_TRACE(p.opis);
        if (val("SELECT COUNT(*) FROM FAKTURY WHERE NR_FAKTURY = '1/06/2024'").toInt() == 0)
            faktura("1/06/2024", "KLIENT", "2024-06-01", "2024-06-10", 1000, "zł");
        odswiez();
        wybierz("1/06/2024");
        auto d = otworz();
        wplac(*d, QStringLiteral("400"));
        const int przed = licznik();
        boxes->clear();
        k7test::InneStanowisko::Polecenia polecenia{
            {QStringLiteral("DELETE FROM WYST_POZYCJE WHERE NR_FAKTURY = '1/06/2024'"), {}},
            {QStringLiteral("DELETE FROM FAKTURY WHERE NR_FAKTURY = '1/06/2024'"), {}}};
        if (p.nowaPodNumerem)
            polecenia.push_back(
                {QStringLiteral("INSERT INTO FAKTURY (NR_FAKTURY, ID_SPRZEDAWCY, ID_KONTRAHENTA, "
                                "RODZAJ, BRUTTO, DATA_WYST, ZAPLACONA) VALUES ('1/06/2024', "
                                "'FIRMA', %1, 1)")
                     .arg(QString::fromUtf8(p.nowaPodNumerem)),
                 {}});
        k7test::InneStanowisko inny(db->database(), polecenia, p.wToku ? 300 : 0);
        if (!p.wToku)
            ASSERT_EQ(inny.zaczekaj(), "");
        d->btnZapisz->click();
        ASSERT_EQ(inny.zaczekaj(), "");
        ASSERT_EQ(boxes->texts().size(), 1) << boxes->texts().join(" | ").toStdString();
        EXPECT_TRUE(boxes->texts()[0].contains(QStringLiteral("1/06/2024")))
            << boxes->texts()[0].toStdString();
        EXPECT_TRUE(boxes->texts()[0].contains(QString::fromUtf8(p.tekst)))
            << boxes->texts()[0].toStdString();
        EXPECT_EQ(val("SELECT COUNT(*) FROM KP").toInt(), 0);
        EXPECT_EQ(licznik(), przed);
        EXPECT_EQ(d->ED_Wplata->text(), QStringLiteral("400,00"));
        if (p.nowaPodNumerem)
            EXPECT_EQ(val("SELECT ZAPLACONA FROM FAKTURY WHERE NR_FAKTURY = '1/06/2024'").toInt(), 1)
                << "the other invoice's flag is not touched";
        d.reset();
        exec("DELETE FROM FAKTURY WHERE NR_FAKTURY = '1/06/2024'");
    }
}

// The other way round: a receipt, a correction note or a correction is being stored on another desk (its
// invoice's row held, the document written, not yet committed) when this desk deletes the invoice from the
// list. The deletion waits for it, then sees the document and refuses, naming it; the invoice and its lines
// stay.
TEST_F(Kasa, AnInvoiceWhoseDependantAnotherDeskIsStoringIsNotDeleted)
{
    const struct
    {
        const char* zapis;
        const char* numer;
    } przypadki[] = {
        {"INSERT INTO KP (ID, FAKTURA, KWOTA, DATA) VALUES ('9/KP', '1/06/2024', 400, '2024-06-05')", "9/KP"},
        {"INSERT INTO FAKTURY_NOTY (NR_NOTY, NR_FAKTURY, DATA_WYST) VALUES ('N/9', '1/06/2024', "
         "'2024-06-05')",
         "N/9"},
        {"INSERT INTO FAKTURY_KORYG (NR_F_KORYG, NR_FAKTURY, DATA_WYST) VALUES ('K/9', '1/06/2024', "
         "'2024-06-05')",
         "K/9"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.numer);
        k7test::InneStanowisko inny(
            db->database(),
            {{QStringLiteral("UPDATE FAKTURY SET NR_FAKTURY = NR_FAKTURY WHERE NR_FAKTURY = '1/06/2024'"),
              {}},
             {QString::fromUtf8(p.zapis), {}}},
            300);
        QString odmowa;
        try {
            UsunDokumenty(*db, RodzinaPodzakladki(0), {{QStringLiteral("1/06/2024"), std::nullopt}});
        } catch (const OdmowaZapisu& o) {
            odmowa = o.tekst;
        }
        ASSERT_EQ(inny.zaczekaj(), "");
        EXPECT_TRUE(odmowa.contains(QString::fromUtf8(p.numer))) << odmowa.toStdString();
        EXPECT_EQ(val("SELECT COUNT(*) FROM FAKTURY WHERE NR_FAKTURY = '1/06/2024'").toInt(), 1);
        EXPECT_EQ(val("SELECT COUNT(*) FROM WYST_POZYCJE WHERE NR_FAKTURY = '1/06/2024'").toInt(), 3);
    }
}

// Two desks race, 30 rounds, each order taking the lead by turns: one stores a receipt through the
// receipt command, the other deletes its invoice through the list's deletion. Exactly one of them wins
// every round: never a receipt naming a deleted invoice, never both refused.
TEST_F(Kasa, AReceiptAndTheDeletionOfItsInvoiceNeverBothWin)
{
    std::mt19937 los(20261217);
    int wplatyWygraly = 0, usunieciaWygraly = 0;
    for (int runda = 0; runda < 30; ++runda) {
        SCOPED_TRACE(runda);
        const QString nr = QStringLiteral("W%1/06/2024").arg(runda);
        exec("INSERT INTO FAKTURY (NR_FAKTURY, ID_SPRZEDAWCY, ID_KONTRAHENTA, RODZAJ, BRUTTO, DATA_WYST, "
             "ZAPLACONA, WALUTA, KURS) VALUES (:NR, 'FIRMA', 'KLIENT', 0, 100, '2024-06-01', 1, 'zł', 1)",
             {{"NR", nr}});
        const int opoznienie = int(los() % 4);
        const bool wplataPierwsza = runda % 2 == 0;
        std::atomic<int> gotowe{0};
        std::string bladWplaty, bladUsuniecia;
        bool wplataOdmowiona = false, usuniecieOdmowione = false;
        const auto start = [&](bool pierwszy) {
            ++gotowe;
            while (gotowe < 2)
                std::this_thread::yield();
            if (!pierwszy)
                std::this_thread::sleep_for(std::chrono::milliseconds(opoznienie));
        };
        std::thread wplata([&] {
            try {
                k7::db::Connection inne(db->database());
                inne.setLockTimeout(10);
                inne.open();
                WplataKP w;
                w.numer = QStringLiteral("KP/%1").arg(runda);
                w.faktura.numer = nr;
                w.kwota = 40;
                w.data = QDate(2024, 6, 5);
                w.idNumeracji = QStringLiteral("1");
                start(wplataPierwsza);
                ZapiszWplateKP(inne, w, false);
            } catch (const OdmowaZapisu&) {
                wplataOdmowiona = true;
            } catch (const std::exception& e) {
                bladWplaty = e.what();
            }
        });
        std::thread usuniecie([&] {
            try {
                k7::db::Connection inne(db->database());
                inne.setLockTimeout(10);
                inne.open();
                start(!wplataPierwsza);
                UsunDokumenty(inne, RodzinaPodzakladki(0), {{nr, std::nullopt}});
            } catch (const OdmowaZapisu&) {
                usuniecieOdmowione = true;
            } catch (const std::exception& e) {
                bladUsuniecia = e.what();
            }
        });
        wplata.join();
        usuniecie.join();
        ASSERT_EQ(bladWplaty, "");
        ASSERT_EQ(bladUsuniecia, "");
        const bool jestFaktura =
            val("SELECT COUNT(*) FROM FAKTURY WHERE NR_FAKTURY = :NR", {{"NR", nr}}).toInt() > 0;
        const bool jestWplata = val("SELECT COUNT(*) FROM KP WHERE FAKTURA = :NR", {{"NR", nr}}).toInt() > 0;
        EXPECT_EQ(jestFaktura, jestWplata) << "a receipt never names a deleted invoice";
        EXPECT_NE(wplataOdmowiona, usuniecieOdmowione) << "exactly one of them is refused";
        EXPECT_EQ(wplataOdmowiona, !jestWplata);
        (jestWplata ? wplatyWygraly : usunieciaWygraly)++;
    }
    std::printf("receipt won %d, deletion won %d of 30\n", wplatyWygraly, usunieciaWygraly);
}

} // namespace
