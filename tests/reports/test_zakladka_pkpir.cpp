// The "PKPiR" tab of the real main window: the period presets against a given day, the entry number
// proposal and its counter, the replace question, the checks of a save, loading and deleting entries,
// the events dictionary and the editor's default events.

#include "editor/TabWystaw.h"
#include "shell/test_mainform_support.h"
#include "support/Zakladki.h"

#include "data/DB_Engine_FireBird.h"
#include "platform/dataset/Connection.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "platform/report/PreviewWindow.h"
#include "platform/system/Formats.h"
#include "printouts/PlikPdf.h"
#include "reports/Dlg_Rej_Sprzed.h"
#include "reports/QR_pkpir.h"
#include "reports/TabRejestry.h"
#include "support/Zakladki.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace oknotest;
using k7::MessageButton;

namespace {

class ZakladkaPKPiR : public PokazaneOkno
{
protected:
    void SetUp() override
    {
        PokazaneOkno::SetUp();
        if (HasFatalFailure())
            return;
        k7::db::Connection& db = *okno->Engine->DB;
        db.execSql("INSERT INTO SPRZEDAWCY (IDENT, FIRMA, ID_NUMERACJI) VALUES ('FIRMA', 'Firma Żuraw', 1)");
        db.execSql("INSERT INTO KONTRAHENCI (IDENT, FIRMA, USUNIETY) VALUES ('KLIENT', 'Gęś i Syn', 0)");
        db.execSql("UPDATE NUMERACJE SET FORMAT = '#N/#MM/#YYYY', NR_PKPIR = 3 WHERE ID_NUMERACJI = 1");
        for (k7::db::Table* t :
             {okno->Engine->Sprzedawcy, okno->Engine->Kontrahenci, okno->Engine->Numeracje})
            t->refresh();
        Zakladka<TTabWystaw>(*okno).DateTimePicker1->setDate(QDate(2024, 5, 20));
        okno->PageControl1->setCurrentIndex(5);
        boxes->clear();
    }

    TTabRejestry& pkpir() const { return Zakladka<TTabRejestry>(*okno); }

    int licznik() const
    {
        return okno->Engine->DB->selectValue("SELECT NR_PKPIR FROM NUMERACJE WHERE ID_NUMERACJI = 1").toInt();
    }
    QVariant kwota(const QString& nr) const
    {
        return okno->Engine->DB->selectValue("SELECT KWOTA FROM KSIEGA WHERE NR_KSIEGA = :NR", {{"NR", nr}});
    }
    int wpisy() const { return okno->Engine->DB->selectValue("SELECT COUNT(*) FROM KSIEGA").toInt(); }
    // Entry 7/2024 of `sprzedawca` for KLIENT (document D/7, 12,50, 1 June 2024, column 11), stored and
    // loaded into the tab's fields as the user loads it.
    void wczytajWpis(const QString& sprzedawca)
    {
        okno->Engine->DB->execSql(
            "INSERT INTO KSIEGA (NR_KSIEGA, ID_SPRZEDAWCY, ID_KONTRAHENTA, NR_DOKUMENTU, KWOTA, DATA_WYST, "
            "ZDARZENIE, KOL) VALUES ('7/2024', :S, 'KLIENT', 'D/7', 12.5, '2024-06-01', 'Zakup materiałów', "
            "'11')",
            {{"S", sprzedawca}});
        pkpir().SpeedButton53->click();
        pkpir().SpeedButton51->click();
        pkpir().Button1->click();
    }

    // An entry for the seller FIRMA, its number proposed by the seller change.
    void nowyWpis(const QString& kwotaTekst)
    {
        pkpir().ComboBox6->setCurrentIndex(pkpir().ComboBox6->findText("FIRMA"));
        pkpir().ComboBox6Change(pkpir().ComboBox6);
        pkpir().ComboBox7->setEditText("KLIENT");
        pkpir().Edit5->setText("FV/1");
        pkpir().Edit6->setText(kwotaTekst);
        pkpir().Edit6Exit(pkpir().Edit6);
        pkpir().DateTimePicker6->setDate(QDate(2024, 5, 21));
        pkpir().ComboBox9->setEditText("Lista płac");
        pkpir().ComboBox10->setCurrentIndex(pkpir().ComboBox10->findText("13"));
    }
};

TEST_F(ZakladkaPKPiR, PeriodPresetsFollowTheInjectedDay)
{
    EXPECT_EQ(pkpir().cbbPKPiROkres->currentText(), "Inne");
    EXPECT_EQ(pkpir().dtpPKPiR1->date(), QDate(2000, 1, 1));
    EXPECT_EQ(pkpir().dtpPKPiR2->date(), QDate::currentDate()) << "the book up to today, not to a past year";
    pkpir().dzisiajPKPiR = [] { return QDate(2024, 2, 14); };
    const std::tuple<const char*, QDate, QDate> przypadki[] = {
        {"Bieżący tydzień", {2024, 2, 12}, {2024, 2, 18}},
        {"Bieżący miesiąc", {2024, 2, 1}, {2024, 2, 29}},
        {"Poprzedni kwartał", {2023, 10, 1}, {2023, 12, 31}},
        {"Dzisiejszy dzień", {2024, 2, 14}, {2024, 2, 14}},
        {"Inne", {2024, 2, 14}, {2024, 2, 14}}, // unchanged
    };
    for (const auto& [pozycja, od, do_] : przypadki) {
        pkpir().cbbPKPiROkres->setCurrentIndex(pkpir().cbbPKPiROkres->findText(QString::fromUtf8(pozycja)));
        emit pkpir().cbbPKPiROkres->activated(pkpir().cbbPKPiROkres->currentIndex());
        EXPECT_EQ(pkpir().dtpPKPiR1->date(), od) << pozycja;
        EXPECT_EQ(pkpir().dtpPKPiR2->date(), do_) << pozycja;
    }
}

TEST_F(ZakladkaPKPiR, NewEntryTakesTheProposedNumberAndRaisesTheCounterOnce)
{
    nowyWpis("1 234.5");
    EXPECT_EQ(pkpir().Edit4->text(), "3/05/2024"); // counter 3, the editor's issue date
    EXPECT_EQ(pkpir().Edit6->text(), "1234,50");
    pkpir().SpeedButton54->click();
    EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join('|').toStdString();
    EXPECT_DOUBLE_EQ(kwota("3/05/2024").toDouble(), 1234.5);
    EXPECT_EQ(licznik(), 4);
    const QVariantMap w = [&] {
        k7::db::Query q(okno->Engine->DB, "SELECT * FROM KSIEGA");
        q.open();
        QVariantMap m;
        for (int i = 0; i < q.fieldCount(); ++i)
            m.insert(q.field(i)->fieldName(), q.field(i)->value());
        return m;
    }();
    EXPECT_EQ(w["ID_SPRZEDAWCY"].toString(), "FIRMA");
    EXPECT_EQ(w["ID_KONTRAHENTA"].toString(), "KLIENT");
    EXPECT_EQ(w["NR_DOKUMENTU"].toString(), "FV/1");
    EXPECT_EQ(w["DATA_WYST"].toDate(), QDate(2024, 5, 21));
    EXPECT_EQ(w["ZDARZENIE"].toString(), "Lista płac");
    EXPECT_EQ(w["KOL"].toString(), "13");

    // The same number again: No keeps entry and counter, Yes replaces the entry, the counter stays.
    pkpir().Edit4->setText("3/05/2024");
    pkpir().Edit6->setText("99");
    boxes->answer(MessageButton::No);
    pkpir().SpeedButton54->click();
    EXPECT_EQ(boxes->texts(), QStringList{"Wpis o podanym numerze już istnieje, czy chcesz zastąpić?"});
    EXPECT_EQ(boxes->records().at(0).caption, "Pytanie");
    EXPECT_DOUBLE_EQ(kwota("3/05/2024").toDouble(), 1234.5);
    boxes->answer(MessageButton::Yes);
    pkpir().SpeedButton54->click();
    EXPECT_DOUBLE_EQ(kwota("3/05/2024").toDouble(), 99);
    EXPECT_EQ(licznik(), 4);
    EXPECT_EQ(wpisy(), 1);

    // A number typed by hand that does not exist yet counts as new.
    pkpir().Edit4->setText("R/1");
    pkpir().SpeedButton54->click();
    EXPECT_EQ(licznik(), 5);
    EXPECT_EQ(wpisy(), 2);
    // The next proposal uses the raised counter.
    pkpir().ComboBox6Change(pkpir().ComboBox6);
    EXPECT_EQ(pkpir().Edit4->text(), "5/05/2024");
}

TEST_F(ZakladkaPKPiR, SaveChecksPartiesAndAnAmountThatIsNoNumberWritesNothing)
{
    struct P
    {
        const char* sprzedawca;
        const char* kontrahent;
        const char* kwota;
        const char* tekst;
        bool uwaga; // a warning box captioned "Uwaga"
    };
    for (const P& p :
         {P{"FIRMA", "<brak>", "10", "Nie znaleziono kupujacego w bazie danych.", true},
          P{"NIKT", "KLIENT", "10", "Nie znaleziono sprzedawcy w bazie danych.", true},
          P{"FIRMA", "KLIENT", "dziesięć", "Pole \"Kwota\": \"dziesięć\" nie jest liczbą.", true}}) {
        boxes->clear();
        nowyWpis(p.kwota);
        pkpir().ComboBox6->setEditText(p.sprzedawca);
        pkpir().ComboBox7->setEditText(p.kontrahent);
        pkpir().SpeedButton54->click();
        ASSERT_EQ(boxes->texts().size(), 1) << p.tekst;
        EXPECT_TRUE(boxes->texts().at(0).contains(QString::fromUtf8(p.tekst)))
            << boxes->texts().at(0).toStdString();
        EXPECT_EQ(boxes->records().at(0).caption == "Uwaga", p.uwaga) << p.tekst;
        EXPECT_EQ(wpisy(), 0) << p.tekst;
        EXPECT_EQ(licznik(), 3) << p.tekst;
    }
}

TEST_F(ZakladkaPKPiR, LoadAndDeleteEntries)
{
    wczytajWpis("USUNIETY");
    EXPECT_EQ(pkpir().Edit4->text(), "7/2024");
    EXPECT_EQ(pkpir().ComboBox6->currentText(), ""); // a seller no longer in the list
    EXPECT_EQ(pkpir().ComboBox7->currentText(), "KLIENT");
    EXPECT_EQ(pkpir().Edit5->text(), "D/7");
    EXPECT_EQ(pkpir().Edit6->text(), "12,5");
    EXPECT_EQ(pkpir().DateTimePicker6->date(), QDate(2024, 6, 1));
    EXPECT_EQ(pkpir().ComboBox10->currentText(), "11");
    pkpir().SpeedButton54->click();
    EXPECT_EQ(boxes->texts(), QStringList{"Nie znaleziono sprzedawcy w bazie danych."});

    boxes->clear();
    boxes->answer(MessageButton::No);
    pkpir().SpeedButton52->click();
    EXPECT_EQ(boxes->texts(), QStringList{"Czy na pewno usunąć wybraną pozycję?"});
    EXPECT_EQ(wpisy(), 1);
    boxes->answer(MessageButton::Yes);
    int delKey = 46;
    pkpir().DBGrid2KeyDown(delKey);
    EXPECT_EQ(wpisy(), 0);
    EXPECT_EQ(delKey, 0);
}

// Another workstation holds the entry while this one replaces it: the save waits the lock timeout once,
// names what was not done in Polish, keeps what was typed and changes nothing; once the hold ends, the same
// click stores it. One deleted there meanwhile is not stored again.
TEST_F(ZakladkaPKPiR, AnEntryAnotherWorkstationHoldsIsNotReplacedAndWhatWasTypedStays)
{
    k7::db::Connection& db = *okno->Engine->DB;
    wczytajWpis("FIRMA");
    ASSERT_EQ(pkpir().Edit4->text(), "7/2024");
    pkpir().Edit6->setText("20,00");

    db.setLockTimeout(1);
    k7::db::Connection inny(db.database());
    inny.open();
    inny.startTransaction(k7::db::Connection::Isolation::ReadCommitted);
    inny.execSql("UPDATE KSIEGA SET KWOTA = KWOTA WHERE NR_KSIEGA = '7/2024'");
    boxes->clear();
    boxes->answer(MessageButton::Yes);
    QElapsedTimer czas;
    czas.start();
    pkpir().SpeedButton54->click();
    EXPECT_LT(czas.elapsed(), 4000) << "once, for the timeout";
    EXPECT_EQ(
        boxes->texts(),
        (QStringList{"Wpis o podanym numerze już istnieje, czy chcesz zastąpić?",
                     "Inne stanowisko zapisuje w tej chwili dokumenty i nie zakończyło zapisu w ciągu 1 s. "
                     "Wpis nie został zapisany i pozostaje w oknie; odśwież dane i zapisz go ponownie."}));
    EXPECT_EQ(pkpir().Edit6->text(), "20,00");
    EXPECT_DOUBLE_EQ(kwota("7/2024").toDouble(), 12.5);

    inny.rollback();
    boxes->clear();
    boxes->answer(MessageButton::Yes);
    pkpir().SpeedButton54->click();
    EXPECT_EQ(boxes->texts(), QStringList{"Wpis o podanym numerze już istnieje, czy chcesz zastąpić?"});
    EXPECT_DOUBLE_EQ(kwota("7/2024").toDouble(), 20);

    // Deleted there while the list here still shows it: replacing it does not bring it back, and the box
    // names it.
    inny.execSql("DELETE FROM KSIEGA WHERE NR_KSIEGA = '7/2024'");
    pkpir().Edit6->setText("30,00");
    boxes->clear();
    boxes->answer(MessageButton::Yes);
    pkpir().SpeedButton54->click();
    ASSERT_EQ(boxes->texts().size(), 2) << boxes->texts().join('|').toStdString();
    EXPECT_TRUE(boxes->texts()[1].contains("KPiR 7/2024")) << boxes->texts()[1].toStdString();
    EXPECT_EQ(wpisy(), 0);
    EXPECT_EQ(pkpir().Edit6->text(), "30,00");
}

TEST_F(ZakladkaPKPiR, EventsDictionaryAndDefaults)
{
    k7::db::Table& Z = *okno->Engine->Zdarzenia;
    const int przed = Z.recordCount();
    EXPECT_EQ(przed, 5);
    pkpir().btn1->click();
    Z.fieldByName("IDENT")->setAsString("Najem lokalu");
    Z.post();
    pkpir().btn3->click();
    EXPECT_GE(pkpir().ComboBox9->findText("Najem lokalu"), 0);
    EXPECT_GE(pkpir().ComboBox3->findText("Najem lokalu"), 0);
    pkpir().ComboBox3->setCurrentIndex(pkpir().ComboBox3->findText("Najem lokalu"));
    emit pkpir().ComboBox3->activated(pkpir().ComboBox3->currentIndex());
    EXPECT_EQ(pkpir().DomyslneZdarzenie(false), "Najem lokalu");
    pkpir().ComboBox5->setCurrentIndex(pkpir().ComboBox5->findText("Zakup materiałów"));
    emit pkpir().ComboBox5->activated(pkpir().ComboBox5->currentIndex());
    EXPECT_EQ(pkpir().DomyslneZdarzenie(true), "Zakup materiałów");

    boxes->answer(MessageButton::Yes);
    pkpir().btn2->click();
    EXPECT_EQ(boxes->texts(), QStringList{"Czy na pewno usunąć wybraną pozycję ?"});
    EXPECT_EQ(okno->Engine->DB->selectValue("SELECT COUNT(*) FROM ZDARZENIA").toInt(), przed);
}

TEST_F(ZakladkaPKPiR, PrintButtonShowsTheBookOfTheChosenCompanyAndPeriod)
{
    k7::db::Connection& db = *okno->Engine->DB;
    db.execSql(
        "INSERT INTO KSIEGA (NR_KSIEGA, ID_SPRZEDAWCY, ID_KONTRAHENTA, NR_DOKUMENTU, KWOTA, DATA_WYST, KOL) "
        "VALUES ('1/2024', 'FIRMA', 'KLIENT', 'D/1', 80, '2024-02-14', '12')");
    db.execSql(
        "INSERT INTO KSIEGA (NR_KSIEGA, ID_SPRZEDAWCY, ID_KONTRAHENTA, NR_DOKUMENTU, KWOTA, DATA_WYST, KOL) "
        "VALUES ('2/2024', 'FIRMA', 'KLIENT', 'D/2', 5, '2024-03-01', '12')");
    pkpir().dzisiajPKPiR = [] { return QDate(2024, 2, 14); };
    pkpir().cbbPKPiROkres->setCurrentIndex(pkpir().cbbPKPiROkres->findText("Bieżący miesiąc"));
    emit pkpir().cbbPKPiROkres->activated(pkpir().cbbPKPiROkres->currentIndex());
    pkpir().cbbPKPiRSprzedawca->setEditText("FIRMA");
    pkpir().CheckBox1->setChecked(true);
    k7::formats().currencyString = "EUR";
    int podglady = 0;
    bool otwarty = false;
    k7::report::Report::setPreviewHook([&](k7::report::PreviewWindow&) {
        ++podglady;
        otwarty = okno->podglad_otwarty;
    });
    pkpir().btnPKPiR->click();
    k7::report::Report::setPreviewHook(nullptr);
    ASSERT_EQ(podglady, 1);
    EXPECT_TRUE(otwarty);
    EXPECT_FALSE(okno->podglad_otwarty);
    EXPECT_EQ(k7::formats().currencyString, "EUR");
    k7::formats().currencyString = QStringLiteral("zł");
    const auto& d = pkpir().QR_pkpir->QuickRep1.document();
    ASSERT_EQ(d.pageCount(), 2);
    EXPECT_EQ(d.page(1).item("QRLabel3")->text, "za okres od 01.02.2024 do 29.02.2024");
    EXPECT_EQ(d.page(2).item("QRLabel2")->text, "Strona: 2/2");
    EXPECT_EQ(d.page(2).item("qrlbl312")->text, "80,00 zł");
}

TEST_F(ZakladkaPKPiR, TheBookReportGoesWithItsWindow)
{
    int podglady = 0;
    k7::report::Report::setPreviewHook([&](k7::report::PreviewWindow&) { ++podglady; });
    pkpir().btnPKPiR->click();
    ASSERT_EQ(podglady, 1);
    // The next window on the same databases prints with a report of its own, not the freed window's.
    m_okno.reset();
    okno = nullptr;
    oknotest::Okno drugie;
    drugie.pokaz();
    drugie->Engine->DB->execSql(
        "INSERT INTO KSIEGA (NR_KSIEGA, ID_SPRZEDAWCY, ID_KONTRAHENTA, NR_DOKUMENTU, KWOTA, DATA_WYST, KOL) "
        "VALUES ('1/2024', 'FIRMA', 'KLIENT', 'D/1', 80, '2024-02-14', '12')");
    TTabRejestry& t = Zakladka<TTabRejestry>(*drugie.okno);
    EXPECT_EQ(t.QR_pkpir, nullptr);
    t.cbbPKPiRSprzedawca->setEditText("FIRMA");
    t.dtpPKPiR1->setDate(QDate(2024, 2, 1));
    t.dtpPKPiR2->setDate(QDate(2024, 2, 29));
    t.btnPKPiR->click();
    k7::report::Report::setPreviewHook(nullptr);
    ASSERT_EQ(podglady, 2);
    ASSERT_NE(t.QR_pkpir, nullptr);
    EXPECT_EQ(t.QR_pkpir->QuickRep1.document().page(1).item("qrlbl312")->text, "80,00 zł");
}

// A person's typing: a click on the year of a date box, then digits.
void wpiszRok(QDateEdit* pole, const char* rok)
{
    auto* tekst = pole->findChild<QLineEdit*>();
    pole->setFocus();
    QTest::mouseClick(
        tekst, Qt::LeftButton, {},
        QPoint(4 + tekst->fontMetrics().horizontalAdvance(QStringLiteral("2")), tekst->height() / 2));
    QTest::keyClicks(pole, rok);
}

// A company with one seller: the book and the register have it chosen; a year typed into "Od kiedy" and
// "Do kiedy" (four digits or two) is the book's period, though the print button takes no focus.
TEST_F(ZakladkaPKPiR, TheOnlySellerIsChosenAndATypedYearIsThePeriod)
{
    EXPECT_EQ(pkpir().cbbPKPiRSprzedawca->currentText(), "FIRMA");
    okno->Engine->DB->execSql(
        "INSERT INTO KSIEGA (NR_KSIEGA, ID_SPRZEDAWCY, ID_KONTRAHENTA, NR_DOKUMENTU, KWOTA, DATA_WYST, KOL) "
        "VALUES ('1/2023', 'FIRMA', 'KLIENT', 'D/1', 80, '2023-06-14', '12')");
    pkpir().dtpPKPiR2->setDate(QDate(2025, 12, 31));
    // A date is taken when it is left or Enter is pressed, never key by key half-typed.
    wpiszRok(pkpir().dtpPKPiR1, "2023");
    QTest::keyClick(pkpir().dtpPKPiR1, Qt::Key_Return);
    wpiszRok(pkpir().dtpPKPiR2, "23");
    EXPECT_EQ(pkpir().dtpPKPiR1->date(), QDate(2023, 1, 1));
    EXPECT_EQ(pkpir().dtpPKPiR2->date(), QDate(2025, 12, 31)) << "\"23\" is still being typed";
    QString tytul;
    k7::report::Report::setPreviewHook(
        [&](k7::report::PreviewWindow& w) { tytul = w.report().reportTitle(); });
    pkpir().btnPKPiR->click();
    EXPECT_EQ(pkpir().dtpPKPiR1->date(), QDate(2023, 1, 1));
    EXPECT_EQ(pkpir().dtpPKPiR2->date(), QDate(2023, 12, 31));
    EXPECT_EQ(tytul, "Podatkowa księga przychodów i rozchodów 2023");
    EXPECT_EQ(pkpir()
                  .QR_pkpir->QuickRep1.document()
                  .page(pkpir().QR_pkpir->QuickRep1.pageCount())
                  .item("qrlbl312")
                  ->text,
              "80,00 zł");

    // The register of the "Faktury" list: "rejestr" pressed at once shows the month's register of the
    // seller, with no box asking to choose one.
    int podglady = 0;
    k7::report::Report::setPreviewHook([&](k7::report::PreviewWindow& w) {
        ++podglady;
        tytul = w.report().reportTitle();
    });
    QString wybrany;
    QTimer::singleShot(0, [&] {
        TDlg_Rej_Sprzed& d = *pkpir().Dlg_Rej_Sprzed;
        wybrany = d.CB_Sprzedawcy->currentText();
        d.btnRejestr->click();
        d.btnZamknij->click();
    });
    pkpir().btnRejestrClick(nullptr);
    k7::report::Report::setPreviewHook(nullptr);
    EXPECT_EQ(wybrany, "FIRMA");
    EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join('|').toStdString();
    EXPECT_EQ(podglady, 1);
    EXPECT_EQ(tytul, "Rejestr sprzedaży VAT " + QDate::currentDate().toString("yyyy-MM"));
}

// "PDF" in the book's preview: proposed in the invoices' PDF folder under the book's name and period; a
// file of that name is replaced only after a Yes, and the status bar names every file written.
TEST_F(ZakladkaPKPiR, ThePreviewsPdfIsNamedAfterTheBookAndItsPeriodAndReplacesNothingUnasked)
{
    pkpir().dtpPKPiR1->setDate(QDate(2024, 11, 1));
    pkpir().dtpPKPiR2->setDate(QDate(2024, 11, 30));
    const QString plik = folder.filePath("ksiega.pdf");
    const QString proponowany = FolderPdf();
    auto zapiszPdf = [&] {
        k7::report::Report::setPreviewHook([](k7::report::PreviewWindow& w) { w.pdfButton()->click(); });
        pkpir().btnPKPiR->click();
        k7::report::Report::setPreviewHook(nullptr);
    };

    boxes->answerPath(folder.filePath("ksiega")); // the suffix is added
    zapiszPdf();
    ASSERT_EQ(boxes->records().size(), 1);
    EXPECT_EQ(boxes->records()[0].kind, k7::MessageRecord::Kind::SaveFile);
    EXPECT_EQ(boxes->records()[0].text,
              QDir(proponowany).filePath("Podatkowa księga przychodów i rozchodów 2024-11.pdf"));
    ASSERT_TRUE(QFile::exists(plik));
    EXPECT_EQ(okno->StatusPanel(2), "Zapisano plik: " + plik);
    EXPECT_EQ(QDir(FolderPdf()).canonicalPath(), QDir(folder.path()).canonicalPath())
        << "the folder chosen is proposed next time";

    // December onto November's file: No keeps it and shows the dialog again (cancelled here).
    folder.writeFile("ksiega.pdf", "listopad");
    okno->SetStatusPanel(2, QString());
    pkpir().dtpPKPiR1->setDate(QDate(2024, 12, 1));
    pkpir().dtpPKPiR2->setDate(QDate(2024, 12, 31));
    boxes->clear();
    boxes->answerPath(plik);
    zapiszPdf();
    ASSERT_EQ(boxes->records().size(), 3);
    EXPECT_TRUE(boxes->records()[0].text.endsWith("/Podatkowa księga przychodów i rozchodów 2024-12.pdf"));
    EXPECT_EQ(boxes->records()[1].text, "Plik „" + plik + "” już istnieje.\nCzy zastąpić go nowym plikiem?");
    EXPECT_EQ(boxes->records()[1].defaultButton, MessageButton::No);
    EXPECT_EQ(boxes->records()[2].kind, k7::MessageRecord::Kind::SaveFile);
    EXPECT_EQ(boxes->records()[2].text, plik) << "asked again at the same name";
    EXPECT_EQ(folder.readFile("ksiega.pdf"), "listopad");
    EXPECT_EQ(okno->StatusPanel(2), QString());

    boxes->clear();
    boxes->answerPath(plik);
    boxes->answer(MessageButton::Yes);
    zapiszPdf();
    EXPECT_TRUE(folder.readFile("ksiega.pdf").startsWith("%PDF"));
    EXPECT_EQ(okno->StatusPanel(2), "Zapisano plik: " + plik);
}

} // namespace
