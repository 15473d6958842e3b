// The print dispatcher on a real window and the real VAT invoice form: the jobs and their captions per
// copy option, the party checks, and what is saved and cleared after a print.

#include "editor/TabWystaw.h"
#include "printouts/OperacjeEdytora.h"
#include "printouts/faktura_fixture.h"
#include "support/Zakladki.h"

#include "platform/dataset/Connection.h"
#include "platform/report/PreviewWindow.h"
#include "printouts/KopieWydruku.h"
#include "printouts/PlikPdf.h"
#include "shell/TabAdministracja.h"
#include "support/Zakladki.h"

#include <QLineEdit>
#include <QTest>

namespace {

using wydruktest::Faktura;

struct Zadanie
{
    QString drukarka, nazwa, napis;
    bool podgladOtwarty = false;
};

class Dyspozytor : public Faktura
{
protected:
    void SetUp() override
    {
        Faktura::SetUp();
        if (HasFatalFailure())
            return;
        Zakladka<TTabAdministracja>(*o).ComboBox2->setCurrentIndex(
            Zakladka<TTabAdministracja>(*o).ComboBox2->findText(QStringLiteral("Biuro")));
        k7::report::Report::setJobHook([this](const k7::report::PrintedJob& j) {
            if (awaria)
                throw k7::report::EPrintError(QStringLiteral("Drukarka odłączona"));
            zadania.push_back({j.printerName, j.documentName, j.document->text(QStringLiteral("QRLabel25")),
                               o->podglad_otwarty});
            return true;
        });
    }
    QStringList napisy() const
    {
        QStringList l;
        for (const Zadanie& z : zadania)
            l << z.napis;
        return l;
    }
    int faktur() { return db->selectValue(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")).toInt(); }

    std::vector<Zadanie> zadania;
    bool awaria = false;
};

TEST(PlanKopii, CaptionsOfEachCopyOption)
{
    struct P
    {
        bool duplikat;
        FormaKopii forma;
        const char* liczba;
        bool unijna;
        QString podglad;
        QStringList wydruki;
    };
    const QString O = NapisOryginal, K = NapisKopia;
    const P przypadki[] = {
        {false, FormaKopii::OryginalIKopia, "2", false, O, {O, K}},
        {false, FormaKopii::OryginalIKopia, "2", true, NapisOryginalUE, {NapisOryginalUE, NapisKopiaUE}},
        {false, FormaKopii::OryginalPlus, "6", false, O, {O, K, K, K, K, K, K}},
        {false, FormaKopii::OryginalPlus, "6", true, NapisOryginalUE, {O, K, K, K, K, K, K}},
        {false, FormaKopii::OryginalPlus, "0", false, O, {O}},
        {false, FormaKopii::OryginalPlus, "dwie", false, O, {O}},
        {false, FormaKopii::BezNapisu, "2", false, QString(), {QString()}},
        {false, FormaKopii::OryginalKopia, "2", false, NapisOryginalKopia, {NapisOryginalKopia}},
        {true, FormaKopii::OryginalPlus, "6", true, NapisDuplikat, {NapisDuplikat}},
    };
    for (const P& p : przypadki) {
        const PlanKopii plan = PlanujKopie(p.duplikat, p.forma, QString::fromUtf8(p.liczba), p.unijna);
        EXPECT_EQ(plan.napis, p.podglad) << p.liczba << int(p.forma);
        EXPECT_EQ(plan.wydruki, p.wydruki) << p.liczba << int(p.forma);
    }
}

TEST(PlikPdf, TheTitleNeverChoosesAFolder)
{
    EXPECT_EQ(NazwaPlikuPdf(QStringLiteral("Faktura VAT 12/03/2024 ORYGINAŁ")),
              QStringLiteral("Faktura VAT 12-03-2024 ORYGINAŁ.pdf"));
    EXPECT_EQ(NazwaPlikuPdf(QStringLiteral("a\\b:c\nd\te")), QStringLiteral("a-b-c-d-e.pdf"));
    EXPECT_EQ(NazwaPlikuPdf(QStringLiteral("../../etc/passwd")), QStringLiteral("-..-etc-passwd.pdf"));
    EXPECT_EQ(NazwaPlikuPdf(QStringLiteral("  ")), QStringLiteral("Wydruk.pdf"));
}

TEST_F(Dyspozytor, EachCopyIsOneJobOnTheChosenPrinterNamedAfterTheDocument)
{
    DrukujDokumentEdytora(*o, 1);
    ASSERT_EQ(zadania.size(), 2u) << boxes->texts().join(" | ").toStdString();
    EXPECT_EQ(napisy(), (QStringList{NapisOryginal, NapisKopia}));
    EXPECT_EQ(zadania[0].drukarka, QStringLiteral("Biuro"));
    EXPECT_EQ(zadania[0].nazwa, QStringLiteral("Faktura VAT 12/03/2024 ORYGINAŁ"));
    EXPECT_EQ(zadania[1].nazwa, QStringLiteral("Faktura VAT 12/03/2024 KOPIA"));
    EXPECT_TRUE(zadania[0].podgladOtwarty);
    EXPECT_FALSE(o->podglad_otwarty);

    zadania.clear();
    Zakladka<TTabWystaw>(*o).checkOrgKopiaX->setChecked(true);
    Zakladka<TTabWystaw>(*o).ComboBox8->setCurrentIndex(
        Zakladka<TTabWystaw>(*o).ComboBox8->findText(QStringLiteral("6")));
    rodzaj("faktura unijna");
    DrukujDokumentEdytora(*o, 1);
    EXPECT_EQ(napisy(), (QStringList{NapisOryginal, NapisKopia, NapisKopia, NapisKopia, NapisKopia,
                                     NapisKopia, NapisKopia}));

    // A duplicate is one print whatever the radio group says, dated today.
    zadania.clear();
    Zakladka<TTabWystaw>(*o).checkDuplikat->setChecked(true);
    DrukujDokumentEdytora(*o, 1);
    ASSERT_EQ(napisy(), QStringList{NapisDuplikat});
    EXPECT_EQ(strony().text(QStringLiteral("QRLabel84")), QStringLiteral("Data wystawienia"));
    EXPECT_EQ(strony().text(QStringLiteral("QRLabel85")),
              QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
}

TEST_F(Dyspozytor, ACopyCountIsTypedFromOneTo99AndAnythingElseGoesBackToTwo)
{
    Zakladka<TTabWystaw>(*o).checkOrgKopiaX->setChecked(true);
    ASSERT_TRUE(Zakladka<TTabWystaw>(*o).ComboBox8->isEditable());
    const struct
    {
        const char* wpisane;
        const char* zostaje;
        int kopii;
    } przypadki[] = {{"12", "12", 12}, {"99", "99", 99}, {"0", "2", 2},
                     {"", "2", 2},     {"7x", "2", 2},   {"100", "2", 2}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.wpisane);
        Zakladka<TTabWystaw>(*o).ComboBox8->setFocus();
        QTest::keyClick(Zakladka<TTabWystaw>(*o).ComboBox8->lineEdit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(Zakladka<TTabWystaw>(*o).ComboBox8->lineEdit(), Qt::Key_Delete);
        QTest::keyClicks(Zakladka<TTabWystaw>(*o).ComboBox8->lineEdit(), QString::fromLatin1(p.wpisane));
        // Printing before the box is left counts what it would go back to.
        zadania.clear();
        DrukujDokumentEdytora(*o, 1);
        EXPECT_EQ(int(zadania.size()), 1 + p.kopii);
        QTest::keyClick(Zakladka<TTabWystaw>(*o).ComboBox8->lineEdit(), Qt::Key_Tab);
        EXPECT_EQ(Zakladka<TTabWystaw>(*o).ComboBox8->currentText(), QString::fromLatin1(p.zostaje));
    }
}

TEST_F(Dyspozytor, PdfModeWritesEveryCopyIntoOneFileAndRemembersTheFolder)
{
    k7::report::Report::setJobHook(nullptr);
    Zakladka<TTabAdministracja>(*o).ComboBox1->setCurrentIndex(
        Zakladka<TTabAdministracja>(*o).ComboBox1->findText(k7::Printers::pdfName()));

    // A cancelled file dialog prints nothing and saves and clears nothing.
    Zakladka<TTabWystaw>(*o).checkCzysc->setChecked(true);
    DrukujDokumentEdytora(*o, 2);
    ASSERT_EQ(boxes->records().size(), 1);
    EXPECT_EQ(boxes->records()[0].kind, k7::MessageRecord::Kind::SaveFile);
    EXPECT_TRUE(boxes->records()[0].text.endsWith(QStringLiteral("/Faktura VAT 12-03-2024 ORYGINAŁ.pdf")))
        << boxes->records()[0].text.toStdString();
    EXPECT_EQ(Zakladka<TTabWystaw>(*o).ED_NrFaktury->text(), QStringLiteral("12/03/2024"));
    EXPECT_EQ(faktur(), 0);

    boxes->clear();
    const QString plik = pdf(QStringLiteral("kopie.pdf"));
    ASSERT_TRUE(QFile::exists(plik)) << boxes->texts().join(" | ").toStdString();
    const QString info = wydruktest::uruchom(QStringLiteral("pdfinfo"), {plik});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\b")))) << info.toStdString();
    EXPECT_EQ(QDir(FolderPdf()).canonicalPath(), QDir(folder.path()).canonicalPath());
    EXPECT_EQ(faktur(), 1);
}

TEST_F(Dyspozytor, MissingOrUnknownPartiesStopThePrintout)
{
    Zakladka<TTabWystaw>(*o).CB_Kontrahenci->setEditText(QString());
    DrukujDokumentEdytora(*o, 1);
    EXPECT_EQ(boxes->texts(), QStringList{QStringLiteral("Sprzedawca lub kontrahent nie zostali wybrani.")});
    EXPECT_EQ(boxes->messages().value(0).caption, QStringLiteral("Uwaga"));
    EXPECT_TRUE(zadania.empty());

    // The tables stand on a party of an earlier document: an unknown ident must not print it.
    db->execSql(QStringLiteral("INSERT INTO KONTRAHENCI (IDENT, FIRMA) VALUES ('INNY', 'Ktoś Inny')"));
    e()->Kontrahenci->refresh();
    ASSERT_TRUE(e()->Kontrahenci->locate(QStringLiteral("IDENT"), QStringLiteral("INNY")));
    boxes->clear();
    Zakladka<TTabWystaw>(*o).CB_Kontrahenci->setEditText(QStringLiteral("NIEMA"));
    Zakladka<TTabWystaw>(*o).checkCzysc->setChecked(true);
    DrukujDokumentEdytora(*o, 1);
    EXPECT_TRUE(zadania.empty());
    ASSERT_EQ(boxes->texts().size(), 1);
    EXPECT_TRUE(boxes->texts()[0].contains(QStringLiteral("NIEMA")));
    EXPECT_EQ(faktur(), 0) << "nothing saved";
    EXPECT_FALSE(o->podglad_otwarty);
}

TEST_F(Dyspozytor, SavedAndClearedOnlyAfterAPrintThatWasMadeAndASaveThatSucceeded)
{
    Zakladka<TTabWystaw>(*o).checkCzysc->setChecked(true);
    Zakladka<TTabAdministracja>(*o).checkZapis->setChecked(true);

    // A failed print is reported; the document is neither saved nor cleared.
    awaria = true;
    DrukujDokumentEdytora(*o, 1);
    ASSERT_EQ(boxes->texts().size(), 1);
    EXPECT_TRUE(boxes->texts()[0].contains(QStringLiteral("Błąd podglądu/druku")))
        << boxes->texts()[0].toStdString();
    EXPECT_TRUE(boxes->texts()[0].contains(QStringLiteral("Drukarka odłączona")));
    EXPECT_EQ(faktur(), 0);
    EXPECT_EQ(Zakladka<TTabWystaw>(*o).ED_NrFaktury->text(), QStringLiteral("12/03/2024"));
    EXPECT_FALSE(o->podglad_otwarty);

    // A preview never saves.
    awaria = false;
    boxes->clear();
    int podgladow = 0;
    k7::report::Report::setPreviewHook([&](k7::report::PreviewWindow&) { ++podgladow; });
    Zakladka<TTabWystaw>(*o).btnPodglad->click();
    EXPECT_EQ(podgladow, 1);
    EXPECT_EQ(faktur(), 0);

    // A print saves the changed document and starts a new one.
    DrukujDokumentEdytora(*o, 1);
    EXPECT_EQ(zadania.size(), 2u);
    EXPECT_EQ(faktur(), 1);
    EXPECT_NE(Zakladka<TTabWystaw>(*o).ED_NrFaktury->text(), QStringLiteral("12/03/2024"));

    // The same number again with the overwrite declined: the document stays in the editor.
    linie({{"Śruba M8 ocynkowana", 100, 0.5, "23"}});
    Zakladka<TTabWystaw>(*o).ED_NrFaktury->setText(QStringLiteral("12/03/2024"));
    boxes->clear();
    boxes->setDefaultAnswer(k7::MessageButton::No);
    DrukujDokumentEdytora(*o, 1);
    EXPECT_EQ(Zakladka<TTabWystaw>(*o).ED_NrFaktury->text(), QStringLiteral("12/03/2024"));
    EXPECT_EQ(e()->pozycje->recordCount(), 1) << "the lines are still there";
}

TEST_F(Dyspozytor, APrintRightAfterASaveCarriesTheStoredNumberAndStoresNothingMore)
{
    // "Czyść po zapisie/wydruku" unticked: the saved document stays in the editor.
    Zakladka<TTabWystaw>(*o).btnZapiszClick(Zakladka<TTabWystaw>(*o).btnZapisz);
    ASSERT_EQ(faktur(), 1) << boxes->texts().join(" | ").toStdString();
    ASSERT_EQ(db->selectValue(QStringLiteral("SELECT NR_FAKTURY FROM FAKTURY")).toString(),
              QStringLiteral("12/03/2024"));
    DrukujDokumentEdytora(*o, 1);
    ASSERT_EQ(zadania.size(), 2u) << boxes->texts().join(" | ").toStdString();
    EXPECT_EQ(zadania[0].nazwa, QStringLiteral("Faktura VAT 12/03/2024 ORYGINAŁ"));
    EXPECT_EQ(zadania[1].nazwa, QStringLiteral("Faktura VAT 12/03/2024 KOPIA"));
    EXPECT_EQ(strony().text(QStringLiteral("QRLabel3")), QStringLiteral("12/03/2024"));
    EXPECT_EQ(faktur(), 1) << "the printed content is not stored again under another number";

    // The same in PDF, as the customer reads it; still one invoice.
    k7::report::Report::setJobHook(nullptr);
    const QString tekst = wydruktest::tekstPdf(pdf());
    EXPECT_TRUE(tekst.contains(QStringLiteral("12/03/2024"))) << tekst.toStdString();
    EXPECT_EQ(faktur(), 1);
}

TEST_F(Dyspozytor, AKindWithoutPrintoutPrintsNothingAndNoConnectionDoesNothing)
{
    rodzaj("faktura zakupowa");
    DrukujDokumentEdytora(*o, 1);
    EXPECT_TRUE(zadania.empty());
    EXPECT_TRUE(boxes->messages().isEmpty()) << boxes->texts().join(" | ").toStdString();

    rodzaj("faktura VAT");
    o->Engine->DB->close();
    DrukujDokumentEdytora(*o, 1);
    EXPECT_TRUE(zadania.empty());
    EXPECT_TRUE(boxes->messages().isEmpty()) << boxes->texts().join(" | ").toStdString();
}

} // namespace
