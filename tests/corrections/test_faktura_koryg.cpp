// The corrective invoice editor as a person uses it on a real saved invoice: starting a correction,
// changing lines in the grid, the differences and words, saving under the next "/KOR" number, loading it
// back, a taken number, a failure part-way, every line deleted, an invoice deleted meanwhile, a further
// correction of the same invoice, and the printout's copies, job titles and PDF.

#include "platform/widgets/MessageService.h"
#include "printouts/faktura_fixture.h"
#include "shell/Administracja.h"
#include "support/PageLayout.h"

#include "app/OknoGlowne.h"
#include "common/Util.h"
#include "corrections/Form_Faktury_Koryg.h"
#include "corrections/Form_Nota.h"
#include "corrections/QR_Faktura_Koryg.h"
#include "corrections/pokoj_korekt.h"
#include "data/AktualizacjaBazy.h"
#include "data/Korekty.h"
#include "data/Naleznosc.h"
#include "data/Numeracja.h"
#include "data/OdnowaLancucha.h"
#include "data/RepozytoriumDokumentow.h"
#include "data/TabelaStawek.h"
#include "platform/dataset/Query.h"
#include "platform/report/Renderer.h"
#include "platform/system/Formats.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DataGridModel.h"
#include "register/TabFaktury.h"
#include "shell/IEdytorDokumentu.h"
#include "shell/TabAdministracja.h"
#include "support/Zakladki.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <tuple>

namespace {

class Korekta : public k7test::ProgramFolderTest
{
protected:
    void SetUp() override
    {
        okno = oknotest::pokazaneOknoBiura(folder);
        if (!okno)
            return;
        o = okno->okno;
        ASSERT_NE(o->Engine, nullptr);
        db = o->Engine->DB;
        Zakladka<TTabAdministracja>(*o).UstawPrecyzje(2);
        exec("UPDATE NUMERACJE SET FORMAT = '#N/#MM/#YYYY', NRFAKTURYKOR = 1 WHERE ID_NUMERACJI = 1");
        exec("INSERT INTO SPRZEDAWCY (IDENT, FIRMA, ULICA, KOD, MIEJSCOWOSC, NIP, BANK, NR_RKU1, NR_RKU2, "
             "NR_RKU3, "
             "NAZWISKO, ID_NUMERACJI) VALUES ('FIRMA', 'Przedsiębiorstwo Handlowe Żuraw Sp. z o.o.', "
             "'ul. Łąkowa 7', '30-001', 'Kraków', '677-000-11-22', 'Bank Śląski', '12', '10500000', "
             "'1000009031214452', 'Anna Żak', 1)");
        exec("INSERT INTO KONTRAHENCI (IDENT, FIRMA, ULICA, KOD, MIEJSCOWOSC, NIP) VALUES ('KLIENT', "
             "'Zakład Ślusarski Gęś i Syn', 'ul. Długa 1', '31-147', 'Kraków', '525-111-22-33')");
        exec("INSERT INTO FAKTURY (NR_FAKTURY, ID_SPRZEDAWCY, ID_KONTRAHENTA, RODZAJ, NETTO, WARTOSCVAT, "
             "BRUTTO, "
             "DATA_WYST, DATA_PL, DATA_SP, TERMIN_PL, FORMA_PL, MIEJSCE_WYST, WALUTA, LICZOD) VALUES "
             "('12/03/2024', 'FIRMA', 'KLIENT', 0, 250, 42.5, 292.5, '2024-03-05', '2024-03-19', "
             "'2024-03-04', '14 dni', 'przelewem', 'Kraków', 'PLN', 'netto')");
        linia(1, "Śruba M8 ocynkowana", 10, 10, "23");
        linia(2, "Nakrętka „M8”", 4, 25, "8");
        linia(3, "Usługa montażu", 1, 50, "23");
        for (k7::db::Table* t : {e()->Sprzedawcy, e()->Kontrahenci, e()->Faktury, e()->Numeracje})
            t->refresh();
        k = &Korekty(*o).FormaKorekty();
        boxes->clear();
    }
    void TearDown() override
    {
        k = nullptr;
        okno.reset();
        k7::Printers::setFakeSystemPrinters(std::nullopt);
        k7::report::Report::setJobHook(nullptr);
        k7::report::Report::setPreviewHook(nullptr);
    }

    TForm_Engine_FireBird* e() const { return o->Engine; }
    void exec(const char* sql, const QVariantMap& p = {}) { db->execSql(QString::fromUtf8(sql), p); }
    QVariant val(const char* sql, const QVariantMap& p = {})
    {
        return db->selectValue(QString::fromUtf8(sql), p);
    }
    int ile(const char* tabela)
    {
        return val(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabela).toUtf8()).toInt();
    }
    int licznik() { return val("SELECT NRFAKTURYKOR FROM NUMERACJE WHERE ID_NUMERACJI = 1").toInt(); }
    void linia(int lp, const char* nazwa, double ilosc, double cena, const char* vat)
    {
        const double n = ilosc * cena, v = n * QString::fromLatin1(vat).toDouble() / 100;
        exec("INSERT INTO WYST_POZYCJE (NR_FAKTURY, LP, NAZWA, ILOSC, VAT, JM, NETTO, NETTO_JEDN, KWOTAVAT, "
             "BRUTTO, "
             "PKWIU) VALUES ('12/03/2024', :LP, :N, :I, :VAT, 'szt.', :NETTO, :C, :V, :B, '25.94')",
             {{"LP", lp},
              {"N", QString::fromUtf8(nazwa)},
              {"I", ilosc},
              {"VAT", vat},
              {"NETTO", n},
              {"C", cena},
              {"V", v},
              {"B", n + v}});
    }
    static QString numer(int licznik)
    {
        return numer_faktury(licznik, QDate::currentDate(), "#N/#MM/#YYYY") + "/KOR";
    }

    k7::DataGrid* siatka() const { return k->DBGrid_Pozycje_Kor; }
    void naKomorke(int wiersz, const char* pole)
    {
        siatka()->setFocus();
        siatka()->setCurrentIndex(siatka()->model()->index(wiersz, siatka()->columnOfField(pole)));
    }
    // Types over a cell as a person does: F2, the text, and Enter when potwierdz.
    void wpisz(int wiersz, const char* pole, const QString& tekst, bool potwierdz = true)
    {
        naKomorke(wiersz, pole);
        QTest::keyClick(siatka(), Qt::Key_F2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), tekst);
        if (potwierdz)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // The correction of the three-line invoice: line 1 down from 10 to 8, line 2 at 20.00 instead of
    // 25.00 (left unconfirmed when potwierdzCene is false), line 3 removed.
    void popraw(bool potwierdzCene = true)
    {
        ASSERT_TRUE(k->NowaFakturaKoryg(QStringLiteral("12/03/2024")));
        k->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(k));
        k->ED_Przyczyna->setText(QStringLiteral("Zwrot części towaru"));
        wpisz(0, "ILOSC", QStringLiteral("8"));
        naKomorke(2, "NAZWA");
        boxes->answer(k7::MessageButton::Ok);
        QTest::keyClick(siatka(), Qt::Key_Delete, Qt::ControlModifier);
        wpisz(1, "NETTO_JEDN", QStringLiteral("20"), potwierdzCene);
        EXPECT_EQ(boxes->texts(), QStringList{"Usunąć rekord?"});
        boxes->clear();
    }
    struct Wiersz
    {
        int lp;
        QString nazwa;
        double ilosc, nj, n, v, b;
    };
    std::vector<Wiersz> zapisane(const QString& nr)
    {
        k7::db::Query q(
            db, QStringLiteral("SELECT * FROM WYST_POZYCJE_KORYG WHERE NR_F_KORYG = :NR ORDER BY LP"));
        q.paramByName("NR")->setAsString(nr);
        q.open();
        std::vector<Wiersz> w;
        for (q.first(); !q.eof(); q.next()) {
            const auto f = [&](const char* n) { return q.fieldByName(n); };
            w.push_back({f("LP")->asInteger(), f("NAZWA")->asString(), f("ILOSC")->asFloat(),
                         f("NETTO_JEDN")->asFloat(), f("NETTO")->asFloat(), f("KWOTAVAT")->asFloat(),
                         f("BRUTTO")->asFloat()});
            EXPECT_EQ(f("NR_FAKTURY")->asString(), "12/03/2024");
        }
        return w;
    }
    // Boxes of a failed save: the engine's refusal in general Polish words.
    int bledyZapisu()
    {
        int n = 0;
        for (const QString& t : boxes->texts())
            n += t == k7::failureText(k7::EDatabaseError(QString()));
        return n;
    }

    k7test::ScriptedMessages boxes;
    std::unique_ptr<oknotest::Okno> okno;
    TForm_Faktury_Koryg* k = nullptr;
    // Another editor of the window, printing through the window's printout.
    std::unique_ptr<TForm_Faktury_Koryg> drugiEdytor() const
    {
        return std::make_unique<TForm_Faktury_Koryg>(o, e(), &Korekty(*o).WydrukKorekty());
    }
    TQR_Faktura_Koryg& wydruk() const { return Korekty(*o).WydrukKorekty(); }
    TForm_MainFaktury* o = nullptr;
    k7::db::Connection* db = nullptr;
};

TEST_F(Korekta, StartingCopiesTheInvoiceWithZeroDifferencesAndTheNextNumber)
{
    ASSERT_TRUE(k->NowaFakturaKoryg(QStringLiteral("12/03/2024")));
    EXPECT_EQ(k->DB_Nr_f_koryg->text(), numer(1));
    EXPECT_TRUE(k->DB_Nr_f_koryg->isEnabled());
    EXPECT_TRUE(k->Label7->isVisibleTo(k));
    EXPECT_EQ(k->DB_Nr_faktury->text(), "12/03/2024");
    EXPECT_EQ(k->CB_FormaPl->currentText(), "przelewem");
    EXPECT_EQ(k->ComboBox1->currentText(), "14 dni");
    EXPECT_EQ(k->CB_Data2->date(), k->CB_Data1->date().addDays(14));
    EXPECT_EQ(k->L_poz_kor->recordCount(), 3);
    EXPECT_EQ(k->ED_Brutto->text(), "0,00");
    EXPECT_EQ(k->ED_Slownie->text(), " 00/100");
    // the copied lines: brutto per unit from the stored gross
    k->L_poz_kor->first();
    EXPECT_DOUBLE_EQ(k->L_poz_kor->fieldByName("BRUTTO_JEDN")->asFloat(), 12.3);

    // A document, party or numbering that is missing: the warning, and nothing starts.
    exec("UPDATE FAKTURY SET ID_KONTRAHENTA = 'NIKT'");
    e()->Faktury->refresh();
    EXPECT_FALSE(k->NowaFakturaKoryg(QStringLiteral("12/03/2024")));
    EXPECT_FALSE(k->NowaFakturaKoryg(QStringLiteral("99/2024")));
    EXPECT_EQ(
        boxes->texts(),
        QStringList(
            2, QStringLiteral("Nie znaleziono faktury, sprzedawcy lub kontrahenta dla wybranej pozycji !")));
}

TEST_F(Korekta, ACorrectionOfThreeLinesIsStoredNumberedAndReloadedUnchanged)
{
    popraw(false); // the price change still open in the grid when "Zapisz" is pressed
    EXPECT_EQ(k->L_poz_kor->state(), k7::db::DataSetState::Edit);
    k->btnZapisz->click();
    EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join(" | ").toStdString();
    EXPECT_FALSE(k->isVisible()) << "a successful save closes the editor";

    const QString nr = numer(1);
    EXPECT_EQ(o->StatusPanel(2), "Zapisano: faktura korygująca nr " + nr) << "the save says so";
    EXPECT_EQ(licznik(), 2);
    EXPECT_EQ(ile("FAKTURY_KORYG"), 1);
    // The stored totals include the change that was still being edited.
    EXPECT_NEAR(val("SELECT NETTO FROM FAKTURY_KORYG").toDouble(), -90, 1e-9);
    EXPECT_NEAR(val("SELECT WARTOSCVAT FROM FAKTURY_KORYG").toDouble(), -17.7, 1e-9);
    EXPECT_NEAR(val("SELECT BRUTTO FROM FAKTURY_KORYG").toDouble(), -107.7, 1e-9);
    EXPECT_EQ(val("SELECT NR_F_KORYG FROM FAKTURY_KORYG").toString(), nr);
    EXPECT_EQ(val("SELECT NR_FAKTURY FROM FAKTURY_KORYG").toString(), "12/03/2024");
    EXPECT_EQ(val("SELECT PRZYCZ_KOR FROM FAKTURY_KORYG").toString(), "Zwrot części towaru");
    EXPECT_EQ(val("SELECT FORMA_PL FROM FAKTURY_KORYG").toString(), "przelewem");
    EXPECT_EQ(val("SELECT DATA_PL FROM FAKTURY_KORYG").toDate(), QDate::currentDate().addDays(14));
    const auto w = zapisane(nr);
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0].nazwa, "Śruba M8 ocynkowana");
    EXPECT_DOUBLE_EQ(w[0].ilosc, 8);
    EXPECT_DOUBLE_EQ(w[0].b, 98.4);
    EXPECT_EQ(w[1].nazwa, "Nakrętka „M8”");
    EXPECT_DOUBLE_EQ(w[1].nj, 20);
    EXPECT_DOUBLE_EQ(w[1].v, 6.4);
    EXPECT_DOUBLE_EQ(w[1].b, 86.4);

    // Loaded from the list's row: the same lines, differences and words; saved again, still one document.
    e()->Faktury_koryg->refresh();
    ASSERT_TRUE(e()->Faktury_koryg->locate("NR_F_KORYG", nr));
    auto drugi = drugiEdytor();
    ASSERT_EQ(drugi->WczytajFakturaKoryg(), 0);
    EXPECT_EQ(drugi->DB_Nr_f_koryg->text(), nr);
    EXPECT_FALSE(drugi->Label7->isVisibleTo(drugi.get()));
    EXPECT_EQ(drugi->ComboBox1->currentText(), "Inne");
    EXPECT_EQ(drugi->CB_Data2->date(), QDate::currentDate().addDays(14));
    EXPECT_EQ(drugi->ED_Przyczyna->text(), "Zwrot części towaru");
    EXPECT_EQ(drugi->ED_Netto->text(), "-90,00");
    EXPECT_EQ(drugi->ED_VAT->text(), "-17,70");
    EXPECT_EQ(drugi->ED_Brutto->text(), "-107,70");
    EXPECT_EQ(drugi->ED_Slownie->text(), " minus sto siedem zł 70/100");
    ASSERT_EQ(drugi->L_poz_kor->recordCount(), 2);
    if (qEnvironmentVariableIsSet("K7_OKNO_KOREKTY")) {
        drugi->show();
        QTest::qWait(300);
        drugi->grab().save(qEnvironmentVariable("K7_OKNO_KOREKTY"));
        drugi->hide();
    }
    drugi->ED_Przyczyna->setText(QStringLiteral("Zwrot"));
    EXPECT_TRUE(drugi->btnZapiszClick(drugi->btnZapisz));
    EXPECT_TRUE(drugi->btnZapiszClick(drugi->btnZapisz));
    EXPECT_EQ(zapisane(nr).size(), 2u);
    EXPECT_EQ(ile("FAKTURY_KORYG"), 1);
    EXPECT_EQ(licznik(), 2) << "re-saving a stored correction takes no number";
    EXPECT_EQ(val("SELECT PRZYCZ_KOR FROM FAKTURY_KORYG").toString(), "Zwrot");
}

// The counter restarts with a new month while a correction made this month but dated back into an earlier
// one holds its first number: the proposal skips it, and the save takes the proposal and moves the counter
// past it.
TEST_F(Korekta, AProposalSkipsANumberAStoredCorrectionHoldsAfterTheCounterRestarted)
{
    exec("INSERT INTO FAKTURY_KORYG (NR_F_KORYG, NR_FAKTURY, DATA_WYST) VALUES (:NR, '7/02/2024', "
         "'2024-02-20')",
         {{"NR", numer(1)}});
    popraw();
    EXPECT_EQ(k->DB_Nr_f_koryg->text(), numer(2));
    k->btnZapisz->click();
    EXPECT_EQ(boxes->texts(), QStringList());
    EXPECT_FALSE(k->isVisible());
    EXPECT_EQ(zapisane(numer(2)).size(), 2u);
    EXPECT_EQ(licznik(), 3);
}

// A number another correction took after it was proposed (the counter moved on) is replaced by the next
// free one with a box; a number typed by hand that a stored correction holds is refused with a proposal.
TEST_F(Korekta, ATakenNumberIsRenumberedWhenTakenMeanwhileElseRefusedWithAProposal)
{
    popraw();
    EXPECT_EQ(k->ED_Brutto->text(), "-107,70");
    // Another desk's correction of another invoice (one of this invoice would change the state this one
    // corrects, and refuse it).
    exec("INSERT INTO FAKTURY_KORYG (NR_F_KORYG, NR_FAKTURY) VALUES (:NR, '7/02/2024')", {{"NR", numer(1)}});
    exec("UPDATE NUMERACJE SET NRFAKTURYKOR = 2");
    k->btnZapisz->click();
    ASSERT_EQ(boxes->messages().size(), 1);
    EXPECT_EQ(boxes->messages()[0].caption, "Uwaga");
    EXPECT_EQ(boxes->texts()[0], "Inne stanowisko zapisało w tej samej chwili dokument o numerze " +
                                     numer(1) + ". Ten dokument zapisano pod numerem " + numer(2) + ".");
    EXPECT_FALSE(k->isVisible());
    EXPECT_EQ(o->StatusPanel(2), "Zapisano: faktura korygująca nr " + numer(2)) << "the number it got";
    EXPECT_EQ(zapisane(numer(1)).size(), 0u) << "the other correction keeps its own (no) lines";
    EXPECT_EQ(zapisane(numer(2)).size(), 2u);
    EXPECT_EQ(licznik(), 3);

    ASSERT_TRUE(k->NowaFakturaKoryg(QStringLiteral("12/03/2024")));
    k->show();
    k->ED_Przyczyna->setText(QStringLiteral("Zwrot"));
    ASSERT_EQ(k->DB_Nr_f_koryg->text(), numer(3));
    k->DB_Nr_f_koryg->setText(numer(2));
    boxes->clear();
    k->btnZapisz->click();
    ASSERT_EQ(boxes->messages().size(), 1);
    EXPECT_EQ(boxes->messages()[0].caption, "Uwaga");
    EXPECT_EQ(boxes->texts()[0],
              "Podany numer faktury korygującej: '" + numer(2) +
                  "' istnieje już w zbiorze faktur.\nNależy zmienić numer faktury korygującej.");
    EXPECT_EQ(k->DB_Nr_f_koryg->text(), numer(3));
    EXPECT_TRUE(k->isVisible());
    EXPECT_EQ(
        val("SELECT PRZYCZ_KOR FROM FAKTURY_KORYG WHERE NR_F_KORYG = :NR", {{"NR", numer(2)}}).toString(),
        "Zwrot części towaru");
    EXPECT_EQ(licznik(), 3);

    k->btnZapisz->click();
    EXPECT_EQ(boxes->messages().size(), 1);
    EXPECT_EQ(zapisane(numer(3)).size(), 2u);
    EXPECT_EQ(licznik(), 4);

    // No reason: refused with its warning, nothing stored.
    ASSERT_TRUE(k->NowaFakturaKoryg(QStringLiteral("12/03/2024")));
    boxes->clear();
    k->btnZapisz->click();
    EXPECT_EQ(boxes->texts(), QStringList{"Nie podano przyczyny korekty"});
    EXPECT_EQ(ile("FAKTURY_KORYG"), 3);
}

TEST_F(Korekta, AFailurePartWayLeavesNoTraceOfTheCorrectionOrItsCounter)
{
    exec("ALTER TABLE WYST_POZYCJE_KORYG ADD CONSTRAINT CHK_TEST_KORYG CHECK (NAZWA <> 'Nakrętka „M8”')");
    popraw();
    k->btnZapisz->click();
    EXPECT_EQ(bledyZapisu(), 1) << boxes->texts().join(" | ").toStdString();
    EXPECT_EQ(ile("FAKTURY_KORYG"), 0);
    EXPECT_EQ(ile("WYST_POZYCJE_KORYG"), 0);
    EXPECT_EQ(licznik(), 1);
    EXPECT_FALSE(db->inTransaction());
    EXPECT_TRUE(k->isVisible()) << "the user's correction stays on screen";
    EXPECT_EQ(k->stan(), TForm_Faktury_Koryg::Stan::Nowa);

    // Once the line is acceptable the same correction saves under the same number.
    exec("ALTER TABLE WYST_POZYCJE_KORYG DROP CONSTRAINT CHK_TEST_KORYG");
    k->btnZapisz->click();
    EXPECT_EQ(zapisane(numer(1)).size(), 2u);
    EXPECT_EQ(licznik(), 2);
}

TEST_F(Korekta, EveryLineDeletedStoresTheRemovalOfEverything)
{
    ASSERT_TRUE(k->NowaFakturaKoryg(QStringLiteral("12/03/2024")));
    k->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(k));
    k->ED_Przyczyna->setText(QStringLiteral("Zwrot całej dostawy"));
    // One line changed and the grid left, so that the shown totals are of a state that goes next.
    wpisz(2, "ILOSC", QStringLiteral("2"));
    EXPECT_EQ(k->ED_Brutto->text(), "61,50");
    for (int wiersz = 2; wiersz >= 0; --wiersz) {
        naKomorke(wiersz, "NAZWA");
        boxes->answer(k7::MessageButton::Ok);
        QTest::keyClick(siatka(), Qt::Key_Delete, Qt::ControlModifier);
    }
    ASSERT_EQ(k->L_poz_kor->recordCount(), 0);
    boxes->clear();
    EXPECT_TRUE(k->btnZapiszClick(k->btnZapisz));
    EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join(" | ").toStdString();
    EXPECT_NEAR(val("SELECT NETTO FROM FAKTURY_KORYG").toDouble(), -250, 1e-9);
    EXPECT_NEAR(val("SELECT WARTOSCVAT FROM FAKTURY_KORYG").toDouble(), -42.5, 1e-9);
    EXPECT_NEAR(val("SELECT BRUTTO FROM FAKTURY_KORYG").toDouble(), -292.5, 1e-9);
    EXPECT_EQ(ile("WYST_POZYCJE_KORYG"), 0);
    EXPECT_EQ(k->ED_Brutto->text(), "-292,50");
    EXPECT_EQ(k->ED_Slownie->text(), " minus dwieście dziewięćdziesiąt dwa zł 50/100");

    // Loaded again, it still says so, and its printout has nothing left to pay.
    e()->Faktury_koryg->refresh();
    ASSERT_TRUE(e()->Faktury_koryg->locate("NR_F_KORYG", numer(1)));
    auto drugi = drugiEdytor();
    ASSERT_EQ(drugi->WczytajFakturaKoryg(), 0);
    EXPECT_EQ(drugi->ED_Brutto->text(), "-292,50");
    drugi->checkZapisz->setChecked(false);
    k7::report::Report::setJobHook([](const k7::report::PrintedJob&) { return true; });
    drugi->btnDrukujClick(drugi->btnDrukuj);
    const k7::report::Document& d = wydruk().QuickRep1.document();
    EXPECT_EQ(d.text("qrlblDoZaplatyBylo"), "292,50 zł");
    EXPECT_EQ(d.text("qrlblDoZaplatyJest"), "0,00 zł");
    EXPECT_EQ(d.text("QRLabel7"), "-292,50");
}

TEST_F(Korekta, ACorrectionOfAnInvoiceDeletedMeanwhileIsNotStored)
{
    popraw();
    // Another window deletes the corrected invoice while the correction is open.
    exec("DELETE FROM WYST_POZYCJE WHERE NR_FAKTURY = '12/03/2024'");
    exec("DELETE FROM FAKTURY WHERE NR_FAKTURY = '12/03/2024'");
    EXPECT_FALSE(k->btnZapiszClick(k->btnZapisz));
    EXPECT_EQ(boxes->texts(),
              QStringList{"Faktura korygowana '12/03/2024' nie istnieje już w zbiorze faktur.\n"
                          "Korekta nie została zapisana."});
    EXPECT_EQ(ile("FAKTURY_KORYG"), 0);
    EXPECT_EQ(ile("WYST_POZYCJE_KORYG"), 0);
    EXPECT_EQ(licznik(), 1) << "no number is taken";
    EXPECT_FALSE(db->inTransaction());
    EXPECT_TRUE(k->isVisible());
}

TEST_F(Korekta, AFurtherCorrectionStartsFromTheStateTheEarlierOneLeft)
{
    popraw();
    ASSERT_TRUE(k->btnZapiszClick(k->btnZapisz)); // 160,00 net and 24,80 VAT left: -107,70
    const QString pierwsza = numer(1);

    // The second starts from the first one's lines, with nothing changed yet.
    ASSERT_TRUE(k->NowaFakturaKoryg(QStringLiteral("12/03/2024")));
    EXPECT_EQ(k->poprzedniaKorekta(), pierwsza);
    EXPECT_EQ(k->DB_Nr_f_koryg->text(), numer(2));
    EXPECT_NEAR(k->nettoPrzed(), 160, 1e-9);
    EXPECT_NEAR(k->vatPrzed(), 24.8, 1e-9);
    EXPECT_NEAR(k->bruttoPrzed(), 184.8, 1e-9);
    const auto linie = k->LinieKorekty();
    ASSERT_EQ(linie.size(), 2u);
    EXPECT_DOUBLE_EQ(*linie[0].ilosc, 8);
    EXPECT_DOUBLE_EQ(*linie[1].nettoJedn, 20);
    k->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(k));
    k->Wylicz(false);
    EXPECT_EQ(k->ED_Brutto->text(), "0,00");

    // Three more screws returned: only that change is the difference.
    k->ED_Przyczyna->setText(QStringLiteral("Zwrot kolejnych śrub"));
    wpisz(0, "ILOSC", QStringLiteral("5"));
    EXPECT_EQ(k->ED_Brutto->text(), "-36,90");
    k->checkZapisz->setChecked(true);
    k->checkBezNapisu->setChecked(true);
    k7::report::Report::setJobHook([](const k7::report::PrintedJob&) { return true; });
    k->btnDrukuj->click();
    const QString druga = numer(2);
    EXPECT_NEAR(val("SELECT NETTO FROM FAKTURY_KORYG WHERE NR_F_KORYG = :N", {{"N", druga}}).toDouble(), -30,
                1e-9);
    EXPECT_NEAR(val("SELECT WARTOSCVAT FROM FAKTURY_KORYG WHERE NR_F_KORYG = :N", {{"N", druga}}).toDouble(),
                -6.9, 1e-9);
    EXPECT_NEAR(val("SELECT BRUTTO FROM FAKTURY_KORYG WHERE NR_F_KORYG = :N", {{"N", druga}}).toDouble(),
                -36.9, 1e-9);
    // The two together are the whole change from the invoice, counted once.
    EXPECT_NEAR(val("SELECT SUM(BRUTTO) FROM FAKTURY_KORYG").toDouble(), 147.9 - 292.5, 1e-9);

    // The printout: "before" is the first correction's state.
    const k7::report::Document& d = wydruk().QuickRep1.document();
    EXPECT_EQ(d.text("qrlblDoZaplatyBylo"), "184,80 zł");
    EXPECT_EQ(d.text("qrlblDoZaplatyJest"), "147,90 zł");
    EXPECT_EQ(d.text("QRLabel7"), "-36,90");
    EXPECT_FALSE(d.allText().contains(QStringLiteral("Usługa montażu"))) << "removed by the first correction";

    // Each loads against the state before it.
    for (const auto& [nr, brutto] : {std::pair{pierwsza, "-107,70"}, std::pair{druga, "-36,90"}}) {
        e()->Faktury_koryg->refresh();
        ASSERT_TRUE(e()->Faktury_koryg->locate("NR_F_KORYG", nr));
        auto z = drugiEdytor();
        ASSERT_EQ(z->WczytajFakturaKoryg(), 0);
        EXPECT_EQ(z->ED_Brutto->text(), brutto) << nr.toStdString();
    }
}

// Invoices whose VAT of a rate is worked out on the rate's sum, and the register rows of their corrections.
class KorektaStawek : public Korekta
{
protected:
    struct L
    {
        const char* vat;
        double ilosc, cena, netto, kwotaVat, brutto;
    };
    // A stored invoice with its lines as the editor stores them and its header the sums of its rate rows.
    void faktura(const QString& nr, const char* liczOd, const std::vector<L>& linie, double netto, double vat,
                 double brutto)
    {
        exec("INSERT INTO FAKTURY (NR_FAKTURY, ID_SPRZEDAWCY, ID_KONTRAHENTA, RODZAJ, NETTO, WARTOSCVAT, "
             "BRUTTO, "
             "DATA_WYST, DATA_PL, DATA_SP, TERMIN_PL, FORMA_PL, MIEJSCE_WYST, WALUTA, LICZOD, KURS) VALUES "
             "(:NR, 'FIRMA', 'KLIENT', 0, :N, :V, :B, '2026-12-01', '2026-12-15', '2026-12-01', '14 dni', "
             "'przelewem', 'Kraków', 'PLN', :L, 1)",
             {{"NR", nr}, {"N", netto}, {"V", vat}, {"B", brutto}, {"L", liczOd}});
        int lp = 0;
        for (const L& l : linie)
            exec("INSERT INTO WYST_POZYCJE (NR_FAKTURY, LP, NAZWA, ILOSC, VAT, JM, NETTO, NETTO_JEDN, "
                 "KWOTAVAT, "
                 "BRUTTO) VALUES (:NR, :LP, :NAZWA, :I, :VAT, 'szt.', :N, :C, :V, :B)",
                 {{"NR", nr},
                  {"LP", ++lp},
                  {"NAZWA", QStringLiteral("Pozycja %1").arg(lp)},
                  {"I", l.ilosc},
                  {"VAT", l.vat},
                  {"N", l.netto},
                  {"C", l.cena},
                  {"V", l.kwotaVat},
                  {"B", l.brutto}});
        // As a save stores it: its rate table.
        ZapiszStawkiDokumentu(*db, Rodzina::Faktura, nr);
        e()->Faktury->refresh();
    }
    // A correction of nr dated `data`, its line `wiersz` at the price typed into `pole`, saved as `numer`.
    void koryguj(const QString& nr, const QDate& data, int wiersz, const char* pole, const QString& cena,
                 const QString& numerKorekty = QString())
    {
        ASSERT_TRUE(k->NowaFakturaKoryg(nr));
        k->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(k));
        k->CB_Data1->setDate(data);
        if (!numerKorekty.isEmpty())
            k->DB_Nr_f_koryg->setText(numerKorekty);
        k->ED_Przyczyna->setText(QStringLiteral("Zmiana ceny"));
        wpisz(wiersz, pole, cena);
        ASSERT_TRUE(k->btnZapiszClick(k->btnZapisz)) << boxes->texts().join(" | ").toStdString();
    }
    // "net VAT" of each rate of a correction as a view's row of it states them, to the grosz.
    QString sumy(const QString& widok, const QString& nr)
    {
        k7::db::Query q(db, "SELECT * FROM " + widok + " WHERE NR_FAKTURY = :NR");
        q.paramByName("NR")->setAsString(nr);
        q.open();
        if (q.isEmpty())
            return QStringLiteral("brak");
        QStringList w;
        for (const char* st : {"STAWKA_23", "STAWKA_8"})
            w << DwaMiejsca(q.fieldByName(QStringLiteral("KWOTA_NETTO_") + st)->asFloat()) + ' ' +
                     DwaMiejsca(q.fieldByName(QStringLiteral("KWOTA_VAT_") + st)->asFloat());
        return w.join(" | ");
    }
    double ksiega(const QString& nr)
    {
        return val("SELECT SUM(KWOTA_NETTO) FROM V_PKPIR_ALL WHERE NR_FAKTURY = :NR", {{"NR", nr}})
            .toDouble();
    }
    // The printout's rate rows of the correction as printed.
    // The advance of 4 000,00 received on the order of 9 750,35 (its lines are each test's).
    static Dokument zaliczkaZamowienia()
    {
        Dokument z;
        z.rodzina = Rodzina::Zaliczkowa;
        z.naglowek.numer = QStringLiteral("1/11/2026/ZAL");
        z.naglowek.idSprzedawcy = QStringLiteral("FIRMA");
        z.naglowek.idKontrahenta = QStringLiteral("KLIENT");
        z.naglowek.rodzaj = 6;
        z.naglowek.dataWystawienia = z.naglowek.dataSprzedazy = z.naglowek.dataPlatnosci =
            QDate(2026, 11, 20);
        z.naglowek.netto = 8001.80;
        z.naglowek.vat = 1748.55;
        z.naglowek.brutto = 9750.35;
        z.naglowek.wplacono = 4000;
        z.naglowek.waluta = QStringLiteral("zł");
        z.naglowek.kurs = 1;
        return z;
    }
    QString wydrukStawek()
    {
        k7::report::Report::setJobHook([](const k7::report::PrintedJob&) { return true; });
        k->checkBezNapisu->setChecked(true);
        k->btnDrukuj->click();
        QStringList stawki;
        for (const k7::report::Page& p : wydruk().QuickRep1.document().pages)
            for (const k7::report::PageItem& i : p.items)
                if (i.band == QLatin1String("QRSubDetailStawki"))
                    stawki << i.text;
        return stawki.join(' ');
    }
};

// 1000,00 at 23 % and three lines of 500,05 at 8 %: each line's VAT is 40,00, the invoice states 120,01 at
// 8 % (1 500,15 x 8 % = 120,012 on the rate's sum). A correction of the 23 % line alone changes nothing at
// 8 %: its printout, its register row, the summaries and the book all state -100,00 / -23,00 and 0,00.
TEST_F(KorektaStawek, ARateTheCorrectionLeavesAloneIsZeroEverywhere)
{
    faktura("R/1", "netto",
            {{"23", 1, 1000, 1000, 230, 1230},
             {"8", 1, 500.05, 500.05, 40, 540.05},
             {"8", 1, 500.05, 500.05, 40, 540.05},
             {"8", 1, 500.05, 500.05, 40, 540.05}},
            2500.15, 350.01, 2850.16);
    // The register states the invoice's tax of each rate as the invoice does.
    EXPECT_EQ(sumy("V_REJESTR_FAKTUR_VAT_SUMAN", "R/1"), "1000,00 230,00 | 1500,15 120,01");

    koryguj("R/1", QDate(2026, 12, 10), 0, "NETTO_JEDN", "900");
    const QString nr = numer(1);
    EXPECT_EQ(k->ED_VAT->text(), "-23,00");
    EXPECT_EQ(k->ED_Brutto->text(), "-123,00");
    // 23 %: -100,00 net, -23,00 VAT; 8 % untouched.
    EXPECT_EQ(sumy("V_REJESTR_FKTR_KOR_SUMN", nr), "-100,00 -23,00 | 0,00 0,00");
    EXPECT_EQ(sumy("V_REJESTR_FAKTUR_ALL_SUMAN", nr), "-100,00 -23,00 | 0,00 0,00");
    EXPECT_NEAR(val("SELECT SUM(KWOTA_VAT_STAWKA_8) FROM V_REJESTR_FAKTUR_ALL_SUMAN WHERE NR_FAKTURY IN "
                    "('R/1', :N)",
                    {{"N", nr}})
                    .toDouble(),
                120.01, 1e-9)
        << "the month states the invoice's 120,01 at 8 %";
    EXPECT_NEAR(
        val("SELECT KWOTA_VAT FROM V_ZESTAWIENIE_FKTR_KORYGUJACYCH WHERE NR_FAKTURY = :N", {{"N", nr}})
            .toDouble(),
        -23, 1e-9);
    EXPECT_NEAR(ksiega(nr), -100, 1e-9);
    // The printout's rate rows are those the register reads (the correction loaded from the list).
    e()->Faktury_koryg->refresh();
    ASSERT_TRUE(e()->Faktury_koryg->locate("NR_F_KORYG", nr));
    ASSERT_EQ(k->WczytajFakturaKoryg(), 0);
    const QString wiersze = wydrukStawek();
    EXPECT_TRUE(wiersze.contains(QStringLiteral("-100,00 23 % -23,00 -123,00"))) << wiersze.toStdString();
    EXPECT_TRUE(wiersze.contains(QStringLiteral("0,00 8 % 0,00 0,00"))) << wiersze.toStdString();
    EXPECT_EQ(wydruk().QuickRep1.document().item("VATzKursem"), nullptr) << "a correction in złoty";
}

// Ten lines of 10,02 at 23 %: each line's VAT is 2,30, the invoice's 23,05 (100,20 x 23 % = 23,046), and so
// the register and the book. A correction that takes one line off leaves 90,18 (20,74 VAT): -10,02 / -2,31 /
// -12,33, and its printout's "jest" is "było" and that difference, 123,25 - 12,33 = 110,92.
TEST_F(KorektaStawek, TheTaxOfTheRatesSumHoldsInTheRegisterTheBookAndACorrection)
{
    faktura("T/1", "netto", std::vector<L>(10, L{"23", 1, 10.02, 10.02, 2.30, 12.32}), 100.20, 23.05, 123.25);
    EXPECT_EQ(sumy("V_REJESTR_FAKTUR_VAT_SUMAN", "T/1"), "100,20 23,05 | 0,00 0,00");
    EXPECT_NEAR(val("SELECT KWOTA_VAT FROM V_PKPIR WHERE NR_FAKTURY = 'T/1'").toDouble(), 23.05, 1e-9);

    koryguj("T/1", QDate(2026, 12, 10), 0, "NETTO_JEDN", "0");
    const QString nr = numer(1);
    EXPECT_EQ(k->ED_Netto->text(), "-10,02");
    EXPECT_EQ(k->ED_VAT->text(), "-2,31");
    EXPECT_EQ(k->ED_Brutto->text(), "-12,33");
    EXPECT_EQ(sumy("V_REJESTR_FKTR_KOR_SUMN", nr), "-10,02 -2,31 | 0,00 0,00");
    e()->Faktury_koryg->refresh();
    ASSERT_TRUE(e()->Faktury_koryg->locate("NR_F_KORYG", nr));
    ASSERT_EQ(k->WczytajFakturaKoryg(), 0);
    wydrukStawek();
    const k7::report::Document& d = wydruk().QuickRep1.document();
    EXPECT_EQ(d.text("qrlblDoZaplatyBylo"), "123,25 zł");
    EXPECT_EQ(d.text("QRLabel7"), "-12,33");
    EXPECT_EQ(d.text("qrlblDoZaplatyJest"), "110,92 zł");
}

// A large amount: 300 000,00 at 23 % corrected to 310 000,02. The rate's tax after is 71 300,0046, so the
// correction states +2 300,00 VAT (a single-precision sum made it +2 300,01), in its editor, its printout
// and the register.
TEST_F(KorektaStawek, ALargeAmountsDifferenceIsExact)
{
    faktura("M/1", "netto", {{"23", 1, 300000, 300000, 69000, 369000}}, 300000, 69000, 369000);
    koryguj("M/1", QDate(2026, 12, 10), 0, "NETTO_JEDN", "310000,02");
    const QString nr = numer(1);
    EXPECT_EQ(k->ED_VAT->text(), DwaMiejsca(2300));
    EXPECT_EQ(sumy("V_REJESTR_FKTR_KOR_SUMN", nr), "10000,02 2300,00 | 0,00 0,00");
    e()->Faktury_koryg->refresh();
    ASSERT_TRUE(e()->Faktury_koryg->locate("NR_F_KORYG", nr));
    ASSERT_EQ(k->WczytajFakturaKoryg(), 0);
    wydrukStawek();
    EXPECT_EQ(wydruk().QuickRep1.document().text("QRLabel6"), DwaMiejsca(2300));
}

// A correction of a EUR invoice states its VAT difference in złoty at the invoice's rate, with the rate and
// its table's date, whatever the print option: -23,00 EUR x 4,3215 = -99,3945, -99,39 zł. The register
// converts at the same rate and rounds once, as the printout does.
TEST_F(KorektaStawek, AForeignCurrencyCorrectionStatesItsVatDifferenceInZloty)
{
    faktura("E/1", "netto", {{"23", 1, 1000, 1000, 230, 1230}}, 1000, 230, 1230);
    exec("UPDATE FAKTURY SET WALUTA = 'EUR', KURS = 4.3215, KURSZ = '2026-11-30' WHERE NR_FAKTURY = 'E/1'");
    e()->Faktury->refresh();
    koryguj("E/1", QDate(2026, 12, 10), 0, "NETTO_JEDN", "900");
    const QString nr = numer(1);
    EXPECT_NEAR(
        val("SELECT KWOTA_VAT_STAWKA_23 FROM V_REJESTR_FKTR_KOR_SUMN WHERE NR_FAKTURY = :N", {{"N", nr}})
            .toDouble(),
        -99.39, 1e-9);
    e()->Faktury_koryg->refresh();
    ASSERT_TRUE(e()->Faktury_koryg->locate("NR_F_KORYG", nr));
    ASSERT_EQ(k->WczytajFakturaKoryg(), 0);
    wydrukStawek();
    const k7::report::Document& d = wydruk().QuickRep1.document();
    EXPECT_EQ(d.text("QRLabel6"), "-23,00");
    EXPECT_EQ(d.text("QRLabel66"), "Kwoty po przeliczeniu:");
    EXPECT_EQ(d.text("VATzKursem"), "-99,39 zł");
    EXPECT_EQ(d.text("QRLabelKursu"), "4,3215 zł/1 EUR z dnia 30.11.2026");
    EXPECT_EQ(k7test::layoutFaults(wydruk().QuickRep1).join(QLatin1Char('\n')).toStdString(), "");
    if (qEnvironmentVariableIsSet("K7_KOREKTA_EUR_PNG"))
        k7::report::Renderer::toImage(d.pages.front(), 110).save(qEnvironmentVariable("K7_KOREKTA_EUR_PNG"));
}

// A EUR invoice of 100,00 at 23 % and 100,00 at 8 %, rate 4,30, corrected to 90,03 (VAT 20,71) and 90,10 (VAT
// 7,208, 7,21): the rates' tax differences are -2,29 and -0,79 EUR, in złoty -9,85 (-9,847) and -3,40
// (-3,397), -13,25 zł, which the register files; the header's -3,08 converted once gave -13,24. The printout
// states the register's figure.
TEST_F(KorektaStawek, AForeignCurrencyCorrectionStatesTheRegistersTaxInZloty)
{
    faktura("E/2", "netto", {{"23", 1, 100, 100, 23, 123}, {"8", 1, 100, 100, 8, 108}}, 200, 31, 231);
    exec("UPDATE FAKTURY SET WALUTA = 'EUR', KURS = 4.3, KURSZ = '2026-11-30' WHERE NR_FAKTURY = 'E/2'");
    ZapiszStawkiDokumentu(*db, Rodzina::Faktura, "E/2");
    e()->Faktury->refresh();
    ASSERT_TRUE(k->NowaFakturaKoryg("E/2"));
    k->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(k));
    k->CB_Data1->setDate(QDate(2026, 12, 10));
    k->ED_Przyczyna->setText(QStringLiteral("Zmiana ceny"));
    wpisz(0, "NETTO_JEDN", "90,03");
    wpisz(1, "NETTO_JEDN", "90,10");
    ASSERT_TRUE(k->btnZapiszClick(k->btnZapisz)) << boxes->texts().join(" | ").toStdString();
    const QString nr = numer(1);
    EXPECT_EQ(k->ED_VAT->text(), "-3,08");
    EXPECT_NEAR(val("SELECT SUM(KWOTA_VAT_STAWKA_23 + KWOTA_VAT_STAWKA_8) FROM V_REJESTR_FKTR_KORYGUJACYCHN "
                    "WHERE NR_FAKTURY = :N",
                    {{"N", nr}})
                    .toDouble(),
                -13.25, 1e-9);
    e()->Faktury_koryg->refresh();
    ASSERT_TRUE(e()->Faktury_koryg->locate("NR_F_KORYG", nr));
    ASSERT_EQ(k->WczytajFakturaKoryg(), 0);
    wydrukStawek();
    const k7::report::Document& d = wydruk().QuickRep1.document();
    EXPECT_EQ(d.text("QRLabel6"), "-3,08");
    EXPECT_EQ(d.text("VATzKursem"), "-13,25 zł");
}

// On the gross basis: 500,00 at 23 % and three lines of 100,01 at 8 %. The invoice states 8 % as 300,03
// gross, VAT 22,22 (300,03 x 8/108 = 22,224), net 277,81, while its lines hold 92,60 + 7,41 each (277,80 /
// 22,23). A correction of the 23 % line to 400,00 gross: 406,50 / 93,50 before, 325,20 / 74,80 after.
TEST_F(KorektaStawek, OnTheGrossBasisTheRateLeftAloneIsZeroToo)
{
    faktura("B/1", "brutto",
            {{"23", 1, 406.5, 406.5, 93.5, 500},
             {"8", 1, 92.6, 92.6, 7.41, 100.01},
             {"8", 1, 92.6, 92.6, 7.41, 100.01},
             {"8", 1, 92.6, 92.6, 7.41, 100.01}},
            684.31, 115.72, 800.03);
    EXPECT_EQ(sumy("V_REJESTR_FAKTUR_VAT_SUMAN", "B/1"), "406,50 93,50 | 277,81 22,22");
    koryguj("B/1", QDate(2026, 12, 10), 0, "BRUTTO_JEDN", "400");
    const QString nr = numer(1);
    EXPECT_EQ(sumy("V_REJESTR_FKTR_KOR_SUMN", nr), "-81,30 -18,70 | 0,00 0,00");
    EXPECT_EQ(k->ED_Netto->text(), "-81,30");
    EXPECT_EQ(k->ED_VAT->text(), "-18,70");
    EXPECT_NEAR(ksiega(nr), -81.3, 1e-9);
}

// Corrections count in the order they were made in, whatever their dates: the invoice 1000,00 of day 1, K1
// dated day 10 lowers it to 800,00, K2 made next but dated day 5 raises it to 900,00 from what K1 left
// (+100,00 / +23,00). The register, the book and what is still due all end at 900,00 (1 107,00 gross).
TEST_F(KorektaStawek, ABackDatedCorrectionFollowsTheOneMadeBeforeIt)
{
    faktura("D/1", "netto", {{"23", 1, 1000, 1000, 230, 1230}}, 1000, 230, 1230);
    koryguj("D/1", QDate(2026, 12, 10), 0, "NETTO_JEDN", "800", "B2/KOR");
    koryguj("D/1", QDate(2026, 12, 5), 0, "NETTO_JEDN", "900", "A10/KOR");
    EXPECT_EQ(sumy("V_REJESTR_FKTR_KOR_SUMN", "B2/KOR"), "-200,00 -46,00 | 0,00 0,00");
    EXPECT_EQ(sumy("V_REJESTR_FKTR_KOR_SUMN", "A10/KOR"), "100,00 23,00 | 0,00 0,00");
    const char* miesiac = "FROM V_REJESTR_FAKTUR_ALL_SUMAN WHERE NR_FAKTURY IN ('D/1', 'B2/KOR', 'A10/KOR')";
    EXPECT_NEAR(val((QByteArray("SELECT SUM(KWOTA_NETTO_STAWKA_23) ") + miesiac).constData()).toDouble(), 900,
                1e-9);
    EXPECT_NEAR(val((QByteArray("SELECT SUM(KWOTA_VAT_STAWKA_23) ") + miesiac).constData()).toDouble(), 207,
                1e-9);
    EXPECT_NEAR(ksiega("D/1") + ksiega("B2/KOR") + ksiega("A10/KOR"), 900, 1e-9);
    const std::optional<Naleznosc> n = NaleznoscFaktury(*db, "D/1", false);
    ASSERT_TRUE(n);
    EXPECT_NEAR(n->pozostalo, 1107, 1e-9);

    // One order everywhere: the made order, the latest correction and the "before" of each.
    QStringList kolejnosc;
    for (const KorektaDokumentu& kd : KorektyDokumentu(*db, "D/1"))
        kolejnosc << kd.numer;
    EXPECT_EQ(kolejnosc, (QStringList{"B2/KOR", "A10/KOR"}));
    EXPECT_EQ(OstatniaKorekta(*db, "D/1")->numer, "A10/KOR");
    for (const auto& [nr, przed, vat] :
         {std::tuple{"B2/KOR", 1000.0, "-46,00"}, std::tuple{"A10/KOR", 800.0, "23,00"}}) {
        e()->Faktury_koryg->refresh();
        ASSERT_TRUE(e()->Faktury_koryg->locate("NR_F_KORYG", nr));
        auto z = drugiEdytor();
        ASSERT_EQ(z->WczytajFakturaKoryg(), 0);
        EXPECT_NEAR(z->nettoPrzed(), przed, 1e-9) << nr;
        EXPECT_EQ(z->ED_VAT->text(), vat) << nr;
        // Saved again, a correction keeps its place.
        z->ED_Przyczyna->setText(QStringLiteral("Zmiana ceny"));
        ASSERT_TRUE(z->btnZapiszClick(z->btnZapisz));
    }
    EXPECT_EQ(OstatniaKorekta(*db, "D/1")->numer, "A10/KOR");
    // A third starts from the state the last one made left.
    ASSERT_TRUE(k->NowaFakturaKoryg("D/1"));
    EXPECT_EQ(k->poprzedniaKorekta(), "A10/KOR");
    EXPECT_NEAR(k->nettoPrzed(), 900, 1e-9);
}

// A correction changes what is still due: the invoice's paid flag follows it in the save, and the register's
// pane under the list shows the new figure without the invoice being chosen again.
TEST_F(Korekta, ASavedCorrectionSettlesOrReopensTheInvoiceAndTheRegisterPaneFollows)
{
    // 292,50 invoiced, 200,00 received in cash: 92,50 still due.
    exec("UPDATE FAKTURY SET WPLACONO = 0, POZOSTALO = 292.5, ZAPLACONA = 1 WHERE NR_FAKTURY = '12/03/2024'");
    exec(
        "INSERT INTO KP (ID, FAKTURA, KWOTA, DATA) VALUES ('1/03/2024/KP', '12/03/2024', 200, '2024-03-10')");
    TTabFaktury& t = Zakladka<TTabFaktury>(*o);
    t.chkKP->setChecked(true);
    e()->L_Faktury->refresh();
    ASSERT_TRUE(e()->L_Faktury->locate("NR_FAKTURY", QStringLiteral("12/03/2024")));
    t.PokazNaleznosc();
    EXPECT_EQ(t.edtPozostalo->text(), "92,5");
    const auto zaplacona = [&] {
        return val("SELECT ZAPLACONA FROM FAKTURY WHERE NR_FAKTURY = '12/03/2024'");
    };

    // Lowered by 107,70 to 184,80, which the receipt covers: settled; the pane states the 200,00 received
    // and the 15,20 over the corrected gross to give back.
    popraw();
    ASSERT_TRUE(k->btnZapiszClick(k->btnZapisz));
    EXPECT_EQ(zaplacona().toInt(), 0);
    EXPECT_EQ(t.edtPozostalo->text(), "0");
    EXPECT_EQ(t.edtWplacono->text(), "200");
    EXPECT_FALSE(t.edtDoZwrotu->isHidden());
    EXPECT_EQ(t.edtDoZwrotu->text(), QStringLiteral("15,20 PLN"));

    // Raised again, the screws back from 8 to 20: +120,00 net and +27,60 VAT, 184,80 + 147,60 = 332,40
    // less the 200,00 received: 132,40 due, and the invoice is unpaid again.
    ASSERT_TRUE(k->NowaFakturaKoryg(QStringLiteral("12/03/2024")));
    k->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(k));
    k->ED_Przyczyna->setText(QStringLiteral("Dosłano śruby"));
    wpisz(0, "ILOSC", QStringLiteral("20"));
    EXPECT_EQ(k->ED_Brutto->text(), "147,60");
    ASSERT_TRUE(k->btnZapiszClick(k->btnZapisz));
    EXPECT_EQ(zaplacona().toInt(), 1);
    EXPECT_EQ(t.edtPozostalo->text(), "132,4");
    EXPECT_EQ(t.edtWplacono->text(), "200");
    EXPECT_TRUE(t.edtDoZwrotu->isHidden());
}

TEST_F(Korekta, LinesThatCannotBeCopiedLeaveNothingToSave)
{
    e()->DB2->execSql(QStringLiteral(
        "ALTER TABLE POZYCJE_KOR ADD CONSTRAINT CHK_TEST_POZ CHECK (NAZWA <> 'Usługa montażu')"));
    ASSERT_TRUE(k->NowaFakturaKoryg(QStringLiteral("12/03/2024")));
    ASSERT_EQ(boxes->texts().size(), 1);
    EXPECT_EQ(boxes->texts()[0], k7::failureText(k7::EDatabaseError(QString())));
    k->ED_Przyczyna->setText(QStringLiteral("Zwrot"));
    EXPECT_FALSE(k->btnZapiszClick(k->btnZapisz));
    EXPECT_EQ(ile("FAKTURY_KORYG"), 0);
    EXPECT_EQ(licznik(), 1);
}

TEST_F(Korekta, AnotherStartDropsTheUnsavedCorrectionAndItsPendingLine)
{
    popraw(false);
    ASSERT_EQ(k->L_poz_kor->state(), k7::db::DataSetState::Edit);
    ASSERT_TRUE(k->NowaFakturaKoryg(QStringLiteral("12/03/2024")));
    EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join(" | ").toStdString();
    EXPECT_EQ(k->L_poz_kor->state(), k7::db::DataSetState::Browse);
    EXPECT_EQ(k->L_poz_kor->recordCount(), 3);
    EXPECT_EQ(k->ED_Brutto->text(), "0,00");
    EXPECT_EQ(ile("FAKTURY_KORYG"), 0);
}

// An advance stored with nothing received (WPLACONO empty): its tax follows the money, so lowering its order
// changes no tax and the correction states 0,00.
TEST_F(Korekta, AnAdvanceInvoiceIsCorrectedByTheMoneyItReceivedAndLoadedAsOne)
{
    exec("INSERT INTO FAKTURY_ZAL (NR_F_ZAL, ID_SPRZEDAWCY, ID_KONTRAHENTA, RODZAJ, NETTO, WARTOSCVAT, "
         "BRUTTO, "
         "DATA_WYST, DATA_SP, TERMIN_PL, FORMA_PL, MIEJSCE_WYST, WALUTA) VALUES ('Z''1/03/2024', 'FIRMA', "
         "'KLIENT', 6, 1000, 230, 1230.01, '2024-03-05', '2024-03-05', '7 dni', 'gotówką', 'Kraków', 'EUR')");
    exec("INSERT INTO WYST_POZYCJE_ZAL (NR_F_ZAL, LP, NAZWA, ILOSC, VAT, JM, NETTO, NETTO_JEDN, KWOTAVAT, "
         "BRUTTO) "
         "VALUES ('Z''1/03/2024', 1, 'Zaliczka na dostawę', 1, '23', 'usł.', 1000, 1000, 230, 1230)");
    e()->Faktury_zal->refresh();
    // A number with a quote: every statement that carries it binds it.
    ASSERT_TRUE(k->NowaFakturaKorygZal(QStringLiteral("Z'1/03/2024")));
    EXPECT_EQ(k->CB_Data2->date(), QDate::currentDate().addDays(7));
    k->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(k));
    k->ED_Przyczyna->setText(QStringLiteral("Niższa zaliczka"));
    wpisz(0, "NETTO_JEDN", QStringLiteral("800"));
    EXPECT_EQ(k->ED_Brutto->text(), "0,00");
    EXPECT_EQ(k->ED_Slownie->text(), " 00/100");
    k->checkZapisz->setChecked(false);
    k->checkBezNapisu->setChecked(true);
    QStringList zadania;
    k7::report::Report::setJobHook([&](const k7::report::PrintedJob& j) {
        zadania << j.documentName;
        return true;
    });
    k->btnDrukuj->click();
    EXPECT_EQ(zadania, QStringList{"Faktura kor. "}) << "an unsaved correction has no number yet";
    const k7::report::Document& d = wydruk().QuickRep1.document();
    // Nothing was received with this advance: its correction, which only splits that money again, asks
    // nothing before or after (not the order's 1 230,01 and 984,00).
    EXPECT_EQ(d.text("qrlblDoZaplatyBylo"), "0,00 EUR");
    EXPECT_EQ(d.text("qrlblDoZaplatyJest"), "0,00 EUR");
    EXPECT_EQ(d.text("QRLabel28"), "%") << "one rate concerned: the difference row shows it";
    EXPECT_EQ(d.text("QRDBText2"), "Zaliczka na dostawę");
    // The advance's lines before correction, in euro, with two decimals as every amount.
    EXPECT_EQ(d.text("QRDBText7"), "1000,00");
    EXPECT_EQ(d.text("QRDBText9"), "230,00");
    EXPECT_EQ(d.text("QRLabel22"), "05.03.2024");

    EXPECT_TRUE(k->btnZapiszClick(k->btnZapisz));
    EXPECT_EQ(val("SELECT NR_FAKTURY FROM FAKTURY_KORYG").toString(), "Z'1/03/2024");
    EXPECT_NEAR(val("SELECT BRUTTO FROM FAKTURY_KORYG").toDouble(), 0, 1e-9);
    e()->Faktury_koryg->refresh();
    auto drugi = drugiEdytor();
    EXPECT_EQ(drugi->WczytajFakturaKoryg(), -1);
    ASSERT_EQ(drugi->WczytajFakturaKorygZal(), 0);
    EXPECT_EQ(drugi->ED_Brutto->text(), "0,00");
    EXPECT_EQ(drugi->rodzaj_faktury, 6);
}

// The tax of an advance follows the money received. The order: 4 x 1 847,35 net at 23 % (7 389,40, VAT
// 1 699,56, gross 9 088,96) and 612,40 at 8 % (VAT 48,99, gross 661,39); 4 000,00 received: 23 % takes
// 4 000 x 9 088,96 / 9 750,35 = 3 728,67 (VAT x 23/123 = 697,23), 8 % the rest 271,33 (VAT 20,10). The
// correction raises the 8 % line to 650,00 (VAT 52,00, gross 702,00): 23 % then takes 4 000 x 9 088,96 /
// 9 790,96 = 3 713,20 (VAT 694,34), 8 % 286,80 (VAT 21,24). Its rows: 23 % -15,47 gross, -2,89 VAT, -12,58
// net; 8 % +15,47, +1,14, +14,33; gross 0,00 in all, as the register states them.
TEST_F(KorektaStawek, ACorrectionOfAnAdvanceSplitsTheMoneyReceivedAgainOverTheCorrectedOrder)
{
    Dokument z = zaliczkaZamowienia();
    const auto linia = [](int lp, const char* nazwa, double ilosc, const char* vat, double cena,
                          double vatKw) {
        PozycjaDokumentu p;
        p.lp = lp;
        p.nazwa = QString::fromUtf8(nazwa);
        p.ilosc = ilosc;
        p.vat = QString::fromLatin1(vat);
        p.jm = QStringLiteral("szt.");
        p.nettoJedn = cena;
        p.netto = Zaokraglij(ilosc * cena, 2);
        p.kwotaVat = vatKw;
        p.brutto = p.netto + vatKw;
        return p;
    };
    z.pozycje = {linia(1, "Regał", 4, "23", 1847.35, 1699.56), linia(2, "Montaż", 1, "8", 612.40, 48.99)};
    RepozytoriumDokumentow(*e()->DB).Zapisz(z);
    e()->Faktury_zal->refresh();

    ASSERT_TRUE(k->NowaFakturaKorygZal(z.naglowek.numer));
    k->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(k));
    k->ED_Przyczyna->setText(QStringLiteral("Wyższa cena montażu"));
    wpisz(1, "NETTO_JEDN", QStringLiteral("650"));
    EXPECT_EQ(k->ED_Brutto->text(), "0,00");
    ASSERT_TRUE(k->btnZapiszClick(k->btnZapisz)) << boxes->texts().join(" | ").toStdString();

    const QString nr = val("SELECT NR_F_KORYG FROM FAKTURY_KORYG").toString();
    QStringList wiersze;
    k7::db::Query q(e()->DB, QStringLiteral("SELECT VAT, NETTO, KWOTAVAT, BRUTTO FROM KORYG_STAWKI WHERE "
                                            "NR_F_KORYG = :NR ORDER BY LP"));
    q.paramByName(QStringLiteral("NR"))->setAsString(nr);
    q.open();
    for (q.first(); !q.eof(); q.next())
        wiersze << q.field(0)->asString().trimmed() + ' ' + QString::number(q.field(1)->asFloat(), 'f', 2) +
                       ' ' + QString::number(q.field(2)->asFloat(), 'f', 2) + ' ' +
                       QString::number(q.field(3)->asFloat(), 'f', 2);
    q.close();
    EXPECT_EQ(wiersze, (QStringList{"23 -12.58 -2.89 -15.47", "8 14.33 1.14 15.47"}));
    EXPECT_NEAR(val("SELECT BRUTTO FROM FAKTURY_KORYG").toDouble(), 0, 1e-9);
    EXPECT_NEAR(val("SELECT WARTOSCVAT FROM FAKTURY_KORYG").toDouble(), -1.75, 1e-9);
    // The register states the change of the advance's tax, and over the advance and its correction the
    // money received once: 3 713,20 at 23 % and 286,80 at 8 %.
    EXPECT_NEAR(val("SELECT SUM(KWOTA_VAT_STAWKA_23) FROM V_REJESTR_FKTR_KORYGUJACYCHN").toDouble(), -2.89,
                1e-9);
    EXPECT_NEAR(val("SELECT SUM(KWOTA_VAT_STAWKA_8) FROM V_REJESTR_FKTR_KORYGUJACYCHN").toDouble(), 1.14,
                1e-9);
    EXPECT_NEAR(val("SELECT SUM(BRUTTO) FROM (SELECT BRUTTO FROM ZALICZKI_STAWKI WHERE VAT = '23' UNION ALL "
                    "SELECT BRUTTO FROM KORYG_STAWKI WHERE VAT = '23')")
                    .toDouble(),
                3713.20, 1e-9);
    // Its printout states the same rows under the order's lines before and after, and asks what the
    // advance asked: the 4 000,00 received, before and after (not the order's 9 750,35 and 9 790,96).
    const QString stawki = wydrukStawek();
    const auto bezOdstepow = [](QString t) {
        return t.remove(QLatin1Char(' ')).remove(QChar(0xA0)).remove(QChar(0x202F));
    };
    EXPECT_EQ(bezOdstepow(wydruk().QuickRep1.document().text("qrlblDoZaplatyBylo")),
              QStringLiteral("4000,00zł"));
    EXPECT_EQ(bezOdstepow(wydruk().QuickRep1.document().text("qrlblDoZaplatyJest")),
              QStringLiteral("4000,00zł"));
    EXPECT_TRUE(stawki.contains(QStringLiteral("-12,58 23 % -2,89 -15,47"))) << stawki.toStdString();
    EXPECT_TRUE(stawki.contains(QStringLiteral("14,33 8 % 1,14 15,47"))) << stawki.toStdString();
    EXPECT_EQ(k7test::layoutFaults(wydruk().QuickRep1).join(QLatin1Char('\n')).toStdString(), "");
    if (qEnvironmentVariableIsSet("K7_KOREKTA_ZALICZKI_PNG"))
        k7::report::Renderer::toImage(wydruk().QuickRep1.document().pages.front(), 110)
            .save(qEnvironmentVariable("K7_KOREKTA_ZALICZKI_PNG"));
    // Reloaded, the correction states the same change.
    e()->Faktury_koryg->refresh();
    auto drugi = drugiEdytor();
    ASSERT_EQ(drugi->WczytajFakturaKorygZal(), 0);
    EXPECT_EQ(drugi->ED_Brutto->text(), "0,00");
    EXPECT_EQ(drugi->ED_VAT->text(), "-1,75");
}

TEST_F(Korekta, PrintedCopiesCarryTheirJobTitlesAndThePdfReadsAsTheCorrection)
{
    QStringList zadania;
    k7::report::Report::setJobHook([&](const k7::report::PrintedJob& j) {
        zadania << j.documentName;
        return true;
    });
    popraw();
    k->checkOrgKopiaX->setChecked(true);
    k->ComboBox8->setCurrentIndex(k->ComboBox8->findText("3"));
    k->checkZapisz->setChecked(true);
    k->btnDrukuj->click();
    const QString nr = numer(1);
    EXPECT_EQ(zadania, (QStringList{"Faktura kor. " + nr + " oryginał", "Faktura kor. " + nr + " kopia 1",
                                    "Faktura kor. " + nr + " kopia 2", "Faktura kor. " + nr + " kopia 3"}));
    EXPECT_EQ(ile("FAKTURY_KORYG"), 1);

    // The page model of the saved correction.
    const k7::report::Document& d = wydruk().QuickRep1.document();
    ASSERT_GE(d.pageCount(), 1);
    EXPECT_EQ(d.text("QRLabel30"), nr);
    EXPECT_EQ(d.text("qrlblDoZaplatyBylo"), "292,50 zł");
    EXPECT_EQ(d.text("qrlblDoZaplatyJest"), "184,80 zł");
    EXPECT_EQ(d.text("QRLabel_slownie"), "sto osiemdziesiąt cztery zł 80/100");
    EXPECT_EQ(d.text("QRLabel7"), "-107,70");
    // two rates concerned: the difference row shows no rate
    EXPECT_EQ(d.item("QRLabel28"), nullptr);
    // each rate's difference under it, rate by rate
    QStringList stawki;
    const auto kolumna = [&](const char* pole) { return d.page(1).itemsOf(QLatin1String(pole)); };
    for (size_t i = 0; i < kolumna("QRDBTextStawka").size(); ++i)
        stawki << kolumna("QRDBTextStawka")[i]->text + ": " + kolumna("QRDBTextNettoStawki")[i]->text + " " +
                      kolumna("QRDBTextVatStawki")[i]->text;
    EXPECT_TRUE(stawki.contains("23: -70,00 -16,10")) << stawki.join('|').toStdString();
    EXPECT_EQ(stawki.filter(QRegularExpression("^8: .* -1,60$")).size(), 1) << stawki.join('|').toStdString();

    // A precision out of range reaches no statement: the sum is still read.
    Zakladka<TTabAdministracja>(*o).UstawPrecyzje(19);
    k7::formats().currencyDecimals = 2; // only the calculations' precision is out of range
    zadania.clear();
    k7::report::Report::setJobHook(nullptr);

    // "PDF": every copy into one file, checked as its reader sees it.
    Zakladka<TTabAdministracja>(*o).ComboBox1->setCurrentIndex(
        Zakladka<TTabAdministracja>(*o).ComboBox1->findText(k7::Printers::pdfName()));
    e()->Faktury_koryg->refresh();
    ASSERT_TRUE(e()->Faktury_koryg->locate("NR_F_KORYG", nr));
    ASSERT_EQ(k->WczytajFakturaKoryg(), 0);
    k->checkOrgKopia->setChecked(true);
    const QString plik = folder.filePath("korekta.pdf");
    boxes->answerPath(plik);
    k->sbtnDrukujPDF->click();
    EXPECT_FALSE(o->Uslugi().edytor->WydrukDoPdf());
    ASSERT_TRUE(QFile::exists(plik)) << boxes->texts().join(" | ").toStdString();
    const QString t = wydruktest::tekstPdf(plik);
    for (const char* s :
         {"Faktura korygująca VAT", "ORYGINAŁ", "KOPIA", "Przed korektą", "Po korekcie",
          "Do zapłaty było:", "292,50 zł", "184,80 zł", "Zwrot części towaru", "12/03/2024",
          "Śruba M8 ocynkowana", "Usługa montażu", "Zakład Ślusarski Gęś i Syn", "-107,70", "Strona 1/1"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
    EXPECT_TRUE(t.contains(nr));
    if (qEnvironmentVariableIsSet("K7_PDF_KOREKTY"))
        QFile::copy(plik, qEnvironmentVariable("K7_PDF_KOREKTY"));
}

// What a customer reads of the corrected document and of the amounts: the corrected document's number and
// its issue date apart, each captioned; the payment term as a date (a final settlement's "W dniu
// wystawienia" too); every amount with two decimals, a 0 % line's before row included; one form of dates.
TEST_F(Korekta, TheHeadingTermAmountsAndDatesPrintAsACustomerReadsThem)
{
    linia(4, "Książka", 3, 100, "0");
    exec("UPDATE FAKTURY SET NETTO = 550, BRUTTO = 592.5 WHERE NR_FAKTURY = '12/03/2024'");
    e()->Faktury->refresh();
    ASSERT_TRUE(k->NowaFakturaKoryg(QStringLiteral("12/03/2024")));
    k->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(k));
    k->ED_Przyczyna->setText(QStringLiteral("Zwrot"));
    wpisz(0, "ILOSC", QStringLiteral("8"));
    k->ComboBox1->setEditText(QStringLiteral("W dniu wystawienia"));
    k->CB_Data1->setDate(QDate(2024, 3, 8));
    k->CB_Data2->setDate(QDate(2024, 3, 8));
    k->checkZapisz->setChecked(false);
    k->checkOrgKopia->setChecked(true);
    k7::report::Report::setJobHook([](const k7::report::PrintedJob&) { return true; });
    k->btnDrukuj->click();
    const k7::report::Document& d = wydruk().QuickRep1.document();
    ASSERT_GE(d.pageCount(), 1);

    const std::pair<const char*, const char*> teksty[] = {
        {"QRLabel61", "Numer dokumentu korygowanego:"},
        {"QRDBText19", "12/03/2024"},
        {"QRLabelDataKorygowanego", "Data wystawienia dokumentu korygowanego:"},
        {"QRLabel22", "05.03.2024"},
        {"QRLabel19", "08.03.2024"}, // the correction's issue date
        {"QRLabel20", "08.03.2024"}, // "W dniu wystawienia" as the date it names
        {"QRLabel21", "04.03.2024"}, // the sale date
    };
    for (const auto& [element, tekst] : teksty)
        EXPECT_EQ(d.text(QLatin1String(element)), QString::fromUtf8(tekst)) << element;
    // Each caption stands before its value on one line, and the two lines apart.
    const auto r = [&](const char* n) { return d.item(QLatin1String(n))->rect; };
    EXPECT_LT(r("QRLabel61").right(), r("QRDBText19").left());
    EXPECT_LT(r("QRLabelDataKorygowanego").right(), r("QRLabel22").left());
    EXPECT_LE(r("QRDBText19").bottom(), r("QRLabel22").top() + 1);
    EXPECT_LE(r("QRLabel22").right(), d.pages.front().sizePx.width());

    // "Przed korektą": the 0 % line's unit price, net and VAT with two decimals, as every other amount.
    const auto kolumna = [&](const char* pole) {
        QStringList t;
        for (const k7::report::PageItem* i : d.page(1).itemsOf(QLatin1String(pole)))
            t << i->text;
        return t;
    };
    EXPECT_EQ(kolumna("QRDBText6"), (QStringList{"10,00", "25,00", "50,00", "100,00"}));
    EXPECT_EQ(kolumna("QRDBText7"), (QStringList{"100,00", "100,00", "50,00", "300,00"}));
    EXPECT_EQ(kolumna("QRDBText9"), (QStringList{"23,00", "8,00", "11,50", "0,00"}));
    EXPECT_EQ(k7test::layoutFaults(wydruk().QuickRep1).join(QLatin1Char('\n')).toStdString(), "");
    if (qEnvironmentVariableIsSet("K7_KOREKTA_PNG"))
        k7::report::Renderer::toImage(d.pages.front(), 110).save(qEnvironmentVariable("K7_KOREKTA_PNG"));
}

TEST_F(Korekta, TheTitleBlockAndStampBoxFollowTheHeaderStyle)
{
    // Previewed in either header style: the title over its rule, "Nr" with the number after it, the copy
    // caption and the corrected document's caption at the band's left edge in the mirrored style, at their
    // design left otherwise; the stamp box at the band's right edge, else at its left.
    k7::report::Report::setPreviewHook([](k7::report::PreviewWindow&) {});
    popraw();
    for (const int styl : {0, 1}) {
        SCOPED_TRACE(styl);
        wydruk().styl_naglowka = styl;
        k->checkOrgKopia->setChecked(true);
        k->btnPodgladClick(k->btnPodglad);
        const k7::report::Document& d = wydruk().QuickRep1.document();
        ASSERT_GE(d.pageCount(), 1);
        const k7::report::Page& p = d.pages.front();
        const double s = wydruk().skala_wydruku;
        const double krawedz = p.sizePx.width() * 10.0 / p.sizeMm.width(); // the 10 mm left margin
        const auto el = [&](const char* n) {
            const k7::report::PageItem* i = d.item(QString::fromLatin1(n));
            EXPECT_TRUE(i) << n;
            return i ? i->rect : QRectF();
        };
        const double lewy = styl == 1 ? 0 : int(s * 473);
        for (const char* n :
             {"QRLabel1", "QRShape11", "QRLabel2", "QRLabel25", "QRLabel61", "QRLabelDataKorygowanego"})
            EXPECT_NEAR(el(n).left() - krawedz, lewy, 0.01) << n;
        // The corrected document's number and date follow their captions.
        EXPECT_NEAR(el("QRDBText19").left(), el("QRLabel61").right() + int(s * 4), 0.01);
        EXPECT_NEAR(el("QRLabel22").left(), el("QRLabelDataKorygowanego").right() + int(s * 4), 0.01);
        EXPECT_NEAR(el("QRLabel30").left(), el("QRLabel2").right() + int(s * 4), 0.01);
        EXPECT_NEAR(el("QRLabel30").top(), el("QRLabel2").top(), 0.01);
        EXPECT_NEAR(el("QRShape11").width(), int(s * 245), 0.01);
        EXPECT_LT(el("QRLabel1").bottom(), el("QRLabel2").top()) << "the number under the title";
        EXPECT_LT(el("QRLabel2").bottom(), el("QRLabel25").top()) << "the copy caption under the number";
        EXPECT_EQ(d.text("QRLabel1"), QStringLiteral("Faktura korygująca VAT"));
        EXPECT_EQ(d.text("QRLabel2"), QStringLiteral("Nr"));
        EXPECT_EQ(d.text("QRLabel25"), QStringLiteral("ORYGINAŁ"));
        EXPECT_EQ(d.text("QRDBText19"), QStringLiteral("12/03/2024"));
        const k7::report::Shape& ramka = wydruk().QRShape9;
        if (styl == 1)
            EXPECT_EQ(ramka.left() + ramka.width(), wydruk().QRBand1.width() - 1);
        else
            EXPECT_EQ(ramka.left(), int(s * 8));
        EXPECT_EQ(wydruk().QRLabel55.left(), ramka.left() + int(s * 10));
        EXPECT_TRUE(d.printed("QRShape9"));
    }
    EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join(" | ").toStdString();
}

TEST_F(Korekta, ALongInvoiceRepeatsItsHeadingsWhereTheLinesGoOnAndKeepsTheDifferenceTogether)
{
    for (int lp = 4; lp <= 60; ++lp)
        linia(lp, "Wkręt", 1, 1, "23");
    k7::report::Report::setJobHook([](const k7::report::PrintedJob&) { return true; });
    popraw();
    k->checkBezNapisu->setChecked(true);
    k->checkZapisz->setChecked(false);
    k->btnDrukuj->click();
    const k7::report::Document& d = wydruk().QuickRep1.document();
    ASSERT_GE(d.pageCount(), 3);
    EXPECT_EQ(k7test::layoutFaults(wydruk().QuickRep1).join(QLatin1Char('\n')).toStdString(), "");
    for (const k7::report::Page& p : d.pages) {
        if (!p.itemsOf(QStringLiteral("QRDBText2")).empty()) {
            EXPECT_NE(p.item(QStringLiteral("QRLabel14")), nullptr) << "page " << p.number;
            EXPECT_NE(p.item(QStringLiteral("QRLabel39")), nullptr) << "page " << p.number;
        }
        if (!p.itemsOf(QStringLiteral("QRDBText12")).empty()) {
            EXPECT_NE(p.item(QStringLiteral("QRLabel14")), nullptr) << "page " << p.number;
            EXPECT_NE(p.item(QStringLiteral("QRLabel40")), nullptr) << "page " << p.number;
        }
        // "Przed korektą" only where the lines before the correction print.
        EXPECT_EQ(p.item(QStringLiteral("QRLabel39")) != nullptr,
                  !p.itemsOf(QStringLiteral("QRDBText2")).empty())
            << "page " << p.number;
        // The difference row never stands apart from its headings.
        EXPECT_EQ(p.item(QStringLiteral("QRLabel3")) != nullptr,
                  p.item(QStringLiteral("QRLabel41")) != nullptr)
            << "page " << p.number;
    }
    if (qEnvironmentVariableIsSet("K7_PDF_KOREKTY_DLUGIEJ")) // kept for a look
        wydruk().QuickRep1.exportPdf(qEnvironmentVariable("K7_PDF_KOREKTY_DLUGIEJ"));
}

TEST_F(Korekta, LongPartiesAndSeveralRatesPrintWholeWithTheDifferenceOfEachRate)
{
    exec("UPDATE KONTRAHENCI SET FIRMA = :F, ULICA = :U, TELEFON = '+48 12 345 67 89 wew. 123', "
         "EMAIL = 'zamowienia.hurtowe@gesiarz-i-wspolnicy.com.pl'",
         {{"F", QStringLiteral("Przedsiębiorstwo Produkcyjno-Handlowo-Usługowe „Gęślarz i Wspólnicy” Spółka "
                               "Komandytowo-Akcyjna Oddział Zamiejscowy w Grodzisku Mazowieckim")},
          {"U", QStringLiteral("ul. Generała Władysława Andersa 123/45 lok. 6")}});
    exec("UPDATE SPRZEDAWCY SET FIRMA = :F",
         {{"F", QStringLiteral("Przedsiębiorstwo Handlowe „Żuraw” Spółka z "
                               "ograniczoną odpowiedzialnością Spółka "
                               "Komandytowa w Kędzierzynie-Koźlu")}});
    for (k7::db::Table* t : {e()->Sprzedawcy, e()->Kontrahenci})
        t->refresh();
    k7::report::Report::setJobHook([](const k7::report::PrintedJob&) { return true; });
    popraw();
    k->ED_Przyczyna->setText(
        QStringLiteral("Zwrot części towaru uszkodzonego w transporcie oraz obniżka ceny "
                       "nakrętek w reklamacji nr 17/2024"));
    k->checkBezNapisu->setChecked(true);
    k->checkZapisz->setChecked(true);
    k->btnDrukuj->click();

    const k7::report::Document& d = wydruk().QuickRep1.document();
    EXPECT_EQ(k7test::layoutFaults(wydruk().QuickRep1).join(QLatin1Char('\n')).toStdString(), "");
    // The sign after every line's rate and the heading of the rate column.
    QStringList znaki;
    for (const k7::report::Page& p : d.pages)
        for (const char* e : {"QRLabel27", "QRLabel9"})
            for (const k7::report::PageItem* i : p.itemsOf(QString::fromLatin1(e)))
                znaki << i->lines.value(0).text;
    EXPECT_EQ(znaki, QStringList(5, QStringLiteral("%")));
    EXPECT_EQ(d.text("QRLabel24"), "VAT");
    EXPECT_EQ(d.text("QRLabel44"), "VAT");
    // Two rates concerned: no rate on the difference row, the difference of each rate under it.
    EXPECT_EQ(d.item("QRLabel28"), nullptr);
    QStringList stawki;
    for (const k7::report::Page& p : d.pages)
        for (const k7::report::PageItem& i : p.items)
            if (i.band == QLatin1String("QRSubDetailStawki"))
                stawki << i.text;
    const QString wiersze = stawki.join(QLatin1Char(' '));
    EXPECT_TRUE(wiersze.startsWith(QStringLiteral("W tym: "))) << wiersze.toStdString();
    EXPECT_TRUE(wiersze.contains(QStringLiteral("-70,00 23 % -16,10 -86,10"))) << wiersze.toStdString();
    EXPECT_TRUE(wiersze.contains(QStringLiteral("-20,00 8 % -1,60 -21,60"))) << wiersze.toStdString();
    EXPECT_EQ(stawki.count(QStringLiteral("W tym:")), 1);

    // The PDF holds every drawn line of both parties.
    k7::report::Report::setJobHook(nullptr);
    Zakladka<TTabAdministracja>(*o).ComboBox1->setCurrentIndex(
        Zakladka<TTabAdministracja>(*o).ComboBox1->findText(k7::Printers::pdfName()));
    e()->Faktury_koryg->refresh();
    ASSERT_TRUE(e()->Faktury_koryg->locate("NR_F_KORYG", numer(1)));
    ASSERT_EQ(k->WczytajFakturaKoryg(), 0);
    const QString plik = folder.filePath("korekta-dluga.pdf");
    boxes->answerPath(plik);
    k->sbtnDrukujPDF->click();
    ASSERT_TRUE(QFile::exists(plik)) << boxes->texts().join(" | ").toStdString();
    const QStringList strony = k7test::drawnLines(d, {QStringLiteral("QRMemo1"), QStringLiteral("QRMemo2")});
    EXPECT_GE(strony.size(), 4);
    EXPECT_EQ(
        k7test::missingFromPdf(wydruktest::tekstPdf(plik), strony).join(QLatin1Char('\n')).toStdString(), "");
    if (qEnvironmentVariableIsSet("K7_PDF_KOREKTY_DLUGIEJ"))
        QFile::copy(plik, qEnvironmentVariable("K7_PDF_KOREKTY_DLUGIEJ"));
}

TEST_F(Korekta, EachWindowMakesItsOwnEditorsAndPrintoutOnFirstUseAndFreesThemBeforeItsDataModule)
{
    PokojKorekt& pierwsze = Korekty(*o);
    TForm_Faktury_Koryg& edytor = pierwsze.FormaKorekty();
    EXPECT_EQ(pierwsze.Nota(), nullptr) << "made on first use";

    std::unique_ptr<TForm_MainFaktury> okno2(UtworzOknoGlowne());
    ASSERT_NE(okno2->Engine, nullptr);
    PokojKorekt& drugie = Korekty(*okno2);
    EXPECT_NE(&drugie, &pierwsze);
    EXPECT_EQ(drugie.Korekta(), nullptr);
    EXPECT_EQ(drugie.WydrukKorektyJesliJest(), nullptr);
    EXPECT_NE(&drugie.FormaKorekty(), &edytor);
    EXPECT_NE(&drugie.WydrukKorekty(), &pierwsze.WydrukKorekty());
    EXPECT_NE(&drugie.FormaNoty(), &pierwsze.FormaNoty());

    // Each editor is freed with its window, and before the data module its note editor is bound to.
    const QPointer<QObject> korekta2(drugie.Korekta()), nota2(drugie.Nota());
    bool przedModulem = false;
    QObject::connect(okno2->Engine, &QObject::destroyed,
                     [&] { przedModulem = korekta2.isNull() && nota2.isNull(); });
    okno2.reset();
    EXPECT_TRUE(przedModulem);
    EXPECT_TRUE(korekta2.isNull() && nota2.isNull());

    // The first window's correction starts through its interface and prints through its own printout.
    o->Uslugi().korekty->NowaKorekta(QStringLiteral("12/03/2024"), false);
    EXPECT_TRUE(edytor.isVisible());
    EXPECT_EQ(edytor.DB_Nr_faktury->text(), QStringLiteral("12/03/2024"));
    k7::report::Report::setPreviewHook([](k7::report::PreviewWindow&) {});
    edytor.btnPodglad->click();
    const k7::report::Document& d = pierwsze.WydrukKorekty().QuickRep1.document();
    ASSERT_GE(d.pageCount(), 1);
    EXPECT_TRUE(d.allText().contains(QStringLiteral("Zakład Ślusarski Gęś i Syn")));
    EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join(" | ").toStdString();
}

TEST_F(Korekta, AQuantityTypedWithAPointIsReadAndOneThatIsNoNumberRefusedByItsColumn)
{
    ASSERT_TRUE(k->NowaFakturaKoryg(QStringLiteral("12/03/2024")));
    k->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(k));
    boxes->clear();
    wpisz(0, "ILOSC", QStringLiteral("8.5"));
    EXPECT_DOUBLE_EQ(k->L_poz_kor->fieldByName(QStringLiteral("ILOSC"))->asFloat(), 8.5);
    wpisz(0, "ILOSC", QStringLiteral("8 szt"));
    QApplication::processEvents();
    const QString tytul =
        siatka()->gridModel()->headerData(siatka()->columnOfField("ILOSC"), Qt::Horizontal).toString();
    ASSERT_EQ(boxes->texts().size(), 1);
    EXPECT_TRUE(
        boxes->texts()[0].startsWith(QStringLiteral("Pole \"%1\": \"8 szt\" nie jest liczbą.").arg(tytul)))
        << boxes->texts()[0].toStdString();
    EXPECT_DOUBLE_EQ(k->L_poz_kor->fieldByName(QStringLiteral("ILOSC"))->asFloat(), 8.5);
    EXPECT_TRUE(siatka()->editorOpen());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
}

} // namespace

namespace {

// The register's deletion of the correction numbered nr, as a person does it on the corrections' list.
void usunKorekteZListy(TForm_MainFaktury& o, k7test::ScriptedMessages& boxes, const QString& nr)
{
    TTabFaktury& t = Zakladka<TTabFaktury>(o);
    t.pgcFaktury->setCurrentIndex(4);
    o.Engine->Faktury_koryg->refresh();
    ASSERT_TRUE(o.Engine->Faktury_koryg->locate("NR_F_KORYG", nr));
    boxes->answer(k7::MessageButton::Yes);
    t.btnNav05Click(t.btnNav05);
}

} // namespace

// K1 lowers the invoice (292,50) by 107,70 to 184,80, K2 by 36,90 to 147,90. K1 opened again with one more
// screw returned would rewrite the state K2 starts from: refused, with the way to do it, and the editor keeps
// what was typed; its reason alone may change. K1 is not deleted either while K2 starts from it: K2 keeps
// -36,90 in its rows and header.
TEST_F(Korekta, AnEarlierCorrectionKeepsItsFiguresBehindALaterOneAndIsNotDeletedBeforeIt)
{
    popraw();
    ASSERT_TRUE(k->btnZapiszClick(k->btnZapisz));
    ASSERT_TRUE(k->NowaFakturaKoryg(QStringLiteral("12/03/2024")));
    k->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(k));
    k->ED_Przyczyna->setText(QStringLiteral("Zwrot kolejnych śrub"));
    wpisz(0, "ILOSC", QStringLiteral("5"));
    ASSERT_TRUE(k->btnZapiszClick(k->btnZapisz));
    const QString k1 = numer(1), k2 = numer(2);
    const auto brutto = [&](const QString& nr) {
        return val("SELECT BRUTTO FROM FAKTURY_KORYG WHERE NR_F_KORYG = :N", {{"N", nr}}).toDouble();
    };
    const auto wiersze = [&](const QString& nr) {
        return val("SELECT SUM(BRUTTO) FROM KORYG_STAWKI WHERE NR_F_KORYG = :N", {{"N", nr}}).toDouble();
    };

    e()->Faktury_koryg->refresh();
    ASSERT_TRUE(e()->Faktury_koryg->locate("NR_F_KORYG", k1));
    ASSERT_EQ(k->WczytajFakturaKoryg(), 0);
    k->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(k));
    // Locked as it opens, with the reason; a change made around the grid still meets the save's refusal.
    EXPECT_TRUE(k->DBGrid_Pozycje_Kor->isReadOnly());
    EXPECT_TRUE(k->lblBlokada->isVisible());
    EXPECT_TRUE(k->lblBlokada->text().contains(k2)) << k->lblBlokada->text().toStdString();
    k->L_poz_kor->first();
    k->L_poz_kor->edit();
    k->L_poz_kor->fieldByName("ILOSC")->setAsFloat(7);
    k->L_poz_kor->post();
    k->Wylicz(false);
    EXPECT_EQ(k->ED_Brutto->text(), "-120,00");
    boxes->clear();
    EXPECT_FALSE(k->btnZapiszClick(k->btnZapisz));
    ASSERT_EQ(boxes->texts().size(), 1) << boxes->texts().join(" | ").toStdString();
    EXPECT_TRUE(boxes->texts()[0].contains(QStringLiteral("popraw ostatnią korektę")));
    EXPECT_TRUE(boxes->texts()[0].contains(k2));
    EXPECT_TRUE(k->isVisible());
    EXPECT_DOUBLE_EQ(*k->LinieKorekty()[0].ilosc, 7);
    EXPECT_EQ(k->ED_Brutto->text(), "-120,00");
    EXPECT_NEAR(brutto(k1), -107.7, 1e-9);
    EXPECT_NEAR(
        val("SELECT ILOSC FROM WYST_POZYCJE_KORYG WHERE NR_F_KORYG = :N AND LP = 1", {{"N", k1}}).toDouble(),
        8, 1e-9);

    // The reason alone is saved.
    e()->Faktury_koryg->refresh();
    ASSERT_TRUE(e()->Faktury_koryg->locate("NR_F_KORYG", k1));
    ASSERT_EQ(k->WczytajFakturaKoryg(), 0);
    k->ED_Przyczyna->setText(QStringLiteral("Zwrot części towaru (reklamacja)"));
    boxes->clear();
    EXPECT_TRUE(k->btnZapiszClick(k->btnZapisz)) << boxes->texts().join(" | ").toStdString();
    EXPECT_EQ(val("SELECT PRZYCZ_KOR FROM FAKTURY_KORYG WHERE NR_F_KORYG = :N", {{"N", k1}}).toString(),
              QStringLiteral("Zwrot części towaru (reklamacja)"));
    EXPECT_NEAR(brutto(k1), -107.7, 1e-9);
    EXPECT_NEAR(brutto(k2), -36.9, 1e-9);
    EXPECT_NEAR(wiersze(k2), -36.9, 1e-9);

    boxes->clear();
    usunKorekteZListy(*o, boxes, k1);
    ASSERT_EQ(boxes->texts().size(), 1) << boxes->texts().join(" | ").toStdString();
    EXPECT_TRUE(boxes->texts()[0].contains(QStringLiteral("popraw lub usuń najpierw ostatnią korektę")));
    EXPECT_EQ(val("SELECT COUNT(*) FROM FAKTURY_KORYG WHERE NR_F_KORYG = :N", {{"N", k1}}).toInt(), 1);
    EXPECT_NEAR(brutto(k2), -36.9, 1e-9);
    EXPECT_NEAR(wiersze(k2), -36.9, 1e-9);
}

// The paid flag a correction's save set goes with the correction's deletion; one set by hand stays.
// 292,50 invoiced. Whole: a correction of every line brings it to 0,00. Part paid: 200,00 paid with the
// invoice, 92,50 due; the correction lowers it by 107,70, leaving nothing. By hand: the flag set by the user
// while 292,50 is still due.
// A release that kept no source stored the flag a receipt set: the invoice (292,50), lowered by a
// correction to 184,80, paid by its receipt of 200,00. Upgraded, the flag is the receipt's (nothing is
// due, a receipt exists), and a new correction raising the invoice to 332,40 leaves 132,40 due: the flag is
// cleared and the pane states it. Not upgraded the flag counts as ticked by hand and stays.
TEST_F(Korekta, AStoredPaidFlagTheUpgradeGivesToTheReceiptFollowsANewCorrection)
{
    TTabFaktury& t = Zakladka<TTabFaktury>(*o);
    t.chkKP->setChecked(true);
    for (const bool uaktualniona : {true, false}) {
        SCOPED_TRACE(uaktualniona ? "upgraded" : "ticked by hand");
        for (const char* tabela : {"KP", "KORYG_STAWKI", "WYST_POZYCJE_KORYG", "FAKTURY_KORYG"})
            exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabela)).toUtf8());
        exec("UPDATE FAKTURY SET WPLACONO = 0, POZOSTALO = 292.5, ZAPLACONA = 1, ZAPLACONA_ZRODLO = NULL");
        exec("INSERT INTO KP (ID, FAKTURA, KWOTA, DATA) VALUES ('1/03/2024/KP', '12/03/2024', 200, "
             "'2024-03-10')");
        popraw();
        ASSERT_TRUE(k->btnZapiszClick(k->btnZapisz));
        ASSERT_EQ(val("SELECT ZAPLACONA FROM FAKTURY WHERE NR_FAKTURY = '12/03/2024'").toInt(), 0);
        // What the older release stored: the flag without its source.
        exec("UPDATE FAKTURY SET ZAPLACONA_ZRODLO = NULL");
        if (uaktualniona) {
            exec("DELETE FROM WERSJA_BAZY");
            oknotest::ustawienia(folder).writeInteger(QStringLiteral("ADMIN"), QStringLiteral("DB_VER"), 46);
            ASSERT_EQ(AktualizujBaze(*db, *e()->DB2, folder.filePath(QStringLiteral("Kalvento7.ini"))),
                      AktualnaWersjaBazy);
            EXPECT_EQ(val("SELECT ZAPLACONA_ZRODLO FROM FAKTURY").toInt(), ZaplaconaPrzezWplate);
        }
        boxes->clear();

        // The screws back from 8 to 20: +147,60, 332,40 less the 200,00 received.
        ASSERT_TRUE(k->NowaFakturaKoryg(QStringLiteral("12/03/2024")));
        k->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(k));
        k->ED_Przyczyna->setText(QStringLiteral("Dosłano śruby"));
        wpisz(0, "ILOSC", QStringLiteral("20"));
        ASSERT_TRUE(k->btnZapiszClick(k->btnZapisz)) << boxes->texts().join(" | ").toStdString();
        EXPECT_EQ(val("SELECT ZAPLACONA FROM FAKTURY WHERE NR_FAKTURY = '12/03/2024'").toInt(),
                  uaktualniona ? 1 : 0);
        e()->L_Faktury->refresh();
        ASSERT_TRUE(e()->L_Faktury->locate("NR_FAKTURY", QStringLiteral("12/03/2024")));
        t.PokazNaleznosc();
        EXPECT_EQ(t.edtPozostalo->text(), uaktualniona ? "132,4" : "0");
        EXPECT_NEAR(val("SELECT POZOSTALO_KP FROM V_NALEZNOSCI WHERE NR_DOKUMENTU = '12/03/2024'").toDouble(),
                    uaktualniona ? 132.40 : 0, 1e-9);
        EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join(" | ").toStdString();
    }
}

TEST_F(Korekta, ACorrectionsDeletionUndoesThePaidFlagItSetAndAFlagSetByHandStays)
{
    struct Przypadek
    {
        const char* nazwa;
        double wplacono, pozostalo;
        int zaplacona;
        bool wszystko;       // every line deleted, else popraw()
        int poUsunieciu;     // the flag after the deletion
        double dueZaplacona; // what is due after the deletion
    };
    const Przypadek przypadki[] = {
        {"whole", 0, 292.5, 1, true, 1, 292.5},
        {"part paid", 200, 92.5, 1, false, 1, 92.5},
        {"by hand", 0, 292.5, 0, false, 0, 0},
    };
    int licznikKorekt = 0;
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        exec("UPDATE FAKTURY SET WPLACONO = :W, POZOSTALO = :P, ZAPLACONA = :Z, ZAPLACONA_ZRODLO = NULL "
             "WHERE NR_FAKTURY = '12/03/2024'",
             {{"W", p.wplacono}, {"P", p.pozostalo}, {"Z", p.zaplacona}});
        boxes->clear();
        if (p.wszystko) {
            ASSERT_TRUE(k->NowaFakturaKoryg(QStringLiteral("12/03/2024")));
            k->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(k));
            k->ED_Przyczyna->setText(QStringLiteral("Zwrot całej dostawy"));
            for (int wiersz = 2; wiersz >= 0; --wiersz) {
                naKomorke(wiersz, "NAZWA");
                boxes->answer(k7::MessageButton::Ok);
                QTest::keyClick(siatka(), Qt::Key_Delete, Qt::ControlModifier);
            }
        } else {
            popraw();
        }
        ASSERT_TRUE(k->btnZapiszClick(k->btnZapisz)) << boxes->texts().join(" | ").toStdString();
        const QString nr = numer(++licznikKorekt);
        EXPECT_EQ(val("SELECT ZAPLACONA FROM FAKTURY WHERE NR_FAKTURY = '12/03/2024'").toInt(), 0);
        EXPECT_FALSE(CosDoZaplaty(*NaleznoscFaktury(*db, QStringLiteral("12/03/2024"))));

        usunKorekteZListy(*o, boxes, nr);
        EXPECT_EQ(val("SELECT COUNT(*) FROM FAKTURY_KORYG").toInt(), 0);
        EXPECT_EQ(val("SELECT ZAPLACONA FROM FAKTURY WHERE NR_FAKTURY = '12/03/2024'").toInt(),
                  p.poUsunieciu);
        EXPECT_NEAR(NaleznoscFaktury(*db, QStringLiteral("12/03/2024"))->pozostalo, p.dueZaplacona, 1e-9);
    }
}

// An advance chain settled: the advance received 4 000,00 of the order 9 750,35, the final settlement asks
// the rest. Its save stores the order less the advance: 23 % 9 088,96 - 3 728,67 = 5 360,29 (VAT 1 699,56 -
// 697,23 = 1 002,33), 8 % 661,39 - 271,33 = 390,06 (VAT 48,99 - 20,10 = 28,89). A correction raising the
// advance's order after that is refused with the way to do it, the editor keeps what was typed, and nothing
// is stored; the advance itself saved again with other figures is refused alike.
TEST_F(KorektaStawek, AnAdvanceAFinalSettlementSettledKeepsItsFiguresAndItsCorrectionIsRefused)
{
    Dokument z = zaliczkaZamowienia();
    const auto linia = [](int lp, const char* vat, double netto, double vatKw) {
        PozycjaDokumentu p;
        p.lp = lp;
        p.nazwa = QStringLiteral("Pozycja %1").arg(lp);
        p.ilosc = 1;
        p.vat = QString::fromLatin1(vat);
        p.jm = QStringLiteral("szt.");
        p.nettoJedn = p.netto = netto;
        p.kwotaVat = vatKw;
        p.brutto = netto + vatKw;
        return p;
    };
    z.pozycje = {linia(1, "23", 7389.40, 1699.56), linia(2, "8", 612.40, 48.99)};
    RepozytoriumDokumentow repo(*e()->DB);
    repo.Zapisz(z);
    Dokument f = z;
    f.naglowek.numer = QStringLiteral("2/12/2026/ZAL");
    f.naglowek.nrPoprzedniej = z.naglowek.numer;
    f.naglowek.koncowa = 1;
    f.naglowek.wplacono = 5750.35;
    f.naglowek.dataWystawienia = QDate(2026, 12, 1);
    repo.Zapisz(f);
    QStringList wiersze;
    {
        k7::db::Query q(e()->DB, QStringLiteral("SELECT VAT, KWOTAVAT, BRUTTO FROM ZALICZKI_STAWKI WHERE "
                                                "NR_F_ZAL = '2/12/2026/ZAL' ORDER BY LP"));
        q.open();
        for (q.first(); !q.eof(); q.next())
            wiersze << q.field(0)->asString().trimmed() + ' ' +
                           QString::number(q.field(1)->asFloat(), 'f', 2) + ' ' +
                           QString::number(q.field(2)->asFloat(), 'f', 2);
    }
    EXPECT_EQ(wiersze, (QStringList{"23 1002.33 5360.29", "8 28.89 390.06"}));
    e()->Faktury_zal->refresh();

    ASSERT_TRUE(k->NowaFakturaKorygZal(z.naglowek.numer));
    k->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(k));
    k->ED_Przyczyna->setText(QStringLiteral("Wyższa cena montażu"));
    wpisz(1, "NETTO_JEDN", QStringLiteral("650"));
    boxes->clear();
    EXPECT_FALSE(k->btnZapiszClick(k->btnZapisz));
    ASSERT_EQ(boxes->texts().size(), 1) << boxes->texts().join(" | ").toStdString();
    EXPECT_TRUE(boxes->texts()[0].contains(QStringLiteral("skoryguj fakturę końcową")));
    EXPECT_TRUE(boxes->texts()[0].contains(f.naglowek.numer));
    EXPECT_DOUBLE_EQ(*k->LinieKorekty()[1].nettoJedn, 650);
    EXPECT_EQ(ile("FAKTURY_KORYG"), 0);
    EXPECT_EQ(ile("KORYG_STAWKI"), 0);

    z.pozycje[1] = linia(2, "8", 650, 52);
    try {
        repo.Zapisz(z);
        ADD_FAILURE() << "the settled advance was rewritten";
    } catch (const OdmowaZapisu& o) {
        EXPECT_TRUE(o.tekst.contains(QStringLiteral("skoryguj fakturę końcową"))) << o.tekst.toStdString();
    }
    EXPECT_NEAR(
        val("SELECT NETTO FROM WYST_POZYCJE_ZAL WHERE NR_F_ZAL = '1/11/2026/ZAL' AND LP = 2").toDouble(),
        612.40, 1e-9);

    // The way to do it: a correction of the final settlement. It asked 5 750,35 (5 360,29 + 390,06); the 8 %
    // line at 650,00 adds 37,60 net and 3,01 VAT, 40,61: it asks 5 790,96, not the whole order's 9 790,96.
    ASSERT_TRUE(k->NowaFakturaKorygZal(f.naglowek.numer));
    k->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(k));
    k->ED_Przyczyna->setText(QStringLiteral("Wyższa cena montażu"));
    wpisz(1, "NETTO_JEDN", QStringLiteral("650"));
    EXPECT_EQ(k->ED_Brutto->text(), "40,61");
    k->checkZapisz->setChecked(false);
    wydrukStawek();
    const auto bezOdstepow = [](QString t) {
        return t.remove(QLatin1Char(' ')).remove(QChar(0xA0)).remove(QChar(0x202F));
    };
    const k7::report::Document& d = wydruk().QuickRep1.document();
    EXPECT_EQ(bezOdstepow(d.text("qrlblDoZaplatyBylo")), QStringLiteral("5750,35zł"));
    EXPECT_EQ(bezOdstepow(d.text("qrlblDoZaplatyJest")), QStringLiteral("5790,96zł"));

    // A correction of the settled advance that restates its order, for its reason, changes no figure: stored.
    ASSERT_TRUE(k->NowaFakturaKorygZal(z.naglowek.numer));
    k->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(k));
    k->ED_Przyczyna->setText(QStringLiteral("Inny adres dostawy"));
    boxes->clear();
    EXPECT_TRUE(k->btnZapiszClick(k->btnZapisz)) << boxes->texts().join(" | ").toStdString();
    EXPECT_EQ(ile("FAKTURY_KORYG"), 1);
}
